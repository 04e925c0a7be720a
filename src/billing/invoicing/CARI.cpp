#include "billing/invoicing/CARI.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <numeric>
#include <utility>

#include "billing/invoicing/linecolumns.h"
#include "billing/invoicing/store_lines.h"
#include "core/basis.h"
#include "core/context.h"
#include "core/dayrates.h"
#include "core/views.h"
#include "masterdata/accounts/store.h"
#include "platform/apperror.h"
#include "platform/forms/fit.h"

namespace {

namespace col = billing::invoicing::store::col;
const QString kMarked = QStringLiteral(".");

// The pictures of the mark column: a ticked and an empty check box, 16 x 16.
QPixmap markPicture(bool ticked) {
    QPixmap p(16, 16);
    p.fill(Qt::white);
    QPainter g(&p);
    g.setPen(Qt::black);
    g.drawRect(1, 1, 13, 13);
    if (ticked) {
        g.setPen(QPen(Qt::black, 2));
        g.drawLine(4, 8, 6, 11);
        g.drawLine(6, 11, 12, 4);
    }
    return p;
}

}  // namespace

CARI::CARI() : Form(QStringLiteral("CARI")) {
    setCaption(QStringLiteral("Cari İşlemler"));
    setBackColor(ui::color(0x00C5E8EB));
    setFormSize(14310, 9660);
    // Enter moves nowhere here: only the account box goes on to the number.
    setEnterNavigation(false);
    placeControls();
    declare({.needs = core::companyOpen,
             .left = 30,
             .top = 30,
             .sendsBackdropBack = true,
             .wheelPaging = true,
             .writing = {BtnKyt, StyleButon1},
             // The invoice's own boxes; the date range only chooses the list.
             .edits = {CmbHsp, OpKdvD, OpKdvH, DtVade, TxtFtr, DtFtr, CmbPr, TxtDvzKur, Cmbİcr, CmbKdv, TxtDvz2Kur,
                       TxtAck, Chkİsr}});
    connectList();
    connectHeader();
    connectSave();
    CIK->onClick = [this] { unload(); };
}

const QString CARI::OpenQuestion =
    QStringLiteral("Değişiklikleri Kaydetmeden Başka Bir Fatura Açıyorsunuz. Fatura Açılsın mı?");
const QString CARI::ListQuestion =
    QStringLiteral("Değişiklikleri Kaydetmeden Listeyi Yeniden Alıyorsunuz. Liste Yeniden Alınsın mı?");

