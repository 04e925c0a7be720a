// The shipment list's statement without a window: what a listed line shows,
// which lines each criterion keeps, the lines that are never listed, the
// order, the index a week's range runs on, and the city lists of a place.
#include <QDate>
#include <functional>
#include <gtest/gtest.h>

#include "core/formats.h"
#include "listfixture.h"
#include "platform/text/format.h"
#include "shipmentreports/store_list.h"

namespace {

namespace store = shipmentreports::store;
using listfixture::ListTest;

const QDate kStoreDay{2009, 7, 15};

class ListStore : public ListTest {
protected:
    store::ListCriteria week() const {
        store::ListCriteria k;
        k.from = QDate(2009, 7, 13);
        k.to = QDate(2009, 7, 18);
        return k;
    }
    QList<QStringList> listed(const store::ListCriteria& k) {
        QList<QStringList> rows;
        store::eachListedLine(db(), k, [&](QStringList& cells) { rows << cells; });
        return rows;
    }
    // The shipment numbers of the listed lines, in list order.
    QList<qint64> numbers(const store::ListCriteria& k) {
        QList<qint64> out;
        for (const QStringList& r : listed(k)) out << r[1].toLongLong();
        return out;
    }
};

TEST_F(ListStore, ALineShowsItsTwentyTextsInTheCompanyPatterns) {
    QStringList row = shipmentdata::lineRow(kStoreDay);
    row[19] = QStringLiteral("EURO");
    row[11] = QStringLiteral("1.234,50");
    const qint64 n = saveShipment({row}, kStoreDay);
    const QList<QStringList> rows = listed(week());
    ASSERT_EQ(rows.size(), 1);
    const core::NumberFormats& f = core::formats();
    const QStringList expected{
        QStringLiteral("15.07.2009"), QString::number(n), QString(), QStringLiteral("GÖNDEREN A.Ş."),
        QStringLiteral("ALICI GMBH"), QStringLiteral("TÜRKİYE İSTANBUL"), QStringLiteral("ALMANYA KÖLN"),
        QStringLiteral("20001 TEKSTİL"), text::format(2.5, f.LocalPriceFormat), text::format(10.0, f.QuantityFormat),
        QStringLiteral("KG"), QStringLiteral("1.234,50"), text::format(16.67, f.Currency1AmountFormat),
        text::format(12.5, f.Currency2AmountFormat), QStringLiteral("EURO"), QStringLiteral("2500"),
        shipmentdata::kPlate, shipmentdata::kDriver, QStringLiteral("KNT-1"), QString()};
    EXPECT_EQ(rows[0], expected);
}

// Three shipments: A plain, B a groupage that was invoiced, C a combined
// transport; each criterion keeps the shipments it should.
TEST_F(ListStore, EachCriterionKeepsItsLines) {
    const qint64 a = saveShipment(kStoreDay);
    QStringList groupage = shipmentdata::lineRow(kStoreDay, QStringLiteral("90001   KARIŞIK"));
    const qint64 b = saveShipment({groupage}, kStoreDay);
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 1 WHERE Sefer_No = ?"), {b});
    const qint64 c = saveShipment({shipmentdata::lineRow(kStoreDay)}, kStoreDay, QStringLiteral("7 - Kombine Taşımalar"));

    struct Case {
        const char* name;
        std::function<void(store::ListCriteria&)> set;
        QList<qint64> expected;
    };
    const QList<Case> cases{
        {"Tümü", [](auto&) {}, {a, b, c}},
        {"Faturalı", [](auto& k) { k.invoiced = true; }, {b}},
        {"Faturasız", [](auto& k) { k.invoiced = false; }, {a, c}},
        {"Grupaj", [](auto& k) { k.groupage = true; }, {b}},
        {"Grp.Olmayan", [](auto& k) { k.groupage = false; }, {a, c}},
        {"Kombine", [](auto& k) { k.transportType = 7; }, {c}},
        {"from b", [&](auto& k) { k.seferFrom = b; }, {b, c}},
        {"up to b", [&](auto& k) { k.seferTo = b; }, {a, b}},
        {"sender in other letter case", [](auto& k) { k.sender = QStringLiteral("gönderen a.ş."); }, {a, b, c}},
        {"sender of blanks", [](auto& k) { k.sender = QStringLiteral("   "); }, {}},
        {"sender with an apostrophe", [](auto& k) { k.sender = QStringLiteral("O'NEIL' OR '1'='1"); }, {}},
        {"receiver", [](auto& k) { k.receiver = QStringLiteral("ALICI GMBH"); }, {a, b, c}},
        {"loading place", [](auto& k) { k.loadingPlace = QStringLiteral("TÜRKİYE"); }, {a, b, c}},
        {"unloading place elsewhere", [](auto& k) { k.unloadingPlace = QStringLiteral("TÜRKİYE"); }, {}},
        {"goods", [](auto& k) { k.goodsCode = QStringLiteral("90001"); }, {b}},
        {"plate", [](auto& k) { k.plate = shipmentdata::kPlate; }, {a, b, c}},
        {"loading city", [](auto& k) { k.loadingCity = QStringLiteral("İSTANBUL"); }, {a, b, c}},
        {"unloading city", [](auto& k) { k.unloadingCity = QStringLiteral("PARİS"); }, {}},
        {"carnet", [](auto& k) { k.irsNo = shipmentdata::kCarnet; }, {a, b, c}},
        {"container", [](auto& k) { k.container = QStringLiteral("KNT-1"); }, {a, b, c}},
        {"container type", [](auto& k) { k.containerType = QStringLiteral("40HC"); }, {}},
        {"position", [](auto& k) { k.position = QStringLiteral("POZ-9"); }, {}},
    };
    for (const Case& t : cases) {
        store::ListCriteria k = week();
        t.set(k);
        EXPECT_EQ(numbers(k), t.expected) << t.name;
    }
}

TEST_F(ListStore, BothEndsOfTheRangeCountAndNothingBeyond) {
    const qint64 first = saveShipment(QDate(2009, 7, 13));
    const qint64 last = saveShipment(QDate(2009, 7, 18));
    saveShipment(QDate(2009, 7, 12));
    saveShipment(QDate(2009, 7, 19));
    EXPECT_EQ(numbers(week()), (QList<qint64>{first, last}));
}

// Lines of live headers only; a deleted card leaves its title empty and is
// never found; a Null city or description empties its place or goods text.
TEST_F(ListStore, DeletedAndMissingPartsShowAsTheListShowsThem) {
    const qint64 kept = saveShipment(kStoreDay);
    shipment::store::LoadLine gone = line(kept + 10, kStoreDay);
    writeLine(gone);
    db().execute(QStringLiteral("UPDATE Kayit SET Sil = 1 WHERE Kayit_No IN "
                                "(SELECT Kayit_No FROM Sefer_H_Yd WHERE Sefer_No = ?)"),
                 {kept + 10});
    shipment::store::LoadLine nullCity = line(kept + 20, kStoreDay);
    nullCity.Yuk_ilce.clear();   // stored as written; made Null below
    writeLine(nullCity);
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Yuk_ilce = NULL WHERE Sefer_No = ?"), {kept + 20});
    db().execute(QStringLiteral("UPDATE Hesaplar SET Sil = 1 WHERE MID1 = 'A1'"));

    const QList<QStringList> rows = listed(week());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][1], QString::number(kept));
    EXPECT_EQ(rows[0][3], QString());   // the deleted sender
    EXPECT_EQ(rows[0][5], QStringLiteral("TÜRKİYE İSTANBUL"));
    EXPECT_EQ(rows[1][1], QString::number(kept + 20));
    EXPECT_EQ(rows[1][5], QString());   // Null loading city
    EXPECT_EQ(rows[1][6], QStringLiteral("ALMANYA KÖLN"));

    store::ListCriteria k = week();
    k.sender = QStringLiteral("GÖNDEREN A.Ş.");
    EXPECT_TRUE(listed(k).isEmpty());
}

