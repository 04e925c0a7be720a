#pragma once
// Expense types (Masraf_Tanim_Yd): a code, a name and one of four groups; the
// expense rows of shipments and the expense vouchers carry the code
// (Masraf_H_Yd.Masraf_Kod), and the shipment loader and the expense lists join
// on it. One row per code (a unique index); codes are numbers, the next one
// the highest plus one. Saves and deletes run in one transaction, joining the
// caller's, and throw AppError; search texts are bound.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/basis.h"
#include "core/elsewhere.h"
#include "core/recordkind.h"
#include "platform/apperror.h"

namespace db { class Connection; }

namespace codes::store {

struct ExpenseType {
    qint64 Masraf_Kod = 0;
    QString Masraf_Tanim;
    QString Gider_Bilgisi;
};

// The four groups in the order the window offers them.
const QStringList& expenseGroups();

// A type that live expense rows carry is not deleted: the text is the message
// the window shows.
struct ExpenseTypeInUse : AppError {
    explicit ExpenseTypeInUse(const QString& text) : AppError(err::IntegrityViolation, text) {}
};

// The code a new type is offered: the highest code plus one, 1 on an empty table.
qint64 nextExpenseCode(db::Connection& c);

// The type of a code, or nullopt. With `basis`, notes what the card stands on
// in the same read snapshot.
std::optional<ExpenseType> expenseType(db::Connection& c, qint64 code, core::Basis* basis = nullptr);
// The type's row as the card stands on it (its three columns, all shown), by
// code: noteExpenseType notes it, requireExpenseType is the save's check.
const core::RecordKind& expenseTypeKind();   // the record as its window shows it (core/recordkind.h)
extern const core::RowGroup ExpenseTypeRow;
void noteExpenseType(db::Connection& c, core::Basis& basis, qint64 code);
void requireExpenseType(db::Connection& c, const core::Basis& basis, qint64 code,
                        core::Undone undone = core::Undone::Save);

// Stores the type and returns the code it was stored under.
//  - key nullopt: a new type. Its code is checked inside the write transaction:
//    when another workstation has taken it meanwhile, the next free code (the
//    highest plus one) is taken instead and returned.
//  - key set: the type of that code is rewritten (its code too), standing on
//    `basis`: core::PostingRefused when another workstation deleted or changed
//    it since the load (or the basis does not hold it); 3022 when the new code
//    belongs to another type. `after` receives the saved row's basis.
// A group that is none of the four is AppError 3317, nothing written.
// Over a stored type only the columns that differ from `loaded` (expenseTypeValues
// of the window as loaded; empty: every column) are written.
qint64 saveExpenseType(db::Connection& c, std::optional<qint64> key, const ExpenseType& t,
                       const core::Basis& basis = {}, core::Basis* after = nullptr, const core::Values& loaded = {});
// The type's columns as a save writes them (the name without control
// characters). A name longer than the column (255) is refused, nothing
// written: AppError 3317, ExpenseTypeTooLongText.
core::Values expenseTypeValues(const ExpenseType& t);
extern const QString ExpenseTypeTooLongText;

// Deletes the type of a code; false when there was none. ExpenseTypeInUse while
// live expense rows carry it, nothing deleted.
// With the window's basis (`shown`) the delete stands on it: one another
// workstation deleted meanwhile is false as above; one it changed since the
// load is refused (core::PostingRefused, core::refusalText's "Değiştirilmiş (<box>)"),
// nothing deleted; one saved unchanged there is deleted.
bool deleteExpenseType(db::Connection& c, qint64 code, const core::Basis* shown = nullptr);

// The picker's list, streamed in the table's order: every type for an empty
// search; otherwise the types whose name or group holds the search text
// anywhere (`%` and `_` are wildcards, letter case is ignored); the code is not
// searched.
void eachExpenseType(db::Connection& c, const QString& search,
                     const std::function<void(const ExpenseType&)>& onType);

// The types a shipment's trip expenses may carry (the groups "Yakıt Gideri"
// and "Araç Gideri"), streamed in the table's order.
void eachTripExpenseType(db::Connection& c, const std::function<void(const ExpenseType&)>& onType);

// The names of the types of one group, streamed in the table's order.
void eachExpenseTypeNameOfGroup(db::Connection& c, const QString& group,
                                const std::function<void(const QString&)>& onName);
// The names of the types of every group but two (a type without a group is in
// none), streamed in the table's order.
void eachExpenseTypeNameOutside(db::Connection& c, const QString& group1, const QString& group2,
                                const std::function<void(const QString&)>& onName);
// The code of the first type (in the table's order) of this name, compared as the
// column compares; nullopt when none.
std::optional<qint64> expenseCodeByName(db::Connection& c, const QString& name);
}  // namespace codes::store
