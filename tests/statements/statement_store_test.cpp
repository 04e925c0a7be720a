// The statement's store without a window: the list and the carry-over sums on
// the views as the window makes them, the plan of a refresh, and the
// remembered printers.
#include "core/views.h"
#include "platform/db/db.h"
#include "platform/text/format.h"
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
    // A cash transfer of 12,50 YTL with the customer on both sides.
    qint64 postTransferToItself(const QDate& date, const QString& number) {
        core::Posting p;
        p.date = date;
        p.debit = kCustomer;
        p.credit = kCustomer;
        p.documentType = 9;
        p.documentNumber = number;
        p.transactionType = 19;
        p.description = QStringLiteral("Virman");
        p.amountLocal = 12.5;
        return testledger::seededMoneyLine(c(), p);
    }
    QStringList plan(const QString& sql, const QVariantList& params) {
        QStringList out;
        c().each(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params, [&](const db::Row& r) { out << r.text(3); });
        return out;
    }
};

TEST_F(StatementStore, APostingWithTheAccountOnBothSidesGivesALineOfEachHalf) {
    const qint64 entry = postTransferToItself(dateOf(2009, 4, 1), QStringLiteral("K1"));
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
    const QStringList slice = plan(st::statementQuery(false),
                                   st::statementParameters(a, st::currentPatterns(), {"2009-01-01", "2009-01-08", false}));
    QStringList sums;
    for (char side : {'A', 'B'}) sums << plan(st::carryOverQuery(side), st::carryOverParameters(a, st::currentPatterns()));
    // Each half of a slice, and each side's sums, seek the account's postings
    // of its dates only, not all of the account's years.
    for (char side : {'A', 'B'}) {
        const QString seek = QStringLiteral("%1_MID=? AND Tarih>? AND Tarih<?)").arg(QChar::fromLatin1(side));
        EXPECT_EQ(slice.filter(seek).size(), 1) << slice.join(u'\n').toStdString();
        EXPECT_EQ(sums.filter(QStringLiteral("%1_MID=? AND Tarih<?)").arg(QChar::fromLatin1(side))).size(), 1)
            << sums.join(u'\n').toStdString();
    }
    steps << slice << sums;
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

// The statement is read slice by slice: the slices' lines in turn are the one
// read of the whole period, line for line and in its order, on a ledger with a
// crowded week (the slices shorten), sparse months (they lengthen), postings
// with a time of day around the first cut and at the period's ends, a posting
// with the account on both sides and a document posted on two days.
TEST_F(StatementStore, TheSlicesListTheWholePeriodInItsOrder) {
    qint64 no = 0;
    const auto line = [&](const QString& date, bool debit, const QString& doc, int docType, const char* what,
                          const char* currency, double ytl) {
        ++no;
        c().execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, "
                                   "Evrak_Kodu, Evrak_No, islem_Kod, Sil) VALUES (?, ?, ?, '01', ?, ?, '01', ?, ?, "
                                   "?, 2, 0)"),
                    {no, date, debit ? 120 : 100, debit ? kCustomer.id : "001", debit ? 100 : 320,
                     debit ? "001" : kCustomer.id, docType, doc});
        c().execute(QStringLiteral("INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Doviz_Kuru, Tutar_Ytl, "
                                   "Tutar_Dvz1, Tutar_Dvz2) VALUES (?, ?, ?, 1.5, ?, ?, 0)"),
                    {no, QString::fromLatin1(what), QString::fromLatin1(currency), ytl,
                     QString::fromLatin1(currency) == u"USD" ? ytl / 1.5 : 0.0});
    };
    {
        db::Transaction t(c());
        line("2008-12-31", true, "F0", 1, "Devir", "YTL", 1);
        line("2009-01-01", true, "F1", 1, "Navlun", "YTL", 10);
        line("2009-01-01", false, "K1", 9, "Tahsilat", "YTL", 4);
        // The first slice ends before 8 January.
        line("2009-01-07 23:59:59", true, "F2", 1, "Navlun", "USD", 15);
        line("2009-01-08", false, "K2", 9, "Tahsilat", "YTL", 3);
        line("2009-01-08 00:00:01", true, "F3", 1, "KDV", "YTL", 2);
        for (int i = 0; i < 1000; ++i)
            line(text::isoDate(dateOf(2009, 1, 9).addDays(i % 6)), i % 3 != 0, QStringLiteral("Y%1").arg(i),
                 i % 3 ? 1 : 9, i % 2 ? "Navlun" : "KDV", i % 5 ? "YTL" : "USD", 1 + i % 50);
        for (int i = 0; i < 40; ++i) {
            const QDate day = dateOf(2009, 2, 1).addDays(i * 8);
            line(text::isoDate(day) + (i % 2 ? QStringLiteral(" 12:00:00") : QString()), i % 4 != 0,
                 QStringLiteral("S%1").arg(i), i % 4 ? 1 : 9, "Navlun", "YTL", 100 + i);
        }
        // One document posted on two days: both lines carry its newest posting.
        line("2009-06-10", true, "F9", 1, "Navlun", "YTL", 7);
        line("2009-06-20", true, "F9", 1, "KDV", "YTL", 8);
        line("2009-12-31", false, "K9", 9, "Tahsilat", "YTL", 5);
        line("2009-12-31 08:00:00", true, "F10", 1, "Navlun", "YTL", 9);   // after the end's date text
        line("2010-01-01", true, "F11", 1, "Navlun", "YTL", 6);
        t.commit();
    }
    postTransferToItself(dateOf(2009, 1, 8), QStringLiteral("V1"));
    makeViews(kCustomer);

    const st::StatementAccount a{kCustomer.group, kCustomer.id, dateOf(2009, 1, 1), dateOf(2009, 12, 31)};
    QStringList whole;
    c().each(st::statementQuery(), st::statementParameters(a, st::currentPatterns()), [&](const db::Row& r) {
        QStringList cells;
        for (int i = 0; i < st::col::Count; ++i) cells << r.text(i);
        whole << cells.join(u'|');
    });
    ASSERT_GT(whole.size(), 1000);
    EXPECT_EQ(listed(a), whole);
    EXPECT_TRUE(whole.first().contains("|01.01.2009|")) << whole.first().toStdString();
    EXPECT_TRUE(whole.last().contains("|31.12.2009|K9|")) << whole.last().toStdString();
}

