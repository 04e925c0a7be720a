#include "summaries/ICMAL.h"

#include <QFontMetrics>

#include <algorithm>
#include <exception>

#include "company/store.h"
#include "company/templates.h"
#include "core/context.h"
#include "core/formats.h"
#include "core/transport.h"
#include "platform/apperror.h"
#include "platform/excel/output.h"
#include "platform/excel/workbook.h"
#include "platform/forms/basics.h"
#include "platform/forms/mainfit.h"
#include "platform/forms/msgbox.h"
#include "summaries/aggregation.h"
#include "summaries/books.h"
#include "summaries/store.h"
#include "core/clock.h"

ICMAL::ICMAL() : Form(QStringLiteral("ICMAL"))
{
    setCaption(QStringLiteral("Yurt İçi Eşya Taşımacılığı İcmal Tablosu"));
    setBorderStyle(ui::BorderStyle::None);
    setBackColor(ui::color(0x00C5E8EB));
    setFormSize(15240, 8520);
    setEnterNavigation(false);
    ui::place(this, {
        {Label1, "Label1", QStringLiteral("Firma Ünvanı"), 120, 150, 1400, 255},
        {TxtUnv, "TxtUnv", QString(), 1560, 120, 3135, 315},
        {Label2, "Label2", QStringLiteral("U-NET Firma No."), 120, 510, 1420, 255},
        {TxtUnt, "TxtUnt", QString(), 1560, 480, 1575, 315},
        {Label3, "Label3", QStringLiteral("Başlangıç Tarihi"), 4800, 150, 1620, 255},
        {DtBas, "DtBas", QString(), 6480, 120, 1455, 315},
        {Label4, "Label4", QStringLiteral("Bitiş Tarihi"), 4800, 510, 1620, 255},
        {DtBit, "DtBit", QString(), 6480, 480, 1455, 315},
        {Label5, "Label5", QStringLiteral("Belge Türü"), 4800, 870, 1620, 255},
        {TxtBelT, "TxtBelT", QString(), 6480, 840, 1695, 315},
        {Label6, "Label6", QStringLiteral("Belge Numarası"), 4800, 1230, 1620, 255},
        {TxtBelN, "TxtBelN", QString(), 6480, 1200, 1695, 315},
        {Frame1, "Frame1", QStringLiteral("İcmal Türü"), 120, 840, 4575, 735},
        {ChkMes, "ChkMes", QStringLiteral("Mesafeler Toplama Göre Alınsın"), 8520, 890, 3495, 255},
        {Label7, "Label7", QStringLiteral("Taşıma Türü"), 8520, 1250, 1400, 255},
        {CmbTasTur, "CmbTasTur", QString(), 9960, 1200, 4695, 360},
        {Command4, "Command4", QStringLiteral("Göster"), 9120, 120, 1455, 375},
        {Command1, "Command1", QStringLiteral("Excel"), 10680, 120, 1455, 375},
        {StyleButon14, "StyleButon14", QStringLiteral("Özet İcmal"), 12240, 120, 1455, 375},
        {Command3, "Command3", QStringLiteral("Çıkış"), 13800, 120, 1335, 375},
        {Command2, "Command2", QStringLiteral("Open Office"), 13200, 1200, 1455, 375},
        {GRID1, "GRID1", QString(), 120, 1680, 14895, 6015},
    });
    ui::place(Frame1, {
        {Option1, "Option1", QStringLiteral("Şirket Araçları"), 240, 360, 1695, 255},
        {Option2, "Option2", QStringLiteral("Diğer Araçlar"), 2160, 360, 1695, 255},
    });
    ChkMes->setLayoutDirection(Qt::RightToLeft);   // its caption on the left
    for (const QString& type : core::transportTypes()) CmbTasTur->addItem(type);
    // The office-suite output needs an automation bridge this system has not:
    // the button stays hidden, as it always was.
    Command2->setVisible(false);
    GRID1->setCols(summaries::SummaryColumns);
    declare({.needs = core::companyOpen, .left = 30, .top = 30, .sendsBackdropBack = true, .wheelPaging = true});

    Command4->onClick = [this] {
        GRID1->Clear();
        GRID1->setRows(2);
        HESAPLA();
    };
    Option1->onClick = [this] {
        if (!settingUp_) HESAPLA();
    };
    Option2->onClick = [this] { HESAPLA(); };
    StyleButon14->onClick = [] { ui::forms().open(QStringLiteral("KAPAKICMAL")); };
    Command3->onClick = [this] { unload(); };
    Command1->onClick = [this] { excelClick(); };
    Command2->onClick = [] {
        throw AppError(err::ExternalProgramMissing, QStringLiteral("Open Office bu bilgisayarda kurulu değil."));
    };
}

