// The four grids of the shipment entry window: their column layouts, their
// totals, and the procedures that clear the window for another shipment.
#include <algorithm>
#include <optional>

#include "core/context.h"
#include "core/formats.h"
#include "core/money.h"
#include "core/places.h"
#include "core/transport.h"
#include "platform/apperror.h"
#include "platform/forms/fit.h"
#include "platform/text/format.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/columns.h"

using namespace shipment::columns;

namespace {

namespace a = ui::align;

// One column of a layout: header, width in twips, data-cell and header-cell
// alignment. A column without a width keeps the grid's default width and
// alignment.
struct Column {
    const char* header;
    // An empty width and a width of 0 differ: 0 is passed to the grid and hides the column while
    // its cells keep their text, but an empty one skips the width and both alignments.
    std::optional<int> width;
    int cells = a::General;
    int headerCell = a::General;
};

// One-letter names keep the layout tables narrow. In an entry such as {"Yükleme Yeri", 1200, L, C}
// the third value aligns the data cells and the fourth the header.
constexpr int L = a::LeftCenter, C = a::CenterTop, N = a::Numbers, T = a::LeftTop;

// Column count, headers, widths, then cell and header alignments; the rows and
// what they hold stay.
void layOut(ui::FlexGrid* g, std::initializer_list<Column> columns) {
    // The column count comes first, because the headers below are written into columns that must
    // already exist. A column's index is its place in the list, so inserting or moving an entry
    // shifts every later one away from the grid1 to grid4 constants used to read the cells.
    g->setCols(int(columns.size()));
    int col = 0;
    for (const Column& c : columns) g->setTextMatrix(0, col++, QString::fromUtf8(c.header));
    col = 0;
    for (const Column& c : columns) {
        // The counter advances outside the condition, so an entry without a width is passed over
        // and the ones after it still get their own settings.
        if (c.width) g->setColWidth(col, *c.width);
        ++col;
    }
    col = 0;
    for (const Column& c : columns) {
        if (c.width) g->setColAlignment(col, c.cells);
        ++col;
    }
    col = 0;
    for (const Column& c : columns) {
        if (c.width) g->setColAlignmentFixed(col, c.headerCell);
        ++col;
    }
    // No shown header is cut: its column is drawn wide enough to hold it.
    ui::fitHeaderColumns(g);
}

QString amount(double v, const QString& pattern) { return text::formatNumber(v, pattern); }

void empty(std::initializer_list<ui::TextBox*> boxes) {
    for (ui::TextBox* b : boxes) b->setText(QString());
}
// A second overload is needed because a braced list has one element type; callers therefore blank
// text boxes and combo boxes in separate calls. Only the text goes here, and the drop-down entries
// are cleared separately, as DOLDUR does.
void empty(std::initializer_list<ui::ComboBox*> combos) {
    for (ui::ComboBox* c : combos) c->setText(QString());
}

}  // namespace

// ---- layouts -----------------------------------------------------------------------------

void SEFERTANIM::GRD1DZN() {
    // "Şehir" appears twice, at index 3 and 5, so a column can be told only by its position and
    // not by its caption.
    layOut(GRID1, {
        {"Gönderen", 1500, L, L},     {"Alıcı", 1500, L, L},       {"Yükleme Yeri", 1200, L, C},
        {"Şehir", 0, C, C},           {"Boşaltma Yeri", 1200, L, C}, {"Şehir", 0, C, C},
        {"Yükün Cinsi", 2000, L, T},  {"Miktar", 1000, C, C},      {"Birim", 1000, C, C},
        {"Miktar (Kg)", 1000, C, C},  {"Birim Fiyat", 1000, N, C}, {"Tutar YTL", 1000, N, C},
        {"Tutar USD", 1000, N, C},    {"Tutar EURO", 1000, N, C},  {"Mesafe", 1000, C, C},
        {"Ö.H.", 500, C, C},          {"KytNo", 0, C, C},          {"İrsNo", 0, C, C},
        {"İrsTrh", 0, C, C},          {"Pr.Brm.", 1000, C, C},     {"Boş.Tarihi", 1000, C, C},
        {"Gmrk1", 0, C, C},           {"Gmrk1adr", 0, C, C},       {"Gmrk1trh", 0, C, C},
        {"Gmrk2", 0, C, C},           {"Gmrk2adr", 0, C, C},       {"Gmrk2trh", 0, C, C},
        {"YukAdr", 0, C, C},          {"BosAdr", 0, C, C},         {"AracıFrm", std::nullopt},
    });
}

