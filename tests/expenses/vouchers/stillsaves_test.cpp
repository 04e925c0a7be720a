// What the rules of the door and the windows must still let a clerk save in
// the voucher windows: a receipt that mixes VAT rates, a VAT that rounds to 0,
// a voucher opened again and saved unchanged after the day's rates moved, and
// one stored by an earlier build (its VAT found without the row's link).
#include "shell/MAIN.h"
#include "support/twodesks.h"
#include "voucherwindows.h"

namespace {

using expenses::store::VoucherKind;

class StillSaves : public VoucherWindows {
protected:
    static void tick(expenses::ExpenseVoucherForm* w) {
        keys::click(w->Check2);
        keys::settle();
    }
    // The first voucher of the list of March 2009 opened.
    static void openFirst(expenses::ExpenseVoucherForm* w) {
        if (w->CmbPlk) w->CmbPlk->setText("34 ABC 01");
        // Dates that change whatever the window opened with: the list is read again.
        w->DtBas->setValue(QDate(2009, 1, 1));
        keys::settle();
        w->DtBas->setValue(QDate(2009, 3, 1));
        w->DtBit->setValue(QDate(2009, 3, 31));
        keys::settle();
        VoucherWindows::clickRow(w->GRID1, 1);
    }
    // The last voucher's VAT posting: its amount and rate.
    std::pair<double, double> vatOfLastVoucher() {
        std::pair<double, double> out{-1, -1};
        c().each("SELECT ch.Tutar_Ytl, ch.KDV FROM Masraf_H_Yd m JOIN Cari_H ch ON ch.Kayit_No = m.Kdv_Kayit_No "
                 "ORDER BY m.Kayit_No DESC LIMIT 1",
                 {}, [&](const db::Row& r) { out = {r.number(0), r.number(1)}; });
        return out;
    }
};

}  // namespace

// Typed into the window from the paper: the VAT box works the rate back
// (17,14 and 12,35), and the VAT posted is the one typed.
TEST_F(StillSaves, AReceiptThatMixesRatesIsPostedAsTyped) {
    const struct {
        const char *gross, *vat, *rateShown;
        double posted, rate;
    } cases[] = {
        {"123000", "18000", "17,14", 18000, 17.14},
        {"224691,36", "24691,36", "12,35", 24691.36, 12.35},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.gross);
        auto* w = openKind(0);
        ASSERT_NE(w, nullptr);
        w->CmbPlk->setText("34 ABC 01");
        w->CmbYkt->setText("MAZOT");
        keys::typeAndLeave(w->TxtTtr, QString::fromLatin1(k.gross), w->TxtAck);
        tick(w);
        keys::typeAndLeave(w->TxtKdvTtr, QString::fromLatin1(k.vat), w->TxtAck);
        EXPECT_EQ(w->CmbKdv->text(), QString::fromLatin1(k.rateShown));
        messages.clear();
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_EQ(vatOfLastVoucher(), std::make_pair(k.posted, k.rate));
    }
}

// A small amount at a small rate: the VAT rounds to 0 and is posted as 0.
TEST_F(StillSaves, AVatThatRoundsToZero) {
    auto* w = openKind(2);
    ASSERT_NE(w, nullptr);
    w->CmbYkt->setText("HARCIRAH");
    keys::typeAndLeave(w->TxtTtr, "0,10", w->TxtAck);
    tick(w);
    w->CmbKdv->setText("1");
    keys::typeAndLeave(w->TxtTtr, "0,10", w->TxtAck);
    ASSERT_EQ(w->TxtKdvTtr->text(), "0,00");
    messages.clear();
    save(w);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    EXPECT_EQ(vatOfLastVoucher(), std::make_pair(0.0, 1.0));
}

