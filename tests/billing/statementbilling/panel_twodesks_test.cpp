// The statement's invoice panel at desk A with a line marked while desk B
// invoices that line, deletes it or deletes the statement's card: desk A's
// "Fatura Kaydet" is refused with a message, writes nothing and reports no
// error.
#include "billing/invoicing/store_save.h"
#include "statementbillingtest.h"
#include "support/twodesks.h"
#include "support/windows/contents.h"

namespace {

class TwoDesks : public StatementBillingTest {};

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
