#include "summarydata.h"

#include "platform/db/db.h"

SummaryData::SummaryData() {
    logIn();
    db::Connection& db = c();
    db.execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES ('100', 'TEKSTİL'), "
                              "('200', 'MAKİNE'), ('300', 'Grupaj'), ('1234567', 'UZUN KODLU')"));
    db.execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sirket_Araci) VALUES (1, '34 AB 100', 1), "
                              "(2, '34 KR 200', 0), (3, '34 XY 300', NULL)"));
    testshipments::addPlace(db, QStringLiteral("49"), QStringLiteral("ALMANYA"), 0);
    testshipments::addPlace(db, QStringLiteral("33"), QStringLiteral("FRANSA"), 0);
    testshipments::addPlace(db, QStringLiteral("9001"), QStringLiteral("HALKALI GÜMRÜĞÜ"), 1);
}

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

QStringList SummaryData::rowsOf(const std::vector<QStringList>& rows) {
    QStringList out;
    for (const QStringList& r : rows) out << r.join(u'|');
    return out;
}
