// A save that rewrites a posting exactly as the save before it did leaves its
// rows alone only while nothing wrote them since: a column another desk or
// another tool set in a way the stamp does not see (a Null for the 0 the
// ledger writes), the company's decimals, the clerk's code, a write of the
// same save outside its rewrites, each is written as every rewrite writes it.
#include "../support/companyfixture.h"
#include "core/basis.h"
#include "core/catalogue.h"
#include "core/context.h"
#include "core/ledger.h"
#include "platform/db/db.h"

#include <gtest/gtest.h>

#include <QDate>
#include <functional>

namespace {

const core::PostingAccount RewrittenCustomer{120, QStringLiteral("01"), QStringLiteral("0001")};

core::Posting rewrittenCollection()
{
    return core::Posting{.date = QDate(2009, 3, 15),
                         .debit = core::accounts::Cash,
                         .credit = RewrittenCustomer,
                         .documentType = 9,
                         .documentNumber = QStringLiteral("K1"),
                         .transactionType = 19,
                         .amountLocal = 100.456};
}

// One save of the posting on the basis given, the next basis handed back.
core::Basis saveAgain(db::Connection& c, const core::Basis& loaded, qint64 entry,
                 const std::function<void(db::Connection&, qint64)>& inside = {})
{
    core::BasisWrite t(c, loaded);
    EXPECT_EQ(t.rewrite(entry, rewrittenCollection(), core::Kind::MoneyLine), entry);
    if (inside) inside(c, entry);
    t.next().notePosting(c, entry);
    return t.commit();
}

}  // namespace

TEST(RewrittenAgain, IsWrittenWhereverItsRowsOrWhatRoundsThemMovedSinceTheSaveBefore)
{
    CompanyFixture company;
    company.setDecimals(2);
    db::Connection& a = company.db();
    a.execute(QStringLiteral("INSERT INTO Hesaplar (Sira_No, MID1, MID2, UNVAN, Ana_Hs, Grupkod, Sil) VALUES "
                             "(1, '0001', '0001', 'MÜŞTERİ', 120, '01', 0)"));
    auto other = db::Connection::openSeparate(company.path());
    const QString discountRate = QStringLiteral("SELECT iskonto_Oran FROM Cari_H WHERE Kayit_No = ?");
    const QString amount = QStringLiteral("SELECT Tutar_Ytl FROM Cari_H WHERE Kayit_No = ?");
    const QString clerk = QStringLiteral("SELECT User_Code FROM Kayit WHERE Kayit_No = ?");
    // Each a Null where the ledger writes 0: the stamp reads both as 0.
    const QString nullRate = QStringLiteral("UPDATE Cari_H SET iskonto_Oran = NULL WHERE Kayit_No = ?");
    struct Case {
        const char* what;
        std::function<void(db::Connection& own, db::Connection& other, qint64 entry)> between;
        std::function<void(db::Connection&, qint64 entry)> insideTheSaveBefore;
        QString read;
        QVariant expected;
    };
    const Case cases[] = {
        {"nothing", {}, {}, discountRate, 0.0},
        {"another desk left a Null", [&](db::Connection&, db::Connection& o, qint64 e) { o.execute(nullRate, {e}); },
         {}, discountRate, 0.0},
        {"this desk left a Null outside a save",
         [&](db::Connection& own, db::Connection&, qint64 e) { own.execute(nullRate, {e}); }, {}, discountRate, 0.0},
        {"the save before left a Null after its rewrite", {},
         [&](db::Connection& own, qint64 e) { own.execute(nullRate, {e}); }, discountRate, 0.0},
        {"another desk set the amounts' decimals",
         [](db::Connection&, db::Connection& o, qint64) { o.execute(QStringLiteral("UPDATE PARATANIM SET TUTARKURUS = 1")); },
         {}, amount, 100.5},
        {"another clerk saves",
         [](db::Connection&, db::Connection&, qint64) { core::session().UserCode = QStringLiteral("002"); }, {}, clerk,
         QStringLiteral("002")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        a.execute(QStringLiteral("UPDATE PARATANIM SET TUTARKURUS = 2"));
        core::session().UserCode = QStringLiteral("001");
        const qint64 entry = core::post(a, rewrittenCollection(), core::Kind::MoneyLine);
        core::Basis basis;
        basis.notePosting(a, entry);
        // The first save rewrites it as stored, the second the same again.
        basis = saveAgain(a, basis, entry);
        basis = saveAgain(a, basis, entry, k.insideTheSaveBefore);
        if (k.between) k.between(a, *other, entry);
        ASSERT_NO_THROW(basis = saveAgain(a, basis, entry));
        EXPECT_EQ(a.scalar(k.read, {entry}), k.expected);
        EXPECT_EQ(a.scalar(amount, {entry}).toDouble(), k.read == amount ? k.expected.toDouble() : 100.46);
    }
}
