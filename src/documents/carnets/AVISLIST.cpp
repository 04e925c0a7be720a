/*
 * Turns a stored-notice query into grid rows and a clicked row into a load in another window.
 * Opening sets both dates to the working day and runs the query; later "Göster" runs it again, so
 * a changed date or number leaves the old rows standing until then. The number box is tidied when
 * focus leaves it, yet the query parses its text again for itself. A pick needs the AVIS window
 * already open, since it works by filling that window's number box and sending it Enter.
 */
#include "documents/carnets/AVISLIST.h"

#include "core/context.h"
#include "documents/carnets/AVIS.h"
#include "documents/carnets/store_avis.h"
#include "platform/apperror.h"
#include "platform/forms/basics.h"
#include "platform/forms/msgbox.h"

AVISLIST::AVISLIST() : Form(QStringLiteral("AVISLIST"))
{
    setCaption(QStringLiteral("Avis Listesi"));
    setBackColor(ui::windowBackground());
    setFormSize(7545, 5730);
    ui::place(this, {
        {StyleButon1, "StyleButon1", QStringLiteral("Göster"), 120, 120, 1215, 375},
        {StyleButon2, "StyleButon2", QStringLiteral("Çıkış"), 1440, 120, 1215, 375},
        {Label1, "Label1", QStringLiteral("Avis No."), 120, 660, 1000, 255},
        {TxtId, "TxtId", QString(), 1200, 600, 1200, 315},
        {Label2, "Label2", QStringLiteral("Baş.Tarihi"), 120, 1080, 1000, 255},
        {DtBas, "DtBas", QString(), 1200, 1020, 1600, 315},
        {Label3, "Label3", QStringLiteral("Bit.Tarihi"), 3000, 1080, 1000, 255},
        {DtBit, "DtBit", QString(), 4080, 1020, 1600, 315},
        {Grid1, "Grid1", QString(), 120, 1500, 7215, 3615},
    });
    declare({.needs = core::companyOpen, .sendsBackdropBack = true, .wheelPaging = true});
    StyleButon1->onClick = [this] { FILTRELE(); };
    StyleButon2->onClick = [this] { unload(); };
    TxtId->onLostFocus = [this] { numberLeft(); };
    Grid1->onClick = [this] { pick(); };
}

void AVISLIST::onLoad()
{
    // Both dates must be set before FILTRELE, which reads them: the first listing covers the
    // working day alone.
    const QDate day = ui::WorkDate();
    DtBas->setValue(day);
    DtBit->setValue(day);
    FILTRELE();
}

void AVISLIST::FILTRELE()
{
    namespace cs = documents::carnets::store;
    // Blank text leaves id unset, so the days alone decide; "42" gives 42, and "4x" gives -1.
    std::optional<qint64> id;
    if (!TxtId->text().trimmed().isEmpty()) {
        bool ok = false;
        const qint64 n = TxtId->text().trimmed().toLongLong(&ok);
        // A number that is no whole number names no notice.
        id = ok ? n : -1;
    }
    Grid1->setCols(4);   // the fill keeps as many cells as the grid has columns
    Grid1->fill([&](const ui::FlexGrid::RowSink& add) {
        cs::eachNotice(core::companyDb(), DtBas->value(), DtBit->value(), id,
                       [&](const cs::AvisRow& r) { add(r.ID, r.lkwkennzeichen, r.absender, r.emppfanger); });
    });
    // An empty result still shows one blank row under the headings; pick() knows it by its empty
    // first cell.
    if (Grid1->Rows() < 2) Grid1->setRows(2);
    using ui::align::CenterTop;
    using ui::align::LeftCenter;
    Grid1->setColumns({{QStringLiteral("KytNo."), 1200, CenterTop},
                       {QStringLiteral("LKWKENNZEICHEN"), 1500, CenterTop},
                       {QStringLiteral("ABSENDER"), 2200, LeftCenter},
                       {QStringLiteral("EMPPFANGER"), 2200, LeftCenter}});
}

void AVISLIST::numberLeft()
{
    const QString typed = TxtId->text().trimmed();
    if (typed.isEmpty()) {
        TxtId->setText(QString());
        return;
    }
    bool ok = false;
    const qint64 n = typed.toLongLong(&ok);
    // A whole number too large for 64 bits fails here just as letters do, and the box is emptied.
    if (!ok) {
        ui::msgBox(QStringLiteral("Avis Kayıt No. Sayısal Değerler içermelidir."));
        TxtId->setText(QString());
        return;
    }
    // The parsed value is written back, so "007" becomes "7".
    TxtId->setText(QString::number(n));
}

void AVISLIST::pick()
{
    const int row = Grid1->Row();
    // The heading row, a row out of range and the blank row all give an empty number and end the
    // click quietly.
    const QString number = row > 0 && row < Grid1->Rows() ? Grid1->TextMatrix(row, 0) : QString();
    if (number.isEmpty()) return;
    auto* notices = ui::forms().find<AVIS>();
    // Thrown before anything is changed, so the list stays open.
    if (!notices) throw AppError(err::ObjectRequired, QStringLiteral("Avis Formu kapalı."));
    // The number must be in the box before Enter is sent, because AVIS loads whatever number
    // stands there.
    notices->TxtKyt->setText(number);
    notices->showWindow();
    notices->TxtKyt->setFocus(Qt::OtherFocusReason);
    ui::postKey(notices->TxtKyt, Qt::Key_Return);
    unload();
}
