// Two workstations on this folder's documents, and what must still save. The
// statement's invoice panel at desk A with a line marked while desk B invoices
// that line, deletes it or deletes the statement's card; a cash transaction
// open at desk A while desk B deletes it, changes its amount or deletes the
// card it is on. Desk A's save is refused with a message, writes nothing and
// reports no error.
#include "billing/invoicing/store_save.h"
#include "billing/statementbilling/KASAISLEM.h"
#include "billing/statementbilling/store_cash.h"
#include "cashtest.h"
#include "statementbillingtest.h"
#include "support/twodesks.h"
#include "support/windows/contents.h"

namespace {

namespace cs = billing::statementbilling::store;

class TwoDesks : public StatementBillingTest {
protected:
    // A collection of the statement's customer, as the cash window hands it over.
    static cs::CashTransaction collection(const QString& ytl) { return cashtest::collectionOf(kDay, ytl); }
    // Stored, then opened by its number as the statement's row opens it.
    KASAISLEM* opened(const cs::CashTransaction& t, qint64& entry) {
        const cs::CashSaveOutcome out = cashtest::saveAsRead(db(), t);
        if (out.refusal) return nullptr;
        entry = out.entry;
        auto* w = dynamic_cast<KASAISLEM*>(ui::forms().open(QStringLiteral("KASAISLEM")));
        if (!w) return nullptr;
        keys::settle();
        w->KytNo->setText(QString::number(entry));
        keys::focus(w->KytNo);
        keys::press(Qt::Key_Return);
        keys::settle();
        return w->TxtEvrNo->text().isEmpty() ? nullptr : w;
    }
    // A posting's header and money line as text.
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

// What the rules of the door and the windows must still let through.
class StillSaves : public TwoDesks {};

}  // namespace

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
             ASSERT_FALSE(billing::invoicing::store::saveInvoice(b, r).refusal);
         },
         taken},
        {"deletes the line",
         [](db::Connection& b, qint64 line) { shipment::store::removeLoadLine(b, line, std::nullopt, false); }, taken},
        {"deletes the card",
         [](db::Connection& b, qint64) { b.execute(QStringLiteral("UPDATE Hesaplar SET Sil = 1 WHERE MID1 = '0001'")); },
         QStringLiteral("İlgili Hesap Bulunamadı")},
    };
    int day = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ui::forms().unloadAll();
        const qint64 entry = store(line("0001", kDay.addDays(++day), 100));
        CARIEKSTRE* w = openShipments();
        ASSERT_NE(w, nullptr);
        openPanel(w);
        chooseCurrency(w, QStringLiteral("YTL"));
        const int row = column(w->GRID6, billing::statementbilling::store::col::KayitNo).indexOf(QString::number(entry)) + 1;
        ASSERT_GT(row, 0);
        mark(w, row);
        w->Cmbİcr->setText(QStringLiteral("NAKLİYE HİZMETİ"));
        DeskB deskB(folder.companyConnectionString(QStringLiteral("TEST")));
        deskB.run([&](db::Connection& b) { k.deskB(b, entry); });
        const QStringList before = contentsOf(db());
        messages.clear();
        errors.clear();
        keys::click(w->BtnKyt);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{k.said});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_EQ(contentsOf(db()), before) << "desk A wrote over desk B";
    }
    db().execute(QStringLiteral("UPDATE Hesaplar SET Sil = 0 WHERE MID1 = '0001'"));
}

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


// What the rules of the door and the save must still let an invoice of the
// statement carry: an exempt service at 0 % and a VAT that rounds to 0.
TEST_F(StillSaves, AStatementInvoiceAtZeroVatOrWithAVatThatRoundsToZero) {
    const struct {
        const char *name, *rate, *net;
    } cases[] = {
        {"0 % VAT", "0", "100,00"},
        {"VAT rounding to 0", "8", "0,04"},
    };
    int number = 50;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const qint64 entry = store(line("0001", kDay.addDays(number), 100));
        billing::statementbilling::store::StatementInvoice r;
        r.group = QStringLiteral("01");
        r.account = QStringLiteral("0001");
        r.number = QString::number(++number);
        r.date = r.dueDate = kDay;
        r.currency = QStringLiteral("YTL");
        r.vatRate = QString::fromLatin1(k.rate);
        r.service = QStringLiteral("NAKLİYE HİZMETİ");
        r.net = QString::fromLatin1(k.net);
        r.vat = QStringLiteral("0,00");
        r.lines << billing::statementbilling::store::ListedLine{entry, true};
        const auto out = saveAsRead(db(), r);
        ASSERT_FALSE(out.refusal) << out.refusal->message.toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Kayit WHERE Evrak_No = '%1' AND Sil = 0").arg(r.number)), 2);
    }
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
