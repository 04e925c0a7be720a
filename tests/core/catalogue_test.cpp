// The transaction-type catalogue served over loopback HTTP: fixed offsets,
// only missing rows added, and a bad answer changes nothing.
#include "../support/companyfixture.h"
#include "core/catalogue.h"
#include "platform/db/db.h"
#include "platform/net/net.h"
#include "../support/platform/httpserver.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// An entry laid out at the distances of a later code; the first code of a call
// reads every field one character further on.
QString entry(int code, const QString& name, const QString& debit, const QString& credit, const QString& kinds,
              const QString& documentType, int shift)
{
    // Exactly 100 blanks, and each write below replaces as many characters as it inserts, so the
    // length and the later columns stay put. A field must fit its slot: a name has 42 characters,
    // from 4 to 46, before the debit account overwrites it.
    QString line(100, QLatin1Char(' '));
    const auto put = [&](int at, const QString& s) { line.replace(at + shift, s.size(), s); };
    // The code marker is not shifted, only the fields are. "/26/" fills columns 0 to 3, so an
    // unshifted name at 4 follows directly; with shift 1 it starts at 5.
    line.replace(0, QString::number(code).size() + 2, QStringLiteral("/%1/").arg(code));
    put(4, name);
    put(46, debit);
    put(63, credit);
    put(77, kinds);
    put(88, documentType);
    return line;
}

QByteArray shippedCatalogue()
{
    // The macro has to expand to a quoted literal, because it is joined to the file name at
    // compile time.
    QFile f(QStringLiteral(DRAVONIK_UPDATE_DIR "/islem.txt"));
    // ADD_FAILURE marks the test as failed without returning, since a fatal assertion cannot be
    // used in a function that returns a value.
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "update/islem.txt missing";
    return f.readAll();
}

// Each test gets a new fixture object, so the request count starts at zero and the company
// database is back to its five rows.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        net::setUpdateBaseUrl(server.url(QStringLiteral("/update")));
        // This is the default answer; a test that needs another one routes the same path again
        // before loading.
        server.route("/update/islem.txt", 200, shippedCatalogue());
    }
    // The base address is set outside the fixture and would outlive it. It is cleared while the
    // server member still exists, so no later test is left pointing at a closed port.
    void TearDown() override { net::setUpdateBaseUrl(QString()); }

    int rows() { return company.db().scalar(QStringLiteral("SELECT COUNT(*) FROM islem")).toInt(); }
    // A column name cannot be bound as an SQL parameter, so it is pasted into the statement; pass
    // only literals. The code itself is bound.
    QVariant column(int code, const char* name)
    {
        return company.db().scalar(QStringLiteral("SELECT %1 FROM islem WHERE islem_Kod=?").arg(QLatin1String(name)),
                                   {code});
    }
    int fetches() const { return int(server.requests().size()); }

    HttpServer server;
    CompanyFixture company;
};

}  // namespace

TEST(CatalogueText, FieldsAreCutAtTheirDistancesAndTrimmed)
{
    // The entries are joined without line breaks, at 0, 100 and 200, so each must be found by its
    // slashed code. Only code 6 is shifted, to match the `true` passed when it is parsed.
    const QString text = entry(6, QStringLiteral("Yakıt Alımı"), QStringLiteral("150"), QStringLiteral("320"),
                               QStringLiteral("K"), QStringLiteral("8"), 1)
                       + entry(26, QStringLiteral("Yakıt Verişi KDV"), QStringLiteral("120"),
                               QStringLiteral("39101001"), QString(), QStringLiteral("16"), 0)
                       + entry(9, QStringLiteral("Boş Evrak"), QStringLiteral("1"), QStringLiteral("2"), QString(),
                               QStringLiteral("  "), 0);
    const auto first = core::parseTransactionType(text, 6, true);
    // A fatal assertion, because the lines below dereference the result.
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, QStringLiteral("Yakıt Alımı"));
    EXPECT_EQ(first->debit, QStringLiteral("150"));
    EXPECT_EQ(first->credit, QStringLiteral("320"));
    EXPECT_EQ(first->kinds, QStringLiteral("K"));
    EXPECT_EQ(first->documentType, 8);

    // A two-digit code read at the later codes' distance starts on its closing slash.
    const auto later = core::parseTransactionType(text, 26, false);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->name, QStringLiteral("Yakıt Verişi KDV"));
    EXPECT_EQ(later->credit, QStringLiteral("39101001"));
    EXPECT_EQ(later->kinds, QString());
    EXPECT_EQ(later->documentType, 16);

    EXPECT_FALSE(core::parseTransactionType(text, 9, false)) << "blank document type";
    // "/26/" is in the text, so this also checks that code 2 does not match the start of a longer
    // code.
    EXPECT_FALSE(core::parseTransactionType(text, 2, false)) << "absent code";
}

