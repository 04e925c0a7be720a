// The statement invoicing of CARIEKSTRE: the account's uninvoiced shipment
// lists (GRID6 international, GRID7 domestic, whose tab stays hidden), their
// marks, the invoice panel Frames2, the totals with the statement footer and
// the save. The SQL is in billing/statementbilling/store.h.
#include <QPainter>
#include <array>
#include <tuple>

#include "billing/invoicing/totals.h"
#include "billing/statementbilling/store.h"
#include "core/context.h"
#include "core/formats.h"
#include "core/money.h"
#include "core/numbering.h"
#include "masterdata/accounts/itemstore.h"
#include "platform/apperror.h"
#include "platform/forms/basics.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "platform/text/format.h"
#include "shell/rates.h"
#include "statements/CARIEKSTRE.h"

namespace {

namespace sb = billing::statementbilling::store;
namespace col = sb::col;

// A row's mark is this text in its mark cell; the picture merely shows it. isMarked compares
// exactly, so code that marks a row must write this very text.
const QString kMarkedText = QStringLiteral(".");
const QString kZero = QStringLiteral("0,00");
// The domestic list shows all three currencies with this fixed pattern, in place of the configured
// formats the international list uses.
const QString kDomesticPattern = QStringLiteral("###,##0.00");
// The decimals of the lists' amount cells ("##,###0.00").
constexpr int kCellDecimals = 2;

// The pictures of the mark column: a sunken check box, ticked or empty, 16 x 16.
QPixmap statementMarkPicture(bool ticked) {
    QPixmap p(16, 16);
    p.fill(Qt::white);
    QPainter g(&p);
    g.setPen(Qt::darkGray);
    g.drawLine(1, 1, 14, 1);
    g.drawLine(1, 1, 1, 14);
    g.setPen(Qt::black);
    g.drawRect(2, 2, 12, 12);
    if (ticked) {
        g.setPen(QPen(Qt::black, 2));
        g.drawLine(5, 8, 7, 11);
        g.drawLine(7, 11, 12, 5);
    }
    return p;
}

// A box or cell as a number; blank or text that is no number is a type mismatch.
double statementBoxNumber(const QString& text) {
    // A blank must throw rather than count as 0: a marked line without an amount would otherwise
    // slip into the invoice sum unnoticed. The message quotes the text untrimmed.
    if (const auto v = text::parseNumber(text.trimmed())) return *v;
    throw AppError(err::TypeMismatch, QStringLiteral("Tür uyuşmazlığı: \"%1\"").arg(text));
}

QString shownIn(double v, const QString& pattern) {
    return text::formatNumber(core::roundToPattern(v, pattern), pattern);
}

}  // namespace

