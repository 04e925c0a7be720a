// What an invoice may carry: its rates, amounts, VAT, number and description,
// checked by the save before anything is written and by the window as a
// person meets the refusals. The rows are read back in SQL.
#include "billing/invoicing/refusals.h"
#include "billing/invoicing/store_lines.h"
#include "billing/invoicing/store_save.h"
#include "billing/invoicing/totals.h"
#include "invoicingfixture.h"
#include "support/windows/contents.h"

using namespace invoicingfixture;
namespace store = billing::invoicing::store;
namespace col = store::col;

namespace {

class InvoiceMoneyRules : public InvoiceOfTwoLines {
protected:
    // A new USD invoice of the first line, at 30, due on its day, without a description.
    store::InvoiceRecord record(const QString& number = QStringLiteral("245")) {
        store::InvoiceRecord r = InvoiceOfTwoLines::record(number);
        r.dueDate = kDay;
        r.currency = QStringLiteral("USD");
        r.description.clear();
        r.net = QStringLiteral("500,00");
        r.vat = QStringLiteral("90,00");
        r.lines = {{a, true}};
        return r;
    }
    int liveInvoices() { return count(db(), "SELECT COUNT(*) FROM Kayit WHERE Sil = 0 AND Evrak_Kodu = 1"); }
};

}  // namespace

// Each amount that could not stand on an invoice is refused on its box, and
// nothing is written.
TEST_F(InvoiceMoneyRules, TheSaveRefusesMoneyThatCannotBeOnPaper) {
    const struct {
        const char* name;
        std::function<void(store::InvoiceRecord&)> change;
        QString message;
        QString field;   // the field named (billing::field), the window maps it to its box
    } cases[] = {
        {"USD rate 0", [](auto& r) { r.usdRate = "0,0000"; }, "USD Kuru Geçersiz. Lütfen Kontrol Ediniz.",
         billing::field::UsdRate},
        {"USD rate below 0", [](auto& r) { r.usdRate = "-150"; }, "USD Kuru Geçersiz. Lütfen Kontrol Ediniz.",
         billing::field::UsdRate},
        {"USD rate beyond any", [](auto& r) { r.usdRate = "1e25"; }, "USD Kuru Geçersiz. Lütfen Kontrol Ediniz.",
         billing::field::UsdRate},
        {"USD rate no number", [](auto& r) { r.usdRate = "x"; }, "USD Kuru Geçersiz. Lütfen Kontrol Ediniz.",
         billing::field::UsdRate},
        {"EURO rate empty", [](auto& r) { r.currency = "EURO"; r.euroRate = ""; },
         "EURO Kuru Geçersiz. Lütfen Kontrol Ediniz.", billing::field::EuroRate},
        {"net 0", [](auto& r) { r.net = "0,00"; }, "Tutar Geçersiz. Lütfen Kontrol Ediniz.", billing::field::net(core::Currency::USD)},
        {"net below 0", [](auto& r) { r.net = "-500,00"; }, "Tutar Geçersiz. Lütfen Kontrol Ediniz.",
         billing::field::net(core::Currency::USD)},
        {"net no number", [](auto& r) { r.net = "beş yüz"; }, "Tutar Geçersiz. Lütfen Kontrol Ediniz.",
         billing::field::net(core::Currency::USD)},
        {"VAT below 0", [](auto& r) { r.vat = "-90,00"; }, "KDV Tutarı Geçersiz. Lütfen Kontrol Ediniz.",
         billing::field::vat(core::Currency::USD)},
        {"VAT no number", [](auto& r) { r.vat = ""; }, "KDV Tutarı Geçersiz. Lütfen Kontrol Ediniz.",
         billing::field::vat(core::Currency::USD)},
        {"VAT rate above 100", [](auto& r) { r.vatRate = "150"; }, "KDV Oranı Geçersiz. Lütfen Kontrol Ediniz.",
         billing::field::VatRate},
        {"VAT rate -100", [](auto& r) { r.vatRate = "-100"; r.vatIncluded = true; },
         "KDV Oranı Geçersiz. Lütfen Kontrol Ediniz.", billing::field::VatRate},
        {"description past its column", [](auto& r) { r.description = QString(10000, u'A'); },
         "Açıklama En Fazla 255 Karakter Olabilir.", billing::field::Description},
        // The net and VAT boxes named are the invoice currency's.
        {"EURO net 0", [](auto& r) { r.currency = "EURO"; r.net = "0,00"; }, "Tutar Geçersiz. Lütfen Kontrol Ediniz.",
         billing::field::net(core::Currency::EURO)},
        {"YTL VAT below 0", [](auto& r) { r.currency = "YTL"; r.vat = "-90,00"; },
         "KDV Tutarı Geçersiz. Lütfen Kontrol Ediniz.", billing::field::vat(core::Currency::YTL)},
    };
    const QStringList before = contentsOf(db());
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto r = record();
        k.change(r);
        const auto out = saveAsRead(db(), r);
        ASSERT_TRUE(out.refusal);
        EXPECT_EQ(out.refusal->message, k.message);
        EXPECT_EQ(out.refusal->field, k.field);
        EXPECT_EQ(contentsOf(db()), before);
    }
}

