#include "billing/invoicing/store_lines.h"

#include "core/formats.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"

namespace billing::invoicing::store {

namespace {

// The 18 columns of the grid over Sefer_H_Yd y, its vehicle a and goods m; the
// four number patterns are the first four parameters. A party's title is its
// first live card; a place is the country's name and the city, Null when the
// country is unknown.
#define INVOICING_LINE_COLUMNS \
    "SELECT y.Sefer_No, FORMAT(y.tarih, 'dd.mmmm.yyyy'), y.irs_No, a.Plaka, " \
    "(SELECT h.UNVAN FROM Hesaplar h WHERE h.MID1 = y.Gond AND h.Sil = 0 LIMIT 1), " \
    "(SELECT h.UNVAN FROM Hesaplar h WHERE h.MID1 = y.Alici AND h.Sil = 0 LIMIT 1), " \
    "TRIM((SELECT p.il FROM Plk_Kod p WHERE p.Plaka_Kod = y.Yuk_Yeri LIMIT 1)) || ' ' || TRIM(y.Yuk_ilce), " \
    "TRIM((SELECT p.il FROM Plk_Kod p WHERE p.Plaka_Kod = y.Bos_Yeri LIMIT 1)) || ' ' || TRIM(y.Bos_ilce), " \
    "m.Mal_Bilgisi, y.Miktar, y.Brm, FORMAT(y.B_Fiyat, ?), FORMAT(y.Tutar_Ytl, ?), FORMAT(y.Tutar_Usd, ?), " \
    "FORMAT(y.Tutar_Euro, ?), y.Kayit_No, y.islem_Dvz, y.Ftr "

QVariantList patterns() {
    const core::NumberFormats& f = core::formats();
    return {f.LocalPriceFormat, f.LocalAmountFormat, f.Currency1AmountFormat, f.Currency2AmountFormat};
}

void streamCells(db::Connection& c, const QString& sql, const QVariantList& params,
                 const std::function<void(QStringList&)>& onLine) {
    QStringList cells;
    cells.reserve(col::Count);
    c.each(sql, params, [&](const db::Row& r) {
        cells.clear();
        for (int i = 0; i < col::Count; ++i) cells << r.text(i);
        onLine(cells);
    });
}

}  // namespace

const char* const UninvoicedLinesSql = INVOICING_LINE_COLUMNS
    "FROM Sefer_H_Yd y JOIN Kayit k ON k.Kayit_No = y.Kayit_No AND k.Sil = 0 "
    "JOIN Arac_Tanim_Yd a ON a.ID = y.Arac_No "
    "JOIN Mal_Tanim_Yd m ON m.Mal_Kodu = y.Mal_Kodu "
    "WHERE y.Ftr_MID1 = ? AND y.Ftr = 0 AND date(y.tarih) BETWEEN ? AND ? "
    "ORDER BY y.Mal_Kodu, y.Yuk_Yeri";

namespace {
const char* const InvoiceLinesSql = INVOICING_LINE_COLUMNS
    "FROM Sefer_H_Yd y JOIN Arac_Tanim_Yd a ON a.ID = y.Arac_No "
    "JOIN Mal_Tanim_Yd m ON m.Mal_Kodu = y.Mal_Kodu "
    "WHERE y.Ftr = 1 AND y.Ftr_No = ? "
    "ORDER BY y.Mal_Kodu, y.Yuk_Yeri";
}  // namespace
#undef INVOICING_LINE_COLUMNS

void eachInvoiceLine(db::Connection& c, const QString& number, const std::function<void(QStringList&)>& onLine) {
    QVariantList params = patterns();
    params << number.trimmed();
    streamCells(c, QString::fromUtf8(InvoiceLinesSql), params, onLine);
}

void eachUninvoicedLine(db::Connection& c, const LineFilter& f, const std::function<void(QStringList&)>& onLine) {
    QVariantList params = patterns();
    params << f.Ftr_MID1 << f.from << f.to;
    streamCells(c, QString::fromUtf8(UninvoicedLinesSql), params, onLine);
}

ListedLines uninvoicedLines(db::Connection& c, const LineFilter& f) {
    ListedLines out;
    {
        db::ReadTransaction snapshot(c);
        QVariantList keys;
        eachUninvoicedLine(c, f, [&](QStringList& cells) {
            keys << cells.at(col::KayitNo).trimmed().toLongLong();
            out.rows << std::move(cells);
        });
        out.basis.noteRows(c, ListedLoadLines, keys);
    }
    core::afterLoad();
    return out;
}

std::optional<QString> debtorTitleOfLine(db::Connection& c, qint64 kayitNo) {
    std::optional<QString> found;
    c.each(QStringLiteral("SELECT h.UNVAN FROM Sefer_H_Yd y JOIN Hesaplar h ON h.MID1 = y.Ftr_MID1 AND h.Sil = 0 "
                          "WHERE y.Kayit_No = ? LIMIT 1"),
           {kayitNo}, [&](const db::Row& r) { found = r.text(0); });
    return found;
}

}  // namespace billing::invoicing::store
