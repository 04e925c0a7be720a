#pragma once
// The load lines of the shipment entry window ("Yükleme Bilgisi"): the line
// editor's fields with their lists, checks and pickers (loadlines_fields.cpp),
// and adding, picking and removing a line of GRID1 (loadlines.cpp; the steps of
// "Ekle" in lineadding.cpp, a helper class of their own). The window owns it,
// hands it the load page's controls (LineControls) and hooks it in from its
// constructor; the header boxes it reads it reaches through the window.
#include <QString>
#include <QStringList>

class SEFERTANIM;
namespace shipment::lineadd { class LineAdding; }
namespace ui {
class Button; class CheckBox; class ComboBox; class DatePicker; class FlexGrid; class HiddenBox; class OptionButton;
class TextBox;
}

namespace shipment::entry {

// The controls of the load-line editor and its grid the part works on (and
// its "Ekle", lineadding.h): parties, places, customs, goods, figures, dates,
// the debtor options, the buttons and the grid.
struct LineControls {
    ui::ComboBox *CmbGon = nullptr, *CmbYuk = nullptr, *CmbYukIlce = nullptr, *CmbAl = nullptr, *CmbBos = nullptr,
                 *CmbBosIlce = nullptr, *CmbGmrk1 = nullptr, *CmbGmrk2 = nullptr, *CmbMl = nullptr, *CmbBrm = nullptr,
                 *CmbAraci = nullptr, *CmbPr = nullptr;
    ui::TextBox *TxtYukAdr = nullptr, *TxtBosAdr = nullptr, *CmbGmrkAdr1 = nullptr, *CmbGmrkAdr2 = nullptr,
                *TxtMsf = nullptr, *TxtMktr = nullptr, *TxtMktrKg = nullptr, *TxtBrmFyt = nullptr, *TxtTutar = nullptr;
    ui::Button *StyleButon4 = nullptr, *StyleButon6 = nullptr, *Command4 = nullptr, *BtnEkle = nullptr,
               *Command1 = nullptr;
    ui::DatePicker *DTC = nullptr, *DTV = nullptr, *DtBos = nullptr;
    ui::CheckBox* ChkBos = nullptr;
    ui::OptionButton *OpGon = nullptr, *OpAl = nullptr, *OpAr = nullptr;
    ui::FlexGrid* GRID1 = nullptr;
    // The grid row in the editor and the delivery addresses' ids.
    ui::HiddenBox *TxtRow = nullptr, *TxtAdr1 = nullptr, *TxtAdr2 = nullptr;
};

class LoadLines {
public:
    explicit LoadLines(SEFERTANIM& window) : w(window) {}
    // The load page's controls, handed over once the window placed them.
    void takeControls(const LineControls& controls) { ctl = controls; }
    const LineControls& controls() const { return ctl; }
    // Hooked in by the window's constructor: the editor's fields, then the lines.
    void connectLineFields();
    void connectLoadLines();