void SEFERTANIM::GRD2DZN() {
    layOut(GRID2, {
        {"Tarih", 1500, C, C},        {"Masraf Cinsi", 2000, L, L}, {"Alınan Firma", 2000, L, L},
        {"Miktar", 1500, C, C},       {"Evrak No", 1500, C, C},     {"Tutar", 1500, N, C},
        {"Kyt", 0, C, C},             {"Para Birimi", 1500, C, C},  {"Evrak Türü", 1500, L, C},
        {"Vade Tarihi", 1500, C, C},  {"Kdv %", 1000, C, C},        {"Kdv Tutarı", 1500, N, C},
        {"KdvkYT", 0, L, C},          {"Yer Bilgisi 1", 2000, L, C}, {"Yer Bilgisi 2", 2000, L, C},
        {"Km.", 2000, C, C},          {"ÖdemeYeri", 0, C, C},       {"ÖdKyt", 0, C, C},
    });
}

void SEFERTANIM::GRD3DZN() {
    // Each currency has its own amount column. AVANSHESAPLA reads just the one that matches the
    // row's currency.
    layOut(GRID3, {
        {"KytNo", 0, C, C},           {"Tarih", 1200, C, C},        {"İşlem Türü", 2500, C, L},
        {"Tutar (YTL)", 2000, N, C},  {"Tutar (USD)", 2000, N, C},  {"Tutar (EUR)", 2000, N, C},
        {"P.Birim", 1500, C, C},      {"Cari", 1500, L, C},
    });
}

void SEFERTANIM::GRD4DZN() {
    // Must agree with the 13 entries in the list below, since layOut sets the count again from
    // that list.
    GRID4->setCols(13);
    // Back to its 40 rows after removals; a grid the loader grew keeps its lines.
    GRID4->setRows(std::max(GRID4->Rows(), Grid4Rows));
    // The two columns without caption or width carry the posting numbers of a saved line. "Ekle"
    // leaves them as they are, and "Sil" reads them to cancel the postings.
    layOut(GRID4, {
        {"", 0, C, C},                {"", 0, C, C},                {"Tarih", 1500, C, C},
        {"Cari Hesap", 2500, L, L},   {"Açıklama", 2500, L, L},     {"Yakıt", 2500, L, L},
        {"Miktar", 1000, C, C},       {"Birim", 1000, C, C},        {"B.Fiyat", 1200, N, C},
        {"Tutar", 1200, N, C},        {"Evrak No.", 1000, C, L},    {"Depo", 1000, L, L},
        {"Petrol Firması", 1500, L, L},
    });
}

// Finds the first row below the header whose key cell is empty. Filling the first gap keeps the
// lines contiguous, which GRD4HSP relies on because it stops at the first row without a date.
int SEFERTANIM::freeRow(const ui::FlexGrid* grid, int col) {
    for (int row = 1; row < grid->Rows(); ++row)
        if (grid->TextMatrix(row, col).isEmpty()) return row;
    // A full grid is an error and does not grow here: with 40 rows, index 1 to 39 can hold lines
    // and the fortieth line ends up here.
    throw AppError(err::SubscriptOutOfRange,
                   QStringLiteral("%1 tablosunda boş satır kalmadı").arg(grid->objectName()));
}

// ---- totals -------------------------------------------------------------------------------

