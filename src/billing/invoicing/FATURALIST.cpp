#include "billing/invoicing/FATURALIST.h"

#include <QSet>

#include "billing/invoicing/CARI.h"
#include "billing/invoicing/store_list.h"
#include "core/context.h"
#include "core/formats.h"
#include "core/money.h"
#include "masterdata/accounts/store_invoicing.h"
#include "platform/excel/output.h"
#include "platform/db/db.h"
#include "platform/db/pagecache.h"
#include "platform/db/tablechanges.h"
#include "platform/forms/basics.h"
#include "platform/forms/fit.h"
#include <QFontMetrics>
#include <QHash>
#include <QMdiArea>
#include <algorithm>
#include "platform/text/format.h"
#include "statements/store.h"

namespace {
namespace listcol = billing::invoicing::store::listcol;
}  // namespace

const QString FATURALIST::PrinterKey = QStringLiteral("Fatura_Listesi");

FATURALIST::FATURALIST() : Form(QStringLiteral("FATURALIST")) {
    setCaption(QStringLiteral("Fatura Listesi"));
    setBackColor(ui::windowBackground());
    setFormSize(12015, 6045);
    // No control here moves on with Enter.
    setEnterNavigation(false);
    placeControls();
    // No read-only treatment: the list writes nothing but the user's own printer choice.
    declare({.needs = core::companyOpen, .left = 30, .top = 30, .sendsBackdropBack = true, .wheelPaging = true});

    BtnAra->onClick = [this] { FILTRELE(); };
    CIK->onClick = [this] { unload(); };
    GRID1->onClick = [this] { gridClick(); };
    BtnYzdr->onClick = [this] {
        Frames2->setVisible(true);
        Frames2->raise();
    };
    StyleButon5->onClick = [this] { Frames2->setVisible(false); };
    StyleButon6->onClick = [this] { exportList(); };
    StyleButon7->onClick = [this] { savePrinter(); };
}

void FATURALIST::placeControls() {
    ui::place(this, {
        {Label1,     "Label1",     "Baş. Tarihi",      120,  120, 1335, 255},
        {DtBas,      "DtBas",      "",                  120,  390, 1455, 345},
        {Label2,     "Label2",     "Bit. Tarihi",      1680,  120, 1335, 255},
        {DtBit,      "DtBit",      "",                 1680,  390, 1455, 345},
        {Label3,     "Label3",     "Baş. Fatura No.",  3240,  120, 1455, 255},
        {TxtFtrBas,  "TxtFtrBas",  "",                 3240,  390, 1455, 345},
        {Label4,     "Label4",     "Bit. Fatura No.",  4800,  120, 1455, 255},
        {TxtFtrBit,  "TxtFtrBit",  "",                 4800,  390, 1455, 345},
        {Label5,     "Label5",     "Hesap Adı",        6360,  120, 2535, 255},
        {CmbHspAd,   "CmbHspAd",   "",                 6360,  390, 2535, 345},
        {Label6,     "Label6",     "Fatura Türü",      9000,  120, 2055, 255},
        {Cmbİslm,    "Cmbİslm",    "",                 9000,  390, 2055, 345},
        {BtnAra,     "BtnAra",     "",                11160,  390,  375, 345},
        {BtnYzdr,    "BtnYzdr",    "Yazdır",            120,  840, 1215, 375},
        {BtnHelp,    "BtnHelp",    "Yardım",           1440,  840, 1215, 375},
        {CIK,        "CIK",        "Çıkış",            2760,  840, 1215, 375},
        {GRID1,      "GRID1",      "",                  120, 1320, 11775, 3735},
        {Label7,     "Label7",     "YTL",              6240, 5130, 1815, 255},
        {Label8,     "Label8",     "USD",              8160, 5130, 1815, 255},
        {Label9,     "Label9",     "EURO",            10080, 5130, 1815, 255},
        {Label10,    "Label10",    "GENEL TOPLAM",     4320, 5460, 1815, 255},
        {TxtYtlTplm, "TxtYtlTplm", "",                 6240, 5400, 1815, 345},
        {TxtDvz1Tplm,"TxtDvz1Tplm","",                 8160, 5400, 1815, 345},
        {TxtDvz2Tplm,"TxtDvz2Tplm","",                10080, 5400, 1815, 345},
        {Frames2,    "Frames2",    "Yazdırma Seçenekleri", 3240, 1920, 5415, 2775},
    });
    ui::place(Frames2, {
        {Label11,     "Label11",     "Kullanılacak Yazıcı", 240,  360, 2295, 255},
        {CmbYzc,      "CmbYzc",      "",                    240,  660, 4935, 345},
        {OpYzdr,      "OpYzdr",      "Yazıcıya Gönder",     240, 1200, 2295, 255},
        {OpExc,       "OpExc",       "Excele Gönder",      2760, 1200, 2295, 255},
        {StyleButon6, "StyleButon6", "Gönder",              240, 1920, 1575, 495},
        {StyleButon7, "StyleButon7", "Yzc.Kaydet",         1920, 1920, 1575, 495},
        {StyleButon5, "StyleButon5", "Çıkış",              3600, 1920, 1575, 495},
    });
    for (ui::Label* l : {Label7, Label8, Label9}) l->setAlignment(Qt::AlignCenter);
    for (ui::TextBox* box : {TxtYtlTplm, TxtDvz1Tplm, TxtDvz2Tplm}) {
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setLocked(true);
    }
    for (const char* kind : {"Alış Faturası", "Satış Faturası", "Alış İade Faturası", "Satış İade Faturası"})
        Cmbİslm->addItem(QString::fromUtf8(kind));
    OpYzdr->setValue(true);
    Frames2->setVisible(false);
    GRID1->setCols(listcol::Count);
    GRID1->setRows(2);
}

