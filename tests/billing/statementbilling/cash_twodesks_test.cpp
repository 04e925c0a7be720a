// A cash transaction open at desk A while desk B deletes it, changes its
// amount or deletes the card it is on: desk A's "Kaydet" is refused with a
// message, writes nothing and reports no error. And what must still save: the
// transaction saved again unchanged after the day's rates moved.
#include "cashtest.h"
#include "support/twodesks.h"
#include "support/windows/contents.h"

namespace cashtest {
namespace {

class TwoDesks : public CashTest {
protected:
    // A stored collection of the customer opened by its number, as the statement's row opens it.
    KASAISLEM* opened(const cs::CashTransaction& t, qint64& entry) {
        const cs::CashSaveOutcome out = cs::saveCashTransaction(db(), t);
        if (out.refusal) return nullptr;
        entry = out.entry;
        KASAISLEM* w = cash();
        if (!w) return nullptr;
        loadNumber(w, QString::number(entry));
        return w->TxtEvrNo->text().isEmpty() ? nullptr : w;
    }
    QStringList posting(qint64 entry) {
        QStringList out;
        for (const char* t : {"Kayit", "Cari_H"})
            db().each(QStringLiteral("SELECT * FROM %1 WHERE Kayit_No = ?").arg(QLatin1String(t)), {entry},
                      [&](const db::Row& r) {
                          QStringList cells;
                          for (int i = 0; i < r.fieldCount(); ++i) cells << r.text(i);
                          out << cells.join(u'|');
                      });
        return out;
    }
};

class StillSaves : public TwoDesks {};

}  // namespace

TEST_F(TwoDesks, ACashTransactionChangedAtAnotherDeskIsNotSavedOver) {
    const struct {
        const char* name;
        std::function<void(db::Connection&, qint64)> deskB;
        QString said;
    } cases[] = {
        {"deletes it", [](db::Connection& b, qint64 e) { ASSERT_TRUE(cs::deleteCashTransaction(b, e)); }, cs::kDeletedMeanwhile},
        {"changes its amount",
         [](db::Connection& b, qint64 e) {
             cs::CashTransaction t = collection(QStringLiteral("250,00"));
             t.key = QString::number(e);
             ASSERT_FALSE(cs::saveCashTransaction(b, t).refusal);
         },
         core::ChangedElsewhereMessage},
        {"deletes the customer's card",
         [](db::Connection& b, qint64) { b.execute(QStringLiteral("UPDATE Hesaplar SET Sil = 1 WHERE MID1 = '0001'")); },
         cs::kCardGone},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ui::forms().unloadAll();
        db().execute(QStringLiteral("UPDATE Hesaplar SET Sil = 0 WHERE MID1 = '0001'"));
        qint64 entry = 0;
        KASAISLEM* w = opened(collection(QStringLiteral("100,00")), entry);
        ASSERT_NE(w, nullptr);
        keys::retype(w->TxtAck, QStringLiteral("Nakit tahsilat"));
        DeskB deskB(folder.companyConnectionString(QStringLiteral("TEST")));
        deskB.run([&](db::Connection& b) { k.deskB(b, entry); });
        const QStringList before = contentsOf(db());
        messages.clear();
        errors.clear();
        keys::click(w->KAYDET);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{k.said});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_EQ(contentsOf(db()), before) << "desk A wrote over desk B";
        w->setUnsavedEdits(false);
    }
    // The card's entries stay on it: the file agrees again for the tear-down.
    db().execute(QStringLiteral("UPDATE Hesaplar SET Sil = 0 WHERE MID1 = '0001'"));
}

// Opened and saved again unchanged, a USD or EURO transaction keeps its rate
// and amounts though the dashboard shows other rates now.
TEST_F(StillSaves, ACashTransactionSavedAgainUnchangedAfterTheRatesMoved) {
    for (const char* currency : {"USD", "EURO"}) {
        SCOPED_TRACE(currency);
        ui::forms().unloadAll();
        cs::CashTransaction t = collection(QStringLiteral("150,00"));
        t.currency = QString::fromLatin1(currency);
        (t.currency == u"USD" ? t.usd : t.euro) = QStringLiteral("100,00");
        t.rate = QStringLiteral("1,5");
        t.debit = t.currency + QStringLiteral(" KASA");
        qint64 entry = 0;
        KASAISLEM* w = opened(t, entry);
        ASSERT_NE(w, nullptr);
        if (MAIN* m = ui::forms().get<MAIN>()) {
            m->TxtDvz1Kur->setText(QStringLiteral("1,7321"));
            m->TxtDvz2Kur->setText(QStringLiteral("2,2222"));
        }
        const QStringList before = posting(entry);
        messages.clear();
        keys::click(w->KAYDET);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_EQ(posting(entry), before);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    }
}

}  // namespace cashtest
