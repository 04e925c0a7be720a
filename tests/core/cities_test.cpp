// The one city numbering: codes made only of digits counted as numbers, every
// country together, inside the caller's transaction; two workstations at once
// never receive one code.
#include "../support/companyfixture.h"
#include "core/places.h"
#include "platform/apperror.h"
#include "platform/db/db.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

QStringList citiesAbove81(db::Connection& c) {
    QStringList out;
    c.each(QStringLiteral("SELECT Ulke_Kod, il, Plaka_Kod FROM Plk_Kod_Yi WHERE ID > 81 ORDER BY ID"), {},
           [&](const db::Row& r) { out << QStringList{r.text(0), r.text(1), r.text(2)}.join(u'|'); });
    return out;
}

}  // namespace

TEST(Cities, TheNextCodeIsOneAboveTheHighestNumericCode)
{
    struct Case {
        const char* name;
        bool keepProvinces;                          // the shipped 1..81
        QList<std::pair<QString, QString>> before;   // country, code, in the order added
        QString next;
    };
    const QList<Case> cases = {
        {"the shipped provinces", true, {}, "82"},
        {"an empty table", false, {}, "1"},
        {"leading zeros", false, {{"0052", "007"}, {"9001", "0081"}}, "82"},
        {"codes that are no numbers", false, {{"0052", "34A"}, {"0052", " 12"}, {"0052", "1,5"}, {"0052", "-3"}, {"0052", ""}}, "1"},
        {"no numbers beside numbers", false, {{"0052", "99X"}, {"0052", "50"}, {"0052", "ABC"}}, "51"},
        {"the highest not the newest", false, {{"0052", "90"}, {"0052", "5"}}, "91"},
        {"another country's city highest", true, {{"9001", "300"}, {"0052", "120"}}, "301"},
        {"past two digits", false, {{"0052", "99"}}, "100"},
        // Codes too long to count on from are passed over, wherever they stand.
        {"too long to follow", true, {{"0052", "9223372036854775807"}, {"9001", "99999999999999999999"}}, "82"},
        {"eighteen digits followed", false, {{"0052", "999999999999999998"}, {"0052", "9999999999999999999"}},
         "999999999999999999"},
        {"leading zeros uncounted", false, {{"0052", "0000000000000000000090"}, {"0052", "85"}}, "91"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CompanyFixture company;
        db::Connection& c = company.db();
        if (!k.keepProvinces) c.execute(QStringLiteral("DELETE FROM Plk_Kod_Yi"));
        for (const auto& [country, code] : k.before)
            c.execute(QStringLiteral("INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES (?, 'X', ?)"),
                      {country, code});
        EXPECT_EQ(core::AddCity(QStringLiteral("0052"), QStringLiteral("  YENİ ŞEHİR ")), k.next);
        // The row as given: the name untrimmed, the country as passed.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT Ulke_Kod || '|' || il || '|' || Plaka_Kod FROM Plk_Kod_Yi "
                                          "WHERE il = '  YENİ ŞEHİR '")).toString(),
                  QStringLiteral("0052|  YENİ ŞEHİR |") + k.next);
    }
}

// A code at the top of the numbering (eighteen nines, from an earlier build or
// another tool) never makes it hand out a longer code nor stop: every city
// added after it gets a code of its own.
TEST(Cities, TheNumberingNeverStopsOnAStoredCode)
{
    struct Case {
        const char* name;
        QStringList stored;   // besides the shipped 1..81
        QStringList next;     // the codes of three cities added one after another
    };
    const QList<Case> cases = {
        {"eighteen nines", {"999999999999999999"}, {"82", "83", "84"}},
        {"eighteen nines with leading zeros", {"000999999999999999999"}, {"82", "83", "84"}},
        {"the top and the one below it", {"999999999999999998", "999999999999999999"}, {"82", "83", "84"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CompanyFixture company;
        db::Connection& c = company.db();
        for (const QString& code : k.stored)
            c.execute(QStringLiteral("INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES ('9001', 'X', ?)"), {code});
        QStringList got;
        for (int i = 0; i < 3; ++i) {
            try {
                got << core::AddCity(QStringLiteral("0052"), QStringLiteral("ŞEHİR %1").arg(i));
            } catch (const AppError& e) {
                got << QStringLiteral("error %1").arg(e.number);
            }
        }
        EXPECT_EQ(got, k.next);
    }
}

TEST(Cities, TheCodeIsTakenInTheCallersTransaction)
{
    CompanyFixture company;
    db::Connection& c = company.db();
    {
        db::Transaction t(c);
        EXPECT_EQ(core::addCity(c, QStringLiteral("9001"), QStringLiteral("MÜNİH")), QStringLiteral("82"));
        EXPECT_EQ(core::addCity(c, QStringLiteral("9001"), QStringLiteral("BONN")), QStringLiteral("83"));
    }   // rolled back: both codes are free again
    EXPECT_TRUE(citiesAbove81(c).isEmpty());
    EXPECT_EQ(core::addCity(c, QStringLiteral("9001"), QStringLiteral("BONN")), QStringLiteral("82"));
}

TEST(Cities, TwoWorkstationsAddingAtOnceNeverShareACode)
{
    CompanyFixture company;
    constexpr int perWorkstation = 60;
    std::mutex lock;
    std::vector<qint64> codes;
    std::vector<std::string> failures;
    auto workstation = [&](const QString& country) {
        std::unique_ptr<db::Connection> c;
        {
            std::lock_guard<std::mutex> g(lock);
            c = db::Connection::openSeparate(company.connectionString());
        }
        std::vector<qint64> mine;
        for (int i = 0; i < perWorkstation; ++i) {
            try {
                mine.push_back(core::addCity(*c, country, QStringLiteral("ŞEHİR %1").arg(i)).toLongLong());
            } catch (const AppError& e) {
                std::lock_guard<std::mutex> g(lock);
                failures.push_back(e.text.toStdString());
            }
        }
        std::lock_guard<std::mutex> g(lock);
        codes.insert(codes.end(), mine.begin(), mine.end());
        c.reset();
    };
    std::thread a(workstation, QStringLiteral("0052")), b(workstation, QStringLiteral("9001"));
    a.join();
    b.join();
    ASSERT_TRUE(failures.empty()) << failures.front();
    const std::set<qint64> distinct(codes.begin(), codes.end());
    EXPECT_EQ(distinct.size(), size_t(2 * perWorkstation));
    EXPECT_EQ(*distinct.begin(), 82);
    EXPECT_EQ(*distinct.rbegin(), 81 + 2 * perWorkstation);
}
