// The trip-expense tab beyond its number boxes: the editor's lists (expense
// types, suppliers, document types, countries and their cities), its Enter
// path, the VAT switch and rate, the due date following the document date, and
// the lines of GRID2: "Ekle", picking a line back, "Sil". Lines reach the
// ledger with the shipment's save; only removing a saved line writes at once.
#include <algorithm>

#include "core/catalogue.h"
#include "core/context.h"
#include "core/doorrefusal.h"
#include "core/formats.h"
#include "core/money.h"
#include "core/numbering.h"
#include "core/places.h"
#include "masterdata/accounts/store.h"
#include "masterdata/codes/store_expenses.h"
#include "platform/apperror.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/text/format.h"
#include "platform/text/turkish.h"
#include "platform/text/input.h"
#include "shipment/columns.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/entry/cardkeys.h"
#include "shipment/entry/daychosen.h"
#include "shipment/store_costs.h"

using shipment::entry::ExpenseTab;

using namespace shipment::columns;

namespace shipment::expenselines {

const QString kGeneralExpenses = QStringLiteral("GENEL GİDERLER");
const QString kDefaultDocumentType = QStringLiteral("22   Gider Faturası");

// A box or cell that must hold a number: anything else is a type mismatch.
double mustRead(const QString& text, const QString&) { return core::shownNumber(text); }

// A posting number of a grid cell: empty or "0" names none.
std::optional<qint64> entryOf(const QString& cell) {
    const QString t = cell.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok) throw AppError(err::TypeMismatch, QStringLiteral("Kayıt numarası olmayan hücre: %1").arg(cell));
    if (n == 0) return std::nullopt;
    return n;
}

QDate mustDate(const QString& text) {
    if (const auto d = text::parseDate(text.trimmed())) return *d;
    throw AppError(err::TypeMismatch, QStringLiteral("Tarih olmayan hücre: %1").arg(text));
}

// The expense type as the list and the grid show it: the code padded to five,
// "-   ", the name.
QString expenseTypeText(const codes::store::ExpenseType& t) {
    return QString::number(t.Masraf_Kod).leftJustified(5, QLatin1Char(' ')) + QStringLiteral("-   ") + t.Masraf_Tanim;
}

// The item a typed name stands for: the first whose name (after the code)
// begins with it; the code itself the box's own completion finds.
QString itemOfTypedName(const ui::ComboBox* box, const QString& typed) {
    const QString name = typed.trimmed();
    if (name.isEmpty() || box->listIndex() >= 0) return {};
    for (int i = 0; i < box->listCount(); ++i) {
        const QString item = box->list(i);
        const qsizetype dash = item.indexOf(QStringLiteral("-   "));
        if (dash >= 0 && text::startsWithNoCase(item.mid(dash + 4), name)) return item;
    }
    return {};
}

}  // namespace shipment::expenselines

namespace expenselines = shipment::expenselines;