void CARI::placeControls() {
    ui::place(this, {
        // Wider than designed: the two-word captions show whole in the
        // system font, not shrunk.
        {BtnKyt,      "BtnKyt",      "Fatura Kaydet", 120, 120, 1455, 375},
        {Command3,    "Command3",    "Fatura Aç",    1680, 120, 1455, 375},
        {Command6,    "Command6",    "Fatura Yazdır", 3240, 120, 1455, 375},
        {StyleButon1, "StyleButon1", "Sil",          4800, 120, 1455, 375},
        {Fltr,        "Fltr",        "Göster",       6360, 120, 1455, 375},
        {Command2,    "Command2",    "Detay Ekstre", 7920, 120, 1455, 375},
        {CIK,         "CIK",         "Çıkış",        9480, 120, 1455, 375},
        {Frames1,     "Frames1",     "",              120, 720, 13935, 8295},
        {TxtKytNo,    "TxtKytNo",    "", 0, 0, 0, 0},
        {TxtKdvKyt,   "TxtKdvKyt",   "", 0, 0, 0, 0},
        {PicOn,       "PicOn",       "", 0, 0, 240, 240},
        {PicOff,      "PicOff",      "", 0, 0, 240, 240},
    });
    ui::place(Frames1, {
        {Label4,     "Label4",     "Hesap Adı",        120,  240, 1800, 255},
        {CmbHsp,     "CmbHsp",     "",                2040,  120, 3015, 360},
        {OpKdvD,     "OpKdvD",     "Kdv Dahil",       5280,  240, 1335, 255},
        {OpKdvH,     "OpKdvH",     "Kdv Hariç",       6720,  240, 1335, 255},
        {Label13,    "Label13",    "Vade Tarihi",     8280,  240, 1250, 255},
        {DtVade,     "DtVade",     "",                9600,  120, 1575, 360},
        {Label5,     "Label5",     "Fatura No",        120,  720, 1800, 255},
        {TxtFtr,     "TxtFtr",     "",                2040,  600, 2055, 360},
        {Label17,    "Label17",    "Fatura No/Tarihi", 4320, 720, 1850, 255},
        {DtFtr,      "DtFtr",      "",                6240,  600, 1695, 360},
        {Label11,    "Label11",    "Para Birim",      8280,  720, 1250, 255},
        {CmbPr,      "CmbPr",      "",                9600,  600, 1095, 360},
        {Label14,    "Label14",    "USD Kuru",       11160,  720, 1050, 255},
        {TxtDvzKur,  "TxtDvzKur",  "0",              12240,  600, 1335, 360},
        {Label6,     "Label6",     "Fatura İçeriği",   120, 1200, 1800, 255},
        {Cmbİcr,     "Cmbİcr",     "",                2040, 1080, 5895, 360},
        {Label12,    "Label12",    "KDV Oranı",       8280, 1200, 1250, 255},
        {CmbKdv,     "CmbKdv",     "",                9600, 1080, 1095, 360},
        {Label15,    "Label15",    "Euro Kuru",      11160, 1200, 1050, 255},
        {TxtDvz2Kur, "TxtDvz2Kur", "0",              12240, 1080, 1335, 360},
        {Label16,    "Label16",    "Açıklama",         120, 1680, 1800, 255},
        {TxtAck,     "TxtAck",     "",                2040, 1560, 5895, 360},
        {Label1,     "Label1",     "Başlangıç Tarihi", 120, 2400, 1650, 255},
        {DtBas,      "DtBas",      "",                1800, 2280, 1575, 360},
        {Label2,     "Label2",     "Bitiş Tarihi",    3600, 2400, 1400, 255},
        {DtBit,      "DtBit",      "",                5040, 2280, 1575, 360},
        {Chkİsr,     "Chkİsr",     "Tümünü Seç",     11880, 2400, 1695, 255},   // ends with the grid
        {GRID1,      "GRID1",      "",                 120, 2760, 13455, 3735},
        {MESGUL,     "MESGUL",     "",                 120, 6720, 3735, 225},
        {Label30,    "Label30",    "YTL",             9000, 6720, 1455, 255},
        {Label31,    "Label31",    "USD",            10560, 6720, 1455, 255},
        {Label32,    "Label32",    "EURO",           12120, 6720, 1455, 255},
        {Label8,     "Label8",     "TOPLAM",          7080, 7065, 1800, 255},
        {Label7,     "Label7",     "KDV",             7080, 7425, 1800, 255},
        {Label3,     "Label3",     "GENEL TOPLAM",    7080, 7785, 1800, 255},
        {TxtTplm,      "TxtTplm",      "0.00",  9000, 6960, 1455, 315},
        {TxtTplmUsd,   "TxtTplmUsd",   "0.00", 10560, 6960, 1455, 315},
        {TxtTplmEuro,  "TxtTplmEuro",  "0.00", 12120, 6960, 1455, 315},
        {TxtKdv,       "TxtKdv",       "0.00",  9000, 7320, 1455, 315},
        {TxtKdvUsd,    "TxtKdvUsd",    "0.00", 10560, 7320, 1455, 315},
        {TxtKdvEuro,   "TxtKdvEuro",   "0.00", 12120, 7320, 1455, 315},
        {TxtgTplm,     "TxtgTplm",     "0.00",  9000, 7680, 1455, 315},
        {TxtgTplmUsd,  "TxtgTplmUsd",  "0.00", 10560, 7680, 1455, 315},
        {TxtgTplmEuro, "TxtgTplmEuro", "0.00", 12120, 7680, 1455, 315},
    });
    ui::place(MESGUL, {
        {Bar, "Bar", "", 0, 0, 3735, 225},
    });
    for (ui::Label* l : {Label30, Label31, Label32}) l->setAlignment(Qt::AlignCenter);
    for (ui::TextBox* box : {TxtTplm, TxtTplmUsd, TxtTplmEuro, TxtKdv, TxtKdvUsd, TxtKdvEuro, TxtgTplm, TxtgTplmUsd,
                             TxtgTplmEuro}) {
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = box->font();
        bold.setBold(true);
        box->setFont(bold);
    }
    for (ui::TextBox* gross : {TxtgTplm, TxtgTplmUsd, TxtgTplmEuro}) gross->setLocked(true);
    TxtDvzKur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TxtDvz2Kur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TxtFtr->setMaxLength(15);
    PicOn->setPicture(markPicture(true));
    PicOff->setPicture(markPicture(false));
    PicOn->setVisible(false);
    PicOff->setVisible(false);
    OpKdvH->setValue(true);
    CmbHsp->setSorted(true);
    for (const char* code : {"YTL", "USD", "EURO"}) CmbPr->addItem(QString::fromLatin1(code));
    // The VAT rate has no list to complete from; its keys are the combos' own.
    CmbKdv->setCompletion(ui::Completion::Off);
    GRID1->setCols(col::Count);
    GRID1->setRows(2);
}

