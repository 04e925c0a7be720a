#include "masterdata/codes/ADRESLIST.h"

#include "core/basis.h"
#include "masterdata/codes/definition.h"

#include "core/context.h"
#include "masterdata/codes/ADRESDUZENLE.h"
#include "masterdata/codes/store_addresses.h"
#include "platform/forms/combobox.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/picktargets.h"

ADRESLIST::ADRESLIST() : Form(QStringLiteral("ADRESLIST"))
{
    setCaption(QStringLiteral("Adres Listesi"));
    setBackColor(ui::windowBackground());
    setFormSize(8220, 4860);
    ui::place(this, {
        {GRID1, "GRID1", QString(), 120, 120, 7815, 3735},
        {StyleButon1, "StyleButon1", QStringLiteral("Düzenle"), 4680, 3960, 1575, 345},
        {StyleButon4, "StyleButon4", QStringLiteral("Yeni"), 6360, 3960, 1575, 345},
        {TxtFrm, "TxtFrm", QString(), 0, 0, 0, 0},
        {TxtMID, "TxtMID", QString(), 0, 0, 0, 0},
    });
    // Opened by the shipment window only; the buttons lead to the entry window, which writes.
    declare({.needs = core::companyOpen, .left = 30, .top = 30, .wheelPaging = true,
             .writing = {StyleButon4, StyleButon1}});
    GRID1->onDblClick = [this] { pick(); };
    StyleButon4->onClick = [this] { newAddress(); };
    StyleButon1->onClick = [this] { editAddress(); };
}

void ADRESLIST::onLoad()
{
    GRID1->setRows(1);
    GRDDZN();
}

void ADRESLIST::GRDDZN()
{
    GRID1->setColumns({{QStringLiteral("ID"), 0, ui::align::CenterCenter},
                       {QStringLiteral("Kodu"), 1200, ui::align::CenterCenter},
                       {QStringLiteral("Adres"), 3500, ui::align::LeftCenter},
                       {QStringLiteral("Şehir"), 1500, ui::align::LeftCenter},
                       {QStringLiteral("Ülke"), 1500, ui::align::LeftCenter}});
}

void ADRESLIST::list()
{
    // A failed read keeps the rows shown (the grid's fill).
    const QString account = TxtMID->text();
    GRDDZN();
    GRID1->fill([&](const ui::FlexGrid::RowSink& add) {
        codes::store::eachAddress(core::companyDb(), account, [&](const codes::store::AddressLine& a) {
            add({QString::number(a.ID), a.Adr_Kd, a.Adres, a.city, a.country});
        });
    });
    if (GRID1->Rows() > 1) GRID1->setRow(1);
}

void ADRESLIST::FILTRELE()
{
    list();
    if (GRID1->Rows() == 1) ADRESEKLE(TxtMID->text());
}

void ADRESLIST::ADRESEKLE(const QString& mid1)
{
    if (readOnly()) return;
    if (!codes::store::addFirstAddress(core::companyDb(), mid1)) {
        // Made at another workstation meanwhile: the list shows it.
        list();
        return;
    }
    ui::msgBox(QStringLiteral("İlgili Hesaba Ait Adres Listesi Hazırlandı."));
    list();
}

void ADRESLIST::pick()
{
    const int row = GRID1->Row();
    if (GRID1->MouseRow() == 0 || row < 1 || row >= GRID1->Rows()) return;
    // The caller's tag (the shipment's "SFTYUK", "SFTBOS"): cells {number, code, address, city, country}.
    if (ui::deliverPick(codeName(), TxtFrm->text(), ui::gridRowCells(GRID1, row)) == ui::Delivery::Delivered) unload();
}

void ADRESLIST::newAddress()
{
    auto* entry = ui::forms().get<ADRESDUZENLE>();
    if (!entry) return;
    // An entry left open with typing is not emptied unasked; "Hayır" brings
    // it forward as typed.
    if (!entry->mayDropUnsavedEdits(ui::Form::NewRecordQuestion)) {
        entry->showWindow();
        return;
    }
    // A new address first: the one shown before never moves to this account.
    entry->BtnYeniClick();
    entry->TxtMID->setText(TxtMID->text());
    entry->showWindow();
    // The clerk types the new address at once: the cursor in its first box,
    // never on a button that a space would press.
    entry->TxtKD->setFocus(Qt::OtherFocusReason);
}

void ADRESLIST::editAddress()
{
    const int row = GRID1->Row();
    if (row < 1 || row >= GRID1->Rows() || GRID1->TextMatrix(row, 0).isEmpty()) return;
    // The address as it stands now, with what the entry stands on: the grid may
    // be older than another workstation's change.
    const std::optional<codes::store::StoredAddress> stored =
        codes::store::address(core::companyDb(), GRID1->TextMatrix(row, 0).toLongLong());
    core::afterLoad();
    if (!stored) {
        // Nothing was being saved: the clerk is told the address is gone and what to do.
        ui::msgBox(codes::pickedGoneText(codes::store::addressKind()));
        FILTRELE();
        return;
    }
    auto* entry = ui::forms().get<ADRESDUZENLE>();
    if (!entry) return;
    if (!entry->mayDropUnsavedEdits(codes::LoadQuestion)) {
        entry->showWindow();
        return;
    }
    entry->TxtMID->setText(TxtMID->text());
    entry->TxtID->setText(QString::number(stored->line.ID));
    entry->TxtKD->setText(stored->line.Adr_Kd);
    entry->TxtAdr->setText(stored->line.Adres);
    entry->CmbYuk->setText(stored->line.country);
    entry->CmbYukIlce->setText(stored->line.city);
    entry->holdLoaded(stored->basis, stored->countryCode, stored->cityCode);
    entry->showWindow();
}
