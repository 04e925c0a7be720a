// What a voucher may post: rates, amounts and VAT that could stand on paper,
// the VAT account it needs, texts within their columns, refusals that name
// their box and put the focus there, the local parts of a foreign amount, and
// a reloaded voucher saved again unchanged.
#include "voucherwindows.h"

#include <cmath>
#include <ostream>

#include "expenses/vouchers/store.h"
#include "support/postedentry.h"

namespace {

using expenses::store::VoucherKind;

// What a money line holds in each of the ledger's three currencies.
struct Amounts {
    double local = 0, usd = 0, euro = 0;   // Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2
    bool operator==(const Amounts& o) const {
        const auto same = [](double a, double b) { return std::abs(a - b) < 5e-7; };
        return same(local, o.local) && same(usd, o.usd) && same(euro, o.euro);
    }
};
void PrintTo(const Amounts& a, std::ostream* os) {
    *os << a.local << " YTL, " << a.usd << " USD, " << a.euro << " EURO";
}

class VoucherMoney : public VoucherWindows {
public:
    // The required fields of any window, and a gross amount left.
    static void fill(expenses::ExpenseVoucherForm* w, const QString& gross) {
        if (w->CmbPlk) w->CmbPlk->setText("34 ABC 01");
        w->CmbYkt->setText(items(w->CmbYkt).value(0));
        keys::typeAndLeave(w->TxtTtr, gross, w->TxtAck);
    }
    static void tick(expenses::ExpenseVoucherForm* w) {
        keys::click(w->Check2);
        keys::settle();
    }
    // The local, USD and EURO amounts of the money line of an entry; nullopt without one.
    std::optional<Amounts> amounts(qint64 entry) {
        const std::optional<testposted::PostedEntry> e = testposted::postedEntry(c(), entry);
        if (!e || !e->moneyLine) return std::nullopt;
        return Amounts{e->local, e->usd, e->euro};
    }
};

const char* const kWindowNames[] = {"fuel", "vehicle", "other"};

// A USD or EURO rate of 0, below 0 or beyond any rate is refused in every
// window when the voucher posts in that currency, naming the box and focusing
// it; nothing is written and no number drawn.
TEST_F(VoucherMoney, ARateThatCannotBeIsRefusedWhereTheVoucherPostsWithIt) {
    const struct {
        const char* currency;
        const char* rate;
    } rates[] = {{"USD", "0"}, {"USD", "-177"}, {"USD", "11.800.000.000.000.000.000.000.000"}, {"EURO", "0"}};
    for (int k = 0; k < 3; ++k)
        for (const auto& r : rates) {
            SCOPED_TRACE(std::string(kWindowNames[k]) + " " + r.currency + " " + r.rate);
            auto* w = openKind(k);
            ASSERT_NE(w, nullptr);
            const bool usd = QString(r.currency) == "USD";
            ui::TextBox* box = usd ? w->TxtDvz1Kur : w->TxtDvz2Kur;
            w->CmbPrBrm->setText(r.currency);
            fill(w, "118");
            box->setText(r.rate);
            const QStringList before = ledger();
            messages.clear();
            save(w);
            EXPECT_EQ(messages.texts(), QStringList{QString(r.currency) + " Kuru Geçersiz. Lütfen Kontrol Ediniz."});
            EXPECT_EQ(keys::focused(), box);
            EXPECT_EQ(ledger(), before);
            EXPECT_EQ(w->TxtEvr->text(), "");
            EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        }
}

// A voucher reads only the rate it posts with: an empty or wrong box of the
// other currencies does not keep a voucher from being saved.
TEST_F(VoucherMoney, OnlyTheRateTheVoucherPostsWithIsRead) {
    const struct {
        const char* currency;
        const char* usd;
        const char* euro;
        Amounts posted;   // the expense's
    } cases[] = {
        {"YTL", "", "", {118, 0, 0}},
        {"USD", "1,5", "", {177, 118, 0}},
        {"EURO", "abc", "2", {236, 0, 118}},
    };
    for (int k = 0; k < 3; ++k)
        for (const auto& r : cases) {
            SCOPED_TRACE(std::string(kWindowNames[k]) + " " + r.currency);
            auto* w = openKind(k);
            ASSERT_NE(w, nullptr);
            w->CmbPrBrm->setText(r.currency);
            fill(w, "118");
            if (k != 0) w->CmbKdv->setText("0");   // no VAT: the fuel window posts VAT by its rate
            w->TxtDvz1Kur->setText(r.usd);
            w->TxtDvz2Kur->setText(r.euro);
            c().execute("DELETE FROM Cari_H");
            c().execute("DELETE FROM Kayit");
            save(w);
            EXPECT_EQ(messages.texts().value(0), "Kayıt İşlemi Tamamlandı");
            EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
            EXPECT_EQ(amounts(c().scalar("SELECT MIN(Kayit_No) FROM Kayit").toLongLong()), r.posted);
        }
}

// A gross amount retyped as something that is no amount takes its VAT with it
// to zero; the save then refuses the gross of 0 naming the box, nothing written
// (it used to post -18,00 and say it was done).
TEST_F(VoucherMoney, AGrossThatIsNoAmountTakesItsVatAlongAndIsNotSaved) {
    for (int k = 0; k < 3; ++k)
        for (const QString retyped : {"onsekiz", "", "12.03.2009"}) {
            SCOPED_TRACE(std::string(kWindowNames[k]) + " \"" + retyped.toStdString() + "\"");
            auto* w = openKind(k);
            ASSERT_NE(w, nullptr);
            fill(w, "118");
            tick(w);
            ASSERT_EQ(w->TxtKdvTtr->text(), "18,00");
            keys::typeAndLeave(w->TxtTtr, retyped, w->TxtAck);
            EXPECT_EQ(w->TxtKdvTtr->text(), "0,00");
            const QStringList before = ledger();
            messages.clear();
            save(w);
            // The other window keeps the text typed: an empty amount is asked for.
            const bool emptyOther = k == 2 && retyped.isEmpty();
            EXPECT_EQ(messages.texts(), QStringList{emptyOther ? "Lütfen Tutarı Giriniz"
                                                                : "Tutar Geçersiz. Lütfen Kontrol Ediniz."});
            EXPECT_EQ(keys::focused(), w->TxtTtr);
            EXPECT_EQ(ledger(), before);
        }
}

// The other resets of a money box also leave no VAT beside them.
TEST_F(VoucherMoney, EveryResetOfTheGrossOrRateZeroesTheVat) {
    const struct {
        int window;
        const char* name;
        std::function<void(expenses::ExpenseVoucherForm*)> act;
    } cases[] = {
        {0, "the tick set over letters", [](auto* w) { tick(w); w->TxtTtr->setText("x"); tick(w); }},
        {2, "the currency left over letters", [](auto* w) { w->TxtTtr->setText("x"); keys::focus(w->CmbPrBrm); keys::focus(w->TxtAck); }},
        {0, "the fuel rate left as letters", [](auto* w) { keys::typeAndLeave(w->CmbKdv, "x", w->TxtAck); }},
        {1, "the vehicle rate left as letters", [](auto* w) { keys::typeAndLeave(w->CmbKdv, "x", w->TxtAck); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto* w = openKind(k.window);
        ASSERT_NE(w, nullptr);
        fill(w, "118");
        tick(w);
        ASSERT_EQ(w->TxtKdvTtr->text(), "18,00");
        k.act(w);
        EXPECT_EQ(w->TxtKdvTtr->text(), "0,00");
    }
}

// The store refuses, before any write, amounts that could not be on paper,
// naming the box; a VAT rate that is no number names the rate box.
TEST_F(VoucherMoney, TheStoreRefusesAmountsThatCannotBe) {
    logIn();
    const struct {
        VoucherKind kind;
        const char *gross, *vat, *rate;
        QString message, field;
    } cases[] = {
        {VoucherKind::Fuel, "-118", "0", "0", "Tutar Geçersiz. Lütfen Kontrol Ediniz.", expenses::store::field::Gross},
        {VoucherKind::Vehicle, "0", "0", "0", "Tutar Geçersiz. Lütfen Kontrol Ediniz.", expenses::store::field::Gross},
        {VoucherKind::Other, "abc", "0", "0", "Tutar Geçersiz. Lütfen Kontrol Ediniz.", expenses::store::field::Gross},
        {VoucherKind::Fuel, "18", "20", "18", "KDV Tutarı Geçersiz. Lütfen Kontrol Ediniz.", expenses::store::field::VatAmount},
        {VoucherKind::Other, "18", "18", "18", "KDV Tutarı Geçersiz. Lütfen Kontrol Ediniz.", expenses::store::field::VatAmount},
        {VoucherKind::Vehicle, "118", "-18", "18", "KDV Tutarı Geçersiz. Lütfen Kontrol Ediniz.", expenses::store::field::VatAmount},
        {VoucherKind::Fuel, "118", "", "18", "KDV Tutarı Geçersiz. Lütfen Kontrol Ediniz.", expenses::store::field::VatAmount},
        // No VAT posting: a VAT part of the gross would be posted nowhere.
        {VoucherKind::Fuel, "118", "18", "0", "KDV Tutarı Geçersiz. Lütfen Kontrol Ediniz.", expenses::store::field::VatAmount},
        {VoucherKind::Vehicle, "118", "18", "abc", "KDV Oranı Geçersiz. Lütfen Kontrol Ediniz.", expenses::store::field::VatRate},
        {VoucherKind::Other, "118", "18", "118", "KDV Oranı Geçersiz. Lütfen Kontrol Ediniz.", expenses::store::field::VatRate},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.gross) + " / " + k.vat + " / " + k.rate);
        const QStringList before = ledger();
        const auto out = expenses::store::saveExpenseVoucher(c(), voucher(k.kind, k.gross, k.vat, k.rate));
        ASSERT_TRUE(out.refusal);
        EXPECT_EQ(out.refusal->message, k.message);
        EXPECT_EQ(out.refusal->field, k.field);
        EXPECT_EQ(ledger(), before);
    }
}

// Without transaction type 7 a voucher with VAT is not saved at all, rather
// than posted without its VAT and reported done; one without VAT still is.
TEST_F(VoucherMoney, AVoucherWithVatNeedsTheVatTransactionType) {
    c().execute("DELETE FROM islem WHERE islem_Kod = 7");
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(kWindowNames[k]);
        auto* w = openKind(k);
        ASSERT_NE(w, nullptr);
        fill(w, "118");
        tick(w);
        const QStringList before = ledger();
        save(w);
        EXPECT_FALSE(messages.texts().contains("Kayıt İşlemi Tamamlandı"));
        EXPECT_EQ(reportedNumbers(), QList<int>({3021}));
        EXPECT_EQ(ledger(), before);
        // Unticked, the voucher has no VAT to post.
        tick(w);
        errors.clear();
        messages.clear();
        save(w);
        EXPECT_EQ(messages.texts().value(0), "Kayıt İşlemi Tamamlandı");
        EXPECT_TRUE(errors.isEmpty());
    }
}

