/*
 * Keeps the expense types of Masraf_Tanim_Yd: lists them, loads one, saves and deletes. A window
 * loads a type through expenseType, which also notes a basis, and hands that basis back to
 * saveExpenseType or deleteExpenseType, where it is checked inside the write transaction before
 * the row is touched. Values are cleaned and validated before a save opens its transaction, so a
 * refused text or group costs no write lock. The look-ups at the end stream names or rows straight
 * to a callback and hold no state.
 */
#include "masterdata/codes/store_expenses.h"

#include "core/recordkind.h"

#include "core/references.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"
#include "platform/text/input.h"

namespace codes::store {

namespace {

// Reads by position: a SELECT that feeds this must list Masraf_Kod, Masraf_Tanim, Gider_Bilgisi in
// that order.
ExpenseType expenseRow(const db::Row& r) { return ExpenseType{r.integer(0), r.text(1), r.text(2)}; }

// True when a row of the code exists. Saves ask it about a wanted code, deletes about whether the
// row is still there.
bool expenseCodeTaken(db::Connection& c, qint64 code) {
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Masraf_Tanim_Yd WHERE Masraf_Kod = ?"), {code}));
}

}  // namespace

const QStringList& expenseGroups() {
    // saveExpenseType accepts exactly these spellings, and eachTripExpenseType repeats two of them
    // as literals. If a text changes here, stored rows with the old one fail the group check at
    // their next save.
    static const QStringList groups{QStringLiteral("Araç Gideri"), QStringLiteral("Personel Gideri"),
                                    QStringLiteral("Yakıt Gideri"), QStringLiteral("Ofis Gideri")};
    return groups;
}

// Gaps are not filled: with codes 3 and 7 the answer is 8. Nothing is reserved, so two windows can
// be offered the same number; saveExpenseType therefore asks again inside its transaction.
qint64 nextExpenseCode(db::Connection& c) {
    return c.scalar(QStringLiteral("SELECT COALESCE(MAX(Masraf_Kod), 0) + 1 FROM Masraf_Tanim_Yd")).toLongLong();
}

// The expense type as its window shows and writes it: the description and
// the group, a Null read as "" (an empty box, written back as "").
const core::RecordKind& expenseTypeKind() {
    static const core::RecordKind kind{QStringLiteral("Masraf_Tanim_Yd"),
                                       QStringLiteral("Masraf_Kod"),
                                       {core::textColumn(QStringLiteral("Masraf_Tanim"), QStringLiteral("Masraf Bilgisi"),
                                                         QStringLiteral("TxtMsrfBilg")),
                                        core::textColumn(QStringLiteral("Gider_Bilgisi"), QStringLiteral("Grubu"), QStringLiteral("CmbSnf"))}};
    return kind;
}

// Calling the function builds its static kind first, so this global does not depend on the
// initialisation order of other source files.
const core::RowGroup ExpenseTypeRow = expenseTypeKind().group();

void noteExpenseType(db::Connection& c, core::Basis& basis, qint64 code) {
    core::noteRecord(c, basis, expenseTypeKind(), code);
}

void requireExpenseType(db::Connection& c, const core::Basis& basis, qint64 code, core::Undone undone) {
    core::requireRecord(c, basis, expenseTypeKind(), code, undone, [&] { return expenseCodeTaken(c, code); });
}

std::optional<ExpenseType> expenseType(db::Connection& c, qint64 code, core::Basis* basis) {
    std::optional<ExpenseType> found;
    // Opened before both reads. Otherwise a save committed between the SELECT and the note could
    // pair old values with a newer basis, and the later check would miss that change.
    db::ReadTransaction snapshot(c);
    c.each(QStringLiteral("SELECT Masraf_Kod, Masraf_Tanim, Gider_Bilgisi FROM Masraf_Tanim_Yd WHERE Masraf_Kod = ?"),
           {code}, [&](const db::Row& r) { found = expenseRow(r); });
    // For a code without a row the caller's basis is left untouched.
    if (found && basis) noteExpenseType(c, *basis, code);
    return found;
}

const QString ExpenseTypeTooLongText =
    QStringLiteral("Masraf Bilgisi 255 Karakterden Uzun. Kayıt Yapılmadı. Lütfen Masraf Bilgisini Kısaltınız.");

// Only the name is cleaned; code and group pass through as given. The loaded values and the values
// to save both come from here, so a cleaned name is compared with a cleaned name.
core::Values expenseTypeValues(const ExpenseType& t) {
    // No control characters, and within the column (255: the schema declares no size).
    const auto name = text::forColumn(t.Masraf_Tanim, text::UndeclaredColumnSize);
    if (!name) throw AppError(err::ValidationRule, ExpenseTypeTooLongText);
    core::Values v;
    v.insert(QStringLiteral("Masraf_Kod"), t.Masraf_Kod);
    v.insert(QStringLiteral("Masraf_Tanim"), *name);
    v.insert(QStringLiteral("Gider_Bilgisi"), t.Gider_Bilgisi);
    return v;
}

qint64 saveExpenseType(db::Connection& c, std::optional<qint64> key, const ExpenseType& typed, const core::Basis& basis,
                       core::Basis* after, const core::Values& loaded) {
    ExpenseType t = typed;
    core::Values now = expenseTypeValues(typed);
    // The insert below takes its name from t, so the cleaned name has to be copied back.
    t.Masraf_Tanim = now.value(QStringLiteral("Masraf_Tanim")).toString();
    // The comparison is exact, letter case included, so an empty group is refused too.
    if (!expenseGroups().contains(t.Gider_Bilgisi))
        throw AppError(err::ValidationRule, QStringLiteral("Geçersiz masraf grubu: %1").arg(t.Gider_Bilgisi));
    db::Transaction tx(c);
    qint64 code = t.Masraf_Kod;
    if (!key) {
        // With 12 the highest code, a typed 5 that is taken, or a typed 0, becomes 13; a free 20
        // stays 20.
        if (code <= 0 || expenseCodeTaken(c, code)) code = nextExpenseCode(c);
        core::insertRecord(c, expenseTypeKind(), code,
                           {{QStringLiteral("Masraf_Tanim"), t.Masraf_Tanim}, {QStringLiteral("Gider_Bilgisi"), t.Gider_Bilgisi}});
    } else {
        // Checked under the old code, since the row is still stored there even when the window
        // typed a new one.
        requireExpenseType(c, basis, *key);
        // Keeping its own code is no duplicate, hence the comparison with the key first.
        if (code != *key && expenseCodeTaken(c, code))
            throw AppError(err::DuplicateKey, QStringLiteral("Bu masraf kodu başka bir tanıma verilmiş: %1").arg(code));
        // Only what the clerk changed; the rest keeps its stored form.
        now.insert(QStringLiteral("Masraf_Kod"), code);
        // The row is addressed by its old code while the values carry the new one: changing 4 to 9
        // updates row 4 and sets its code to 9.
        core::updateRecord(c, expenseTypeKind(), *key, loaded, now);
    }
    // Noted under the final code and before the commit, so the basis describes what this save
    // wrote and not a later change by someone else.
    core::Basis saved;
    noteExpenseType(c, saved, code);
    tx.commit();
    // Handed over only once the commit has succeeded; if anything above throws, the caller keeps
    // its former basis.
    if (after) *after = std::move(saved);
    return code;
}

bool deleteExpenseType(db::Connection& c, qint64 code, const core::Basis* shown) {
    db::Transaction t(c);
    // Gone (deleted at another workstation) before changed: asked first.
    if (!expenseCodeTaken(c, code)) return false;
    // Without a shown basis the delete goes ahead whatever has changed in the row since it was
    // read.
    if (shown) requireExpenseType(c, *shown, code, core::Undone::Delete);
    // Asked in the same transaction as the delete, and after the basis check, so a changed row is
    // reported as changed even when it is also in use.
    if (core::isReferenced(c, core::MasterRecord::ExpenseType, code))
        throw ExpenseTypeInUse(QStringLiteral("Bu Masraf Tanımına Sefer Masrafı işlenmiş.Silinemez."));
    const int deleted = core::deleteRecord(c, expenseTypeKind(), code);
    t.commit();
    return deleted > 0;
}

void eachExpenseType(db::Connection& c, const QString& search,
                     const std::function<void(const ExpenseType&)>& onType) {
    const auto row = [&](const db::Row& r) { onType(expenseRow(r)); };
    // The empty search has its own statement because LIKE is never true for Null: with '%%' a type
    // whose name and group are both Null would drop out of the list.
    if (search.isEmpty())
        c.each(QStringLiteral("SELECT Masraf_Kod, Masraf_Tanim, Gider_Bilgisi FROM Masraf_Tanim_Yd"), {}, row);
    else
        c.each(QStringLiteral("SELECT Masraf_Kod, Masraf_Tanim, Gider_Bilgisi FROM Masraf_Tanim_Yd "
                              "WHERE Masraf_Tanim LIKE '%' || ? || '%' OR Gider_Bilgisi LIKE '%' || ? || '%'"),
               {search, search}, row);
}

// The two texts must stay spelled as in expenseGroups, or the types of that group vanish from this
// list.
void eachTripExpenseType(db::Connection& c, const std::function<void(const ExpenseType&)>& onType) {
    c.each(QStringLiteral("SELECT Masraf_Kod, Masraf_Tanim, Gider_Bilgisi FROM Masraf_Tanim_Yd "
                          "WHERE Gider_Bilgisi = ? OR Gider_Bilgisi = ?"),
           {QStringLiteral("Yakıt Gideri"), QStringLiteral("Araç Gideri")},
           [&](const db::Row& r) { onType(expenseRow(r)); });
}

}  // namespace codes::store

