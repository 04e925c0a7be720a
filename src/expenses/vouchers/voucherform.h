#pragma once
// The three expense-voucher windows (YAKITALIM fuel, ARACGIDER vehicle
// expenses, GENELGIDER other expenses) are one family: an entry half for one
// voucher and a list half of the window's vouchers in a date range. They
// differ in many small, deliberate ways; each window hands this base a
// descriptor (its controls in tab order, captions, lists, Enter chain,
// template) and the base does the rest by the window's kind.
//
//   voucherform.cpp          controls, the load, the descriptor
//   voucherform_amounts.cpp  the gross amount, VAT tick, rate, VAT amount, km and litres steps
//   voucherform_fields.cpp   cities, vehicle details, completion, select-all, Enter order
//   voucherform_save.cpp     "Kaydet", the reload from the list, "Yeni", "Sil"
//   voucherform_list.cpp     FILTRELE, DZN, HESAPLA and the workbooks ("Excel")
#include <QDate>
#include <QString>
#include <QStringList>

#include "core/doorrefusal.h"
#include "expenses/vouchers/store.h"
#include "platform/forms/forms.h"

namespace expenses {

// A grid column of a window's list: header, width, cell and header alignment.
struct ListColumn {
    QString caption;
    int width = 0;
    std::optional<int> cells, header;
};

// What a window is made of, beyond what its kind decides.
struct VoucherDescriptor {
    QString code;
    QString caption;
    store::VoucherKind kind = store::VoucherKind::Fuel;
    // Every control, in tab order (labels are added after them).
    QStringList tabOrder;
    // The Enter chain: each field's successor; "BtnKyt" ends it with a save,
    // or, without enterSaves, with the focus on "Kaydet" for the next Enter.
    QList<QPair<QString, QString>> enterChain;
    bool enterSaves = true;
    // Captions of the labels beside fields, by field name.
    QList<QPair<QString, QString>> labels;
    // The list columns and the columns the list procedures read.
    QList<ListColumn> columns;
    int dateColumn = 0, documentColumn = 0, keyColumn = 0, currencyColumn = 0;
    int localColumn = 0, usdColumn = 0, euroColumn = 0;
    // The workbook of "Excel".
    QString workbook;
};

// The account list's tag of a pick for a voucher window's supplier.
inline QString supplierPickTag(const QString& windowCode) { return windowCode + QStringLiteral("Cari"); }

class ExpenseVoucherForm : public ui::Form {
public:
    explicit ExpenseVoucherForm(const VoucherDescriptor& d);

    // ---- the entry half (nullptr where the window has no such control) ----
    ui::Button *BtnKyt = nullptr, *BtnYeni = nullptr, *BtnSil = nullptr;
    ui::Button *Command5 = nullptr;   // "Excel"
    ui::Button *Command4 = nullptr;   // "Open Office", never shown
    ui::Button *Command6 = nullptr;   // "Çıkış" of the fuel window
    ui::Button *Command2 = nullptr;   // "Çıkış" of the two others
    ui::ComboBox* CmbPlk = nullptr;
    ui::TextBox *TxtMrk = nullptr, *TxtMdl = nullptr, *TxtTon = nullptr;
    ui::DatePicker* DTMsrf = nullptr;
    ui::ComboBox* CmbYkt = nullptr;
    ui::ComboBox* TxtAlFrm = nullptr;   // the supplier of the fuel window (a combo despite its name)
    ui::ComboBox* CmbAlFrm = nullptr;   // the supplier of the two others
    ui::TextBox *SfrNo = nullptr, *TxtKm = nullptr, *TxtLt = nullptr, *TxtTtr = nullptr;
    ui::ComboBox* CmbPrBrm = nullptr;
    ui::CheckBox* Check2 = nullptr;
    ui::ComboBox* CmbKdv = nullptr;
    ui::TextBox *TxtKdvTtr = nullptr, *TxtAck = nullptr, *TxtEvr = nullptr;
    ui::ComboBox* CmbEvrTur = nullptr;
    ui::DatePicker* DtVade = nullptr;
    ui::ComboBox *CmbYer1 = nullptr, *CmbYer2 = nullptr;
    ui::TextBox *TxtDvz1Kur = nullptr, *TxtDvz2Kur = nullptr;
    ui::HiddenBox *KytNo = nullptr, *TxtKdvKyt = nullptr;
    // ---- the list half ----
    ui::DatePicker *DtBas = nullptr, *DtBit = nullptr;
    ui::FlexGrid* GRID1 = nullptr;
    ui::TextBox *TxtYtlDvr = nullptr, *TxtDvz1Dvr = nullptr, *TxtDvz2Dvr = nullptr;
    ui::Label* labels[32] = {};

