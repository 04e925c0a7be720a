// The cover summary's read per unloading country, from the sums the file
// keeps, gives the rows and values of the grouped read of the load lines
// under the ledger headers of the range, on a company holding the lines that
// part them: deleted headers, header dates apart from the shipment's, a time
// on the last day, the home country, codes without a country row or in other
// letter case, missing weights and amounts, one shipment unloading in two
// countries, and the country filter; and its plan, which reads no load line.
#include "summaries/store.h"

#include "platform/db/db.h"
#include "summarydata.h"

namespace {

using summaries::store::CountryTotals;

// The read from the lines, over the ledger headers of the range.
const QString kHeadersFirst = QStringLiteral(
    "SELECT p.Plaka_Kod, p.il, COUNT(h.Bos_Yeri), SUM(h.MiktarKG), MAX(h.MESAFE), SUM(h.Tutar_Ytl), "
    "SUM(h.Tutar_Usd) FROM Sefer_H_Yd h JOIN Plk_Kod p ON h.Bos_Yeri = p.Plaka_Kod "
    "JOIN Kayit k ON k.Kayit_No = h.Kayit_No "
    "WHERE k.Tarih >= ? AND k.Tarih < ? AND k.Sil = 0 AND h.Bos_Yeri <> '0052'");

// To 15 digits: the two reads may add a country's lines in another order.
QString shown(const std::optional<double>& v) { return v ? QString::number(*v, 'g', 15) : QStringLiteral("Null"); }

class CoverRead : public SummaryData {
protected:
    // One header and its load line, written as stored rows.
    void line(qint64 no, const QString& headerDate, int sil, const QVariant& bos, const QVariant& kg,
              const QVariant& distance, const QVariant& ytl, const QVariant& usd,
              const QString& shipmentDate = QStringLiteral("2009-06-01")) {
        c().execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, A_Hs, Evrak_Kodu, Evrak_No, islem_Kod, "
                                   "Sil) VALUES (?, ?, 120, 600, 0, ?, 0, ?)"),
                    {no, headerDate, QStringLiteral("SF%1").arg(no), sil});
        c().execute(QStringLiteral("INSERT INTO Sefer_H_Yd (Kayit_No, tarih, Sefer_No, Mal_Kodu, MiktarKG, Tutar_Ytl, "
                                   "Tutar_Usd, Yuk_Yeri, Bos_Yeri, Arac_No, MESAFE, Tasima_Tur) "
                                   "VALUES (?, ?, ?, '100', ?, ?, ?, '0052', ?, 1, ?, 1)"),
                    {no, shipmentDate, no, kg, ytl, usd, bos, distance});
    }

    QStringList newRead(const QDate& from, const QDate& to, const QString& country = {}) {
        QStringList out;
        summaries::store::eachCountryTotals(c(), from, to, country, [&](const CountryTotals& t) {
            out << QStringList{t.Bos_Yeri, t.il, QString::number(t.lines), shown(t.kg), shown(t.largestDistance),
                               shown(t.Tutar_Ytl), shown(t.Tutar_Usd)}
                       .join(u'|');
        });
        return out;
    }
    QStringList oldRead(const QDate& from, const QDate& to, const QString& country = {}) {
        QString sql = kHeadersFirst;
        QVariantList params{from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate)};
        if (!country.isEmpty()) {
            sql += QStringLiteral(" AND p.il = ?");
            params << country;
        }
        sql += QStringLiteral(" GROUP BY p.Plaka_Kod ORDER BY p.Plaka_Kod");
        return rowsOf(sql, params);
    }
    QStringList rowsOf(const QString& sql, const QVariantList& params) {
        QStringList out;
        c().each(sql, params, [&](const db::Row& r) {
            const auto number = [&](int i) {
                return r[i].isNull() ? std::optional<double>() : std::optional<double>(r[i].toDouble());
            };
            out << QStringList{r.text(0), r.text(1), QString::number(r.integer(2)), shown(number(3)),
                               shown(number(4)), shown(number(5)), shown(number(6))}
                       .join(u'|');
        });
        return out;
    }
};

