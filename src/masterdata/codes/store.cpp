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
const char* const GoodsSearchSql =
    "SELECT Mal_Kodu, Mal_Bilgisi, Birim, Grubu, rowid FROM Mal_Tanim_Yd "
    "WHERE (Mal_Kodu LIKE ? || '%' OR Mal_Bilgisi LIKE '%' || ? || '%' OR Grubu LIKE '%' || ? || '%') "
    "AND rowid > ? ORDER BY rowid LIMIT ?";

namespace {

bool goodsExists(db::Connection& c, const QString& code) {
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Mal_Tanim_Yd WHERE Mal_Kodu = ?"), {code}));
}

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
    db::ReadTransaction snapshot(c);
    c.each(QStringLiteral("SELECT Mal_Kodu, Mal_Bilgisi, Grubu, Birim FROM Mal_Tanim_Yd WHERE Mal_Kodu = ?"), {code},
           [&](const db::Row& r) { found = Goods{r.text(0), r.text(1), r.text(2), r.text(3)}; });
    // Noted under the stored code: the key the card saves over.
    if (found && basis) noteGoods(c, *basis, found->Mal_Kodu);
    return found;
}

void saveGoods(db::Connection& c, const QString& key, const Goods& typed, const core::Basis& basis,
               core::Basis* after) {
    // Control characters never reach a code or a name.
    Goods g = typed;
    for (QString* t : {&g.Mal_Kodu, &g.Mal_Bilgisi, &g.Grubu, &g.Birim})
        *t = text::withoutControls(*t, t == &g.Mal_Bilgisi);
    if (g.Mal_Kodu.trimmed().isEmpty())
        throw AppError(err::FieldCannotBeNull, QStringLiteral("Mal kodu boş olamaz."));
    db::Transaction t(c);
    if (!key.isEmpty()) requireGoods(c, basis, key);
    const bool renames = !key.isEmpty() && !text::equalNoCase(key, g.Mal_Kodu);
    if ((key.isEmpty() || renames) && goodsExists(c, g.Mal_Kodu))
        throw AppError(err::DuplicateKey, QStringLiteral("Bu mal kodu başka bir mala verilmiş: %1").arg(g.Mal_Kodu));
    const QVariantList values{g.Mal_Kodu, g.Mal_Bilgisi, g.Grubu, g.Birim};
    if (key.isEmpty()) {
        c.execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi, Grubu, Birim) VALUES (?, ?, ?, ?)"),
                  values);
    } else {
        if (renames && core::isReferenced(c, core::MasterRecord::Goods, key))
            throw GoodsInUse(QStringLiteral("Bu Mala Sevkiyat verisi işlenmiş.Mal Kodu Değiştirilemez."));
        const int changed = c.execute(
            QStringLiteral("UPDATE Mal_Tanim_Yd SET Mal_Kodu = ?, Mal_Bilgisi = ?, Grubu = ?, Birim = ? WHERE Mal_Kodu = ?"),
            values + QVariantList{key});
        if (changed == 0)
            throw AppError(err::NoCurrentRecord, QStringLiteral("Mal tanımı bulunamadı: %1").arg(key));
    }
    core::Basis saved;
    noteGoods(c, saved, g.Mal_Kodu);
    t.commit();
    if (after) *after = std::move(saved);
}

bool deleteGoods(db::Connection& c, const QString& key, const core::Basis* shown) {
    db::Transaction t(c);
    // Gone (deleted at another workstation) before changed: asked first.
    if (!goodsExists(c, key)) return false;
    if (shown) requireGoods(c, *shown, key, core::Undone::Delete);
    if (core::isReferenced(c, core::MasterRecord::Goods, key))
        throw GoodsInUse(QStringLiteral("Bu Mala Sevkiyat verisi işlenmiş.Silinemez."));
    const int deleted = c.execute(QStringLiteral("DELETE FROM Mal_Tanim_Yd WHERE Mal_Kodu = ?"), {key});
    t.commit();
    return deleted > 0;
}

bool eachGoodsPage(db::Connection& c, const QString& search, db::KeyPage& page,
                   const std::function<void(const Goods&)>& onGoods) {
    const auto row = [&](const db::Row& r) { onGoods(Goods{r.text(0), r.text(1), r.text(3), r.text(2)}); };
    if (search.isEmpty()) return db::eachPage(c, QString::fromLatin1(GoodsListSql), {}, page, row);
    return db::eachPage(c, QString::fromLatin1(GoodsSearchSql), {search, search, search}, page, row);
}

void eachGoods(db::Connection& c, const QString& search, const std::function<void(const Goods&)>& onGoods) {
    db::KeyPage all;
    eachGoodsPage(c, search, all, onGoods);
}

}  // namespace codes::store
