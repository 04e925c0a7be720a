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
    EXPECT_EQ(none.debitIn(core::Currency::YTL), "") << "no line before the start: an empty text";
    const st::CarryOverSums after = st::carryOverSums(c(), {kCustomer.group, kCustomer.id, dateOf(2010, 1, 1), {}},
                                                      st::currentPatterns());
    EXPECT_EQ(after.debitIn(core::Currency::YTL), "12,50");
    EXPECT_EQ(after.creditIn(core::Currency::YTL), "12,50");
    EXPECT_EQ(after.debitIn(core::Currency::USD), "");
}

// The document key is read per document: neither a refresh's statement nor
// its carry-over sums walk the ledger or build a grouping of it.
TEST_F(StatementStore, ARefreshSeeksTheAccountsRowsOnly) {
    makeViews(kCustomer);
    const st::StatementAccount a{kCustomer.group, kCustomer.id, dateOf(2009, 1, 1), dateOf(2009, 12, 31)};
    QStringList steps = plan(st::statementQuery(), st::statementParameters(a, st::currentPatterns()));
    for (char side : {'A', 'B'}) steps << plan(st::carryOverQuery(side), st::carryOverParameters(a, st::currentPatterns()));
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

// Each currency's carry-over sums its own column over its own lines only,
// whatever the other columns of a line hold; waybills, deleted headers and
// lines from the start on are left out; a currency written in small letters
// is the same currency.
TEST_F(StatementStore, EachCarryOverSumTakesItsOwnCurrencysLines) {
    const auto line = [&](qint64 no, const char* date, bool debit, int docType, int sil, const char* currency,
                          double ytl, double usd, double euro) {
        c().execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, "
                                   "Evrak_Kodu, Evrak_No, islem_Kod, Sil) VALUES (?, ?, ?, '01', ?, ?, '01', ?, ?, "
                                   "'D1', 2, ?)"),
                    {no, QString::fromLatin1(date), debit ? 120 : 100, debit ? kCustomer.id : "001",
                     debit ? 100 : 320, debit ? "001" : kCustomer.id, docType, sil});
        c().execute(QStringLiteral("INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Doviz_Kuru, Tutar_Ytl, "
                                   "Tutar_Dvz1, Tutar_Dvz2) VALUES (?, 'x', ?, 1.5, ?, ?, ?)"),
                    {no, QString::fromLatin1(currency), ytl, usd, euro});
    };
    line(1, "2008-03-01", true, 1, 0, "YTL", 100, 7, 9);
    line(2, "2008-03-02", true, 1, 0, "USD", 150, 100, 3);
    line(3, "2008-03-03", true, 1, 0, "usd", 15, 10.25, 0);
    line(4, "2008-03-04", true, 1, 0, "EURO", 30, 1, 20);
    line(5, "2008-03-05", true, 5, 0, "YTL", 1000, 0, 0);      // waybill
    line(6, "2008-03-06", true, 6, 0, "USD", 1000, 1000, 0);   // waybill
    line(7, "2008-03-07", true, 1, 1, "YTL", 1000, 0, 0);      // deleted
    line(8, "2009-01-01", true, 1, 0, "YTL", 1000, 0, 0);      // the start day
    line(9, "2008-12-31 23:00:00", false, 9, 0, "YTL", 40.5, 0, 0);
    line(10, "2008-05-05", false, 9, 0, "EURO", 3, 0, 2);
    line(11, "2008-05-05", false, 9, 0, "GBP", 3, 3, 3);       // no column of its own
    const st::CarryOverSums sums = st::carryOverSums(c(), {kCustomer.group, kCustomer.id, dateOf(2009, 1, 1), {}},
                                                     st::currentPatterns());
    EXPECT_EQ(sums.debit, (std::array<QString, 3>{"100,00", "110,25", "20,00"}));
    EXPECT_EQ(sums.credit, (std::array<QString, 3>{"40,50", "", "2,00"}));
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
