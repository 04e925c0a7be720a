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

#include "core/posting.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "shipment/columns.h"
#include "shipment/save/stages.h"
#include "shipment/store_costs.h"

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

const Account ExpenseAccount{740, QStringLiteral("01"), QStringLiteral("001")};
const Account SundryAccount{770, QStringLiteral("01"), QStringLiteral("001")};   // the expense without a supplier
const Account CashAccount{100, QStringLiteral("01"), QStringLiteral("001")};
const Account JobAdvanceAccount{195, QStringLiteral("01"), QStringLiteral("001")};

enum class Payment { Cash, JobAdvance, OnAccount };

// One line as the writes need it, every cell read and every lookup made.
struct Line {
    int row = 0;                       // grid row from 1
    QDate date;
    QVariant due;                      // the due date, or Null without one
    double gross = 0, vatRate = 0, vat = 0, quantity = 0, km = 0;
    QString currency;                  // "YTL", "USD" or "EURO"
    qint64 typeCode = 0;
    int documentType = 0;
    Account supplier = SundryAccount;  // 770-01-001 when the line names none
    Payment payment = Payment::OnAccount;
    qint64 expenseEntry = 0;           // 0: a new expense posting
    // The VAT and payment postings the line had: the number, and whether it
    // can still be rewritten (live, with its money line). One that is gone or
    // cancelled is posted anew when the line needs it.
    qint64 vatEntry = 0, paymentEntry = 0;
    bool vatLive = false, paymentLive = false;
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

// The eight-character account of a transaction type: class, group and id.
std::optional<Account> splitAccount(const QString& text) {
    const QString t = text.trimmed();
    bool whole = false;
    const int cls = t.left(3).toInt(&whole);
    if (!whole || t.size() < 8) return std::nullopt;
    return Account{cls, t.mid(3, 2), t.mid(5, 3)};
}

void setDebit(core::PostingRecord& p, const Account& a) {
    p.PostDebitClass = a.cls;
    p.PostDebitGroup = a.group;
    p.PostDebitAccount = a.id;
}

void setCredit(core::PostingRecord& p, const Account& a) {
    p.PostCreditClass = a.cls;
    p.PostCreditGroup = a.group;
    p.PostCreditAccount = a.id;
}

class TripExpenses final : public Stage {
public:
    std::optional<Refusal> plan(Context& x) override;
    void write(Context& x) override;

private:
    std::optional<Refusal> planLine(Context& x, const QStringList& cells, Line& line);
    // Posts or rewrites (entry > 0 and live) the record's posting; its number.
    static qint64 post(Context& x, qint64 entry, bool live);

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
            const auto debit = store::transactionTypeDebit(x.c, VatTransaction);
            const auto account = debit ? splitAccount(*debit) : std::nullopt;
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
    const QString due = cell(cells, DueDate).trimmed();
    if (due.isEmpty()) {
        line.due = db::Null();
    } else {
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
    line.gross = *gross;
    line.vatRate = *vatRate;
    line.vat = *vat;
    line.quantity = *quantity;
    line.km = *km;

    line.currency = cell(cells, Currency).trimmed();
    if (line.currency != QLatin1String("YTL") && line.currency != QLatin1String("USD") &&
        line.currency != QLatin1String("EURO"))
        return mismatch;

    const auto type = leadingCode(cell(cells, Type), 4);
    const auto documentType = leadingCode(cell(cells, DocumentType), 2);
    if (!type || !documentType) return mismatch;
    line.typeCode = *type;
    line.documentType = int(*documentType);

    const QString supplier = cell(cells, Supplier);
    if (!supplier.trimmed().isEmpty() && supplier.trimmed() != NoSupplier) {
        const auto account = accountByTitle(x, supplier);
        if (!account) return notFound(Tab::Expenses, line.row);
        line.supplier = *account;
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
    if (line.expenseEntry > 0 && !store::expenseStored(x.c, line.expenseEntry))
        return notFound(Tab::Expenses, line.row);
    line.vatEntry = *vatEntry;
    line.vatLive = line.vatEntry > 0 && store::livePostingWithMoneyLine(x.c, line.vatEntry);
    line.paymentEntry = *paymentEntry;
    line.paymentLive = line.paymentEntry > 0 && store::livePostingWithMoneyLine(x.c, line.paymentEntry);
    return std::nullopt;
}

qint64 TripExpenses::post(Context& x, qint64 entry, bool live) {
    core::PostingRecord& p = core::posting();
    if (entry > 0 && live) {
        p.EditEntryNumber = entry;
        core::EditMoneyLine(x.c);
    } else {
        core::PostMoneyLine(x.c);
    }
    return p.NewEntryNumber.toLongLong();
}

void TripExpenses::write(Context& x) {
    core::PostingRecord& p = core::posting();
    for (const Line& line : m_lines) {
        QStringList& cells = x.out.expenses[std::size_t(line.row - 1)];
        while (cells.size() < ColumnCount) cells << QString();

        // What every posting of the line shares.
        p.PostDate = line.date;
        p.PostDueDate = line.due;
        p.PostTransactionType = ExpenseTransaction;
        p.PostDocumentNumber = cells[Document];
        p.PostDiscountRate = 0;
        p.PostDiscount = 0;
        p.PostUnitPrice = 0;

        const double rate = line.currency == QLatin1String("USD")    ? x.usdRate
                            : line.currency == QLatin1String("EURO") ? x.euroRate
                                                                     : 0;
        const bool usd = line.currency == QLatin1String("USD");
        const bool euro = line.currency == QLatin1String("EURO");
        const QString text = x.in.plate + QStringLiteral(" / S.No:") + x.numberText() + QStringLiteral(" / ") +
                             cells[Type].mid(3);

        // The expense, net of VAT.
        p.PostDocumentType = line.documentType;
        p.PostDescription = text;
        setDebit(p, ExpenseAccount);
        setCredit(p, line.supplier);
        p.PostCurrency = line.currency;
        p.PostAmountLocal = usd || euro ? rate * line.gross - rate * line.vat : line.gross - line.vat;
        p.PostAmountCurrency1 = usd ? line.gross - line.vat : 0.0;
        p.PostAmountCurrency2 = euro ? line.gross - line.vat : 0.0;
        p.PostRate = rate;
        p.PostVat = 0;
        const qint64 expense = post(x, line.expenseEntry, true);
        // A header that was gone is stored anew under the next number; its row follows.
        if (line.expenseEntry > 0 && expense != line.expenseEntry)
            store::renumberExpense(x.c, line.expenseEntry, expense);
        cells[ExpenseEntry] = QString::number(expense);

        // Its VAT, against the same credit account; a VAT posting the line no
        // longer needs is cancelled and its number given up.
        qint64 vat = 0;
        if (line.vatRate > 0) {
            p.PostDescription = QString();
            setDebit(p, m_vatAccount);
            p.PostAmountLocal = usd || euro ? rate * line.vat : line.vat;
            p.PostAmountCurrency1 = usd ? line.vat : 0.0;
            p.PostAmountCurrency2 = euro ? line.vat : 0.0;
            p.PostVat = line.vatRate;
            vat = post(x, line.vatEntry, line.vatLive);
            cells[VatEntry] = QString::number(vat);
        } else if (line.vatEntry > 0) {
            store::cancelPosting(x.c, line.vatEntry);
            cells[VatEntry] = QString();
        }

        // The payment in YTL, from the cash box or the driver's job advance.
        qint64 payment = 0;
        const QString supplierAsGiven = cells[Supplier];
        if (line.payment != Payment::OnAccount) {
            p.PostDocumentType = PaymentDocumentType;
            p.PostDescription = text;
            setDebit(p, line.supplier);
            setCredit(p, line.payment == Payment::Cash ? CashAccount : JobAdvanceAccount);
            p.PostCurrency = QStringLiteral("YTL");
            p.PostAmountLocal = usd || euro ? rate * line.gross : line.gross;
            p.PostAmountCurrency1 = 0.0;
            p.PostAmountCurrency2 = 0.0;
            p.PostRate = 0;
            p.PostVat = 0;
            payment = post(x, line.paymentEntry, line.paymentLive);
            cells[PaymentEntry] = QString::number(payment);
            if (line.payment == Payment::Cash && cells[Supplier].isEmpty()) cells[Supplier] = NoSupplier;
        } else if (line.paymentEntry > 0) {
            store::cancelPosting(x.c, line.paymentEntry);
            cells[PaymentEntry] = QString();
        }

        store::Expense row;
        row.Kayit_No = expense;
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
        row.Kdv_Kayit_No = vat;
        row.Odeme_Kayit_No = payment;
        store::saveExpense(x.c, row);
    }
}

}  // namespace tripexpense

}  // namespace

std::unique_ptr<Stage> expenseStage() { return std::make_unique<tripexpense::TripExpenses>(); }

}  // namespace shipment::save::detail