// A YTL invoice posts with no rate: the rate boxes it does not use are not read.
TEST_F(InvoiceMoneyRules, AYtlInvoiceReadsNeitherRateBox) {
    auto r = record();
    r.currency = QStringLiteral("YTL");
    r.usdRate = QString();
    r.euroRate = QStringLiteral("x");
    const auto out = saveAsRead(db(), r);
    ASSERT_FALSE(out.refusal) << out.refusal->message.toStdString();
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Cari_H WHERE Doviz_Kuru = 0 AND islem_Dvz = 'YTL'"), 2);
}

// One number is one invoice: the number is stored in decimal digits, and any
// spelling of a number in use is refused as used.
TEST_F(InvoiceMoneyRules, ANumberIsOneInvoiceHoweverItIsTyped) {
    ASSERT_FALSE(saveAsRead(db(), record(QStringLiteral("0900"))).refusal);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Kayit WHERE Evrak_No = '900' AND Sil = 0"), 2);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Fatura WHERE Evrak_No = '900'"), 1);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Sefer_H_Yd WHERE Ftr_No = '900'"), 1);
    EXPECT_EQ(count(db(), "SELECT Ftr_Bas FROM SIRKET"), 901);
    // An earlier save that kept the typed spelling counts too.
    db().execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, Evrak_Kodu, Evrak_No, islem_Kod, Sil) "
                                "VALUES (700, '2009-07-01', 1, '0000000000701', 2, 0)"));
    for (const char* typed : {"900", "00900", "+900", " 0900 ", "701", "+701"}) {
        SCOPED_TRACE(typed);
        auto r = record(QString::fromLatin1(typed));
        r.lines = {{b, true}};
        const auto out = saveAsRead(db(), r);
        ASSERT_TRUE(out.refusal);
        EXPECT_EQ(out.refusal->message, "Bu Fatura Noya ait zaten bir kayıt var");
    }
    for (const char* typed : {"+", "9 00", "-900", "٩٠٠", "1234567890123456"}) {
        SCOPED_TRACE(typed);
        const auto out = saveAsRead(db(), record(QString::fromUtf8(typed)));
        ASSERT_TRUE(out.refusal);
        EXPECT_EQ(out.refusal->field, billing::field::Number);
    }
    EXPECT_EQ(liveInvoices(), 3);
}

TEST_F(InvoiceMoneyRules, ControlCharactersNeverReachTheDescription) {
    auto r = record();
    r.description = QStringLiteral(" TEM") + QChar(0) + QStringLiteral("MUZ") + QChar(27) + QChar(13) + u' ';
    ASSERT_FALSE(saveAsRead(db(), r).refusal);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Cari_H WHERE Aciklama = ' TEMMUZ '"), 1);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Cari_H WHERE Aciklama = 'TEMMUZ'"), 1);
}

