// The header fields of the shipment entry window: the transport type, the
// dispatch date with the dates and rates that follow it, the rate boxes, the
// Enter chain of the carnet, container and position boxes, and the debtor
// options of the load-line editor. The vehicle, driver and party fields are in
// headfields_parties.cpp; both are HeadFields, hooked in by connectHeaderFields.

#include <QLineEdit>

#include "core/context.h"
#include "core/dayrates.h"
#include "platform/forms/forms.h"
#include "platform/text/format.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/entry/daychosen.h"

using shipment::entry::HeadFields;

namespace {

// A stored rate of the day: four decimals, a fifth only when it is not zero.
const QString kStoredRatePattern = QStringLiteral("###,##0.0000#");

// A rate box as the number it reads (its text where it reads none).
QString rateRead(const ui::TextBox* box) {
    const QString t = box->text().trimmed();
    const std::optional<double> rate = text::parseNumber(t);
    return rate ? text::formatNumber(*rate, kStoredRatePattern) : t;
}

}  // namespace

void HeadFields::connectHeaderFields() {
    // ---- transport type: completing combo, Enter (and Right arrow) on to the container number ----
    ctl.CmbTasTur->setSuccessor(ctl.TxtKnt);
    ctl.CmbTasTur->onLostFocus = [this] { w.DOLDUR(); };

    // ---- dispatch date: typed, or a day chosen in the calendar (the day shown too) ----
    ctl.DtIrs->onChange = [this] {
        if (!w.programDate_) DtIrsChosen();
    };
    shipment::entry::onDayChosen(ctl.DtIrs, &w, [this] { ui::trap([this] { DtIrsChosen(); }); });

    // ---- rates ----
    ctl.TxtDvz1Kur->setSelectOnFocus(false);
    ctl.TxtDvz2Kur->setSelectOnFocus(false);
    ctl.TxtDvz1Kur->onLostFocus = [this] { checkRate(ctl.TxtDvz1Kur, true); };
    ctl.TxtDvz2Kur->onLostFocus = [this] { checkRate(ctl.TxtDvz2Kur, false); };
    for (ui::TextBox* box : {ctl.TxtDvz1Kur, ctl.TxtDvz2Kur})
        QObject::connect(box, &QLineEdit::textEdited, box, [this] { ratesTyped_ = true; });

    // ---- carnet, container and position: 20 characters, Enter along the header ----
    for (ui::TextBox* box : {ctl.TxtKnt, ctl.TxtKSNo, ctl.TxtPozNo}) box->setSelectOnFocus(false);
    ctl.TxtPozNo->setSuccessor(ctl.TxtIrs);
    ctl.TxtIrs->setSuccessor(ctl.CmbTasTur);
    ctl.TxtKnt->setSuccessor(ctl.TxtKSNo);
    ctl.TxtKSNo->setSuccessor(ctl.CmbKBilg);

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
    const QDate day = ctl.DtIrs->value();
    for (ui::DatePicker* d : {w.DtSefer, w.DtMsrf, w.DtVade}) w.setDateByProgram(d, day);
    w.setDateByProgram(w.DtBos, day.addDays(7));
    const std::pair<ui::TextBox*, QString> rates[] = {{ctl.TxtDvz1Kur, QStringLiteral("USD")},
                                                      {ctl.TxtDvz2Kur, QStringLiteral("EURO")}};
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

void HeadFields::noteShownDayAndRates() {
    noteShownDay();
    shownUsd_ = rateRead(ctl.TxtDvz1Kur);
    shownEuro_ = rateRead(ctl.TxtDvz2Kur);
    ratesTyped_ = false;
}

void HeadFields::noteShownDay() { shownDay_ = ctl.DtIrs->value(); }

bool HeadFields::dayOrRatesChanged() const {
    return ctl.DtIrs->value() != shownDay_ ||
           (ratesTyped_ && (rateRead(ctl.TxtDvz1Kur) != shownUsd_ || rateRead(ctl.TxtDvz2Kur) != shownEuro_));
}
