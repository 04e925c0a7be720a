/*
 * Fills a grid with consignment notes and passes the chosen one on. The constructor lays out the
 * grid and search box and gives the picker two callbacks: one supplies the rows for a search text,
 * the other sends a chosen row to pick(). They meet in column 0, which carries the ID.
 */
#include "documents/cmr/CMRLIST.h"

#include "core/context.h"
#include "documents/cmr/CMR.h"
#include "documents/cmr/store.h"
#include "platform/forms/basics.h"

CMRLIST::CMRLIST() : Form(QStringLiteral("CMRLIST"))
{
    setCaption(QStringLiteral("CMR Listesi"));
    setBackColor(ui::windowBackground());
    setFormSize(8790, 5055);
    ui::place(this, {
        {GRID1, "GRID1", QString(), 120, 120, 8415, 4095},
        {TxtAra, "TxtAra", QString(), 120, 4200, 8415, 375},
    });
    declare({.needs = core::companyOpen, .sendsBackdropBack = true, .wheelPaging = true});
    using ui::align::CenterTop;
    using ui::align::LeftCenter;
    // Built after place(), which sets the GRID1 and TxtAra pointers handed over here. Width 0
    // keeps the ID column out of sight while pick() can still read it.
    picker_ = std::make_unique<ui::Picker>(
        GRID1, TxtAra,
        QList<ui::GridColumn>{{QStringLiteral("ID"), 0, CenterTop},
                              {QStringLiteral("Evrak No."), 1000, CenterTop},
                              {QStringLiteral("Tarih"), 1200, CenterTop},
                              {QStringLiteral("Gönderen"), 1500, LeftCenter},
                              {QStringLiteral("Ülkesi"), 1200, LeftCenter},
                              {QStringLiteral("Alıcı"), 1500, LeftCenter},
                              {QStringLiteral("Ülkesi"), 1200, LeftCenter}},
        [](const QString& search, const ui::Picker::AddRow& add) {
            documents::cmr::store::eachListedNote(
                core::companyDb(), search, [&](const documents::cmr::store::ListedNote& n) {
                    // Same order as the seven columns above; a value moved here lands under the
                    // wrong heading.
                    add({n.ID, n.No_, n.Duz_Tarihi, n.Gond_Ad, n.Gond_Ulke, n.Alc_Ad, n.Alc_Ulke});
                });
        },
        [this](int row, ui::Picker::By) { return pick(row); });
}

bool CMRLIST::pick(int row)
{
    const QString id = GRID1->TextMatrix(row, 0);
    // A row without an ID names no note, so the CMR window stays untouched.
    if (id.isEmpty()) return false;
    // The CMR window closed meanwhile opens afresh (its load runs) to take the note.
    CMR* note = ui::forms().get<CMR>();
    if (!note) return false;
    note->showWindow();
    // The ID goes in before Enter is sent, because the load takes its key from this box.
    note->TxtNo->setText(id);
    note->TxtNo->setFocus(Qt::OtherFocusReason);
    ui::postKey(note->TxtNo, Qt::Key_Return);
    // True means the ID was handed over, not that the note loaded: the CMR window can still
    // decline.
    return true;
}
