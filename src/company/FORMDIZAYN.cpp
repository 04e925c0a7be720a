#include "company/FORMDIZAYN.h"

#include <QRegularExpression>

#include "company/saveunit.h"
#include "company/store.h"
#include "company/templates.h"
#include "core/context.h"
#include "core/doorrefusal.h"
#include "platform/apperror.h"
#include "platform/excel/cellref.h"
#include "platform/excel/output.h"
#include "platform/forms/msgbox.h"

namespace {

enum Column { ColId = 0, ColField = 1, ColLetter = 2, ColRow = 3, ColMark = 4 };
const QString Printed = QStringLiteral(".");

// The cell of a field, read as the spreadsheet layer reads it when an invoice
// is printed: a cell, or a bare sheet row without letters (as "Kalemler" gives
// the first row of the invoice lines). nullptr when it reads, else the box that
// holds the fault (the column letters or the row number).
QWidget* badCellBox(const QString& letters, const QString& row, QWidget* letterBox, QWidget* rowBox)
{
    // The grid shows the first character as the letter and the rest as the row,
    // so only the two together are the address.
    const QString address = letters.trimmed() + row.trimmed();
    static const QRegularExpression bareRow(QStringLiteral("^[0-9]+$"));
    try {
        if (bareRow.match(address).hasMatch())
            (void)excel::RangeAddress(address + u':' + address);
        else
            (void)excel::CellAddress(address);
        return nullptr;
    } catch (const AppError&) {
    }
    const QString l = letters.trimmed();
    return l.isEmpty() || excel::columnNumber(l) == 0 ? letterBox : rowBox;
}

QString badCellMessage(const QString& letters, const QString& row)
{
    return QStringLiteral("Geçersiz hücre adresi: \"%1\". Lütfen Dikey alanına sütun harfini (A-Z), "
                          "Yatay alanına satır numarasını giriniz.")
        .arg(letters.trimmed() + row.trimmed());
}

}  // namespace

FORMDIZAYN::FORMDIZAYN() : Form(QStringLiteral("FORMDIZAYN"))
{
    setCaption(QStringLiteral("From Dizayn Editörü"));
    setBackColor(ui::windowBackground());
    setFormSize(12675, 7860);
    setEnterNavigation(false);
    ui::place(this, {
        {YENI, "YENI", QStringLiteral("Yeni"), 120, 120, 1215, 435},
        {KAYDET, "KAYDET", QStringLiteral("Kaydet"), 1335, 120, 1215, 435},
        {Sil_, "Sil_", QStringLiteral("Sil"), 2550, 120, 1215, 435},
        {CIK, "CIK", QStringLiteral("Çıkış"), 3765, 120, 1215, 435},
        {Label1, "Label1", QStringLiteral("Form Adı"), 120, 720, 1935, 285},
        {CmbDzyn, "CmbDzyn", QString(), 2100, 720, 2895, 315},
        {Label2, "Label2", QStringLiteral("Fatura Şablon Dosyası"), 120, 1110, 1935, 285},
        {TxtFtr, "TxtFtr", QString(), 2100, 1110, 7095, 315},
        {XPButon5, "XPButon5", QStringLiteral("Seç"), 9240, 1090, 735, 355},
        {Label3, "Label3", QStringLiteral("Alan Adı"), 120, 1560, 1935, 285},
        {TxtAln, "TxtAln", QString(), 120, 1860, 5895, 315},
        {Label4, "Label4", QStringLiteral("Dikey"), 6060, 1560, 1035, 285},
        {CmbDky, "CmbDky", QString(), 6060, 1860, 1035, 315},
        {Label5, "Label5", QStringLiteral("Yatay"), 7140, 1560, 1035, 285},
        {TxtYty, "TxtYty", QString(), 7140, 1860, 1035, 315},
        {ChkAct, "ChkAct", QString(), 8220, 1860, 255, 315},
        {StyleButon3, "StyleButon3", QStringLiteral("Ekle"), 8580, 1820, 1095, 395},
        {GRID1, "GRID1", QString(), 120, 2340, 9555, 5055},
        {TxtRow, "TxtRow", QString(), 0, 0, 0, 0},
        {TxtID, "TxtID", QString(), 0, 0, 0, 0},
    });
    for (char l = 'A'; l <= 'Z'; ++l)
        CmbDky->addItem(QString(QChar(l)));
    // The column letter box neither completes nor handles keys: Backspace and
    // the arrows edit at the caret, as in a text box.
    CmbDky->setCompletion(ui::Completion::Off);
    CmbDky->setKeys(ui::ComboKeys::None);
    LOGOAC.DialogTitle = QStringLiteral("Lütfen Şablon Dosyasını seçiniz");
    LOGOAC.Filter = company::templateFilter();
    // The template path box is grey: the system's scroll-bar colour.
    QPalette grey = TxtFtr->palette();
    grey.setColor(QPalette::Base, ui::color(0x80000000u));
    TxtFtr->setPalette(grey);

    // The grid follows the layout box, except while completion pauses after Backspace.
    CmbDzyn->onChange = [this] {
        if (ui::AutoCompleteSkip != 1 && !CmbDzyn->text().isEmpty())
            FILTRELE();
    };
    CmbDzyn->onClick = [this] { FILTRELE(); };
    GRID1->onClick = [this] { pickRow(); };
    StyleButon3->onClick = [this] { putEntry(); };
    YENI->onClick = [this] { clearEntry(); };
    KAYDET->onClick = [this] { save(); };
    Sil_->onClick = [this] { deleteRow(); };
    CIK->onClick = [this] { unload(); };
    declare({.needs = core::companyOpen, .left = 30, .top = 30, .wheelPaging = true,
             .writing = {YENI, KAYDET, Sil_, StyleButon3}});
    XPButon5->onClick = [this] {
        const QString chosen = LOGOAC.ShowOpen(this);
        if (!chosen.isEmpty())
            TxtFtr->setText(chosen);
    };
}

