// Two workstations on this folder's documents. The statement's invoice panel
// at desk A with a line marked while desk B invoices that line, deletes it or
// deletes the statement's card; a cash transaction open at desk A while desk B
// deletes it, changes its amount or deletes the card it is on. Desk A's save
// is refused with a message, writes nothing and reports no error.
#include "billing/invoicing/store_save.h"
#include "billing/statementbilling/KASAISLEM.h"
#include "billing/statementbilling/store_cash.h"
#include "statementbillingtest.h"
#include "support/twodesks.h"
#include "support/windows/contents.h"

namespace {

namespace cs = billing::statementbilling::store;

// Desk A is the window the test drives on the fixture's own connection. Desk B is a second
// connection to the same TEST company that does its work through the store, without a window. Both
// tests keep one order: desk A opens and edits, desk B writes, the tables are read, desk A clicks
// save. Reading them after desk B's write leaves desk A as the one whose writes would show in the
// comparison.
class TwoDesks : public StatementBillingTest {
protected:
    // A collection of the statement's customer, as the cash window hands it over.
    static cs::CashTransaction collection(const QString& ytl) {
        // The amount is carried by the local text alone. The USD, EURO and rate texts are zeros in
        // the decimal comma form, as the currency is YTL.
        cs::CashTransaction t;
        t.date = t.dueDate = kDay;
        t.type = QStringLiteral("Tahsilat");
        t.debit = QStringLiteral("YTL KASA");
        t.credit = QStringLiteral("ABC LTD");
        t.description = QStringLiteral("Nakit");
        t.currency = QStringLiteral("YTL");
        t.local = ytl;
        t.usd = t.euro = QStringLiteral("0,00");
        t.rate = QStringLiteral("0,00");
        return t;
    }
    // Stored, then opened by its number as the statement's row opens it.
    KASAISLEM* opened(const cs::CashTransaction& t, qint64& entry) {
        // A refused save returns null before entry is set, so a caller has to check the window
        // before it uses the number.
        const cs::CashSaveOutcome out = cs::saveCashTransaction(db(), t);
        if (out.refusal) return nullptr;
        entry = out.entry;
        auto* w = dynamic_cast<KASAISLEM*>(ui::forms().open(QStringLiteral("KASAISLEM")));
        if (!w) return nullptr;
        keys::settle();
        w->KytNo->setText(QString::number(entry));
        keys::focus(w->KytNo);
        keys::press(Qt::Key_Return);
        keys::settle();
        // A document number box still empty after Return means the entry was not loaded. Null is
        // returned then, so the test stops at its ASSERT instead of saving a blank window.
        return w->TxtEvrNo->text().isEmpty() ? nullptr : w;
    }
};

}  // namespace

// Each case gets its own line and a freshly opened panel. The line is marked while it is still
// free, so the refusal has to come from what the save reads again and not from what the list
// showed.
TEST_F(TwoDesks, AStatementInvoiceOfALineChangedAtAnotherDeskIsRefused) {
    const QString taken = QStringLiteral("Seçilen Sevkiyatlardan Bazıları Başka Bir Faturaya Kaydedilmiş.");
    const struct {
        const char* name;
        std::function<void(db::Connection&, qint64)> deskB;
        QString said;
    } cases[] = {
        {"invoices the line",
         [](db::Connection& b, qint64 line) {
             billing::invoicing::store::InvoiceRecord r;
             r.account = QStringLiteral("ABC LTD");
             r.number = QStringLiteral("77");
             r.date = r.dueDate = kDay;
             r.service = QStringLiteral("NAKLİYE HİZMETİ");
             r.vatRate = QStringLiteral("18");
             r.currency = QStringLiteral("YTL");
             r.net = QStringLiteral("100,00");
             r.vat = QStringLiteral("18,00");
             r.lines = {{line, true}};
             // An ASSERT in this lambda leaves the lambda only. The failure is recorded, but the
             // case goes on to desk A's save.
             ASSERT_FALSE(billing::invoicing::store::saveInvoice(b, r).refusal);
         },
         taken},
        {"deletes the line",
         [](db::Connection& b, qint64 line) { shipment::store::removeLoadLine(b, line, std::nullopt, false); }, taken},
        {"deletes the card",
         [](db::Connection& b, qint64) { b.execute(QStringLiteral("UPDATE Hesaplar SET Sil = 1 WHERE MID1 = '0001'")); },
         QStringLiteral("İlgili Hesap Bulunamadı")},
    };
    // The three lines are dated 16, 17 and 18 July, as the counter is raised before it is used.
    int day = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ui::forms().unloadAll();
        const qint64 entry = store(line("0001", kDay.addDays(++day), 100));
        CARIEKSTRE* w = openShipments();
        ASSERT_NE(w, nullptr);
        openPanel(w);
        chooseCurrency(w, QStringLiteral("YTL"));
        // column() starts at grid row 1, so index 0 is row 1. A number that is not listed gives -1
        // + 1 = 0, which the next check catches.
        const int row = column(w->GRID6, billing::statementbilling::store::col::KayitNo).indexOf(QString::number(entry)) + 1;
        ASSERT_GT(row, 0);
        mark(w, row);
        w->Cmbİcr->setText(QStringLiteral("NAKLİYE HİZMETİ"));
        DeskB deskB(folder.companyConnectionString(QStringLiteral("TEST")));
        deskB.run([&](db::Connection& b) { k.deskB(b, entry); });
        // Taken after desk B's write and before the click. Taken earlier, it would count desk B's
        // own change as desk A's.
        const QStringList before = contentsOf(db());
        messages.clear();
        errors.clear();
        keys::click(w->BtnKyt);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{k.said});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_EQ(contentsOf(db()), before) << "desk A wrote over desk B";
    }
    // The last case leaves card 0001 deleted and the loop does not restore it. A case added after
    // that one would find no lines to mark.
    db().execute(QStringLiteral("UPDATE Hesaplar SET Sil = 0 WHERE MID1 = '0001'"));
}

// Desk A holds a transaction of 100,00 that it read before desk B acted. The three cases expect
// three different messages, so the save has to tell a deleted entry, a changed entry and a deleted
// card apart.
TEST_F(TwoDesks, ACashTransactionChangedAtAnotherDeskIsNotSavedOver) {
    const struct {
        const char* name;
        std::function<void(db::Connection&, qint64)> deskB;
        QString said;
    } cases[] = {
        {"deletes it", [](db::Connection& b, qint64 e) { ASSERT_TRUE(cs::deleteCashTransaction(b, e)); }, cs::kDeletedMeanwhile},
        {"changes its amount",
         [](db::Connection& b, qint64 e) {
             // With the key set, the save goes to the stored entry instead of making a new one:
             // 100,00 becomes 250,00 under the same number.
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
        // Restored at the start of each round, so the case that deletes the card may stand
        // anywhere in the table.
        db().execute(QStringLiteral("UPDATE Hesaplar SET Sil = 0 WHERE MID1 = '0001'"));
        qint64 entry = 0;
        KASAISLEM* w = opened(collection(QStringLiteral("100,00")), entry);
        ASSERT_NE(w, nullptr);
        // The text now differs from the stored "Nakit", so a save that went through would show in
        // the table contents.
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
        // The refused save leaves the edit in the window. Clearing the flag lets the next
        // unloadAll close it without a question, which would add to the messages.
        w->setUnsavedEdits(false);
    }
    // The card's entries stay on it: the file agrees again for the tear-down.
    db().execute(QStringLiteral("UPDATE Hesaplar SET Sil = 0 WHERE MID1 = '0001'"));
}