// Places and styles the invoicing controls, fills in the defaults and gives both lists their empty
// layout. The grids get their column count before GRD6DZYN and GRD7DZYN run, because layList sets
// an alignment for columns 0 to col::Count - 1.
void CARIEKSTRE::placeInvoicing() {
    ui::place(Tb1, {
        {GRID7, "GRID7", QString(), 120, 600, 14250, 5400},
        {ChkAll, "ChkAll", QStringLiteral("Tümünü Seç"), 120, 6100, 1815, 255},
        {PicOn, "PicOn", QString(), 0, 0, 240, 240},
        {PicOff, "PicOff", QString(), 0, 0, 240, 240},
    });
    ui::place(Frames2, {
        {BtnKyt, "BtnKyt", QStringLiteral("Fatura Kaydet"), 8640, 660, 1335, 375},
        {Command6, "Command6", QStringLiteral("Fatura Yazdır"), 10020, 660, 1335, 375},
        {Command2, "Command2", QStringLiteral("Detay Ekstre"), 11400, 660, 1335, 375},
        {StyleButon7, "StyleButon7", QStringLiteral("Çıkış"), 12780, 660, 1335, 375},
        {Label10, "Label10", QStringLiteral("Fatura No/Tarihi"), 120, 1230, 1455, 255},
        {TxtFtr, "TxtFtr", QString(), 1620, 1200, 1335, 315},
        {Label11, "Label11", QStringLiteral("Açıklama"), 3000, 1230, 1095, 255},
        {TxtAck, "TxtAck", QString(), 4200, 1200, 4155, 315},
        {Label12, "Label12", QStringLiteral("Para Birim"), 120, 1710, 1455, 255},
        {CmbPr, "CmbPr", QString(), 1620, 1680, 1335, 315},
        {OpKdvD, "OpKdvD", QStringLiteral("Kdv Dahil"), 3000, 1710, 1335, 255},
        {Label13, "Label13", QStringLiteral("KDV Oranı"), 4560, 1710, 1095, 255},
        {CmbKdv, "CmbKdv", QString(), 5760, 1680, 900, 315},
        {OpKdvH, "OpKdvH", QStringLiteral("Kdv Hariç"), 6900, 1710, 1335, 255},
        {Label14, "Label14", QStringLiteral("YTL"), 1620, 2280, 1455, 255},
        {Label15, "Label15", QStringLiteral("USD"), 3180, 2280, 1455, 255},
        {Label16, "Label16", QStringLiteral("EURO"), 4740, 2280, 1455, 255},
        {Label17, "Label17", QStringLiteral("TOPLAM"), 120, 2640, 1455, 255},
        {Label18, "Label18", QStringLiteral("KDV"), 120, 3000, 1455, 255},
        {Label19, "Label19", QStringLiteral("GENEL TOPLAM"), 120, 3360, 1455, 255},
        {TxtTplm, "TxtTplm", kZero, 1620, 2610, 1455, 315},
        {TxtKdv, "TxtKdv", kZero, 1620, 2970, 1455, 315},
        {TxtgTplm, "TxtgTplm", kZero, 1620, 3330, 1455, 315},
        {TxtTplmUsd, "TxtTplmUsd", kZero, 3180, 2610, 1455, 315},
        {TxtKdvUsd, "TxtKdvUsd", kZero, 3180, 2970, 1455, 315},
        {TxtgTplmUsd, "TxtgTplmUsd", kZero, 3180, 3330, 1455, 315},
        {TxtTplmEuro, "TxtTplmEuro", kZero, 4740, 2610, 1455, 315},
        {TxtKdvEuro, "TxtKdvEuro", kZero, 4740, 2970, 1455, 315},
        {TxtgTplmEuro, "TxtgTplmEuro", kZero, 4740, 3330, 1455, 315},
        {LblKyt, "LblKyt", QString(), 120, 3840, 6075, 255},
        {MESGUL, "MESGUL", QString(), 120, 4200, 6075, 375},
    });
    ui::place(MESGUL, {
        {Bar, "Bar", QString(), 60, 60, 5955, 255},
    });
    Frames2->setTitle(QStringLiteral("Sevkiyat Faturası"));
    // The panel and the tab frame share one place: the one in front hides the other whole.
    for (ui::Frame* f : {Tb1, Frames2}) {
        QPalette p = f->palette();
        p.setColor(QPalette::Window, ui::windowBackground());
        f->setPalette(p);
        f->setAutoFillBackground(true);
    }
    for (ui::Label* l : {Label14, Label15, Label16}) l->setAlignment(Qt::AlignCenter);
    for (ui::TextBox* b : {TxtTplm, TxtKdv, TxtgTplm, TxtTplmUsd, TxtKdvUsd, TxtgTplmUsd, TxtTplmEuro, TxtKdvEuro,
                           TxtgTplmEuro}) {
        b->setLocked(true);
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QPalette p = b->palette();
        p.setColor(QPalette::Base, ui::color(QStringLiteral("&H8000000F&")));
        b->setPalette(p);
    }
    TxtDvzKur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TxtDvz2Kur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TxtFtr->setMaxLength(15);
    PicOn->setPicture(statementMarkPicture(true));
    PicOff->setPicture(statementMarkPicture(false));
    PicOn->setVisible(false);
    PicOff->setVisible(false);
    GRID7->setVisible(false);
    for (const char* code : {"YTL", "USD", "EURO"}) CmbPr->addItem(QString::fromLatin1(code));
    CmbKdv->setCompletion(ui::Completion::Off);
    // While settingPanel_ is true, currencyChanged and vatRateChanged return at once, so writing
    // the defaults triggers no check, message or recalculation. Code that raises the flag has to
    // lower it again, or the two boxes stop reacting.
    settingPanel_ = true;
    CmbPr->setText(QStringLiteral("YTL"));
    CmbKdv->setText(QStringLiteral("18"));
    OpKdvH->setValue(true);
    settingPanel_ = false;
    for (ui::FlexGrid* g : {GRID6, GRID7}) {
        g->setCols(col::Count);
        g->setRows(2);
    }
    GRD6DZYN();
    GRD7DZYN();
}