std::pair<QDate, QDate> ICMAL::defaultRange(const QString& workingYear, const QDate& today)
{
    const QDate day = ui::workDate(workingYear, today);
    const QDate first(day.year(), day.month(), 1);
    return {first, first.addMonths(1).addDays(-1)};
}

void ICMAL::onLoad()
{
    const auto record = company::store::readCompany(core::companyDb());
    if (!record) throw AppError(err::NoCurrentRecord, QStringLiteral("Şirket kaydı bulunamadı."));
    TxtUnv->setText(record->SIRKETAD);
    TxtUnt->setText(record->U_Net);
    TxtBelT->setText(record->icmal_Belge);
    TxtBelN->setText(record->icmal_Belge_No);
    const auto [from, to] = defaultRange(core::session().WorkingYear, core::today());
    DtBas->setValue(from);
    DtBit->setValue(to);
    // The option's click would read the month once more, with the distances
    // box not yet ticked: the opening reads once, below.
    settingUp_ = true;
    Option1->setValue(true);
    settingUp_ = false;
    ChkMes->setValue(1);
    fitToMain();
    // On screen before it reads, so that the window answers while the month
    // is read (the hourglass, Esc): only a grid on screen lets events through.
    showWindow();
    HESAPLA();
}

void ICMAL::fitToMain()
{
    // The grid's thirteen columns need more than the design's width: the
    // window takes what the program's window gives (never less than the
    // design), and the grid all of it but its margins.
    const int design = formWidthTwips();
    const int wide = ui::mainWidthTwips() - 250;
    if (wide > design) {
        ui::FitPart grid(*this, "GRID1");
        const int margin = design - grid.width();
        setFormSize(wide, formHeightTwips());
        grid.setWidth(wide - margin);
    }
    // The type box holds its longest type, as far as the window has room.
    ui::FitPart type(*this, "CmbTasTur");
    int widest = 0;
    for (int i = 0; i < CmbTasTur->count(); ++i)
        widest = std::max(widest, QFontMetrics(CmbTasTur->font()).horizontalAdvance(CmbTasTur->itemText(i)));
    const int needed = ui::toTwips(widest + 40);
    const int room = formWidthTwips() - type.left() - 120;
    if (needed > type.width()) type.setWidth(std::min(needed, std::max(room, type.width())));
}