// Opened again and saved unchanged, a voucher changes nothing stored: not
// when the dashboard's rates moved since it was posted, not when an earlier
// build stored it without the link to its VAT.
TEST_F(StillSaves, AnUnchangedReSaveChangesNothingStored) {
    const struct {
        const char* name;
        int window;
        QString currency;
        bool earlierBuild;
    } cases[] = {
        {"USD after the rates moved", 2, "USD", false},
        {"EURO after the rates moved", 1, "EURO", false},
        {"stored by an earlier build", 0, "YTL", true},
    };
    postingGuard.allowSeparatePostings();   // the stored voucher goes straight through the store
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The clerk who saves it again stored it: the window logs in.
        auto* w = openKind(k.window);
        ASSERT_NE(w, nullptr);
        const VoucherKind kind = k.window == 0 ? VoucherKind::Fuel : k.window == 1 ? VoucherKind::Vehicle : VoucherKind::Other;
        auto v = voucher(kind, "118,35", "18,05", "18", k.currency, QStringLiteral("F-%1").arg(++n));
        v.dueDate = QDate(2009, 4, 30);
        const auto stored = expenses::store::saveExpenseVoucher(c(), v);
        ASSERT_FALSE(stored.refusal);
        if (k.earlierBuild) c().execute("UPDATE Masraf_H_Yd SET Kdv_Kayit_No = NULL WHERE Kayit_No = ?", {stored.entry});
        if (MAIN* m = ui::forms().get<MAIN>()) {
            m->TxtDvz1Kur->setText("1,7321");
            m->TxtDvz2Kur->setText("2,2222");
        }
        openFirst(w);
        ASSERT_EQ(w->KytNo->text(), QString::number(stored.entry));
        const QStringList before = ledger();
        messages.clear();
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        QStringList after = ledger();
        // An earlier build's row gets its link to the VAT it already had.
        if (k.earlierBuild)
            for (QString& r : after)
                if (r.startsWith("Masraf_H_Yd: " + QString::number(stored.entry) + "|"))
                    r.replace(QStringLiteral("|%1|").arg(*stored.vatEntry), QStringLiteral("||"));
        EXPECT_EQ(after, before);
    }
}

// A voucher whose supplier card was renamed or moved to another group in
// "Cari Kartlar" since it was saved opens and saves again: it credits the
// same card, where the card stands now.
TEST_F(StillSaves, AVoucherWhoseSupplierCardWasRenamedOrMovedSavesAgain) {
    const struct {
        const char* name;
        const char* change;
        QString group;
    } cases[] = {
        {"renamed", "UPDATE Hesaplar SET UNVAN = 'BORA OTO', TAMUNVAN = 'BORA OTO' WHERE MID1 = '320-01-002'", "01"},
        {"moved to another group", "UPDATE Hesaplar SET Grupkod = '02' WHERE MID1 = '320-01-002'", "02"},
        {"renamed and moved", "UPDATE Hesaplar SET UNVAN = 'BORA OTO', Grupkod = '02' WHERE MID1 = '320-01-002'", "02"},
    };
    postingGuard.allowSeparatePostings();   // the stored voucher goes straight through the store
    for (int window = 0; window < 3; ++window)
        for (const auto& k : cases) {
            SCOPED_TRACE(std::to_string(window) + ", " + k.name);
            auto* w = openKind(window);
            ASSERT_NE(w, nullptr);
            c().execute("DELETE FROM Masraf_H_Yd");
            c().execute("UPDATE Hesaplar SET UNVAN = 'BORA SERVİS', TAMUNVAN = 'BORA SERVİS', Grupkod = '01' "
                        "WHERE MID1 = '320-01-002'");
            const VoucherKind kind = window == 0 ? VoucherKind::Fuel : window == 1 ? VoucherKind::Vehicle : VoucherKind::Other;
            auto v = voucher(kind, "118", "18", "18", "YTL", "S-1");
            v.supplier = "BORA SERVİS";
            const auto stored = expenses::store::saveExpenseVoucher(c(), v);
            ASSERT_FALSE(stored.refusal);
            c().execute(k.change);
            openFirst(w);
            ASSERT_EQ(w->KytNo->text(), QString::number(stored.entry));
            messages.clear();
            save(w);
            EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
            EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
            EXPECT_EQ(rowsOf("SELECT A_Hs, A_Gr, A_MID FROM Kayit WHERE Kayit_No = ?", {stored.entry}),
                      QStringList{"320|" + k.group + "|320-01-002"});
        }
}