TEST_F(ListStore, LinesComeByShipmentThenDate) {
    const qint64 n = saveShipment(kStoreDay, 3);
    shipment::store::LoadLine early = line(n - 100, QDate(2009, 7, 17));
    writeLine(early);
    shipment::store::LoadLine second = line(n, QDate(2009, 7, 14));
    writeLine(second);
    const QList<QStringList> rows = listed(week());
    QStringList order;
    for (const QStringList& r : rows) order << r[1] + u' ' + r[0];
    const QString s = QString::number(n);
    EXPECT_EQ(order, (QStringList{QString::number(n - 100) + QStringLiteral(" 17.07.2009"), s + QStringLiteral(" 14.07.2009"),
                                  s + QStringLiteral(" 15.07.2009"), s + QStringLiteral(" 15.07.2009"),
                                  s + QStringLiteral(" 15.07.2009")}));
}

// Goods codes have up to ten characters: a line of a seven- or ten-character
// code is listed and found by its code.
TEST_F(ListStore, LongGoodsCodesListAndFilter) {
    db().execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES "
                                "('1234567', 'YEDİLİ'), ('ABCDEFGHIJ', NULL)"));
    shipment::store::LoadLine seven = line(500, kStoreDay);
    seven.Mal_Kodu = QStringLiteral("1234567");
    writeLine(seven);
    shipment::store::LoadLine ten = line(501, kStoreDay);
    ten.Mal_Kodu = QStringLiteral("ABCDEFGHIJ");
    writeLine(ten);
    const QList<QStringList> rows = listed(week());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][7], QStringLiteral("1234567 YEDİLİ"));
    EXPECT_EQ(rows[1][7], QString());   // no description: the goods text is empty
    for (const auto& [code, number] : {std::pair{QStringLiteral("1234567"), 500}, {QStringLiteral("ABCDEFGHIJ"), 501}}) {
        store::ListCriteria k = week();
        k.goodsCode = code;
        EXPECT_EQ(numbers(k), QList<qint64>{number}) << code.toStdString();
    }
}