void FATURALIST::onLoad() {
    // The printers of the system, the user's remembered one first in the box.
    CmbYzc->addItems(excel::printerNames());
    if (const auto remembered = statements::store::rememberedPrinter(PrinterKey)) CmbYzc->setText(*remembered);
    GRD1DZN();
}

void FATURALIST::onActivate() {
    // Every return puts the default week back and refreshes the titles; a typed
    // account stays. The titles and the list are read again only when what they
    // come from changed: a mere return reads nothing.
    const QDate today = ui::WorkDate();
    DtBas->setValue(today.addDays(-7));
    DtBit->setValue(today);
    db::Connection& c = core::companyDb();
    const std::pair<QString, quint64> cards{c.path(), db::tableChanges(QStringLiteral("Hesaplar"))};
    if (titlesOf_ != cards) {
        const QString account = CmbHspAd->text();
        QStringList titles;
        accounts::store::eachLiveFullTitleButRetail(c, [&](const QString& t) { titles << t; });
        CmbHspAd->clearList();
        CmbHspAd->addItems(titles);
        CmbHspAd->setText(account);
        titlesOf_ = cards;
    }
    if (listed_ != listingNow()) FILTRELE();
}

FATURALIST::Listing FATURALIST::listingNow() const {
    const core::NumberFormats& f = core::formats();
    Listing l{core::companyDb().path(), DtBas->value(), DtBit->value(), CmbHspAd->text(), Cmbİslm->text(),
              TxtFtrBas->text(), TxtFtrBit->text(), f.LocalAmountFormat, f.Currency1AmountFormat,
              f.Currency2AmountFormat, {}};
    const char* tables[] = {"Kayit", "Cari_H", "Hesaplar", "Evrak_Turu"};
    for (size_t i = 0; i < l.writes.size(); ++i) l.writes[i] = db::tableChanges(QString::fromLatin1(tables[i]));
    return l;
}

