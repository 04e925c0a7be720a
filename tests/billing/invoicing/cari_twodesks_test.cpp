// An invoice open in "Cari İşlemler" at desk A while desk B deletes it,
// cancels its VAT posting or saves it again with another amount: desk A's
// "Fatura Kaydet" is refused with a message and writes nothing. And what the
// rules must still let through: an invoice at 0 % VAT, a VAT that rounds to
// 0, an opened invoice saved again unchanged after the day's rates moved, one
// stored by an earlier build.
#include "billing/invoicing/store_lines.h"
#include "core/ledger.h"
#include "invoicingfixture.h"
#include "support/postedentry.h"
#include "support/twodesks.h"
#include "support/windows/contents.h"

using namespace invoicingfixture;
namespace invstore = billing::invoicing::store;

namespace {

class TwoDesks : public InvoiceOfTwoLines {
protected:
    CARI* opened(const QString& number) {
        CARI* w = open();
        if (!w) return nullptr;
        w->FTRAC(number);
        keys::settle();
        return w->TxtKytNo->text().isEmpty() ? nullptr : w;
    }
    static void save(CARI* w) {
        keys::click(w->BtnKyt);
        keys::settle();
    }
};

class StillSaves : public TwoDesks {};

const QString kDeleted = QStringLiteral("Bu Fatura Başka Bir Kullanıcı Tarafından Silinmiş. Kayıt Yapılmadı.");

}  // namespace

TEST_F(TwoDesks, AnInvoiceChangedAtAnotherDeskIsNotSavedOver) {
    const struct {
        const char* name;
        std::function<void(db::Connection&, const invstore::SavedInvoice&, const invstore::InvoiceRecord&)> deskB;
        QString said;
    } cases[] = {
        {"deletes it",
         [](db::Connection& b, const invstore::SavedInvoice&, const invstore::InvoiceRecord& r) {
             ASSERT_TRUE(invstore::deleteInvoice(b, r.number, QStringLiteral("002")));
         },
         kDeleted},
        {"cancels its VAT posting",
         [](db::Connection& b, const invstore::SavedInvoice& s, const invstore::InvoiceRecord&) { core::CancelPosting(b, s.vatEntry); },
         kDeleted},
        {"saves it again with another amount",
         [](db::Connection& b, const invstore::SavedInvoice& s, invstore::InvoiceRecord r) {
             r.saleEntry = QString::number(s.saleEntry);
             r.vatEntry = QString::number(s.vatEntry);
             r.openedNumber = r.number;
             r.net = QStringLiteral("900,00");
             r.vat = QStringLiteral("162,00");
             ASSERT_FALSE(invstore::saveInvoice(b, r).refusal);
         },
         core::ChangedElsewhereMessage},
    };
    int number = 300;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ui::forms().unloadAll();
        db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 0, Ftr_No = ''"));
        const invstore::InvoiceRecord r = record(QString::number(++number));
        const auto stored = invstore::saveInvoice(db(), r);
        ASSERT_FALSE(stored.refusal);
        CARI* w = opened(r.number);
        ASSERT_NE(w, nullptr);
        DeskB deskB(folder.companyConnectionString(QStringLiteral("TEST")));
        deskB.run([&](db::Connection& b) { k.deskB(b, stored.saved, r); });
        const QStringList before = contentsOf(db());
        messages.clear();
        errors.clear();
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{k.said});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_EQ(contentsOf(db()), before) << "desk A wrote over desk B";
    }
    // The invoice whose VAT desk B cancelled stands without it: the file holds
    // what desk B left, which no document of this program leaves.
    leavesDisagreement({QStringLiteral("canlı faturanın KDV kaydı yok: ") + QString::number(
                            db().scalar("SELECT MIN(Kayit_No) FROM Kayit WHERE Evrak_No = '302' AND Sil = 0").toLongLong())});
}

