#pragma once
// The header of the shipment entry window: the transport type, the dispatch
// date with the dates and rates that follow it, the rate boxes, the Enter chain
// of the header boxes and the debtor options (headfields.cpp); the vehicle,
// driver and party fields with their lists and checks (headfields_parties.cpp).
// The window owns it, hands it the header's controls (HeadControls) and hooks
// it in from its constructor; the party boxes of the load page, the fuel
// options and the other dates it sets it reaches through the window.
#include <QDate>
#include <QString>
#include <optional>

class SEFERTANIM;
namespace ui { class ComboBox; class DatePicker; class HiddenBox; class TextBox; }

namespace shipment::entry {

// The header's controls the part works on: the transport type, vehicle,
// trailer and driver, the carnet, container and position, the dispatch date
// and the shipment's rates.
struct HeadControls {
    ui::ComboBox *CmbTasTur = nullptr, *CmbPlk = nullptr, *CmbPlk2 = nullptr, *CmbSfr = nullptr, *CmbKBilg = nullptr;
    ui::TextBox *TxtIrs = nullptr, *TxtKnt = nullptr, *TxtKSNo = nullptr, *TxtPozNo = nullptr;
    ui::TextBox *TxtDvz1Kur = nullptr, *TxtDvz2Kur = nullptr;
    ui::DatePicker* DtIrs = nullptr;
};

class HeadFields {
public:
    explicit HeadFields(SEFERTANIM& window) : w(window) {}
    // The header's controls, handed over once the window placed them.
    void takeControls(const HeadControls& controls) { ctl = controls; }
    // Hooked in by the window's constructor (the party fields with it).
    void connectHeaderFields();

    // The text CmbPlk held when it last got the focus with a text: the plate
    // check puts it back when it refuses a vehicle.
    QString PreviousPlate;
    // The driver "Şoför" held when the focus came to it: kept when a plate is typed there.
    QString DriverOnFocus;
    // Whether the last plate-list fill found more live vehicles than
    // PlateListLimit (1) and left the list empty, or filled it (0); none before.
    std::optional<int> PlateListTooLong;
    static constexpr int PlateListLimit = 1000;
    // The dispatch-date steps, run when the user changes DtIrs.
    void DtIrsChosen();
    // The tractor plate check (leaving CmbPlk), the trailer check (CmbPlk2) and the driver check (CmbSfr).
    void CmbPlkCheck();
    void CmbPlk2Check();
    void CmbSfrCheck();
    // Asked before a name no driver has opens the driver card (%1: the name),
    // "Tamam" or "İptal".
    static const QString NewDriverQuestion;
    // The party lookup of the sender (leaving CmbGon) and the receiver (CmbAl),
    // and the intermediary check (leaving CmbAraci).
    void CmbGonCheck();
    void CmbAlCheck();
    void CmbAraciCheck();
    // The fuel options of the vehicle kind, as the loader and the plate check set
    // them; whether "Firma Aracı" can be chosen is the plate check's own step.
    void switchFuelOptions();
    // A typed title no live card has, handed to the account picker (or the card) by tag.
    void handTitleOver(ui::ComboBox* field, const QString& tag);

    // ---- the dispatch date and the rates a load, "Yeni" or a close would drop ----
    // Noted as the window shows a stored or empty shipment (with the window's
    // nothingUnsaved); the date also whenever the program writes it (a picked
    // load line brings its own). A rate counts once the clerk typed in its box
    // (the program's writes, the dashboard's rate among them, do not) and
    // compares as the number it reads, so the box's formatting changes nothing.
    void noteShownDayAndRates();
    void noteShownDay();
    // Whether the clerk changed the date or a rate since.
    bool dayOrRatesChanged() const;

private:
    void connectPartyFields();
    void checkRate(ui::TextBox* box, bool usd);
    void fillPlateList(ui::ComboBox* field);
    void fillDriverList();
    void fillTitleList(ui::ComboBox* field);
    void checkPlate(ui::ComboBox* field, const QString& tag, bool tractor);
    void lookUpParty(ui::ComboBox* field, ui::HiddenBox* address, ui::ComboBox* country, ui::ComboBox* city,
                     const QString& tag);

    SEFERTANIM& w;
    HeadControls ctl;
    QDate shownDay_;
    QString shownUsd_, shownEuro_;
    // Set by the clerk's keys in a rate box since the rates were noted.
    bool ratesTyped_ = false;
    // Set by Enter in "Şoför", taken by the driver check of the leave it brings.
    bool driverLeftByEnter_ = false;
};

}  // namespace shipment::entry