TEST_F(CoverRead, TheKeptSumsGiveTheRowsOfTheLines) {
    testshipments::addPlace(c(), QStringLiteral("İ1"), QStringLiteral("İRLANDA"), 0);
    const QVariant null = db::Null();
    line(1, "2009-03-01", 0, "49", 1000, 1200, 100.25, 50, "2009-03-01");
    line(2, "2009-03-02", 0, "49", 1500.5, 1500, 200, 60.5);
    line(3, "2009-03-03", 1, "49", 9999, 9999, 9999, 9999);              // deleted header
    line(4, "2010-01-02", 0, "33", 700, 700, 7, 7, "2009-12-30");        // header after the range
    line(5, "2009-12-31", 0, "33", 660, 800, 1, 1, "2008-12-30");        // header in it, shipment before
    line(6, "2009-12-31 23:59:59", 0, "33", 10, 10, 0.1, 0.2);           // a time on the last day
    line(7, "2009-01-01 00:00:00", 0, "33", 20, 20, 0.3, 0.4);           // and on the first
    line(8, "2008-12-31 23:59:59", 0, "33", 30, 30, 0.5, 0.6);           // the day before
    line(9, "2009-05-05", 0, "0052", 5000, 300, 50, 25);                 // home
    line(10, "2009-05-05", 0, "77", 5000, 300, 50, 25);                  // no country row
    line(11, "2009-05-05", 0, null, 5000, 300, 50, 25);                  // no unloading country
    line(12, "2009-05-06", 0, "i1", null, null, null, null);             // other letter case, nothing summed
    line(13, "2009-05-07", 0, "İ1", null, 400, null, 3);
    line(14, "2009-05-08", 0, "C9", null, null, null, null);
    testshipments::addPlace(c(), QStringLiteral("C9"), QStringLiteral("BOŞ ÜLKE"), 0);
    line(15, "2009-07-07", 0, "33", 0.000001, 1e15, 0.1, 0.7);           // a millionth is kept
    // One shipment unloading in two countries: each line counts in its own.
    line(16, "2009-08-01", 0, "49", 400, 2200, 80, 40.25);
    line(17, "2009-08-01", 0, "33", 600, 900, 120, 60.75);
    c().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Sefer_No = 16 WHERE Kayit_No = 17"));

    const QDate from(2009, 1, 1), to(2009, 12, 31);
    const QStringList expected = oldRead(from, to);
    ASSERT_EQ(expected.size(), 4) << expected.join(u'\n').toStdString();
    EXPECT_EQ(newRead(from, to).join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    for (const QString& country : {QStringLiteral("FRANSA"), QStringLiteral("irlanda"), QStringLiteral("TÜRKİYE"),
                                   QStringLiteral("YOK")}) {
        SCOPED_TRACE(country.toStdString());
        EXPECT_EQ(newRead(from, to, country), oldRead(from, to, country));
    }
    const std::pair<QDate, QDate> ranges[] = {{QDate(2009, 3, 2), QDate(2009, 3, 2)},
                                              {QDate(2008, 1, 1), QDate(2010, 12, 31)},
                                              {QDate(2009, 12, 31), QDate(2009, 12, 31)}};
    for (const auto& [a, b] : ranges) {
        SCOPED_TRACE(a.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(newRead(a, b), oldRead(a, b));
    }
}

// A range is read from the kept sums by date, each sums row looking its
// country up by key: no load line and no ledger header is read, and only the
// few countries' groups are sorted.
TEST_F(CoverRead, TheRangeIsReadFromTheSumsByDate) {
    testshipments::addPlace(c(), QStringLiteral("C9"), QStringLiteral("BOŞ ÜLKE"), 0);
    for (int i = 1; i <= 30; ++i)
        line(i, "2009-03-01", 0, i % 3 == 0 ? "49" : (i % 3 == 1 ? "33" : "C9"), 100, 200, 10, 5);
    c().execute(QStringLiteral("ANALYZE"));
    QVariantList params;
    const QString sql = summaries::store::countryTotalsSql(QDate(2009, 1, 1), QDate(2009, 12, 31), {}, params);
    QStringList plan;
    c().each(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params, [&](const db::Row& r) { plan << r.text(3); });
    const QString text = plan.join(u'\n');
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(text.contains(QStringLiteral("SEARCH s USING PRIMARY KEY (Tarih>? AND Tarih<?)")));
    EXPECT_TRUE(text.contains(QStringLiteral("SEARCH p USING INDEX")));
    EXPECT_FALSE(text.contains(QStringLiteral("Sefer_H_Yd")));
    EXPECT_FALSE(text.contains(QStringLiteral("Kayit")));
}

}  // namespace
