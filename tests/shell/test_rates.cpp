// Exchange rates: the page read at its columns, the stored rows, the fall-backs,
// the typed rates and the rate gate of the dashboard.
#include <QDate>
#include <QLocale>

#include "shelltest.h"

#include "core/context.h"
#include "platform/db/db.h"
#include "platform/text/format.h"
#include "../support/platform/httpserver.h"
#include "../support/platform/keys.h"
#include "shell/MAIN.h"
#include "shell/MDIForm1.h"
#include "shell/rates.h"

namespace {

// One line of the central bank's page: the name, then the buying and the
// selling column of 13 characters each, 28 and 41 characters after the name's start.
QString pageLine(const QString& name, const QString& buying, const QString& selling) {
    return name.leftJustified(28, u' ') + buying.rightJustified(13, u' ') + selling.rightJustified(13, u' ') + "\n";
}

QByteArray page(const QString& usdBuy, const QString& usdSell, const QString& euroBuy, const QString& euroSell) {
    return ("<html><body><pre>\nDÖVİZ KURLARI\n" + pageLine("ABD DOLARI", usdBuy, usdSell) +
            pageLine("AVUSTRALYA DOLARI", "1.1000", "1.1100") + pageLine("EURO", euroBuy, euroSell) + "</pre></body></html>")
        .toUtf8();
}

QString today() { return text::isoDate(QDate::currentDate()); }
QString daysAgo(int n) { return text::isoDate(QDate::currentDate().addDays(-n)); }

class RatesTest : public ShellTest {
protected:
    RatesTest() { shell::setRatesBaseUrl(server.url("/")); }

    db::Connection& company() { return folder.company("TEST"); }
    void addRow(const QString& date, const QString& code, const QVariant& selling) {
        company().execute("INSERT INTO Kurlar (Tarih, Doviz_Kodu, D_Satis) VALUES (?, ?, ?)", {date, code, selling});
    }
    int rows(const QString& where = "1 = 1") { return company().scalar("SELECT COUNT(*) FROM Kurlar WHERE " + where).toInt(); }
    QVariant selling(const QString& date, const QString& code) {
        return company().scalar("SELECT D_Satis FROM Kurlar WHERE Tarih = ? AND Doviz_Kodu = ?", {date, code});
    }
    MAIN* dashboard() { return ui::forms().get<MAIN>(); }
    QString usdBox() { return dashboard()->TxtDvz1Kur->text(); }
    QString euroBox() { return dashboard()->TxtDvz2Kur->text(); }
    void servePage(const QByteArray& body) { server.route("/kurlar/today.html", 200, body); }

    HttpServer server;
};

}  // namespace

TEST_F(RatesTest, PageRatesAreStoredAndShownInTheRatePattern) {
    servePage(page("1.5012", "1.5100", "2.0100", "2.0250"));
    MAIN* m = dashboard();   // its load refreshes
    EXPECT_EQ(m->TxtDvz1Kur->text(), "1,5100");
    EXPECT_EQ(m->TxtDvz2Kur->text(), "2,0250");
    ASSERT_FALSE(server.requests().isEmpty());
    EXPECT_EQ(server.requests().first().target, "/kurlar/today.html?");
    EXPECT_DOUBLE_EQ(selling(today(), "USD").toDouble(), 1.51);
    EXPECT_DOUBLE_EQ(company().scalar("SELECT D_Alis FROM Kurlar WHERE Doviz_Kodu = 'USD'").toDouble(), 1.5012);
    EXPECT_DOUBLE_EQ(selling(today(), "EURO").toDouble(), 2.025);

    // A second refresh the same day rewrites the two rows and adds none.
    servePage(page("1.5012", "1.5200", "2.0100", "2.0300"));
    RefreshExchangeRates();
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(usdBox(), "1,5200");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// Rate columns read as Turkish numbers whatever the machine's locale.
TEST_F(RatesTest, ColumnsAreReadAsTurkishNumbers) {
    struct Case {
        const char* column;
        std::optional<double> rate;
    };
    const QList<Case> cases = {
        {"1.5012", 1.5012},          // the page's classic layout: four decimals after group points
        {"15012", 1.5012},
        {"38.5000", 38.5},
        {"1.234,5000", 1234.5},      // a decimal comma carries its own decimals
        {"38,5", 38.5},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"-1.5000", std::nullopt},
    };
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));   // a machine with point decimals
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const auto r = shell::readPageRate(pageLine("EURO", c.column, c.column), "EURO");
        ASSERT_EQ(r.has_value(), c.rate.has_value());
        if (r) {
            EXPECT_DOUBLE_EQ(r->buying, *c.rate);
            EXPECT_DOUBLE_EQ(r->selling, *c.rate);
        }
    }
    EXPECT_FALSE(shell::readPageRate(pageLine("EURO", "1.5", "1.5"), "ABD DOLARI").has_value());
    QLocale::setDefault(QLocale::system());
}

