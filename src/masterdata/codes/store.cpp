/*
 * Reads, lists, saves and deletes the rows of Mal_Tanim_Yd. A typed code first goes through
 * storedCode, which yields the spelling the row holds; the exact-match statements and the core
 * record calls then work with that spelling. goodsKind describes the columns once, and noting,
 * checking, inserting, updating and deleting share that description. A card is loaded with a
 * basis, and saveGoods, like deleteGoods when it is given one, checks the row against it inside
 * the transaction before writing. The picker's lists run apart from this and page on rowid.
 */
#include "masterdata/codes/store.h"

#include "core/recordkind.h"

#include "core/references.h"
#include "platform/db/db.h"
#include "platform/text/input.h"
#include "platform/db/readtransaction.h"
#include "platform/text/turkish.h"

namespace codes::store {

const char* const GoodsListSql =
    "SELECT Mal_Kodu, Mal_Bilgisi, Birim, Grubu, rowid FROM Mal_Tanim_Yd WHERE rowid > ? ORDER BY rowid LIMIT ?";
// The brackets hold the three OR branches together: AND binds tighter, so without them the rowid
// bound would apply to the Grubu branch alone and later pages would repeat rows. The search text
// fills the first three parameters, and db::eachPage supplies the last two.
const char* const GoodsSearchSql =
    "SELECT Mal_Kodu, Mal_Bilgisi, Birim, Grubu, rowid FROM Mal_Tanim_Yd "
    "WHERE (Mal_Kodu LIKE ? || '%' OR Mal_Bilgisi LIKE '%' || ? || '%' OR Grubu LIKE '%' || ? || '%') "
    "AND rowid > ? ORDER BY rowid LIMIT ?";

namespace {

// Selecting the constant 1 makes the answer depend on the row alone, not on what its columns hold.
bool goodsExists(db::Connection& c, const QString& code) {
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Mal_Tanim_Yd WHERE Mal_Kodu = ?"), {code}));
}

// The code as stored of the goods a typed code names; nullopt when none.
std::optional<QString> storedCode(db::Connection& c, const QString& typed) {
    const std::optional<QVariant> k = core::storedKey(c, goodsKind(), typed);
    if (!k) return std::nullopt;
    return k->toString();
}

// Two codes that name one goods: letter case (Turkish rules) and blanks around not counted.
bool sameCode(const QString& a, const QString& b) { return text::equalNoCase(a.trimmed(), b.trimmed()); }

}  // namespace

// The goods as the card shows and writes them: every column, a text's Null
// read as "" (the card shows both as an empty box and writes "" back).
const core::RecordKind& goodsKind() {
    static const core::RecordKind kind{QStringLiteral("Mal_Tanim_Yd"),
                                       QStringLiteral("Mal_Kodu"),
                                       {core::Column{QStringLiteral("Mal_Kodu"), core::Reads::AsStored,
                                                     QStringLiteral("Mal Kodu"), QStringLiteral("TxtMalKod")},
                                        core::textColumn(QStringLiteral("Mal_Bilgisi"), QStringLiteral("Mal Bilgisi"),
                                                         QStringLiteral("TxtMalBilg")),
                                        core::textColumn(QStringLiteral("Grubu"), QStringLiteral("Grubu"), QStringLiteral("TxtGrub")),
                                        core::textColumn(QStringLiteral("Birim"), QStringLiteral("Birimi"), QStringLiteral("TxtBrm"))}};
    return kind;
}

const core::RowGroup GoodsRow = goodsKind().group();

void noteGoods(db::Connection& c, core::Basis& basis, const QString& code) { core::noteRecord(c, basis, goodsKind(), code); }

void requireGoods(db::Connection& c, const core::Basis& basis, const QString& code, core::Undone undone) {
    core::requireRecord(c, basis, goodsKind(), code, undone, [&] { return goodsExists(c, code); });
}

std::optional<Goods> goods(db::Connection& c, const QString& code, core::Basis* basis) {
    std::optional<Goods> found;
    // Held until return, so the row and the basis noted from it come from one state of the table.
    db::ReadTransaction snapshot(c);
    c.each(QStringLiteral("SELECT Mal_Kodu, Mal_Bilgisi, Grubu, Birim FROM Mal_Tanim_Yd WHERE Mal_Kodu = ?"), {code},
           [&](const db::Row& r) { found = Goods{r.text(0), r.text(1), r.text(2), r.text(3)}; });
    // Noted under the stored code: the key the card saves over.
    if (found && basis) noteGoods(c, *basis, found->Mal_Kodu);
    return found;
}

core::Values goodsValues(const Goods& typed) {
    // Control characters never reach a code or a name.
    core::Values v;
    // The names must be spelled as in goodsKind, since saveGoods hands this map to the core record
    // calls together with that description.
    v.insert(QStringLiteral("Mal_Kodu"), text::withoutControls(typed.Mal_Kodu, false));
    v.insert(QStringLiteral("Mal_Bilgisi"), text::withoutControls(typed.Mal_Bilgisi, true));
    v.insert(QStringLiteral("Grubu"), text::withoutControls(typed.Grubu, false));
    v.insert(QStringLiteral("Birim"), text::withoutControls(typed.Birim, false));
    return v;
}

std::optional<Goods> findGoods(db::Connection& c, const QString& typed, core::Basis* basis) {
    db::ReadTransaction snapshot(c);
    const std::optional<QString> stored = storedCode(c, typed);
    if (!stored) return std::nullopt;
    return goods(c, *stored, basis);
}

QString saveGoods(db::Connection& c, const QString& typedKey, const Goods& typed, const core::Basis& basis,
                  core::Basis* after, const core::Values& loaded) {
    const core::Values now = goodsValues(typed);
    const QString code = now.value(QStringLiteral("Mal_Kodu")).toString();
    if (code.trimmed().isEmpty())
        throw AppError(err::FieldCannotBeNull, QStringLiteral("Mal kodu boş olamaz."));
    db::Transaction t(c);
    // The row as stored: a key typed in the other case or without its blanks names it.
    const QString key = typedKey.isEmpty() ? QString() : storedCode(c, typedKey).value_or(typedKey);
    if (!key.isEmpty()) requireGoods(c, basis, key);
    const bool renames = !key.isEmpty() && !sameCode(key, code);
    // A change of case or blanks alone skips this lookup, which would find the very row being
    // saved. From "AB1" to "ab1 " renames is false; from "AB1" to "AB2" it is true, and a stored
    // "ab2" refuses the save.
    if ((key.isEmpty() || renames) && storedCode(c, code))
        throw AppError(err::DuplicateKey, QStringLiteral("Bu mal kodu başka bir mala verilmiş: %1").arg(code));
    QString savedKey = key;
    if (key.isEmpty()) {
        core::insertRecord(c, goodsKind(), code, now);
        savedKey = code;
    } else {
        if (renames && core::isReferenced(c, core::MasterRecord::Goods, key))
            throw GoodsInUse(QStringLiteral("Bu Mala Sevkiyat verisi işlenmiş.Mal Kodu Değiştirilemez."));
        // Only what the clerk changed; the code as stored stays unless he typed another.
        core::updateRecord(c, goodsKind(), key, loaded, now);
        // Asks changedValues rather than renames, because a respelling that is no rename can still
        // be written. savedKey has to match the row as it now stands, as noteGoods reads it by
        // that key next.
        if (core::changedValues(loaded, now).contains(QStringLiteral("Mal_Kodu"))) savedKey = code;
    }
    // Noted before the commit, so the basis describes this save and not a later one from
    // elsewhere; handed over after it, so a failed commit leaves the caller's basis untouched.
    core::Basis saved;
    noteGoods(c, saved, savedKey);
    t.commit();
    if (after) *after = std::move(saved);
    return savedKey;
}

bool deleteGoods(db::Connection& c, const QString& typedKey, const core::Basis* shown) {
    db::Transaction t(c);
    // Gone (deleted at another workstation) before changed: asked first.
    const std::optional<QString> stored = storedCode(c, typedKey);
    if (!stored) return false;
    const QString& key = *stored;
    if (shown) requireGoods(c, *shown, key, core::Undone::Delete);
    if (core::isReferenced(c, core::MasterRecord::Goods, key))
        throw GoodsInUse(QStringLiteral("Bu Mala Sevkiyat verisi işlenmiş.Silinemez."));
    const int deleted = core::deleteRecord(c, goodsKind(), key);
    t.commit();
    return deleted > 0;
}

bool eachGoodsPage(db::Connection& c, const QString& search, db::KeyPage& page,
                   const std::function<void(const Goods&)>& onGoods) {
    // Both list statements select Birim before Grubu while Goods holds Grubu first, hence index 3
    // ahead of 2.
    const auto row = [&](const db::Row& r) { onGoods(Goods{r.text(0), r.text(1), r.text(3), r.text(2)}); };
    if (search.isEmpty()) return db::eachPage(c, QString::fromLatin1(GoodsListSql), {}, page, row);
    return db::eachPage(c, QString::fromLatin1(GoodsSearchSql), {search, search, search}, page, row);
}

void eachGoods(db::Connection& c, const QString& search, const std::function<void(const Goods&)>& onGoods) {
    // The whole list rests on one call with KeyPage's defaults: no loop follows, and the returned
    // flag is dropped.
    db::KeyPage all;
    eachGoodsPage(c, search, all, onGoods);
}

}  // namespace codes::store
