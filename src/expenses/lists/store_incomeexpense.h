#pragma once
// The income/expense table's SQL: income, expense and profit per vehicle of one
// kind over a date range, the expense per type of those vehicles, and one
// plate's expense per type. International and, on request, domestic sets (the
// _Yi tables). Only local amounts count, and only postings whose header is
// live. It reads the sums the file's triggers keep of the load lines and the
// expense rows (Gelir_Toplam_*, Gider_Toplam_*), and the fleet and type
// tables, and writes none of them: the four per-user views it stands on are
// TEMP views of the company connection, named "GG" + user code + 1 to 4.
//
// The two halves of each table are joined with UNION ALL before the outer
// grouping: two vehicles (or types) whose rows are equal in every column are
// two, and both count.
#include <QDate>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

namespace db { class Connection; }

namespace expenses::lists::store {

// The prefix of the table's views.
extern const char* const IncomeExpenseViewPrefix;

// The views' SELECTs for a range, both ends included; the dates are written
// into the text as ISO literals (a view takes no parameters). Income per
// vehicle id (ID) of the load lines, expense per vehicle id (Arac_No) of the
// expense rows, each as ToplaTutar_Ytl (Null when the vehicle's rows have no
// amount); `domestic` the _Yi set. Given `companyVehicles`, only the sums of
// vehicles of that kind (Sirket_Araci 1 or 0) are read: the sums of those
// vehicles are the same, and a fill, which lists one kind only, passes over
// the other kind's unread.
QString incomeViewSql(bool domestic, const QDate& from, const QDate& to, std::optional<bool> companyVehicles = {});
QString expenseViewSql(bool domestic, const QDate& from, const QDate& to, std::optional<bool> companyVehicles = {});

// Sets the view prefix to the table's and makes the two views of the set (1
// and 2 international, 3 and 4 domestic) for the range; views already made for
// it are kept (core::replaceUserView). Another
// window may have set its own prefix since, so every view operation sets it.
void makeIncomeExpenseViews(db::Connection& c, bool domestic, const QDate& from, const QDate& to,
                            std::optional<bool> companyVehicles = {});
// Drops all four views (a missing one is no failure).
void dropIncomeExpenseViews(db::Connection& c);

// What the table is filled for.
struct IncomeExpenseFilter {
    bool companyVehicles = true;   // Sirket_Araci 1; false: 0
    QString plate;                 // kept plates contain it as typed; blank when trimmed: every plate
    bool domestic = false;         // the domestic set added (views 3 and 4 must exist)
};

// One vehicle row: a plate, its income and its expense formatted with the
// local amount pattern; an amount stays empty when the vehicle has none.
struct VehicleRow {
    QString Plaka, income, expense;
};

// Every vehicle of the kind whose plate matches, from the views as they stand;
// vehicles of both tables with one plate are one row with both sets added. By plate. Streamed.
void eachVehicleRow(db::Connection& c, const IncomeExpenseFilter& filter,
                    const std::function<void(VehicleRow&)>& onRow);
QString vehicleTableSql(const IncomeExpenseFilter& filter, QVariantList* params);

// One expense type: its name (empty for a code without a type row) and amount, formatted.
struct TypeRow {
    QString Masraf_Tanim, amount;
};

// The expense per type name of the live expense rows of the range whose
// vehicle is of the kind and matches the plate as in eachVehicleRow (rows
// without a vehicle count nowhere; a row without a money line adds nothing).
// By name. Streamed.
void eachExpenseTypeRow(db::Connection& c, const IncomeExpenseFilter& filter, const QDate& from, const QDate& to,
                        const std::function<void(TypeRow&)>& onRow);
QString expenseTypeTableSql(const IncomeExpenseFilter& filter, const QDate& from, const QDate& to,
                            QVariantList* params);

// One plate's expense per type name over the range: only rows with a known
// vehicle, a money line and a known type; the plate is compared trimmed and
// whole, of either kind; an empty plate gives no row. By name. Streamed.
void eachPlateExpenseTypeRow(db::Connection& c, const QString& plate, bool domestic, const QDate& from,
                             const QDate& to, const std::function<void(TypeRow&)>& onRow);

}  // namespace expenses::lists::store