// The three totals and, per figure column, the widest figure, taken row by
// row: the end of a year's read then makes no pass over its 50,000 rows (two
// passes there kept the window from answering for most of a tenth of a second).
// Every invoice counts in YTL, the books' currency, as its row shows it; a USD
// or EURO invoice counts besides in its own currency's total (a YTL invoice's
// converted USD and EURO figures are owed by no one).
class FATURALIST::Tally {
public:
    explicit Tally(const ui::FlexGrid* grid) : widths_(grid->font()) {
        const core::NumberFormats& f = core::formats();
        for (int k = 0; k < 3; ++k) {
            patterns_[k] = k == 0 ? f.LocalAmountFormat : k == 1 ? f.Currency1AmountFormat : f.Currency2AmountFormat;
            sums_.emplace_back(core::Amount::ofPattern(0, patterns_[k]).decimals());
        }
    }
    void take(const QStringList& cells) {
        const auto add = [&](int k) {
            if (const auto v = text::parseNumber(cells.at(kAmountCols[k]).trimmed())) sums_[size_t(k)].add(*v);
        };
        add(0);
        const auto currency = core::currencyOf(cells.at(listcol::ParaBirimi));
        if (currency && *currency != core::Currency::YTL) add(int(*currency));
        for (size_t i = 0; i < std::size(kFigureCols); ++i) widen(i, cells.at(kFigureCols[i]));
        for (int col = 0; col < listcol::Count && col < cells.size(); ++col) widenText(col, cells.at(col));
    }
    // The widest text of every column, in pixels of the grid's font (ui::widestCells' shape).
    QList<int> widestCells() const { return QList<int>(std::begin(textWidest_), std::end(textWidest_)); }
    QString total(int k) const { return text::formatNumber(sums_[size_t(k)].value(), patterns_[k]); }
    // The widest figure of the column, in pixels of the grid's font (0: none).
    int widest(int col) const {
        for (size_t i = 0; i < std::size(kFigureCols); ++i)
            if (kFigureCols[i] == col) return widest_[i];
        return 0;
    }
    static constexpr int kFigureCols[] = {listcol::TutarYtl, listcol::TutarUsd, listcol::TutarEuro, listcol::DovizKuru};

private:
    static constexpr int kAmountCols[] = {listcol::TutarYtl, listcol::TutarUsd, listcol::TutarEuro};
    // A figure whose characters' advances add up to no more than the widest
    // measured so far cannot be wider (digits and separators are not kerned
    // apart), so only the others are measured.
    void widen(size_t i, const QString& t) {
        if (!t.isEmpty()) widest_[i] = widths_.wider(widest_[i], t);
    }
    // Any text: one whose advances add up to no more than the widest so far
    // cannot be wider (kerning only narrows); a kerned one repeated down the
    // list (a title) is measured once.
    void widenText(int col, const QString& t) {
        if (t.isEmpty() || widths_.advanceSum(t) <= textWidest_[col] || measured_[col].contains(t)) return;
        measured_[col].insert(t);
        textWidest_[col] = std::max(textWidest_[col], widths_.width(t));
    }
    ui::TextWidths widths_;
    int textWidest_[listcol::Count] = {};
    QSet<QString> measured_[listcol::Count];
    QString patterns_[3];
    std::vector<core::MoneySum> sums_;
    int widest_[std::size(kFigureCols)] = {};
};

void FATURALIST::FILTRELE() {
    namespace store = billing::invoicing::store;
    const core::NumberFormats& f = core::formats();
    const store::ListPatterns patterns{f.LocalAmountFormat, f.Currency1AmountFormat, f.Currency2AmountFormat};
    const store::InvoiceListFilter filter{DtBas->value(), DtBit->value(), CmbHspAd->text(), Cmbİslm->text(),
                                          TxtFtrBas->text(), TxtFtrBit->text()};
    const Listing listing = listingNow();
    listed_.reset();
    int rows = 0;
    Tally tally(GRID1);
    // A read ended early (Esc, a newer one) leaves the layout and the totals
    // alone. The year's headers are read once: the page cache keeps none of them.
    {
        db::Connection& c = core::companyDb();
        const db::PageCacheCap streamed(c);
        if (!GRID1->fill([&](const ui::FlexGrid::RowSink& add) {
                store::eachListedInvoice(c, filter, patterns, [&](QStringList& cells) {
                    ++rows;
                    tally.take(cells);
                    add(cells);
                });
            }))
            return;
    }
    if (rows == 0) {
        GRID1->Clear();
        GRID1->setRows(2);
    }
    layOut(tally);
    listed_ = listing;
}