// 120,00 USD with 18,31 VAT at 38,50 is 4.620,00 YTL: the VAT converted is
// 704,94 and the net takes the rest, 3.915,06 (each converted apart made 4.620,01).
TEST_F(VoucherMoney, TheLocalPartsOfAForeignVoucherAddUpToItsConvertedGross) {
    logIn();
    const struct {
        const char *currency, *gross, *vat, *rate;
        Amounts net, vatPosted;
    } cases[] = {
        {"USD", "120", "18,31", "38,5", {3915.06, 101.69, 0}, {704.94, 18.31, 0}},
        {"EURO", "10", "1,53", "41,9876", {355.64, 0, 8.47}, {64.24, 0, 1.53}},
        {"YTL", "118", "18", "0", {100, 0, 0}, {18, 0, 0}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.currency) + " " + k.gross);
        auto v = voucher(VoucherKind::Other, k.gross, k.vat, "18", k.currency);
        v.usdRate = v.euroRate = k.rate;
        const auto out = expenses::store::saveExpenseVoucher(c(), v);
        ASSERT_FALSE(out.refusal) << out.refusal->message.toStdString();
        ASSERT_TRUE(out.vatEntry);
        EXPECT_EQ(amounts(out.entry), k.net);
        EXPECT_EQ(amounts(*out.vatEntry), k.vatPosted);
    }
}

