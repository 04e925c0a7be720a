// Exchange rates: the page read at its columns, the bank's bulletin where the
// page gives no rate, the stored rows, the fall-backs, the note in the status
// bar, the typed rates and the rate gate of the dashboard.
#include <QDate>
#include <QLocale>
#include <QStatusBar>
#include <cmath>

#include "shelltest.h"

#include "core/context.h"
#include "platform/db/db.h"
#include "platform/text/format.h"
#include "../support/platform/commalocale.h"
#include "../support/platform/httpserver.h"
#include "../support/platform/keys.h"
#include "shell/MAIN.h"
#include "shell/MDIForm1.h"
#include "shell/rates.h"
#include "core/clock.h"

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

// One Currency element of the bank's bulletin, in its layout; an empty text
// writes an empty element.
struct BulletinEntry {
    QString kod;
    QString unit;
    QString isim;
    QString buying;
    QString selling;
};

QString element(const QString& name, const QString& text) {
    return text.isEmpty() ? "<" + name + "/>" : "<" + name + ">" + text + "</" + name + ">";
}

QString bulletinText(const QList<BulletinEntry>& entries, const QString& tarih = "13.03.2026",
                     const QString& date = "03/13/2026") {
    QString xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<?xml-stylesheet type=\"text/xsl\" href=\"isokur.xsl\"?>\n"
                  "<Tarih_Date Tarih=\"" + tarih + "\" Date=\"" + date + "\" Bulten_No=\"2026/51\" >\n";
    int order = 0;
    for (const BulletinEntry& e : entries) {
        xml += QString("\t<Currency CrossOrder=\"%1\" Kod=\"%2\" CurrencyCode=\"%2\">\n").arg(order++).arg(e.kod);
        xml += "\t\t\t" + element("Unit", e.unit) + "\n\t\t\t" + element("Isim", e.isim) + "\n\t\t\t" +
               element("CurrencyName", e.kod + " NAME") + "\n\t\t\t" + element("ForexBuying", e.buying) +
               "\n\t\t\t" + element("ForexSelling", e.selling) + "\n\t\t\t" +
               element("BanknoteBuying", e.buying) + "\n\t\t\t" + element("BanknoteSelling", e.selling) +
               "\n\t\t\t<CrossRateUSD/>\n\t\t\t<CrossRateOther/>\n\t\t</Currency>\n";
    }
    return xml + "</Tarih_Date>\n";
}

// The bulletin as the bank publishes it: several currencies, USD and EUR among
// them, the yen per 100 units and the drawing right without forex rates.
QString bulletinText(const QString& usdBuy, const QString& usdSell, const QString& eurBuy, const QString& eurSell) {
    return bulletinText({
        {"USD", "1", "ABD DOLARI", usdBuy, usdSell},
        {"AUD", "1", "AVUSTRALYA DOLARI", "25.1020", "25.2660"},
        {"EUR", "1", "EURO", eurBuy, eurSell},
        {"JPY", "100", "JAPON YENİ", "26.1234", "26.3012"},
        {"XDR", "1", "ÖZEL ÇEKME HAKKI (SDR)", "", ""},
    });
}

QByteArray bulletin(const QString& usdBuy, const QString& usdSell, const QString& eurBuy, const QString& eurSell) {
    return bulletinText(usdBuy, usdSell, eurBuy, eurSell).toUtf8();
}

// Equal when both round to the same four decimals.
bool sameToFourDecimals(const QVariant& stored, double expected) {
    return std::llround(stored.toDouble() * 10000) == std::llround(expected * 10000);
}

QString today() { return text::isoDate(core::today()); }
QString daysAgo(int n) { return text::isoDate(core::today().addDays(-n)); }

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
    void serveBulletin(const QByteArray& body) { server.route("/kurlar/today.xml", 200, body); }
    QVariant buying(const QString& date, const QString& code) {
        return company().scalar("SELECT D_Alis FROM Kurlar WHERE Tarih = ? AND Doviz_Kodu = ?", {date, code});
    }
    QStringList targets() {
        QStringList t;
        for (const auto& r : server.requests()) t << QString::fromLatin1(r.target);
        return t;
    }
    QString note() { return frame->KurNotu->isHidden() ? QString() : frame->KurNotu->text(); }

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
    EXPECT_EQ(note(), "") << "nothing was asked of the bank, so nothing failed";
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

