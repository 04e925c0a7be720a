#include "shipment/store_changed.h"

#include <QList>
#include <QSet>
#include <algorithm>
#include <optional>
#include <utility>

#include "core/basis.h"
#include "core/elsewhere.h"
#include "core/recordkind.h"
#include "core/ledger.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"
#include "shipment/store_basis.h"
#include "shipment/store_kinds.h"

namespace shipment::store {

namespace {

const QString Deleted = QStringLiteral("Silinmiş");

QString changed(const QString& field = {})
{
    return field.isEmpty() ? QStringLiteral("Değiştirilmiş") : QStringLiteral("Değiştirilmiş (%1)").arg(field);
}

// A stored value as digested ("<type>:<value>"): its value's text.
QByteArray valueOf(const core::RowValues& row, const char* column)
{
    const QByteArray v = row.value(QString::fromLatin1(column));
    return v.mid(v.indexOf(':') + 1);
}

bool isNullValue(const QByteArray& v) { return v == QByteArrayLiteral("\x01null"); }

qint64 entryOf(const core::RowValues& row, const char* column = "Kayit_No")
{
    const QByteArray v = valueOf(row, column);
    return isNullValue(v) ? 0 : v.toLongLong();
}

// The label of what reads otherwise between two readings of a row: its
// kind's first labelled column that does, "" for a column the window does
// not name; nullopt when the rows read alike.
std::optional<QString> changedLabel(const core::RowValues& was, const core::RowValues& now,
                                    const core::RecordKind& kind, const QStringList& skipped = {})
{
    const core::ColumnChange change = core::changedColumnOf(kind, was, now, skipped);
    if (!change) return std::nullopt;
    return change.column ? change.column->label : QString();
}

// The row of an entry in the window: as shown when given, else its place
// among the stored entries in the loader's order (by number).
int rowOf(const QHash<qint64, int>& shown, const QList<qint64>& stored, qint64 entry)
{
    if (const auto it = shown.constFind(entry); it != shown.cend()) return it.value();
    QList<qint64> sorted = stored;
    std::sort(sorted.begin(), sorted.end());
    return int(sorted.indexOf(entry)) + 1;
}

// One part of the shipment: a group of its rows with how the window names them.
struct Part {
    const core::RowGroup& group;
    const QHash<qint64, int>& shown;
    const char* row;      // "Yük Satırı": "2. Yük Satırı"
    const char* added;    // "Sefere ... Yük Satırı Eklenmiş"
    const core::RecordKind& kind;   // the captions of its columns
};

struct Naming {
    QString part;
    QString what;
    bool gone = false;   // the shipment gone whole
};

std::optional<Naming> rowChange(db::Connection& c, const core::Basis& shown, qint64 number, const Part& p,
                                const QStringList& skipped = {})
{
    if (!shown.holdsRows(p.group, number)) return std::nullopt;
    const QList<core::RowValues> was = shown.notedRows(p.group, number);
    const QList<core::RowValues> now = core::rowValues(c, p.group, number);
    QList<qint64> stored;
    QHash<qint64, const core::RowValues*> nowByEntry;
    for (const core::RowValues& r : was) stored << entryOf(r);
    for (const core::RowValues& r : now) nowByEntry.insert(entryOf(r), &r);
    // Rows in the window's order.
    QList<core::RowValues> ordered = was;
    std::stable_sort(ordered.begin(), ordered.end(), [&](const core::RowValues& a, const core::RowValues& b) {
        return rowOf(p.shown, stored, entryOf(a)) < rowOf(p.shown, stored, entryOf(b));
    });
    const auto name = [&](const core::RowValues& r) {
        return QStringLiteral("%1. %2").arg(rowOf(p.shown, stored, entryOf(r))).arg(QString::fromUtf8(p.row));
    };
    const core::RowChange change = core::changedRowOf(p.kind, ordered, now, QStringLiteral("Kayit_No"), skipped);
    switch (change.what) {
    case core::RowChange::None: return std::nullopt;
    case core::RowChange::Added:
        return Naming{QStringLiteral("Sefere"), QString::fromUtf8(p.added) + QStringLiteral(" Eklenmiş")};
    case core::RowChange::Gone: return Naming{name(ordered[change.row]), Deleted};
    case core::RowChange::Changed: break;
    }
    const core::RowValues& r = ordered[change.row];
    const core::RowValues& n = *nowByEntry.value(entryOf(r));
    if (p.group.table == rows::LoadLines.table && valueOf(r, "Ftr") != valueOf(n, "Ftr")) {
        // Invoiced or taken off its invoice, as the invoicing windows say it.
        const QByteArray invoice = valueOf(n, "Ftr_No");
        if (entryOf(n, "Ftr") == 0) return Naming{name(r), QStringLiteral("Faturadan Çıkarılmış")};
        if (!isNullValue(invoice) && !invoice.trimmed().isEmpty())
            return Naming{name(r), QStringLiteral("%1 No.lu Faturaya Kaydedilmiş").arg(QString::fromUtf8(invoice.trimmed()))};
        return Naming{name(r), QStringLiteral("Faturalandırılmış")};
    }
    if (p.group.table == rows::TripExpenses.table) {
        // A VAT or payment posting another desk gave the expense.
        for (const auto& [column, what] : {std::pair{"Kdv_Kayit_No", "KDV Kaydı"}, std::pair{"Odeme_Kayit_No", "Ödeme Kaydı"}})
            if (entryOf(r, column) <= 0 && entryOf(n, column) > 0)
                return Naming{name(r) + QStringLiteral("na"), QString::fromUtf8(what) + QStringLiteral(" Eklenmiş")};
    }
    return Naming{name(r), changed(change.column.column ? change.column.column->label : QString())};
}

// The row of a fuel posting among the shipment's fuel postings the window
// shows, as the loader orders its fuel lines: one line a document number (its
// purchase and its issue), lines by their issue's number. 0 when not found.
int fuelRow(db::Connection& c, const QList<qint64>& fuel, qint64 entry)
{
    QHash<QString, qint64> lineKey;   // document number: the issue, else the lowest posting
    QString documentOfEntry;
    for (qint64 k : fuel)
        c.each(QStringLiteral("SELECT Evrak_No, Evrak_Kodu FROM Kayit WHERE Kayit_No = ?"), {k}, [&](const db::Row& r) {
            const QString document = r.text(0);
            const bool issue = r.integer(1) == 16 || r.integer(1) == 30;
            if (k == entry) documentOfEntry = document;
            const auto it = lineKey.find(document);
            if (it == lineKey.end() || issue) lineKey.insert(document, k);
        });
    if (!lineKey.contains(documentOfEntry)) return 0;
    QList<qint64> keys = lineKey.values();
    std::sort(keys.begin(), keys.end());
    return int(keys.indexOf(lineKey.value(documentOfEntry))) + 1;
}

}  // namespace

namespace {

// The shipment gone whole: no line stands and none of its postings is live.
std::optional<Naming> goneWhole(db::Connection& c, const core::Basis& shown, const QList<core::RowValues>& linesWas,
                                const QList<core::RowValues>& linesNow)
{
    if (!linesNow.isEmpty() || linesWas.isEmpty()) return std::nullopt;
    for (qint64 e : shown.postings())
        if (core::entryState(c, e).live) return std::nullopt;
    return Naming{QStringLiteral("Bu Sefer"), Deleted, true};
}

// The head, read from the first line still standing.
std::optional<Naming> headChange(const QList<core::RowValues>& linesWas, const QList<core::RowValues>& linesNow)
{
    for (const core::RowValues& was : linesWas) {
        const auto it = std::find_if(linesNow.cbegin(), linesNow.cend(),
                                     [&](const core::RowValues& n) { return entryOf(n) == entryOf(was); });
        if (it == linesNow.cend()) continue;
        for (const QString& column : kinds::head())
            if (was.value(column) != it->value(column))
                return Naming{QStringLiteral("Sefer"), changed(kinds::loadLine().column(column)->label)};
        return std::nullopt;
    }
    return std::nullopt;
}

// The postings the basis noted, sorted by the part of the window that shows them.
struct ShownPostings {
    QList<qint64> lines, expenses, advances;
    // A VAT or payment posting: its expense and what it is.
    QHash<qint64, std::pair<qint64, const char*>> expenseOf;