// A reloaded USD voucher shows its rate in four decimals; saved again
// unchanged it keeps the stored rate and amounts. A rate retyped is used.
TEST_F(VoucherMoney, AReloadedVoucherSavedUnchangedKeepsItsRate) {
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(kWindowNames[k]);
        c().execute("DELETE FROM Masraf_H_Yd");
        c().execute("DELETE FROM Cari_H");
        c().execute("DELETE FROM Kayit");
        auto* w = openKind(k);
        ASSERT_NE(w, nullptr);
        auto v = voucher(VoucherKind(k), "10000", "0", "0", "USD");
        v.usdRate = "1,23456";
        v.dueDate = w->DtVade->value();   // the fuel and vehicle windows do not reload it
        const auto out = expenses::store::saveExpenseVoucher(c(), v);
        ASSERT_FALSE(out.refusal);
        ASSERT_EQ(amounts(out.entry), (Amounts{12345.6, 10000, 0}));
        const QStringList stored = ledger();
        if (w->CmbPlk) keys::typeAndLeave(w->CmbPlk, "34 ABC 01", w->TxtAck);
        w->DtBas->setValue(QDate(2009, 3, 1));
        w->DtBit->setValue(QDate(2009, 3, 31));
        w->FILTRELE();
        keys::settle();
        clickRow(w->GRID1, 1);
        ASSERT_EQ(w->KytNo->text(), QString::number(out.entry));
        EXPECT_EQ(w->TxtDvz1Kur->text(), "1,2346");
        messages.clear();
        save(w);
        EXPECT_EQ(messages.texts().value(0), "Kayıt İşlemi Tamamlandı");
        EXPECT_EQ(ledger(), stored);
        // Retyped, the rate typed is posted.
        if (w->CmbPlk) keys::typeAndLeave(w->CmbPlk, "34 ABC 01", w->TxtAck);
        w->FILTRELE();
        keys::settle();
        clickRow(w->GRID1, 1);
        w->TxtDvz1Kur->setText("1,3");
        save(w);
        EXPECT_EQ(amounts(out.entry), (Amounts{13000, 10000, 0}));
    }
}