void CARIEKSTRE::connectInvoicing() {
    GRID6->onClick = [this] { listClick(GRID6); };
    GRID7->onClick = [this] { listClick(GRID7); };
    ChkAll->onClick = [this] { markAll(); };
    BtnFtr->onClick = [this] { openPanel(); };
    BtnKyt->onClick = [this] { saveClick(); };
    Command6->onClick = [this] { printInvoiceClick(); };
    Command2->onClick = [this] { letterClick(); };
    StyleButon7->onClick = [this] { closePanel(); };
    CmbPr->onChange = [this] { currencyChanged(); };
    CmbPr->onClick = [this] { currencyChanged(); };
    CmbKdv->onChange = [this] { vatRateChanged(); };
    CmbKdv->onClick = [this] { vatRateChanged(); };
    OpKdvD->onClick = [this] { modeTotals(); };
    OpKdvH->onClick = [this] { modeTotals(); };
    Cmbİcr->onLostFocus = [this] { leaveService(); };
    DtFtr->onLostFocus = [this] { leaveInvoiceDate(); };
    StyleButon8->onClick = [this] { showDomestic(); };
}

void CARIEKSTRE::showDomestic() {
    // The domestic tab, hidden from the load on: what its click does were it shown.
    Frames2->lower();
    BtnFtr->setEnabled(true);
    TxtDrm->setText(QStringLiteral("          YiSevkiyat"));
    // Zeroed before the list is read, so that a failing load leaves zeros in the footer and not
    // the statement's balances beside a shipment list.
    const QString zero = text::formatNumber(0, core::formats().LocalAmountFormat);
    for (ui::TextBox* b : {TxtYtlDvr, TxtYtlDnm, TxtYtlTplm}) b->setText(zero);
    NAKYIFILTRELE();
    GRID1->lower();
    GRID6->setVisible(false);
    GRID7->setVisible(true);
    GRID7->raise();
}

// ---- the lists ----

void CARIEKSTRE::NAKFILTRELE() { ui::trap([this] { loadList(false); }); }
void CARIEKSTRE::NAKYIFILTRELE() { ui::trap([this] { loadList(true); }); }

// Fills one grid straight from the query, a row per callback, then adds the mark pictures, lays
// out the columns and recalculates. Earlier marks are lost with the old rows.
void CARIEKSTRE::loadList(bool domestic) {
    ui::FlexGrid* grid = domestic ? GRID7 : GRID6;
    // The lines billed to the statement's own account, the one the invoice posts to.
    const sb::LineFilter filter{TxtHsp->text().trimmed(), DtBas->value(), DtBit->value()};
    int rows = 0;
    db::Connection& c = core::companyDb();
    grid->fill([&](const ui::FlexGrid::RowSink& add) {
        sb::eachUninvoicedLine(c, domestic ? sb::Domain::Domestic : sb::Domain::International, filter,
                               [&](QStringList& cells) {
                                   ++rows;
                                   add(cells);
                               });
    });
    // With no lines the grid goes back to its headings and one blank row, and the invoice number
    // and service boxes keep their texts.
    if (rows == 0) {
        grid->Clear();
        grid->setRows(2);
        layList(grid, domestic);
    } else {
        for (int row = 1; row < grid->Rows(); ++row) {
            grid->setRow(row);
            grid->setCol(col::Mark);
            // The picture is chosen from the cell's text, so the two agree from the start. The
            // text itself takes the window's background colour to keep the dot from standing out
            // next to the picture.
            grid->setCellPicture(isMarked(grid, row) ? PicOn->picture() : PicOff->picture());
            grid->setCellForeColor(ui::windowBackground());
        }
        layList(grid, domestic);
        // A freshly filled list starts a new invoice: the previous number and service are dropped,
        // and openPanel proposes a number again.
        TxtFtr->setText(QString());
        Cmbİcr->setText(QString());
    }
    // The totals follow the marks: a reloaded list is unmarked.
    modeTotals();
}

void CARIEKSTRE::GRD6DZYN() { ui::trap([this] { layList(GRID6, false); }); }
void CARIEKSTRE::GRD7DZYN() { ui::trap([this] { layList(GRID7, true); }); }

