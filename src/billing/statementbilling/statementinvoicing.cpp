// The statement invoicing panel: placing, the lists, the marks, the totals
// with the statement footer, the invoice panel Frames2 and the save.
#include "billing/statementbilling/statementinvoicing.h"

#include <QPainter>
#include <QSet>
#include <array>
#include <memory>

#include "billing/invoicing/linecolumns.h"
#include "billing/invoicing/serviceitem.h"
#include "billing/invoicing/totals.h"
#include "billing/statementbilling/store.h"
#include "core/context.h"
#include "core/dayrates.h"
#include "billing/invoicing/refusals.h"
#include "core/basis.h"
#include "core/doorrefusal.h"
#include "core/formats.h"
#include "core/money.h"
#include "core/numbering.h"
#include "masterdata/accounts/itemstore.h"
#include "platform/apperror.h"
#include "platform/forms/basics.h"
#include "platform/forms/fit.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "platform/text/format.h"

namespace {

namespace sb = billing::statementbilling::store;
namespace col = sb::col;

const QString kMarkedText = QStringLiteral(".");
const QString kZero = QStringLiteral("0,00");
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

QString shownIn(double v, const QString& pattern) {
    return text::formatNumber(core::roundToPattern(v, pattern), pattern);
}

}  // namespace

// What a list's layout needs of its rows, taken as the lines come, so that
// nothing after the read's last pause walks the rows again: the widest text
// of each shown column (ui::widestCells' shape) and the rows read marked.
class StatementInvoicing::ListTally {
public:
    explicit ListTally(const ui::FlexGrid* grid) : widest_(grid) {}
    void take(int row, const QStringList& cells) {
        widest_.take(cells);
        if (cells.value(col::Mark) == kMarkedText) marked_.push_back(row);
    }
    const QList<int>& widest() const { return widest_.widest(); }
    const std::vector<int>& markedRows() const { return marked_; }

private:
    billing::invoicing::WidestAsRead widest_;
    std::vector<int> marked_;
};

StatementInvoicing::StatementInvoicing(CARIEKSTRE& window) : w(window) {
    placeInvoicing();
    connectInvoicing();
    // The invoice being made: what the clerk types or picks here, and the
    // lines ticked (listClick, markAll), are asked for before a close or a new
    // list drops them.
    w.setEditControls({w.TxtFtr, w.TxtAck, w.CmbPr, w.CmbKdv, w.OpKdvD, w.OpKdvH, w.Cmbİcr, w.DtFtr, w.DtVade,
                       w.TxtDvzKur, w.TxtDvz2Kur});
}

StatementInvoicing::~StatementInvoicing() {
    for (ui::FlexGrid* g : {w.GRID6, w.GRID7}) g->onClick = nullptr;
    for (ui::Button* b : {w.BtnFtr, w.BtnKyt, w.Command6, w.Command2, w.StyleButon7, w.StyleButon8}) b->onClick = nullptr;
    w.ChkAll->onClick = nullptr;
    for (ui::ComboBox* b : {w.CmbPr, w.CmbKdv}) {
        b->onChange = nullptr;
        b->onClick = nullptr;
    }
    w.OpKdvD->onClick = nullptr;
    w.OpKdvH->onClick = nullptr;
    w.Cmbİcr->onLostFocus = nullptr;
    w.Cmbİcr->onClick = nullptr;
    w.DtFtr->onLostFocus = nullptr;
    for (sb::ShownLines& l : listed_) sb::freeAside(std::move(l));
}

namespace billing {

void registerStatementInvoicing() {
    statements::setInvoicingPanelFactory(
        [](CARIEKSTRE& window) -> std::unique_ptr<statements::InvoicingPanel> {
            return std::make_unique<StatementInvoicing>(window);
        });
}

}  // namespace billing