// A line as another tool or an earlier build stored it is listed as the
// shipment entry shows it: a goods code with a blank after it names its goods
// (shown, and found by the goods filter), and the invoice flag is a flag
// (anything but 0 is invoiced: "Faturalı" lists another tool's -1).
TEST_F(ListStore, ALineStoredInAnotherFormIsListedAsTheShipmentShowsIt) {
    const qint64 padded = saveShipment(kStoreDay);
    const qint64 minusOne = saveShipment(kStoreDay);
    const qint64 plain = saveShipment(kStoreDay);
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Mal_Kodu = '20001 ' WHERE Sefer_No = ?"), {padded});
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = -1 WHERE Sefer_No = ?"), {minusOne});
    const QList<QStringList> rows = listed(week());
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0][1], QString::number(padded));
    EXPECT_EQ(rows[0][7], QStringLiteral("20001 TEKSTİL"));
    const struct {
        const char* name;
        std::function<void(store::ListCriteria&)> set;
        QList<qint64> expected;
    } cases[] = {
        {"goods", [](auto& k) { k.goodsCode = QStringLiteral("20001"); }, {padded, minusOne, plain}},
        {"Faturalı", [](auto& k) { k.invoiced = true; }, {minusOne}},
        {"Faturasız", [](auto& k) { k.invoiced = false; }, {padded, plain}},
    };
    for (const auto& t : cases) {
        store::ListCriteria k = week();
        t.set(k);
        EXPECT_EQ(numbers(k), t.expected) << t.name;
    }
}

// The range's lowest and highest trip bound the read whatever their days: a
// lowest trip on the last day and late in it, a highest one in the middle, a
// time of day on the first day; a trip between them on a day outside the
// range is still left out.
TEST_F(ListStore, TheRangesTripsAreFoundWhateverTheirDaysAndTimes) {
    const auto at = [&](qint64 trip, const QString& when) {
        writeLine(line(trip, QDate::fromString(when.left(10), Qt::ISODate)));
        db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET tarih = ? WHERE Sefer_No = ?"), {when, trip});
    };
    at(950, QStringLiteral("2009-07-13 08:00:00"));
    at(905, QStringLiteral("2009-07-18 23:59:00"));
    at(990, QStringLiteral("2009-07-15"));
    at(970, QStringLiteral("2009-07-15"));
    at(920, QStringLiteral("2009-07-12 23:00:00"));
    at(999, QStringLiteral("2009-07-19"));
    at(901, QStringLiteral("2009-07-19 00:00:00"));
    EXPECT_EQ(numbers(week()), (QList<qint64>{905, 950, 970, 990}));
    store::ListCriteria day = week();
    day.from = day.to = QDate(2009, 7, 15);
    EXPECT_EQ(numbers(day), (QList<qint64>{970, 990}));
    day.from = day.to = QDate(2009, 7, 14);
    EXPECT_TRUE(numbers(day).isEmpty());
}

