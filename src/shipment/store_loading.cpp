/*
 * Holds the SQL and the readers that load a saved shipment: its lines, its fuel documents and its
 * trip expenses with their VAT and payment postings. The statements are kept for the whole run;
 * some readers pass raw rows to a callback, while tripExpenses builds structs. An expense that
 * names its postings is followed by key, and one that does not is matched by document number and
 * date. A set of taken numbers keeps one posting from being found for two expenses of the
 * shipment.
 */
#include "shipment/store_loading.h"

#include <set>

#include "core/catalogue.h"
#include "core/elsewhere.h"
#include "core/recordkind.h"
#include "core/tables.h"
#include "shipment/store_costs.h"

#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/text/turkish.h"

namespace shipment::store {

// Cuts the shipment number off the end of a document number. For "ABYD123", rtrim leaves "ABYD",
// which ends in YD and is four long, so substr from 5 gives '123'. With other letters before the
// digits the CASE yields NULL, which equals nothing. The result is text, so '0123' does not match
// '123'.
const char* const FuelDocumentShipmentSql =
    "(CASE WHEN substr(rtrim(Evrak_No, '0123456789'), -2) IN ('YD', 'yd', 'Yd', 'yD') "
    "THEN substr(Evrak_No, length(rtrim(Evrak_No, '0123456789')) + 1) END)";

namespace {

// Every line of the shipment, whatever its goods, tractor and driver rows say:
// a line whose goods are gone shows its code alone. Its goods are the row its
// code names as every window reads it (core::tables::codeRowOf).
const QByteArray& storedLinesSql() {
    // Names fetched by subselect give one value each and so cannot multiply the lines. If the
    // goods are not found, MalKod falls back to the stored code without its surrounding blanks,
    // then to an empty text.
    static const QByteArray sql =
        QByteArray("SELECT s.*, a.Sirket_Araci AS Sirket_Araci, a.Plaka AS Plaka, "
                   "COALESCE(m.Mal_Kodu, trim(s.Mal_Kodu, char(32, 9, 10, 13)), '') AS MalKod, "
                   "m.Mal_Bilgisi AS Mal_Bilgisi, d.Ad_Soyad AS Ad_Soyad, "
                   "(SELECT h.UNVAN FROM Hesaplar h WHERE h.MID1 = s.Gond AND h.Sil = 0) AS GONDID, "
                   "(SELECT h.UNVAN FROM Hesaplar h WHERE h.MID1 = s.Alici AND h.Sil = 0) AS ALID, "
                   "(SELECT h.UNVAN FROM Hesaplar h WHERE h.MID1 = s.Ftr_MID1) AS FTRID, "
                   "(SELECT p.il FROM Plk_Kod p WHERE p.Plaka_Kod = s.Yuk_Yeri) AS Yuk, "
                   "(SELECT p.il FROM Plk_Kod p WHERE p.Plaka_Kod = s.Bos_Yeri) AS Bos, "
                   "(SELECT t.Plaka FROM Arac_Tanim_Yd t WHERE t.ID = s.Arac_No2) AS Plaka2 "
                   "FROM Sefer_H_Yd s "
                   "LEFT JOIN Arac_Tanim_Yd a ON a.ID = s.Arac_No "
                   "LEFT JOIN Mal_Tanim_Yd m ON m.rowid = ") +
        goodsRowOf(QStringLiteral("s.Mal_Kodu")).toUtf8() +
        " LEFT JOIN Sofor_Yd d ON d.ID = s.Sofor_Kod "
        "WHERE s.Sefer_No = ? ORDER BY s.Kayit_No";
    return sql;
}

}  // namespace

// Points into the function's static array, which is not changed afterwards. It is set while the
// program starts, so static initialisers in other files must not depend on it.
const char* const StoredLinesSql = storedLinesSql().constData();

// tripExpenses reads these columns by position, 0 to 23, so moving one here shifts its indexes.
// The supplier's name comes from the posting's A account if that is not deleted, else from the
// row. Column 21 tells whether the document type was found.
const char* const TripExpensesSql =
    "SELECT e.Kayit_No, e.Sefer_No, e.tarih, e.Evrak_No, e.Km, e.Miktar, "
    "COALESCE((SELECT h.UNVAN FROM Hesaplar h WHERE h.MID1 = k.A_MID AND h.Ana_Hs = k.A_Hs AND h.Sil = 0 "
    "ORDER BY h.rowid LIMIT 1), e.Alinan_Firma), e.Aciklama, "
    "e.Masraf_Kod, e.Arac_No, e.Yer1, e.Yer2, e.Kdv_Kayit_No, e.Odeme_Kayit_No, "
    "k.Evrak_Kodu, ch.Vade, ch.islem_Dvz, ch.Tutar_Ytl, ch.Tutar_Dvz1, ch.Tutar_Dvz2, t.Masraf_Tanim, "
    "v.Evrak_Kodu IS NOT NULL, v.Aciklama, "
    "(SELECT h.MID1 FROM Hesaplar h WHERE h.MID1 = k.A_MID AND h.Ana_Hs = k.A_Hs AND h.Sil = 0 "
    "ORDER BY h.rowid LIMIT 1) "
    "FROM Masraf_H_Yd e "
    "JOIN Kayit k ON k.Kayit_No = e.Kayit_No "
    "JOIN Masraf_Tanim_Yd t ON t.Masraf_Kod = e.Masraf_Kod "
    "JOIN Cari_H ch ON ch.Kayit_No = e.Kayit_No "
    "LEFT JOIN Evrak_Turu v ON v.Evrak_Kodu = k.Evrak_Kodu "
    "WHERE e.Sefer_No = ? AND k.Sil = 0 AND k.B_Hs = 740 AND k.B_Gr = '01' AND k.B_MID = '001' "
    "ORDER BY e.Kayit_No";

// Has the same five columns in the same order as VatLookupSql, since takeVat reads the rows of
// both.
const char* const VatByKeySql =
    "SELECT k.Kayit_No, ch.Tutar_Ytl, ch.Tutar_Dvz1, ch.Tutar_Dvz2, ch.KDV FROM Kayit k "
    "JOIN Cari_H ch ON ch.Kayit_No = k.Kayit_No WHERE k.Kayit_No = ? AND k.Sil = 0";
// NOT EXISTS leaves out a posting that an expense row already names, of this shipment or another.
// The ordering offers the lowest free number first.
const char* const VatLookupSql =
    "SELECT k.Kayit_No, ch.Tutar_Ytl, ch.Tutar_Dvz1, ch.Tutar_Dvz2, ch.KDV FROM Kayit k "
    "JOIN Cari_H ch ON ch.Kayit_No = k.Kayit_No "
    "WHERE k.Evrak_No = ? AND k.Tarih = ? AND k.B_Hs = ? AND k.B_Gr = ? AND k.B_MID = ? AND k.Sil = 0 "
    "AND NOT EXISTS (SELECT 1 FROM Masraf_H_Yd o WHERE o.Kdv_Kayit_No = k.Kayit_No) "
    "ORDER BY k.Kayit_No";
const char* const PaymentByKeySql = "SELECT Kayit_No, A_Hs FROM Kayit WHERE Kayit_No = ? AND Sil = 0";
const char* const PaymentLookupSql =
    "SELECT Kayit_No, A_Hs FROM Kayit WHERE Evrak_No = ? AND Tarih = ? AND Evrak_Kodu = 10 "
    "AND B_Hs IN (320, 120, 770) AND A_Hs IN (100, 195) AND Sil = 0 ORDER BY Kayit_No";

namespace {

// Starts from postings of types 16 and 30 and puts the type 8 postings of the same document number
// beside them. Without one the row still comes, with nulls; with two it comes twice.
QString fuelSql() {
    QString shipmentOfIssue = QString::fromLatin1(FuelDocumentShipmentSql);
    // Kayit is joined twice, as i and p, so a bare Evrak_No would be ambiguous.
    shipmentOfIssue.replace(QLatin1String("Evrak_No"), QLatin1String("i.Evrak_No"));
    return QStringLiteral(
               "SELECT p.Kayit_No, i.Kayit_No, i.Tarih, hi.UNVAN, sh.Aciklama1, st.Stok_Adi, sh.Cikan1, "
               "st.Birim1, ch.B_Fiyat, ch.Tutar_Ytl, i.Evrak_No, "
               "(SELECT d.Depo_Kodu FROM Depo d WHERE d.Depo_Kodu = sh.Depo_Kodu ORDER BY d.ID LIMIT 1), "
               "(SELECT d.Depo_Adi FROM Depo d WHERE d.Depo_Kodu = sh.Depo_Kodu ORDER BY d.ID LIMIT 1), hp.UNVAN, "
               "sh.Cikan2, sh.Birim2, hi.MID1, hp.MID1, st.SID2 "
               "FROM Kayit i "
               "LEFT JOIN Hesaplar hi ON hi.MID1 = i.B_MID AND i.Evrak_Kodu = 16 "
               "LEFT JOIN Kayit p ON p.Evrak_No = i.Evrak_No AND p.Evrak_Kodu = 8 AND p.Sil = 0 "
               "LEFT JOIN Cari_H ch ON ch.Kayit_No = i.Kayit_No "
               "LEFT JOIN Stok_H sh ON sh.Kayit_No = i.Kayit_No "
               "LEFT JOIN Stok_Tanim st ON st.SID2 = sh.Stok_Kodu "
               "LEFT JOIN Hesaplar hp ON hp.MID1 = p.A_MID "
               "WHERE ") +
           shipmentOfIssue +
           QStringLiteral(" = ? AND i.Evrak_Kodu IN (16, 30) AND i.Sil = 0 ORDER BY i.Kayit_No, p.Kayit_No");
}

// A statement's text as the connection's cache keys it, made once per text.
const QString& sqlText(const char* sql) {
    // Keyed by the pointer, not by the characters, which suits constants that live for the whole
    // run. A buffer that is freed or reused must not be passed: its address could bring back the
    // earlier text. Map elements do not move, so returned references survive later insertions.
    static std::map<const char*, QString> texts;
    auto it = texts.find(sql);
    if (it == texts.end()) it = texts.emplace(sql, QString::fromLatin1(sql)).first;
    return it->second;
}

const QByteArray& fuelSqlText() {
    static const QByteArray text = fuelSql().toLatin1();
    return text;
}

// The VAT posting's number, amounts and rate from a row of the VAT statements.
void takeVat(TripExpense& e, const db::Row& r) {
    e.vatKey = r.integer(0);
    const auto amount = [&](int i) { return db::isNull(r[i]) ? std::nullopt : std::optional<double>(r.number(i)); };
    e.vatYtl = amount(1);
    e.vatUsd = amount(2);
    e.vatEuro = amount(3);
    e.vatRate = r.number(4);
}

// The debit account of transaction type 7 (class, group, id), where the save
// posts an expense's VAT; nullopt without the type.
std::optional<core::PostingAccount> vatAccount(db::Connection& c) {
    // Nullopt also comes back when the account text cannot be split; tripExpenses then makes no
    // VAT search.
    const std::optional<QString> debit = core::transactionTypeDebit(c, 7);
    return debit ? core::splitAccount(*debit) : std::nullopt;
}

}  // namespace

// Reads the usual text form by hand and leaves the rest to r.date: other layouts, values that are
// not text, and days that do not exist, such as 30 February, which fails isValid.
std::optional<QDate> storedDate(const db::Row& r, int column) {
    const QVariant v = r[column];
    if (db::isNull(v)) return std::nullopt;
    if (v.typeId() == QMetaType::QString) {
        // "YYYY-MM-DD", with a time or not: no time-zone work for the common case.
        const QString t = v.toString();
        if (t.size() >= 10 && t[4] == u'-' && t[7] == u'-' && (t.size() == 10 || t[10] == u' ' || t[10] == u'T')) {
            const QDate d(t.left(4).toInt(), t.mid(5, 2).toInt(), t.mid(8, 2).toInt());
            if (d.isValid()) return d;
        }
    }
    return r.date(column);
}

void eachStoredLine(db::Connection& c, qint64 seferNo, const std::function<void(const db::Row&)>& onRow) {
    c.each(sqlText(StoredLinesSql), {seferNo}, onRow);
}

// `key` is a piece of SQL, such as s.Mal_Kodu or ?1, not a value, and the result is SQL to compare
// with rowid. Sharing it makes the statements agree on which goods a code names.
QString goodsRowOf(const QString& key) {
    return core::tables::codeRowOf(QStringLiteral("Mal_Tanim_Yd"), QStringLiteral("Mal_Kodu"), key);
}

QVariant headShipmentDate(const QHash<qint64, QHash<QString, QVariant>>& lines) {
    // The loader reads the head from the line of the least entry number.
    auto first = lines.cend();
    // A QHash has no order, so the smallest key is searched for: with 12, 7 and 30 the date comes
    // from 7.
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        if (first == lines.cend() || it.key() < first.key()) first = it;
    return first == lines.cend() ? db::Null() : first->value(QStringLiteral("tarih"), db::Null());
}

// Both sides get the same trimming and the program's own upper-casing, so "ab" and "AB" are one
// key.
bool sameStoredKey(const QString& a, const QString& b) {
    return text::upper(core::trimmedKey(a)) == text::upper(core::trimmedKey(b));
}

// Nullopt means the goods are still there; a text is the refusal. `code` is looked up, while
// `shown` serves the message alone.
std::optional<QString> goodsGoneRefusal(db::Connection& c, const QString& code, const QString& shown) {
    static const QString sql = QStringLiteral("SELECT 1 FROM Mal_Tanim_Yd WHERE rowid = ") + goodsRowOf(QStringLiteral("?1"));
    // A blank code skips the query and goes straight to the refusal.
    if (!code.trimmed().isEmpty()) {
        const QVariant found = c.scalar(sql, {code});
        if (found.isValid() && !db::isNull(found)) return std::nullopt;
    }
    // A line stored without a code names none.
    const QString part = shown.trimmed().isEmpty() ? QStringLiteral("Yükün Cinsi")
                                                   : QStringLiteral("Yükün Cinsi (%1)").arg(shown.trimmed());
    return core::elsewhere(part,
                           QStringLiteral("Silinmiş Ya Da Kodu Değiştirilmiş"), core::Undone::Save,
                           QStringLiteral("Lütfen Yük Satırının Malını Kontrol Ediniz."));
}

QList<qint64> fuelDocumentPostings(db::Connection& c, qint64 seferNo) {
    // Only documents of the fuel's own types: a voucher typed with a number that
    // happens to end in "YD" and this shipment's number is not the shipment's.
    static const QString sql = QStringLiteral("SELECT Kayit_No FROM Kayit WHERE Sil = 0 AND Evrak_Kodu IN (8, 16, 30) AND ") +
                               QString::fromLatin1(FuelDocumentShipmentSql) + QStringLiteral(" = ? ORDER BY Kayit_No");
    QList<qint64> entries;
    // Bound as text because the SQL expression yields text: SQLite would not find it equal to a
    // bound integer.
    c.each(sql, {QString::number(seferNo)}, [&](const db::Row& r) { entries << r.integer(0); });
    return entries;
}

void eachStoredFuelLine(db::Connection& c, qint64 seferNo, const std::function<void(const db::Row&)>& onRow) {
    c.each(sqlText(StoredFuelSql), {QString::number(seferNo)}, onRow);
}

// Building this text reads FuelDocumentShipmentSql, a plain constant that is ready before start-up
// code runs.
const char* const StoredFuelSql = fuelSqlText().constData();

// Works in two passes, because the postings named by later expenses have to be known before an
// earlier one searches for its own.
std::vector<TripExpense> tripExpenses(db::Connection& c, qint64 seferNo) {
    std::vector<TripExpense> out;
    c.each(sqlText(TripExpensesSql), {seferNo}, [&](const db::Row& r) {
        TripExpense e;
        // Keeps null apart from 0, a difference the second pass depends on.
        const auto key = [&](int i) { return db::isNull(r[i]) ? std::nullopt : std::optional<qint64>(r.integer(i)); };
        const auto amount = [&](int i) { return db::isNull(r[i]) ? std::nullopt : std::optional<double>(r.number(i)); };
        e.row.Kayit_No = r.integer(0);
        e.row.Sefer_No = r.integer(1);
        e.row.tarih = storedDate(r, 2);
        e.row.Evrak_No = r.text(3);
        e.row.Km = r.number(4);
        e.row.Miktar = r.number(5);
        e.row.Alinan_Firma = r.text(6);
        e.row.Aciklama = r.text(7);
        e.row.Masraf_Kod = r.integer(8);
        e.row.Arac_No = r.integer(9);
        e.row.Yer1 = r.text(10);
        e.row.Yer2 = r.text(11);
        e.row.Kdv_Kayit_No = key(12);
        e.row.Odeme_Kayit_No = key(13);
        if (!db::isNull(r[14])) e.documentType = int(r.integer(14));
        // A due date that is no date counts as none.
        try {
            e.due = storedDate(r, 15);
        } catch (const AppError&) {
            e.due.reset();
        }
        if (!db::isNull(r[16])) e.currency = r.text(16);
        e.ytl = amount(17);
        e.usd = amount(18);
        e.euro = amount(19);
        e.typeName = r.text(20);
        if (r.integer(21) == 1) e.documentTypeText = r.text(22);
        if (!db::isNull(r[23])) e.supplierId = r.text(23);
        out.push_back(std::move(e));
    });

    // The postings the rows name are theirs; a lookup takes only what no row holds.
    std::set<qint64> taken;
    // If the second expense names posting 50, a search for the first cannot take it. VAT and
    // payment numbers share the set.
    for (const TripExpense& e : out)
        for (const auto& key : {e.row.Kdv_Kayit_No, e.row.Odeme_Kayit_No})
            if (key && *key != 0) taken.insert(*key);
    const std::optional<core::PostingAccount> vat = vatAccount(c);
    for (TripExpense& e : out) {
        // A stored key is final: 0, or a posting since deleted, leaves the VAT unset and does not
        // fall back to the search.
        if (e.row.Kdv_Kayit_No) {
            if (*e.row.Kdv_Kayit_No != 0)
                c.each(sqlText(VatByKeySql), {*e.row.Kdv_Kayit_No},
                       [&](const db::Row& r) { takeVat(e, r); });
        } else if (vat && e.row.tarih) {
            c.each(sqlText(VatLookupSql), {e.row.Evrak_No, *e.row.tarih, vat->cls, vat->group, vat->id},
                   [&](const db::Row& r) {
                       // takeVat sets vatKey, so later rows are passed over. If 50 and 51 match
                       // and 50 is taken, 51 is used.
                       if (!e.vatKey && !taken.count(r.integer(0))) takeVat(e, r);
                   });
            // Marked at once, so the next expense with the same document number and date gets
            // another posting or none.
            if (e.vatKey) taken.insert(*e.vatKey);
        }
        const auto takePayment = [&](const db::Row& r) {
            if (e.paymentKey) return;
            e.paymentKey = r.integer(0);
            e.paymentClass = int(r.integer(1));
        };
        if (e.row.Odeme_Kayit_No) {
            if (*e.row.Odeme_Kayit_No != 0)
                c.each(sqlText(PaymentByKeySql), {*e.row.Odeme_Kayit_No}, takePayment);
        } else if (e.row.tarih) {
            // The set is checked here and not in takePayment, because a payment that the row
            // itself names is already in the set and would be turned away.
            c.each(sqlText(PaymentLookupSql), {e.row.Evrak_No, *e.row.tarih}, [&](const db::Row& r) {
                if (!taken.count(r.integer(0))) takePayment(r);
            });
            if (e.paymentKey) taken.insert(*e.paymentKey);
        }
    }
    return out;
}

}  // namespace shipment::store

