/*
 * Reads the live expense entries of one voucher kind in a date range and hands them to a callback
 * as mostly formatted texts. listSql builds the statement for the kind, and eachListRow binds the
 * values and takes the columns by position, so the SELECT order and the indices 0 to 15 have to
 * change together.
 */
#include "expenses/lists/store.h"

#include "core/dialect.h"
#include "core/formats.h"
#include "platform/db/db.h"
#include "platform/text/format.h"

namespace expenses::lists::store {

namespace {

using Kind = expenses::store::VoucherKind;

// ?1 vehicle (fuel, vehicle), ?2 from, ?3 to, ?4..?6 the amount patterns, ?7 the quantity pattern.
QString listSql(Kind kind) {
    // The last group is whatever has neither of the two names; a Null Gider_Bilgisi falls in no
    // group, since SQL comparisons with Null are not true.
    const QString group = kind == Kind::Fuel      ? QStringLiteral("t.Gider_Bilgisi = 'Yakıt Gideri' AND m.Arac_No = ?1 ")
                          : kind == Kind::Vehicle ? QStringLiteral("t.Gider_Bilgisi = 'Araç Gideri' AND m.Arac_No = ?1 ")
                                                  : QStringLiteral("t.Gider_Bilgisi <> 'Araç Gideri' AND t.Gider_Bilgisi <> 'Yakıt Gideri' ");
    // The plain joins drop an entry that lacks a live header, a type or a money line. The aliases
    // vk and vc have to come from VatJoinSql.
    return QStringLiteral(
               "SELECT k.Evrak_No, m.tarih, m.Km, FORMAT(m.Miktar, ?7), FORMAT(ch.Tutar_Ytl, ?4), "
               "FORMAT(ch.Tutar_Dvz1, ?5), FORMAT(ch.Tutar_Dvz2, ?6), m.Kayit_No, ch.islem_Dvz, m.Alinan_Firma, "
               "t.Masraf_Tanim, m.Aciklama, vk.Kayit_No, FORMAT(vc.Tutar_Ytl, ?4), FORMAT(vc.Tutar_Dvz1, ?5), "
               "FORMAT(vc.Tutar_Dvz2, ?6) "
               "FROM Masraf_H_Yd m JOIN Kayit k ON k.Kayit_No = m.Kayit_No AND k.Sil = 0 "
               "JOIN Masraf_Tanim_Yd t ON t.Masraf_Kod = m.Masraf_Kod "
               "JOIN Cari_H ch ON ch.Kayit_No = m.Kayit_No ") +
           QLatin1String(expenses::store::VatJoinSql) +
           QStringLiteral("WHERE m.tarih BETWEEN ?2 AND ?3 AND ") + group +
           QStringLiteral("ORDER BY m.tarih DESC, m.Kayit_No DESC");
}

}  // namespace

void eachListRow(db::Connection& c, Kind kind, std::optional<qint64> vehicleId, const QDate& from, const QDate& to,
                 const std::function<void(const ListRow&)>& onRow) {
    const core::NumberFormats& f = core::formats();
    const QString quantity = f.QuantityFormat;
    // The other list's SQL does not use ?1, but a 0 is still bound so that the remaining values
    // keep their numbers.
    const QVariantList params{kind == Kind::Other ? QVariant(0) : QVariant(vehicleId.value_or(0)),
                              from, to, f.LocalAmountFormat, f.Currency1AmountFormat, f.Currency2AmountFormat,
                              quantity};
    // One object serves all rows and is overwritten each time, so a callback has to copy what it
    // wants to keep.
    ListRow row;
    c.each(listSql(kind), params, [&](const db::Row& r) {
        row.Evrak_No = r.text(0);
        const auto day = r.date(1);
        row.tarih = day ? day->toString(QStringLiteral("dd.MM.yyyy")) : QString();
        // A Null reading becomes an empty text, not 0.
        row.Km = db::isNull(r[2]) ? QString() : text::format(QVariant(r.number(2)), {});
        row.Miktar = r.text(3);
        row.local = r.text(4);
        row.usd = r.text(5);
        row.euro = r.text(6);
        row.Kayit_No = r.integer(7);
        row.currency = r.text(8);
        row.supplier = r.text(9);
        row.type = r.text(10);
        row.description = r.text(11);
        // Judged by the posting's own number, not by its amounts.
        row.hasVat = !db::isNull(r[12]);
        row.vatLocal = r.text(13);
        row.vatUsd = r.text(14);
        row.vatEuro = r.text(15);
        onRow(row);
    });
}

}  // namespace expenses::lists::store
