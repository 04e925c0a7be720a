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
#include "company/windows.h"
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
#include "shipment/store_costs.h"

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

void SEFERTANIM::connectExpenseLines() {
    // ---- lists: read once per opening, on the first focus ----
    CmbMasraf->onGotFocus = [this] { fillExpenseTypes(); };
    // The items begin with their codes: a name typed is completed by Enter or
    // when the box is left.
    const auto completeTypedName = [this] {
        if (const QString item = expenselines::itemOfTypedName(CmbMasraf, CmbMasraf->text()); !item.isEmpty())
            CmbMasraf->setText(item);
    };
    CmbMasraf->onKeyPress = [completeTypedName](int& key) {
        if (key == 13) completeTypedName();
    };
    CmbMasraf->onLostFocus = completeTypedName;
    CmbAlFrm->onGotFocus = [this] { fillExpenseSuppliers(); };
    CmbEvrTur->onGotFocus = [this] { fillDocumentTypes(); };
    CmbYer1->onGotFocus = [this] { fillExpenseCountries(); };
    CmbYer1->onLostFocus = [this] { fillExpenseCities(); };

    // ---- Enter along the line ----
    CmbMasraf->setSuccessor(TxtLt);
    CmbAlFrm->setSuccessor(TxtEvrNo);
    CmbEvrTur->setSuccessor(CmbYer1);
    CmbPrBrm->setSuccessor(CmbAlFrm);
    CmbPrBrm->setKeys(ui::ComboKeys::None);
    CmbKdv->setKeys(ui::ComboKeys::None);
    CmbYer2->setEnterMoves(false);
    // The country leads to the rate while the line carries VAT, else to the city.
    CmbYer1->onKeyPress = [this](int& key) {
        if (key != 13) return;
        key = 0;
        (Check2->value() == 1 ? static_cast<QWidget*>(CmbKdv) : CmbYer2)->setFocus(Qt::OtherFocusReason);
    };
    // The rate hands on to the VAT amount and sends it an Enter, which goes on to the city.
    CmbKdv->onKeyPress = [this](int& key) {
        if (key != 13) return;
        key = 0;
        TxtKdvTtr->setFocus(Qt::OtherFocusReason);
        ui::postKey(nullptr, Qt::Key_Return);
    };

    // ---- VAT ----
    Check2->onClick = [this] { Check2Click(); };
    CmbKdv->onLostFocus = [this] { splitExpenseVat(); };

    // ---- the due date follows a document date the user changes ----
    DtMsrf->onChange = [this] {
        if (!programDate_) setDateByProgram(DtVade, DtMsrf->value());
    };
    company::onDayChosen(DtMsrf, this, [this] { ui::trap([this] { setDateByProgram(DtVade, DtMsrf->value()); }); });

    // ---- lines ----
    BtnEkleMsrf->onClick = [this] { BtnEkleMsrfClick(); };
    Command2->onClick = [this] { Command2Click(); };
    GRID2->onClick = [this] { GRID2Click(); };
    GRID2->onMouseUp = [this](int, int, int, int) { GRID2->setFlexSelectionMode(1); };
}

// ---- lists ------------------------------------------------------------------------------

void SEFERTANIM::fillExpenseTypes() {
    if (CmbMasraf->listCount() > 0) return;
    codes::store::eachTripExpenseType(core::companyDb(), [this](const codes::store::ExpenseType& t) {
        CmbMasraf->addItem(expenselines::expenseTypeText(t));
    });
}

void SEFERTANIM::fillExpenseSuppliers() {
    if (CmbAlFrm->listCount() > 0) return;
    ui::Hourglass busy;
    CmbAlFrm->addItem(expenselines::kGeneralExpenses);
    accounts::store::eachLiveTitle(core::companyDb(), [this](const QString& title) { CmbAlFrm->addItem(title); });
}

void SEFERTANIM::fillDocumentTypes() {
    if (CmbEvrTur->listCount() > 0) return;
    core::eachDocumentTypeText(core::companyDb(), [this](const QString& t) { CmbEvrTur->addItem(t); });
}

void SEFERTANIM::fillExpenseCountries() {
    if (CmbYer1->listCount() > 0) return;
    core::eachPlaceName(core::companyDb(), false, [this](const QString& name) { CmbYer1->addItem(name); });
}