// Both lists share one column order, which has to match the col:: positions used to read the
// cells; just some captions differ. KytNo has width 0, so its text stays in the grid without being
// seen, and the last column, without a caption, is the one listClick toggles.
void CARIEKSTRE::layList(ui::FlexGrid* grid, bool domestic) {
    using ui::align::CenterTop;
    using ui::align::LeftCenter;
    using ui::align::Numbers;
    const auto caption = [domestic](const char* international, const char* dom) {
        return QString::fromUtf8(domestic ? dom : international);
    };
    grid->setColumns({
        {caption("S.No.", "Sefer No."), 800, CenterTop},
        {QStringLiteral("Tarih"), 1300, CenterTop},
        {QStringLiteral("Karne No."), 1000, CenterTop},
        {QStringLiteral("Plaka"), 1000, CenterTop},
        {QStringLiteral("Gönderen"), 1200, LeftCenter},
        {QStringLiteral("Alıcı"), 1200, LeftCenter},
        {caption("Yük.Yeri", "Yükleme Yeri"), 1200, LeftCenter},
        {caption("Boş.Yeri", "Boşaltma Yeri"), 1200, LeftCenter},
        {caption("Yük Cinsi", "Malın Cinsi"), 1600, LeftCenter},
        {QStringLiteral("Adet/Kg"), 1000, CenterTop},
        {QStringLiteral("Birim"), 800, CenterTop},
        {QStringLiteral("Fiyat"), 1000, Numbers},
        {QStringLiteral("Tutar YTL"), 1000, Numbers},
        {QStringLiteral("Tutar USD"), 1000, Numbers},
        {QStringLiteral("Tutar EURO"), 1000, Numbers},
        {QStringLiteral("KytNo"), 0, LeftCenter},
        {caption("P.Birim.", "Pr.Brm."), 1000, CenterTop},
        {QString(), 280, CenterTop},
    });
    for (int c = 0; c < col::Count; ++c) grid->setColAlignmentFixed(c, CenterTop);
}

bool CARIEKSTRE::isMarked(const ui::FlexGrid* grid, int row) {
    return grid->TextMatrix(row, col::Mark) == kMarkedText;
}

// Works through the grid's current cell: row and column are set first because the picture, text
// and colour calls apply to that cell. The current cell is left on the mark column, so a caller
// needing the clicked position must read it beforehand, as listClick does.
void CARIEKSTRE::setMark(ui::FlexGrid* grid, int row, bool marked) {
    grid->setRow(row);
    grid->setCol(col::Mark);
    grid->setCellPicture(marked ? PicOn->picture() : PicOff->picture());
    grid->setText(marked ? kMarkedText : QString());
    grid->setCellForeColor(ui::windowBackground());
}

void CARIEKSTRE::listClick(ui::FlexGrid* grid) {
    // Each step goes on past a failure; the totals always follow.
    ui::ignoreErrors([&] {
        const int row = grid->Row();
        if (grid->Col() == grid->Cols() - 1 && row >= 1) setMark(grid, row, !isMarked(grid, row));
    });
    ui::ignoreErrors([&] {
        if (grid == GRID7) NAKYIHESAPLA();
        else NAKHESAPLA();
    });
}

void CARIEKSTRE::markAll() {
    ui::trap([this] {
        const QString m = mode();
        const bool domestic = m == u"YiSevkiyat";
        if (!domestic && m != u"Sevkiyat") return;
        ui::FlexGrid* grid = domestic ? GRID7 : GRID6;
        const bool on = ChkAll->value() == 1;
        for (int row = 1; row < grid->Rows(); ++row) setMark(grid, row, on);
        if (domestic) NAKYIHESAPLA();
        else NAKHESAPLA();
    });
}

// ---- the totals ----

void CARIEKSTRE::NAKHESAPLA() { ui::trap([this] { computeTotals(false); }); }
void CARIEKSTRE::NAKYIHESAPLA() { ui::trap([this] { computeTotals(true); }); }

void CARIEKSTRE::modeTotals() {
    // Only the shipment tabs show invoice totals; the statement keeps its balances.
    const QString m = mode();
    if (m == u"YiSevkiyat") NAKYIHESAPLA();
    else if (m == u"Sevkiyat") NAKHESAPLA();
}

