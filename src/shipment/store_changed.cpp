#include "shipment/store_changed.h"

#include <QList>
#include <QSet>
#include <algorithm>
#include <optional>
#include <utility>

#include "core/basis.h"
#include "core/ledger.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"
#include "shipment/store_basis.h"

namespace shipment::store {

namespace {

// A shown column of a row and the name the window gives it.
struct Label {
    const char* column;
    const char* name;
};

// The values every load line repeats from the window's head, as its boxes name them.
constexpr Label HeadColumns[] = {
    {"Tasima_Tur", "Taşıma Türü"}, {"Arac_No", "Plaka"},          {"Arac_No2", "Plaka 2"},
    {"Sofor_Kod", "Şoför"},        {"tarih", "Sefer Tarihi"},      {"irs_Tarih", "İrsaliye Tarihi"},
    {"irs_No", "Karne No."},       {"K_No", "Konteyner No."},      {"KS_No", "Seri No."},
    {"K_Bilgisi", "Konteyner Tipi"}, {"Poz_No", "Poz.No."},
};

// A load line's own columns, in the order of the grid's columns.
constexpr Label LineColumns[] = {
    {"Gond", "Gönderen"},
    {"Alici", "Alıcı"},
    {"Yuk_Yeri", "Yükleme Yeri"},
    {"Yuk_ilce", "Çıkış Şehir"},
    {"Bos_Yeri", "Boşaltma Yeri"},
    {"Bos_ilce", "Varış Şehir"},
    {"Mal_Kodu", "Yükün Cinsi"},
    {"Grupaj", "Yükün Cinsi"},
    {"Miktar", "Miktar"},
    {"Brm", "Birim"},
    {"MiktarKG", "Miktar (Kg)"},
    {"B_Fiyat", "Birim Fiyat"},
    {"Tutar_Ytl", "Tutar YTL"},
    {"Tutar_Usd", "Tutar USD"},
    {"Tutar_Euro", "Tutar EURO"},
    {"MESAFE", "Mesafe"},
    {"BORCLU", "Ö.H."},
    {"Ftr_MID1", "Fatura Hesabı"},
    {"islem_Dvz", "Pr.Brm."},
    {"Bos_Tarihi", "Boş.Tarihi"},
    {"Gmrk1", "Çıkış Gümrüğü"},
    {"Gmrk1Adr", "Çıkış Gümrüğü Adresi"},
    {"Gmrk1Trh", "Çıkış Gümrüğü Tarihi"},
    {"GMRK2", "Varış Gümrüğü"},
    {"Gmrk2Adr", "Varış Gümrüğü Adresi"},
    {"Gmrk2Trh", "Varış Gümrüğü Tarihi"},
    {"Yuk_Adr", "Yükleme Adresi"},
    {"Bos_Adr", "Boşaltma Adresi"},
    {"Ftr", "Fatura"},
    {"Ftr_No", "Fatura"},
    {"Ftr_Tarih", "Fatura"},
};

// A trip expense's own columns (its amounts live in its posting).
constexpr Label ExpenseColumns[] = {
    {"tarih", "Tarih"},           {"Masraf_Kod", "Masraf Cinsi"}, {"Alinan_Firma", "Alınan Firma"},
    {"Miktar", "Miktar"},         {"Evrak_No", "Evrak No"},       {"Aciklama", "Açıklama"},
    {"Yer1", "Yer Bilgisi 1"},    {"Yer2", "Yer Bilgisi 2"},      {"Km", "Km."},
    {"Arac_No", "Plaka"},         {"Kdv_Kayit_No", "KDV"},        {"Odeme_Kayit_No", "ÖdemeYeri"},
};

constexpr Label AdvanceColumns[] = {
    {"Durum", "İşlem Türü"}, {"Tutar", "Tutar (YTL)"}, {"P_Birim", "P.Birim"},
};

constexpr Label RateColumns[] = {{"Usd_Kur", "USD Kuru"}, {"Euro_Kur", "EURO Kuru"}};

const QString Deleted = QStringLiteral("silinmiş");

QString changed(const QString& field = {})
{
    return field.isEmpty() ? QStringLiteral("değiştirilmiş") : QStringLiteral("değiştirilmiş (%1)").arg(field);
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

// The first labelled column whose value differs, then any other: the label,
// "" for a column the window does not name; nullopt when the rows read alike.
std::optional<QString> firstDifference(const core::RowValues& was, const core::RowValues& now, const Label* labels,
                                       std::size_t count, const QStringList& skipped = {})
{
    for (std::size_t i = 0; i < count; ++i) {
        const QString column = QString::fromLatin1(labels[i].column);
        if (!skipped.contains(column) && was.value(column) != now.value(column)) return QString::fromUtf8(labels[i].name);
    }
    QStringList columns = was.keys() + now.keys();
    columns.sort();
    for (const QString& column : std::as_const(columns))
        if (!skipped.contains(column) && was.value(column) != now.value(column)) return QString();
    return std::nullopt;
}

QStringList headColumnNames()
{
    QStringList names;
    for (const Label& l : HeadColumns) names << QString::fromLatin1(l.column);
    return names;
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
    const char* row;      // "yük satırı": "2. yük satırı"
    const char* added;    // "Sefere ... yük satırı eklenmiş"
    std::pair<const Label*, std::size_t> labels;
};

struct Naming {
    QString part;
    QString what;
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
    QList<const core::RowValues*> ordered;
    for (const core::RowValues& r : was) ordered << &r;
    std::sort(ordered.begin(), ordered.end(), [&](const core::RowValues* a, const core::RowValues* b) {
        return rowOf(p.shown, stored, entryOf(*a)) < rowOf(p.shown, stored, entryOf(*b));
    });
    const auto name = [&](const core::RowValues& r) {
        return QStringLiteral("%1. %2").arg(rowOf(p.shown, stored, entryOf(r))).arg(QString::fromUtf8(p.row));
    };
    for (const core::RowValues* r : std::as_const(ordered)) {
        const auto it = nowByEntry.constFind(entryOf(*r));
        if (it == nowByEntry.cend()) return Naming{name(*r), Deleted};
        const core::RowValues& n = **it;
        if (p.group.table == rows::LoadLines.table && valueOf(*r, "Ftr") != valueOf(n, "Ftr")) {
            // Invoiced or taken off its invoice, as the invoicing windows say it.
            const QByteArray invoice = valueOf(n, "Ftr_No");
            if (entryOf(n, "Ftr") == 0) return Naming{name(*r), QStringLiteral("faturadan çıkarılmış")};
            if (!isNullValue(invoice) && !invoice.trimmed().isEmpty())
                return Naming{name(*r), QStringLiteral("%1 No.lu faturaya kaydedilmiş")
                                            .arg(QString::fromUtf8(invoice.trimmed()))};
            return Naming{name(*r), QStringLiteral("faturalandırılmış")};
        }
        if (p.group.table == rows::TripExpenses.table) {
            // A VAT or payment posting another desk gave the expense.
            for (const auto& [column, what] : {std::pair{"Kdv_Kayit_No", "KDV kaydı"}, std::pair{"Odeme_Kayit_No", "ödeme kaydı"}})
                if (entryOf(*r, column) <= 0 && entryOf(n, column) > 0)
                    return Naming{name(*r) + QStringLiteral("na"), QString::fromUtf8(what) + QStringLiteral(" eklenmiş")};
        }
        if (const auto field = firstDifference(*r, n, p.labels.first, p.labels.second, skipped))
            return Naming{name(*r), changed(*field)};
    }
    for (const core::RowValues& r : now)
        if (!stored.contains(entryOf(r)))
            return Naming{QStringLiteral("Sefere"), QString::fromUtf8(p.added) + QStringLiteral(" eklenmiş")};
    return std::nullopt;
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

QString changedElsewhereMessage(db::Connection& c, const core::Basis& shown, qint64 number, RefusedAct act,
                                const ShownRows& shownRows)
{
    std::optional<Naming> found;
    db::ReadTransaction snapshot(c);
    const QList<core::RowValues> linesNow = core::rowValues(c, rows::LoadLines, number);
    const QList<core::RowValues> linesWas = shown.notedRows(rows::LoadLines, number);

    // Gone whole: no line stands and none of its postings is live.
    if (linesNow.isEmpty() && !linesWas.isEmpty()) {
        bool live = false;
        for (qint64 e : shown.postings()) live = live || core::entryState(c, e).live;
        if (!live) found = Naming{QStringLiteral("Bu sefer"), Deleted};
    }
    // The head, read from the first line still standing.
    if (!found)
        for (const core::RowValues& was : linesWas) {
            const auto it = std::find_if(linesNow.cbegin(), linesNow.cend(),
                                         [&](const core::RowValues& n) { return entryOf(n) == entryOf(was); });
            if (it == linesNow.cend()) continue;
            for (const Label& l : HeadColumns)
                if (was.value(QString::fromLatin1(l.column)) != it->value(QString::fromLatin1(l.column))) {
                    found = Naming{QStringLiteral("Sefer"), changed(QString::fromUtf8(l.name))};
                    break;
                }
            break;
        }
    const Part parts[] = {
        {rows::LoadLines, shownRows.lines, "yük satırı", "yük satırı", {LineColumns, std::size(LineColumns)}},
        {rows::TripExpenses, shownRows.expenses, "sefer masrafı", "sefer masrafı",
         {ExpenseColumns, std::size(ExpenseColumns)}},
        {rows::Advances, shownRows.advances, "avans satırı", "avans", {AdvanceColumns, std::size(AdvanceColumns)}},
    };
    for (const Part& p : parts) {
        if (found) break;
        // The head's columns are named above, not at each line.
        found = rowChange(c, shown, number, p, p.group.table == rows::LoadLines.table ? headColumnNames() : QStringList{});
    }

    // The postings the window shows, in the order of their numbers.
    if (!found) {
        QList<qint64> entries = shown.postings();
        std::sort(entries.begin(), entries.end());
        const QHash<qint64, core::EntryStamp> now = core::entryStamps(c, entries);
        QList<qint64> lineEntries, expenseEntries, advanceEntries;
        // A VAT or payment posting: its expense and what it is.
        QHash<qint64, std::pair<qint64, const char*>> expenseOf;
        for (const core::RowValues& r : linesWas) lineEntries << entryOf(r);
        for (const core::RowValues& r : shown.notedRows(rows::TripExpenses, number)) {
            expenseEntries << entryOf(r);
            for (const auto& [column, what] : {std::pair{"Kdv_Kayit_No", "KDV kaydı"}, std::pair{"Odeme_Kayit_No", "ödeme kaydı"}})
                if (entryOf(r, column) > 0) expenseOf.insert(entryOf(r, column), {entryOf(r), what});
        }
        for (const core::RowValues& r : shown.notedRows(rows::Advances, number)) advanceEntries << entryOf(r);
        for (qint64 e : std::as_const(entries)) {
            if (now.value(e) == shown.postingStamp(e)) continue;
            const QString what = core::entryState(c, e).live ? changed() : Deleted;
            if (lineEntries.contains(e))
                found = Naming{QStringLiteral("%1. yük satırı").arg(rowOf(shownRows.lines, lineEntries, e)), what};
            else if (expenseEntries.contains(e))
                found = Naming{QStringLiteral("%1. sefer masrafı").arg(rowOf(shownRows.expenses, expenseEntries, e)), what};
            else if (expenseOf.contains(e)) {
                const auto [expense, posting] = expenseOf.value(e);
                found = Naming{QStringLiteral("%1. sefer masrafının %2")
                                   .arg(rowOf(shownRows.expenses, expenseEntries, expense))
                                   .arg(QString::fromUtf8(posting)),
                               what};
            } else if (advanceEntries.contains(e))
                found = Naming{QStringLiteral("%1. avans satırı").arg(rowOf(shownRows.advances, advanceEntries, e)), what};
            else if (shownRows.fuel.contains(e))
                found = Naming{QStringLiteral("%1. yakıt satırı").arg(shownRows.fuel.value(e)), what};
            else {
                QSet<qint64> others;
                for (const QList<qint64>* kind : {&lineEntries, &expenseEntries, &advanceEntries})
                    for (qint64 k : *kind) others.insert(k);
                for (auto it = expenseOf.cbegin(); it != expenseOf.cend(); ++it) others.insert(it.key());
                QList<qint64> fuel;
                for (qint64 k : std::as_const(entries))
                    if (!others.contains(k)) fuel << k;
                const int row = fuelRow(c, fuel, e);
                found = Naming{row > 0 ? QStringLiteral("%1. yakıt satırı").arg(row) : QStringLiteral("Bir yakıt satırı"),
                               what};
            }
            break;
        }
    }

    if (!found && shown.holdsRows(rows::Rates, number)) {
        const QList<core::RowValues> was = shown.notedRows(rows::Rates, number);
        const QList<core::RowValues> now = core::rowValues(c, rows::Rates, number);
        if (was.size() != now.size()) found = Naming{QStringLiteral("Sefer"), changed(QStringLiteral("Kur"))};
        for (int i = 0; !found && i < was.size(); ++i)
            if (const auto field = firstDifference(was[i], now[i], RateColumns, std::size(RateColumns)))
                found = Naming{QStringLiteral("Sefer"), changed(field->isEmpty() ? QStringLiteral("Kur") : *field)};
    }

    if (!found) return core::ChangedElsewhereMessage;
    const QString undone = act == RefusedAct::Save ? QStringLiteral("Kayıt yapılmadı") : QStringLiteral("Silme yapılmadı");
    return QStringLiteral("%1 başka bir iş istasyonunda %2. %3; lütfen seferi yeniden açınız.")
        .arg(found->part, found->what, undone);
}

}  // namespace shipment::store