void ExpenseTab::connectExpenseLines() {
    // ---- lists: read once per opening, on the first focus ----
    ctl.CmbMasraf->onGotFocus = [this] { fillExpenseTypes(); };
    // The items begin with their codes: a name typed is completed by Enter or
    // when the box is left.
    const auto completeTypedName = [this] {
        if (const QString item = expenselines::itemOfTypedName(ctl.CmbMasraf, ctl.CmbMasraf->text()); !item.isEmpty())
            ctl.CmbMasraf->setText(item);
    };
    ctl.CmbMasraf->onKeyPress = [completeTypedName](int& key) {
        if (key == 13) completeTypedName();
    };
    ctl.CmbMasraf->onLostFocus = completeTypedName;
    ctl.CmbAlFrm->onGotFocus = [this] { fillExpenseSuppliers(); };
    // A supplier's title several live cards have: the clerk chooses the card.
    ctl.CmbAlFrm->onLostFocus = [this] {
        if (shipment::entry::cardkeys::needsChoice(ctl.CmbAlFrm))
            shipment::entry::cardkeys::chooseCard(ctl.CmbAlFrm, QStringLiteral("SfrAlFrm"));
    };
    ctl.CmbEvrTur->onGotFocus = [this] { fillDocumentTypes(); };
    ctl.CmbYer1->onGotFocus = [this] { fillExpenseCountries(); };
    ctl.CmbYer1->onLostFocus = [this] { fillExpenseCities(); };

    // ---- Enter along the line ----
    ctl.CmbMasraf->setSuccessor(ctl.TxtLt);
    ctl.CmbAlFrm->setSuccessor(ctl.TxtEvrNo);
    ctl.CmbEvrTur->setSuccessor(ctl.CmbYer1);
    ctl.CmbPrBrm->setSuccessor(ctl.CmbAlFrm);
    ctl.CmbPrBrm->setKeys(ui::ComboKeys::None);
    ctl.CmbKdv->setKeys(ui::ComboKeys::None);
    ctl.CmbYer2->setEnterMoves(false);
    // The country leads to the rate while the line carries VAT, else to the city.
    ctl.CmbYer1->onKeyPress = [this](int& key) {
        if (key != 13) return;
        key = 0;
        (ctl.Check2->value() == 1 ? static_cast<QWidget*>(ctl.CmbKdv) : ctl.CmbYer2)->setFocus(Qt::OtherFocusReason);
    };
    // The rate hands on to the VAT amount and sends it an Enter, which goes on to the city.
    ctl.CmbKdv->onKeyPress = [this](int& key) {
        if (key != 13) return;
        key = 0;
        ctl.TxtKdvTtr->setFocus(Qt::OtherFocusReason);
        ui::postKey(nullptr, Qt::Key_Return);
    };

    // ---- VAT ----
    ctl.Check2->onClick = [this] { Check2Click(); };
    ctl.CmbKdv->onLostFocus = [this] { splitExpenseVat(); };

    // ---- the due date follows a document date the user changes ----
    ctl.DtMsrf->onChange = [this] {
        if (!w.programDate_) w.setDateByProgram(ctl.DtVade, ctl.DtMsrf->value());
    };
    shipment::entry::onDayChosen(ctl.DtMsrf, &w, [this] { ui::trap([this] { w.setDateByProgram(ctl.DtVade, ctl.DtMsrf->value()); }); });

    // ---- lines ----
    ctl.BtnEkleMsrf->onClick = [this] { BtnEkleMsrfClick(); };
    ctl.Command2->onClick = [this] { Command2Click(); };
    ctl.GRID2->onClick = [this] { GRID2Click(); };
    ctl.GRID2->onMouseUp = [this](int, int, int, int) { ctl.GRID2->setFlexSelectionMode(1); };
}

// ---- lists ------------------------------------------------------------------------------

void ExpenseTab::fillExpenseTypes() {
    if (ctl.CmbMasraf->listCount() > 0) return;
    codes::store::eachTripExpenseType(core::companyDb(), [this](const codes::store::ExpenseType& t) {
        ctl.CmbMasraf->addItem(expenselines::expenseTypeText(t));
    });
}

void ExpenseTab::fillExpenseSuppliers() {
    if (ctl.CmbAlFrm->listCount() > 0) return;
    ui::Hourglass busy;
    ctl.CmbAlFrm->addItem(expenselines::kGeneralExpenses);
    accounts::store::eachLiveTitle(core::companyDb(), [this](const QString& title) { ctl.CmbAlFrm->addItem(title); });
}

void ExpenseTab::fillDocumentTypes() {
    if (ctl.CmbEvrTur->listCount() > 0) return;
    core::eachDocumentTypeText(core::companyDb(), [this](const QString& t) { ctl.CmbEvrTur->addItem(t); });
}

void ExpenseTab::fillExpenseCountries() {
    if (ctl.CmbYer1->listCount() > 0) return;
    core::eachPlaceName(core::companyDb(), false, [this](const QString& name) { ctl.CmbYer1->addItem(name); });
}