namespace {

// The boxes and figures of one invoice currency in the panel.
struct PanelCurrency {
    int column;                    // its amount column in the lists
    QString pattern;               // its totals' pattern
    ui::TextBox *net, *vat, *gross;
    ui::TextBox* rate;             // none for YTL
};

// The order YTL, USD, EURO is fixed: computeTotals picks an entry by the number of the currency
// that core::currencyOf returns, so a reordered entry would sum the column and fill the boxes of
// the wrong currency.
std::array<PanelCurrency, 3> panelCurrencies(CARIEKSTRE& w, bool domestic) {
    const core::NumberFormats& f = core::formats();
    return {{
        {col::TutarYtl, domestic ? kDomesticPattern : f.LocalAmountFormat, w.TxtTplm, w.TxtKdv, w.TxtgTplm, nullptr},
        {col::TutarUsd, domestic ? kDomesticPattern : f.Currency1AmountFormat, w.TxtTplmUsd, w.TxtKdvUsd,
         w.TxtgTplmUsd, w.TxtDvzKur},
        {col::TutarEuro, domestic ? kDomesticPattern : f.Currency2AmountFormat, w.TxtTplmEuro, w.TxtKdvEuro,
         w.TxtgTplmEuro, w.TxtDvz2Kur},
    }};
}

// The marked lines' amounts in the currency's column. The cells are added as
// they show (two decimals); only the totals are rounded to the boxes' pattern,
// so that a pattern of fewer decimals does not round every line on its way
// into the sum. A marked amount that is no number throws.
double markedSum(const ui::FlexGrid* grid, const PanelCurrency& k) {
    // With a whole-number pattern, two cells of 10,40 add up to 20,80 and show as 21; rounding
    // each cell first would give 20. A pattern with more than two decimals raises the precision of
    // the sum to its own.
    core::MoneySum s(std::max(kCellDecimals, core::decimalsOfPattern(k.pattern)));
    for (int row = 1; row < grid->Rows(); ++row)
        if (CARIEKSTRE::isMarked(grid, row)) s.add(statementBoxNumber(grid->TextMatrix(row, k.column)));
    return s.value();
}

// The net, VAT and gross of the sum at the panel's VAT rate. A rate no invoice
// can carry shows the sum in its box and throws.
void showInvoiceTotals(CARIEKSTRE& w, const PanelCurrency& k, double sum) {
    const auto rate = text::parseNumber(w.CmbKdv->text().trimmed());
    const bool included = !w.OpKdvH->value();
    const auto t = billing::invoicing::invoiceTotals(sum, rate, included, k.pattern);
    // An unreadable rate and one out of range end the same way. The sum goes to gross when VAT is
    // included and to net otherwise, the other boxes keep the zeros from computeTotals, and the
    // throw skips the conversion and the footer.
    if (!rate || core::vatRateRefusal(rate)) {
        (included ? k.gross : k.net)->setText(included ? t.gross : t.net);
        throw AppError(err::TypeMismatch, QStringLiteral("Tür uyuşmazlığı: \"%1\"").arg(w.CmbKdv->text()));
    }
    k.net->setText(t.net);
    k.vat->setText(t.vat);
    k.gross->setText(t.gross);
}

// The YTL boxes of a foreign invoice at its rate: the YTL net is the converted
// gross less the converted VAT.
void showConvertedTotals(CARIEKSTRE& w, const PanelCurrency& k) {
    const double r = statementBoxNumber(k.rate->text());
    const QString& local = core::formats().LocalAmountFormat;
    // Two decimals as an example: net 10,00, VAT 1,80 and gross 11,80 at a rate of 1,3426 give a
    // gross of 15,84 and VAT of 2,42, so the net becomes 13,42. Converting the net directly would
    // give 13,43, and the YTL column would no longer add up.
    w.TxtgTplm->setText(shownIn(statementBoxNumber(k.gross->text()) * r, local));
    w.TxtKdv->setText(shownIn(statementBoxNumber(k.vat->text()) * r, local));
    w.TxtTplm->setText(shownIn(statementBoxNumber(w.TxtgTplm->text()) - statementBoxNumber(w.TxtKdv->text()), local));
}

// The statement's footer shows the invoice's totals while a shipment tab is open.
void showTotalsInFooter(CARIEKSTRE& w, bool domestic) {
    // These controls carry the statement's balances on its own tab and are overwritten here;
    // modeTotals avoids that by asking mode() first.
    w.LblDvrBky->setCaption(QStringLiteral("TOPLAM"));
    w.LblDonBky->setCaption(QStringLiteral("KDV"));
    w.LblGenBky->setCaption(QStringLiteral("GRNRL TOPLAM"));
    w.TxtYtlDvr->setText(w.TxtTplm->text());
    w.TxtYtlDnm->setText(w.TxtKdv->text());
    w.TxtYtlTplm->setText(w.TxtgTplm->text());
    if (domestic) return;
    w.TxtDvz1Dvr->setText(w.TxtTplmUsd->text());
    w.TxtDvz1Dnm->setText(w.TxtKdvUsd->text());
    w.TxtDvz1Tplm->setText(w.TxtgTplmUsd->text());
    w.TxtDvz2Dvr->setText(w.TxtTplmEuro->text());
    w.TxtDvz2Dnm->setText(w.TxtKdvEuro->text());
    w.TxtDvz2Tplm->setText(w.TxtgTplmEuro->text());
}

}  // namespace

