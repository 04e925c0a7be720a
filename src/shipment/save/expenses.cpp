// The trip expenses of a shipment save: per GRID2 line the expense posting (net
// of VAT, debit 740-01-001), its VAT posting (debit the account of transaction
// type 7) and its payment from the cash box or the driver's job advance, all
// of transaction type 36 and the line's document number, and the line's
// Masraf_H_Yd row, which keeps the three entry numbers.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

#include "core/catalogue.h"
#include "core/ledger.h"
#include "core/money.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/text/input.h"
#include "shipment/columns.h"
#include "shipment/save/stages.h"
#include "shipment/store_costs.h"
#include "shipment/store_kinds.h"

namespace shipment::save::detail {

namespace {

namespace tripexpense {

// GRID2's columns.
using namespace shipment::columns::grid2;
constexpr int ColumnCount = shipment::columns::grid2::Count;

const QString NoSupplier = QStringLiteral("GENEL GİDERLER");
constexpr int ExpenseTransaction = 36;
constexpr int PaymentDocumentType = 10;
constexpr int VatTransaction = 7;

enum class Payment { Cash, JobAdvance, OnAccount };

// One line as the writes need it, every cell read and every lookup made.
struct Line {
    int row = 0;                       // grid row from 1
    QDate date;
    std::optional<QDate> due;          // the due date; Null without one
    double gross = 0, vatRate = 0, vat = 0, quantity = 0, km = 0;
    QString currency;                  // "YTL", "USD" or "EURO"
    qint64 typeCode = 0;
    int documentType = 0;
    Account supplier = core::accounts::GeneralExpenses;  // 770-01-001 when the line names none
    Payment payment = Payment::OnAccount;
    qint64 expenseEntry = 0;           // 0: a new expense posting
    // The VAT and payment postings the line had: the number, and whether it
    // can still be rewritten (live, with its money line). One that is gone or
    // cancelled is posted anew when the line needs it.
    qint64 vatEntry = 0, paymentEntry = 0;
    bool vatLive = false, paymentLive = false;
    // A stored foreign line the clerk did not change: the rate it was posted with.
    std::optional<double> keptRate;
};

// An entry-number cell: 0 when empty or "0"; nullopt when it is no whole number.
std::optional<qint64> entryCell(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    bool whole = false;
    const qint64 n = t.toLongLong(&whole);
    if (!whole || n < 0) return std::nullopt;
    return n;
}

// A whole number at the start of a code text ("12   - ..."), cut to `width` characters.
std::optional<qint64> leadingCode(const QString& text, int width) {
    bool whole = false;
    const qint64 n = text.left(width).trimmed().toLongLong(&whole);
    if (!whole) return std::nullopt;
    return n;
}

class TripExpenses final : public Stage {
public:
    std::optional<Refusal> plan(Context& x) override;
    void write(Context& x) override;

private:
    std::optional<Refusal> planLine(Context& x, const QStringList& cells, Line& line);
    static void keepPostedRate(Context& x, Line& line);
    // Posts or rewrites (entry > 0 and live) the money posting; its number.
    static qint64 post(Context& x, qint64 entry, bool live, const core::Posting& p);
    // Steps of write(): one line's postings and row.
    struct Entries {
        qint64 expense = 0, vat = 0, payment = 0;
    };
    void writeLine(Context& x, const Line& line, const QString& localPattern);
    qint64 writeVat(Context& x, const Line& line, QStringList& cells, core::Posting p, const core::Amount& vatLocal);
    static qint64 writePayment(Context& x, const Line& line, QStringList& cells, const core::Posting& expense,
                               double creditedLocal);
    static void saveRow(Context& x, const Line& line, const QStringList& cells, const Entries& entries,
                        const QString& supplierAsGiven);