// Control characters never reach a row; a text longer than its column is
// refused naming its box, with the focus there.
TEST_F(VoucherMoney, TextsAreStoredWithoutControlsAndWithinTheirColumns) {
    logIn();
    auto v = voucher(VoucherKind::Fuel, "50", "0", "0");
    v.description = QString("de") + QChar(0) + "po" + QChar(27) + "\r";
    v.documentNumber = QString("F") + QChar(0) + "-1";
    v.country = QString("TÜR") + QChar(13) + "KİYE";
    v.supplier = QString("ADA") + QChar(0) + " PETROL";
    const auto out = expenses::store::saveExpenseVoucher(c(), v);
    ASSERT_FALSE(out.refusal) << out.refusal->message.toStdString();
    EXPECT_EQ(rowsOf("SELECT Aciklama, Evrak_No, Yer1, Alinan_Firma FROM Masraf_H_Yd WHERE Kayit_No = ?", {out.entry}),
              QStringList{"depo|F-1|TÜRKİYE|ADA PETROL"});
    EXPECT_EQ(rowsOf("SELECT Evrak_No FROM Kayit WHERE Kayit_No = ?", {out.entry}), QStringList{"F-1"});

    const QString tooLong(256, QChar('A'));
    const struct {
        const char* name;
        QString expenses::store::ExpenseVoucher::*text;
        QString message, field;
    } cases[] = {
        {"description", &expenses::store::ExpenseVoucher::description, "Açıklama En Fazla 255 Karakter Olabilir.", expenses::store::field::Description},
        {"document", &expenses::store::ExpenseVoucher::documentNumber, "Evrak No. En Fazla 255 Karakter Olabilir.", expenses::store::field::DocumentNumber},
        {"country", &expenses::store::ExpenseVoucher::country, "Ülke En Fazla 255 Karakter Olabilir.", expenses::store::field::Country},
        {"city", &expenses::store::ExpenseVoucher::city, "Şehir En Fazla 255 Karakter Olabilir.", expenses::store::field::City},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto b = voucher(VoucherKind::Vehicle, "50", "0", "0");
        b.*k.text = tooLong;
        const QStringList before = ledger();
        const auto refused = expenses::store::saveExpenseVoucher(c(), b);
        ASSERT_TRUE(refused.refusal);
        EXPECT_EQ(refused.refusal->message, k.message);
        EXPECT_EQ(refused.refusal->field, k.field);
        EXPECT_EQ(ledger(), before);
        b.*k.text = QString(255, QChar('A'));
        EXPECT_FALSE(expenses::store::saveExpenseVoucher(c(), b).refusal) << "255 characters fit";
    }

    auto* w = openKind(2);
    ASSERT_NE(w, nullptr);
    fill(w, "50");
    w->TxtAck->setText(tooLong);
    save(w);
    EXPECT_EQ(messages.texts(), QStringList{"Açıklama En Fazla 255 Karakter Olabilir."});
    EXPECT_EQ(keys::focused(), w->TxtAck);
}

