#pragma once
#include "core/basis.h"
#include "masterdata/codes/store_addresses.h"
// The address entry "Adres Bilgisi Düzenleme": adds, changes or deletes one
// delivery address of an account (Adr). Only the address list opens it:
// "Yeni" hands the account, "Düzenle" the account and the list's current
// address. The country and the city are chosen by name; the save stores their
// codes, the city looked up within the chosen country. A save lists the
// address list again while it is open and closes the window. "Yeni", "Çıkış"
// and the list's "Yeni" and "Düzenle" ask before they drop what was typed.
#include "masterdata/codes/definition.h"
#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class ADRESDUZENLE : public ui::Form {
public:
    ADRESDUZENLE();

    ui::Button* BtnKyt;        // "Kaydet"
    ui::Button* BtnYeni;       // "Yeni"
    ui::Button* BtnSil;        // "Sil"
    ui::Button* Command3;      // "Çıkış"
    ui::Label *Label1, *Label2, *Label3, *Label4;
    ui::TextBox* TxtKD;        // the code; left empty, the save generates one
    ui::TextBox* TxtAdr;       // the address
    ui::ComboBox* CmbYuk;      // the country, by name
    ui::ComboBox* CmbYukIlce;  // the city, by name
    ui::HiddenBox* TxtMID;     // MID1 of the account
    ui::HiddenBox* TxtID;      // the number of the address shown; empty for a new one

    // "Yeni": a new address of the same account; the country and the city stay.
    void BtnYeniClick();
    // What the address the list handed over stands on (read with it).
    void holdBasis(core::Basis basis) { basis_ = std::move(basis); }
    // The address the list wrote into the boxes: what it stands on and the
    // codes of its country and city as stored; the boxes as they read now are
    // what a save compares against (it writes only what the clerk changed).
    void holdLoaded(core::Basis basis, const QString& countryCode, const QString& cityCode);

private:
    ui::TypingSpot typingSpot_{this};
    core::Basis basis_;   // empty for a new address
    std::optional<codes::store::AddressEntry::Loaded> loaded_;   // nullopt for a new address
    void save();
    void remove();
    void fillCountries();
    void fillCities();
};