std::pair<QDate, QDate> CARI::monthOf(const QDate& day) {
    const QDate first(day.year(), day.month(), 1);
    return {first, first.addMonths(1).addDays(-1)};
}

void CARI::onLoad() {
    core::ViewPrefix() = QStringLiteral("FTRAC");
    const QDate today = ui::WorkDate();
    const auto [first, last] = monthOf(today);
    settingDates_ = true;
    DtBas->setValue(first);
    DtBit->setValue(last);
    DtFtr->setValue(today);
    DtVade->setValue(today);
    settingDates_ = false;
    listedFrom_ = first;
    listedTo_ = last;
    QStringList titles;
    accounts::store::eachLiveTitle(core::companyDb(), [&](const QString& t) { titles << t; });
    CmbHsp->addItems(titles);
    CmbPr->setText(QStringLiteral("YTL"));
    CmbKdv->setText(QStringLiteral("18"));
    GRD1DZYN();
}

void CARI::onActivate() {
    core::ViewPrefix() = QStringLiteral("FTRAC");
    takeDashboardRates();
    GRD1DZYN();
}

void CARI::takeDashboardRates() {
    // An opened invoice keeps the rates it was saved with: a re-save must not
    // post at today's rates.
    if (!TxtKytNo->text().trimmed().isEmpty()) return;
    if (const auto rates = core::dayRates()) {
        TxtDvzKur->setText(rates->usd);
        TxtDvz2Kur->setText(rates->euro);
    }
}

void CARI::connectList() {
    DtBas->onChange = [this] { datesChanged(); };
    DtBit->onChange = [this] { datesChanged(); };
    // "Göster" reads the list afresh: the marks and the typed invoice go.
    Fltr->onClick = [this] {
        if (mayListAgain()) FILTRELE();
    };
    GRID1->onClick = [this] { gridClick(); };
    GRID1->onDblClick = [this] { gridDoubleClick(); };
    Chkİsr->onClick = [this] { markAll(); };
    OpKdvD->onClick = [this] { HESAPLA(); };
    OpKdvH->onClick = [this] { HESAPLA(); };
}

void CARI::datesChanged() {
    if (settingDates_) return;
    // Another range reads the list afresh: the marks and the typed invoice go.
    if (!mayListAgain()) {
        settingDates_ = true;
        DtBas->setValue(listedFrom_);
        DtBit->setValue(listedTo_);
        settingDates_ = false;
        return;
    }
    FILTRELE();
}