// The slices follow each other without a gap or an overlap from the start to
// the end; a period they cannot walk is read as one slice as it is given.
TEST_F(StatementStore, TheSlicesCoverThePeriodOnce) {
    struct Case {
        const char* name;
        QDate start, end;
        int linesPerSlice;
        QStringList cuts;   // the first slice's first date, every cut, the last slice's last date
    };
    const QList<Case> cases = {
        {"few lines: a week, then twice as long up to a month", dateOf(2009, 1, 1), dateOf(2009, 4, 30), 0,
         {"2009-01-01", "2009-01-08", "2009-01-22", "2009-02-19", "2009-03-22", "2009-04-22", "2009-04-30"}},
        {"many lines: half as long down to a day", dateOf(2009, 1, 1), dateOf(2009, 1, 16), 5000,
         {"2009-01-01", "2009-01-08", "2009-01-11", "2009-01-12", "2009-01-13", "2009-01-14", "2009-01-15",
          "2009-01-16", "2009-01-16"}},
        {"lines in between: the span kept", dateOf(2009, 1, 1), dateOf(2009, 1, 20), 400,
         {"2009-01-01", "2009-01-08", "2009-01-15", "2009-01-20"}},
        {"shorter than a week", dateOf(2009, 3, 1), dateOf(2009, 3, 5), 0, {"2009-03-01", "2009-03-05"}},
        {"one day", dateOf(2009, 3, 1), dateOf(2009, 3, 1), 0, {"2009-03-01", "2009-03-01"}},
        {"the start after the end", dateOf(2009, 3, 1), dateOf(2009, 2, 1), 0, {"2009-03-01", "2009-02-01"}},
        {"no start", QDate(), dateOf(2009, 2, 1), 0, {"", "2009-02-01"}},
        {"an end beyond year 9999", dateOf(9999, 12, 1), dateOf(10000, 1, 1), 0, {"9999-12-01", "10000-01-01"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        st::DateSlicer slicer(k.start, k.end);
        QStringList cuts;
        int slices = 0;
        bool lastThrough = false;
        while (const auto s = slicer.next()) {
            ASSERT_LT(++slices, 100);
            if (cuts.isEmpty()) cuts << s->first;
            else EXPECT_EQ(s->first, cuts.last()) << "a slice starts where the one before ended";
            EXPECT_FALSE(lastThrough) << "nothing after the slice through the end";
            cuts << s->last;
            lastThrough = s->throughLast;
            slicer.took(k.linesPerSlice);
        }
        EXPECT_TRUE(lastThrough);
        EXPECT_EQ(cuts, k.cuts);
    }
}

// The statement reads its first day alone, so a busy account's first page
// waits for one day's postings: a quiet period then doubles up to a month,
// a crowded one stays a day, and the slices still cover the period once.
TEST_F(StatementStore, TheStatementsFirstSliceIsADay) {
    struct Case {
        const char* name;
        QDate end;
        int linesPerSlice;
        QStringList cuts;
    };
    const QList<Case> cases = {
        {"few lines", dateOf(2009, 2, 15), 0, {"2009-01-01", "2009-01-02", "2009-01-04", "2009-01-08", "2009-01-16", "2009-02-01",
                          "2009-02-15"}},
        {"many lines", dateOf(2009, 1, 6), 5000, {"2009-01-01", "2009-01-02", "2009-01-03", "2009-01-04", "2009-01-05", "2009-01-06",
                                                       "2009-01-06"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        st::DateSlicer slicer(dateOf(2009, 1, 1), k.end, st::FirstSliceDays);
        QStringList cuts;
        while (const auto s = slicer.next()) {
            ASSERT_LT(cuts.size(), 100);
            if (cuts.isEmpty()) cuts << s->first;
            cuts << s->last;
            slicer.took(k.linesPerSlice);
        }
        EXPECT_EQ(cuts, k.cuts);
    }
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