void StatementInvoicing::placeInvoicing() {
    ui::place(w.Tb1, {
        {w.GRID7, "GRID7", QString(), 120, 600, 14250, 5400},
        {w.ChkAll, "ChkAll", QStringLiteral("Tümünü Seç"), 120, 6100, 1815, 255},
        {w.PicOn, "PicOn", QString(), 0, 0, 240, 240},
        {w.PicOff, "PicOff", QString(), 0, 0, 240, 240},
    });
    ui::place(w.Frames2, {
        {w.BtnKyt, "BtnKyt", QStringLiteral("Fatura Kaydet"), 8640, 660, 1335, 375},
        {w.Command6, "Command6", QStringLiteral("Fatura Yazdır"), 10020, 660, 1335, 375},
        {w.Command2, "Command2", QStringLiteral("Detay Ekstre"), 11400, 660, 1335, 375},
        {w.StyleButon7, "StyleButon7", QStringLiteral("Çıkış"), 12780, 660, 1335, 375},
        {w.Label10, "Label10", QStringLiteral("Fatura No/Tarihi"), 120, 1230, 1455, 255},
        {w.TxtFtr, "TxtFtr", QString(), 1620, 1200, 1335, 315},
        {w.Label11, "Label11", QStringLiteral("Açıklama"), 3000, 1230, 1095, 255},
        {w.TxtAck, "TxtAck", QString(), 4200, 1200, 4155, 315},
        {w.Label12, "Label12", QStringLiteral("Para Birim"), 120, 1710, 1455, 255},
        {w.CmbPr, "CmbPr", QString(), 1620, 1680, 1335, 315},
        {w.OpKdvD, "OpKdvD", QStringLiteral("Kdv Dahil"), 3000, 1710, 1335, 255},
        {w.Label13, "Label13", QStringLiteral("KDV Oranı"), 4560, 1710, 1095, 255},
        {w.CmbKdv, "CmbKdv", QString(), 5760, 1680, 900, 315},
        {w.OpKdvH, "OpKdvH", QStringLiteral("Kdv Hariç"), 6900, 1710, 1335, 255},
        {w.Label14, "Label14", QStringLiteral("YTL"), 1620, 2280, 1455, 255},
        {w.Label15, "Label15", QStringLiteral("USD"), 3180, 2280, 1455, 255},
        {w.Label16, "Label16", QStringLiteral("EURO"), 4740, 2280, 1455, 255},
        {w.Label17, "Label17", QStringLiteral("TOPLAM"), 120, 2640, 1455, 255},
        {w.Label18, "Label18", QStringLiteral("KDV"), 120, 3000, 1455, 255},
        {w.Label19, "Label19", QStringLiteral("GENEL TOPLAM"), 120, 3360, 1455, 255},
        {w.TxtTplm, "TxtTplm", kZero, 1620, 2610, 1455, 315},
        {w.TxtKdv, "TxtKdv", kZero, 1620, 2970, 1455, 315},
        {w.TxtgTplm, "TxtgTplm", kZero, 1620, 3330, 1455, 315},
        {w.TxtTplmUsd, "TxtTplmUsd", kZero, 3180, 2610, 1455, 315},
        {w.TxtKdvUsd, "TxtKdvUsd", kZero, 3180, 2970, 1455, 315},
        {w.TxtgTplmUsd, "TxtgTplmUsd", kZero, 3180, 3330, 1455, 315},
        {w.TxtTplmEuro, "TxtTplmEuro", kZero, 4740, 2610, 1455, 315},
        {w.TxtKdvEuro, "TxtKdvEuro", kZero, 4740, 2970, 1455, 315},
        {w.TxtgTplmEuro, "TxtgTplmEuro", kZero, 4740, 3330, 1455, 315},
        {w.LblKyt, "LblKyt", QString(), 120, 3840, 6075, 255},
        {w.MESGUL, "MESGUL", QString(), 120, 4200, 6075, 375},
    });
    ui::place(w.MESGUL, {
        {w.Bar, "Bar", QString(), 60, 60, 5955, 255},
    });
    w.Frames2->setTitle(QStringLiteral("Sevkiyat Faturası"));
    // The panel and the tab frame share one place: the one in front hides the other whole.
    for (ui::Frame* f : {w.Tb1, w.Frames2}) {
        QPalette p = f->palette();
        p.setColor(QPalette::Window, ui::windowBackground());
        f->setPalette(p);
        f->setAutoFillBackground(true);
    }
    for (ui::Label* l : {w.Label14, w.Label15, w.Label16}) l->setAlignment(Qt::AlignCenter);
    for (ui::TextBox* b : {w.TxtTplm, w.TxtKdv, w.TxtgTplm, w.TxtTplmUsd, w.TxtKdvUsd, w.TxtgTplmUsd, w.TxtTplmEuro, w.TxtKdvEuro,
                           w.TxtgTplmEuro}) {
        b->setLocked(true);
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QPalette p = b->palette();
        p.setColor(QPalette::Base, ui::color(QStringLiteral("&H8000000F&")));
        b->setPalette(p);
    }
    w.TxtDvzKur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    w.TxtDvz2Kur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    w.TxtFtr->setMaxLength(15);
    w.PicOn->setPicture(statementMarkPicture(true));
    w.PicOff->setPicture(statementMarkPicture(false));
    w.PicOn->setVisible(false);
    w.PicOff->setVisible(false);
    w.GRID7->setVisible(false);
    for (const char* code : {"YTL", "USD", "EURO"}) w.CmbPr->addItem(QString::fromLatin1(code));
    w.CmbKdv->setCompletion(ui::Completion::Off);
    settingPanel_ = true;
    w.CmbPr->setText(QStringLiteral("YTL"));
    w.CmbKdv->setText(QStringLiteral("18"));
    w.OpKdvH->setValue(true);
    settingPanel_ = false;
    for (ui::FlexGrid* g : {w.GRID6, w.GRID7}) {
        g->setCols(col::Count);
        g->setRows(2);
    }
    GRD6DZYN();
    GRD7DZYN();
}