TEST_F(Catalogue, MissingCodesAreAddedFromTheServedCatalogue)
{
    ASSERT_EQ(rows(), 5);   // 2, 3, 7, 19 and 20 come with the empty company database
    // Code 7 is already stored, so only 6 and 8 are added: 5 + 2 = 7 rows. The zeros fill unused
    // places.
    EXPECT_TRUE(core::LoadTransactionTypes(6, 7, 8, 0, 0));
    EXPECT_EQ(fetches(), 1);
    EXPECT_EQ(rows(), 7);
    EXPECT_EQ(column(6, "islem").toString(), QStringLiteral("Yakıt Alımı"));
    EXPECT_EQ(column(6, "B_Ana_Hs").toString(), QStringLiteral("150"));
    EXPECT_EQ(column(6, "Evrak_Kodu").toInt(), 8);
    EXPECT_EQ(column(8, "A_Ana_Hs").toString(), QStringLiteral("320"));
    EXPECT_TRUE(db::isNull(column(8, "Msj1")));
    EXPECT_EQ(server.requests().front().target, QByteArray("/update/islem.txt"));
}

TEST_F(Catalogue, OnlyTheMissingOneOfAFamilyIsAdded)
{
    // Three rows entered by hand make 8, and the missing 26 makes 9. Their name 'elle' would be
    // lost if the load overwrote existing rows.
    for (int code : {25, 27, 28})
        company.db().execute(QStringLiteral("INSERT INTO islem (islem_Kod, islem) VALUES (?, 'elle')"), {code});
    EXPECT_TRUE(core::LoadTransactionTypes(25, 26, 27, 28, 0));
    EXPECT_EQ(rows(), 9);
    EXPECT_EQ(column(26, "islem").toString(), QStringLiteral("Yakıt Verişi KDV"));
    EXPECT_EQ(column(26, "A_Ana_Hs").toString(), QStringLiteral("39101001"));
    EXPECT_EQ(column(25, "islem").toString(), QStringLiteral("elle"));   // never changed
}

TEST_F(Catalogue, TheFirstCodeIsReadOneCharacterFurtherThanTheOthers)
{
    // Fields that fill their width: read at the other layout's distances every
    // one of them would lose a character or take in a blank's neighbour.
    const QByteArray text = (entry(25, QStringLiteral("Cari Hesaba Yakıt Verişi"), QStringLiteral("1200100001"),
                                   QStringLiteral("1500100002"), QStringLiteral("KTSPB"), QStringLiteral("10016"), 1)
                             + QStringLiteral("\r\n")
                             + entry(26, QStringLiteral("Yakıt Verişi KDV"), QStringLiteral("1200100003"),
                                     QStringLiteral("3910100104"), QStringLiteral("KTSPC"), QStringLiteral("20016"), 0))
                                .toUtf8();
    // Columns count characters, not bytes. "Cari Hesaba Yakıt Verişi" is 24 characters but 26
    // bytes in UTF-8, so cutting the undecoded answer would put every later field of that entry
    // two places off.
    server.route("/update/islem.txt", 200, text);
    EXPECT_TRUE(core::LoadTransactionTypes(25, 26, 0, 0, 0));
    EXPECT_EQ(rows(), 7);
    // The two entries differ in every field, so a value taken from the wrong entry shows up as
    // well as one cut at the wrong column.
    const struct { int code; const char* name; const char* debit; const char* credit; const char* kinds; int type; }
        expected[] = {{25, "Cari Hesaba Yakıt Verişi", "1200100001", "1500100002", "KTSPB", 10016},
                      {26, "Yakıt Verişi KDV", "1200100003", "3910100104", "KTSPC", 20016}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.code);
        EXPECT_EQ(column(e.code, "islem").toString(), QString::fromUtf8(e.name));
        EXPECT_EQ(column(e.code, "B_Ana_Hs").toString(), QString::fromUtf8(e.debit));
        EXPECT_EQ(column(e.code, "A_Ana_Hs").toString(), QString::fromUtf8(e.credit));
        EXPECT_EQ(column(e.code, "Hesap_Tur").toString(), QString::fromUtf8(e.kinds));
        EXPECT_EQ(column(e.code, "Evrak_Kodu").toInt(), e.type);
    }
}

