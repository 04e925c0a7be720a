// The statement's store without a window: the list and the carry-over sums on
// the views as the window makes them, the plan of a refresh, and the
// remembered printers.
#include "core/views.h"
#include "platform/db/db.h"
#include "statements/store.h"
#include "statementtest.h"

namespace st = statements::store;

namespace {

QDate dateOf(int y, int m, int day) { return QDate(y, m, day); }

}  // namespace

class StatementStore : public StatementTest {
protected:
    // The two views of user 001 for the account, as the window makes them.
    void makeViews(const core::PostingAccount& a) {
        core::ViewPrefix() = QStringLiteral("EKS");
        st::makeDocumentKeyView(c());
        st::makeAccountView(c(), a.group, a.id);
    }
    QStringList listed(const st::StatementAccount& a) {
        QStringList out;
        st::eachStatementLine(c(), a, st::currentPatterns(), [&](QStringList& cells) { out << cells.join(u'|'); });
        return out;
    }
    QStringList plan(const QString& sql, const QVariantList& params) {
        QStringList out;
        c().each(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params, [&](const db::Row& r) { out << r.text(3); });
        return out;
    }
};

TEST_F(StatementStore, APostingWithTheAccountOnBothSidesGivesALineOfEachHalf) {
    core::Posting p;
    p.date = dateOf(2009, 4, 1);
    p.debit = kCustomer;
    p.credit = kCustomer;
    p.documentType = 9;
    p.documentNumber = QStringLiteral("K1");
    p.transactionType = 19;
    p.description = QStringLiteral("Virman");
    p.amountLocal = 12.5;
    const qint64 entry = core::post(c(), p, core::Kind::MoneyLine);
    makeViews(kCustomer);
    const QString key = QString::number(entry);
    EXPECT_EQ(listed({kCustomer.group, kCustomer.id, dateOf(2009, 1, 1), dateOf(2009, 12, 31)}),
              (QStringList{key + "|9|01.04.2009|K1|Kasa Fişi|Virman|+|12,50 |0,00|0,00|0,0000|YTL|",
                           key + "|9|01.04.2009|K1|Kasa Fişi|Virman|-|12,50 |0,00|0,00|0,0000|YTL|"}));
    const st::CarryOverSums none = st::carryOverSums(c(), {kCustomer.group, kCustomer.id, dateOf(2009, 1, 1), {}},
                                                     st::currentPatterns());
    EXPECT_EQ(none.debit[st::Ytl], "") << "no line before the start: an empty text";
    const st::CarryOverSums after = st::carryOverSums(c(), {kCustomer.group, kCustomer.id, dateOf(2010, 1, 1), {}},
                                                      st::currentPatterns());
    EXPECT_EQ(after.debit[st::Ytl], "12,50");
    EXPECT_EQ(after.credit[st::Ytl], "12,50");
    EXPECT_EQ(after.debit[st::Usd], "");
}

// The document key is read per document: neither a refresh's statement nor
// its carry-over sums walk the ledger or build a grouping of it.
TEST_F(StatementStore, ARefreshSeeksTheAccountsRowsOnly) {
    makeViews(kCustomer);
    const st::StatementAccount a{kCustomer.group, kCustomer.id, dateOf(2009, 1, 1), dateOf(2009, 12, 31)};
    QStringList steps = plan(st::statementQuery(), st::statementParameters(a, st::currentPatterns()));
    for (st::Currency cur : {st::Ytl, st::Usd, st::Euro})
        for (char side : {'A', 'B'})
            steps << plan(st::carryOverQuery(cur, side), {QStringLiteral("##,###0.00"), a.group, a.id, "2009-01-01"});
    ASSERT_FALSE(steps.isEmpty());
    for (const QString& s : steps) {
        SCOPED_TRACE(s.toStdString());
        EXPECT_FALSE(s.startsWith("SCAN")) << "a full walk";
        EXPECT_FALSE(s.contains("MATERIALIZE")) << "a view built whole";
        EXPECT_FALSE(s.contains("AUTOMATIC")) << "an index built per query";
        EXPECT_FALSE(s.contains("CO-ROUTINE"));
    }
    EXPECT_TRUE(steps.join(u'\n').contains("Kayit_Evrak_No_Kodu")) << steps.join(u'\n').toStdString();
}

TEST_F(StatementStore, ViewTwoQuotesTheAccountAsLiterals) {
    EXPECT_EQ(st::accountViewQuery(QStringLiteral("0'1"), QStringLiteral("x")).count(QStringLiteral("'0''1'")), 2);
}

// ---- remembered printers ----------------------------------------------------------------------

TEST_F(StatementStore, ARememberedPrinterIsOneRowPerKeyAndUser) {
    const QString key = st::InvoiceListPrinterKey;
    EXPECT_EQ(st::rememberedPrinter(c(), "001", key), std::nullopt) << "no row gives none";

    st::saveRememberedPrinter(c(), "001", key, QStringLiteral("  HP LaserJet  "));
    EXPECT_EQ(st::rememberedPrinter(c(), "001", key), QStringLiteral("HP LaserJet")) << "blanks around dropped";
    st::saveRememberedPrinter(c(), "001", key, QStringLiteral("Canon"));
    EXPECT_EQ(st::rememberedPrinter(c(), "001", key), QStringLiteral("Canon")) << "a second save rewrites";
    st::saveRememberedPrinter(c(), "002", key, QStringLiteral("Epson"));
    st::saveRememberedPrinter(c(), "001", QStringLiteral("Başka_Pencere"), QString());
    EXPECT_EQ(st::rememberedPrinter(c(), "001", QStringLiteral("Başka_Pencere")), QString())
        << "an empty combo stores an empty text";
    EXPECT_EQ(st::rememberedPrinter(c(), "002", key), QStringLiteral("Epson"));

    QStringList rows;
    c().each(QStringLiteral("SELECT Form, User_Code, Yazici FROM Yzc ORDER BY Form, User_Code"), {},
             [&](const db::Row& r) { rows << r.text(0) + u'|' + r.text(1) + u'|' + r.text(2); });
    EXPECT_EQ(rows, (QStringList{"Başka_Pencere|001|", "Fatura_Listesi|001|Canon", "Fatura_Listesi|002|Epson"}));

    // Without a connection: the logged-in user on the open company.
    st::saveRememberedPrinter(key, QStringLiteral(" Brother "));
    EXPECT_EQ(st::rememberedPrinter(key), QStringLiteral("Brother"));
    EXPECT_EQ(st::rememberedPrinter(c(), "002", key), QStringLiteral("Epson"));
}