void StatementInvoicing::connectInvoicing() {
    w.GRID6->onClick = [this] { listClick(w.GRID6); };
    w.GRID7->onClick = [this] { listClick(w.GRID7); };
    w.ChkAll->onClick = [this] { markAll(); };
    w.BtnFtr->onClick = [this] { openPanel(); };
    w.BtnKyt->onClick = [this] { saveClick(); };
    w.Command6->onClick = [this] { printInvoiceClick(); };
    w.Command2->onClick = [this] { letterClick(); };
    w.StyleButon7->onClick = [this] { closePanel(); };
    w.CmbPr->onChange = [this] { currencyChanged(); };
    w.CmbPr->onClick = [this] { currencyChanged(); };
    // The rate is read when the box is left or a rate picked from its list,
    // not at every key: "2.000.000" typed is one rate, checked once.
    w.CmbKdv->onLostFocus = [this] { vatRateChanged(); };
    w.CmbKdv->onClick = [this] { vatRateChanged(); };
    w.OpKdvD->onClick = [this] { modeTotals(); };
    w.OpKdvH->onClick = [this] { modeTotals(); };
    w.Cmbİcr->onLostFocus = [this] { leaveService(); };
    w.Cmbİcr->onClick = [this] { leaveService(); };
    w.DtFtr->onLostFocus = [this] { leaveInvoiceDate(); };
    w.StyleButon8->onClick = [this] { showDomestic(); };
}

