/*
 * Supplies the fixed data, the comparison queries and the helpers that the summary tests build on.
 * The constructor logs in and then defines goods, vehicles and places, and write() stores each
 * Line as a load line that refers to them. Tests set the kept summary rows against what these
 * queries work out, so both sides must give the same columns in the same order.
 */
#include "summarydata.h"

#include "platform/db/db.h"

// The inner query makes one row per trip, and the join fetches goods and places from the line
// chosen as Rota. quote() turns NULL into text, so a missing value counts as a distinct one
// instead of dropping out of the COUNT. Text in a distance, weight or amount also makes Tekduze 0.
// Distances 900, 1200 and 1200 give Mesafe 1200, Esit 2 and the lower Kayit_No of the last two as
// Rota. Sums run in Kayit_No order because floating-point totals can depend on it. Without any
// distance Rota is NULL, and the LEFT JOIN still keeps the trip.
const QString kTripsFromLines = QStringLiteral(
    "SELECT g.Sefer_No, g.Tekduze, CASE WHEN g.Tekduze THEN g.Grupaj END, CASE WHEN g.Tekduze THEN g.tarih END, "
    "  CASE WHEN g.Tekduze THEN g.Arac_No END, CASE WHEN g.Tekduze THEN g.Tasima_Tur END, g.Mesafe, g.Esit, g.Rota, "
    "  g.Kg, g.Kg_Satir, g.Ytl, g.Ytl_Satir, g.Usd, g.Usd_Satir, "
    "  r.Mal_Kodu COLLATE BINARY AS Mal_Kodu, r.Yuk_Yeri COLLATE BINARY AS Yuk_Yeri, "
    "  r.Bos_Yeri COLLATE BINARY AS Bos_Yeri, r.Yuk_ilce COLLATE BINARY AS Yuk_ilce, r.Bos_ilce COLLATE BINARY AS Bos_ilce "
    "FROM (SELECT s.Sefer_No, "
    "  (COUNT(DISTINCT quote(s.Grupaj) || '|' || quote(s.tarih) || '|' || quote(s.Arac_No) || '|' || quote(s.Tasima_Tur)) = 1 "
    "   AND SUM(typeof(s.MESAFE) NOT IN ('real', 'integer', 'null') OR typeof(s.MiktarKG) NOT IN ('real', 'integer', 'null') "
    "       OR typeof(s.Tutar_Ytl) NOT IN ('real', 'integer', 'null') OR typeof(s.Tutar_Usd) NOT IN ('real', 'integer', 'null')) = 0) AS Tekduze, "
    "  s.Grupaj, s.tarih, s.Arac_No, s.Tasima_Tur, "
    "  MAX(s.MESAFE) AS Mesafe, "
    "  (SELECT COUNT(*) FROM Sefer_H_Yd e WHERE e.Sefer_No = s.Sefer_No AND e.MESAFE = MAX(s.MESAFE)) AS Esit, "
    "  (SELECT MIN(e.Kayit_No) FROM Sefer_H_Yd e WHERE e.Sefer_No = s.Sefer_No AND e.MESAFE = MAX(s.MESAFE)) AS Rota, "
    "  (SELECT SUM(e.MiktarKG) FROM (SELECT MiktarKG FROM Sefer_H_Yd WHERE Sefer_No = s.Sefer_No ORDER BY Kayit_No) e) AS Kg, "
    "  COUNT(s.MiktarKG) AS Kg_Satir, "
    "  (SELECT SUM(e.Tutar_Ytl) FROM (SELECT Tutar_Ytl FROM Sefer_H_Yd WHERE Sefer_No = s.Sefer_No ORDER BY Kayit_No) e) AS Ytl, "
    "  COUNT(s.Tutar_Ytl) AS Ytl_Satir, "
    "  (SELECT SUM(e.Tutar_Usd) FROM (SELECT Tutar_Usd FROM Sefer_H_Yd WHERE Sefer_No = s.Sefer_No ORDER BY Kayit_No) e) AS Usd, "
    "  COUNT(s.Tutar_Usd) AS Usd_Satir "
    "  FROM Sefer_H_Yd s GROUP BY s.Sefer_No) g "
    "LEFT JOIN Sefer_H_Yd r ON r.Kayit_No = g.Rota "
    "ORDER BY g.Sefer_No");

// Both month queries sort by the same keys because their rows are compared as ordered lists.
const QString kMonthSums = QStringLiteral("SELECT * FROM Sefer_Ay_Yd ORDER BY Ay, Anahtar");
const QString kMonthSumsFromTrips = QStringLiteral("SELECT * FROM Sefer_Ay_Hesap ORDER BY Ay, Anahtar");

SummaryData::SummaryData() {
    logIn();
    db::Connection& db = c();
    // Code 999 must stay undefined here, as tests use it for goods without a definition.
    db.execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES ('100', 'TEKSTİL'), "
                              "('200', 'MAKİNE'), ('300', 'Grupaj'), ('1234567', 'UZUN KODLU')"));
    db.execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sirket_Araci) VALUES (1, '34 AB 100', 1), "
                              "(2, '34 KR 200', 0), (3, '34 XY 300', NULL)"));
    testshipments::addPlace(db, QStringLiteral("49"), QStringLiteral("ALMANYA"), 0);
    testshipments::addPlace(db, QStringLiteral("33"), QStringLiteral("FRANSA"), 0);
    testshipments::addPlace(db, QStringLiteral("9001"), QStringLiteral("HALKALI GÜMRÜĞÜ"), 1);
}

// Lines with the same sefer form one trip, and the number at index i belongs to lines[i], so a
// test can address that row later.
std::vector<qint64> SummaryData::write(const std::vector<Line>& lines) {
    std::vector<qint64> numbers;
    for (const Line& l : lines) {
        shipment::store::LoadLine s;
        s.Sefer_No = l.sefer;
        s.Grupaj = l.grupaj;
        s.tarih = l.date;
        s.Mal_Kodu = l.goods;
        s.MiktarKG = l.kg;
        s.Tutar_Ytl = l.ytl;
        s.Tutar_Usd = l.usd;
        s.Yuk_Yeri = l.yuk;
        s.Bos_Yeri = l.bos;
        s.Yuk_ilce = l.yukIlce;
        s.Bos_ilce = l.bosIlce;
        s.MESAFE = l.mesafe;
        s.Tasima_Tur = l.type;
        s.Arac_No = l.vehicle;
        s.islem_Dvz = QStringLiteral("YTL");
        numbers.push_back(testshipments::writeLoadLine(c(), s));
    }
    return numbers;
}

void SummaryData::clearTrips() {
    c().execute(QStringLiteral("DELETE FROM Sefer_H_Yd"));
    c().execute(QStringLiteral("DELETE FROM Kayit"));
}

// Cells are joined without escaping, so the cells 3, 1 and 200 become "3|1|200".
QStringList SummaryData::rowsOf(const std::vector<QStringList>& rows) {
    QStringList out;
    for (const QStringList& r : rows) out << r.join(u'|');
    return out;
}
