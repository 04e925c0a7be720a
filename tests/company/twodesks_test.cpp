// Two workstations on one company, desk B a process of its own under clerk
// "002": desk A has the company's settings shown in "Şirket Bilgileri" and
// types other document data; desk B changes what the window shows or writes
// (the decimals, the document data, a listed unit deleted), or only what it
// does not show (the company window's address, the statement's currency
// switch, a unit's factor), or saves the settings unchanged. The first refuse
// desk A's save with one message, nothing written, the typing kept; the rest
// refuse nothing.
#include "../support/platform/keys.h"
#include "company/SIRKETBILGILERI.h"
#include "company/store.h"
#include "session/cardbasis.h"
#include "support/twodesks.h"
#include "support/windows/contents.h"
#include "support/windows/windowtest.h"

// Desk B's work on the settings, as args[0] says.
DESK_B_ACTION(SettingsAtDeskB) {
    namespace store = company::store;
    const QString what = args.at(0);
    if (what == QLatin1String("decimals") || what == QLatin1String("unchanged")) {
        store::SettingsShown shown = store::readSettings(b);
        store::Settings s;
        const store::CurrencySettings& cur = *shown.currency;
        for (const QString& d : {cur.TUTARKURUS, cur.FIYATKURUS, cur.DVZ1TUTARKURUS, cur.DVZ1FIYATKURUS,
                                 cur.DVZ2TUTARKURUS, cur.DVZ2FIYATKURUS, cur.MIKTARKSR})
            s.digits << d.toInt();
        s.PARABIRIM = cur.PARABIRIM;
        s.DVZ1BIRIM = cur.DVZ1BIRIM;
        s.DVZ2BIRIM = cur.DVZ2BIRIM;
        s.documentData = *shown.company;
        s.vatRates = shown.vatRates;
        s.units = shown.units;
        s.basis = shown.basis;
        if (what == QLatin1String("decimals")) s.digits[1] = 4;
        store::saveSettings(b, s);
    } else if (what == QLatin1String("document")) {
        b.execute(QStringLiteral("UPDATE SIRKET SET U_Net = 'U-B'"));
    } else if (what == QLatin1String("unit")) {
        store::deleteUnit(b, QStringLiteral("KOLİ"));
    } else if (what == QLatin1String("identity")) {
        b.execute(QStringLiteral("UPDATE SIRKET SET Adres = 'Yeni Adres', Tel1 = '555'"));
    } else if (what == QLatin1String("switch")) {
        store::saveStatementColumn(b, QStringLiteral("Shw_Dvz1"), true);
    } else if (what == QLatin1String("factor")) {
        b.execute(QStringLiteral("UPDATE BRM SET CARPAN = 12 WHERE Birim = 'KOLİ'"));
    } else {
        throw AppError(err::InvalidProcedureCall, QStringLiteral("desk B cannot %1").arg(what));
    }
}


class TwoDesks : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        folder.createCompany(QStringLiteral("ABC"));
        c().execute(QStringLiteral("UPDATE SIRKET SET SIRKETCODE='ABC', SIRKETAD='Ad', VD='V', VN='1', DONEM='2009', "
                                   "il='ANKARA', U_Net='U-1'"));
        c().execute(QStringLiteral("INSERT INTO BRM (Birim, CARPAN) VALUES ('KOLİ', 5)"));
        logIn({.company = QStringLiteral("ABC")});
    }
    db::Connection& c() { return folder.company(QStringLiteral("ABC")); }
    DeskBProcess deskB() { return DeskBProcess(folder.companyConnectionString(QStringLiteral("ABC"))); }
    // The window as the menu opens it (the activation shows the open company), another U.NET number typed.
    SIRKETBILGILERI* openAndType() {
        auto* w = static_cast<SIRKETBILGILERI*>(ui::forms().open(QStringLiteral("SIRKETBILGILERI")));
        keys::settle();
        if (w) keys::retype(w->TxtUnet, QStringLiteral("U-A"));
        return w;
    }
    QStringList save(SIRKETBILGILERI* w) {
        ui::MessageScript script;
        script.answer(ui::Answer::Ok);
        keys::click(w->KAYDET);
        keys::settle();
        return script.texts();
    }
};
using StillSaves = TwoDesks;


TEST_F(TwoDesks, TheSettingsAreNotSavedOverAChangeElsewhere)
{
    const struct {
        const char* deskBDoes;
        QString message;
    } cases[] = {{"decimals", cardbasis::changedMessage(QStringLiteral("Para Birimleri"))},
                 {"document", cardbasis::changedMessage()},
                 {"unit", cardbasis::changedMessage()}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.deskBDoes);
        SIRKETBILGILERI* w = openAndType();
        ASSERT_NE(w, nullptr);
        deskB().run("SettingsAtDeskB", "002", {k.deskBDoes});
        const QStringList before = contentsOf(c());
        EXPECT_EQ(save(w), QStringList{k.message});
        EXPECT_EQ(contentsOf(c()), before) << "desk A wrote over desk B";
        EXPECT_EQ(w->TxtUnet->text(), "U-A") << "the typing stays on screen";
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        w->unload();
        keys::settle();
    }
}

TEST_F(StillSaves, TheSettingsAfterAChangeOfWhatTheyDoNotShow)
{
    for (const char* deskBDoes : {"unchanged", "identity", "switch", "factor"}) {
        SCOPED_TRACE(deskBDoes);
        SIRKETBILGILERI* w = openAndType();
        ASSERT_NE(w, nullptr);
        deskB().run("SettingsAtDeskB", "002", {deskBDoes});
        EXPECT_EQ(save(w), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_EQ(c().scalar(QStringLiteral("SELECT U_Net FROM SIRKET")).toString(), "U-A");
        // The window stands on what it saved: a second save goes through.
        keys::retype(w->TxtUnet, QStringLiteral("U-C"));
        EXPECT_EQ(save(w), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_EQ(c().scalar(QStringLiteral("SELECT U_Net FROM SIRKET")).toString(), "U-C");
        c().execute(QStringLiteral("UPDATE SIRKET SET U_Net = 'U-1'"));
        w->unload();
        keys::settle();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}