    ShownPostings(const core::Basis& shown, qint64 number)
    {
        for (const core::RowValues& r : shown.notedRows(rows::LoadLines, number)) lines << entryOf(r);
        for (const core::RowValues& r : shown.notedRows(rows::TripExpenses, number)) {
            expenses << entryOf(r);
            for (const auto& [column, what] : {std::pair{"Kdv_Kayit_No", "KDV Kaydı"}, std::pair{"Odeme_Kayit_No", "Ödeme Kaydı"}})
                if (entryOf(r, column) > 0) expenseOf.insert(entryOf(r, column), {entryOf(r), what});
        }
        for (const core::RowValues& r : shown.notedRows(rows::Advances, number)) advances << entryOf(r);
    }

    // The fuel postings among `entries`: those of no other part.
    QList<qint64> fuel(const QList<qint64>& entries) const
    {
        QSet<qint64> others;
        for (const QList<qint64>* kind : {&lines, &expenses, &advances})
            for (qint64 k : *kind) others.insert(k);
        for (auto it = expenseOf.cbegin(); it != expenseOf.cend(); ++it) others.insert(it.key());
        QList<qint64> fuel;
        for (qint64 k : entries)
            if (!others.contains(k)) fuel << k;
        return fuel;
    }
};

// The part of the window that shows the posting, by its row.
QString postingPart(db::Connection& c, const ShownPostings& p, const ShownRows& shownRows,
                    const QList<qint64>& entries, qint64 e)
{
    if (p.lines.contains(e)) return QStringLiteral("%1. Yük Satırı").arg(rowOf(shownRows.lines, p.lines, e));
    if (p.expenses.contains(e)) return QStringLiteral("%1. Sefer Masrafı").arg(rowOf(shownRows.expenses, p.expenses, e));
    if (p.expenseOf.contains(e)) {
        const auto [expense, posting] = p.expenseOf.value(e);
        return QStringLiteral("%1. Sefer Masrafının %2")
            .arg(rowOf(shownRows.expenses, p.expenses, expense))
            .arg(QString::fromUtf8(posting));
    }
    if (p.advances.contains(e)) return QStringLiteral("%1. Avans Satırı").arg(rowOf(shownRows.advances, p.advances, e));
    if (shownRows.fuel.contains(e)) return QStringLiteral("%1. Yakıt Satırı").arg(shownRows.fuel.value(e));
    const int row = fuelRow(c, p.fuel(entries), e);
    return row > 0 ? QStringLiteral("%1. Yakıt Satırı").arg(row) : QStringLiteral("Bir Yakıt Satırı");
}

// The first posting the window shows that reads otherwise, in the order of
// their numbers; the load lines' own postings left out when `besideLines`.
std::optional<Naming> postingChange(db::Connection& c, const core::Basis& shown, qint64 number,
                                    const ShownRows& shownRows, bool besideLines)
{
    const ShownPostings p(shown, number);
    QList<qint64> entries = shown.postings();
    std::sort(entries.begin(), entries.end());
    const QHash<qint64, core::EntryStamp> now = core::entryStamps(c, entries);
    for (qint64 e : std::as_const(entries)) {
        if (now.value(e) == shown.postingStamp(e)) continue;
        if (besideLines && p.lines.contains(e)) continue;
        const QString what = core::entryState(c, e).live ? changed() : Deleted;
        return Naming{postingPart(c, p, shownRows, entries, e), what};
    }
    return std::nullopt;
}

std::optional<Naming> rateChange(db::Connection& c, const core::Basis& shown, qint64 number)
{
    if (!shown.holdsRows(rows::Rates, number)) return std::nullopt;
    const QList<core::RowValues> was = shown.notedRows(rows::Rates, number);
    const QList<core::RowValues> now = core::rowValues(c, rows::Rates, number);
    if (was.size() != now.size()) return Naming{QStringLiteral("Sefer"), changed(QStringLiteral("Kur"))};
    for (int i = 0; i < was.size(); ++i)
        if (const auto field = changedLabel(was[i], now[i], kinds::rates()))
            return Naming{QStringLiteral("Sefer"), changed(field->isEmpty() ? QStringLiteral("Kur") : *field)};
    return std::nullopt;
}

// The first part of the shipment that reads otherwise than the basis noted,
// in the order store_changed.h gives; its load lines left out when `besideLines`.
std::optional<Naming> firstChange(db::Connection& c, const core::Basis& shown, qint64 number,
                                  const ShownRows& shownRows, bool besideLines)
{
    db::ReadTransaction snapshot(c);
    std::optional<Naming> found;
    if (!besideLines) {
        const QList<core::RowValues> linesNow = core::rowValues(c, rows::LoadLines, number);
        const QList<core::RowValues> linesWas = shown.notedRows(rows::LoadLines, number);
        found = goneWhole(c, shown, linesWas, linesNow);
        if (!found) found = headChange(linesWas, linesNow);
    }
    const Part parts[] = {
        {rows::LoadLines, shownRows.lines, "Yük Satırı", "Yük Satırı", kinds::loadLine()},
        {rows::TripExpenses, shownRows.expenses, "Sefer Masrafı", "Sefer Masrafı", kinds::tripExpense()},
        {rows::Advances, shownRows.advances, "Avans Satırı", "Avans", kinds::advance()},
    };
    for (const Part& p : parts) {
        if (found) break;
        const bool lines = p.group.table == rows::LoadLines.table;
        if (lines && besideLines) continue;
        // The head's columns are named above, not at each line.
        found = rowChange(c, shown, number, p, lines ? kinds::head() : QStringList{});
    }
    if (!found) found = postingChange(c, shown, number, shownRows, besideLines);
    if (!found) found = rateChange(c, shown, number);
    return found;
}

QString told(const Naming& n, RefusedAct act)
{
    const core::Undone undone = act == RefusedAct::Save ? core::Undone::Save : core::Undone::Delete;
    // A shipment gone whole cannot be opened again: its delete is done, its
    // typing can be entered anew.
    const QString todo = !n.gone                     ? core::reopen(QStringLiteral("Seferi"))
                         : act == RefusedAct::Save ? core::enterAnew()
                                                   : QString();
    return core::elsewhere(n.part, n.what, undone, todo);
}

}  // namespace

QString changedElsewhereMessage(db::Connection& c, const core::Basis& shown, qint64 number, RefusedAct act,
                                const ShownRows& shownRows)
{
    const std::optional<Naming> found = firstChange(c, shown, number, shownRows, false);
    return found ? told(*found, act) : core::ChangedElsewhereMessage;
}

std::optional<QString> changedBesideLines(db::Connection& c, const core::Basis& shown, qint64 number,
                                          const QString& todo)
{
    const std::optional<Naming> found = firstChange(c, shown, number, {}, true);
    if (!found) return std::nullopt;
    return core::elsewhere(found->part, found->what, core::Undone::Delete, todo);
}

}  // namespace shipment::store