bool CARI::FILTRELE() {
    db::Connection& c = core::companyDb();
    namespace store = billing::invoicing::store;
    // The title names the card held for it or its one live card; a title
    // several cards have lists nothing until the clerk picks one of them.
    const QString title = CmbHsp->text().trimmed();
    const auto mid1 = cardOfTitle(title);
    int rows = 0;
    store::ShownLines shown;
    billing::invoicing::WidestAsRead widest(GRID1);
    if (mid1) {
        // The lines go to the grid as they are read, each noted as shown and
        // measured for the layout: the window answers meanwhile, and Esc ends
        // the read with the list, its marks and what it stands on as they were.
        if (!GRID1->fill([&](const ui::FlexGrid::RowSink& add) {
                store::eachUninvoicedLine(
                    c, {*mid1, DtBas->value(), DtBit->value()},
                    [&](QStringList& cells) {
                        ++rows;
                        widest.take(cells);
                        add(cells);
                    },
                    &shown);
            })) {
            store::freeAside(std::move(shown));
            return false;
        }
        core::afterLoad();
    }
    // A list read afresh starts a new invoice: its marks are gone, and a save or
    // a delete ends here too.
    setUnsavedEdits(false);
    editsBeforeAccount_ = false;
    listedFrom_ = DtBas->value();
    listedTo_ = DtBit->value();
    basis_.clear();
    store::freeAside(std::exchange(shown_, std::move(shown)));
    shownCardId_ = mid1.value_or(QString());
    shownTitle_ = mid1 ? title : QString();
    if (rows == 0) {
        listedWidest_.reset();
        GRID1->Clear();
        GRID1->setRows(2);
        return true;
    }
    listedWidest_ = widest.widest();
    listedFont_ = GRID1->font();
    // Every line unmarked, the column told to the view once.
    GRID1->setColumnPicture(col::Mark, PicOff->picture(), ui::windowBackground());
    // The current cell on the last line's mark, as a pass down the marks left
    // it: the view shows the mark column.
    GRID1->setRow(GRID1->Rows() - 1);
    GRID1->setCol(col::Mark);
    GRD1DZYN(widest.widest());
    TxtFtr->setText(QString());
    Cmbİcr->setText(QString());
    TxtKytNo->setText(QString());
    TxtKdvKyt->setText(QString());
    openedNumber_.clear();
    openedAs_.reset();
    TxtFtr->setFocus();
    return true;
}

void CARI::GRD1DZYN(const std::optional<QList<int>>& measured) {
    using namespace ui::align;
    constexpr int C = CenterCenter, L = LeftCenter;
    GRID1->setColumns({{"Sefer No.", 800, C},     {"Tarih", 1300, C},       {"Karne No.", 1000, C},
                       {"Plaka", 1000, C},        {"Gönderen", 1200, L},    {"Alıcı", 1200, L},
                       {"Yükleme Yeri", 1200, L}, {"Boşaltma Yeri", 1200, L}, {"Malın Cinsi", 1600, L},
                       {"Adet/Kg", 1000, C},      {"Birim", 800, C},        {"Fiyat", 1000, Numbers},
                       {"Tutar YTL", 1000, Numbers}, {"Tutar USD", 1000, Numbers}, {"Tutar EURO", 1000, Numbers},
                       {"KytNo", 0, L},           {"Pr.Brm.", 1000, C},     {"", 280, C}});
    for (int c = 0; c < col::Count; ++c) GRID1->setColAlignmentFixed(c, C);
    // The cells are measured once for every step below: as they were read, or here.
    QList<int> widest;
    if (measured) {
        widest = *measured;
    } else if (listedWidest_ && listedFont_ == GRID1->font() && listedWidest_->size() == GRID1->Cols()) {
        widest = *listedWidest_;
        widest[col::Mark] = ui::widestCell(GRID1, col::Mark);
    } else {
        widest = ui::widestCells(GRID1);
    }
    for (int c = 0; c < GRID1->Cols() && c < widest.size(); ++c)
        if (GRID1->ColWidth(c) <= 0 || GRID1->isColumnHidden(c)) widest[c] = 0;
    billing::invoicing::fitLineColumns(GRID1, widest);
    widenToColumns(widest);
    // What the area's room did not give: the grid's own free width, and what
    // columns have beyond their caption and cells, go to the columns whose
    // cells are cut (a place's or the goods' long name).
    ui::fitColumnsToCells(GRID1, widest);
    // Still cut with no room left: the grid scrolls sideways instead.
    billing::invoicing::showCellsWhole(GRID1, widest);
}