namespace {

// "Sil" of the voucher opened still deletes it where nothing it shows changed:
// desk B (clerk 002, a process of its own) saved it unchanged or changed
// another voucher; an earlier build stored it without the link to its VAT,
// deleted as it stands or after desk B saved it unchanged.
TEST_F(StillSaves, SilDeletesAVoucherNothingItShowsChanged) {
    const struct {
        const char* name;
        bool earlierBuild;
        const char* deskBOnShown;   // desk B's save of the voucher shown ("" : none)
        bool deskBOnOther;          // desk B changes the other voucher's amount
    } cases[] = {
        {"saved unchanged at desk B", false, "unchanged", false},
        {"another voucher changed at desk B", false, "", true},
        {"stored by an earlier build", true, "", false},
        {"stored by an earlier build, saved unchanged at desk B", true, "unchanged", false},
    };
    postingGuard.allowSeparatePostings();   // the vouchers go straight through the store
    DeskBProcess deskB(folder.companyConnectionString("TEST"));
    for (int k = 0; k < 3; ++k)
        for (const auto& kase : cases) {
            SCOPED_TRACE(std::to_string(k) + ", " + kase.name);
            auto* w = openKind(k);
            ASSERT_NE(w, nullptr);
            // The vouchers of the case before gone whole: no VAT posting of theirs is left to be found.
            c().execute("UPDATE Kayit SET Sil = 1 WHERE Evrak_No IN ('F-1', 'F-2')");
            c().execute("DELETE FROM Masraf_H_Yd");
            const VoucherKind kind = k == 0 ? VoucherKind::Fuel : k == 1 ? VoucherKind::Vehicle : VoucherKind::Other;
            const auto other = expenses::store::saveExpenseVoucher(c(), voucher(kind, "590,00", "90,00", "18", "YTL", "F-2"));
            const auto stored = expenses::store::saveExpenseVoucher(c(), voucher(kind, "1.180,00", "180,00", "18", "YTL", "F-1"));
            ASSERT_FALSE(other.refusal);
            ASSERT_FALSE(stored.refusal);
            if (kase.earlierBuild) c().execute("UPDATE Masraf_H_Yd SET Kdv_Kayit_No = NULL WHERE Kayit_No = ?", {stored.entry});
            openFirst(w);
            VoucherWindows::clickRow(w->GRID1, VoucherWindows::rowOf(w->GRID1, "F-1", w->descriptor().documentColumn));
            ASSERT_EQ(w->KytNo->text(), QString::number(stored.entry));
            if (*kase.deskBOnShown)
                deskB.run("VoucherAtDeskB", "002", {QString::number(k), QString::number(stored.entry), kase.deskBOnShown});
            if (kase.deskBOnOther) deskB.run("VoucherAtDeskB", "002", {QString::number(k), QString::number(other.entry), "amount"});
            messages.clear();
            messages.answer(ui::Answer::Yes);
            keys::click(w->BtnSil);
            keys::settle();
            EXPECT_EQ(messages.texts().value(1), k == 0 ? "Silme İşlemi Tamamlandı." : "İşlem Tamamlandı.");
            EXPECT_EQ(countOf("SELECT COUNT(*) FROM Kayit WHERE Sil = 0 AND Kayit_No IN (?, ?)",
                              {stored.entry, *stored.vatEntry}),
                      0)
                << "the voucher or its VAT stays live";
            EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        }
}

}  // namespace