void SEFERTANIM::TPLMHSP() {
    const QString& ytl = core::formats().LocalAmountFormat;
    double weight = 0, sum = 0;
    for (int row = 1; row < GRID1->Rows(); ++row) {
        // The first row without a sender ends the list, so a line standing below a gap would be
        // left out of both totals.
        if (GRID1->TextMatrix(row, grid1::Sender).isEmpty()) break;
        // Totalling also writes to the grid: an empty amount or weight becomes a visible zero
        // before it is read as a number.
        if (GRID1->TextMatrix(row, grid1::AmountYtl).isEmpty()) GRID1->setTextMatrix(row, grid1::AmountYtl, amount(0, ytl));
        if (GRID1->TextMatrix(row, grid1::Weight).isEmpty()) GRID1->setTextMatrix(row, grid1::Weight, QStringLiteral("0"));
        sum += core::shownNumber(GRID1->TextMatrix(row, grid1::AmountYtl));
        weight += core::shownNumber(GRID1->TextMatrix(row, grid1::Weight));
    }
    // A plain number: the notices read it back as one.
    TxtTpKg->setText(text::format(QVariant(weight), QString()));
    TxtTpTtr->setText(amount(sum, ytl));
    ui::fitFigureColumns(GRID1);
    // A cut party or goods text takes the room the other columns have beside
    // their captions and cells; the grid grows no wider for it.
    ui::fitColumnsToCells(GRID1);
}

// Sums the expenses per currency, once in full and once for the part paid from the advance. With
// 100 YTL marked "AVANS" and 50 YTL paid otherwise, TxtMsYtl shows 150 and TxtAvMsrf 100.
void SEFERTANIM::MSRFHSP() {
    struct Sums { double all = 0, fromAdvance = 0; };
    Sums ytl, usd, euro;
    for (int row = 1; row < GRID2->Rows(); ++row) {
        const auto currency = core::currencyOf(GRID2->TextMatrix(row, grid2::Currency));
        Sums* s = currency == core::Currency::YTL    ? &ytl
                  : currency == core::Currency::USD  ? &usd
                  : currency == core::Currency::EURO ? &euro
                                                     : nullptr;
        // Unlike the other totals, a row without a known currency is skipped and does not end the
        // loop, so gaps are allowed. Its gross cell is not parsed either.
        if (!s) continue;
        const double v = core::shownNumber(GRID2->TextMatrix(row, grid2::Gross));
        s->all += v;
        if (GRID2->TextMatrix(row, grid2::PaymentMode) == u"AVANS") s->fromAdvance += v;
    }
    const core::NumberFormats& f = core::formats();
    TxtMsYtl->setText(amount(ytl.all, f.LocalAmountFormat));
    TxtAvMsrf->setText(amount(ytl.fromAdvance, f.LocalAmountFormat));
    TxtMsUsd->setText(amount(usd.all, f.Currency1AmountFormat));
    TxtAvMsrfUsd->setText(amount(usd.fromAdvance, f.Currency1AmountFormat));
    TxtMsEuro->setText(amount(euro.all, f.Currency2AmountFormat));
    TxtAvMsrfEur->setText(amount(euro.fromAdvance, f.Currency2AmountFormat));
    ui::fitFigureColumns(GRID2);
    // Has to follow the boxes above, because the advance balance subtracts the expenses shown in
    // TxtAvMsrf, TxtAvMsrfUsd and TxtAvMsrfEur.
    AVANSHESAPLA();
}