namespace codes::store {

// Names are not made distinct: two types of the group with the same name call onName twice.
void eachExpenseTypeNameOfGroup(db::Connection& c, const QString& group,
                                const std::function<void(const QString&)>& onName) {
    c.each(QStringLiteral("SELECT Masraf_Tanim FROM Masraf_Tanim_Yd WHERE Gider_Bilgisi = ?"), {group},
           [&](const db::Row& r) { onName(r.text(0)); });
}

// Both conditions must hold, so AND is needed; with OR and two different groups, each group would
// pass one of the tests. A Null group makes both comparisons Null and the row is left out.
void eachExpenseTypeNameOutside(db::Connection& c, const QString& group1, const QString& group2,
                                const std::function<void(const QString&)>& onName) {
    c.each(QStringLiteral("SELECT Masraf_Tanim FROM Masraf_Tanim_Yd WHERE Gider_Bilgisi <> ? AND Gider_Bilgisi <> ?"),
           {group1, group2}, [&](const db::Row& r) { onName(r.text(0)); });
}

// Saves check only the code for duplicates, so several types can share a name; LIMIT 1 settles on
// one. The name is compared untrimmed.
std::optional<qint64> expenseCodeByName(db::Connection& c, const QString& name) {
    std::optional<qint64> code;
    c.each(QStringLiteral("SELECT Masraf_Kod FROM Masraf_Tanim_Yd WHERE Masraf_Tanim = ? LIMIT 1"),
           {name}, [&](const db::Row& r) { code = r.integer(0); });
    return code;
}

}  // namespace codes::store
