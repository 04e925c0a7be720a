#pragma once
#include "company/store.h"
#include "core/basis.h"
// The company settings: currency decimals and codes, document data of the
// company record, the invoice template, and the lists of VAT rates and units.
// Closing the window rebuilds the session's number patterns.
#include <QDate>
#include <optional>

#include "company/filedialog.h"
#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace db { class Connection; }

class SIRKETBILGILERI : public ui::Form {
public:
    SIRKETBILGILERI();

    ui::Button *KAYDET, *CIK, *StyleButon2, *xxx, *XPButon5;
    ui::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10,
        *Label11, *Label12, *Label13, *Label14, *Label15, *Label16, *Label17, *Label18, *Label19, *Label20,
        *Label21, *Label22, *Label23;
    ui::TextBox *CODETEXT, *ADTEXT, *DONEM, *TxtFtr;
    ui::TextBox *TUTARKRSTEXT, *FIYATKRSTEXT, *DVZ1TUTARTEXT, *DVZ1FYTTEXT, *DVZ2TUTARTEXT, *DVZ2FYTTEXT, *MKTRKSR;
    ui::TextBox *TxtUnet, *TxtIcmTur, *TxtBelNo, *TxtFirmBel, *TxtYetNo;
    ui::DatePicker* DtYet;
    ui::Frame* Frame1;
    ui::OptionButton *OpicmF, *OpicmT;
    ui::ComboBox *PARACOMBO, *DVZ1COMBO, *DVZ2COMBO;
    // VAT rates and units.
    ui::TextBox *KDVTEXT, *BRMTEXT;
    ui::ListBox *KDVLER, *BRMLER;
    ui::Button *XPButon1, *XPButon2, *XPButon3, *XPButon4;
    ui::HiddenBox* DATAYOL;
    company::FileDialog LOGOAC;

    // Shows the open company's settings (Enter in the code box).
    void loadSettings();
    // Shows the settings of a company database (the company list shows another one's).
    void showSettings(db::Connection& c);
    void save();
    // The VAT rate and unit lists.
    void fillLists(const QList<double>& rates, const QStringList& units);
    void addRate();
    void addUnit();
    void deleteRate();
    void deleteUnit();
    // Shows the stored certificate date; a Null date is shown as today but
    // not stored as one unless the user sets it.
    void setYetkiDate(const std::optional<QDate>& date);

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload(bool& cancel) override;

private:
    // The constructor's steps.
    void placeControls();
    void styleControls();
    void setUpDigitBoxes();
    void connectHandlers();

    core::Basis basis_;   // what the shown settings stand on
    QList<ui::TextBox*> digitBoxes() const;
    // The database the window edits: the one DATAYOL names, else the open company.
    db::Connection& editedDatabase();
    bool yetkiDateSet_ = false;
    bool settingDate_ = false;
    // The document data as the boxes hold it, and as they held it right after
    // the load (or the last save): the save writes only what differs.
    company::store::Company documentData() const;
    std::optional<company::store::Company> loadedDocumentData_;
};