// The path of a total: marked cells are summed in the chosen currency's column, split into net,
// VAT and gross in that currency's boxes, converted to YTL for a foreign international invoice,
// and copied to the footer. An unknown currency ends with zeros in all nine boxes.
void CARIEKSTRE::computeTotals(bool domestic) {
    const std::array<PanelCurrency, 3> currencies = panelCurrencies(*this, domestic);
    const auto currency = core::currencyOf(CmbPr->text());
    // The sum first: a marked amount that is no number leaves every box as it was.
    const double sum = currency ? markedSum(domestic ? GRID7 : GRID6, currencies[int(*currency)]) : 0;
    // All three currencies are cleared, not just the chosen one, because saveClick looks at all
    // three gross boxes: a figure left from the previous currency would let an empty selection
    // through.
    for (const PanelCurrency& k : currencies)
        for (ui::TextBox* b : {k.net, k.vat, k.gross}) b->setText(kZero);
    if (currency) {
        const PanelCurrency& k = currencies[int(*currency)];
        showInvoiceTotals(*this, k, sum);
        // For a domestic invoice in USD or EURO the YTL boxes stay at 0,00; YTL itself has no rate
        // box to convert with.
        if (!domestic && k.rate) showConvertedTotals(*this, k);
    }
    showTotalsInFooter(*this, domestic);
}

// Refreshes the YTL figures after a rate change by multiplying the texts in the foreign boxes,
// without going back to the marked lines. The three products are independent and take the general
// format, while showConvertedTotals rounds by pattern and subtracts. saveClick recalculates
// through modeTotals, so these texts are replaced before a save.
void CARIEKSTRE::DVZHESAPLA() {
    ui::trap([this] {
        const QString c = CmbPr->text();
        const bool usd = c == u"USD";
        if (!usd && c != u"EURO") return;
        const double rate = statementBoxNumber((usd ? TxtDvzKur : TxtDvz2Kur)->text());
        const auto general = [&](ui::TextBox* foreign) {
            return text::formatNumber(statementBoxNumber(foreign->text()) * rate, QString());
        };
        TxtTplm->setText(general(usd ? TxtTplmUsd : TxtTplmEuro));
        TxtKdv->setText(general(usd ? TxtKdvUsd : TxtKdvEuro));
        TxtgTplm->setText(general(usd ? TxtgTplmUsd : TxtgTplmEuro));
    });
}

// ---- the panel ----

void CARIEKSTRE::openPanel() {
    db::Connection& c = core::companyDb();
    // When no currency comes back for the account, the box keeps its own. A differing one goes
    // through currencyChanged, which recalculates and turns an unsupported code into YTL.
    if (const auto currency = sb::accountCurrency(c, TxtHsp->text().trimmed())) {
        if (CmbPr->text() != *currency) CmbPr->setText(*currency);
    }
    // Proposed only: the series moves when an invoice is saved.
    TxtFtr->setText(QString::number(core::NextDocumentNumber(c, QStringLiteral("F"), false)));
    Frames2->raise();
}

void CARIEKSTRE::currencyChanged() {
    if (settingPanel_) return;
    const QString t = CmbPr->text();
    // Another text, a half-typed code included, falls back to YTL. The flag keeps this write from
    // running the handler again, so the totals are recalculated once.
    if (t != u"YTL" && t != u"USD" && t != u"EURO") {
        settingPanel_ = true;
        CmbPr->setText(QStringLiteral("YTL"));
        settingPanel_ = false;
    }
    modeTotals();
}