    std::vector<Line> m_lines;
    Account m_vatAccount;
};

std::optional<Refusal> TripExpenses::plan(Context& x) {
    m_lines.clear();
    bool vatAccountRead = false;
    for (std::size_t i = 0; i < x.in.expenses.size(); ++i) {
        const QStringList& cells = x.in.expenses[i];
        if (cell(cells, Date).isEmpty()) break;
        Line line;
        line.row = int(i) + 1;
        if (auto refused = planLine(x, cells, line)) return refused;
        if (line.vatRate > 0 && !vatAccountRead) {
            const auto debit = core::transactionTypeDebit(x.c, VatTransaction);
            const auto account = debit ? core::splitAccount(*debit) : std::nullopt;
            if (!account) return notFound(Tab::Expenses, line.row);
            m_vatAccount = *account;
            vatAccountRead = true;
        }
        m_lines.push_back(line);
    }
    return std::nullopt;
}

std::optional<Refusal> TripExpenses::planLine(Context& x, const QStringList& cells, Line& line) {
    const Refusal mismatch{QString(), err::TypeMismatch, Tab::Expenses, line.row};

    const auto date = cellDate(cell(cells, Date));
    if (!date) return mismatch;
    line.date = *date;
    // The texts the row keeps stay within their columns.
    for (const auto& [col, label] : {std::pair{int(Document), "Evrak No."}, std::pair{int(Supplier), "Firma"},
                                     std::pair{int(Place1), "Ülke"}, std::pair{int(Place2), "Şehir"}})
        if (!text::forColumn(cell(cells, col), text::UndeclaredColumnSize))
            return refusal(QString::fromUtf8(label) +
                               QStringLiteral(" En Fazla %1 Karakter Olabilir.").arg(text::UndeclaredColumnSize),
                           Tab::Expenses, line.row, col);
    const QString due = cell(cells, DueDate).trimmed();
    if (!due.isEmpty()) {
        const auto dueDate = cellDate(due);
        if (!dueDate) return mismatch;
        line.due = *dueDate;
    }

    const auto gross = cellNumber(cell(cells, Gross));
    const auto vatRate = cellNumber(cell(cells, VatRate));
    const auto vat = cellNumber(cell(cells, VatAmount));
    const auto quantity = cellNumber(cell(cells, Quantity));
    const auto km = cellNumber(cell(cells, Odometer));
    if (!gross || !vatRate || !vat || !quantity || !km) return mismatch;
    // Money that cannot stand on paper is refused at its cell, as in every
    // document that posts. A line without a VAT rate carries no VAT: an amount
    // left in its VAT cell would take the net below the gross with no VAT
    // posting to make up the difference.
    const double vatAmount = *vatRate > 0 ? *vat : 0.0;
    if (const auto text = core::amountRefusal(gross)) return refusal(*text, Tab::Expenses, line.row, Gross);
    if (const auto text = core::vatRateRefusal(vatRate)) return refusal(*text, Tab::Expenses, line.row, VatRate);
    if (const auto text = core::vatRefusal(vatAmount, *gross))
        return refusal(*text, Tab::Expenses, line.row, VatAmount);
    // The VAT is posted as typed from the paper (a receipt may mix rates), so
    // it is not held to net x rate. Litres and kilometres from 0, within their columns.
    if (core::sizeRefusal(*quantity))
        return refusal(QStringLiteral("Miktar Geçersiz. Lütfen Kontrol Ediniz."), Tab::Expenses, line.row, Quantity);
    if (core::sizeRefusal(*km))
        return refusal(QStringLiteral("Km Geçersiz. Lütfen Kontrol Ediniz."), Tab::Expenses, line.row, Odometer);
    line.gross = *gross;
    line.vatRate = *vatRate;
    line.vat = vatAmount;
    line.quantity = *quantity;
    line.km = *km;

    line.currency = cell(cells, Currency).trimmed();
    if (!cellCurrency(line.currency)) return mismatch;

    const auto type = leadingCode(cell(cells, Type), 4);
    const auto documentType = leadingCode(cell(cells, DocumentType), 2);
    if (!type || !documentType) return mismatch;
    line.typeCode = *type;
    line.documentType = int(*documentType);

    const QString supplier = cell(cells, Supplier);
    if (!supplier.trimmed().isEmpty() && supplier.trimmed() != NoSupplier) {
        std::optional<FoundCard> account;
        if (auto refused = findCard(x, {Tab::Expenses, line.row, Supplier, supplier}, false, account)) return refused;
        if (!account) return refusal(CardNotFound, Tab::Expenses, line.row, Supplier);
        line.supplier = account->account;
    }

    const QString mode = cell(cells, PaymentMode).trimmed();
    line.payment = mode == QLatin1String("KASA")    ? Payment::Cash
                   : mode == QLatin1String("AVANS") ? Payment::JobAdvance
                                                    : Payment::OnAccount;

    const auto expenseEntry = entryCell(cell(cells, ExpenseEntry));
    const auto vatEntry = entryCell(cell(cells, VatEntry));
    const auto paymentEntry = entryCell(cell(cells, PaymentEntry));
    if (!expenseEntry || !vatEntry || !paymentEntry) return mismatch;
    line.expenseEntry = *expenseEntry;
    // A row the load showed is there: the save's basis check, first in its
    // transaction, found the shipment's expense rows as loaded.
    const bool rowThere = line.expenseEntry > 0 && (x.in.shown.expenses.contains(line.expenseEntry) ||
                                                    store::expenseRowStored(x.c, line.expenseEntry));
    if (line.expenseEntry > 0 && !(rowThere && x.write->entryState(line.expenseEntry).moneyLine))
        return notFound(Tab::Expenses, line.row);
    const auto rewritable = [&](qint64 entry) {
        if (entry <= 0) return false;
        const core::EntryState s = x.write->entryState(entry);
        return s.live && s.moneyLine;
    };
    line.vatEntry = *vatEntry;
    line.vatLive = rewritable(line.vatEntry);
    line.paymentEntry = *paymentEntry;
    line.paymentLive = rewritable(line.paymentEntry);
    keepPostedRate(x, line);
    return std::nullopt;
}

// A stored USD or EURO line whose net and VAT in its currency are those its
// postings hold keeps the rate they were posted with: a rate box changed
// since (another day's rate, a retyped rate) moves none of its YTL amounts.
void TripExpenses::keepPostedRate(Context& x, Line& line) {
    const auto currency = cellCurrency(line.currency);
    if (line.expenseEntry <= 0 || !currency || *currency == core::Currency::YTL) return;
    const QString pattern = core::amountPattern(x.c, *currency);
    const auto same = [&](double a, double b) {
        return core::Amount::ofPattern(a, pattern) == core::Amount::ofPattern(b, pattern);
    };
    const auto expense = store::postedMoney(*x.write, x.c, line.expenseEntry);
    if (!expense || expense->rate <= 0 || cellCurrency(expense->currency) != currency ||
        !same(expense->own(), line.gross - line.vat))
        return;
    if (line.vatRate > 0) {
        if (!line.vatLive) return;
        const auto vat = store::postedMoney(*x.write, x.c, line.vatEntry);
        if (!vat || !same(vat->own(), line.vat)) return;
    } else if (line.vatLive) {
        return;
    }
    line.keptRate = expense->rate;
}

qint64 TripExpenses::post(Context& x, qint64 entry, bool live, const core::Posting& p) {
    return entry > 0 && live ? x.write->rewrite(entry, p, core::Kind::MoneyLine)
                             : core::post(x.c, p, core::Kind::MoneyLine);
}

void TripExpenses::write(Context& x) {
    const QString localPattern = core::amountPattern(x.c, core::Currency::YTL);
    for (const Line& line : m_lines) writeLine(x, line, localPattern);
}

void TripExpenses::writeLine(Context& x, const Line& line, const QString& localPattern) {
    x.writingRow = line.row;
    QStringList& cells = x.out.expenses[std::size_t(line.row - 1)];
    while (cells.size() < ColumnCount) cells << QString();

    const core::Currency currency = cellCurrency(line.currency).value_or(core::Currency::YTL);
    const bool usd = currency == core::Currency::USD;
    const bool euro = currency == core::Currency::EURO;
    const double rate = line.keptRate ? *line.keptRate : core::postingRate(currency, x.usdRate, x.euroRate);
    const QString text = x.in.plate + QStringLiteral(" / S.No:") + x.numberText() + QStringLiteral(" / ") +
                         cells[Type].mid(3);

    // The expense, net of VAT.
    core::Posting p{.date = line.date,
                    .debit = core::accounts::TripCosts,
                    .credit = line.supplier,
                    .documentType = line.documentType,
                    .documentNumber = cells[Document],
                    .transactionType = ExpenseTransaction,
                    .description = text,
                    .currency = currency,
                    .rate = rate,
                    .dueDate = line.due,
                    .amountCurrency1 = usd ? line.gross - line.vat : 0.0,
                    .amountCurrency2 = euro ? line.gross - line.vat : 0.0};
    // The YTL parts: the gross converted once, the VAT apart, the net the
    // difference, so that the supplier is credited the converted gross.
    const double toLocal = usd || euro ? rate : 1.0;
    const QList<core::Amount> local =
        core::split(core::Amount::ofPattern(line.gross * toLocal, localPattern),
                    {line.vat * toLocal, (line.gross - line.vat) * toLocal});
    const core::Amount vatLocal = local[0], netLocal = local[1];
    p.amountLocal = netLocal.value();
    const qint64 expense = post(x, line.expenseEntry, true, p);
    cells[ExpenseEntry] = QString::number(expense);

    // The YTL amounts as posted, so that a payment settles exactly what the
    // supplier was credited.
    core::MoneySum credited(netLocal.decimals());
    credited.add(netLocal);
    credited.add(vatLocal);

    const qint64 vat = writeVat(x, line, cells, p, vatLocal);
    const QString supplierAsGiven = cells[Supplier];
    const qint64 payment = writePayment(x, line, cells, p, credited.value());
    saveRow(x, line, cells, {expense, vat, payment}, supplierAsGiven);
}

// The line's VAT, carrying the expense's date, document, currency, rate, due
// date and credit account; a VAT posting the line no longer needs is
// cancelled and its number given up. Its number; 0 without one.
qint64 TripExpenses::writeVat(Context& x, const Line& line, QStringList& cells, core::Posting p,
                              const core::Amount& vatLocal) {
    if (line.vatRate > 0) {
        p.description = QString();
        p.debit = m_vatAccount;
        p.amountLocal = vatLocal.value();
        p.amountCurrency1 = p.currency == core::Currency::USD ? line.vat : 0.0;
        p.amountCurrency2 = p.currency == core::Currency::EURO ? line.vat : 0.0;
        p.vat = line.vatRate;
        const qint64 vat = post(x, line.vatEntry, line.vatLive, p);
        cells[VatEntry] = QString::number(vat);
        return vat;
    }
    if (line.vatEntry > 0) {
        x.write->cancel(line.vatEntry);
        cells[VatEntry] = QString();
    }
    return 0;
}

// The payment from the cash box or the driver's job advance, in the
// expense's currency with its three amounts: the gross and, in YTL,
// the net and the VAT as posted (creditedLocal), so that the supplier owes
// nothing in any currency. It carries the line's date, document number,
// transaction type and due date. Its number; 0 for a line on account.
qint64 TripExpenses::writePayment(Context& x, const Line& line, QStringList& cells, const core::Posting& expense,
                                  double creditedLocal) {
    if (line.payment != Payment::OnAccount) {
        const bool usd = expense.currency == core::Currency::USD;
        const bool euro = expense.currency == core::Currency::EURO;
        const core::Posting paid{.date = line.date,
                                 .debit = line.supplier,
                                 .credit = line.payment == Payment::Cash ? core::accounts::Cash : core::accounts::JobAdvances,
                                 .documentType = PaymentDocumentType,
                                 .documentNumber = cells[Document],
                                 .transactionType = ExpenseTransaction,
                                 .description = expense.description,
                                 .currency = expense.currency,
                                 .rate = expense.rate,
                                 .dueDate = line.due,
                                 .amountLocal = usd || euro ? creditedLocal : line.gross,
                                 .amountCurrency1 = usd ? line.gross : 0.0,
                                 .amountCurrency2 = euro ? line.gross : 0.0};
        const qint64 payment = post(x, line.paymentEntry, line.paymentLive, paid);
        cells[PaymentEntry] = QString::number(payment);
        if (line.payment == Payment::Cash && cells[Supplier].isEmpty()) cells[Supplier] = NoSupplier;
        return payment;
    }
    if (line.paymentEntry > 0) {
        x.write->cancel(line.paymentEntry);
        cells[PaymentEntry] = QString();
    }
    return 0;
}

// The line's expense row, naming its three postings and the supplier as the
// clerk gave it. A stored row is written in the columns whose value differs
// from what this save would have written right after the load; a header that
// was gone is stored anew under the next number, and its row follows it.
void TripExpenses::saveRow(Context& x, const Line& line, const QStringList& cells, const Entries& entries,
                           const QString& supplierAsGiven) {
    store::Expense row;
    row.Kayit_No = entries.expense;
    row.Sefer_No = x.shipmentNumber;
    row.tarih = line.date;
    row.Evrak_No = cells[Document];
    row.Km = line.km;
    row.Miktar = line.quantity;
    row.Alinan_Firma = supplierAsGiven;   // "GENEL GİDERLER" reaches the row at the next save
    row.Masraf_Kod = line.typeCode;
    row.Arac_No = x.vehicleId;
    row.Yer1 = cells[Place1].trimmed();
    row.Yer2 = cells[Place2].trimmed();
    row.Kdv_Kayit_No = entries.vat;
    row.Odeme_Kayit_No = entries.payment;
    const core::Values now = store::kinds::values(row);
    const auto loaded = x.in.shown.expenses.constFind(line.expenseEntry);
    const bool stored = line.expenseEntry > 0;
    store::kinds::writeRow(x.c, store::kinds::tripExpense(), stored ? line.expenseEntry : entries.expense,
                           stored && loaded != x.in.shown.expenses.cend() ? &*loaded : nullptr, now);
    x.out.shown.expenses.insert(entries.expense, now);
}

}  // namespace tripexpense

}  // namespace

std::unique_ptr<Stage> expenseStage() { return std::make_unique<tripexpense::TripExpenses>(); }

}  // namespace shipment::save::detail
