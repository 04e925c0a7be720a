#include "billing/invoicing/store_list.h"

#include "core/dialect.h"
#include "platform/db/db.h"
#include "platform/text/format.h"
#include "platform/text/turkish.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace billing::invoicing::store {

namespace {

// A typed filter as it reaches SQL: apostrophes blanked, trimmed.
QString listFilterValue(const QString& typed) { return core::SqlQuote(typed.trimmed()).trimmed(); }

bool listFilterGiven(const QString& typed) { return !typed.trimmed().isEmpty(); }

// The columns of one money line of a listed header, as the statement gives them.
namespace linecol {
enum : int {
    Tarih = 0, EvrakNo, VatKayitNo, EvrakKodu, Kind, Title, Rate, Currency, Due, Text, Ytl, Dvz1, Dvz2,
};
}

// The money lines of the listed invoices (the sale and VAT headers of one
// number, day and card) whose date and number lie from a
// first key (included) to a last (excluded), the first four parameters, in
// the list's order, one row per line. The headers come from an index in date
// and number order (the number in the column's Turkish collation, as the
// order and the keys compare it); the slice's rows are sorted before the
// first comes (the unary plus keeps the columns' collation), so that the
// statement's first step reads all of the slice from the file: a fill takes
// that step off the window's thread, where a page the disk is slow to give
// holds no window. The lines of one invoice are summed by the caller, whose
// rows of one date and number are adjacent here.
QString listedLinesSql(const InvoiceListFilter& f) {
    QString sql = QStringLiteral(
        "SELECT k.Tarih, k.Evrak_No, k1.Kayit_No, k.Evrak_Kodu, e.Aciklama, h.TAMUNVAN, ch.Doviz_Kuru, ch.islem_Dvz, "
        "ch.Vade, ch.Aciklama, ch.Tutar_Ytl, ch.Tutar_Dvz1, ch.Tutar_Dvz2 "
        "FROM Kayit k JOIN Cari_H ch ON ch.Kayit_No = k.Kayit_No "
        "JOIN Hesaplar h ON h.MID1 = k.B_MID AND h.Grupkod = k.B_Gr AND h.Sil = 0 "
        // The invoice's own VAT header: its number, day and debited card. An
        // invoice number used again on another day, or for another card, is
        // another invoice.
        "JOIN Kayit k1 ON k1.Evrak_No = k.Evrak_No AND k1.islem_Kod = 3 AND k1.Sil = 0 AND k1.Tarih = k.Tarih "
        "AND k1.B_Hs = k.B_Hs AND k1.B_Gr = k.B_Gr AND k1.B_MID = k.B_MID "
        "JOIN Evrak_Turu e ON e.Evrak_Kodu = k.Evrak_Kodu "
        // Written as the list's index is (its WHERE), so that the planner may take it.
        "WHERE k.B_Hs IN (120, 320) AND k.Sil = 0 AND (k.Tarih, k.Evrak_No) >= (?, ?) "
        "AND (k.Tarih, k.Evrak_No) < (?, ?) "
        // Only an invoice's own headers, its sale line and its VAT line: a
        // cash or voucher posting on the card that carries an invoice's
        // number is no invoice.
        "AND k.islem_Kod IN (2, 3)");
    if (listFilterGiven(f.account)) sql += QStringLiteral(" AND h.TAMUNVAN LIKE ?");
    if (listFilterGiven(f.kind)) sql += QStringLiteral(" AND e.Aciklama = ?");
    if (listFilterGiven(f.fromNumber)) sql += QStringLiteral(" AND k.Evrak_No >= ?");
    if (listFilterGiven(f.toNumber)) sql += QStringLiteral(" AND k.Evrak_No <= ?");
    sql += QStringLiteral(" ORDER BY +k.Tarih, +k.Evrak_No, k.Kayit_No, ch.ID, k1.Kayit_No");
    return sql;
}

// The key (date, number) of the listed header a number of places after a key
// (the first two parameters), before the range's end (the next two); none
// when the range has no more. Read from the list's index alone. A header
// without a number has no VAT header to list it and is never a key.
const QString kNextSliceSql = QStringLiteral(
    "SELECT Tarih, Evrak_No FROM Kayit WHERE B_Hs IN (120, 320) AND Sil = 0 AND (Tarih, Evrak_No) > (?, ?) "
    "AND (Tarih, Evrak_No) < (?, ?) AND Evrak_No IS NOT NULL ORDER BY Tarih, Evrak_No LIMIT 1 OFFSET ?");

// The filters' parameters, after the slice's keys.
QVariantList listedLinesParameters(const InvoiceListFilter& f) {
    QVariantList params;
    if (listFilterGiven(f.account)) params << QStringLiteral("%") + listFilterValue(f.account) + QStringLiteral("%");
    if (listFilterGiven(f.kind)) params << listFilterValue(f.kind);
    // Numbers stay texts: "10" sorts before "2".
    if (listFilterGiven(f.fromNumber)) params << listFilterValue(f.fromNumber);
    if (listFilterGiven(f.toNumber)) params << listFilterValue(f.toNumber);
    return params;
}

// One row of the list: the lines of one date and number that share the VAT
// header, the kind, the title, and the line's rate, currency, due date and
// text. Values compare as their columns do in SQL: NULL equals NULL, numbers
// by value, the Turkish-collated texts without letter case.
struct ListedRow {
    static constexpr int Keys = linecol::Text - linecol::VatKayitNo + 1;
    static constexpr bool turkish[Keys] = {false, false, true, true, false, true, false, true};
    QVariant key[Keys];
    QStringList cells;
    double sum[3] = {0, 0, 0};
    bool summed[3] = {false, false, false};

