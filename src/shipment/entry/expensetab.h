#pragma once
// The trip-expense tab of the shipment entry window ("Masraf Bilgisi"): the
// editor's number boxes (expensetab_fields.cpp), its lists, Enter path, VAT
// switch and due date, and the lines of GRID2 (expensetab.cpp). The window
// owns it and hooks it in from its constructor; it works on the window's
// controls.
class SEFERTANIM;

namespace shipment::entry {

class ExpenseTab {
public:
    explicit ExpenseTab(SEFERTANIM& window) : w(window) {}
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
    SEFERTANIM& w;
};

}  // namespace shipment::entry