TEST_F(RatesTest, BeforeACompanyIsOpenNothingIsFetched) {
    servePage(page("1.5012", "1.5100", "2.0100", "2.0250"));
    core::session().CompanyConnectionString.clear();
    dashboard();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(usdBox(), "0,0000");
    EXPECT_EQ(euroBox(), "0,0000");
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(RatesTest, UnreachablePageShowsTodaysStoredRates) {
    addRow(today(), "USD", 1.4321);
    addRow(today(), "EURO", 1234.5);
    addRow(daysAgo(1), "USD", 9.0);
    server.route("/kurlar/today.html", 500, "down");
    dashboard();
    EXPECT_EQ(usdBox(), "1,4321");
    EXPECT_EQ(euroBox(), "1.234,5000");
    EXPECT_EQ(rows(), 3);
}

// Per currency, the newest earlier selling rate above 0; rows of 0 are passed over.
TEST_F(RatesTest, UnreachablePageFallsBackPerCurrencyToTheNewestEarlierRateAboveZero) {
    addRow(daysAgo(5), "USD", 1.30);
    addRow(daysAgo(3), "USD", 1.35);
    addRow(daysAgo(1), "USD", 0.0);
    addRow(daysAgo(10), "EURO", 1.90);
    addRow(daysAgo(2), "EURO", QVariant());
    dashboard();   // the default route answers 404
    EXPECT_EQ(usdBox(), "1,3500");
    EXPECT_EQ(euroBox(), "1,9000");
    EXPECT_EQ(rows(QString("Tarih = '%1'").arg(today())), 0);
}

TEST_F(RatesTest, UnreachablePageAndNoRowsKeepTheBoxes) {
    dashboard();
    EXPECT_EQ(usdBox(), "0,0000");
    EXPECT_EQ(euroBox(), "0,0000");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// A rate that is empty, zero or far off the last stored one is never stored.
TEST_F(RatesTest, ImplausiblePageRatesAreNotStored) {
    addRow(daysAgo(1), "USD", 1.50);
    addRow(daysAgo(1), "EURO", 2.00);
    struct Case {
        const char* what;
        QByteArray body;
    };
    const QList<Case> cases = {
        {"zero", page("0", "0", "0.0000", "0.0000")},
        {"empty", page("", "", "", "")},
        {"ten times the last", page("15.0120", "15.1000", "20.0000", "20.1000")},
        {"a tenth of the last", page("0.1500", "0.1510", "0.2000", "0.2010")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        servePage(c.body);
        setRateBoxes("0,0000", "0,0000");
        RefreshExchangeRates();
        EXPECT_EQ(rows(QString("Tarih = '%1'").arg(today())), 0);
        EXPECT_EQ(usdBox(), "1,5000");
        EXPECT_EQ(euroBox(), "2,0000");
    }
    // A plausible one beside an implausible one: only the plausible currency is stored.
    servePage(page("1.5500", "1.5600", "0", "0"));
    setRateBoxes("0,0000", "0,0000");
    RefreshExchangeRates();
    EXPECT_DOUBLE_EQ(selling(today(), "USD").toDouble(), 1.56);
    EXPECT_TRUE(db::isEmpty(selling(today(), "EURO")));
    EXPECT_EQ(usdBox(), "1,5600");
    EXPECT_EQ(euroBox(), "2,0000");
}

// Only a rate of the last ten days judges the page: an older one, however far
// off (a long break, a mistyped rate saved with "Kurları Kaydet" long ago), never
// locks the page's rate out.
TEST_F(RatesTest, OnlyARecentStoredRateJudgesThePageRate) {
    struct Case {
        const char* what;
        int daysAgo;
        bool typed;      // saved with "Kurları Kaydet" instead of written as a row
        bool stored;
    };
    const QList<Case> cases = {
        {"a month old", 30, false, true},
        {"eleven days old", 11, false, true},
        {"ten days old", 10, false, false},
        {"yesterday", 1, false, false},
        {"typed a month ago", 30, true, true},
        {"typed yesterday", 1, true, false},
    };
    servePage(page("38.4000", "38.5000", "41.0000", "41.2000"));
    dashboard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        company().execute("DELETE FROM Kurlar");
        if (c.typed) {
            setRateBoxes("3,85", "4,12");
            keys::click(dashboard()->StyleButon5);
            keys::settle();
            company().execute("UPDATE Kurlar SET Tarih = ?", {daysAgo(c.daysAgo)});
        } else {
            addRow(daysAgo(c.daysAgo), "USD", 3.85);
            addRow(daysAgo(c.daysAgo), "EURO", 4.12);
        }
        ASSERT_EQ(rows(), 2);
        setRateBoxes("0,0000", "0,0000");
        RefreshExchangeRates();
        if (c.stored) {
            EXPECT_DOUBLE_EQ(selling(today(), "USD").toDouble(), 38.5);
            EXPECT_DOUBLE_EQ(selling(today(), "EURO").toDouble(), 41.2);
            EXPECT_EQ(usdBox(), "38,5000");
            EXPECT_EQ(euroBox(), "41,2000");
        } else {
            EXPECT_EQ(rows(QString("Tarih = '%1'").arg(today())), 0);
            EXPECT_EQ(usdBox(), "3,8500");
            EXPECT_EQ(euroBox(), "4,1200");
        }
    }
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(RatesTest, SavingTypedRatesAddsTwoRowsThenUpdatesThem) {
    dashboard();
    setRateBoxes("38,5", "1.234,5");
    keys::click(dashboard()->StyleButon5);
    keys::settle();
    ASSERT_EQ(rows(), 2);
    EXPECT_DOUBLE_EQ(selling(today(), "USD").toDouble(), 38.5);
    EXPECT_DOUBLE_EQ(selling(today(), "EURO").toDouble(), 1234.5);
    EXPECT_TRUE(db::isNull(company().scalar("SELECT D_Alis FROM Kurlar WHERE Doviz_Kodu = 'USD'")));
    EXPECT_EQ(usdBox(), "38,5") << "the boxes keep their text";

    setRateBoxes("39,0000", "1.240,0000");
    keys::click(dashboard()->StyleButon5);
    keys::settle();
    EXPECT_EQ(rows(), 2);
    EXPECT_DOUBLE_EQ(selling(today(), "USD").toDouble(), 39.0);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// A box that is no number stores nothing, not even the other currency's row.
TEST_F(RatesTest, SavingWithABoxThatIsNoNumberStoresNothingAndReports) {
    dashboard();
    setRateBoxes("38,5", "abc");
    keys::click(dashboard()->StyleButon5);
    keys::settle();
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(reportedNumbers(), QList<int>({13}));
}

TEST_F(RatesTest, LeavingABoxWritesItInTheRatePatternOrRefreshes) {
    MAIN* m = dashboard();
    keys::show(frame.get());
    m->showWindow();
    keys::focus(m->TxtDvz1Kur);
    keys::type("38,5");
    keys::focus(m->TxtDvz2Kur);
    EXPECT_EQ(m->TxtDvz1Kur->text(), "38,5000");
    EXPECT_EQ(rows(), 0) << "a typed rate is stored only by Kurları Kaydet";

    addRow(daysAgo(1), "EURO", 2.1);
    keys::type("abc");
    keys::focus(m->TxtDvz1Kur);
    EXPECT_EQ(m->TxtDvz2Kur->text(), "2,1000") << "text that is no number brings the stored rate back";
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(RatesTest, RateGateOfShipmentEntryAndServiceItems) {
    setRight("SEFERTANIM", 1, 1);
    setRight("HIZMETTANIM", 1, 1);
    MAIN* m = dashboard();
    for (ui::Button* b : {m->Command1, m->StyleButon10}) {
        for (const auto& boxes : QList<QPair<QString, QString>>{{"0,0000", "2,0000"}, {"1,5000", "0,0000"}, {"abc", "2"}}) {
            SCOPED_TRACE((b->text() + " " + boxes.first + " " + boxes.second).toStdString());
            messages.clear();
            setRateBoxes(boxes.first, boxes.second);
            b->press();
            keys::settle();
            EXPECT_EQ(messages.texts(), QStringList({"Lütfen Kur Bilgilerinizi Kontrol Ediniz."}));
            EXPECT_FALSE(RatesValid);
            EXPECT_EQ(standIn("SEFERTANIM"), nullptr);
            EXPECT_EQ(standIn("HIZMETTANIM"), nullptr);
        }
    }
    // With both rates the gate opens; other buttons never look at the rates.
    messages.clear();
    setRateBoxes("1,5000", "2,0000");
    m->Command1->press();
    keys::settle();
    EXPECT_TRUE(RatesValid);
    EXPECT_NE(standIn("SEFERTANIM"), nullptr);
    setRateBoxes("0,0000", "0,0000");
    setRight("MALTANIM", 1, 1);
    m->Command10->press();
    keys::settle();
    EXPECT_NE(standIn("MALTANIM"), nullptr);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The gate comes before the rights check: a user without rights hears only about the rates.
TEST_F(RatesTest, RateGateComesBeforeTheRightsCheck) {
    setRight("SEFERTANIM", 0, 0);
    setRateBoxes("0,0000", "0,0000");
    dashboard()->Command1->press();
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({"Lütfen Kur Bilgilerinizi Kontrol Ediniz."}));
}