void StatementInvoicing::showDomestic() {
    // The domestic tab, hidden from the load on: what its click does were it shown.
    w.invoicePanelInFront(false);
    w.BtnFtr->setEnabled(true);
    w.TxtDrm->setText(QStringLiteral("          YiSevkiyat"));
    const QString zero = text::formatNumber(0, core::formats().LocalAmountFormat);
    for (ui::TextBox* b : {w.TxtYtlDvr, w.TxtYtlDnm, w.TxtYtlTplm}) b->setText(zero);
    NAKYIFILTRELE();
    w.GRID1->lower();
    w.GRID6->setVisible(false);
    w.GRID7->setVisible(true);
    w.GRID7->raise();
}

// ---- the lists ----

void StatementInvoicing::NAKFILTRELE() { ui::trap([this] { loadList(false); }); }
void StatementInvoicing::NAKYIFILTRELE() { ui::trap([this] { loadList(true); }); }

void StatementInvoicing::loadList(bool domestic) {
    ui::FlexGrid* grid = domestic ? w.GRID7 : w.GRID6;
    // The lines billed to the statement's own account, the one the invoice posts to.
    const sb::LineFilter filter{w.TxtHsp->text().trimmed(), w.DtBas->value(), w.DtBit->value()};
    int rows = 0;
    db::Connection& c = core::companyDb();
    // The lines go to the list as they are read, each noted as shown and
    // measured for the layout: the window answers meanwhile. A read ended
    // early (Esc, a newer one) leaves the rows, their marks, what they stand
    // on and the panel as they were.
    sb::ShownLines shown;
    ListTally tally(grid);
    if (!grid->fill([&](const ui::FlexGrid::RowSink& add) {
            sb::eachUninvoicedLine(
                c, domestic ? sb::Domain::Domestic : sb::Domain::International, filter,
                [&](QStringList& cells) {
                    ++rows;
                    tally.take(rows, cells);
                    add(cells);
                },
                &shown);
        })) {
        sb::freeAside(std::move(shown));
        return;
    }
    core::afterLoad();
    sb::freeAside(std::exchange(listed_[domestic ? 1 : 0], std::move(shown)));
    // A list read afresh starts a new invoice: its marks and invoice number go.
    w.setUnsavedEdits(false);
    if (rows == 0) {
        grid->Clear();
        grid->setRows(2);
        layList(grid, domestic);
    } else {
        // The column told to the view once; a line read marked (none as a
        // rule) takes its ticked picture after.
        grid->setColumnPicture(col::Mark, w.PicOff->picture(), ui::windowBackground());
        for (const int row : tally.markedRows()) {
            grid->setRow(row);
            grid->setCol(col::Mark);
            grid->setCellPicture(w.PicOn->picture());
        }
        // The current cell on the last line's mark, as a pass down the marks
        // left it: the view shows the mark column.
        grid->setRow(grid->Rows() - 1);
        grid->setCol(col::Mark);
        layList(grid, domestic, tally.widest());
        w.TxtFtr->setText(QString());
        w.Cmbİcr->setText(QString());
    }
    // The totals follow the marks: a reloaded list is unmarked.
    modeTotals();
}

void StatementInvoicing::GRD6DZYN() { ui::trap([this] { layList(w.GRID6, false); }); }
void StatementInvoicing::GRD7DZYN() { ui::trap([this] { layList(w.GRID7, true); }); }

void StatementInvoicing::layList(ui::FlexGrid* grid, bool domestic, const std::optional<QList<int>>& measured) {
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
    // The cells are measured once for the whole layout: as they were read, or here.
    QList<int> widest = measured ? *measured : ui::widestCells(grid);
    for (int c = 0; c < grid->Cols() && c < widest.size(); ++c)
        if (grid->ColWidth(c) <= 0 || grid->isColumnHidden(c)) widest[c] = 0;
    billing::invoicing::fitLineColumns(grid, widest);
    // The list's free width, and what columns have beyond their caption and
    // cells, go to the columns whose cells are cut; what is still cut with no
    // room left is widened, the list scrolling sideways.
    if (grid->isVisible()) ui::fitColumnsToCells(grid, widest);
    billing::invoicing::showCellsWhole(grid, widest);
}