    const VoucherDescriptor& descriptor() const { return d_; }
    store::VoucherKind kind() const { return d_.kind; }
    // The supplier combo (TxtAlFrm or CmbAlFrm).
    ui::ComboBox* supplier() const { return TxtAlFrm ? TxtAlFrm : CmbAlFrm; }
    // The caption of the supplier's box, as a refusal names it.
    QString supplierCaption() const {
        return kind() == store::VoucherKind::Fuel      ? QStringLiteral("Alınan Firma")
               : kind() == store::VoucherKind::Vehicle ? QStringLiteral("Cari İşlem")
                                                : QStringLiteral("Cari Adı");
    }
    ui::Button* exitButton() const { return Command6 ? Command6 : Command2; }

    // ---- the list (voucherform_list.cpp) ----
    // asked: the clerk asked for the list (a list date, a plate picked);
    // the program's own refills say nothing of a missing vehicle.
    void FILTRELE(bool asked = true);
    void DZN();
    void HESAPLA();
    void Command5Click();   // "Excel"
    void Command4Click();   // "Open Office"

    // ---- entry (voucherform_save.cpp) ----
    void BtnKytClick();
    void BtnYeniClick();
    void BtnSilClick();
    // The field a new voucher starts in: the plate, or the expense type of the
    // window without one.
    QWidget* firstField() const;
    void GRID1Click();
    // Asked before "Yeni" or a voucher clicked in the list drops unsaved edits
    // (the close asks the window's close question).
    static const QString NewQuestion, LoadQuestion;

    // ---- amounts (voucherform_amounts.cpp) ----
    // CurrentFormat by the currency box: YTL, USD, EURO as typed; else unchanged.
    void SelectVoucherAmountFormat();
    void Check2Click();
    void grossLeft();
    bool grossAskedFor(bool emptyIsFine = false);
    QString grossQueried_;   // the amount text last said to be no number
    void currencyLeft();
    void vatAmountLeft();
    void rateLeft();
    void readingLeft(ui::TextBox* box, bool messageWhenEmpty);

    // ---- places and vehicles (voucherform_fields.cpp) ----
    void fillCities();
    void vehicleDetails();
    // The fuel window's plate left: a plate typed lists its vouchers as a pick does.
    void fuelPlateLeft();
    // A list box left with a text: completed to the item it names or begins,
    // else the message said (once per text) and the focus kept there.
    void listBoxLeft(ui::ComboBox* box, const QString& message);
    QString unnamedSaid_;   // the text last said to name no item
    // The supplier box left with a title several live cards have and no card
    // held for it: the card list opens narrowed to it for the clerk to pick.
    void supplierLeft();
    void chooseSupplier();
    // The card picked from that list (its code): held with the title shown.
    void takePickedSupplier(const QString& code);

protected:
    void onLoad() override;
    void onActivate() override {}

private:
    void build();
    void placeFields();
    void placeLabels();
    void setDesignValues();
    void connectButtons();
    void connectFields();   // voucherform_fields.cpp
    void connectAmounts();  // voucherform_amounts.cpp
    void fillLists();
    // FILTRELE, and the titles of a list it left empty without them.
    void refillList();
    // Empties the boxes for the next voucher; after a save the vehicle stays.
    void startNewVoucher(bool keepVehicle);
    void setDateByProgram(ui::DatePicker* picker, const QDate& day);
    void listDateChanged();
    // The voucher the boxes hold, for the store.
    store::ExpenseVoucher gathered() const;
    // Fills the boxes from a voucher read back (voucherform_save.cpp).
    void showVoucher(const store::LoadedVoucher& v);

    VoucherDescriptor d_;
    bool programDate_ = false;
    // The plate the list was last filled for: leaving the vehicle window's
    // plate box unchanged (the focus moving on at the opening) refills nothing.
    QString listedPlate_;
    // The rate of a reloaded foreign voucher with its text as shown.
    struct KeptRate {
        QString key;   // KytNo of the voucher
        ui::TextBox* box = nullptr;
        double rate = 0;
        QString shown;
    };
    std::optional<KeptRate> keptRate_;
    // What the voucher read back from the list stands on, as the store read
    // it; handed back with the save.
    core::Basis basis_;
    std::optional<store::LoadedSupplier> loadedSupplier_;
    std::optional<store::LoadedName> loadedExpenseType_, loadedVehicle_;
    // The due date shown for a voucher stored without one: kept not stored
    // while the box still shows it.
    std::optional<QDate> unstoredDue_;
    // The voucher's row as a save would have written it right after the load:
    // the save writes only what the clerk changed since.
    std::optional<core::Values> loadedRow_;
    // Forgets what the voucher read back stood on (a new voucher, a delete).
    void forgetLoaded();
    // The boxes of the fields a refusal names (the store's and the door's).
    core::RefusalBoxes refusalBoxes() const;
};

}  // namespace expenses