// Tidies or resets the rate; each of the three paths lowers settingPanel_ and ends in modeTotals.
// For example, 120 parses but is refused, and letters do not parse: both show a message and put 18
// back.
void CARIEKSTRE::vatRateChanged() {
    if (settingPanel_) return;
    const auto rate = text::parseNumber(CmbKdv->text().trimmed());
    if (rate && core::vatRateRefusal(rate)) {
        // A rate no invoice can carry: back to the default, the focus on the box.
        ui::msgBox(*core::vatRateRefusal(rate));
        settingPanel_ = true;
        CmbKdv->setText(QStringLiteral("18"));
        settingPanel_ = false;
        CmbKdv->setFocus();
        modeTotals();
        return;
    }
    settingPanel_ = true;
    if (rate) {
        // Written back as its general text at every change: 18,0 reads 18, 08 reads 8.
        const QString general = text::formatNumber(*rate, QString());
        if (CmbKdv->text() != general) CmbKdv->setText(general);
        settingPanel_ = false;
        modeTotals();
        return;
    }
    settingPanel_ = false;
    ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz."));
    settingPanel_ = true;
    CmbKdv->setText(QStringLiteral("18"));
    settingPanel_ = false;
    modeTotals();
}

// Looks the typed service up among the live items when the box is left. A name that finds none is
// removed, with a message unless it was blank.
void CARIEKSTRE::leaveService() {
    const QString name = Cmbİcr->text().trimmed();
    const auto item = accounts::store::liveItemByName(core::companyDb(), name);
    if (!item) {
        if (!name.isEmpty()) ui::msgBox(QStringLiteral("Seçilen Stok Tanımı Bulunamadı."));
        Cmbİcr->setText(QString());
        return;
    }
    // Written without settingPanel_, so a change runs vatRateChanged: the item's rate is checked
    // like a typed one and the totals follow.
    CmbKdv->setText(text::formatNumber(item->KDV, QString()));
}

void CARIEKSTRE::leaveInvoiceDate() {
    const QString pattern = QStringLiteral("###,##0.0000#");
    // A date without a stored rate leaves the box as it was, so a rate typed by hand survives.
    // Both boxes have to be set before DVZHESAPLA, which reads them.
    if (const auto usd = shell::storedSellingRate(QStringLiteral("USD"), DtFtr->value()))
        TxtDvzKur->setText(text::formatNumber(*usd, pattern));
    if (const auto euro = shell::storedSellingRate(QStringLiteral("EURO"), DtFtr->value()))
        TxtDvz2Kur->setText(text::formatNumber(*euro, pattern));
    DVZHESAPLA();
}

// Reloading both lists clears the marks and takes the lines just invoiced off the lists, which
// saveInvoice itself does not do.
void CARIEKSTRE::closePanel() {
    Frames2->lower();
    NAKFILTRELE();
    NAKYIFILTRELE();
}

void CARIEKSTRE::saveClick() {
    // The guard reads totals that follow the marks as they are now.
    modeTotals();
    // Text that is no number counts as 0 here, unlike in statementBoxNumber: the guard should lead
    // to its message, not to an exception. Marked lines whose amounts add up to 0 are stopped too.
    const auto zero = [](ui::TextBox* b) { return text::parseNumber(b->text().trimmed()).value_or(0) == 0; };
    if (zero(TxtgTplm) && zero(TxtgTplmUsd) && zero(TxtgTplmEuro)) {
        ui::msgBox(QStringLiteral("Lütfen Sevkiyat Seçiniz."));
        Frames2->lower();
        return;
    }
    const QString m = mode();
    if (m == u"Sevkiyat") FTR();
    else if (m == u"YiSevkiyat") FTRYI();
}

// ---- the save ----

void CARIEKSTRE::FTR() { saveInvoice(false); }
void CARIEKSTRE::FTRYI() { saveInvoice(true); }