void CARI::widenToColumns(const QList<int>& widest) {
    // The columns are wider than the grid the table gives (at 1366 x 768 they
    // scroll beside an empty part of the area), and more so with every cell
    // whole: the grid, its frame and the window grow to show them all as far
    // as the area allows, and what ends with the grid (the select-all tick,
    // the totals) moves along.
    QMdiSubWindow* frame = subWindow();
    if (!frame || !frame->mdiArea()) return;
    const QHeaderView* header = GRID1->horizontalHeader();
    const QList<int> shortfalls = ui::cellShortfalls(GRID1, widest);
    const int needed = header->length() + std::accumulate(shortfalls.cbegin(), shortfalls.cend(), 0) +
                       2 * GRID1->frameWidth() + GRID1->verticalScrollBar()->sizeHint().width();
    constexpr int kAreaMargin = 2;   // pixels left free at the area's right edge, as at its left
    const int room = frame->mdiArea()->viewport()->width() - (frame->geometry().right() + 1) - kAreaMargin;
    const int grow = std::min(needed - GRID1->width(), room);
    if (grow <= 0) return;
    const int twips = ui::toTwips(grow);
    const auto widen = [twips](auto* c) {
        c->setGeometryTwips(c->leftTwips(), c->topTwips(), c->widthTwips() + twips, c->heightTwips());
    };
    widen(GRID1);
    widen(Frames1);
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             Chkİsr, Label30, Label31, Label32, Label8, Label7, Label3, TxtTplm, TxtTplmUsd, TxtTplmEuro, TxtKdv,
             TxtKdvUsd, TxtKdvEuro, TxtgTplm, TxtgTplmUsd, TxtgTplmEuro})
        c->setGeometryTwips(c->leftTwips() + twips, c->topTwips(), c->widthTwips(), c->heightTwips());
    setFormSize(formWidthTwips() + twips, formHeightTwips());
}

bool CARI::isMarked(int row) const { return GRID1->TextMatrix(row, col::Mark) == kMarked; }

void CARI::setMark(int row, bool marked) {
    GRID1->setRow(row);
    GRID1->setCol(col::Mark);
    GRID1->setCellPicture(marked ? PicOn->picture() : PicOff->picture());
    GRID1->setText(marked ? kMarked : QString());
    GRID1->setCellForeColor(ui::windowBackground());
}

void CARI::gridClick() {
    // Rows still being read take no marks: the list ends by laying them unmarked.
    if (GRID1->reading()) return;
    // Each step goes on past a failure; the totals always follow.
    ui::ignoreErrors([this] {
        const int row = GRID1->Row();
        if (GRID1->Col() == col::Mark && row >= 1) {
            setMark(row, !isMarked(row));
            setUnsavedEdits(true);
        }
    });
    ui::ignoreErrors([this] { HESAPLA(); });
}

void CARI::markAll() {
    const bool on = Chkİsr->value() == 1;
    for (int row = 1; row < GRID1->Rows(); ++row) setMark(row, on);
    HESAPLA();
}

void CARI::gridDoubleClick() {
    const int row = GRID1->Row();
    if (row < 1 || row >= GRID1->Rows()) return;
    const QString key = GRID1->TextMatrix(row, col::KayitNo).trimmed();
    if (key.isEmpty()) return;
    const auto title = billing::invoicing::store::debtorTitleOfLine(core::companyDb(), key.toLongLong());
    if (!title) throw AppError(err::NoCurrentRecord, QStringLiteral("Kayıt yok."));
    CmbHsp->setText(*title);
}
