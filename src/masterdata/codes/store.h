#pragma once
// The code tables' statements. Goods (Mal_Tanim_Yd): one row per code, the key
// every reader joins load lines on (Sefer_H_Yd.Mal_Kodu). Saves and deletes run
// in one transaction, joining the caller's, and throw AppError; codes and search
// texts are always bound, so any character (an apostrophe too) is data.
#include <QString>
#include <functional>
#include <optional>

#include "platform/db/db.h"

#include "core/basis.h"
#include "core/elsewhere.h"
#include "core/recordkind.h"
#include "platform/apperror.h"

namespace db { class Connection; }

namespace codes::store {

struct Goods {
    QString Mal_Kodu;
    QString Mal_Bilgisi;
    QString Grubu;
    QString Birim;
};

// A goods that live load lines carry can be neither deleted nor given another
// code: the lines would lose it. The text is the message the window shows.
struct GoodsInUse : AppError {
    explicit GoodsInUse(const QString& text) : AppError(err::IntegrityViolation, text) {}
};

// The goods of a code (letter case ignored, Turkish rules), or nullopt. With
// `basis`, notes what the goods card stands on in the same read snapshot.
std::optional<Goods> goods(db::Connection& c, const QString& code, core::Basis* basis = nullptr);
// The same for a code as the clerk types it: blanks around not counted either,
// typed or stored (core::storedKey: through the code's index, never
// a read of every goods); Mal_Kodu is the code as stored.
std::optional<Goods> findGoods(db::Connection& c, const QString& typed, core::Basis* basis = nullptr);
// The goods' row as the card stands on it (all four columns, the card shows
// each), by code: noteGoods notes it, requireGoods is the save's check.
const core::RecordKind& goodsKind();   // the record as its window shows it (core/recordkind.h)
extern const core::RowGroup GoodsRow;
void noteGoods(db::Connection& c, core::Basis& basis, const QString& code);
void requireGoods(db::Connection& c, const core::Basis& basis, const QString& code,
                  core::Undone undone = core::Undone::Save);

// The goods' columns as a save writes them (control characters taken out).
core::Values goodsValues(const Goods& g);

// Stores the goods over the row of `key` (the code as stored), writing only the
// columns that differ from `loaded` (goodsValues of the card as loaded; empty:
// every column), so a code typed in the other letter case or without its
// stored blanks is kept as stored; a changed code renames it. An empty key adds
// a new goods. Returns the code as stored after the save. Refused, with
// nothing written:
//  - a blank code: err::FieldCannotBeNull;
//  - a code another goods has (letter case and blanks around not counted):
//    err::DuplicateKey (the unique index stands behind it);
//  - a changed code while live load lines carry the old one: GoodsInUse;
//  - a key whose row another workstation deleted or changed since goods() noted
//    it in `basis` (or one the basis does not hold): core::PostingRefused.
// `after` receives the saved row's basis, handed over once committed.
QString saveGoods(db::Connection& c, const QString& key, const Goods& g, const core::Basis& basis = {},
                  core::Basis* after = nullptr, const core::Values& loaded = {});

// Deletes the goods of `key`; false when there is none. GoodsInUse while live
// load lines carry it, nothing deleted.
// With the window's basis (`shown`) the delete stands on it: one another
// workstation deleted meanwhile is false as above; one it changed since the
// load is refused (core::PostingRefused, core::refusalText's "Değiştirilmiş (<box>)"),
// nothing deleted; one saved unchanged there is deleted.
bool deleteGoods(db::Connection& c, const QString& key, const core::Basis* shown = nullptr);

// The picker's list, streamed in the table's order: every goods for an empty
// search; otherwise the goods whose code begins with the search text or whose
// description or group holds it anywhere (`%` and `_` are wildcards, letter
// case is ignored).
void eachGoods(db::Connection& c, const QString& search, const std::function<void(const Goods&)>& onGoods);
// One page of that list (db::eachPage), for the picker that shows it a page at a time.
bool eachGoodsPage(db::Connection& c, const QString& search, db::KeyPage& page,
                   const std::function<void(const Goods&)>& onGoods);

// The statements themselves, for the benchmark's raw floor.
extern const char* const GoodsListSql;
extern const char* const GoodsSearchSql;   // three parameters: the search text each time

}  // namespace codes::store
