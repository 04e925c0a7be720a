#pragma once
// The shipment list "Sevkiyat Listesi": the load lines of a date range that
// meet the criteria of the filter frame, one grid row per line, ordered by
// shipment number and date, with the totals in YTL, USD and EURO. A double
// click opens the line's shipment in the entry window under the rights of
// "IRSALIYELIST". The list writes nothing. Its methods spread over:
//   SEFERLIST.cpp          controls, load, activation, FILTRELE, DZN, HESAPLA, opening a shipment
//   SEFERLIST_fields.cpp   the filter fields: their lists, the city and container-type refills, Enter chains
//   SEFERLIST_output.cpp   "Excel": the listed rows into the SefListYD workbook
//   SEFERLIST_summary.cpp  "İcmal Grupları": one row per listed trip in the summary window
#include <QDate>
#include <QHash>
#include <QStringList>
#include <optional>
#include <utility>

#include "core/money.h"
#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"
#include "platform/forms/widestcells.h"
#include "shipmentreports/store_list.h"

class SEFERLIST : public ui::Form {
public:
    SEFERLIST();

    ui::Button *BtnFltr, *Command2, *Command3, *Command1, *Command4;
    ui::Frame* Frame1;
    ui::FlexGrid* GRID1;
    ui::Label *Label1, *Label2, *Label3;
    ui::TextBox *TxtMsYtl, *TxtMsUsd, *TxtMsEuro;

    // The filter frame, column by column.
    ui::Label *LblGon, *LblAl, *LblPlk, *LblIrs, *LblMl;
    ui::ComboBox *CmbGon, *CmbAl, *CmbPlk, *CmbMl;
    ui::TextBox* TxtIrs;   // "Karne No."
    ui::Label *LblBas, *LblBit, *LblSfBas, *LblSfBit;
    ui::DatePicker *DTBas, *DTBit;
    ui::TextBox *TxtSfBas, *TxtSfBit;
    ui::Label *LblPozNo, *LblKnt, *LblKBilg, *LblTasTur;
    ui::TextBox *TxtPozNo, *TxtKnt;
    ui::ComboBox* CmbKBilg;
    ui::PlainCombo* CmbTasTur;
    ui::Frame *Frame2, *Frame3;   // hold the two option groups apart
    ui::OptionButton *Option2, *Option3, *Option4;
    ui::Label *LblYuk, *LblYukIlce, *LblBos, *LblBosIlce;
    ui::ComboBox *CmbYuk, *CmbYukIlce, *CmbBos, *CmbBosIlce;
    ui::OptionButton *Option1, *OpGrpjGstr, *OpGrpjGzl;

    // Runs the list's statement with the criteria as they stand and shows the
    // result, then DZN and HESAPLA. A failure is reported; the grid and the
    // totals keep what they had.
    void FILTRELE();
    // Lays GRID1 out: 20 columns with their captions, widths and alignments,
    // widened where a listed cell would be cut (showCellsWhole), the cells'
    // widths as the read measured them.
    void DZN(const ui::WidestCellsAsRead& widest);
    void showCellsWhole(const QList<int>& widest);
    // The three totals of listed rows, each row given by its cells' texts: the
    // YTL amounts, the USD and EURO amounts of rows in that currency, up to
    // the first row without a date. FILTRELE sums them as its rows come.
    struct Totals {
        Totals();
        void add(const QStringList& cells);
        std::optional<core::MoneySum> ytl, usd, euro;
        bool ended = false;
    };
    // The three total boxes.
    void HESAPLA(const Totals& t);

    // The list's default range for a working date: the day before moved back
    // to a Monday or Saturday, the day after moved on to a Saturday or Monday.
    static std::pair<QDate, QDate> defaultRange(const QDate& workDate);

    // The criteria the fields hold. A shipment number or transport type that is
    // not a whole number throws AppError 13.
    shipmentreports::store::ListCriteria criteria() const;

    // How often the list's statement ran since the load (the tests count them).
    int queryRuns() const { return queryRuns_; }

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void openShipment();
    void keepTotalsBelowGrid();
    void placeFilterFields();
    void connectFilterFields();
    void fillGoods();
    void fillPlates();
    void fillCards();
    void fillPlaces();
    void refillCities(bool loading);
    void refillContainerTypes();
    // The goods code of the goods field's text: the code of the listed item
    // the text is, else the text's first word.
    QString goodsCodeOf(const QString& fieldText) const;
    void exportToExcel();
    void showSummary();

    // What the grid was last filled for: the criteria and the write counts of
    // the tables read. An activation reads again only when one of them moved.
    struct ListedFor {
        shipmentreports::store::ListCriteria criteria;
        QList<quint64> writes;
        bool operator==(const ListedFor&) const = default;
    };
    ListedFor listingNow(const shipmentreports::store::ListCriteria& k) const;

    QHash<QString, QString> goodsCodes_;   // goods item text -> its code
    int queryRuns_ = 0;
    std::optional<ListedFor> listed_;
    bool showingInLoad_ = false;   // showing itself inside its load
};
