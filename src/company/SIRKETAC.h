#pragma once
// The company window: shows the open company's record and creates, renames
// and retires company databases. Every successful save hands the session back
// to the login, which opens a company anew.
#include "company/filedialog.h"
#include "company/store.h"
#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

#include <functional>
#include <optional>

class SIRKETAC : public ui::Form {
public:
    SIRKETAC();

    ui::Button *YENI, *KAYDET, *SIL, *CIK, *StyleButon2, *StyleButon1;
    ui::PictureBox* LOGO;
    ui::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10,
        *Label11, *Label12;
    ui::TextBox *CODETEXT, *ADTEXT, *ADRTEXT, *VDTEXT, *VNTEXT, *TxtTel, *TxtFax, *TxtEmail, *TxtWeb;
    ui::ComboBox *ILCOMBO, *DONEMCOMBO;
    ui::HiddenBox* Text1;

    // The logo chosen since the load or "Yeni"; the dialog remembers its last file.
    QString ChosenLogoFile;
    company::FileDialog LOGOAC;

    // Shows the open company's record (Enter in the code box).
    void loadRecord();
    // Shows a company record in the boxes (the company list shows another company's).
    void showRecord(const company::store::Company& r);
    // Empties the window into the new-company state.
    void newCompany();
    void save();
    void retire();

    // What leaving the first company's window unsaved does: it ends the program,
    // as leaving the login does (the program sets the session's ending here;
    // without one the main window is closed).
    static std::function<void()>& programEnd();

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload(bool& cancel) override;

private:
    static bool companyOpen();
    void showDefaultPicture();
    void returnToLogin();
    // Set by "Yeni" and after a retirement: what the user types is not
    // replaced by the open company's record when the window is activated
    // (nor is it with no company open).
    bool typingNewCompany_ = false;
    // Opened by the login because no company exists: the first installation.
    bool firstCompany_ = false;
    bool handedBack_ = false;   // saved and handed back to the login
    // The open company's record as shown (empty for a new company): its save stands on it.
    core::Basis basis_;
    // The record as its boxes gathered it right after the load (none for a new
    // company): a save writes only what differs from it.
    std::optional<company::store::Company> loaded_;
    // The record as the boxes show it, shaped as a save stores it.
    company::store::Company shownRecord() const;
};
