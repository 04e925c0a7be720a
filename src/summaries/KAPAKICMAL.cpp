/*
 * Totals a date range's load lines per unloading country in a grid, sums the grid into five boxes
 * and hands both to an Excel book. FILTRELE does the central work: it takes the range from the
 * controls, fills the grid from the store, then has GRDDZN lay it out and HESAPLA add it up. The
 * load, the "Göster" button and a return to the window all lead to it. The remembered range
 * decides whether a return reads again. The export works from the texts on screen and reads no
 * data of its own.
 */
#include "summaries/KAPAKICMAL.h"

#include <algorithm>
#include <vector>

#include "company/templates.h"
#include "core/context.h"
#include "core/formats.h"
#include "core/money.h"
#include "core/places.h"
#include "platform/apperror.h"
#include "platform/db/tablechanges.h"
#include "platform/excel/output.h"
#include "platform/excel/workbook.h"
#include "platform/forms/basics.h"
#include "platform/forms/mainfit.h"
#include "platform/forms/msgbox.h"
#include "platform/text/format.h"
#include "summaries/aggregation.h"
#include "summaries/books.h"
#include "summaries/store.h"

namespace {

// The grid and the export loop both use this count, so it must match the columns GRDDZN lists and
// the cells FILTRELE adds per row.
constexpr int kCoverColumns = 7;
const QString kTonnes = QStringLiteral("###,##0.00");

// A pattern's decimal count can come back negative; it is raised to 0 before it reaches a money
// sum.
int decimalsOf(const QString& pattern) { return std::max(0, core::decimalsOfPattern(pattern)); }

}  // namespace

