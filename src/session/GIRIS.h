#pragma once
// The login window: the entry of the program. Its load prepares the session
// (program folder, compatibility values, configuration database, data folders,
// company list); "Onayla" logs a user in to a company.
#include <QPointer>
#include <QStringList>

#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class GIRIS : public ui::Form {
public:
    GIRIS();

    ui::Label* Label1;
    ui::TextBox* Text1;       // user name
    ui::Label* Label2;
    ui::PasswordBox* Text2;   // password
    ui::Label* Label3;
    ui::DropDownList* Combo1; // company
    ui::Button* command1;     // "Onayla"
    ui::Button* command2;     // "Çıkış"
    ui::Frame* Frames1;       // hidden
    ui::Button* xxx;          // hidden, inside Frames1

    // The login procedure of "Onayla".
    void Login();

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload(bool& cancel) override;

private:
    // Steps of the load; false when the program is to end.
    void checkFolderLocks();
    void checkCompanyFile();
    bool readOnlyFolder_ = false;
    bool compatibilityValuesInPlace();
    void listCompanies();
    // The updater's stamp as read at the click (empty: none readable).
    void keepUpdaterCurrent(const QString& updaterStamp);
    // The login steps after the updater; true when the login window closed.
    bool loginSteps();
    bool admitUser(const QString& company, bool haveCompanies);
    void handOverToCompanyWindow();
    bool openCompany(const QString& company);
    void enterCompany();
    void openWatchList();
    void offerCompaniesWithoutAccess();
    void setEntryEnabled(bool on);

    QStringList companyFiles_;   // the file of each company listed, in list order
    bool handedOver_ = false;    // the session went on (logged in, or to the company window)
    // The field a refusal named: it gets the focus once the entry is enabled again.
    QPointer<QWidget> refusedAt_;
};