    static bool same(const QVariant& a, const QVariant& b, bool turkishText) {
        const bool nullA = db::isNull(a), nullB = db::isNull(b);
        if (nullA || nullB) return nullA && nullB;
        const bool textA = a.typeId() == QMetaType::QString, textB = b.typeId() == QMetaType::QString;
        if (textA != textB) return false;
        if (!textA) return a.toDouble() == b.toDouble();
        return turkishText ? text::compare(a.toString(), b.toString()) == 0 : a.toString() == b.toString();
    }
    bool holds(const QVariant (&other)[Keys]) const {
        for (int i = 0; i < Keys; ++i)
            if (!same(key[i], other[i], turkish[i])) return false;
        return true;
    }
};

}  // namespace

void eachListedInvoice(db::Connection& c, const InvoiceListFilter& f, const ListPatterns& p,
                       const std::function<void(QStringList& cells)>& onRow) {
    const QString dayPattern = QStringLiteral("dd\\.mm\\.yyyy"), ratePattern = QStringLiteral("###,##0.0000");
    const QString* amountPatterns[3] = {&p.local, &p.usd, &p.euro};
    // The rows of the current date and number; an invoice has but one as a rule.
    std::vector<ListedRow> block;
    QString blockDay, blockNumber;
    const auto flush = [&] {
        // Rows of one date and number follow their VAT headers' order (then as read).
        std::stable_sort(block.begin(), block.end(), [](const ListedRow& a, const ListedRow& b) {
            return a.key[0].toLongLong() < b.key[0].toLongLong();
        });
        for (ListedRow& row : block) {
            for (int k = 0; k < 3; ++k)
                if (row.summed[k])
                    row.cells[listcol::TutarYtl + k] = text::format(QVariant(row.sum[k]), *amountPatterns[k]);
            onRow(row.cells);
        }
        block.clear();
    };
    QVariant key[ListedRow::Keys];
    const auto onLine = [&](const db::Row& r) {
        const QString day = r.text(linecol::Tarih), number = r.text(linecol::EvrakNo);
        if (!block.empty() && (day != blockDay || text::compare(number, blockNumber) != 0)) flush();
        if (block.empty()) {
            blockDay = day;
            blockNumber = number;
        }
        for (int i = 0; i < ListedRow::Keys; ++i) key[i] = r[linecol::VatKayitNo + i];
        auto row = std::find_if(block.begin(), block.end(), [&](const ListedRow& b) { return b.holds(key); });
        if (row == block.end()) {
            ListedRow fresh;
            std::copy(std::begin(key), std::end(key), std::begin(fresh.key));
            fresh.cells = QStringList{r.text(linecol::VatKayitNo),
                                      day,
                                      r.text(linecol::EvrakKodu),
                                      text::format(day, dayPattern),
                                      number,
                                      r.text(linecol::Kind),
                                      r.text(linecol::Title),
                                      r.text(linecol::Text),
                                      QStringLiteral("+"),
                                      QString(),
                                      QString(),
                                      QString(),
                                      text::format(key[linecol::Rate - linecol::VatKayitNo], ratePattern),
                                      r.text(linecol::Currency),
                                      text::format(key[linecol::Due - linecol::VatKayitNo], dayPattern)};
            block.push_back(std::move(fresh));
            row = block.end() - 1;
        }
        // As SQL's sum(): NULLs add nothing, and a row of NULLs only shows empty.
        for (int k = 0; k < 3; ++k) {
            const QVariant amount = r[linecol::Ytl + k];
            if (db::isNull(amount)) continue;
            row->sum[k] += amount.toDouble();
            row->summed[k] = true;
        }
    };
    // The range in slices of headers, from its first day's first number to
    // the day after its last: the first slice of 50 headers (its rows come
    // soon), each next one twice as long, up to 2,000. A slice ends where a
    // date and number begin, so an invoice's lines stay in one.
    const QString sql = listedLinesSql(f);
    const QVariantList filters = listedLinesParameters(f);
    const QVariantList end{text::isoDate(f.to.addDays(1)), QStringLiteral("")};
    QVariantList first{text::isoDate(f.from), QStringLiteral("")};
    for (int headers = 50;; headers = std::min(2 * headers, 2000)) {
        std::optional<QVariantList> next;
        c.each(kNextSliceSql, QVariantList(first) << end << headers - 1,
               [&](const db::Row& r) { next = QVariantList{r[0], r[1]}; });
        c.each(sql, QVariantList(first) << (next ? *next : end) << filters, onLine);
        if (!next) break;
        first = *next;
    }
    flush();
}

}  // namespace billing::invoicing::store
