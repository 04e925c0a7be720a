// The route store without windows: the transport type from its text, the save
// of the new-route entry called directly (names into codes, a change by ID,
// what it refuses), the look-up of the route finder and the picker's list.
#include <gtest/gtest.h>

#include "masterdata/codes/store_routes.h"
#include "routewindows.h"
#include "support/platform/apperrors.h"
#include "support/programfolder.h"

namespace {

namespace store = codes::store;
using store::RoutePlace;

class RouteStore : public ::testing::Test {
protected:
    RouteStore() : c((folder.createCompany(QStringLiteral("ABC")), folder.company(QStringLiteral("ABC")))) {
        routefixture::addPlaces(c);
    }
    store::RouteEntry entry(const QString& type, const QStringList& names, const QString& distance, qint64 id = 0) {
        return {id, type, {names[0], names[1], names[2], names[3]}, distance};
    }
    QStringList rows() { return routefixture::routeRows(c); }

    TestProgramFolder folder;
    db::Connection& c;
};

TEST_F(RouteStore, TheTypeNumberIsTheLeadingNumberOfTheText) {
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(store::routeTypeValue(core::transportTypes().at(n - 1)), n);
    EXPECT_EQ(store::routeTypeValue(QStringLiteral("12 - Başka")), 12) << "no range is tested";
    EXPECT_EQ(store::routeTypeValue(QStringLiteral("  7 - Kombine Taşımalar")), 7);
    EXPECT_EQ(store::routeTypeValue(QStringLiteral("3")), 3);
    for (const QString& text : {QString(), QStringLiteral("   "), QStringLiteral("Avrupa - İhracat"),
                                QStringLiteral("x1 - Avrupa"), QStringLiteral("1a")})
        testerrors::failureOf([&] { store::routeTypeValue(text); }, err::TypeMismatch);
}

TEST_F(RouteStore, ASaveStoresTheCodesOfTheNamesAndChangesByID) {
    const QStringList names{"ALMANYA", "MÜNİH", "TÜRKİYE", "İSTANBUL"};
    const store::RouteSaved first = store::saveRoute(c, entry("9 - Boş Taşıma", names, "1250"));
    ASSERT_EQ(first.unresolved, RoutePlace::None);
    EXPECT_EQ(rows(), QStringList({QStringLiteral("%1|9|9001|500|0052|34|1250").arg(first.ID)}));

    // The same values again: a second route. Names are trimmed, letter case ignored.
    const store::RouteSaved second =
        store::saveRoute(c, entry("9 - Boş Taşıma", {" almanya ", "münih", "türkiye", "istanbul "}, "1250"));
    EXPECT_NE(second.ID, first.ID);
    EXPECT_EQ(rows().size(), 2);

    // A change by ID rewrites that row only, its ID kept; a decimal distance in Turkish notation.
    const store::RouteSaved changed =
        store::saveRoute(c, entry("2 - Avrupa - İthalat", {"FRANSA", "PARİS", "ALMANYA", "BERLİN"}, "980,5", first.ID),
                         store::route(c, first.ID)->basis);
    EXPECT_EQ(changed.ID, first.ID);
    EXPECT_EQ(rows(), QStringList({QStringLiteral("%1|2|9002|502|9001|501|980.5").arg(first.ID),
                                   QStringLiteral("%1|9|9001|500|0052|34|1250").arg(second.ID)}));

    // A route never read (another workstation has meanwhile lost it): refused, nothing written.
    testerrors::failureOf([&] { store::saveRoute(c, entry("1", names, "10", 999)); }, err::ValidationRule);
    EXPECT_EQ(rows().size(), 2);
}

// A city is looked up within its country: the second ADANA belongs to ALMANYA,
// and PARİS is no city of ALMANYA. Apostrophes are only data; a customs area is
// taken as a country.
TEST_F(RouteStore, NamesResolveWithinTheirCountryOrNothingIsStored) {
    struct Case {
        QStringList names;
        RoutePlace unresolved;
        QString codes;   // when stored
    };
    const QList<Case> cases = {
        {{"ALMANYA", "ADANA", "TÜRKİYE", "ADANA"}, RoutePlace::None, "9001|504|0052|1"},
        {{"İTALYA", "L'AQUILA", "FİLDİŞİ'NİN KIYISI", "ANKARA"}, RoutePlace::ArrivalCity, {}},
        {{"İTALYA", "L'AQUILA", "KAPIKULE GÜMRÜĞÜ", "ANKARA"}, RoutePlace::ArrivalCity, {}},
        {{"İTALYA", "L'AQUILA", "TÜRKİYE", "ANKARA"}, RoutePlace::None, "9003|503|0052|6"},
        {{"ALMANYA", "PARİS", "TÜRKİYE", "ANKARA"}, RoutePlace::DepartureCity, {}},
        {{"İSPANYA", "MÜNİH", "TÜRKİYE", "ANKARA"}, RoutePlace::DepartureCountry, {}},
        {{"ALMANYA", "MÜNİH", "O'TOPIA", "ANKARA"}, RoutePlace::ArrivalCountry, {}},
        {{"", "", "", ""}, RoutePlace::DepartureCountry, {}},
        {{"ALMANYA", "  ", "TÜRKİYE", "ANKARA"}, RoutePlace::DepartureCity, {}},
    };
    for (const Case& k : cases) {
        const QStringList before = rows();
        const store::RouteSaved saved = store::saveRoute(c, entry("1 - Avrupa - İhracat", k.names, "100"));
        EXPECT_EQ(saved.unresolved, k.unresolved) << k.names.join(u'/').toStdString();
        if (k.unresolved == RoutePlace::None)
            EXPECT_EQ(rows().last().section(u'|', 2, 5), k.codes) << k.names.join(u'/').toStdString();
        else
            EXPECT_EQ(rows(), before) << k.names.join(u'/').toStdString();
    }
}

TEST_F(RouteStore, ATypeNotOfTheListOrADistanceThatIsNoNumberStoresNothing) {
    const QStringList names{"ALMANYA", "MÜNİH", "TÜRKİYE", "İSTANBUL"};
    const qint64 id = store::saveRoute(c, entry("1", names, "700")).ID;
    const QStringList before = rows();
    struct Case {
        QString type, distance;
        qint64 id;
    };
    for (const Case& k : QList<Case>{{"9 - Boş Taşıma", "", 0}, {"9 - Boş Taşıma", "yedi yüz", 0}, {"9", "", id}}) {
        testerrors::failureOf([&] { store::saveRoute(c, entry(k.type, names, k.distance, k.id)); }, err::TypeMismatch);
        EXPECT_EQ(rows(), before) << k.type.toStdString() << " / " << k.distance.toStdString();
    }
    // A type not of the list (no number, 0, 12, -3) is refused before anything else.
    for (const Case& k : QList<Case>{{"", "700", 0}, {"Boş Taşıma", "700", 0}, {"", "800", id}, {"0", "700", 0},
                                     {"12 - Başka", "700", 0}, {"-3", "700", id}, {"x", "yedi yüz", 0}}) {
        EXPECT_EQ(store::saveRoute(c, entry(k.type, names, k.distance, k.id)).unresolved, RoutePlace::TransportType)
            << k.type.toStdString();
        EXPECT_EQ(rows(), before) << k.type.toStdString() << " / " << k.distance.toStdString();
    }
    EXPECT_EQ(store::saveRoute(c, entry("x", {"YOK", "YOK", "YOK", "YOK"}, "1")).unresolved, RoutePlace::TransportType);
}

// The route finder's look-up reads the codes the shipment entry's line add
// writes, by the names of its four places.
TEST_F(RouteStore, ARouteOfTheLineAddIsFoundByItsNames) {
    const qint64 id = routefixture::lineAddRoute(c, "7 - Kombine Taşımalar", "ALMANYA", "MÜNİH", "TÜRKİYE",
                                                 "İSTANBUL", 2480.5);
    const std::optional<store::FoundRoute> found = store::findRoute(c, {"almanya", " MÜNİH", "TÜRKİYE", "İstanbul"});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->ID, id);
    EXPECT_EQ(store::routeDistanceText(found->MESAFE), "2480,5");
    EXPECT_EQ(store::route(c, id)->Tasima_Tur, 7) << "stored by the line add as the text \"7\"";
    EXPECT_FALSE(store::findRoute(c, {"ALMANYA", "MÜNİH", "TÜRKİYE", "ANKARA"}));
    EXPECT_FALSE(store::findRoute(c, {"TÜRKİYE", "İSTANBUL", "ALMANYA", "MÜNİH"})) << "the direction counts";
    EXPECT_FALSE(store::findRoute(c, {"ALMANYA", "MÜN'İH", "TÜRKİYE", "İSTANBUL"}));

    // The stored type both ways: none, 0 and a route gone.
    const qint64 none = routefixture::rawRoute(c, db::Null(), "9001", "500", "9002", "502", 1);
    EXPECT_EQ(store::route(c, none)->Tasima_Tur, std::nullopt);
    const qint64 zero = routefixture::rawRoute(c, 0, "9001", "500", "9002", "502", 1);
    EXPECT_EQ(store::route(c, zero)->Tasima_Tur, 0);
    EXPECT_EQ(core::transportTypeItem(0), "");
    EXPECT_FALSE(store::route(c, 12345));
}

TEST_F(RouteStore, DistancesShowAsPlainNumberText) {
    EXPECT_EQ(store::routeDistanceText(1250.0), "1250");
    EXPECT_EQ(store::routeDistanceText(12.5), "12,5");
    EXPECT_EQ(store::routeDistanceText(0.0), "0");
    EXPECT_EQ(store::routeDistanceText(std::nullopt), "");
}

}  // namespace