    // ---- the editor's fields and pickers (loadlines_fields.cpp) ----
    // One place side of the load-line editor: a place box (a country or customs
    // area, by name) and its city box. Both sides behave alike; they differ in
    // the order of their lists and where Enter leads.
    struct PlaceSide {
        ui::ComboBox* place = nullptr;
        ui::ComboBox* city = nullptr;
    };
    PlaceSide LoadingSide, UnloadingSide;   // CmbYuk/CmbYukIlce and CmbBos/CmbBosIlce
    // Leaving a place box: an unknown place may be added (asked, with full
    // rights only); the city list becomes the place's cities, the typed city kept.
    void checkPlace(const PlaceSide& side);
    // Leaving a city box: the longest distance of earlier lines between the same
    // places and cities into TxtMsf; silent when nothing is found or a step fails.
    void suggestDistance();
    // Entering a customs box: its list rebuilt from the offices used at the
    // place, the text kept. Leaving it: the office's earlier address.
    void fillCustomsList(ui::ComboBox* customs, const ui::ComboBox* place);
    void suggestCustomsAddress(const ui::ComboBox* customs, ui::TextBox* address);
    // Entering the container type: the list rebuilt, the text trimmed.
    void fillContainerTypes();
    // Goods and unit lists (filled at the first focus, again at a focus or an
    // activation after another window wrote their table), the goods-group
    // refusal and the weight and amount worked out on leaving the unit.
    void fillGoodsList();
    void refuseGoodsGroup();
    // A goods name typed (the items begin with their codes): the first item of
    // that name, in the list's order, takes its place; nothing else changes.
    void completeGoodsName();
    void fillUnitList();
    quint64 GoodsFilledAt = 0, UnitsFilledAt = 0;   // db::tableChanges when filled
    void unitLeft();
    // Whether a goods text names a goods group: its first six characters trimmed
    // are fewer than five.
    static bool isGoodsGroup(const QString& goodsText);
    // The five number boxes of the load line, each checked on leaving.
    void quantityLeft();
    void refuseQuantity(bool quantityItself);
    void weightLeft();
    void priceLeft();
    // The amount step; false when it refused the amount (the box set to 0).
    bool amountLeft();
    void distanceLeft();
    // Sets core::formats().CurrentFormat from a currency text: "YTL", "USD",
    // "EURO" give the local, first and second foreign amount patterns; any other
    // text leaves it.
    static void selectCurrencyFormat(const QString& currency);
    // Pickers: goods (MALLIST, "SFT"), carnets (KARNELIST), the sender's and the
    // receiver's delivery addresses (ADRESLIST, "SFTYUK" / "SFTBOS").
    void Command4Click();
    void Command5Click();
    void StyleButon4Click();
    void StyleButon6Click();

    // ---- adding, picking and removing a line (loadlines.cpp) ----
    // "Ekle": the editor checked, its places resolved (missing cities and the
    // route added), the line written into its grid row and the editor cleared.
    void BtnEkleClick();
    // A click on GRID1: the current row's line into the editor, the editing
    // buttons locked while it is invoiced.
    void GRID1Click();
    // "Sil": the current row taken out of the shipment (a saved line deleted at once).
    void Command1Click();

    // ---- a line typed into the editor and not added ----
    // Noted whenever the program fills the editor (emptied for a new line or
    // shipment, a picked line shown): a line half typed since then (the
    // clerk's own keys or list choice in a party, place, customs, goods or
    // figure box, reading otherwise than noted) is what "Çıkış", "Yeni",
    // "Yeni Yük" and loading another shipment ask about. A save leaves it: it saves the
    // grid's lines, not the editor's.
    void noteEditorShown();
    bool editorHoldsTyping() const;

private:
    // "Ekle" runs its steps in a helper of its own (lineadding.h).
    friend class shipment::lineadd::LineAdding;
    void openAddresses(const ui::ComboBox* party, const QString& tag);
    // The amount rule: price x quantity, or x weight without a quantity, in
    // CurrentFormat; false when a box is no number (nothing more written).
    bool applyAmountRule();
    // Whether the line is priced by weight: no quantity (empty or 0, as the
    // quantity step leaves an empty box) and a weight other than 0.
    bool pricedByWeight() const;
    // Set while Enter in the amount moves on after running the amount step itself.
    bool skipAmountStep_ = false;
    // Set when the amount step refused the amount, until the amount box changes:
    // "Ekle" does not take the line meanwhile.
    bool amountRefused_ = false;
    // A picked line's address column into the id box and the shown code.
    void showLineAddress(const QString& idText, ui::TextBox* idBox, ui::TextBox* shown);
    // The editor's boxes that make a line, as read for the comparison above.
    QStringList editorReads() const;
    void watchEditorTyping();
    QStringList shownEditor_;
    bool editorTyped_ = false;

    SEFERTANIM& w;
    LineControls ctl;
};

}  // namespace shipment::entry
