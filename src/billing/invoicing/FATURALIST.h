#pragma once
// "Fatura Listesi": the posted invoices of a date range, narrowed by account,
// kind and a range of numbers, with a total per currency. A click on an
// invoice opens it in CARI. CARI's "Fatura Aç" opens it, without a rights
// check: its one write is the user's own printer choice.
//
//   FATURALIST.cpp          controls, activation, the list (FILTRELE, GRD1DZN), the click
//   FATURALIST_export.cpp   the print panel: "Gönder" (FtrListYD.xls) and "Yzc.Kaydet"
#include <QDate>
#include <array>
#include <optional>

#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/form.h"

class FATURALIST : public ui::Form {
public:
    FATURALIST();

    ui::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    ui::DatePicker *DtBas, *DtBit;
    ui::TextBox *TxtFtrBas, *TxtFtrBit;
    ui::ComboBox *CmbHspAd, *Cmbİslm;
    ui::Button *BtnAra, *BtnYzdr, *BtnHelp, *CIK;
    ui::FlexGrid* GRID1;
    ui::Label *Label7, *Label8, *Label9, *Label10;
    ui::TextBox *TxtYtlTplm, *TxtDvz1Tplm, *TxtDvz2Tplm;
    // The print panel, hidden until "Yazdır".
    ui::Frame* Frames2;
    ui::Label* Label11;
    ui::ComboBox* CmbYzc;
    ui::OptionButton *OpYzdr, *OpExc;
    ui::Button *StyleButon6, *StyleButon7, *StyleButon5;   // "Gönder", "Yzc.Kaydet", "Çıkış"

    // The invoices the filters select into GRID1, then GRD1DZN.
    void FILTRELE();
    // Headings, widths and alignments of GRID1, and the three totals.
    // Widens the window to show every column of its grid and the pixels its
    // columns cut of their cells, as far as the area allows.
    void fitToColumns(int cutPixels);
    void GRD1DZN();
    // What the list's end shows of its rows, taken as they come (FATURALIST.cpp).
    class Tally;
    // "Gönder": the list into FtrListYD.xls, printed or shown.
    void exportList();
    // "Yzc.Kaydet": the printer box remembered for the user.
    void savePrinter();

    // The form key of the remembered printer.
    static const QString PrinterKey;

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void placeControls();
    // GRD1DZN with the totals and the widest figures already taken.
    void layOut(const Tally& tally);
    void gridClick();

    // What a read listed: the filters, the formats and the tables' write counts.
    // A return to the window with all of them unchanged reads nothing again.
    struct Listing {
        QString database;
        QDate from, to;
        QString account, kind, fromNumber, toNumber;
        QString local, usd, euro;
        std::array<quint64, 4> writes{};
        bool operator==(const Listing&) const = default;
    };
    Listing listingNow() const;
    std::optional<Listing> listed_;
    // The account titles' list, as of this write count of the cards.
    std::optional<std::pair<QString, quint64>> titlesOf_;
};
