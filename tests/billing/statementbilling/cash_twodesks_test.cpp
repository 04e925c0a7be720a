// What the cash window must still save: a transaction opened and saved again
// unchanged after the day's rates moved. (Two desks on one transaction:
// panel_twodesks_test.cpp, the suite of this folder.)
#include "cashtest.h"

namespace cashtest {
namespace {

class StillSaves : public CashTest {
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

}  // namespace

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