void ExpenseTab::fillExpenseCities() {
    // Read whole before the list changes: a failed read leaves the old list.
    QStringList cities;
    core::eachCityNameOfCountryName(core::companyDb(), ctl.CmbYer1->text().trimmed(),
                                    [&cities](const QString& name) { cities << name; });
    const QString typed = ctl.CmbYer2->text();
    ctl.CmbYer2->clearList();
    ctl.CmbYer2->addItems(cities);
    ctl.CmbYer2->setText(typed);
}

// ---- VAT ----------------------------------------------------------------------------------

void ExpenseTab::Check2Click() {
    if (ctl.TxtMsrfTtr->text().trimmed().isEmpty()) {
        // Unticking runs this again, which stops here too.
        ctl.Check2->setValue(0);
        return;
    }
    w.Lines.selectCurrencyFormat(ctl.CmbPrBrm->text());
    const QString pattern = core::formats().CurrentFormat;
    if (ctl.Check2->value() != 1) {
        ctl.CmbKdv->setEnabled(false);
        ctl.TxtKdvTtr->setEnabled(false);
        ctl.CmbKdv->setText(QStringLiteral("0"));
        ctl.TxtKdvTtr->setText(text::formatNumber(0, pattern));
        return;
    }
    ctl.CmbKdv->setEnabled(true);
    ctl.CmbKdv->setText(QStringLiteral("18"));
    ctl.TxtKdvTtr->setEnabled(true);
    splitExpenseVat();
}

void ExpenseTab::splitExpenseVat() {
    w.Lines.selectCurrencyFormat(ctl.CmbPrBrm->text());
    const QString pattern = core::formats().CurrentFormat;
    if (const auto amountRead = text::parseNumber(ctl.TxtMsrfTtr->text().trimmed())) {
        const double amount = core::roundToPattern(*amountRead, pattern);
        ctl.TxtMsrfTtr->setText(text::formatNumber(amount, pattern));
        if (const auto rateRead = text::parseNumber(ctl.CmbKdv->text().trimmed())) {
            const double rate = core::roundToPattern(*rateRead, pattern);
            ctl.CmbKdv->setText(text::formatNumber(rate, pattern));
            const double vat = core::roundToPattern(amount - amount / (rate / 100 + 1), pattern);
            ctl.TxtKdvTtr->setText(text::formatNumber(vat, pattern));
            return;
        }
    }
    // The amount goes back to 0; a bad rate stays for the user to see.
    if (!ctl.TxtMsrfTtr->text().isEmpty()) ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz"));
    ctl.TxtMsrfTtr->setText(text::formatNumber(0, pattern));
}

// ---- "Ekle" -------------------------------------------------------------------------------

void ExpenseTab::BtnEkleMsrfClick() {
    if (!w.fullRights()) return;
    if (!expenseLineAccepted()) return;
    if (ctl.CmbEvrTur->text().trimmed().isEmpty()) ctl.CmbEvrTur->setText(expenselines::kDefaultDocumentType);

    // Everything is settled before a number is drawn or a cell written: a
    // refused line (a full grid, a box that is no number) uses no number.
    const int row = expenseLineRow();
    writeExpenseLine(row);
    clearExpenseEditor();
    w.MSRFHSP();
}