bool StatementInvoicing::isMarked(const ui::FlexGrid* grid, int row) {
    return grid->TextMatrix(row, col::Mark) == kMarkedText;
}

void StatementInvoicing::setMark(ui::FlexGrid* grid, int row, bool marked) {
    grid->setRow(row);
    grid->setCol(col::Mark);
    grid->setCellPicture(marked ? w.PicOn->picture() : w.PicOff->picture());
    grid->setText(marked ? kMarkedText : QString());
    grid->setCellForeColor(ui::windowBackground());
}

void StatementInvoicing::listClick(ui::FlexGrid* grid) {
    // Rows still being read take no marks: the list ends by laying them.
    if (grid->reading()) return;
    // Each step goes on past a failure; the totals always follow.
    ui::ignoreErrors([&] {
        const int row = grid->Row();
        if (grid->Col() == grid->Cols() - 1 && row >= 1) {
            setMark(grid, row, !isMarked(grid, row));
            w.setUnsavedEdits(true);
        }
    });
    ui::ignoreErrors([&] {
        if (grid == w.GRID7) NAKYIHESAPLA();
        else NAKHESAPLA();
    });
}

void StatementInvoicing::markAll() {
    ui::trap([this] {
        const QString m = w.mode();
        const bool domestic = m == u"YiSevkiyat";
        if (!domestic && m != u"Sevkiyat") return;
        ui::FlexGrid* grid = domestic ? w.GRID7 : w.GRID6;
        const bool on = w.ChkAll->value() == 1;
        for (int row = 1; row < grid->Rows(); ++row) setMark(grid, row, on);
        // "Tümünü Seç" ticks only on a shipments tab: there it changes the invoice.
        w.setUnsavedEdits(true);
        if (domestic) NAKYIHESAPLA();
        else NAKHESAPLA();
    });
}

// ---- the totals ----

void StatementInvoicing::NAKHESAPLA() { ui::trap([this] { computeTotals(false); }); }
void StatementInvoicing::NAKYIHESAPLA() { ui::trap([this] { computeTotals(true); }); }

void StatementInvoicing::modeTotals() {
    // Only the shipment tabs show invoice totals; the statement keeps its balances.
    const QString m = w.mode();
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
    core::MoneySum s(std::max(kCellDecimals, core::decimalsOfPattern(k.pattern)));
    for (int row = 1; row < grid->Rows(); ++row)
        if (StatementInvoicing::isMarked(grid, row)) s.add(core::shownNumber(grid->TextMatrix(row, k.column)));
    return s.value();
}

// The net, VAT and gross of the sum at the panel's VAT rate. A rate no invoice
// can carry shows the sum in its box and throws.
void showInvoiceTotals(CARIEKSTRE& w, const PanelCurrency& k, double sum) {
    const auto rate = text::parseNumber(w.CmbKdv->text().trimmed());
    const bool included = !w.OpKdvH->value();
    const auto t = billing::invoicing::invoiceTotals(sum, rate, included, k.pattern);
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
    // A rate that is no number converts to nothing here; the save names it on its box.
    const auto rate = core::shownNumberIfAny(k.rate->text());
    if (!rate) return;
    const double r = *rate;
    const QString& local = core::formats().LocalAmountFormat;
    w.TxtgTplm->setText(shownIn(core::shownNumber(k.gross->text()) * r, local));
    w.TxtKdv->setText(shownIn(core::shownNumber(k.vat->text()) * r, local));
    w.TxtTplm->setText(shownIn(core::shownNumber(w.TxtgTplm->text()) - core::shownNumber(w.TxtKdv->text()), local));
}

