#include "summaries/store_keptsums.h"

#include "platform/apperror.h"
#include "platform/db/db.h"

#include <QRegularExpression>
#include <iterator>

namespace summaries::store {

namespace {

// Each kept table with what its lines give, in the columns it holds (the
// same grouped reads the schema steps fill them with; the amounts added as
// whole millionths, exactly).
struct Kept {
    const char* table;
    const char* what;       // in Turkish, for the message
    const char* key;        // the table's primary key
    const char* columns;
    const char* fromLines;
};

#define INCOME(SET)                                                                                            \
    "SELECT s.Arac_No, s.tarih, COUNT(*), COUNT(s.Tutar_Ytl), "                                                \
    "IFNULL(SUM(IFNULL(CAST(ROUND(s.Tutar_Ytl * 1000000) AS INTEGER), 0)), 0) "                                \
    "FROM Sefer_H_" SET " s JOIN Kayit k ON k.Kayit_No = s.Kayit_No "                                          \
    "WHERE k.Sil = 0 AND s.Arac_No IS NOT NULL AND s.tarih IS NOT NULL GROUP BY s.Arac_No, s.tarih"
#define EXPENSE(SET)                                                                                           \
    "SELECT m.Arac_No, m.tarih, IFNULL(m.Masraf_Kod, X''), COUNT(DISTINCT m.Kayit_No), COUNT(c.Kayit_No), "    \
    "COUNT(c.Tutar_Ytl), IFNULL(SUM(IFNULL(CAST(ROUND(c.Tutar_Ytl * 1000000) AS INTEGER), 0)), 0) "            \
    "FROM Masraf_H_" SET " m JOIN Kayit k ON k.Kayit_No = m.Kayit_No LEFT JOIN Cari_H c ON c.Kayit_No = m.Kayit_No " \
    "WHERE k.Sil = 0 AND m.Arac_No IS NOT NULL AND m.tarih IS NOT NULL "                                       \
    "GROUP BY m.Arac_No, m.tarih, IFNULL(m.Masraf_Kod, X'')"

const Kept kKept[] = {
    {"Gelir_Toplam_Yd", "yurt dışı gelir toplamları", "Arac_No, tarih", "Arac_No, tarih, Satir, Tutarli, Tutar_Mikro", INCOME("Yd")},
    {"Gelir_Toplam_Yi", "yurt içi gelir toplamları", "Arac_No, tarih", "Arac_No, tarih, Satir, Tutarli, Tutar_Mikro", INCOME("Yi")},
    {"Gider_Toplam_Yd", "yurt dışı gider toplamları", "Arac_No, tarih, Masraf_Kod",
     "Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro", EXPENSE("Yd")},
    {"Gider_Toplam_Yi", "yurt içi gider toplamları", "Arac_No, tarih, Masraf_Kod",
     "Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro", EXPENSE("Yi")},
    {"Ulke_Toplam_Yd", "ülke ve gün toplamları", "Tarih, Bos_Yeri",
     "Tarih, Bos_Yeri, Satir, Mesafe, Kg_Satir, Kg_Mikro, Ytl_Satir, Ytl_Mikro, Usd_Satir, Usd_Mikro",
     "SELECT k.Tarih, h.Bos_Yeri COLLATE BINARY, COUNT(*), MAX(h.MESAFE), "
     "COUNT(h.MiktarKG), IFNULL(SUM(CAST(ROUND(h.MiktarKG * 1000000) AS INTEGER)), 0), "
     "COUNT(h.Tutar_Ytl), IFNULL(SUM(CAST(ROUND(h.Tutar_Ytl * 1000000) AS INTEGER)), 0), "
     "COUNT(h.Tutar_Usd), IFNULL(SUM(CAST(ROUND(h.Tutar_Usd * 1000000) AS INTEGER)), 0) "
     "FROM Sefer_H_Yd h JOIN Kayit k ON k.Kayit_No = h.Kayit_No "
     "WHERE k.Sil = 0 AND k.Tarih IS NOT NULL AND h.Bos_Yeri IS NOT NULL GROUP BY k.Tarih, h.Bos_Yeri COLLATE BINARY"},
    {"Ulke_Mesafe_Yd", "ülke ve gün mesafeleri", "Tarih, Bos_Yeri, Mesafe", "Tarih, Bos_Yeri, Mesafe, Satir",
     "SELECT k.Tarih, h.Bos_Yeri COLLATE BINARY, h.MESAFE, COUNT(*) "
     "FROM Sefer_H_Yd h JOIN Kayit k ON k.Kayit_No = h.Kayit_No "
     "WHERE k.Sil = 0 AND k.Tarih IS NOT NULL AND h.Bos_Yeri IS NOT NULL AND h.MESAFE IS NOT NULL "
     "GROUP BY k.Tarih, h.Bos_Yeri COLLATE BINARY, h.MESAFE"},
    {"Sefer_Ozet_Yd", "sefer özetleri", "Sefer_No",
     "Sefer_No, Tekduze, Grupaj, tarih, Arac_No, Tasima_Tur, Mesafe, Esit, Rota, Kg, Kg_Satir, Ytl, Ytl_Satir, Usd, "
     "Usd_Satir, Mal_Kodu, Yuk_Yeri, Bos_Yeri, Yuk_ilce, Bos_ilce",
     "SELECT * FROM Sefer_Ozet_Hesap"},
    // After the trips: the month sums are those of the kept trips.
    {"Sefer_Ay_Uye", "aylık sefer toplamlarının seferleri", "Ay, Anahtar, Sefer_No", "Ay, Anahtar, Sefer_No",
     "SELECT Ay, Anahtar, Sefer_No FROM Sefer_Ay_Pay"},
    {"Sefer_Ay_Mesafe", "aylık sefer toplamlarının mesafe sayıları", "Ay, Anahtar, Mesafe", "Ay, Anahtar, Mesafe, Sefer",
     "SELECT Ay, Anahtar, Mesafe, COUNT(*) FROM Sefer_Ay_Pay WHERE Mesafe IS NOT NULL GROUP BY Ay, Anahtar, Mesafe"},
    {"Sefer_Ay_Yd", "aylık sefer toplamları", "Ay, Anahtar",
     "Ay, Anahtar, Grupaj, Arac_No, Tasima_Tur, Mal_Kodu, Yuk_Yeri, Bos_Yeri, Yuk_ilce, Bos_ilce, Sefer, Ilk, Kirik, "
     "Mesafe_Top, Mesafe_En, Mesafe_En_Sefer, Kg_Top, Ytl_Kurus, Usd_Kurus",
     "SELECT Ay, Anahtar, Grupaj, Arac_No, Tasima_Tur, Mal_Kodu, Yuk_Yeri, Bos_Yeri, Yuk_ilce, Bos_ilce, Sefer, Ilk, "
     "Kirik, Mesafe_Top, Mesafe_En, Mesafe_En_Sefer, Kg_Top, Ytl_Kurus, Usd_Kurus FROM Sefer_Ay_Hesap"},
    {"Alis_Lot", "alış partileri", "Lot_No", "Lot_No, Satir",
     "SELECT S.Lot_No, COUNT(*) FROM Stok_H S JOIN Kayit K ON K.Kayit_No = S.Kayit_No "
     "WHERE S.Lot_No < '' AND K.Sil = 0 AND K.Evrak_Kodu = 2 GROUP BY S.Lot_No"},
};

#undef INCOME
#undef EXPENSE

// The scratch tables of one kept table, in the connection's temporary
// schema: Onarim_Hesap holds what its lines give (read once: the compare and
// the rebuild both take it from there), declared as the kept table is, so
// that its rows compare by the same collations; Onarim_Fazla and Onarim_Eksik
// the rows it holds that its lines do not give, and the rows its lines give
// that it does not hold.
QString scratch(const Kept& k, const char* what) {
    return QStringLiteral("temp.Onarim_%1_%2").arg(QLatin1String(what), QLatin1String(k.table));
}

void dropScratch(db::Connection& c, const Kept& k) {
    for (const char* what : {"Hesap", "Fazla", "Eksik"})
        c.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(scratch(k, what)));
}

void readLines(db::Connection& c, const Kept& k) {
    dropScratch(c, k);
    const QString declared =
        c.scalar(QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type = 'table' AND name = ?"),
                 {QLatin1String(k.table)}).toString();
    static const QRegularExpression head(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(IF\\s+NOT\\s+EXISTS\\s+)?\\S+?\\s*\\("),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(declared);
    if (!m.hasMatch())
        throw AppError(err::InvalidProcedureCall,
                       QStringLiteral("%1 tablosunun tanımı okunamadı.").arg(QLatin1String(k.table)));
    c.execute(QStringLiteral("CREATE TABLE %1 (").arg(scratch(k, "Hesap")) + declared.mid(m.capturedLength()));
    c.execute(QStringLiteral("INSERT INTO %1 (%2) %3")
                  .arg(scratch(k, "Hesap"), QLatin1String(k.columns), QLatin1String(k.fromLines)));
}

QString keptRows(const Kept& k) {
    return QStringLiteral("SELECT %1 FROM main.%2").arg(QLatin1String(k.columns), QLatin1String(k.table));
}
QString lineRows(const Kept& k) {
    return QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(k.columns), scratch(k, "Hesap"));
}

// Writes Onarim_Fazla and Onarim_Eksik afresh; returns how many rows they hold.
qint64 compare(db::Connection& c, const Kept& k) {
    c.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(scratch(k, "Fazla")));
    c.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(scratch(k, "Eksik")));
    c.execute(QStringLiteral("CREATE TABLE %1 AS %2 EXCEPT %3").arg(scratch(k, "Fazla"), keptRows(k), lineRows(k)));
    c.execute(QStringLiteral("CREATE TABLE %1 AS %2 EXCEPT %3").arg(scratch(k, "Eksik"), lineRows(k), keptRows(k)));
    return c.scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM %1) + (SELECT COUNT(*) FROM %2)")
                        .arg(scratch(k, "Fazla"), scratch(k, "Eksik")))
        .toLongLong();
}

