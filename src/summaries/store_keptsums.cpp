#include "summaries/store_keptsums.h"

#include "platform/apperror.h"
#include "platform/db/db.h"

namespace summaries::store {

namespace {

// Each kept table with what its lines give, in the columns it holds (the
// same grouped reads the schema steps fill them with; the amounts added as
// whole millionths, exactly).
struct Kept {
    const char* table;
    const char* what;       // in Turkish, for the message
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
    {"Gelir_Toplam_Yd", "yurt dışı gelir toplamları", "Arac_No, tarih, Satir, Tutarli, Tutar_Mikro", INCOME("Yd")},
    {"Gelir_Toplam_Yi", "yurt içi gelir toplamları", "Arac_No, tarih, Satir, Tutarli, Tutar_Mikro", INCOME("Yi")},
    {"Gider_Toplam_Yd", "yurt dışı gider toplamları",
     "Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro", EXPENSE("Yd")},
    {"Gider_Toplam_Yi", "yurt içi gider toplamları",
     "Arac_No, tarih, Masraf_Kod, Satir, Cari_Satir, Tutarli, Tutar_Mikro", EXPENSE("Yi")},
    {"Ulke_Toplam_Yd", "ülke ve gün toplamları",
     "Tarih, Bos_Yeri, Satir, Mesafe, Kg_Satir, Kg_Mikro, Ytl_Satir, Ytl_Mikro, Usd_Satir, Usd_Mikro",
     "SELECT k.Tarih, h.Bos_Yeri COLLATE BINARY, COUNT(*), MAX(h.MESAFE), "
     "COUNT(h.MiktarKG), IFNULL(SUM(CAST(ROUND(h.MiktarKG * 1000000) AS INTEGER)), 0), "
     "COUNT(h.Tutar_Ytl), IFNULL(SUM(CAST(ROUND(h.Tutar_Ytl * 1000000) AS INTEGER)), 0), "
     "COUNT(h.Tutar_Usd), IFNULL(SUM(CAST(ROUND(h.Tutar_Usd * 1000000) AS INTEGER)), 0) "
     "FROM Sefer_H_Yd h JOIN Kayit k ON k.Kayit_No = h.Kayit_No "
     "WHERE k.Sil = 0 AND k.Tarih IS NOT NULL AND h.Bos_Yeri IS NOT NULL GROUP BY k.Tarih, h.Bos_Yeri COLLATE BINARY"},
    {"Ulke_Mesafe_Yd", "ülke ve gün mesafeleri", "Tarih, Bos_Yeri, Mesafe, Satir",
     "SELECT k.Tarih, h.Bos_Yeri COLLATE BINARY, h.MESAFE, COUNT(*) "
     "FROM Sefer_H_Yd h JOIN Kayit k ON k.Kayit_No = h.Kayit_No "
     "WHERE k.Sil = 0 AND k.Tarih IS NOT NULL AND h.Bos_Yeri IS NOT NULL AND h.MESAFE IS NOT NULL "
     "GROUP BY k.Tarih, h.Bos_Yeri COLLATE BINARY, h.MESAFE"},
    {"Sefer_Ozet_Yd", "sefer özetleri",
     "Sefer_No, Tekduze, Grupaj, tarih, Arac_No, Tasima_Tur, Mesafe, Esit, Rota, Kg, Kg_Satir, Ytl, Ytl_Satir, Usd, "
     "Usd_Satir, Mal_Kodu, Yuk_Yeri, Bos_Yeri, Yuk_ilce, Bos_ilce",
     "SELECT * FROM Sefer_Ozet_Hesap"},
    // After the trips: the month sums are those of the kept trips.
    {"Sefer_Ay_Yd", "aylık sefer toplamları",
     "Ay, Anahtar, Grupaj, Arac_No, Tasima_Tur, Mal_Kodu, Yuk_Yeri, Bos_Yeri, Yuk_ilce, Bos_ilce, Sefer, Ilk, Kirik, "
     "Mesafe_Top, Mesafe_En, Mesafe_En_Sefer, Kg_Top, Ytl_Kurus, Usd_Kurus",
     "SELECT Ay, Anahtar, Grupaj, Arac_No, Tasima_Tur, Mal_Kodu, Yuk_Yeri, Bos_Yeri, Yuk_ilce, Bos_ilce, Sefer, Ilk, "
     "Kirik, Mesafe_Top, Mesafe_En, Mesafe_En_Sefer, Kg_Top, Ytl_Kurus, Usd_Kurus FROM Sefer_Ay_Hesap"},
    {"Alis_Lot", "alış partileri", "Lot_No, Satir",
     "SELECT S.Lot_No, COUNT(*) FROM Stok_H S JOIN Kayit K ON K.Kayit_No = S.Kayit_No "
     "WHERE S.Lot_No < '' AND K.Sil = 0 AND K.Evrak_Kodu = 2 GROUP BY S.Lot_No"},
};

#undef INCOME
#undef EXPENSE

// Rows of the table that its lines do not give, and rows its lines give that
// it does not hold.
qint64 differing(db::Connection& c, const Kept& k) {
    const QString kept = QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(k.columns), QLatin1String(k.table));
    const QString lines = QString::fromLatin1(k.fromLines);
    return c
        .scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM (%1 EXCEPT %2)) + (SELECT COUNT(*) FROM (%2 EXCEPT %1))")
                    .arg(kept, lines))
        .toLongLong();
}

}  // namespace

KeptSumsRepair rebuildKeptSums(db::Connection& c) {
    KeptSumsRepair r;
    db::Transaction t(c);
    for (const Kept& k : kKept) {
        const qint64 wrong = differing(c, k);
        // A table that agrees is not written: a file whose sums all agree is
        // left byte for byte as it was.
        if (wrong == 0) continue;
        c.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(k.table)));
        c.execute(QStringLiteral("INSERT INTO %1 (%2) %3")
                      .arg(QLatin1String(k.table), QLatin1String(k.columns), QLatin1String(k.fromLines)));
        r.mended << QStringLiteral("%1 (%2): %3 satır").arg(QString::fromUtf8(k.what), QLatin1String(k.table))
                        .arg(wrong);
    }
    for (const Kept& k : kKept)
        if (differing(c, k) > 0)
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