KAPAKICMAL::KAPAKICMAL() : Form(QStringLiteral("KAPAKICMAL"))
{
    setCaption(QStringLiteral("Özet İcmal"));
    setBackColor(ui::color(12970219));
    setFormSize(13575, 8145);
    setEnterNavigation(false);
    ui::place(this, {
        {Command4, "Command4", QStringLiteral("Göster"), 240, 120, 1455, 375},
        {Command1, "Command1", QStringLiteral("Excel"), 1800, 120, 1455, 375},
        {Command3, "Command3", QStringLiteral("Çıkış"), 3360, 120, 1335, 375},
        {Label1, "Label1", QStringLiteral("Baş.Tarihi"), 240, 885, 1150, 255},
        {DTBas, "DTBas", QString(), 1440, 840, 1575, 360},
        {Label2, "Label2", QStringLiteral("Bitiş Tarihi"), 3240, 885, 1260, 255},
        {DTBit, "DTBit", QString(), 4560, 840, 1575, 360},
        {Label3, "Label3", QStringLiteral("Ülke"), 6360, 885, 660, 255},
        {CmbYuk, "CmbYuk", QString(), 7080, 840, 3855, 360},
        {GRID1, "GRID1", QString(), 240, 1440, 12975, 4095},
        {Label4, "Label4", QStringLiteral("SEFER SAYISI"), 9240, 5685, 1620, 255},
        {TxtSef, "TxtSef", QString(), 10920, 5640, 1695, 360},
        {Label5, "Label5", QStringLiteral("MİKTAR (TON)"), 9240, 6045, 1620, 255},
        {TxtMik, "TxtMik", QString(), 10920, 6000, 1695, 360},
        {Label6, "Label6", QStringLiteral("T.MESAFE"), 9240, 6405, 1620, 255},
        {TxtMes, "TxtMes", QString(), 10920, 6360, 1695, 360},
        {Label7, "Label7", QStringLiteral("TUTAR (YTL)"), 9240, 6765, 1620, 255},
        {TxtYtl, "TxtYtl", QString(), 10920, 6720, 1695, 360},
        {Label8, "Label8", QStringLiteral("TUTAR (USD)"), 9240, 7125, 1620, 255},
        {TxtUsd, "TxtUsd", QString(), 10920, 7080, 1695, 360},
    });
    // The boxes are locked because excelClick sends their texts on as the totals; typed text would
    // end up in the book.
    for (ui::TextBox* box : {TxtSef, TxtMik, TxtMes, TxtYtl, TxtUsd}) {
        box->setLocked(true);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The countries are listed at the first focus; the text completes only when
    // an item is chosen, not as the user types.
    CmbYuk->setSorted(true);
    CmbYuk->setCompletion(ui::Completion::Click);
    GRID1->setCols(kCoverColumns);
    GRID1->setWheelStepRow(1);
    declare({.needs = core::companyOpen, .left = 30, .top = 30, .sendsBackdropBack = true, .wheelPaging = true});

    CmbYuk->onGotFocus = [this] {
        // The list is filled once per window. If it is still empty, the next focus reads the names
        // again.
        if (CmbYuk->listCount() > 0) return;
        QStringList names;
        core::eachPlaceName(core::companyDb(), false, [&](const QString& name) { names << name; });
        CmbYuk->addItems(names);
    };
    Command4->onClick = [this] { FILTRELE(); };
    Command1->onClick = [this] { excelClick(); };
    Command3->onClick = [this] { unload(); };
}

void KAPAKICMAL::onLoad()
{
    const QString year = core::session().WorkingYear.trimmed();
    // A working year of 2024 gives 01.01.2024 to 31.12.2024. An empty or non-numeric year gives an
    // invalid date and ends the load with an error before anything is read.
    const QDate from = QDate::fromString(QStringLiteral("01.01.") + year, QStringLiteral("dd.MM.yyyy"));
    const QDate to = QDate::fromString(QStringLiteral("31.12.") + year, QStringLiteral("dd.MM.yyyy"));
    if (!from.isValid() || !to.isValid())
        throw AppError(err::TypeMismatch, QStringLiteral("Çalışma yılı bir yıl değil: %1").arg(year));
    // The pickers must be set before FILTRELE runs, since it takes its range from them.
    DTBas->setValue(from);
    DTBit->setValue(to);
    fitToMain();
    // On screen before it reads, so that the window answers while the year is
    // read (the hourglass, Esc); the activation showing brings leaves the read
    // to the load.
    showingInLoad_ = true;
    showWindow();
    showingInLoad_ = false;
    FILTRELE();
}

void KAPAKICMAL::fitToMain()
{
    // Opened over the summary table, which takes the program window's width,
    // a window of the design's size left that table's grid and its "Çıkış"
    // in view beside it.
    const int designWidth = formWidthTwips(), designHeight = formHeightTwips();
    // With a design width of 13575 and a program window of 16000, the form becomes 15750 wide. The
    // gain of 2175 widens the grid from 12975 to 15150 and moves TxtSef from 10920 to 13095.
    const int width = std::max(designWidth, ui::mainWidthTwips() - 250);
    const int height = std::max(designHeight, ui::mainHeightTwips() - 1300);
    if (width == designWidth && height == designHeight) return;
    const int wider = width - designWidth, higher = height - designHeight;
    ui::FitPart grid(*this, "GRID1");
    setFormSize(width, height);
    grid.setWidth(grid.width() + wider);
    grid.setHeight(grid.height() + higher);
    for (const char* name : {"Label4", "TxtSef", "Label5", "TxtMik", "Label6", "TxtMes", "Label7", "TxtYtl", "Label8",
                             "TxtUsd"}) {
        ui::FitPart total(*this, name);
        total.setLeft(total.left() + wider);
        // The grid grows by the same height, so the gap between it and the totals stays as
        // designed.
        total.setTop(total.top() + higher);
    }
}

KAPAKICMAL::Range KAPAKICMAL::currentRange() const
{
    // With these counts in the range, a change to one of the three tables also causes a new read
    // on return, even when the dates and the country are the same.
    QList<quint64> writes;
    for (const char* table : {"Sefer_H_Yd", "Kayit", "Plk_Kod"}) writes << db::tableChanges(QString::fromLatin1(table));
    return {DTBas->value(), DTBit->value(), CmbYuk->text().trimmed(), writes};
}

void KAPAKICMAL::onActivate()
{
    if (showingInLoad_) return;
    // An empty readRange_ equals no range, so a read that did not finish is repeated here.
    if (readRange_ != currentRange()) FILTRELE();
}

void KAPAKICMAL::FILTRELE()
{
    const QString local = core::formats().LocalAmountFormat, usd = core::formats().Currency1AmountFormat;
    // Taken before the rows are read: a table written to during the read leaves older counts here,
    // and the next activation reads again.
    const Range range = currentRange();
    readRange_.reset();
    GRID1->setCols(kCoverColumns);
    // A read ended early (Esc, the window closed) keeps the rows shown before
    // and their totals; the next activation reads again.
    const bool whole = GRID1->fill([&](const ui::FlexGrid::RowSink& add) {
        summaries::store::eachCountryTotals(
            core::companyDb(), range.from, range.to, range.country,
            [&](const summaries::store::CountryTotals& t) {
                // A missing amount is left as an empty cell here; HESAPLA turns it into a zero
                // afterwards.
                const auto shown = [](const std::optional<double>& v, const QString& pattern) {
                    return v ? text::formatNumber(*v, pattern) : QString();
                };
                // The distance is a product, not a sum over the lines: a largest distance of 800
                // over 5 lines shows 4000. Weights are turned from kilograms into tonnes, 12500
                // becoming 12.5.
                add(t.Bos_Yeri, t.il, QString::number(t.lines),
                    t.kg ? text::formatNumber(*t.kg / 1000, kTonnes) : QString(),
                    t.largestDistance ? summaries::SummaryTable::plainNumber(*t.largestDistance * double(t.lines))
                                      : QString(),
                    shown(t.Tutar_Ytl, local), shown(t.Tutar_Usd, usd));
            });
    });
    if (!whole) return;
    // Row 0 holds the headers, so one row means no country was found. The blank row added then
    // gets zeros from HESAPLA in columns 2 to 6, but its column 0 stays empty, which is how
    // excelClick recognises an empty result.
    if (GRID1->Rows() == 1) GRID1->setRows(2);
    // Stored only after a complete read, so that an interrupted one is not taken for current.
    readRange_ = range;
    GRDDZN();
    HESAPLA();
}

// The order is fixed by position elsewhere: FILTRELE adds its cells in it, and HESAPLA reads
// columns 2 to 4 as plain numbers and 5 and 6 as amounts.
void KAPAKICMAL::GRDDZN()
{
    const int top = ui::align::CenterTop;
    GRID1->setColumns({{QStringLiteral("Ülke Kodu"), 1500, top},
                       {QStringLiteral("Ülke Adı"), 3000, ui::align::LeftCenter},
                       {QStringLiteral("Sefer Sayısı"), 1500, top},
                       {QStringLiteral("Miktar"), 1500, top},
                       {QStringLiteral("Mesafe"), 1500, top},
                       {QStringLiteral("Tutar(TL)"), 1500, ui::align::Numbers},
                       {QStringLiteral("Tutar(USD)"), 1500, ui::align::Numbers}});
    // The amounts' headers stay centred like the others.
    GRID1->setColAlignmentFixed(5, top);
    GRID1->setColAlignmentFixed(6, top);
}

// Adds the numbers as the cells show them, so the totals agree with the visible rows. Two
// countries of 1004 kg show 1.00 tonne each and total 2.00, although their exact sum would round
// to 2.01.
void KAPAKICMAL::HESAPLA()
{
    const QString local = core::formats().LocalAmountFormat, usd = core::formats().Currency1AmountFormat;
    double trips = 0, tonnes = 0, distance = 0;
    // Each money sum gets the decimals of the pattern its column was written with.
    core::MoneySum ytl(decimalsOf(local)), dollars(decimalsOf(usd));
    for (int row = 1; row < GRID1->Rows(); ++row) {
        // Empty cells are filled before the additions below read the same cells back as numbers.
        for (int col = 2; col <= 4; ++col)
            if (GRID1->TextMatrix(row, col).isEmpty()) GRID1->setTextMatrix(row, col, QStringLiteral("0"));
        if (GRID1->TextMatrix(row, 5).isEmpty()) GRID1->setTextMatrix(row, 5, text::formatNumber(0, local));
        if (GRID1->TextMatrix(row, 6).isEmpty()) GRID1->setTextMatrix(row, 6, text::formatNumber(0, usd));
        trips += core::shownNumber(GRID1->TextMatrix(row, 2));
        tonnes += core::shownNumber(GRID1->TextMatrix(row, 3));
        distance += core::shownNumber(GRID1->TextMatrix(row, 4));
        ytl.add(core::shownNumber(GRID1->TextMatrix(row, 5)));
        dollars.add(core::shownNumber(GRID1->TextMatrix(row, 6)));
    }
    // Trips and distance are written without thousands separators, unlike the tonnes and the
    // amounts.
    TxtSef->setText(summaries::SummaryTable::plainNumber(trips));
    TxtMik->setText(text::formatNumber(tonnes, kTonnes));
    TxtMes->setText(summaries::SummaryTable::plainNumber(distance));
    TxtYtl->setText(text::formatNumber(ytl.value(), local));
    TxtUsd->setText(text::formatNumber(dollars.value(), usd));
}

void KAPAKICMAL::excelClick()
{
    const QString name = QStringLiteral("Kpkicmal.xls");
    EnsureTemplate(name);
    // Tests the first data row's country code, since the blank row of an empty result still counts
    // as a row.
    if (GRID1->Rows() < 2 || GRID1->TextMatrix(1, 0).isEmpty()) {
        ui::msgBox(QStringLiteral("Kayıt Bulunamadı."));
        return;
    }
    std::vector<QStringList> rows;
    for (int row = 1; row < GRID1->Rows(); ++row) {
        QStringList cells;
        // The texts are copied as shown, rounded and zero-filled. Dates or a country changed since
        // the last read have no effect on the book until the grid is read again.
        for (int col = 0; col < kCoverColumns; ++col) cells << GRID1->TextMatrix(row, col);
        rows.push_back(std::move(cells));
    }
    // The same order as grid columns 2 to 6: trips, tonnes, distance, YTL, USD.
    const QStringList totals = {TxtSef->text(), TxtMik->text(), TxtMes->text(), TxtYtl->text(), TxtUsd->text()};
    excel::Workbook book = excel::Workbook::open(templatePath(name));
    summaries::fillCoverBook(book.sheet(1), rows, totals);
    excel::showToUser(book, QStringLiteral("Özet İcmal"));
}