// Balances the advances against the expenses paid from them. The spent part is read from boxes
// that MSRFHSP fills, so after a change in GRID2 call MSRFHSP, which ends here; after a change in
// GRID3 alone this call is enough.
void SEFERTANIM::AVANSHESAPLA() {
    struct Sums { double given = 0, returned = 0; };
    Sums ytl, usd, euro;
    for (int row = 1; row < GRID3->Rows(); ++row) {
        if (GRID3->TextMatrix(row, grid3::Date).isEmpty()) break;
        // Any kind other than exactly "AVANS" counts as money returned, so a new kind of row would
        // lower the balance.
        const bool given = GRID3->TextMatrix(row, grid3::Kind) == u"AVANS";
        const auto currency = core::currencyOf(GRID3->TextMatrix(row, grid3::Currency));
        Sums* s = nullptr;
        int col = 0;
        if (currency == core::Currency::YTL) { s = &ytl; col = grid3::AmountYtl; }
        else if (currency == core::Currency::USD) { s = &usd; col = grid3::AmountUsd; }
        else if (currency == core::Currency::EURO) { s = &euro; col = grid3::AmountEuro; }
        if (!s) continue;
        (given ? s->given : s->returned) += core::shownNumber(GRID3->TextMatrix(row, col));
    }
    // Each currency balanced on its own, from the boxes as they show the amounts.
    const auto balance = [](const Sums& s, const QString& pattern, ui::TextBox* given, ui::TextBox* returned,
                            ui::TextBox* spent, ui::TextBox* open) {
        given->setText(amount(s.given, pattern));
        returned->setText(amount(s.returned, pattern));
        // Reading the boxes back makes the result agree with the figures on screen. With 1000
        // given, 200 returned and 650 spent, 150 stays open; with 900 spent the result is -100.
        const double left = core::shownNumber(given->text()) - core::shownNumber(returned->text()) -
                            core::shownNumber(spent->text());
        open->setText(amount(left, pattern));
    };
    const core::NumberFormats& f = core::formats();
    balance(ytl, f.LocalAmountFormat, TxtTpAv, TxtTpAvA, TxtAvMsrf, TxtFark);
    balance(usd, f.Currency1AmountFormat, TxtTpAvUsd, TxtTpAvAUsd, TxtAvMsrfUsd, TxtFarkUsd);
    balance(euro, f.Currency2AmountFormat, TxtTpAvEur, TxtTpAvAEur, TxtAvMsrfEur, TxtFarkEur);
    ui::fitFigureColumns(GRID3);
}

// Stops at the first row without a date. That is why "Sil" removes the row and lets the later ones
// move up: a blanked row in the middle would cut off every line after it.
void SEFERTANIM::GRD4HSP() {
    double quantity = 0, sum = 0;
    for (int row = 1; row < GRID4->Rows(); ++row) {
        if (GRID4->TextMatrix(row, grid4::Date).isEmpty()) break;
        sum += core::shownNumber(GRID4->TextMatrix(row, grid4::Amount));
        quantity += core::shownNumber(GRID4->TextMatrix(row, grid4::Quantity));
    }
    TxtPet->setText(amount(quantity, core::formats().QuantityFormat));
    TxtPetTp->setText(amount(sum, core::formats().LocalAmountFormat));
    ui::fitFigureColumns(GRID4);
}

// ---- clearing -----------------------------------------------------------------------------

void SEFERTANIM::temizle() {
    // What is remembered of the previous shipment goes first. ShownBasis is handed to the store
    // when a saved fuel line is cancelled, so an old value must not stay with the next shipment.
    LastSavedNumber.clear();
    ShownBasis.clear();
    ShownNames = {};
    BtnEkle->setEnabled(true);
    Command1->setEnabled(true);
    Fuel.StyleButon11Click();
    empty({CmbDp});
    empty({TxtKSNo, TxtPozNo});
    TxtAdr1->setText(QStringLiteral("0"));
    TxtAdr2->setText(QStringLiteral("0"));
    empty({TxtYukAdr, TxtBosAdr, TxtKnt});
    empty({CmbSfr, CmbPlk, CmbPlk2, CmbGon, CmbAl});
    // Set after the fuel editor's reset, so that DtPet ends on the work date whatever that reset
    // put there.
    setWorkDate(DtPet);
    setWorkDate(DtSefer);
    empty({CmbYuk, CmbBos});
    empty({TxtMsf, TxtIrs});
    setWorkDate(DtIrs);
    // A new shipment gets every line row back, also those removals took away.
    const std::pair<ui::FlexGrid*, int> grids[] = {
        {GRID1, Grid1Rows}, {GRID2, Grid2Rows}, {GRID3, Grid3Rows}, {GRID4, Grid4Rows}};
    for (const auto& [grid, rows] : grids) {
        grid->Clear();
        // The row count is set here because GRD4DZN never shrinks its grid: a GRID4 grown to 55
        // rows would keep them, as the larger of 55 and 40 wins. The layouts follow the clearing,
        // since they write the headers again.
        grid->setRows(rows);
    }
    GRD1DZN();
    GRD2DZN();
    GRD3DZN();
    GRD4DZN();
    // The totals of the emptied grids (weight, amounts, expenses, advances, fuel).
    TPLMHSP();
    // Also refreshes the advance totals, as it ends in AVANSHESAPLA; no separate call is needed.
    MSRFHSP();
    GRD4HSP();
    empty({CmbMasraf, CmbAlFrm});
    setWorkDate(DtMsrf);
    empty({CmbMl});
    empty({TxtMktr});
    empty({CmbBrm});
    empty({TxtMktrKg, TxtTutar, TxtEvrNo, TxtMsrfTtr});
    empty({CmbBosIlce, CmbYukIlce});
    empty({SfrNo, TxtBrmFyt});
    empty({CmbGmrk1});
    empty({CmbGmrkAdr1});
    setWorkDate(DTC);
    empty({CmbGmrk2});
    empty({CmbGmrkAdr2});
    setWorkDate(DTV);
    Lines.noteEditorShown();
}

