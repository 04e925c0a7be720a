/*
 * Reads, saves and removes a shipment's load lines and rates, and answers the questions a save
 * asks about them. Reads run plain SQL and turn rows into structs, while writes go through the
 * record kinds of store_kinds. No loaded rows are kept between calls; callers pass the connection
 * each time. Removing a line has the strictest order: the basis and the invoice are checked first,
 * then the rows are deleted, the groupage mark is cleared and the result is committed.
 */
#include "shipment/store_lines.h"

#include "core/ledger.h"
#include "core/tables.h"

#include <QSet>

#include "platform/apperror.h"
#include "platform/db/db.h"
#include "shipment/store_basis.h"
#include "shipment/store_kinds.h"
#include "shipment/store_loading.h"
#include "shipment/store_rows.h"

namespace shipment::store {

using namespace detail;

namespace {

// Reads by column name, so a SELECT * in whatever column order will do. Ftr arrives as stored;
// invoiceFlag is what reduces it to 0 or 1.
LoadLine readLoadLine(const db::Row& r) {
    LoadLine l;
    l.Kayit_No = r.integer("Kayit_No");
    l.Grupaj = int(r.integer("Grupaj"));
    l.tarih = r.date("tarih");
    l.Sefer_No = r.integer("Sefer_No");
    l.Mal_Kodu = r.text("Mal_Kodu");
    l.Miktar = r.number("Miktar");
    l.Brm = r.text("Brm");
    l.MiktarKG = r.number("MiktarKG");
    l.B_Fiyat = r.number("B_Fiyat");
    l.Tutar_Ytl = r.number("Tutar_Ytl");
    l.Tutar_Usd = r.number("Tutar_Usd");
    l.Tutar_Euro = r.number("Tutar_Euro");
    l.islem_Dvz = r.text("islem_Dvz");
    l.Ftr_MID1 = r.text("Ftr_MID1");
    l.Gond = r.text("Gond");
    l.Alici = r.text("Alici");
    l.Yuk_Yeri = r.text("Yuk_Yeri");
    l.Bos_Yeri = r.text("Bos_Yeri");
    l.Arac_No = r.integer("Arac_No");
    l.Arac_No2 = r.integer("Arac_No2");
    l.Yuk_ilce = r.text("Yuk_ilce");
    l.Bos_ilce = r.text("Bos_ilce");
    l.MESAFE = r.number("MESAFE");
    l.Sofor_Kod = r.integer("Sofor_Kod");
    l.BORCLU = r.text("BORCLU");
    l.irs_Tarih = r.date("irs_Tarih");
    l.irs_No = r.text("irs_No");
    l.Tasima_Tur = int(r.integer("Tasima_Tur"));
    l.Bos_Tarihi = r.date("Bos_Tarihi");
    l.K_No = r.text("K_No");
    l.KS_No = r.text("KS_No");
    l.K_Bilgisi = r.text("K_Bilgisi");
    l.Poz_No = r.text("Poz_No");
    l.Gmrk1 = r.text("Gmrk1");
    l.Gmrk1Adr = r.text("Gmrk1Adr");
    l.Gmrk1Trh = r.date("Gmrk1Trh");
    l.GMRK2 = r.text("GMRK2");
    l.Gmrk2Adr = r.text("Gmrk2Adr");
    l.Gmrk2Trh = r.date("Gmrk2Trh");
    l.Yuk_Adr = r.integer("Yuk_Adr");
    l.Bos_Adr = r.integer("Bos_Adr");
    l.Ftr = int(r.integer("Ftr"));
    l.Ftr_No = r.text("Ftr_No");
    l.Ftr_Tarih = r.date("Ftr_Tarih");
    return l;
}

}  // namespace

// Each inner SELECT gives its table's highest number, or null without rows, and the outer MAX
// passes over nulls. With lines up to 40, no advances and rates up to 42, the next number is 43.
qint64 nextShipmentNumber(db::Connection& c) {
    // Above the costs and rates too: a deleted shipment may leave them behind,
    // and a new shipment under its number would take them over.
    const QVariant top = c.scalar(QStringLiteral(
        "SELECT MAX(n) FROM (SELECT MAX(Sefer_No) AS n FROM Sefer_H_Yd UNION ALL SELECT MAX(Sefer_No) FROM Masraf_H_Yd "
        "UNION ALL SELECT MAX(Sefer_No) FROM Avans_YD UNION ALL SELECT MAX(Sefer_No) FROM Sefer_Kur)"));
    // With all the tables empty the query still returns one row holding null, which counts as 0
    // and gives number 1.
    return (db::isEmpty(top) || db::isNull(top) ? 0 : top.toLongLong()) + 1;
}

// Passes no loaded row, so writeRow cannot skip the line as unchanged: it checks that the row
// exists and writes the columns of values().
void saveLoadLine(db::Connection& c, const LoadLine& l) {
    kinds::writeRow(c, kinds::loadLine(), l.Kayit_No, nullptr, kinds::values(l));
}

void eachLoadLine(db::Connection& c, qint64 seferNo, const std::function<void(const LoadLine&)>& onLine) {
    c.each(QStringLiteral("SELECT * FROM Sefer_H_Yd WHERE Sefer_No = ? ORDER BY Kayit_No"), {seferNo},
           [&](const db::Row& r) { onLine(readLoadLine(r)); });
}

std::optional<LoadLine> loadLine(db::Connection& c, qint64 kayitNo) {
    std::optional<LoadLine> found;
    c.each(QStringLiteral("SELECT * FROM Sefer_H_Yd WHERE Kayit_No = ?"), {kayitNo},
           [&](const db::Row& r) { found = readLoadLine(r); });
    return found;
}

void saveRates(db::Connection& c, const Rates& r) {
    kinds::writeRow(c, kinds::rates(), r.Sefer_No, nullptr, kinds::values(r));
}

// Columns are read by position, so the SELECT and the indexes have to change together.
std::optional<Rates> rates(db::Connection& c, qint64 seferNo) {
    std::optional<Rates> found;
    c.each(QStringLiteral("SELECT Sefer_No, Usd_Kur, Euro_Kur FROM Sefer_Kur WHERE Sefer_No = ?"), {seferNo},
           [&](const db::Row& r) { found = Rates{r.integer(0), r.number(1), r.number(2)}; });
    return found;
}

// ---- removing a load line -----------------------------------------------------------------

std::optional<int> invoiceFlag(db::Connection& c, qint64 kayitNo) {
    // The flag as the table reads it: anything but 0 is invoiced (1), another tool's -1 too.
    static const QString sql = QStringLiteral("SELECT %1 FROM Sefer_H_Yd s WHERE s.Kayit_No = ?")
                                   .arg(core::tables::loadLines().over(QStringLiteral("Ftr"), QStringLiteral("s")));
    const QVariant v = c.scalar(sql, {kayitNo});
    if (db::isEmpty(v) || db::isNull(v)) return std::nullopt;
    return v.toInt();
}

LineRemoval removeLoadLine(db::Connection& c, std::optional<qint64> kayitNo, std::optional<qint64> seferNo,
                           bool groupageRemains, const core::Basis* shown, core::Basis* after) {
    // Without a shown basis an empty one stands in: the transaction is the same, but
    // requireHoldsPosting is not asked.
    core::BasisWrite t(c, shown ? *shown : core::Basis{});
    if (shown && kayitNo) t.requireHoldsPosting(*kayitNo);
    if (kayitNo) {
        // Leaves before the first write and without a commit. A number with no row gives nullopt,
        // which is not 1, so the removal carries on.
        if (invoiceFlag(c, *kayitNo) == 1) return LineRemoval::Invoiced;
        core::deleteRecord(c, kinds::loadLine(), *kayitNo);
        t.remove(*kayitNo);
    }
    if (!groupageRemains && seferNo) {
        QList<std::pair<qint64, QVariant>> grouped;
        c.each(QStringLiteral("SELECT Kayit_No, Grupaj FROM Sefer_H_Yd WHERE Sefer_No = ? AND Grupaj <> 0"), {*seferNo},
               [&](const db::Row& r) { grouped.append({r.integer(0), r[1]}); });
        for (const auto& [line, was] : std::as_const(grouped))
            core::updateRecord(c, kinds::loadLine(), line, {{QStringLiteral("Grupaj"), was}},
                               {{QStringLiteral("Grupaj"), 0}});
    }
    // The basis as written, handed on once the commit has gone through.
    if (shown && seferNo) t.next().noteRows(c, rows::LoadLines, *seferNo);
    core::Basis next = t.commit();
    if (shown && after) *after = std::move(next);
    return LineRemoval::Removed;
}

// An empty list skips the loop and gives false. "1001", "1001" gives false, "1001", "2002" gives
// true at the second text, and "9001" alone gives true by its prefix.
bool isGroupage(const QStringList& goodsTexts) {
    const QString first = goodsTexts.value(0);
    for (const QString& goods : goodsTexts) {
        if (goods.startsWith(QLatin1String("90")) || (!goods.isEmpty() && goods != first)) return true;
        // Texts after the first gap are not considered, so an empty first text gives false
        // whatever follows.
        if (goods.isEmpty()) return false;
    }
    return false;
}

bool shipmentExists(db::Connection& c, qint64 seferNo) {
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Sefer_H_Yd WHERE Sefer_No = ? LIMIT 1"), {seferNo}));
}

std::optional<GoodsLine> firstLineWithGoods(db::Connection& c, qint64 seferNo) {
    std::optional<GoodsLine> found;
    // The goods found as the loader finds them (a code stored with blanks too).
    c.each(QStringLiteral("SELECT S.Grupaj, S.Mal_Kodu, M.Mal_Bilgisi FROM Sefer_H_Yd S "
                          "JOIN Mal_Tanim_Yd M ON M.rowid = %1 WHERE S.Sefer_No = ? "
                          "ORDER BY S.Kayit_No LIMIT 1").arg(goodsRowOf(QStringLiteral("S.Mal_Kodu"))),
           {seferNo}, [&](const db::Row& r) { found = GoodsLine{int(r.integer(0)), r.text(1), r.text(2)}; });
    return found;
}

// Both sides hold just the key, so no other column is changed. The posting itself is not
// renumbered here.
void renumberLoadLine(db::Connection& c, qint64 from, qint64 to) {
    core::updateRecord(c, kinds::loadLine(), from, {{QStringLiteral("Kayit_No"), from}}, {{QStringLiteral("Kayit_No"), to}});
}

QSet<qint64> loadLineNumbers(db::Connection& c, qint64 seferNo) {
    QSet<qint64> numbers;
    c.each(QStringLiteral("SELECT Kayit_No FROM Sefer_H_Yd WHERE Sefer_No = ?"), {seferNo},
           [&](const db::Row& r) { numbers.insert(r.integer(0)); });
    return numbers;
}

}  // namespace shipment::store
