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
// The sums are read from the tables the ledger's triggers keep per vehicle and
// day (Gelir_Toplam_*) and per vehicle, day and type code (Gider_Toplam_*),
// keyed by vehicle first: the kind's few vehicles are each one range of days.
// Their amounts are whole millionths, Null when no row of the group had one.
struct IncomeExpenseTables {
    QString incomeSums, expenseSums, vehicles, types;
};

IncomeExpenseTables incomeExpenseTables(bool domestic) {
    const QString set = domestic ? QStringLiteral("Yi") : QStringLiteral("Yd");
    IncomeExpenseTables t{QStringLiteral("Gelir_Toplam_") + set, QStringLiteral("Gider_Toplam_") + set,
                          QStringLiteral("Arac_Tanim_") + set, QStringLiteral("Masraf_Tanim_") + set};
    return t;
}

// A sum of kept millionths as an amount: Null when none of the rows had an
// amount, as the sum of the rows themselves is.
const char* const IncomeExpenseSumOfKept =
    "CASE WHEN SUM(Tutarli) > 0 THEN SUM(Tutar_Mikro) / 1000000.0 END";

void useIncomeExpensePrefix() { core::ViewPrefix() = QString::fromLatin1(IncomeExpenseViewPrefix); }

QString incomeExpenseIsoLiteral(const QDate& d) { return QLatin1Char('\'') + text::isoDate(d) + QLatin1Char('\''); }

// Sums of vehicles of one kind only, the condition on a sums row's vehicle
// id: each of the kind's vehicles is then one range of the key. None: every row.
QString incomeExpenseKindCondition(const IncomeExpenseTables& t, std::optional<bool> companyVehicles) {
    if (!companyVehicles) return {};
    return QStringLiteral(" AND Arac_No IN (SELECT ID FROM %1 WHERE Sirket_Araci = %2)")
        .arg(t.vehicles, QString::number(*companyVehicles ? 1 : 0));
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
    // The load lines of the range whose header is live, by their tractor (a
    // trailer earns nothing); lines of a vehicle that is not there match none.
    const IncomeExpenseTables t = incomeExpenseTables(domestic);
    return QStringLiteral("SELECT Arac_No AS ID, %1 AS ToplaTutar_Ytl FROM %2 "
                          "WHERE tarih BETWEEN %3 AND %4%5 GROUP BY Arac_No")
        .arg(QLatin1String(IncomeExpenseSumOfKept), t.incomeSums, incomeExpenseIsoLiteral(from),
             incomeExpenseIsoLiteral(to), incomeExpenseKindCondition(t, companyVehicles));
}

QString expenseViewSql(bool domestic, const QDate& from, const QDate& to, std::optional<bool> companyVehicles)
{
    // The expense rows of the range whose header is live, their money lines'
    // amounts by vehicle id; general expenses carry 0 and match no vehicle.
    const IncomeExpenseTables t = incomeExpenseTables(domestic);
    return QStringLiteral("SELECT Arac_No AS Arac_No, %1 AS ToplaTutar_Ytl FROM %2 "
                          "WHERE tarih BETWEEN %3 AND %4%5 GROUP BY Arac_No")
        .arg(QLatin1String(IncomeExpenseSumOfKept), t.expenseSums, incomeExpenseIsoLiteral(from),
             incomeExpenseIsoLiteral(to), incomeExpenseKindCondition(t, companyVehicles));
}

void makeIncomeExpenseViews(db::Connection& c, bool domestic, const QDate& from, const QDate& to,
                            std::optional<bool> companyVehicles)
{
    const int income = domestic ? 3 : 1, expense = domestic ? 4 : 2;
    // A fill of the range the views were made for keeps them (replaceUserView).
    useIncomeExpensePrefix();
    core::replaceUserView(c, income, incomeViewSql(domestic, from, to, companyVehicles));
    core::replaceUserView(c, expense, expenseViewSql(domestic, from, to, companyVehicles));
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
        values << text::isoDate(from) << text::isoDate(to) << kind;
        // Summed by type code, a number, and the few sums then named. A type
        // whose rows have no money line sums to 0.
        const QString byCode =
            QStringLiteral("SELECT g.Masraf_Kod AS Masraf_Kod, SUM(g.Tutar_Mikro) / 1000000.0 AS T FROM %1 a "
                           "INNER JOIN %2 g ON g.Arac_No = a.ID "
                           "WHERE g.tarih BETWEEN ? AND ? AND a.Sirket_Araci = ?")
                .arg(t.vehicles, t.expenseSums) +
            incomeExpensePlateCondition(filter, values) + QStringLiteral(" GROUP BY g.Masraf_Kod");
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
        // Only the sums of rows that had a money line name their type.
        return QStringLiteral("SELECT tp.Masraf_Tanim AS Masraf_Tanim, SUM(g.Tutar_Mikro) / 1000000.0 AS T "
                              "FROM %1 a INNER JOIN %2 g ON g.Arac_No = a.ID "
                              "INNER JOIN %3 tp ON tp.Masraf_Kod = g.Masraf_Kod "
                              "WHERE a.Plaka = ? AND g.tarih BETWEEN ? AND ? AND g.Cari_Satir > 0 "
                              "GROUP BY tp.Masraf_Tanim")
            .arg(t.vehicles, t.expenseSums, t.types);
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