void ICMAL::HESAPLA()
{
    GRID1->Clear();
    GRID1->setRows(2);
    GRID1->setCols(summaries::SummaryColumns);
    summaries::store::SummaryFilter filter{DtBas->value(), DtBit->value(), Option1->value(), std::nullopt};
    // The type is the number the combo's text begins with, checked before any query.
    const QString typed = CmbTasTur->text().trimmed();
    if (!typed.isEmpty()) {
        bool ok = false;
        const int type = core::transportTypeNumber(typed).toInt(&ok);
        if (!ok) throw AppError(err::TypeMismatch, QStringLiteral("Taşıma türü bir sayı ile başlamıyor: %1").arg(typed));
        filter.transportType = type;
    }
    summaries::SummaryTable table({.month = filter.from.month(),
                                   .addDistances = ChkMes->value() == 1,
                                   .localPattern = core::formats().LocalAmountFormat,
                                   .usdPattern = core::formats().Currency1AmountFormat});
    // The rows come only when both passes are done; meanwhile the read lets
    // the events through (hourglass, Esc ends it with the grid as it was). A
    // failing trip shows the rows built so far, then is reported.
    std::exception_ptr failure;
    const bool done = GRID1->fill([&](const ui::FlexGrid::RowSink& add) {
        try {
            table.run(core::companyDb(), filter, [&] { add.breathe(); });
        } catch (const AppError&) {
            failure = std::current_exception();
        }
        for (const QStringList& row : table.rows()) add(row);
    });
    if (!done) return;
    layOutRows(table);
    if (failure) std::rethrow_exception(failure);
}

void ICMAL::layOutRows(const summaries::SummaryTable& table)
{
    // Laid out after each finished pass; a failed pass leaves its free row below.
    if (table.passesDone() > 0) DZN();
    if (table.passesDone() < 2) GRID1->setRows(GRID1->Rows() + 1);
}

void ICMAL::DZN()
{
    static const struct {
        const char* caption;
        int width;
        int alignment;
    } columns[] = {
        {"İşlem Ayı", 1000, ui::align::CenterTop},     {"Taşıma Türü", 1000, ui::align::CenterTop},
        {"Yük Kodu", 1000, ui::align::CenterTop},      {"Yükün Cinsi", 2000, ui::align::LeftCenter},
        {"Ülke Kodu", 800, ui::align::CenterTop},      {"Yükleme Yeri", 1500, ui::align::CenterTop},
        {"Ülke Kodu", 800, ui::align::CenterTop},      {"Boşaltma Yeri", 1500, ui::align::CenterTop},
        {"Sefer Sayısı", 1000, ui::align::CenterTop},  {"Miktar Ton", 1000, ui::align::CenterTop},
        {"Mesafe", 1000, ui::align::CenterTop},        {"Ücret (YTL)", 1000, ui::align::Numbers},
    };
    if (GRID1->Cols() < summaries::SummaryColumns) GRID1->setCols(summaries::SummaryColumns);
    QList<ui::GridColumn> layout;
    for (const auto& c : columns) layout.append({QString::fromUtf8(c.caption), c.width, c.alignment});
    // The last column keeps the grid's own width and alignment.
    layout.append({QStringLiteral("Ücret (USD)"), GRID1->ColWidth(summaries::SummaryColumns - 1), std::nullopt});
    GRID1->setColumns(layout);
    for (int row = GRID1->Rows() - 1; row >= 1; --row)
        if (GRID1->TextMatrix(row, 0).isEmpty() && GRID1->Rows() > 2) GRID1->RemoveItem(row);
    if (GRID1->Rows() < 2) GRID1->setRows(2);   // one data row at least, empty when there is none
}

void ICMAL::excelClick()
{
    const QString name = QStringLiteral("icmalYD.xls");
    EnsureTemplate(name);
    if (GRID1->Rows() < 2 || GRID1->TextMatrix(1, 0).isEmpty()) {
        ui::msgBox(QStringLiteral("Kayıt Bulunamadı."));
        return;
    }
    std::vector<QStringList> rows;
    for (int row = 1; row < GRID1->Rows(); ++row) {
        QStringList cells;
        for (int col = 0; col < summaries::SummaryColumns; ++col) cells << GRID1->TextMatrix(row, col);
        rows.push_back(std::move(cells));
    }
    excel::Workbook book = excel::Workbook::open(templatePath(name));
    summaries::fillSummaryBook(book.sheet(1),
                               {TxtUnv->text(), TxtUnt->text(), TxtBelT->text(), TxtBelN->text()}, rows);
    excel::showToUser(book, QStringLiteral("İcmal Tablosu"));
}
