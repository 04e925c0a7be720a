#include "billing/invoicing/FATURALIST.h"

#include "billing/invoicing/CARI.h"
#include "billing/invoicing/store_list.h"
#include "core/context.h"
#include "core/formats.h"
#include "core/money.h"
#include "masterdata/accounts/store_invoicing.h"
#include "platform/excel/output.h"
#include "platform/db/db.h"
#include "platform/db/tablechanges.h"
#include "platform/forms/basics.h"
#include "platform/forms/fit.h"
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

void FATURALIST::FILTRELE() {
    namespace store = billing::invoicing::store;
    const core::NumberFormats& f = core::formats();
    const store::ListPatterns patterns{f.LocalAmountFormat, f.Currency1AmountFormat, f.Currency2AmountFormat};
    const store::InvoiceListFilter filter{DtBas->value(), DtBit->value(), CmbHspAd->text(), Cmbİslm->text(),
                                          TxtFtrBas->text(), TxtFtrBit->text()};
    const Listing listing = listingNow();
    listed_.reset();
    int rows = 0;
    // A read ended early (Esc, a newer one) leaves the layout and the totals alone.
    if (!GRID1->fill([&](const ui::FlexGrid::RowSink& add) {
            store::eachListedInvoice(core::companyDb(), filter, patterns, [&](QStringList& cells) {
                ++rows;
                add(cells);
            });
        }))
        return;
    if (rows == 0) {
        GRID1->Clear();
        GRID1->setRows(2);
    }
    GRD1DZN();
    listed_ = listing;
}

void FATURALIST::fitToColumns() {
    // The window widens, as far as the main window's area allows, until its
    // grid shows every column (at 1366 x 768 it holds them all); it never narrows.
    QMdiArea* area = ui::forms().mdiArea();
    if (!area) return;
    int columns = 0;
    for (int c = 0; c < GRID1->Cols(); ++c) columns += GRID1->ColWidth(c);
    constexpr int kScrollBar = 20 * 15, kMargins = 2 * 120, kFrame = 2 * 8 * 15;
    const int room = area->width() * 15 - 2 * 30 - kFrame - kMargins;
    const int grid = std::min(room, columns + kScrollBar);
    if (grid <= GRID1->widthTwips()) return;
    GRID1->setGeometryTwips(GRID1->leftTwips(), GRID1->topTwips(), grid, GRID1->heightTwips());
    setFormSize(grid + kMargins + 6 * 15, formHeightTwips());
}

void FATURALIST::GRD1DZN() {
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
    ui::fitFigureColumns(GRID1);
    fitToColumns();

    // Every invoice counts in YTL, the books' currency, as its row shows it;
    // a USD or EURO invoice counts besides in its own currency's total (a YTL
    // invoice's converted USD and EURO figures are owed by no one).
    const core::NumberFormats& f = core::formats();
    const QString patterns[] = {f.LocalAmountFormat, f.Currency1AmountFormat, f.Currency2AmountFormat};
    const int amountCols[] = {listcol::TutarYtl, listcol::TutarUsd, listcol::TutarEuro};
    ui::TextBox* boxes[] = {TxtYtlTplm, TxtDvz1Tplm, TxtDvz2Tplm};
    std::vector<core::MoneySum> sums;
    for (const QString& p : patterns) sums.emplace_back(core::Amount::ofPattern(0, p).decimals());
    for (int row = 1; row < GRID1->Rows(); ++row) {
        const auto add = [&](int k) {
            if (const auto v = text::parseNumber(GRID1->TextMatrix(row, amountCols[k]).trimmed())) sums[k].add(*v);
        };
        add(0);
        const auto currency = core::currencyOf(GRID1->TextMatrix(row, listcol::ParaBirimi));
        if (currency && *currency != core::Currency::YTL) add(int(*currency));
    }
    for (int k = 0; k < 3; ++k) boxes[k]->setText(text::formatNumber(sums[k].value(), patterns[k]));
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
    cari->FTRAC(number);
    // The invoice on screen is the saved one: closing it drops nothing.
    cari->setUnsavedEdits(false);
    cari->TxtFtr->setFocus();
    unload();
}