// The rows that differ written again: those the lines do not give removed by
// their key, those the lines give put in. Triggers on the table then fire for
// those rows alone. A table that still differs (a key with a Null, which no
// key matches) is written again whole.
void mend(db::Connection& c, const Kept& k) {
    c.execute(QStringLiteral("DELETE FROM main.%1 WHERE (%2) IN (SELECT %2 FROM %3)")
                  .arg(QLatin1String(k.table), QLatin1String(k.key), scratch(k, "Fazla")));
    c.execute(QStringLiteral("DELETE FROM main.%1 WHERE (%2) IN (SELECT %2 FROM %3)")
                  .arg(QLatin1String(k.table), QLatin1String(k.key), scratch(k, "Eksik")));
    c.execute(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM %3")
                  .arg(QLatin1String(k.table), QLatin1String(k.columns), scratch(k, "Eksik")));
    if (compare(c, k) == 0) return;
    c.execute(QStringLiteral("DELETE FROM main.%1").arg(QLatin1String(k.table)));
    c.execute(QStringLiteral("INSERT INTO main.%1 (%2) %3").arg(QLatin1String(k.table), QLatin1String(k.columns),
                                                                lineRows(k)));
}

}  // namespace

KeptSumsRepair rebuildKeptSums(db::Connection& c, const std::function<void(int done, int all)>& progress) {
    KeptSumsRepair r;
    const int all = int(std::size(kKept)) + 1;
    int done = 0;
    const auto step = [&] {
        if (progress) progress(done, all);
        ++done;
    };
    struct Scratch {
        db::Connection& c;
        ~Scratch() {
            // Gone whatever happened: the temporary tables are the connection's
            // own, and a rollback does not take away those made before the begin.
            for (const Kept& k : kKept) try {
                    dropScratch(c, k);
                } catch (const AppError&) {
                }
        }
    } scratchTables{c};
    db::Transaction t(c);
    for (const Kept& k : kKept) {
        step();
        // In order: a kept table read from another (the month sums from the
        // trips) is read after that one is mended.
        readLines(c, k);
        const qint64 wrong = compare(c, k);
        // A table that agrees is not written: a file whose sums all agree is
        // left byte for byte as it was.
        if (wrong == 0) continue;
        mend(c, k);
        r.mended << QStringLiteral("%1 (%2): %3 satır").arg(QString::fromUtf8(k.what), QLatin1String(k.table))
                        .arg(wrong);
    }
    step();
    // What the triggers of a table written later did to one mended before.
    for (const Kept& k : kKept)
        if (compare(c, k) > 0)
            throw AppError(err::InvalidProcedureCall,
                           QStringLiteral("%1 (%2) satırlarından yeniden hesaplandıktan sonra da satırlarıyla uyuşmuyor.")
                               .arg(QString::fromUtf8(k.what), QLatin1String(k.table)));
    t.commit();
    return r;
}

QString keptSumsMessage(const KeptSumsRepair& r) {
    if (r.mended.isEmpty()) return {};
    return QStringLiteral("Saklanan toplamlardan bazıları kayıtlarıyla uyuşmuyordu; hepsi kayıtlarından yeniden "
                          "hesaplandı ve şimdi kayıtlarıyla uyuşuyor.\n\nDüzeltilenler (satır sayısı, eski ve yeni "
                          "değerler birlikte sayılarak):\n") +
           r.mended.join(u'\n');
}

}  // namespace summaries::store
