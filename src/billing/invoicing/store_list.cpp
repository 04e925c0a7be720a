#include "billing/invoicing/store_list.h"

#include "core/dialect.h"
#include "platform/db/db.h"
#include "platform/text/format.h"

namespace billing::invoicing::store {

namespace {

// A typed filter as it reaches SQL: apostrophes blanked, trimmed.
QString listFilterValue(const QString& typed) { return core::SqlQuote(typed.trimmed()).trimmed(); }

bool listFilterGiven(const QString& typed) { return !typed.trimmed().isEmpty(); }

}  // namespace

QString listedInvoicesSql(const InvoiceListFilter& f) {
    QString sql = QStringLiteral(
        "SELECT k1.Kayit_No, k.Tarih, k.Evrak_Kodu, FORMAT(k.Tarih, 'dd\\.mm\\.yyyy'), k.Evrak_No, e.Aciklama, "
        "h.TAMUNVAN, ch.Aciklama, '+', FORMAT(sum(ch.Tutar_Ytl), ?), FORMAT(sum(ch.Tutar_Dvz1), ?), "
        "FORMAT(sum(ch.Tutar_Dvz2), ?), FORMAT(ch.Doviz_Kuru, '###,##0.0000'), ch.islem_Dvz, "
        "FORMAT(ch.Vade, 'dd\\.mm\\.yyyy') "
        "FROM Kayit k JOIN Cari_H ch ON ch.Kayit_No = k.Kayit_No "
        "JOIN Hesaplar h ON h.MID1 = k.B_MID AND h.Grupkod = k.B_Gr AND h.Sil = 0 "
        "JOIN Kayit k1 ON k1.Evrak_No = k.Evrak_No AND k1.islem_Kod = 3 AND k1.Sil = 0 "
        "JOIN Evrak_Turu e ON e.Evrak_Kodu = k.Evrak_Kodu "
        "WHERE (k.B_Hs = 320 OR k.B_Hs = 120) AND k.Sil = 0 AND k.Tarih BETWEEN ? AND ?");
    if (listFilterGiven(f.account)) sql += QStringLiteral(" AND h.TAMUNVAN LIKE ?");
    if (listFilterGiven(f.kind)) sql += QStringLiteral(" AND e.Aciklama = ?");
    if (listFilterGiven(f.fromNumber)) sql += QStringLiteral(" AND k.Evrak_No >= ?");
    if (listFilterGiven(f.toNumber)) sql += QStringLiteral(" AND k.Evrak_No <= ?");
    sql += QStringLiteral(
        // The due date groups as stored: one day is one stored date, and nothing is formatted twice.
        " GROUP BY k1.Kayit_No, k.Tarih, k.Evrak_Kodu, k.Evrak_No, e.Aciklama, h.TAMUNVAN, ch.Doviz_Kuru, "
        "ch.islem_Dvz, ch.Vade, ch.Aciklama ORDER BY k.Tarih, k.Evrak_No");
    return sql;
}

QVariantList listedInvoicesParameters(const InvoiceListFilter& f, const ListPatterns& p) {
    QVariantList params{p.local, p.usd, p.euro, text::isoDate(f.from), text::isoDate(f.to)};
    if (listFilterGiven(f.account)) params << QStringLiteral("%") + listFilterValue(f.account) + QStringLiteral("%");
    if (listFilterGiven(f.kind)) params << listFilterValue(f.kind);
    // Numbers stay texts: "10" sorts before "2".
    if (listFilterGiven(f.fromNumber)) params << listFilterValue(f.fromNumber);
    if (listFilterGiven(f.toNumber)) params << listFilterValue(f.toNumber);
    return params;
}

void eachListedInvoice(db::Connection& c, const InvoiceListFilter& f, const ListPatterns& p,
                       const std::function<void(QStringList& cells)>& onRow) {
    QStringList cells;
    c.each(listedInvoicesSql(f), listedInvoicesParameters(f, p), [&](const db::Row& r) {
        cells.clear();
        for (int i = 0; i < listcol::Count; ++i) cells << r.text(i);
        onRow(cells);
    });
}

}  // namespace billing::invoicing::store