// A rate outside 0 to 100 gives no VAT in the totals; -100 with VAT included
// no longer divides its way to a VAT of 0 that a save would post.
TEST_F(InvoiceMoneyRules, TotalsTakeNoVatAtARateNoInvoiceCarries) {
    const QString p = QStringLiteral("##,###0.00");
    const auto excluded = billing::invoicing::invoiceTotals(100, 150.0, false, p);
    EXPECT_EQ(excluded.vat, "0,00");
    EXPECT_EQ(excluded.gross, "100,00");
    const auto included = billing::invoicing::invoiceTotals(100, -100.0, true, p);
    EXPECT_EQ(included.vat, "0,00");
    EXPECT_EQ(included.net, "100,00");
    EXPECT_EQ(billing::invoicing::invoiceTotals(100, 100.0, false, p).vat, "100,00");
}

// ---- through the window ----

// A USD invoice at the dashboard's "0,0000": the rate box is named, takes the
// focus, and nothing is posted.
TEST_F(InvoiceMoneyRules, TheWindowNamesTheBoxAtFaultAndPutsTheFocusThere) {
    CARI* w = open(QStringLiteral("0,0000"));
    ASSERT_NE(w, nullptr);
    setRange(w, QDate(2009, 7, 1), QDate(2009, 7, 31));
    chooseAccount(w, QStringLiteral("ABC LTD"));
    ASSERT_EQ(w->GRID1->Rows(), 3);
    keys::clickCell(w->GRID1, 0, col::Mark);
    keys::settle();
    w->CmbPr->setText(QStringLiteral("USD"));
    keys::focus(w->CmbPr);
    keys::focus(w->TxtAck);
    keys::settle();
    w->TxtFtr->setText(QStringLiteral("245"));
    w->Cmbİcr->setText(QStringLiteral("NAKLİYE HİZMETİ"));
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"USD Kuru Geçersiz. Lütfen Kontrol Ediniz."});
    EXPECT_EQ(keys::focusedName(), "TxtDvzKur");
    EXPECT_EQ(liveInvoices(), 0);

    const struct {
        ui::TextBox* box;
        QString typed, message, focused;
    } boxes[] = {
        {w->TxtTplmUsd, QStringLiteral("abc"), QStringLiteral("Tutar Geçersiz. Lütfen Kontrol Ediniz."),
         QStringLiteral("TxtTplmUsd")},
        {w->TxtKdvUsd, QStringLiteral("-1"), QStringLiteral("KDV Tutarı Geçersiz. Lütfen Kontrol Ediniz."),
         QStringLiteral("TxtKdvUsd")},
        {w->TxtAck, QString(10000, u'x'), QStringLiteral("Açıklama En Fazla 255 Karakter Olabilir."),
         QStringLiteral("TxtAck")},
    };
    w->TxtDvzKur->setText(QStringLiteral("34,5000"));
    for (const auto& k : boxes) {
        SCOPED_TRACE(k.focused.toStdString());
        messages.clear();
        const QString kept = k.box->text();
        k.box->setText(k.typed);
        keys::click(w->BtnKyt);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{k.message});
        EXPECT_EQ(keys::focusedName(), k.focused);
        k.box->setText(kept);
    }
    EXPECT_EQ(liveInvoices(), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();

    messages.clear();
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Cari_H WHERE Doviz_Kuru = 34.5 AND Tutar_Dvz1 = 500"), 1);
}

// A VAT rate no invoice carries is refused as the box is left: the default rate
// comes back, the totals follow it and the box keeps the focus.
TEST_F(InvoiceMoneyRules, TheVatRateBoxRefusesARateOutsideZeroToHundred) {
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    setRange(w, QDate(2009, 7, 1), QDate(2009, 7, 31));
    chooseAccount(w, QStringLiteral("ABC LTD"));
    keys::clickCell(w->GRID1, 0, col::Mark);
    keys::settle();
    keys::click(w->OpKdvD);
    keys::settle();
    for (const char* typed : {"-100", "150"}) {
        SCOPED_TRACE(typed);
        messages.clear();
        w->CmbKdv->setText(QString::fromLatin1(typed));
        keys::focus(w->CmbKdv);
        keys::focus(w->TxtAck);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{"KDV Oranı Geçersiz. Lütfen Kontrol Ediniz."});
        EXPECT_EQ(w->CmbKdv->text(), "18");
        EXPECT_EQ(keys::focusedName(), "CmbKdv");
        EXPECT_EQ(w->TxtKdv->text(), "152,54");   // 1.000 with 18 % included
    }
}