TEST_F(StillSaves, InvoicesTheRulesMustLetThrough) {
    // At 0 % (an exempt service) and at a rate whose VAT rounds to 0.
    const struct {
        const char *name, *rate, *net, *vat;
    } cases[] = {
        {"0 % VAT", "0", "1.000,00", "0,00"},
        {"VAT rounding to 0", "8", "0,04", "0,00"},
    };
    int number = 400;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        invstore::InvoiceRecord r = record(QString::number(++number));
        r.vatRate = QString::fromLatin1(k.rate);
        r.net = QString::fromLatin1(k.net);
        r.vat = QString::fromLatin1(k.vat);
        r.lines = {{number == 401 ? a : b, true}};
        const auto out = invstore::saveInvoice(db(), r);
        ASSERT_FALSE(out.refusal) << out.refusal->message.toStdString();
        const auto vat = testposted::postedEntry(db(), out.saved.vatEntry);
        ASSERT_TRUE(vat);
        EXPECT_EQ(vat->local, 0);
        EXPECT_FALSE(vat->cancelled);
    }
}

// Opened and saved unchanged after the dashboard's rates moved, a USD invoice
// posts what it posted.
TEST_F(StillSaves, AnOpenedInvoiceSavedAgainUnchangedAfterTheRatesMoved) {
    invstore::InvoiceRecord r = record();
    r.currency = QStringLiteral("USD");
    r.net = QStringLiteral("500,00");   // line a's USD amount at 18 %
    r.vat = QStringLiteral("90,00");
    const auto stored = invstore::saveInvoice(db(), r);
    ASSERT_FALSE(stored.refusal);
    CARI* w = opened(r.number);
    ASSERT_NE(w, nullptr);
    if (MAIN* m = ui::forms().find<MAIN>()) {
        m->TxtDvz1Kur->setText(QStringLiteral("35,1234"));
        m->TxtDvz2Kur->setText(QStringLiteral("41,0000"));
        m->showWindow();
        keys::settle();
        w->showWindow();
        keys::settle();
    }
    const auto before = testposted::livePostingsOfNumber(db(), r.number);
    messages.clear();
    save(w);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    const auto after = testposted::livePostingsOfNumber(db(), r.number);
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].entry, before[i].entry);
        EXPECT_EQ(after[i].rate, before[i].rate);
        EXPECT_EQ(after[i].local, before[i].local);
        EXPECT_EQ(after[i].usd, before[i].usd);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// An invoice an earlier build stored (its number kept as "0245", no extras row)
// opens by its number and saves again unchanged: the same two postings, the
// same amounts, its lines still its own.
TEST_F(StillSaves, AnInvoiceStoredByAnEarlierBuildSavesAgainUnchanged) {
    const invstore::InvoiceRecord r = record();
    const auto stored = invstore::saveInvoice(db(), r);
    ASSERT_FALSE(stored.refusal);
    db().execute(QStringLiteral("UPDATE Kayit SET Evrak_No = '0245' WHERE Evrak_No = '245'"));
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr_No = '0245' WHERE Ftr_No = '245'"));
    db().execute(QStringLiteral("DELETE FROM Fatura"));
    const auto before = testposted::livePostingsOfNumber(db(), QStringLiteral("0245"));
    ASSERT_EQ(before.size(), 2);
    CARI* w = opened(QStringLiteral("245"));
    ASSERT_NE(w, nullptr);
    messages.clear();
    save(w);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    QList<testposted::PostedEntry> after = testposted::livePostingsOfNumber(db(), QStringLiteral("0245"));
    if (after.isEmpty()) after = testposted::livePostingsOfNumber(db(), QStringLiteral("245"));
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].entry, before[i].entry);
        EXPECT_EQ(after[i].local, before[i].local);
        EXPECT_EQ(after[i].vatRate, before[i].vatRate);
    }
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Sefer_H_Yd WHERE Ftr = 1"), 1) << "its line stays invoiced";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}