void SEFERTANIM::fillExpenseCities() {
    // Read whole before the list changes: a failed read leaves the old list.
    QStringList cities;
    core::eachCityNameOfCountryName(core::companyDb(), CmbYer1->text().trimmed(),
                                    [&cities](const QString& name) { cities << name; });
    const QString typed = CmbYer2->text();
    CmbYer2->clearList();
    CmbYer2->addItems(cities);
    CmbYer2->setText(typed);
}

// ---- VAT ----------------------------------------------------------------------------------

void SEFERTANIM::Check2Click() {
    if (TxtMsrfTtr->text().trimmed().isEmpty()) {
        // Unticking runs this again, which stops here too.
        Check2->setValue(0);
        return;
    }
    selectCurrencyFormat(CmbPrBrm->text());
    const QString pattern = core::formats().CurrentFormat;
    if (Check2->value() != 1) {
        CmbKdv->setEnabled(false);
        TxtKdvTtr->setEnabled(false);
        CmbKdv->setText(QStringLiteral("0"));
        TxtKdvTtr->setText(text::formatNumber(0, pattern));
        return;
    }
    CmbKdv->setEnabled(true);
    CmbKdv->setText(QStringLiteral("18"));
    TxtKdvTtr->setEnabled(true);
    splitExpenseVat();
}

void SEFERTANIM::splitExpenseVat() {
    selectCurrencyFormat(CmbPrBrm->text());
    const QString pattern = core::formats().CurrentFormat;
    if (const auto amountRead = text::parseNumber(TxtMsrfTtr->text().trimmed())) {
        const double amount = core::roundToPattern(*amountRead, pattern);
        TxtMsrfTtr->setText(text::formatNumber(amount, pattern));
        if (const auto rateRead = text::parseNumber(CmbKdv->text().trimmed())) {
            const double rate = core::roundToPattern(*rateRead, pattern);
            CmbKdv->setText(text::formatNumber(rate, pattern));
            const double vat = core::roundToPattern(amount - amount / (rate / 100 + 1), pattern);
            TxtKdvTtr->setText(text::formatNumber(vat, pattern));
            return;
        }
    }
    // The amount goes back to 0; a bad rate stays for the user to see.
    if (!TxtMsrfTtr->text().isEmpty()) ui::msgBox(QStringLiteral("Lütfen Geçerli Değer Giriniz"));
    TxtMsrfTtr->setText(text::formatNumber(0, pattern));
}

// ---- "Ekle" -------------------------------------------------------------------------------