// A slice's lines come from the trip index (its range of trips) and are
// sorted before the first comes, so the slice's first step reads all of it
// from the file (off the window's thread in a fill); the range's lowest and
// highest trips come from the date index a stored date at a time (one seek
// each), not from a walk of every entry of the range (a year's 300,000).
TEST_F(ListStore, ASlicesLinesComeFromTheTripIndexSortedInItsFirstStep) {
    const auto planOf = [&](const QString& sql, const QVariantList& params) {
        QStringList plan;
        db().each(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params,
                  [&](const db::Row& r) { plan << r.text(QStringLiteral("detail")); });
        return plan.join(u'\n');
    };
    QVariantList params;
    QString sql = store::listSql(week(), params);
    QString all = planOf(sql, params);
    EXPECT_TRUE(all.contains(QStringLiteral("Sefer_H_Yd_Sefer_No_tarih (Sefer_No>? AND Sefer_No<?)"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("TEMP B-TREE FOR ORDER BY"))) << all.toStdString();
    sql = store::tripBoundsSql(week(), params);
    all = planOf(sql, params);
    EXPECT_TRUE(all.contains(QStringLiteral("Sefer_H_Yd_tarih_Sefer_No (tarih=?)"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("SCAN B"))) << all.toStdString();
}

// The range's lowest and highest trip come from the month index for each
// whole month of the range (its first and last entry), from the date index
// only for the days of a month the range covers in part: a date at a time read
// two pages of the file per day (a year's 750) before the first row.
TEST_F(ListStore, AYearsTripsComeFromTheMonthIndex) {
    store::ListCriteria year = week();
    year.from = QDate(2009, 1, 1);
    year.to = QDate(2009, 12, 31);
    QVariantList params;
    const QString sql = store::tripBoundsSql(year, params);
    QStringList plan;
    db().each(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params,
              [&](const db::Row& r) { plan << r.text(QStringLiteral("detail")); });
    const QString all = plan.join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("Sefer_H_Yd_Ay_Sefer_No (<expr>=?)"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Sefer_H_Yd_Ay_Sefer_No (<expr>>? AND <expr><?)"))) << all.toStdString();
}

// A range of hundreds of lines is read in slices of trips: every line comes
// once, in the list's order (trip, date, entry), a trip of many lines whose
// lines run past a slice's end whole in one, the lines outside the range out.
TEST_F(ListStore, AManyLinesRangeListsEachLineOnceInOrderAcrossSlices) {
    QList<QString> expected;
    for (qint64 trip = 1; trip <= 220; ++trip) {
        // One to three lines a trip, trip 40 of 250, on days in and out of the week.
        const int count = trip == 40 ? 250 : int(trip % 3) + 1;
        for (int i = 0; i < count; ++i) {
            const QDate day = trip % 11 == 0 ? QDate(2009, 7, 20) : QDate(2009, 7, 13 + int((trip + i) % 6));
            writeLine(line(trip, day));
        }
    }
    db().each(QStringLiteral("SELECT Sefer_No || ' ' || strftime('%d.%m.%Y', tarih) FROM Sefer_H_Yd "
                             "WHERE tarih >= '2009-07-13' AND tarih < '2009-07-19' "
                             "ORDER BY Sefer_No, tarih, Kayit_No"),
              {}, [&](const db::Row& r) { expected << r.text(0); });
    ASSERT_GT(expected.size(), 600);
    QList<QString> got;
    for (const QStringList& r : listed(week())) got << r[1] + u' ' + r[0];
    EXPECT_EQ(got, expected);
}

// Whatever part of the range gives the lowest or the highest trip (a day
// before the first whole month, a whole month, a day after the last, a text
// of a month below its first day, a time of day at either end), the list is
// the range's lines in the list's order, as one plain read of the range gives
// them: every range between the dates below, the trips numbered out of the
// order of their dates.
TEST_F(ListStore, EveryRangeListsItsLinesWhereverItsTripsLie) {
    const QStringList stored = {
        QStringLiteral("2008-12-31"),          QStringLiteral("2009-01-01"),
        QStringLiteral("2009-01-01 06:00:00"), QStringLiteral("2009-01-31"),
        QStringLiteral("2009-01-31 23:59:00"), QStringLiteral("2009-02"),
        QStringLiteral("2009-02-00"),          QStringLiteral("2009-02-01"),
        QStringLiteral("2009-02-15"),          QStringLiteral("2009-02-28"),
        QStringLiteral("2009-03-01"),          QStringLiteral("2009-03-10 12:00:00"),
        QStringLiteral("2009-03-31"),          QStringLiteral("2009-04"),
        QStringLiteral("2009-04-01"),          QStringLiteral("2009-04-01 00:00:01"),
        QStringLiteral("2009-05-10"),          QStringLiteral("2009-06-30"),
        QStringLiteral("2009-07-01"),          QStringLiteral("2009-12-31"),
        QStringLiteral("2009-12-31 23:00:00"), QStringLiteral("2010-01-01"),
    };
    // Each date twice, on trips far apart and out of date order.
    qint64 trip = 0;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < stored.size(); ++i) {
            trip = 100 + (i * 7 + round * 11) % 47 + round * 50;
            writeLine(line(trip, QDate(2009, 6, 15)));
            db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET tarih = ? WHERE Sefer_No = ? AND tarih = ?"),
                         {stored[i], trip, QStringLiteral("2009-06-15")});
        }
    // A date stored as a number is in no range.
    writeLine(line(1, QDate(2009, 6, 15)));
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET tarih = 20090301 WHERE Sefer_No = 1"));

    const QList<QDate> ends = {QDate(2008, 12, 31), QDate(2009, 1, 1),  QDate(2009, 1, 15), QDate(2009, 1, 31),
                               QDate(2009, 2, 1),   QDate(2009, 2, 28), QDate(2009, 3, 1),  QDate(2009, 3, 31),
                               QDate(2009, 4, 1),   QDate(2009, 6, 30), QDate(2009, 7, 1),  QDate(2009, 12, 31),
                               QDate(2010, 1, 1)};
    int nonEmpty = 0;
    for (const QDate& from : ends)
        for (const QDate& to : ends) {
            store::ListCriteria k = week();
            k.from = from;
            k.to = to;
            QList<QString> expected;
            db().each(QStringLiteral("SELECT Sefer_No || ' ' || tarih FROM Sefer_H_Yd WHERE tarih >= ? AND tarih < ? "
                                     "ORDER BY Sefer_No, tarih, Kayit_No"),
                      {text::isoDate(from), text::isoDate(to.addDays(1))},
                      [&](const db::Row& r) { expected << r.text(0); });
            QList<QString> got;
            for (const QStringList& r : listed(k)) got << r[1] + u' ' + r[0];
            // The list shows the date as dd.mm.yyyy: compare trips and counts of each trip.
            QList<QString> expectedTrips, gotTrips;
            for (const QString& e : expected) expectedTrips << e.section(u' ', 0, 0);
            for (const QString& g : got) gotTrips << g.section(u' ', 0, 0);
            EXPECT_EQ(gotTrips, expectedTrips) << from.toString(Qt::ISODate).toStdString() << " to "
                                               << to.toString(Qt::ISODate).toStdString();
            if (!expected.isEmpty()) ++nonEmpty;
        }
    EXPECT_GT(nonEmpty, 60);
}

// A place's cities from waybill lines (deleted ones too) and load lines:
// each once, ascending, Null left out; another place's cities not.
TEST_F(ListStore, CitiesOfAPlaceComeFromWaybillsAndLoadLines) {
    saveShipment(kStoreDay);   // TÜRKİYE İSTANBUL to ALMANYA KÖLN
    db().execute(QStringLiteral("INSERT INTO Irsaliye_Yd (Yuk_Yeri, Bos_Yeri, Yuk_ilce, Bos_ilce, Sil) VALUES "
                                "('0052', '49', 'İSTANBUL', 'MÜNİH', 0), ('0052', '49', 'ANKARA', NULL, 1), "
                                "('0052', '49', NULL, 'KÖLN', 0), ('49', '0052', 'BERLİN', 'İZMİR', 0)"));
    EXPECT_EQ(store::citiesOfPlace(db(), store::PlaceSide::Loading, QStringLiteral("TÜRKİYE")),
              (QStringList{QStringLiteral("ANKARA"), QStringLiteral("İSTANBUL")}));
    EXPECT_EQ(store::citiesOfPlace(db(), store::PlaceSide::Unloading, QStringLiteral("ALMANYA")),
              (QStringList{QStringLiteral("KÖLN"), QStringLiteral("MÜNİH")}));
    EXPECT_TRUE(store::citiesOfPlace(db(), store::PlaceSide::Loading, QString()).isEmpty());
    EXPECT_TRUE(store::citiesOfPlace(db(), store::PlaceSide::Loading, QStringLiteral("O'REILLY")).isEmpty());
}

// Stored numbers shown unformatted: whole ones without a comma, the rest with
// as many decimals as they carry.
TEST(PlainNumber, WholeAndFractionalValues) {
    const struct {
        double value;
        const char* shown;
    } cases[] = {
        {1200, "1200"},   {1200.5, "1200,5"},  {1.25, "1,25"},       {0, "0"},
        {-0.0, "0"},      {-3, "-3"},          {-2.5, "-2,5"},       {0.1 + 0.2, "0,3"},
        {123456789012345, "123456789012345"}, {1e15, "1e+15"},       {1e20, "1e+20"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store::plainNumber(c.value), QString::fromUtf8(c.shown)) << c.value;
}

}  // namespace