void FORMDIZAYN::onLoad()
{
    for (const QString& name : company::store::layoutNames(core::companyDb()))
        CmbDzyn->addItem(name);
    FILTRELE();
}

void FORMDIZAYN::FILTRELE()
{
    const QString layout = CmbDzyn->text().trimmed();
    db::Connection& c = core::companyDb();
    const QList<company::store::LayoutLine> lines = company::store::layoutLines(c, layout, &basis_);
    GRID1->Clear();
    GRID1->setCols(5);
    GRID1->setRows(lines.isEmpty() ? 2 : int(lines.size()) + 1);
    for (int row = 1; row <= lines.size(); ++row) {
        const company::store::LayoutLine& l = lines[row - 1];
        const QString cells[] = {l.ID, l.Alan_Adi, l.letter, l.row, l.Durum};
        for (int col = 0; col < 5; ++col)
            GRID1->setTextMatrix(row, col, cells[col]);
    }
    // A pick and an entry belong to the rows they came from: another layout, or
    // the same one listed afresh with another row where the pick was, drops them.
    const int picked = TxtRow->text().toInt();
    if (layout != shownLayout_ ||
        (picked >= 1 && (picked >= GRID1->Rows() || GRID1->TextMatrix(picked, ColId) != TxtID->text())))
        emptyEntry();
    shownLayout_ = layout;
    GRD1DZN();

    if (const auto sablon = company::store::layoutTemplate(c, layout))
        TxtFtr->setText(core::session().AppFolder + QStringLiteral("/Sablon/") +
                        excel::storedTemplateName(*sablon + QStringLiteral(".xls")));
}

void FORMDIZAYN::GRD1DZN()
{
    using ui::align::CenterCenter;
    GRID1->setColumns({{"ID", 0, CenterCenter},
                       {"Alan Adı", 5970, ui::align::LeftCenter},
                       {"Dikey", 1030, CenterCenter},
                       {"Yatay", 1030, CenterCenter},
                       {"", 280, CenterCenter}});
    for (int row = 1; row < GRID1->Rows(); ++row)
        setMark(row, GRID1->TextMatrix(row, ColMark) != QLatin1String("0"));
}

void FORMDIZAYN::setMark(int row, bool printed)
{
    GRID1->setRow(row);
    GRID1->setCol(ColMark);
    GRID1->setCellForeColor(Qt::white);
    GRID1->setCellPicture(ui::tickBoxPicture(printed));
    GRID1->setText(printed ? Printed : QString());
}

void FORMDIZAYN::pickRow()
{
    const int row = GRID1->Row();
    if (row < 1 || GRID1->TextMatrix(row, ColId).isEmpty())
        return;
    TxtRow->setText(QString::number(row));
    TxtID->setText(GRID1->TextMatrix(row, ColId));
    TxtAln->setText(GRID1->TextMatrix(row, ColField));
    CmbDky->setText(GRID1->TextMatrix(row, ColLetter));
    TxtYty->setText(GRID1->TextMatrix(row, ColRow));
    ChkAct->setValue(GRID1->TextMatrix(row, ColMark) == Printed ? 1 : 0);
}