// ---- The bank's bulletin, read on its own ----

TEST(RateBulletin, ReadsEveryCurrencyPerUnitWhateverTheLocale) {
    const QString xml = bulletinText("38.4512", "38.5209", "41.1234", "41.2345");
    const auto check = [](const std::optional<shell::RateBulletin>& b) {
        ASSERT_TRUE(b.has_value());
        EXPECT_EQ(b->date, QDate(2026, 3, 13));
        EXPECT_DOUBLE_EQ(b->rates.value("USD").buying, 38.4512);
        EXPECT_DOUBLE_EQ(b->rates.value("USD").selling, 38.5209);
        EXPECT_DOUBLE_EQ(b->rates.value("EUR").buying, 41.1234);
        EXPECT_DOUBLE_EQ(b->rates.value("EUR").selling, 41.2345);
        EXPECT_DOUBLE_EQ(b->rates.value("JPY").buying, 0.261234) << "the yen is quoted per 100";
        EXPECT_DOUBLE_EQ(b->rates.value("JPY").selling, 0.263012);
        EXPECT_FALSE(b->rates.contains("XDR")) << "empty rate elements give no rate";
        EXPECT_EQ(b->rates.size(), 4);
    };
    check(shell::readRateBulletin(xml));

    // A Turkish desktop: a decimal comma in LC_NUMERIC and in Qt's default locale.
    const CommaDecimals comma;
    if (!comma.reason.empty()) GTEST_SKIP() << comma.reason;
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    check(shell::readRateBulletin(xml));
    QLocale::setDefault(saved);
}

TEST(RateBulletin, DateFromEitherAttribute) {
    const QList<BulletinEntry> one = {{"USD", "1", "ABD DOLARI", "38.4512", "38.5209"}};
    EXPECT_EQ(shell::readRateBulletin(bulletinText(one, "13.03.2026", "03/13/2026"))->date, QDate(2026, 3, 13));
    EXPECT_EQ(shell::readRateBulletin(bulletinText(one, "", "03/13/2026"))->date, QDate(2026, 3, 13));
    const auto undated = shell::readRateBulletin(bulletinText(one, "", ""));
    ASSERT_TRUE(undated.has_value());
    EXPECT_FALSE(undated->date.isValid());
    EXPECT_TRUE(undated->rates.contains("USD"));
}

// The unit and the rates are plain numbers with a decimal point; anything else is no rate.
TEST(RateBulletin, RateTexts) {
    struct Case {
        const char* unit;
        const char* rate;
        std::optional<double> perUnit;
    };
    const QList<Case> cases = {
        {"1", "7.8931", 7.8931},
        {"1", " 7.8931\n", 7.8931},
        {"1", "7", 7.0},
        {"100", "5.4321", 0.054321},
        {"10", "12.5000", 1.25},
        {"1", "", std::nullopt},
        {"1", "7,8931", std::nullopt},        // a comma is not the bank's
        {"1", "1,234.5000", std::nullopt},
        {"1", "1.234.5000", std::nullopt},
        {"1", "-7.8931", std::nullopt},
        {"1", "7.89e1", std::nullopt},
        {"1", "abc", std::nullopt},
        {"0", "7.8931", std::nullopt},
        {"", "7.8931", std::nullopt},
        {"bir", "7.8931", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " / " + c.rate);
        const auto b = shell::readRateBulletin(bulletinText({{"USD", c.unit, "ABD DOLARI", c.rate, c.rate}}));
        ASSERT_TRUE(b.has_value()) << "a currency without a rate leaves the bulletin readable";
        ASSERT_EQ(b->rates.contains("USD"), c.perUnit.has_value());
        if (c.perUnit) {
            EXPECT_DOUBLE_EQ(b->rates.value("USD").buying, *c.perUnit);
            EXPECT_DOUBLE_EQ(b->rates.value("USD").selling, *c.perUnit);
        }
    }
    // Buying without selling is no rate either.
    EXPECT_FALSE(shell::readRateBulletin(bulletinText({{"USD", "1", "ABD DOLARI", "7.8931", ""}}))
                     ->rates.contains("USD"));
}