// The statement's footer shows the invoice's totals while a shipment tab is open.
void showTotalsInFooter(CARIEKSTRE& w, bool domestic) {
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

void StatementInvoicing::computeTotals(bool domestic) {
    const std::array<PanelCurrency, 3> currencies = panelCurrencies(w, domestic);
    const auto currency = core::currencyOf(w.CmbPr->text());
    // The sum first: a marked amount that is no number leaves every box as it was.
    const double sum = currency ? markedSum(domestic ? w.GRID7 : w.GRID6, currencies[int(*currency)]) : 0;
    for (const PanelCurrency& k : currencies)
        for (ui::TextBox* b : {k.net, k.vat, k.gross}) b->setText(kZero);
    if (currency) {
        const PanelCurrency& k = currencies[int(*currency)];
        showInvoiceTotals(w, k, sum);
        if (!domestic && k.rate) showConvertedTotals(w, k);
    }
    showTotalsInFooter(w, domestic);
}

void StatementInvoicing::DVZHESAPLA() {
    ui::trap([this] {
        const auto c = core::currencyOf(w.CmbPr->text());
        const bool usd = c == core::Currency::USD;
        if (!usd && c != core::Currency::EURO) return;
        // A rate that is no number converts to nothing; the save names it on its box.
        const auto typed = core::shownNumberIfAny((usd ? w.TxtDvzKur : w.TxtDvz2Kur)->text());
        if (!typed) return;
        const double rate = *typed;
        const auto general = [&](ui::TextBox* foreign) {
            return text::formatNumber(core::shownNumber(foreign->text()) * rate, QString());
        };
        w.TxtTplm->setText(general(usd ? w.TxtTplmUsd : w.TxtTplmEuro));
        w.TxtKdv->setText(general(usd ? w.TxtKdvUsd : w.TxtKdvEuro));
        w.TxtgTplm->setText(general(usd ? w.TxtgTplmUsd : w.TxtgTplmEuro));
    });
}

// ---- the panel ----

namespace {

// The one currency the lines to invoice are priced in: the marked lines, or
// every listed line while none is marked; nullopt when they differ or none is
// known.
std::optional<core::Currency> linesCurrency(const ui::FlexGrid* grid) {
    bool anyMarked = false;
    for (int row = 1; row < grid->Rows() && !anyMarked; ++row) anyMarked = StatementInvoicing::isMarked(grid, row);
    std::optional<core::Currency> found;
    for (int row = 1; row < grid->Rows(); ++row) {
        if (grid->TextMatrix(row, col::KayitNo).trimmed().isEmpty()) continue;
        if (anyMarked && !StatementInvoicing::isMarked(grid, row)) continue;
        const auto c = core::currencyOf(grid->TextMatrix(row, col::ParaBirimi).trimmed());
        if (!c || (found && *found != *c)) return std::nullopt;
        found = c;
    }
    return found;
}

}  // namespace

void StatementInvoicing::openPanel() {
    db::Connection& c = core::companyDb();
    // A card billed in USD or EURO keeps its currency; a YTL card (or one that
    // names none) takes the one currency of its lines, so USD lines are not
    // invoiced in YTL unasked.
    std::optional<QString> currency = sb::accountCurrency(c, w.TxtHsp->text().trimmed());
    const auto cardCurrency = currency ? core::currencyOf(*currency) : std::nullopt;
    if (!cardCurrency || *cardCurrency == core::Currency::YTL) {
        const QString m = w.mode();
        const ui::FlexGrid* grid = m == u"Sevkiyat" ? w.GRID6 : m == u"YiSevkiyat" ? w.GRID7 : nullptr;
        if (const auto lines = grid ? linesCurrency(grid) : std::nullopt) currency = core::currencyText(*lines);
    }
    if (currency && w.CmbPr->text() != *currency) w.CmbPr->setText(*currency);
    // Proposed only: the series moves when an invoice is saved.
    w.TxtFtr->setText(QString::number(core::NextDocumentNumber(c, QStringLiteral("F"), false)));
    w.invoicePanelInFront(true);
}

void StatementInvoicing::currencyChanged() {
    if (settingPanel_) return;
    if (!core::currencyOf(w.CmbPr->text())) {
        settingPanel_ = true;
        w.CmbPr->setText(QStringLiteral("YTL"));
        settingPanel_ = false;
    }
    modeTotals();
}

void StatementInvoicing::vatRateChanged() {
    if (settingPanel_) return;
    const auto rate = text::parseNumber(w.CmbKdv->text().trimmed());
    if (rate && core::vatRateRefusal(rate)) {
        // A rate no invoice can carry: back to the default, the focus on the box.
        ui::msgBox(*core::vatRateRefusal(rate));
        settingPanel_ = true;
        w.CmbKdv->setText(QStringLiteral("18"));
        settingPanel_ = false;
        w.CmbKdv->setFocus();
        modeTotals();
        return;
    }
    settingPanel_ = true;
    if (rate) {
        // Written back as its general text at every change: 18,0 reads 18, 08 reads 8.
        const QString general = text::formatNumber(*rate, QString());
        if (w.CmbKdv->text() != general) w.CmbKdv->setText(general);
        settingPanel_ = false;
        modeTotals();
        return;
    }
    settingPanel_ = false;
    ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz."));
    settingPanel_ = true;
    w.CmbKdv->setText(QStringLiteral("18"));
    settingPanel_ = false;
    modeTotals();
}

void StatementInvoicing::leaveService() {
    const QString name = w.Cmbİcr->text().trimmed();
    if (const QString shared = billing::invoicing::sharedServiceName(core::companyDb(), name); !shared.isEmpty()) {
        ui::msgBox(shared);
        w.Cmbİcr->setText(QString());
        return;
    }
    const auto item = accounts::store::liveItemByName(core::companyDb(), name);
    if (!item) {
        if (!name.isEmpty()) ui::msgBox(QStringLiteral("Seçilen Stok Tanımı Bulunamadı."));
        w.Cmbİcr->setText(QString());
        return;
    }
    // The save posts with this item while the box shows this name.
    service_ = {item->SID2, w.Cmbİcr->text()};
    // The figures follow the service's rate at once, not at the next save.
    settingPanel_ = true;
    w.CmbKdv->setText(text::formatNumber(item->KDV, QString()));
    settingPanel_ = false;
    modeTotals();
}

void StatementInvoicing::leaveInvoiceDate() {
    const QString pattern = QStringLiteral("###,##0.0000#");
    if (const auto usd = core::storedSellingRate(QStringLiteral("USD"), w.DtFtr->value()))
        w.TxtDvzKur->setText(text::formatNumber(*usd, pattern));
    if (const auto euro = core::storedSellingRate(QStringLiteral("EURO"), w.DtFtr->value()))
        w.TxtDvz2Kur->setText(text::formatNumber(*euro, pattern));
    DVZHESAPLA();
}

void StatementInvoicing::closePanel() {
    // Reading the lists again drops the ticks and the invoice typed: asked first,
    // "Hayır" keeps the panel in front as it is.
    if (!w.mayDropUnsavedEdits()) return;
    w.invoicePanelInFront(false);
    NAKFILTRELE();
    NAKYIFILTRELE();
}

void StatementInvoicing::saveClick() {
    // The guard reads totals that follow the marks as they are now.
    modeTotals();
    const auto zero = [](ui::TextBox* b) { return text::parseNumber(b->text().trimmed()).value_or(0) == 0; };
    if (zero(w.TxtgTplm) && zero(w.TxtgTplmUsd) && zero(w.TxtgTplmEuro)) {
        ui::msgBox(QStringLiteral("Lütfen Sevkiyat Seçiniz."));
        w.invoicePanelInFront(false);
        return;
    }
    const QString m = w.mode();
    if (m == u"Sevkiyat") FTR();
    else if (m == u"YiSevkiyat") FTRYI();
}

// ---- the save ----

void StatementInvoicing::FTR() { saveInvoice(false); }
void StatementInvoicing::FTRYI() { saveInvoice(true); }

namespace {

// The panel as the save takes it, with every listed line that has a key and
// the net and VAT boxes of the invoice's currency (none for an unknown one).
sb::StatementInvoice invoiceOfPanel(CARIEKSTRE& w, bool domestic) {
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
    if (const auto currency = core::currencyOf(r.currency)) {
        const std::pair<ui::TextBox*, ui::TextBox*> boxes[] = {
            {w.TxtTplm, w.TxtKdv}, {w.TxtTplmUsd, w.TxtKdvUsd}, {w.TxtTplmEuro, w.TxtKdvEuro}};
        const auto [netBox, vatBox] = boxes[int(*currency)];
        r.net = netBox->text();
        r.vat = vatBox->text();
    }
    for (int row = 1; row < grid->Rows(); ++row) {
        const QString key = grid->TextMatrix(row, col::KayitNo).trimmed();
        bool whole = false;
        const qint64 k = key.toLongLong(&whole);
        if (whole) r.lines << sb::ListedLine{k, StatementInvoicing::isMarked(grid, row)};
    }
    return r;
}

}  // namespace

void StatementInvoicing::saveInvoice(bool domestic) {
    // A list still being read is not yet what the save stands on.
    if ((domestic ? w.GRID7 : w.GRID6)->reading()) return;
    sb::StatementInvoice r = invoiceOfPanel(w, domestic);
    r.shown = listed_[domestic ? 1 : 0];
    r.shownService = service_;
    w.Bar->setMaximum(std::max<int>(1, int(r.lines.size())));
    w.Bar->setValue(0);
    r.progress = [this](int done, int) { w.Bar->setValue(done); };
    sb::SaveOutcome out;
    bool ran = false;
    const core::RefusalBoxes boxes = refusalBoxes();
    try {
        // The door's refusals (a card or an item gone at another workstation
        // meanwhile) are said on their box, never as an error report.
        ran = core::saveShowingRefusals(&w, [&] { out = sb::saveStatementInvoice(core::companyDb(), r); }, boxes);
    } catch (...) {
        w.Bar->setValue(0);
        throw;
    }
    if (!ran) {
        w.Bar->setValue(0);
        return;
    }
    if (out.refusal) {
        w.Bar->setValue(0);
        billing::showRefusal(*out.refusal, boxes);
        return;
    }
    sb::freeAside(std::exchange(listed_[domestic ? 1 : 0], std::move(out.shown)));
    w.Bar->setValue(w.Bar->maximum());
    // Saved: nothing of it is left to lose.
    w.setUnsavedEdits(false);
    ui::msgBox(QStringLiteral("Kayıt İşlemi Tamamlandı"));
    w.LblKyt->setCaption(QString());
    w.Bar->setValue(0);
}

core::RefusalBoxes StatementInvoicing::refusalBoxes() const {
    namespace field = billing::field;
    core::RefusalBoxes boxes{{field::Account, w.TxtHspAd},      {field::Number, w.TxtFtr},
                             {field::Currency, w.CmbPr},        {field::UsdRate, w.TxtDvzKur},
                             {field::EuroRate, w.TxtDvz2Kur},   {field::VatRate, w.CmbKdv},
                             {field::Description, w.TxtAck},    {field::Service, w.Cmbİcr}};
    const std::pair<ui::TextBox*, ui::TextBox*> money[] = {
        {w.TxtTplm, w.TxtKdv}, {w.TxtTplmUsd, w.TxtKdvUsd}, {w.TxtTplmEuro, w.TxtKdvEuro}};
    for (const core::Currency c : {core::Currency::YTL, core::Currency::USD, core::Currency::EURO}) {
        boxes.insert(field::net(c), money[int(c)].first);
        boxes.insert(field::vat(c), money[int(c)].second);
    }
    return boxes;
}
