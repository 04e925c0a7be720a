#include "expenses/lists/store_incomeexpense.h"

#include <QVariant>

#include "core/formats.h"
#include "core/views.h"
#include "platform/db/db.h"
#include "platform/text/format.h"

namespace expenses::lists::store {

const char* const IncomeExpenseViewPrefix = "GG";

namespace {

// The table names of one set: the international (Yd) or the domestic (Yi).
// The sums over a range read the lines and the expenses through their
// indexes in date and then posting order (<table>_Income_By_Posting,
// <table>_Expense_By_Posting): a range's rows then meet their ledger headers
// and money lines (numbered as they were written) one after another, page by
// page. Left to itself, SQLite prefers the (Arac_No, tarih) index for the
// grouping by vehicle and visits the headers all over the ledger, several
// times slower. One plate's rows keep that index.
struct IncomeExpenseTables {
    QString lines, expenses, vehicles, types;
    // The table under `alias`, read through that index.
    QString linesByDate(const char* alias) const {
        return QStringLiteral("%1 %2 INDEXED BY %1_Income_By_Posting").arg(lines, QLatin1String(alias));
    }
    QString expensesByDate(const char* alias) const {
        return QStringLiteral("%1 %2 INDEXED BY %1_Expense_By_Posting").arg(expenses, QLatin1String(alias));
    }
};

IncomeExpenseTables incomeExpenseTables(bool domestic) {
    const QString set = domestic ? QStringLiteral("Yi") : QStringLiteral("Yd");
    IncomeExpenseTables t{QStringLiteral("Sefer_H_") + set, QStringLiteral("Masraf_H_") + set,
                          QStringLiteral("Arac_Tanim_") + set, QStringLiteral("Masraf_Tanim_") + set};
    return t;
}

void useIncomeExpensePrefix() { core::ViewPrefix() = QString::fromLatin1(IncomeExpenseViewPrefix); }

QString incomeExpenseIsoLiteral(const QDate& d) { return QLatin1Char('\'') + text::isoDate(d) + QLatin1Char('\''); }

// Rows of vehicles of one kind only, the condition on a row's vehicle id
// `column`: tested on the index entry, before the row's header and money line
// are looked up. None: every row.
QString incomeExpenseKindCondition(const IncomeExpenseTables& t, const QString& column,
                                   std::optional<bool> companyVehicles) {
    if (!companyVehicles) return {};
    return QStringLiteral(" AND %1 IN (SELECT ID FROM %2 WHERE Sirket_Araci = %3)")
        .arg(column, t.vehicles, QString::number(*companyVehicles ? 1 : 0));
}

// The views' names, the prefix set first.
QString incomeExpenseView(int digit) {
    useIncomeExpensePrefix();
    return core::userViewName(digit);
}

// The filter's plate condition on the vehicle table alias `a`, its value bound.
QString incomeExpensePlateCondition(const IncomeExpenseFilter& filter, QVariantList& values) {
    if (filter.plate.trimmed().isEmpty()) return {};
    values << filter.plate;
    return QStringLiteral(" AND a.Plaka LIKE '%' || ? || '%'");
}

}  // namespace

QString incomeViewSql(bool domestic, const QDate& from, const QDate& to, std::optional<bool> companyVehicles)
{
    // Every load line of the range whose header is live, by its tractor (a
    // trailer earns nothing); lines of a vehicle that is not there match none.
    const IncomeExpenseTables t = incomeExpenseTables(domestic);
    return QStringLiteral("SELECT s.Arac_No AS ID, SUM(s.Tutar_Ytl) AS ToplaTutar_Ytl FROM %1 "
                          "INNER JOIN Kayit k ON k.Kayit_No = s.Kayit_No "
                          "WHERE s.tarih BETWEEN %2 AND %3%4 AND k.Sil = 0 GROUP BY s.Arac_No")
        .arg(t.linesByDate("s"), incomeExpenseIsoLiteral(from), incomeExpenseIsoLiteral(to),
             incomeExpenseKindCondition(t, QStringLiteral("s.Arac_No"), companyVehicles));
}

QString expenseViewSql(bool domestic, const QDate& from, const QDate& to, std::optional<bool> companyVehicles)
{
    // Every expense row of the range whose header is live, its money line's
    // amount by vehicle id; general expenses carry 0 and match no vehicle.
    const IncomeExpenseTables t = incomeExpenseTables(domestic);
    return QStringLiteral("SELECT m.Arac_No AS Arac_No, SUM(ch.Tutar_Ytl) AS ToplaTutar_Ytl FROM %1 "
                          "INNER JOIN Kayit k ON k.Kayit_No = m.Kayit_No "
                          "LEFT JOIN Cari_H ch ON ch.Kayit_No = k.Kayit_No "
                          "WHERE k.Sil = 0 AND m.tarih BETWEEN %2 AND %3%4 GROUP BY m.Arac_No")
        .arg(t.expensesByDate("m"), incomeExpenseIsoLiteral(from), incomeExpenseIsoLiteral(to),
             incomeExpenseKindCondition(t, QStringLiteral("m.Arac_No"), companyVehicles));
}

void makeIncomeExpenseViews(db::Connection& c, bool domestic, const QDate& from, const QDate& to,
                            std::optional<bool> companyVehicles)
{
    const int income = domestic ? 3 : 1, expense = domestic ? 4 : 2;
    useIncomeExpensePrefix();
    core::dropUserView(c, income);
    core::dropUserView(c, expense);
    useIncomeExpensePrefix();
    core::createUserView(c, income, incomeViewSql(domestic, from, to, companyVehicles));
    useIncomeExpensePrefix();
    core::createUserView(c, expense, expenseViewSql(domestic, from, to, companyVehicles));
}

void dropIncomeExpenseViews(db::Connection& c)
{
    for (int digit = 1; digit <= 4; ++digit) {
        useIncomeExpensePrefix();
        core::dropUserView(c, digit);
    }
}

QString vehicleTableSql(const IncomeExpenseFilter& filter, QVariantList* params)
{
    QVariantList values;
    const QString pattern = core::formats().LocalAmountFormat;
    values << pattern << pattern;
    QString sql = QStringLiteral("SELECT Plaka, FORMAT(SUM(TTR), ?), FORMAT(SUM(TTR2), ?) FROM (");
    const auto half = [&](bool domestic) {
        const IncomeExpenseTables t = incomeExpenseTables(domestic);
        const QString income = incomeExpenseView(domestic ? 3 : 1), expense = incomeExpenseView(domestic ? 4 : 2);
        values << (filter.companyVehicles ? 1 : 0);
        QString part = QStringLiteral("SELECT a.Plaka AS Plaka, i.ToplaTutar_Ytl AS TTR, e.ToplaTutar_Ytl AS TTR2 "
                                      "FROM %1 a LEFT JOIN %2 i ON i.ID = a.ID LEFT JOIN %3 e ON e.Arac_No = a.ID "
                                      "WHERE a.Sirket_Araci = ?")
                           .arg(t.vehicles, income, expense);
        return part + incomeExpensePlateCondition(filter, values);
    };
    sql += half(false);
    if (filter.domestic) sql += QStringLiteral(" UNION ALL ") + half(true);
    sql += QStringLiteral(") GROUP BY Plaka ORDER BY Plaka");
    if (params) *params = values;
    return sql;
}

void eachVehicleRow(db::Connection& c, const IncomeExpenseFilter& filter,
                    const std::function<void(VehicleRow&)>& onRow)
{
    QVariantList params;
    const QString sql = vehicleTableSql(filter, &params);
    VehicleRow row;
    c.each(sql, params, [&](const db::Row& r) {
        row.Plaka = r.text(0);
        row.income = r.text(1);
        row.expense = r.text(2);
        onRow(row);
    });
}

QString expenseTypeTableSql(const IncomeExpenseFilter& filter, const QDate& from, const QDate& to,
                            QVariantList* params)
{
    QVariantList values;
    values << core::formats().LocalAmountFormat;
    QString sql = QStringLiteral("SELECT Masraf_Tanim, FORMAT(TOTAL(T), ?) FROM (");
    const auto half = [&](bool domestic) {
        const IncomeExpenseTables t = incomeExpenseTables(domestic);
        const int kind = filter.companyVehicles ? 1 : 0;
        values << text::isoDate(from) << text::isoDate(to) << kind << kind;
        // The kind is tested on the index entry too, so that the other kind's
        // rows are passed over before their headers and money lines are read.
        // The rows are summed by type code, a number, and the few sums then
        // named: sorting every row by its name in the Turkish order would
        // cost more than reading it.
        const QString byCode =
            QStringLiteral("SELECT m.Masraf_Kod AS Masraf_Kod, SUM(ch.Tutar_Ytl) AS T FROM %1 "
                           "INNER JOIN Kayit k ON k.Kayit_No = m.Kayit_No "
                           "LEFT JOIN Cari_H ch ON ch.Kayit_No = k.Kayit_No "
                           "INNER JOIN %2 a ON a.ID = m.Arac_No "
                           "WHERE k.Sil = 0 AND m.tarih BETWEEN ? AND ? AND a.Sirket_Araci = ? "
                           "AND m.Arac_No IN (SELECT ID FROM %2 WHERE Sirket_Araci = ?)")
                .arg(t.expensesByDate("m"), t.vehicles) +
            incomeExpensePlateCondition(filter, values) + QStringLiteral(" GROUP BY m.Masraf_Kod");
        return QStringLiteral("SELECT tp.Masraf_Tanim AS Masraf_Tanim, c.T AS T FROM (%1) c "
                              "LEFT JOIN %2 tp ON tp.Masraf_Kod = c.Masraf_Kod")
            .arg(byCode, t.types);
    };
    sql += half(false);
    if (filter.domestic) sql += QStringLiteral(" UNION ALL ") + half(true);
    sql += QStringLiteral(") GROUP BY Masraf_Tanim ORDER BY Masraf_Tanim");
    if (params) *params = values;
    return sql;
}

void eachExpenseTypeRow(db::Connection& c, const IncomeExpenseFilter& filter, const QDate& from, const QDate& to,
                        const std::function<void(TypeRow&)>& onRow)
{
    QVariantList params;
    const QString sql = expenseTypeTableSql(filter, from, to, &params);
    TypeRow row;
    c.each(sql, params, [&](const db::Row& r) {
        row.Masraf_Tanim = r.text(0);
        row.amount = r.text(1);
        onRow(row);
    });
}

void eachPlateExpenseTypeRow(db::Connection& c, const QString& plate, bool domestic, const QDate& from,
                             const QDate& to, const std::function<void(TypeRow&)>& onRow)
{
    const QString p = plate.trimmed();
    if (p.isEmpty()) return;
    QVariantList params{core::formats().LocalAmountFormat};
    QString sql = QStringLiteral("SELECT Masraf_Tanim, FORMAT(TOTAL(T), ?) FROM (");
    const auto half = [&](bool dom) {
        const IncomeExpenseTables t = incomeExpenseTables(dom);
        params << p << text::isoDate(from) << text::isoDate(to);
        return QStringLiteral("SELECT tp.Masraf_Tanim AS Masraf_Tanim, SUM(ch.Tutar_Ytl) AS T FROM %1 a "
                              "INNER JOIN %2 m ON m.Arac_No = a.ID "
                              "INNER JOIN Kayit k ON k.Kayit_No = m.Kayit_No "
                              "INNER JOIN Cari_H ch ON ch.Kayit_No = k.Kayit_No "
                              "INNER JOIN %3 tp ON tp.Masraf_Kod = m.Masraf_Kod "
                              "WHERE a.Plaka = ? AND m.tarih BETWEEN ? AND ? AND k.Sil = 0 "
                              "GROUP BY tp.Masraf_Tanim")
            .arg(t.vehicles, t.expenses, t.types);
    };
    sql += half(false);
    if (domestic) sql += QStringLiteral(" UNION ALL ") + half(true);
    sql += QStringLiteral(") GROUP BY Masraf_Tanim ORDER BY Masraf_Tanim");
    TypeRow row;
    c.each(sql, params, [&](const db::Row& r) {
        row.Masraf_Tanim = r.text(0);
        row.amount = r.text(1);
        onRow(row);
    });
}

}  // namespace expenses::lists::store