// Not one rate of a damaged or foreign document is taken.
TEST(RateBulletin, DamagedDocumentsGiveNoBulletin) {
    const QString full = bulletinText("38.4512", "38.5209", "41.1234", "41.2345");
    QString mismatched = full;
    mismatched.replace(mismatched.indexOf("</ForexSelling>"), 15, "</ForexSeling>");
    QString nested = full;
    nested.replace("<ForexBuying>38.4512</ForexBuying>", "<ForexBuying><b>38.4512</b></ForexBuying>");
    const QList<QPair<const char*, QString>> cases = {
        {"cut inside the dollar's selling rate", full.left(full.indexOf("38.5209") + 5)},
        {"cut after the dollar", full.left(full.indexOf("</Currency>") + 11)},
        {"cut before the root's end", full.left(full.lastIndexOf("</Tarih_Date>"))},
        {"cut after the declaration", full.left(full.indexOf("<Tarih_Date"))},
        {"empty", ""},
        {"mismatched tags", mismatched},
        {"an element inside a rate", nested},
        {"a second root", full + "<Tarih_Date/>"},
        {"an HTML page", "<html><body><h1>Sayfa bulunamadı</h1></body></html>"},
        {"the old page", QString::fromUtf8(page("1.5012", "1.5100", "2.0100", "2.0250"))},
        {"another root", "<Kurlar><Currency Kod=\"USD\"><Unit>1</Unit><ForexBuying>1.5</ForexBuying>"
                         "<ForexSelling>1.6</ForexSelling></Currency></Kurlar>"},
    };
    for (const auto& [what, xml] : cases) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(shell::readRateBulletin(xml).has_value());
    }
    EXPECT_TRUE(shell::readRateBulletin(full).has_value());
}

// ---- The bulletin in the refresh ----