TEST_F(Catalogue, AnEntryWithoutADocumentTypeStopsTheWholeCall)
{
    const QByteArray text = (entry(25, QStringLiteral("Cari Hesaba Yakıt Verişi"), QStringLiteral("120"),
                                   QStringLiteral("150"), QString(), QStringLiteral("16"), 1)
                             + QStringLiteral("\r\n")
                             + entry(26, QStringLiteral("Yakıt Verişi KDV"), QStringLiteral("120"),
                                     QStringLiteral("39101001"), QString(), QString(), 0))
                                .toUtf8();
    server.route("/update/islem.txt", 200, text);
    // Code 25 is complete and comes first, yet the blank type of 26 must fail the call, so nothing
    // may be kept until all codes have been read.
    EXPECT_FALSE(core::LoadTransactionTypes(25, 26, 0, 0, 0));
    EXPECT_EQ(rows(), 5);
    EXPECT_TRUE(db::isEmpty(column(25, "islem")));   // the good entry is not kept either
}

TEST_F(Catalogue, EveryCodeTheProgramReadsIsInTheShippedCatalogue)
{
    EXPECT_TRUE(core::LoadTransactionTypes(2, 3, 6, 8, 16));
    EXPECT_TRUE(core::LoadTransactionTypes(25, 26, 27, 28, 36));
    EXPECT_TRUE(core::LoadTransactionTypes(63, 64, 69, 1, 0));
    EXPECT_EQ(column(19, "Hesap_Tur").toString(), QStringLiteral("K"));
    EXPECT_EQ(column(3, "A_Ana_Hs").toString().left(3), QStringLiteral("391"));
    // The rows shipped with the database agree with the catalogue.
    const QString text = QString::fromUtf8(shippedCatalogue());
    // These rows are parsed directly, because a load leaves stored rows alone and would not reveal
    // a difference between database and catalogue.
    for (int code : {2, 3, 7, 19, 20}) {
        const auto t = core::parseTransactionType(text, code, false);
        ASSERT_TRUE(t) << code;
        EXPECT_EQ(t->name, column(code, "islem").toString());
        EXPECT_EQ(t->debit, column(code, "B_Ana_Hs").toString());
        EXPECT_EQ(t->credit, column(code, "A_Ana_Hs").toString());
        EXPECT_EQ(t->kinds, column(code, "Hesap_Tur").toString());
        EXPECT_EQ(t->documentType, column(code, "Evrak_Kodu").toInt());
    }
}

TEST_F(Catalogue, PresentCodesAreNotWrittenButTheTextIsStillFetched)
{
    EXPECT_TRUE(core::LoadTransactionTypes(7, 19, 20, 2, 3));
    // One request even though no row is missing: callers cannot count on a call for stored codes
    // staying off the network.
    EXPECT_EQ(fetches(), 1);
    EXPECT_EQ(rows(), 5);
}

TEST_F(Catalogue, ABadAnswerChangesNothing)
{
    server.route("/update/islem.txt", 404, "<html>Not Found</html>");
    EXPECT_FALSE(core::LoadTransactionTypes(6, 7, 8, 0, 0));
    EXPECT_EQ(rows(), 5);

    // A page served with status 200 must fail too, so the status alone does not decide; code 6 has
    // to be found in the text.
    server.route("/update/islem.txt", 200, "<html><body>Bakim calismasi</body></html>");
    EXPECT_FALSE(core::LoadTransactionTypes(6, 0, 0, 0, 0));
    EXPECT_EQ(rows(), 5);

    // A catalogue that holds 6 but not 99: neither is added.
    server.route("/update/islem.txt", 200, shippedCatalogue());
    EXPECT_FALSE(core::LoadTransactionTypes(6, 99, 0, 0, 0));
    EXPECT_EQ(rows(), 5);

    // No update server at all.
    net::setUpdateBaseUrl(QString());
    // The server is still running and its catalogue holds 6, so only the cleared base address can
    // make this call fail.
    EXPECT_FALSE(core::LoadTransactionTypes(6, 0, 0, 0, 0));
    EXPECT_EQ(rows(), 5);
}