void SEFERTANIM::BtnEkleMsrfClick() {
    if (!fullRights()) return;
    if (CmbMasraf->text().isEmpty()) {
        ui::msgBox(QStringLiteral("Lütfen Masraf Bilgisini Giriniz"));
        CmbMasraf->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (TxtMsrfTtr->text().isEmpty() || expenselines::mustRead(TxtMsrfTtr->text(), QStringLiteral("tutar")) == 0) {
        ui::msgBox(QStringLiteral("Lütfen Tutar Bilgisini Giriniz"));
        TxtMsrfTtr->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Money and texts that could stand on paper, each refused at its box: a
    // VAT box that holds no number, a VAT off net x rate by more than 1,00, a
    // text longer than its column.
    const auto refuseAt = [](const QString& message, QWidget* box) {
        ui::msgBox(message);
        box->setFocus(Qt::OtherFocusReason);
    };
    const auto grossRead = text::parseNumber(TxtMsrfTtr->text().trimmed());
    if (const auto no = core::amountRefusal(grossRead)) return refuseAt(*no, TxtMsrfTtr);
    // The VAT is posted as the paper states it (a receipt may mix rates): only
    // its bounds are held, not its agreement with the rate.
    if (Check2->value() == 1) {
        const auto vatRead = text::parseNumber(TxtKdvTtr->text().trimmed());
        if (const auto no = core::vatRefusal(vatRead, *grossRead)) return refuseAt(*no, TxtKdvTtr);
        const auto rateRead = text::parseNumber(CmbKdv->text().trimmed());
        if (const auto no = core::vatRateRefusal(rateRead)) return refuseAt(*no, CmbKdv);
    }
    // Litres and kilometres: an empty box is none; otherwise from 0 and within their columns.
    const struct { ui::TextBox* box; const char* message; } counts[] = {
        {TxtLt, "Miktar Geçersiz. Lütfen Kontrol Ediniz."}, {TxtKm, "Km Geçersiz. Lütfen Kontrol Ediniz."}};
    for (const auto& count : counts) {
        const QString typed = count.box->text().trimmed();
        if (typed.isEmpty()) continue;
        if (core::sizeRefusal(text::parseNumber(typed))) return refuseAt(QString::fromUtf8(count.message), count.box);
    }
    const struct { QString typed; QWidget* box; const char* label; } texts[] = {
        {TxtEvrNo->text(), TxtEvrNo, "Evrak No."}, {CmbAlFrm->text(), CmbAlFrm, "Firma"},
        {CmbYer1->text(), CmbYer1, "Ülke"}, {CmbYer2->text(), CmbYer2, "Şehir"}};
    for (const auto& t : texts)
        if (!text::forColumn(t.typed, text::UndeclaredColumnSize))
            return refuseAt(QString::fromUtf8(t.label) +
                                QStringLiteral(" En Fazla %1 Karakter Olabilir.").arg(text::UndeclaredColumnSize),
                            t.box);
    if (CmbEvrTur->text().trimmed().isEmpty()) CmbEvrTur->setText(expenselines::kDefaultDocumentType);

    // Everything is settled before a number is drawn or a cell written: a
    // refused line (a full grid, a box that is no number) uses no number.
    int row = 0;
    if (!TxtRow2->text().isEmpty()) {
        bool ok = false;
        row = TxtRow2->text().trimmed().toInt(&ok);
        if (!ok || row < 1 || row >= GRID2->Rows())
            throw AppError(err::SubscriptOutOfRange, QStringLiteral("GRID2 tablosunda %1. satır yok").arg(TxtRow2->text()));
    } else {
        row = freeRow(GRID2, grid2::Date);
    }
    selectCurrencyFormat(CmbPrBrm->text());
    const QString pattern = core::formats().CurrentFormat;
    const double amount = core::roundToPattern(expenselines::mustRead(TxtMsrfTtr->text(), QStringLiteral("tutar")), pattern);
    const bool withVat = Check2->value() == 1;
    const double vat =
        withVat ? core::roundToPattern(expenselines::mustRead(TxtKdvTtr->text(), QStringLiteral("KDV tutarı")), pattern) : 0;

    if (TxtEvrNo->text().trimmed().isEmpty())
        TxtEvrNo->setText(QStringLiteral("K") + QString::number(core::NextDocumentNumber(core::companyDb(), QStringLiteral("K"), true)));
    if (TxtKm->text().trimmed().isEmpty()) TxtKm->setText(QStringLiteral("0"));

    const std::pair<int, QString> cells[] = {
        {grid2::Date, text::displayDate(DtMsrf->value())},
        {grid2::Type, CmbMasraf->text()},
        {grid2::Supplier, CmbAlFrm->text()},
        {grid2::Quantity, TxtLt->text()},
        {grid2::Document, TxtEvrNo->text()},
        {grid2::Gross, text::formatNumber(amount, pattern)},
        {grid2::Currency, CmbPrBrm->text()},
        {grid2::DocumentType, CmbEvrTur->text()},
        {grid2::DueDate, text::displayDate(DtVade->value())},
        {grid2::VatRate, withVat ? CmbKdv->text() : QStringLiteral("0")},
        {grid2::VatAmount, text::formatNumber(vat, pattern)},
        {grid2::Place1, CmbYer1->text().trimmed()},
        {grid2::Place2, CmbYer2->text().trimmed()},
        {grid2::Odometer, TxtKm->text().trimmed()},
        {grid2::PaymentMode, CmbOd->text().trimmed()},
    };
    // The posting numbers (columns 6, 12, 17) stay: a changed line is rewritten by the next save.
    for (const auto& [col, value] : cells) GRID2->setTextMatrix(row, col, value);
    UnsavedChanges = 1;

    const bool changed = !TxtRow2->text().isEmpty();
    if (changed) {
        CmbOd->setText(QString());
        for (ui::ComboBox* c : {CmbMasraf, CmbAlFrm}) c->setText(QString());
        for (ui::TextBox* b : {TxtEvrNo, TxtMsrfTtr, static_cast<ui::TextBox*>(TxtRow2), TxtLt}) b->setText(QString());
        TxtKdvTtr->setText(text::formatNumber(0, core::formats().LocalAmountFormat));
        Check2->setValue(0);
    } else {
        CmbOd->setText(QStringLiteral("KASA"));
        for (ui::ComboBox* c : {CmbMasraf, CmbAlFrm}) c->setText(QString());
        for (ui::TextBox* b : {TxtEvrNo, TxtMsrfTtr, TxtLt}) b->setText(QString());
    }
    CmbMasraf->setFocus(Qt::OtherFocusReason);
    MSRFHSP();
}

// ---- picking a line -----------------------------------------------------------------------

void SEFERTANIM::GRID2Click() {
    const int r = GRID2->Row();
    if (r < 1 || r >= GRID2->Rows()) return;
    const auto cell = [&](int col) { return GRID2->TextMatrix(r, col); };
    selectCurrencyFormat(cell(grid2::Currency));
    if (cell(grid2::Date).isEmpty()) return;
    const QString pattern = core::formats().CurrentFormat;

    CmbMasraf->setText(cell(grid2::Type));
    CmbAlFrm->setText(cell(grid2::Supplier));
    TxtLt->setText(cell(grid2::Quantity));
    TxtEvrNo->setText(cell(grid2::Document));
    TxtMsrfTtr->setText(cell(grid2::Gross));
    CmbPrBrm->setText(cell(grid2::Currency));
    CmbEvrTur->setText(cell(grid2::DocumentType));
    // Set by the program: the line keeps its own due date.
    if (!cell(grid2::DueDate).trimmed().isEmpty())
        setDateByProgram(DtVade, expenselines::mustDate(cell(grid2::DueDate)));
    setDateByProgram(DtMsrf, expenselines::mustDate(cell(grid2::Date)));
    CmbYer1->setText(cell(grid2::Place1));
    CmbYer2->setText(cell(grid2::Place2));
    const QString rate = cell(grid2::VatRate);
    if (!rate.trimmed().isEmpty() && expenselines::mustRead(rate, QStringLiteral("KDV oranı")) > 0) {
        Check2->setValue(1);
        CmbKdv->setText(rate);
        TxtKdvTtr->setText(
            text::formatNumber(expenselines::mustRead(cell(grid2::VatAmount), QStringLiteral("KDV tutarı")), pattern));
    } else {
        Check2->setValue(0);
        CmbKdv->setText(QStringLiteral("0"));
        TxtKdvTtr->setText(text::formatNumber(0, pattern));
    }
    TxtKm->setText(cell(grid2::Odometer));
    CmbOd->setText(cell(grid2::PaymentMode));
    TxtRow2->setText(QString::number(r));
}

// ---- "Sil" --------------------------------------------------------------------------------

void SEFERTANIM::Command2Click() {
    if (!fullRights()) return;
    const int r = GRID2->Row();
    // A row without a line has nothing to remove: nothing asked, nothing said.
    if (r < 1 || r >= GRID2->Rows() || GRID2->TextMatrix(r, grid2::Date).isEmpty()) return;
    if (ui::msgBox(QStringLiteral("Seçili Masraf Sefer Hareketinden Silinecek. Devam Edilsin mi?"), ui::Buttons::YesNo)
        != ui::Answer::Yes)
        return;
    // A saved line leaves the database first, all of it or nothing; only then the grid.
    if (const auto expense = expenselines::entryOf(GRID2->TextMatrix(r, grid2::ExpenseEntry))) {
        const auto vat = expenselines::entryOf(GRID2->TextMatrix(r, grid2::VatEntry));
        const auto payment = expenselines::entryOf(GRID2->TextMatrix(r, grid2::PaymentEntry));
        // The basis changes only with a committed removal.
        if (!core::saveShowingRefusals(this, [&] {
                ShownBasis = shipment::store::removeTripExpense(core::companyDb(), *expense, vat, payment, &ShownBasis);
            }))
            return;
    }
    if (GRID2->Rows() > 2) {
        GRID2->RemoveItem(r);
        // The current row is the line that moved up, also for the view, so a
        // click on it is a click on that row.
        GRID2->setRow(std::min(r, GRID2->Rows() - 1));
    } else {
        // The last slot is kept, emptied, so the grid can take a line again.
        for (int col = 0; col < GRID2->Cols(); ++col) GRID2->setTextMatrix(r, col, QString());
    }
    TxtRow2->setText(QString());
    MSRFHSP();
}
