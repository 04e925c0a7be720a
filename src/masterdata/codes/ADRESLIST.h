#pragma once
// The address list "Adres Listesi": the delivery addresses of one account,
// opened by the shipment entry window's two "Seç" buttons. The opener shows
// it, writes the account's MID1 into TxtMID, calls FILTRELE and then writes
// its tag into TxtFrm; a list already open is reused, its account, rows and
// tag replaced. An account without addresses gets its first one, "ADRES-1",
// made from its card (ADRESEKLE). A double-click hands the current address
// to the caller by the tag (a pick target the shipment registers, picktargets.h),
// the row {number, code, address, city, country} going to SEFERTANIM:
//   "SFTYUK"  TxtAdr1, TxtYukAdr, CmbYuk, CmbYukIlce (the loading side);
//   "SFTBOS"  TxtAdr2, TxtBosAdr, CmbBos, CmbBosIlce (the unloading side);
// any other tag, or the shipment window not loaded, does nothing. "Yeni" and
// "Düzenle" hand the account (and the current address) to ADRESDUZENLE.
#include <QString>

#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"

class ADRESLIST : public ui::Form {
public:
    ADRESLIST();

    ui::FlexGrid* GRID1;
    ui::Button* StyleButon1;   // "Düzenle"
    ui::Button* StyleButon4;   // "Yeni"
    ui::HiddenBox* TxtFrm;     // the caller tag
    ui::HiddenBox* TxtMID;     // MID1 of the account listed

    // Lists the addresses of the account in TxtMID; an account without any gets
    // its first address from its card (ADRESEKLE).
    void FILTRELE();
    // The grid's five columns: headers, widths and alignments.
    void GRDDZN();
    // Makes the account's first address from its live card, gives it to the
    // account's load lines that never received one, says so and lists again.
    // Without a live card nothing is written.
    void ADRESEKLE(const QString& mid1);

protected:
    void onLoad() override;

private:
    void list();
    void pick();
    void newAddress();
    void editAddress();
};