TEST_F(RatesTest, BulletinIsReadWhenThePageIsMissing) {
    serveBulletin(bulletin("38.4512", "38.5209", "41.1234", "41.2345"));
    dashboard();   // the page answers 404
    EXPECT_EQ(targets(), QStringList({"/kurlar/today.html?", "/kurlar/today.xml"}));
    EXPECT_EQ(usdBox(), "38,5209");
    EXPECT_EQ(euroBox(), "41,2345");
    EXPECT_DOUBLE_EQ(buying(today(), "USD").toDouble(), 38.4512);
    EXPECT_DOUBLE_EQ(selling(today(), "USD").toDouble(), 38.5209);
    EXPECT_DOUBLE_EQ(buying(today(), "EURO").toDouble(), 41.1234);
    EXPECT_DOUBLE_EQ(selling(today(), "EURO").toDouble(), 41.2345);
    // The bulletin is Friday's; the rows are today's, as the page's would be.
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(rows(QString("Tarih = '%1'").arg(today())), 2);
    EXPECT_EQ(note(), "");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// QApplication takes LC_NUMERIC from the desktop: on a Turkish one the point of
// "38.5209" must stay a decimal point, not become a group separator.
TEST_F(RatesTest, BulletinRatesAreStoredToFourDecimalsUnderATurkishLocale) {
    const CommaDecimals comma;
    if (!comma.reason.empty()) GTEST_SKIP() << comma.reason;
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    serveBulletin(bulletin("1234.5678", "1240.0001", "0.9876", "1.0123"));
    dashboard();
    QLocale::setDefault(saved);
    EXPECT_TRUE(sameToFourDecimals(buying(today(), "USD"), 1234.5678));
    EXPECT_TRUE(sameToFourDecimals(selling(today(), "USD"), 1240.0001));
    EXPECT_TRUE(sameToFourDecimals(buying(today(), "EURO"), 0.9876));
    EXPECT_TRUE(sameToFourDecimals(selling(today(), "EURO"), 1.0123));
    EXPECT_EQ(usdBox(), "1.240,0001");
    EXPECT_EQ(euroBox(), "1,0123");
}

TEST_F(RatesTest, PageInItsLayoutLeavesTheBulletinUnasked) {
    servePage(page("38.4000", "38.5000", "41.1000", "41.2000"));
    serveBulletin(bulletin("38.4512", "38.5209", "41.1234", "41.2345"));
    dashboard();
    EXPECT_EQ(targets(), QStringList({"/kurlar/today.html?"}));
    EXPECT_EQ(usdBox(), "38,5000");
    EXPECT_EQ(euroBox(), "41,2000");
    EXPECT_DOUBLE_EQ(selling(today(), "USD").toDouble(), 38.5);
    EXPECT_EQ(note(), "");
}

// A page that is there but gives no rate is as good as none: the bulletin gives both.
TEST_F(RatesTest, UnreadablePageLeadsToTheBulletin) {
    struct Case {
        const char* what;
        int status;
        QByteArray body;
    };
    const QList<Case> cases = {
        {"server error", 500, "down"},
        {"the page as it is now, without the names", 200,
         "<html><body><h1>Gösterge Niteliğindeki Merkez Bankası Kurları</h1><table></table></body></html>"},
        {"columns that are no numbers", 200, page("abc", "abc", "-", "-")},
        {"rates of zero", 200, page("0", "0", "0", "0")},
    };
    dashboard();
    serveBulletin(bulletin("38.4512", "38.5209", "41.1234", "41.2345"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        company().execute("DELETE FROM Kurlar");
        server.route("/kurlar/today.html", c.status, c.body);
        setRateBoxes("0,0000", "0,0000");
        const int before = server.requests().size();
        RefreshExchangeRates();
        EXPECT_EQ(targets().mid(before), QStringList({"/kurlar/today.html?", "/kurlar/today.xml"}));
        EXPECT_DOUBLE_EQ(selling(today(), "USD").toDouble(), 38.5209);
        EXPECT_DOUBLE_EQ(selling(today(), "EURO").toDouble(), 41.2345);
        EXPECT_EQ(usdBox(), "38,5209");
        EXPECT_EQ(euroBox(), "41,2345");
        EXPECT_EQ(note(), "");
    }
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Each currency comes from the page where the page has it; the bulletin fills in
// the other. A page rate that fails the plausibility check counts as missing.
TEST_F(RatesTest, BulletinFillsInTheCurrencyThePageLacks) {
    addRow(daysAgo(1), "USD", 38.40);
    addRow(daysAgo(1), "EURO", 41.10);
    serveBulletin(bulletin("38.4512", "38.5209", "41.1234", "41.2345"));
    servePage(page("38.6000", "38.7000", "abc", "abc"));
    dashboard();
    EXPECT_EQ(targets(), QStringList({"/kurlar/today.html?", "/kurlar/today.xml"}));
    EXPECT_DOUBLE_EQ(selling(today(), "USD").toDouble(), 38.7);
    EXPECT_DOUBLE_EQ(selling(today(), "EURO").toDouble(), 41.2345);

    servePage(page("384.0000", "385.0000", "41.3000", "41.4000"));   // the dollar read at the wrong scale
    RefreshExchangeRates();
    EXPECT_EQ(targets().size(), 4);
    EXPECT_DOUBLE_EQ(selling(today(), "USD").toDouble(), 38.5209);
    EXPECT_DOUBLE_EQ(selling(today(), "EURO").toDouble(), 41.4);
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ(note(), "");
}

// Where the bulletin gives no usable rate either, the stored rates stand: no
// message, no row of today for that currency.
TEST_F(RatesTest, DamagedOrImplausibleBulletinLeavesTheStoredRates) {
    addRow(daysAgo(1), "USD", 38.40);
    addRow(daysAgo(1), "EURO", 41.10);
    const QByteArray full = bulletin("38.4512", "38.5209", "41.1234", "41.2345");
    QByteArray mismatched = full;
    mismatched.replace("</Tarih_Date>", "</Tarih_Dat>");
    struct Case {
        const char* what;
        HttpServer::Route answer;
    };
    const auto answer = [](int status, const QByteArray& body) {
        HttpServer::Route r;
        r.status = status;
        r.body = body;
        return r;
    };
    HttpServer::Route broken = answer(200, full);
    broken.breakAfter = full.indexOf("38.5209") + 5;   // the connection drops inside the dollar's rate
    const QList<Case> cases = {
        {"missing", answer(404, "yok")},
        {"malformed", answer(200, mismatched)},
        {"truncated document", answer(200, full.left(full.indexOf("</Currency>") + 11))},
        {"transfer broken off", broken},
        {"empty rate elements", answer(200, bulletin("", "", "", ""))},
        {"ten times the stored rates", answer(200, bulletin("384.5120", "385.2090", "411.2340", "412.3450"))},
    };
    dashboard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.route("/kurlar/today.xml", c.answer);
        setRateBoxes("0,0000", "0,0000");
        RefreshExchangeRates();
        EXPECT_EQ(targets().last(), "/kurlar/today.xml");
        EXPECT_EQ(rows(QString("Tarih = '%1'").arg(today())), 0);
        EXPECT_EQ(usdBox(), "38,4000");
        EXPECT_EQ(euroBox(), "41,1000");
        EXPECT_EQ(note(), "Kurlar Merkez Bankası'ndan alınamadı.");
    }
    // The dollar fine, the euro far off: only the dollar is stored.
    serveBulletin(bulletin("38.4512", "38.5209", "4.1123", "4.1234"));
    setRateBoxes("0,0000", "0,0000");
    RefreshExchangeRates();
    EXPECT_DOUBLE_EQ(selling(today(), "USD").toDouble(), 38.5209);
    EXPECT_EQ(rows(QString("Tarih = '%1' AND Doviz_Kodu = 'EURO'").arg(today())), 0);
    EXPECT_EQ(usdBox(), "38,5209");
    EXPECT_EQ(euroBox(), "41,1000");
    EXPECT_EQ(note(), "EURO kuru Merkez Bankası'ndan alınamadı.");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// ---- The note in the status bar ----

// Neither source reachable: the boxes keep 0,0000 and no message comes, but the
// status bar says it, once, beside its six panels, which keep their texts.
TEST_F(RatesTest, UnreachableBankIsSaidOnceInTheStatusBar) {
    QStringList panels;
    for (int i = 1; i <= ui::MainFrame::kPanels; ++i) panels << frame->panelText(i);
    dashboard();
    RefreshExchangeRates();
    EXPECT_EQ(usdBox(), "0,0000");
    EXPECT_EQ(euroBox(), "0,0000");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(note(), "Kurlar Merkez Bankası'ndan alınamadı.");
    int saying = 0;
    for (QLabel* l : frame->statusBar()->findChildren<QLabel*>())
        if (!l->isHidden() && l->text().contains("alınamadı")) ++saying;
    EXPECT_EQ(saying, 1);
    EXPECT_EQ(frame->statusBar()->currentMessage(), "") << "a passing message would hide the panels";
    QStringList after;
    for (int i = 1; i <= ui::MainFrame::kPanels; ++i) after << frame->panelText(i);
    EXPECT_EQ(after, panels);
    for (int i = 1; i <= ui::MainFrame::kPanels; ++i)
        EXPECT_FALSE(frame->findChild<QLabel*>(QString("Panel%1").arg(i))->isHidden()) << i;

    // The next refresh that gets both rates takes the note away.
    serveBulletin(bulletin("38.4512", "38.5209", "41.1234", "41.2345"));
    keys::click(dashboard()->StyleButon4);
    keys::settle();
    EXPECT_EQ(usdBox(), "38,5209");
    EXPECT_EQ(note(), "");
    EXPECT_TRUE(frame->KurNotu->isHidden());
}
