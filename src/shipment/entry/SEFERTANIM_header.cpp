// The header fields of the shipment entry window: the transport type, the
// dispatch date with the dates and rates that follow it, the rate boxes, the
// Enter chain of the carnet, container and position boxes, and the debtor
// options of the load-line editor. The vehicle, driver and party fields are in
// SEFERTANIM_parties.cpp; both are hooked in by connectHeaderFields.

#include "company/windows.h"
#include "core/context.h"
#include "core/dayrates.h"
#include "platform/forms/forms.h"
#include "platform/text/format.h"
#include "shipment/entry/SEFERTANIM.h"

namespace {

// A stored rate of the day: four decimals, a fifth only when it is not zero.
const QString kStoredRatePattern = QStringLiteral("###,##0.0000#");

}  // namespace

void SEFERTANIM::connectHeaderFields() {
    // ---- transport type: completing combo, Enter (and Right arrow) on to the container number ----
    CmbTasTur->setSuccessor(TxtKnt);
    CmbTasTur->onLostFocus = [this] { DOLDUR(); };

    // ---- dispatch date: typed, or a day chosen in the calendar (the day shown too) ----
    DtIrs->onChange = [this] {
        if (!programDate_) DtIrsChosen();
    };
    company::onDayChosen(DtIrs, this, [this] { ui::trap([this] { DtIrsChosen(); }); });

    // ---- rates ----
    TxtDvz1Kur->setSelectOnFocus(false);
    TxtDvz2Kur->setSelectOnFocus(false);
    TxtDvz1Kur->onLostFocus = [this] { checkRate(TxtDvz1Kur, true); };
    TxtDvz2Kur->onLostFocus = [this] { checkRate(TxtDvz2Kur, false); };

    // ---- carnet, container and position: 20 characters, Enter along the header ----
    for (ui::TextBox* box : {TxtKnt, TxtKSNo, TxtPozNo}) box->setSelectOnFocus(false);
    TxtPozNo->setSuccessor(TxtIrs);
    TxtIrs->setSuccessor(CmbTasTur);
    TxtKnt->setSuccessor(TxtKSNo);
    TxtKSNo->setSuccessor(CmbKBilg);

    // ---- debtor: the intermediary firm's combo only while "Aracı Firma" is chosen ----
    OpGon->setValue(true);
    CmbAraci->setEnabled(false);
    for (ui::OptionButton* option : {OpGon, OpAl, OpAr})
        option->onClick = [this] { CmbAraci->setEnabled(OpAr->value()); };

    connectPartyFields();
}

void SEFERTANIM::DtIrsChosen() {
    // A company database that cannot be opened stops here, before any date moves.
    core::companyDb();
    const QDate day = DtIrs->value();
    for (ui::DatePicker* d : {DtSefer, DtMsrf, DtVade}) setDateByProgram(d, day);
    setDateByProgram(DtBos, day.addDays(7));
    const std::pair<ui::TextBox*, QString> rates[] = {{TxtDvz1Kur, QStringLiteral("USD")},
                                                      {TxtDvz2Kur, QStringLiteral("EURO")}};
    for (const auto& [box, currency] : rates)
        if (const std::optional<double> rate = core::storedSellingRate(currency, day))
            box->setText(text::formatNumber(*rate, kStoredRatePattern));
}

void SEFERTANIM::checkRate(ui::TextBox* box, bool usd) {
    if (const std::optional<double> rate = text::parseNumber(box->text().trimmed())) {
        box->setText(text::formatNumber(*rate, core::RatePattern));
        return;
    }
    // No number: the dashboard's rate of the same currency, without a word.
    if (const std::optional<core::DayRates> day = core::dayRates()) box->setText(usd ? day->usd : day->euro);
}