void FORMDIZAYN::putEntry()
{
    // A field goes into the grid only with a cell the printing can use.
    if (!TxtAln->text().trimmed().isEmpty()) {
        if (QWidget* box = badCellBox(CmbDky->text(), TxtYty->text(), CmbDky, TxtYty)) {
            ui::msgBox(badCellMessage(CmbDky->text(), TxtYty->text()));
            box->setFocus();
            return;
        }
    }
    int row = TxtRow->text().toInt();
    if (row < 1 || row >= GRID1->Rows()) {
        // A new entry takes the grid's blank row when it has one, else a new row.
        row = GRID1->Rows() - 1;
        const bool lastBlank = row >= 1 && GRID1->TextMatrix(row, ColId).isEmpty() &&
                               GRID1->TextMatrix(row, ColField).trimmed().isEmpty();
        if (!lastBlank) {
            GRID1->setRows(GRID1->Rows() + 1);
            row = GRID1->Rows() - 1;
        }
    }
    GRID1->setTextMatrix(row, ColId, TxtID->text());
    GRID1->setTextMatrix(row, ColField, TxtAln->text());
    GRID1->setTextMatrix(row, ColLetter, CmbDky->text());
    GRID1->setTextMatrix(row, ColRow, TxtYty->text());
    setMark(row, ChkAct->value() == 1);
    emptyEntry();
}

void FORMDIZAYN::emptyEntry()
{
    TxtID->clear();
    TxtAln->clear();
    CmbDky->setText(QString());
    TxtYty->clear();
    TxtRow->clear();
}

void FORMDIZAYN::clearEntry()
{
    TxtID->clear();
    CmbDky->setText(QString());
    TxtAln->clear();
    TxtYty->clear();
    ChkAct->setValue(0);
}

void FORMDIZAYN::save()
{
    // Rows go under the layout the grid was filled for, whatever the box holds now.
    const QString layout = shownLayout_;
    if (layout.isEmpty()) {
        ui::msgBox(QStringLiteral("Lütfen Form Adı Seçiniz."));
        CmbDzyn->setFocus();
        return;
    }
    // Every field's cell is checked before anything is written; a bad one is
    // brought into the entry boxes to be mended.
    for (int row = 1; row < GRID1->Rows(); ++row) {
        if (GRID1->TextMatrix(row, ColField).trimmed().isEmpty())
            continue;
        const QString letters = GRID1->TextMatrix(row, ColLetter), number = GRID1->TextMatrix(row, ColRow);
        if (QWidget* box = badCellBox(letters, number, CmbDky, TxtYty)) {
            ui::msgBox(badCellMessage(letters, number));
            GRID1->setRow(row);
            TxtRow->setText(QString::number(row));
            TxtID->setText(GRID1->TextMatrix(row, ColId));
            TxtAln->setText(GRID1->TextMatrix(row, ColField));
            CmbDky->setText(letters);
            TxtYty->setText(number);
            ChkAct->setValue(GRID1->TextMatrix(row, ColMark) == Printed ? 1 : 0);
            box->setFocus();
            return;
        }
    }
    QList<company::store::LayoutRow> rows;
    for (int row = 1; row < GRID1->Rows(); ++row) {
        const QString field = GRID1->TextMatrix(row, ColField).trimmed();
        if (field.isEmpty())
            continue;   // a blank row is no field
        rows.append({GRID1->TextMatrix(row, ColId).trimmed().toLongLong(), field,
                     GRID1->TextMatrix(row, ColLetter).trimmed() + GRID1->TextMatrix(row, ColRow).trimmed(),
                     GRID1->TextMatrix(row, ColMark) == Printed ? 1 : 0});
    }
    // The chosen workbook is converted before the write transaction (the
    // spreadsheet program may take minutes); it replaces the template as the
    // save's last step, undone if the commit fails (saveunit.h).
    company::SaveUnit unit;
    std::optional<QString> sablon;
    if (const QString path = TxtFtr->text().trimmed(); !path.isEmpty())
        sablon = company::chosenTemplate(unit, path);
    db::Connection& c = core::companyDb();
    // A layout another workstation changed since it was listed is refused.
    if (!core::saveShowingRefusals(this, [&] { unit.run(c, [&] { company::store::saveLayout(c, layout, rows, sablon, &basis_); }); }))
        return;
    ui::msgBox(QStringLiteral("Kayıt İşlemi Tamamlandı."));
    emptyEntry();
    CmbDzyn->setText(layout);
    FILTRELE();
}

void FORMDIZAYN::deleteRow()
{
    if (ui::msgBox(QStringLiteral("Seçilen Dizayn satırı Silinecektir. Devam edilsin mi?"), ui::Buttons::YesNo,
                   ui::Icon::Question) != ui::Answer::Yes)
        return;
    const QString id = TxtID->text().trimmed();
    if (id.isEmpty())
        return;
    if (!core::saveShowingRefusals(
            this, [&] { company::store::deleteLayoutRow(core::companyDb(), shownLayout_, id.toLongLong(), basis_); }))
        return;
    ui::msgBox(QStringLiteral("Silme İşlemi Tamamlandı."));
    emptyEntry();
    FILTRELE();
}