// The editor's boxes checked before anything is written; false (the focus on
// the box at fault) when one is refused.
bool ExpenseTab::expenseLineAccepted() {
    if (ctl.CmbMasraf->text().isEmpty()) {
        ui::msgBox(QStringLiteral("Lütfen Masraf Bilgisini Giriniz"));
        ctl.CmbMasraf->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (ctl.TxtMsrfTtr->text().isEmpty() || expenselines::mustRead(ctl.TxtMsrfTtr->text(), QStringLiteral("tutar")) == 0) {
        ui::msgBox(QStringLiteral("Lütfen Tutar Bilgisini Giriniz"));
        ctl.TxtMsrfTtr->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Money and texts that could stand on paper, each refused at its box: a
    // VAT box that holds no number, a VAT off net x rate by more than 1,00, a
    // text longer than its column.
    const auto refuseAt = [](const QString& message, QWidget* box) {
        ui::msgBox(message);
        box->setFocus(Qt::OtherFocusReason);
        return false;
    };
    const auto grossRead = text::parseNumber(ctl.TxtMsrfTtr->text().trimmed());
    if (const auto no = core::amountRefusal(grossRead)) return refuseAt(*no, ctl.TxtMsrfTtr);
    // The VAT is posted as the paper states it (a receipt may mix rates): only
    // its bounds are held, not its agreement with the rate.
    if (ctl.Check2->value() == 1) {
        const auto vatRead = text::parseNumber(ctl.TxtKdvTtr->text().trimmed());
        if (const auto no = core::vatRefusal(vatRead, *grossRead)) return refuseAt(*no, ctl.TxtKdvTtr);
        const auto rateRead = text::parseNumber(ctl.CmbKdv->text().trimmed());
        if (const auto no = core::vatRateRefusal(rateRead)) return refuseAt(*no, ctl.CmbKdv);
    }
    // Litres and kilometres: an empty box is none; otherwise from 0 and within their columns.
    const struct { ui::TextBox* box; const char* message; } counts[] = {
        {ctl.TxtLt, "Miktar Geçersiz. Lütfen Kontrol Ediniz."}, {ctl.TxtKm, "Km Geçersiz. Lütfen Kontrol Ediniz."}};
    for (const auto& count : counts) {
        const QString typed = count.box->text().trimmed();
        if (typed.isEmpty()) continue;
        if (core::sizeRefusal(text::parseNumber(typed))) return refuseAt(QString::fromUtf8(count.message), count.box);
    }
    const struct { QString typed; QWidget* box; const char* label; } texts[] = {
        {ctl.TxtEvrNo->text(), ctl.TxtEvrNo, "Evrak No."}, {ctl.CmbAlFrm->text(), ctl.CmbAlFrm, "Firma"},
        {ctl.CmbYer1->text(), ctl.CmbYer1, "Ülke"}, {ctl.CmbYer2->text(), ctl.CmbYer2, "Şehir"}};
    for (const auto& t : texts)
        if (!text::forColumn(t.typed, text::UndeclaredColumnSize))
            return refuseAt(QString::fromUtf8(t.label) +
                                QStringLiteral(" En Fazla %1 Karakter Olabilir.").arg(text::UndeclaredColumnSize),
                            t.box);
    return true;
}

// The row the line goes into: the one being changed (TxtRow2), or the first free one.
int ExpenseTab::expenseLineRow() {
    if (!ctl.TxtRow2->text().isEmpty()) {
        bool ok = false;
        const int row = ctl.TxtRow2->text().trimmed().toInt(&ok);
        if (!ok || row < 1 || row >= ctl.GRID2->Rows())
            throw AppError(err::SubscriptOutOfRange, QStringLiteral("GRID2 tablosunda %1. satır yok").arg(ctl.TxtRow2->text()));
        return row;
    }
    return w.freeRow(ctl.GRID2, grid2::Date);
}

// The editor's line into the row, a document number drawn for a line without one.
void ExpenseTab::writeExpenseLine(int row) {
    w.Lines.selectCurrencyFormat(ctl.CmbPrBrm->text());
    const QString pattern = core::formats().CurrentFormat;
    const double amount = core::roundToPattern(expenselines::mustRead(ctl.TxtMsrfTtr->text(), QStringLiteral("tutar")), pattern);
    const bool withVat = ctl.Check2->value() == 1;
    const double vat =
        withVat ? core::roundToPattern(expenselines::mustRead(ctl.TxtKdvTtr->text(), QStringLiteral("KDV tutarı")), pattern) : 0;

    if (ctl.TxtEvrNo->text().trimmed().isEmpty())
        ctl.TxtEvrNo->setText(QStringLiteral("K") + QString::number(core::NextDocumentNumber(core::companyDb(), QStringLiteral("K"), true)));
    if (ctl.TxtKm->text().trimmed().isEmpty()) ctl.TxtKm->setText(QStringLiteral("0"));

    const std::pair<int, QString> cells[] = {
        {grid2::Date, text::displayDate(ctl.DtMsrf->value())},
        {grid2::Type, ctl.CmbMasraf->text()},
        {grid2::Supplier, ctl.CmbAlFrm->text()},
        {grid2::Quantity, ctl.TxtLt->text()},
        {grid2::Document, ctl.TxtEvrNo->text()},
        {grid2::Gross, text::formatNumber(amount, pattern)},
        {grid2::Currency, ctl.CmbPrBrm->text()},
        {grid2::DocumentType, ctl.CmbEvrTur->text()},
        {grid2::DueDate, text::displayDate(ctl.DtVade->value())},
        {grid2::VatRate, withVat ? ctl.CmbKdv->text() : QStringLiteral("0")},
        {grid2::VatAmount, text::formatNumber(vat, pattern)},
        {grid2::Place1, ctl.CmbYer1->text().trimmed()},
        {grid2::Place2, ctl.CmbYer2->text().trimmed()},
        {grid2::Odometer, ctl.TxtKm->text().trimmed()},
        {grid2::PaymentMode, ctl.CmbOd->text().trimmed()},
    };
    // The posting numbers (columns 6, 12, 17) stay: a changed line is rewritten by the next save.
    for (const auto& [col, value] : cells) ctl.GRID2->setTextMatrix(row, col, value);
    shipment::entry::cardkeys::boxToCell(w, ctl.GRID2, row, grid2::Supplier, ctl.CmbAlFrm);
    w.UnsavedChanges = 1;
}

// The editor emptied for the next line: after a changed line its row number
// goes too; after a new one the payment goes back to the cash box. The VAT
// goes with the amount it was of: the switch off, no VAT beside an empty amount.
void ExpenseTab::clearExpenseEditor() {
    const bool changed = !ctl.TxtRow2->text().isEmpty();
    if (changed) {
        ctl.CmbOd->setText(QString());
        for (ui::ComboBox* c : {ctl.CmbMasraf, ctl.CmbAlFrm}) c->setText(QString());
        for (ui::TextBox* b : {ctl.TxtEvrNo, ctl.TxtMsrfTtr, static_cast<ui::TextBox*>(ctl.TxtRow2), ctl.TxtLt}) b->setText(QString());
    } else {
        ctl.CmbOd->setText(QStringLiteral("KASA"));
        for (ui::ComboBox* c : {ctl.CmbMasraf, ctl.CmbAlFrm}) c->setText(QString());
        for (ui::TextBox* b : {ctl.TxtEvrNo, ctl.TxtMsrfTtr, ctl.TxtLt}) b->setText(QString());
    }
    ctl.TxtKdvTtr->setText(text::formatNumber(0, core::formats().LocalAmountFormat));
    ctl.Check2->setValue(0);
    ctl.CmbKdv->setEnabled(false);
    ctl.TxtKdvTtr->setEnabled(false);
    ctl.CmbMasraf->setFocus(Qt::OtherFocusReason);
}

// ---- picking a line -----------------------------------------------------------------------

void ExpenseTab::GRID2Click() {
    const int r = ctl.GRID2->Row();
    if (r < 1 || r >= ctl.GRID2->Rows()) return;
    const auto cell = [&](int col) { return ctl.GRID2->TextMatrix(r, col); };
    w.Lines.selectCurrencyFormat(cell(grid2::Currency));
    if (cell(grid2::Date).isEmpty()) return;
    const QString pattern = core::formats().CurrentFormat;

    ctl.CmbMasraf->setText(cell(grid2::Type));
    ctl.CmbAlFrm->setText(cell(grid2::Supplier));
    shipment::entry::cardkeys::cellToBox(w, ctl.GRID2, r, grid2::Supplier, ctl.CmbAlFrm);
    ctl.TxtLt->setText(cell(grid2::Quantity));
    ctl.TxtEvrNo->setText(cell(grid2::Document));
    ctl.TxtMsrfTtr->setText(cell(grid2::Gross));
    ctl.CmbPrBrm->setText(cell(grid2::Currency));
    ctl.CmbEvrTur->setText(cell(grid2::DocumentType));
    // Set by the program: the line keeps its own due date.
    if (!cell(grid2::DueDate).trimmed().isEmpty())
        w.setDateByProgram(ctl.DtVade, expenselines::mustDate(cell(grid2::DueDate)));
    w.setDateByProgram(ctl.DtMsrf, expenselines::mustDate(cell(grid2::Date)));
    ctl.CmbYer1->setText(cell(grid2::Place1));
    ctl.CmbYer2->setText(cell(grid2::Place2));
    const QString rate = cell(grid2::VatRate);
    if (!rate.trimmed().isEmpty() && expenselines::mustRead(rate, QStringLiteral("KDV oranı")) > 0) {
        ctl.Check2->setValue(1);
        ctl.CmbKdv->setText(rate);
        ctl.TxtKdvTtr->setText(
            text::formatNumber(expenselines::mustRead(cell(grid2::VatAmount), QStringLiteral("KDV tutarı")), pattern));
    } else {
        ctl.Check2->setValue(0);
        ctl.CmbKdv->setText(QStringLiteral("0"));
        ctl.TxtKdvTtr->setText(text::formatNumber(0, pattern));
    }
    ctl.TxtKm->setText(cell(grid2::Odometer));
    ctl.CmbOd->setText(cell(grid2::PaymentMode));
    ctl.TxtRow2->setText(QString::number(r));
}

// ---- "Sil" --------------------------------------------------------------------------------

void ExpenseTab::Command2Click() {
    if (!w.fullRights()) return;
    const int r = ctl.GRID2->Row();
    // A row without a line has nothing to remove: nothing asked, nothing said.
    if (r < 1 || r >= ctl.GRID2->Rows() || ctl.GRID2->TextMatrix(r, grid2::Date).isEmpty()) return;
    if (ui::msgBox(QStringLiteral("Seçili Masraf Sefer Hareketinden Silinecek. Devam Edilsin mi?"), ui::Buttons::YesNo)
        != ui::Answer::Yes)
        return;
    // A saved line leaves the database first, all of it or nothing; only then the grid.
    if (const auto expense = expenselines::entryOf(ctl.GRID2->TextMatrix(r, grid2::ExpenseEntry))) {
        const auto vat = expenselines::entryOf(ctl.GRID2->TextMatrix(r, grid2::VatEntry));
        const auto payment = expenselines::entryOf(ctl.GRID2->TextMatrix(r, grid2::PaymentEntry));
        // The basis changes only with a committed removal.
        if (!core::saveShowingRefusals(&w, [&] {
                w.ShownBasis = shipment::store::removeTripExpense(core::companyDb(), *expense, vat, payment, &w.ShownBasis);
            }))
            return;
    }
    if (ctl.GRID2->Rows() > 2) {
        ctl.GRID2->RemoveItem(r);
        // The current row is the line that moved up, also for the view, so a
        // click on it is a click on that row.
        ctl.GRID2->setRow(std::min(r, ctl.GRID2->Rows() - 1));
    } else {
        // The last slot is kept, emptied, so the grid can take a line again.
        for (int col = 0; col < ctl.GRID2->Cols(); ++col) ctl.GRID2->setTextMatrix(r, col, QString());
    }
    ctl.TxtRow2->setText(QString());
    w.MSRFHSP();
}