void FATURALIST::fitToColumns(int cutPixels) {
    // The window widens, as far as the main window's area allows, until its
    // grid shows every column (at 1366 x 768 it holds them all) and the cells
    // its columns cut (a long title) whole; it never narrows.
    QMdiArea* area = ui::forms().mdiArea();
    if (!area) return;
    int columns = ui::toTwips(cutPixels);
    for (int c = 0; c < GRID1->Cols(); ++c) columns += GRID1->ColWidth(c);
    constexpr int kScrollBar = 20 * 15, kMargins = 2 * 120, kFrame = 2 * 8 * 15;
    const int room = area->width() * 15 - 2 * 30 - kFrame - kMargins;
    const int grid = std::min(room, columns + kScrollBar);
    if (grid <= GRID1->widthTwips()) return;
    GRID1->setGeometryTwips(GRID1->leftTwips(), GRID1->topTwips(), grid, GRID1->heightTwips());
    setFormSize(grid + kMargins + 6 * 15, formHeightTwips());
}

void FATURALIST::GRD1DZN() {
    Tally tally(GRID1);
    for (int row = 1; row < GRID1->Rows(); ++row) {
        QStringList cells;
        for (int c = 0; c < listcol::Count; ++c) cells << GRID1->TextMatrix(row, c);
        tally.take(cells);
    }
    layOut(tally);
}

void FATURALIST::layOut(const Tally& tally) {
    using namespace ui::align;
    constexpr int T = CenterTop, L = LeftCenter;
    GRID1->setColumns({{"KytNo", 0, T},        {"Trh", 0, T},           {"EvrKod", 0, T},
                       {"Tarih", 1200, T},     {"Evrak No.", 1200, T},  {"Evrak Türü", 1500, L},
                       {"Hesap Adı", 2000, L}, {"Açıklama", 2000, L},   {"BA", 500, T},
                       {"Tutar YTL", 1200, Numbers}, {"Tutar USD", 1200, Numbers},
                       {"Tutar EURO", 1200, Numbers}, {"Döviz Kuru", 1200, Numbers},
                       {"Para Birimi", 1000, T}, {"Vade Tarihi", 1200, T}});
    for (int c = 0; c < listcol::Count; ++c) GRID1->setColAlignmentFixed(c, c == 5 || c == 6 || c == 7 ? L : T);
    // No heading or figure is cut: their columns widen to hold them.
    ui::fitHeaderColumns(GRID1);
    for (const int col : Tally::kFigureCols) {
        const int widest = tally.widest(col);
        if (GRID1->ColAlignment(col) != ui::align::Numbers || GRID1->ColWidth(col) <= 0 || widest <= 0) continue;
        const int needed = widest + ui::figureWidth(GRID1, QString());
        if (needed > ui::tw(GRID1->ColWidth(col))) GRID1->setColWidth(col, ui::toTwips(needed));
    }
    int cut = 0;
    for (const int pixels : ui::cellShortfalls(GRID1, tally.widestCells())) cut += pixels;
    fitToColumns(cut);
    // A cut title or description takes the room the grid and the other
    // columns have beside their captions and texts (an empty "Açıklama" gives
    // its width to a long "Hesap Adı").
    ui::fitColumnsToCells(GRID1, tally.widestCells());
    TxtYtlTplm->setText(tally.total(0));
    TxtDvz1Tplm->setText(tally.total(1));
    TxtDvz2Tplm->setText(tally.total(2));
}

void FATURALIST::gridClick() {
    const int row = GRID1->Row();
    if (row < 1 || row >= GRID1->Rows()) return;
    const QString number = GRID1->TextMatrix(row, listcol::EvrakNo).trimmed();
    if (number.isEmpty()) return;
    // CARI shows the invoice it holds the number of: FTRAC loads it (CARI is
    // loaded again when it was closed meanwhile).
    CARI* cari = ui::forms().get<CARI>();
    if (!cari) return;
    cari->showWindow();
    // Kept by "Hayır": the list stays open over the invoice being typed.
    if (!cari->mayOpenAnother()) return;
    cari->FTRAC(number);
    // The invoice on screen is the saved one: closing it drops nothing.
    cari->setUnsavedEdits(false);
    cari->TxtFtr->setFocus();
    unload();
}
