// The header fields of the shipment entry window: the transport type, the
// dispatch date with the dates and rates that follow it, the rate boxes, the
// Enter chain of the carnet, container and position boxes, and the debtor
// options of the load-line editor. The vehicle, driver and party fields are in
// headfields_parties.cpp; both are HeadFields, hooked in by connectHeaderFields.

#include "company/windows.h"
#include "core/context.h"
#include "core/dayrates.h"
#include "platform/forms/forms.h"
#include "platform/text/format.h"
#include "shipment/entry/SEFERTANIM.h"

using shipment::entry::HeadFields;

namespace {

// A stored rate of the day: four decimals, a fifth only when it is not zero.
const QString kStoredRatePattern = QStringLiteral("###,##0.0000#");

}  // namespace

void HeadFields::connectHeaderFields() {
    // ---- transport type: completing combo, Enter (and Right arrow) on to the container number ----
    w.CmbTasTur->setSuccessor(w.TxtKnt);
    w.CmbTasTur->onLostFocus = [this] { w.DOLDUR(); };

    // ---- dispatch date: typed, or a day chosen in the calendar (the day shown too) ----
    w.DtIrs->onChange = [this] {
        if (!w.programDate_) DtIrsChosen();
    };
    company::onDayChosen(w.DtIrs, &w, [this] { ui::trap([this] { DtIrsChosen(); }); });

    // ---- rates ----
    w.TxtDvz1Kur->setSelectOnFocus(false);
    w.TxtDvz2Kur->setSelectOnFocus(false);
    w.TxtDvz1Kur->onLostFocus = [this] { checkRate(w.TxtDvz1Kur, true); };
    w.TxtDvz2Kur->onLostFocus = [this] { checkRate(w.TxtDvz2Kur, false); };

    // ---- carnet, container and position: 20 characters, Enter along the header ----
    for (ui::TextBox* box : {w.TxtKnt, w.TxtKSNo, w.TxtPozNo}) box->setSelectOnFocus(false);
    w.TxtPozNo->setSuccessor(w.TxtIrs);
    w.TxtIrs->setSuccessor(w.CmbTasTur);
    w.TxtKnt->setSuccessor(w.TxtKSNo);
    w.TxtKSNo->setSuccessor(w.CmbKBilg);

    // ---- debtor: the intermediary firm's combo only while "Aracı Firma" is chosen ----
    w.OpGon->setValue(true);
    w.CmbAraci->setEnabled(false);
    for (ui::OptionButton* option : {w.OpGon, w.OpAl, w.OpAr})
        option->onClick = [this] { w.CmbAraci->setEnabled(w.OpAr->value()); };

    connectPartyFields();
}

void HeadFields::DtIrsChosen() {
    // A company database that cannot be opened stops here, before any date moves.
    core::companyDb();
    const QDate day = w.DtIrs->value();
    for (ui::DatePicker* d : {w.DtSefer, w.DtMsrf, w.DtVade}) w.setDateByProgram(d, day);
    w.setDateByProgram(w.DtBos, day.addDays(7));
    const std::pair<ui::TextBox*, QString> rates[] = {{w.TxtDvz1Kur, QStringLiteral("USD")},
                                                      {w.TxtDvz2Kur, QStringLiteral("EURO")}};
    for (const auto& [box, currency] : rates)
        if (const std::optional<double> rate = core::storedSellingRate(currency, day))
            box->setText(text::formatNumber(*rate, kStoredRatePattern));
}

void HeadFields::checkRate(ui::TextBox* box, bool usd) {
    if (const std::optional<double> rate = text::parseNumber(box->text().trimmed())) {
        box->setText(text::formatNumber(*rate, core::RatePattern));
        return;
    }
    // No number: the dashboard's rate of the same currency, without a word.
    if (const std::optional<core::DayRates> day = core::dayRates()) box->setText(usd ? day->usd : day->euro);
}