// A supplier, type or plate that names nothing, or a money box that is no
// number, is refused with its own message and the focus on its box.
TEST_F(VoucherMoney, RefusalsNameTheirBoxAndFocusIt) {
    card("320-01-003", "KAPALI FİRMA", 320, 1);
    const struct {
        int window;
        const char* name;
        std::function<void(expenses::ExpenseVoucherForm*)> spoil;
        QString message;
        const char* field;
    } cases[] = {
        {0, "fuel supplier", [](auto* w) { w->supplier()->setText("YOK FİRMA"); }, "Alınan Firma Kutusundaki Hesap Bulunamadı.", "TxtAlFrm"},
        {1, "deleted card", [](auto* w) { w->supplier()->setText("KAPALI FİRMA"); }, "Cari İşlem Kutusundaki Hesap Bulunamadı.", "CmbAlFrm"},
        {2, "other type", [](auto* w) { w->CmbYkt->setText("YOK"); }, "Masraf Tanımı Bulunamadı.", "CmbYkt"},
        {1, "plate", [](auto* w) { w->CmbPlk->setText("YOK 99"); }, "Araç Bilgisi Bulunamadı.", "CmbPlk"},
        {0, "VAT amount", [](auto* w) { tick(w); w->TxtKdvTtr->setText("x"); }, "KDV Tutarı Geçersiz. Lütfen Kontrol Ediniz.", "TxtKdvTtr"},
        {0, "VAT rate", [](auto* w) { tick(w); w->CmbKdv->setText("x"); }, "KDV Oranı Geçersiz. Lütfen Kontrol Ediniz.", "CmbKdv"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto* w = openKind(k.window);
        ASSERT_NE(w, nullptr);
        fill(w, "118");
        k.spoil(w);
        const QStringList before = ledger();
        messages.clear();
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{k.message});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_EQ(keys::focusedName(), k.field);
        EXPECT_EQ(ledger(), before);
    }
}

}  // namespace