namespace {

// The panel as the save takes it, with every listed line that has a key; the
// net and VAT boxes of the invoice's currency (none for an unknown one).
sb::StatementInvoice invoiceOfPanel(CARIEKSTRE& w, bool domestic, ui::TextBox*& netBox, ui::TextBox*& vatBox) {
    ui::FlexGrid* grid = domestic ? w.GRID7 : w.GRID6;
    sb::StatementInvoice r;
    r.domain = domestic ? sb::Domain::Domestic : sb::Domain::International;
    r.group = w.TxtGrp->text();
    r.account = w.TxtHsp->text();
    r.number = w.TxtFtr->text();
    r.date = w.DtFtr->value();
    r.dueDate = w.DtVade->value();
    r.description = w.TxtAck->text();
    r.currency = w.CmbPr->text();
    r.vatRate = w.CmbKdv->text();
    r.vatIncluded = w.OpKdvD->value();
    r.service = w.Cmbİcr->text();
    r.usdRate = w.TxtDvzKur->text();
    r.euroRate = w.TxtDvz2Kur->text();
    // Cleared first, so an unknown currency leaves both pointers null and the invoice's net and
    // VAT texts empty.
    netBox = vatBox = nullptr;
    if (const auto currency = core::currencyOf(r.currency)) {
        // Same order as panelCurrencies, as both are indexed by the currency's number.
        const std::pair<ui::TextBox*, ui::TextBox*> boxes[] = {
            {w.TxtTplm, w.TxtKdv}, {w.TxtTplmUsd, w.TxtKdvUsd}, {w.TxtTplmEuro, w.TxtKdvEuro}};
        std::tie(netBox, vatBox) = boxes[int(*currency)];
        r.net = netBox->text();
        r.vat = vatBox->text();
    }
    // Unmarked lines go along too, with their mark false, so the save gets the whole list and not
    // just the selection. The blank row of an empty list has no whole number as its key and is
    // dropped.
    for (int row = 1; row < grid->Rows(); ++row) {
        const QString key = grid->TextMatrix(row, col::KayitNo).trimmed();
        bool whole = false;
        const qint64 k = key.toLongLong(&whole);
        if (whole) r.lines << sb::ListedLine{k, CARIEKSTRE::isMarked(grid, row)};
    }
    return r;
}

// The control a refusal points at.
QWidget* refusedControl(CARIEKSTRE& w, sb::Field field, ui::TextBox* netBox, ui::TextBox* vatBox) {
    switch (field) {
    case sb::Field::Number: return w.TxtFtr;
    case sb::Field::Service: return w.Cmbİcr;
    case sb::Field::Currency: return w.CmbPr;
    case sb::Field::UsdRate: return w.TxtDvzKur;
    case sb::Field::EuroRate: return w.TxtDvz2Kur;
    case sb::Field::Net: return netBox;
    case sb::Field::Vat: return vatBox;
    case sb::Field::VatRate: return w.CmbKdv;
    case sb::Field::Description: return w.TxtAck;
    case sb::Field::None: break;
    }
    return nullptr;
}

}  // namespace

// Hands the panel to the store and deals with three outcomes: an exception goes on to the caller
// with Bar reset, a refusal is shown with the focus on its control, and success ends in the
// closing message. Nothing here closes the panel or reloads the lists.
void CARIEKSTRE::saveInvoice(bool domestic) {
    ui::TextBox *netBox = nullptr, *vatBox = nullptr;
    sb::StatementInvoice r = invoiceOfPanel(*this, domestic, netBox, vatBox);
    // At least 1, so that an empty list still gives Bar a range. The count covers unmarked lines
    // too, which is why the bar is filled by hand after a successful save.
    Bar->setMaximum(std::max<int>(1, int(r.lines.size())));
    Bar->setValue(0);
    r.progress = [this](int done, int) { Bar->setValue(done); };
    sb::SaveOutcome out;
    try {
        out = sb::saveStatementInvoice(core::companyDb(), r);
    } catch (...) {
        Bar->setValue(0);
        throw;
    }
    if (out.refusal) {
        Bar->setValue(0);
        ui::msgBox(out.refusal->message);
        // The focus moves after the message has been shown, and stays put when the refusal names
        // no control.
        if (QWidget* c = refusedControl(*this, out.refusal->field, netBox, vatBox)) c->setFocus();
        return;
    }
    Bar->setValue(Bar->maximum());
    ui::msgBox(QStringLiteral("Kayıt İşlemi Tamamlandı"));
    LblKyt->setCaption(QString());
    Bar->setValue(0);
}
