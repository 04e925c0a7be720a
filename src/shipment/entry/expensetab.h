#pragma once
// The trip-expense tab of the shipment entry window ("Masraf Bilgisi"): the
// editor's number boxes (expensetab_fields.cpp), its lists, Enter path, VAT
// switch and due date, and the lines of GRID2 (expensetab.cpp). The window
// owns it, places the expense page's controls, hands them to it
// (ExpenseControls) and hooks it in from its constructor; the tab works on its
// own controls and reaches the window only for what the window keeps.
class SEFERTANIM;
namespace ui {
class Button; class CheckBox; class ComboBox; class DatePicker; class FlexGrid; class HiddenBox; class TextBox;
}

namespace shipment::entry {

// The controls of the expense editor and its grid the tab works on.
struct ExpenseControls {
    ui::DatePicker *DtMsrf = nullptr, *DtVade = nullptr;
    ui::ComboBox *CmbMasraf = nullptr, *CmbAlFrm = nullptr, *CmbEvrTur = nullptr, *CmbYer1 = nullptr,
                 *CmbYer2 = nullptr, *CmbKdv = nullptr, *CmbPrBrm = nullptr, *CmbOd = nullptr;
    ui::TextBox *TxtLt = nullptr, *TxtMsrfTtr = nullptr, *TxtEvrNo = nullptr, *TxtKm = nullptr, *TxtKdvTtr = nullptr;
    ui::CheckBox* Check2 = nullptr;
    ui::Button *BtnEkleMsrf = nullptr, *StyleButon5 = nullptr, *Command2 = nullptr;
    ui::FlexGrid* GRID2 = nullptr;
    ui::HiddenBox* TxtRow2 = nullptr;   // the grid row in the editor
};

class ExpenseTab {
public:
    explicit ExpenseTab(SEFERTANIM& window) : w(window) {}
    // The expense page's controls, handed over once the window placed them.
    void takeControls(const ExpenseControls& controls) { ctl = controls; }
    // Hooked in by the window's constructor: the number boxes, then the lists and lines.
    void connectExpenseFields();
    void connectExpenseLines();

    // ---- the editor's boxes checked on leaving, and "Yeni Masraf" (expensetab_fields.cpp) ----
    void expenseAmountLeft();   // the VAT split
    void vatAmountLeft();       // the rate worked back
    void litresLeft();
    void kmLeft();
    void StyleButon5Click();

    // ---- lists and lines (expensetab.cpp) ----
    // The lists, each read once per opening on its first focus; the city list
    // at every leave of the country.
    void fillExpenseTypes();
    void fillExpenseSuppliers();
    void fillDocumentTypes();
    void fillExpenseCountries();
    void fillExpenseCities();
    // The VAT switch (also when set from code) and the VAT split of the amount
    // at the rate (leaving the rate).
    void Check2Click();
    void splitExpenseVat();
    // "Ekle": the editor's line into its row (TxtRow2) or the first free one.
    void BtnEkleMsrfClick();
    // A click on GRID2: the current row's line into the editor.
    void GRID2Click();
    // "Sil": the current line removed, a saved one from the database at once.
    void Command2Click();

private:
    // Steps of "Ekle".
    bool expenseLineAccepted();
    int expenseLineRow();
    void writeExpenseLine(int row);
    void clearExpenseEditor();

    SEFERTANIM& w;
    ExpenseControls ctl;
};

}  // namespace shipment::entry
