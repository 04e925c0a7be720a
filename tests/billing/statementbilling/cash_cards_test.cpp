// A cash transaction's save, delete and load on a company of many cards: what
// they read while a transaction is open (a write transaction holds every other
// desk's save; a read snapshot holds its commit) does not grow with the cards.
// The work is counted in SQLite's own steps of the statements run inside a
// transaction, so a list of every card read there shows without a clock.
#include <QSqlDriver>
#include <sqlite3.h>

#include "cashtest.h"
#include "core/basis.h"

namespace cashtest {
namespace {

// The virtual-machine steps of every statement that ends while the connection
// is inside a transaction, while the counter lives.
class StepsInsideTransactions {
public:
    explicit StepsInsideTransactions(db::Connection& c) {
        const QVariant handle = c.sql().driver()->handle();
        h_ = *static_cast<sqlite3* const*>(handle.data());
        sqlite3_trace_v2(h_, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &StepsInsideTransactions::traced, this);
    }
    ~StepsInsideTransactions() { sqlite3_trace_v2(h_, 0, nullptr, nullptr); }
    StepsInsideTransactions(const StepsInsideTransactions&) = delete;
    StepsInsideTransactions& operator=(const StepsInsideTransactions&) = delete;

    qint64 steps() const { return steps_; }

private:
    static int traced(unsigned type, void* self, void* p, void*) {
        auto* me = static_cast<StepsInsideTransactions*>(self);
        auto* stmt = static_cast<sqlite3_stmt*>(p);
        // A statement kept prepared carries its earlier runs' steps: counted from its start.
        if (type == SQLITE_TRACE_STMT) sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 1);
        else if (!sqlite3_get_autocommit(me->h_))
            me->steps_ += sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 1);
        return 0;
    }

    sqlite3* h_ = nullptr;
    qint64 steps_ = 0;
};

class CashCards : public CashTest {
protected:
    // Live customer cards beyond the fixture's, each of its own title.
    void addCustomers(int n) {
        db::Transaction t(db());
        for (int i = 0; i < n; ++i)
            db().execute(QStringLiteral("INSERT INTO Hesaplar (MID1, MID2, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, "
                                        "Para_Birim, Sil) VALUES (?, ?, ?, ?, 120, '01', 'YTL', 0)"),
                         {QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')),
                          QStringLiteral("120.01.C%1").arg(i, 5, 10, QLatin1Char('0')),
                          QStringLiteral("MÜŞTERİ %1").arg(i), QStringLiteral("MÜŞTERİ %1 LTD").arg(i)});
        t.commit();
    }

    // The steps taken inside transactions by each of the cash store's
    // operations on the company as it stands: a new collection, a rewrite of
    // a loaded one, the load itself, and a delete refused because another desk
    // changed the transaction meanwhile (its refusal reads the transaction again).
    struct Steps {
        qint64 newSave = 0, rewrite = 0, load = 0, refusedDelete = 0;
    };
    Steps measure() {
        Steps s;
        cs::CashSaveOutcome first;
        {
            StepsInsideTransactions n(db());
            first = saveAsRead(db(), collection());
            s.newSave = n.steps();
        }
        EXPECT_FALSE(first.refusal);
        std::optional<cs::LoadedCashTransaction> l;
        {
            StepsInsideTransactions n(db());
            l = cs::loadCashTransaction(db(), QString::number(first.entry));
            s.load = n.steps();
        }
        EXPECT_TRUE(l);
        if (!l) return s;
        cs::CashTransaction t = collection(QStringLiteral("120,00"));
        t.key = QString::number(first.entry);
        t.basis = l->basis;
        t.shownAs = *l;
        t.loadedCredit = l->credit.account;
        t.loadedCreditName = l->credit.name.value_or(QString());
        t.loadedDebit = l->debit.account;
        t.loadedDebitName = l->debit.name.value_or(QString());
        cs::CashSaveOutcome second;
        {
            StepsInsideTransactions n(db());
            second = cs::saveCashTransaction(db(), t);
            s.rewrite = n.steps();
        }
        EXPECT_FALSE(second.refusal) << second.refusal->message.toStdString();
        // Another desk changes the amount; the delete standing on the save's basis is refused.
        db().execute(QStringLiteral("UPDATE Cari_H SET Tutar_Ytl = 130 WHERE Kayit_No = ?"), {first.entry});
        {
            StepsInsideTransactions n(db());
            EXPECT_THROW(cs::deleteCashTransaction(db(), first.entry, &second.basis, &*second.saved),
                         core::PostingChangedElsewhere);
            s.refusedDelete = n.steps();
        }
        return s;
    }
};

TEST_F(CashCards, NothingReadInsideATransactionGrowsWithTheCards) {
    const Steps few = measure();
    addCustomers(3000);
    const Steps many = measure();
    // An index grown by thousands of rows adds a level or two, never a step per card.
    const auto flat = [](const char* what, qint64 before, qint64 after) {
        EXPECT_GT(before, 0) << what;
        EXPECT_LT(after, before + 200) << what << ": " << before << " steps at 4 cards, " << after << " at 3,004";
    };
    flat("new collection", few.newSave, many.newSave);
    flat("rewrite", few.rewrite, many.rewrite);
    flat("load's snapshot", few.load, many.load);
    flat("refused delete", few.refusedDelete, many.refusedDelete);
}

TEST_F(CashCards, TheLoadStillOffersEveryCardOnceInTheOrderRead) {
    addCustomers(3000);
    // A second card under a title already offered is not offered twice.
    db().execute(QStringLiteral("INSERT INTO Hesaplar (MID1, UNVAN, Ana_Hs, Grupkod, Sil) "
                                "VALUES ('D0001', 'MÜŞTERİ 7', 120, '01', 0)"));
    const cs::CashSaveOutcome saved = saveAsRead(db(), collection());
    ASSERT_FALSE(saved.refusal);
    const auto l = cs::loadCashTransaction(db(), QString::number(saved.entry));
    ASSERT_TRUE(l);
    ASSERT_EQ(l->creditNames.size(), 3 + 3000);   // PERAKENDE SATIŞLAR, ABC LTD, O'NEIL LTD and the new cards
    EXPECT_EQ(l->creditNames.mid(0, 4), QStringList({"PERAKENDE SATIŞLAR", "ABC LTD", "O'NEIL LTD", "MÜŞTERİ 0"}));
    EXPECT_EQ(l->creditNames.last(), "MÜŞTERİ 2999");
    EXPECT_EQ(l->creditNames.count(QStringLiteral("MÜŞTERİ 7")), 1);
}

}  // namespace
}  // namespace cashtest