void SEFERTANIM::BtnYeniClick() {
    // The checks run before any change: missing rights, or a refusal to drop unsaved work, leave
    // the window as it was.
    if (!fullRights()) return;
    if (!mayDropUnsaved(NewQuestion)) return;
    // A company database that cannot be opened stops here, before anything is cleared.
    core::companyDb();
    // TxtSfrNo is blanked here because temizle does not touch it; its SfrNo is another box. The
    // same holds for CmbAraci further down.
    empty({TxtIrs, TxtSfrNo});
    temizle();
    GRD1DZN();
    GRD2DZN();
    GRD3DZN();
    BtnKyt->setText(QStringLiteral("Kayıt"));
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (QWidget* b : {static_cast<QWidget*>(BtnEkle), static_cast<QWidget*>(BtnSil),
                       static_cast<QWidget*>(Command6), static_cast<QWidget*>(Command1)})
        b->setEnabled(true);
    TxtIrs->setFocus();
    empty({CmbAraci});
    // Comes after all the clearing, so that the emptied window counts as unchanged and the next
    // "Yeni" has no old edits to ask about.
    nothingUnsaved();
}

// Readies the goods editor for another line. The grids, their totals and the shipment's own fields
// stay, which is the difference from temizle.
void SEFERTANIM::YENYUK() {
    BtnEkle->setEnabled(true);
    Command1->setEnabled(true);
    CmbPr->setText(QStringLiteral("YTL"));
    empty({TxtIrs});
    empty({CmbGon, CmbAl, CmbYuk, CmbBos, CmbYukIlce, CmbBosIlce});
    empty({TxtMsf});
    empty({CmbMl});
    empty({TxtMktr});
    empty({CmbBrm});
    empty({TxtMktrKg, TxtBrmFyt, TxtTutar, TxtRow});
    // Runs after the place boxes are blanked, because DOLDUR puts back whatever text it finds in
    // them.
    DOLDUR();
    Lines.noteEditorShown();
}

// Rebuilds the place lists for the transport type in CmbTasTur without losing what is typed. The
// list depends on that type, so it has to be rebuilt when the type changes.
void SEFERTANIM::DOLDUR() {
    db::Connection& c = core::companyDb();
    ui::ComboBox* const combos[] = {CmbYuk, CmbBos, CmbYukIlce, CmbBosIlce};
    QStringList kept;
    // All four texts are taken before any list is cleared, so they survive whatever clearing and
    // refilling does to the boxes.
    for (ui::ComboBox* combo : combos) kept << combo->text();
    for (ui::ComboBox* combo : combos) combo->clearList();
    // Loading and unloading share one set of names. The two district boxes, CmbYukIlce and
    // CmbBosIlce, are cleared above but get no entries here.
    core::eachPlaceName(c, core::movesBetweenCustomsAreas(CmbTasTur->text()), [this](const QString& name) {
        CmbYuk->addItem(name);
        CmbBos->addItem(name);
    });
    // The text returns by position and is not checked against the new list, so a place that the
    // new transport type does not offer still stands in its box.
    for (int i = 0; i < 4; ++i) combos[i]->setText(kept[i]);
}
