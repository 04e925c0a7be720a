#pragma once
// User and rights administration: users with their login data and flags, the
// module rights grid, the companies each may open, and the live sessions.
#include <memory>

#include "core/basis.h"
#include "core/recordkind.h"

#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"
#include "platform/forms/typingspot.h"
#include "session/rightsgrid.h"

class KULLANICILAR : public ui::Form {
public:
    KULLANICILAR();
    ~KULLANICILAR() override;

    ui::Button* YENI;
    ui::Button* KAYDET;
    ui::Button* Sil_;
    ui::Button* CIK;
    ui::FlexGrid* GRID1;
    ui::TextBox* Text5;        // the user-list filter, disabled
    ui::Label* Label1;
    ui::TextBox* Text1;        // user code, read only; Enter loads the user
    ui::Label* Label2;
    ui::TextBox* Text2;        // login name
    ui::Label* Label7;
    ui::TextBox* Text7;        // full name
    ui::Label* Label3;
    ui::PasswordBox* Text3;    // password
    ui::Label* Label4;
    ui::PasswordBox* Text4;    // password again
    ui::Label* Label8;
    ui::TextBox* Text8;        // e-mail
    ui::Label* Label9;
    ui::PlainCombo* Combo1;    // department
    ui::HiddenBox* Text6;      // the key: code the shown user was loaded under
    ui::CheckBox* Check3;      // "Admin Yetkisi"
    ui::CheckBox* Check1;      // "Aktiflik Durumu"
    ui::Button* DC;            // "Kullanıcıyı Sistemden Çıkar"
    ui::Label* Label10;
    ui::ComboBox* SIRKETCOMBO;
    ui::Button* StyleButon4;   // "Ekle"
    ui::Button* StyleButon5;   // "Sil"
    ui::ListBox* SIRKETLER;
    ui::Label* Label11;
    ui::CheckBox* Check2;      // all read marks
    ui::CheckBox* Check4;      // all write marks
    ui::FlexGrid* GRID2;
    ui::PictureBox* Image1;    // granted mark
    ui::PictureBox* Image2;    // mark not granted
    ui::ListBox* connectedlist;
    ui::Button* StyleButon3;   // "Yenile"

    // Fills GRID1 from the user query / writes its header.
    void GRID1YENILE();
    void GRID1DZYN();

    void NewUser();
    void LoadUser();
    void SaveUser();
    void DeleteUser();
    void EndUserSession();
    void AddCompany();
    void RemoveCompany();
    void RefreshConnected();

    session::RightsGrid& rightsGrid() { return *rights_; }

protected:
    void onLoad() override;
    void onActivate() override;

private:
    // The constructor's steps.
    void placeControls();
    void styleControls();
    void connectButtons();
    void declareControls();
    void connectGrids();
    core::Basis basis_;   // what the loaded user stands on; empty for a new one
    // What a save would have written of the boxes as loaded or saved: a save
    // writes only the columns the administrator changed since.
    core::Values loaded_;
    // The user on screen is there because he was just saved: a login name
    // typed anew is the next user, added (the same name saves over him again).
    ui::SavedHold savedHold_;
    bool loadedDeleted_ = false;   // the user on screen was deleted when loaded: "Kaydet" brings him back
    // The user as the boxes show it, shaped as a save stores it.
    session::store::User shownUser() const;
    // Which users GRID1 lists: the live ones and the administrators (at the
    // load), the live ones (after a delete), or the live ones the filter finds.
    void filterKey(int keyAscii);
    void loadCurrentRow();
    bool fullRights() const;

    std::unique_ptr<session::RightsGrid> rights_;
    session::store::UserList listed_ = session::store::UserList::LiveOrAdmin;
};
