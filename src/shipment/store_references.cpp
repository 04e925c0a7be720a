/*
 * Answers whether load lines or expense rows still refer to a record, and back-fills address
 * columns on load lines. Each check joins its rows to Kayit by Kayit_No, counts only those with
 * Sil = 0 and stops at the first match. The checks only read and open no transaction of their own,
 * while the back-fill writes both of its columns inside one.
 */
#include "shipment/store_references.h"

#include "core/recordkind.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "shipment/store_kinds.h"

namespace shipment::store {

// ---- in use: what the master-data windows ask before a delete or rename --------------

bool goodsInUse(db::Connection& c, const QString& code) {
    // The query selects a constant, so an empty scalar can only mean that no row matched, never
    // that a matching row held Null.
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Sefer_H_Yd H JOIN Kayit K ON K.Kayit_No = H.Kayit_No "
                                                "WHERE H.Mal_Kodu = ? AND K.Sil = 0 LIMIT 1"),
                                 {code}));
}

bool expenseTypeInUse(db::Connection& c, qint64 code) {
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Masraf_H_Yd M JOIN Kayit K ON K.Kayit_No = M.Kayit_No "
                                                "WHERE M.Masraf_Kod = ? AND K.Sil = 0 LIMIT 1"),
                                 {code}));
}

bool accountInShipments(db::Connection& c, const QString& mid1) {
    // ?1 binds the one value to all three columns. The brackets are needed because AND binds
    // tighter than OR: without them a deleted line would count through Alici or Ftr_MID1.
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Sefer_H_Yd H JOIN Kayit K ON K.Kayit_No = H.Kayit_No "
                                                "WHERE K.Sil = 0 AND (H.Gond = ?1 OR H.Alici = ?1 OR H.Ftr_MID1 = ?1) "
                                                "LIMIT 1"),
                                 {mid1}));
}

int fillMissingAddresses(db::Connection& c, const QString& mid1, qint64 addressId) {
    // Both updates share one commit, so a failure in the second leaves before the first is
    // committed.
    db::Transaction t(c);
    // Through the load line's door: only the address column, only of the
    // account's lines that never received one.
    const core::RecordKind& line = kinds::loadLine();
    int filled = core::updateRecordsWhere(c, line, QStringLiteral("Gond = ? AND Yuk_Adr IS NULL"), {mid1},
                                          {{QStringLiteral("Yuk_Adr"), addressId}});
    // A line with the account as both sender and receiver can be filled in both columns and then
    // adds 2 to the count. A second run adds nothing for lines already filled, as their columns
    // are no longer Null.
    filled += core::updateRecordsWhere(c, line, QStringLiteral("Alici = ? AND Bos_Adr IS NULL"), {mid1},
                                       {{QStringLiteral("Bos_Adr"), addressId}});
    t.commit();
    return filled;
}

const char* const VehicleAsTractorSql = "SELECT 1 FROM Sefer_H_Yd H JOIN Kayit K ON K.Kayit_No = H.Kayit_No "
                                        "WHERE H.Arac_No = ? AND K.Sil = 0 LIMIT 1";
const char* const VehicleAsTrailerSql = "SELECT 1 FROM Sefer_H_Yd H JOIN Kayit K ON K.Kayit_No = H.Kayit_No "
                                        "WHERE H.Arac_No2 = ? AND K.Sil = 0 LIMIT 1";
const char* const VehicleInExpenseSql = "SELECT 1 FROM Masraf_H_Yd M JOIN Kayit K ON K.Kayit_No = M.Kayit_No "
                                        "WHERE M.Arac_No = ? AND K.Sil = 0 LIMIT 1";

bool vehicleInUse(db::Connection& c, qint64 id) {
    // The texts made once: every delete of a vehicle asks all three.
    static const QString texts[] = {QString::fromLatin1(VehicleAsTractorSql), QString::fromLatin1(VehicleAsTrailerSql),
                                    QString::fromLatin1(VehicleInExpenseSql)};
    const QVariantList params{id};
    // The first match ends the loop, so only a vehicle found neither as tractor nor as trailer
    // reaches the expense query.
    for (const QString& sql : texts)
        if (!db::isEmpty(c.scalar(sql, params))) return true;
    return false;
}

}  // namespace shipment::store
