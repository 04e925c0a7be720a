// Two workstations on one company, desk B a process of its own under clerk
// "002": desk A has the company's settings shown in "Şirket Bilgileri" and
// types other document data; desk B changes what the window shows or writes
// (the decimals, the document data, a listed unit deleted), or only what it
// does not show (the company window's address, the statement's currency
// switch, a unit's factor), or saves the settings unchanged. The first refuse
// desk A's save with one message, nothing written, the typing kept; the rest
// refuse nothing.
#include "../support/platform/keys.h"
#include "company/FIRMA.h"
#include "company/FORMDIZAYN.h"
#include "company/SIRKETAC.h"
#include "company/SIRKETBILGILERI.h"
#include "company/store.h"
#include "core/cardbasis.h"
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
    } else if (what == QLatin1String("currency")) {
        b.execute(QStringLiteral("UPDATE PARATANIM SET PARABIRIM = 'TL'"));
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

// Desk B's firm data, as its window loads and saves it: "title" another title,
// "unchanged" as loaded.
DESK_B_ACTION(FirmAtDeskB) {
    namespace store = company::store;
    core::Basis basis;
    store::Firm f = store::readFirm(b, &basis);
    for (QString* t : {&f.UNVAN, &f.TAMUNVAN, &f.Vergi_No, &f.Vergi_D, &f.Adres, &f.U_Net, &f.icmal_Belge_No, &f.Tel1,
                       &f.Tel2, &f.Fax, &f.Yetki_Belgesi, &f.Yetki_No, &f.icmal_Belge, &f.Sevkiyat_Sor})
        *t = t->trimmed();
    if (args.at(0) == QLatin1String("title")) f.UNVAN = QStringLiteral("B Ünvan");
    store::saveFirm(b, f, &basis);
}

// Desk B's layout FATURA, as its window lists and saves it: "move" its first
// field to Z98, "unchanged" as listed.
DESK_B_ACTION(LayoutAtDeskB) {
    namespace store = company::store;
    core::Basis basis;
    QList<store::LayoutRow> rows;
    for (const store::LayoutLine& l : store::layoutLines(b, QStringLiteral("FATURA"), &basis))
        rows.append({l.ID.toLongLong(), l.Alan_Adi, l.letter + l.row, l.Durum == QLatin1String("1") ? 1 : 0});
    if (args.at(0) == QLatin1String("move")) rows[0].Konum = QStringLiteral("Z98");
    store::saveLayout(b, QStringLiteral("FATURA"), rows, std::nullopt, &basis);
}

// Desk B's company record, as "Şirket Aç" shows and saves it: "address"
// another address, "unchanged" as shown.
DESK_B_ACTION(CompanyAtDeskB) {
    namespace store = company::store;
    core::Basis basis;
    store::Company r = *store::readCompany(b, true, &basis);
    const store::Company loaded = r;
    if (args.at(0) == QLatin1String("address")) r.Adres = QStringLiteral("B Adres");
    store::saveCompanyIdentity(b, r, &basis, &loaded);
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
    // Each refusal names the box (or list) that reads otherwise and focuses it.
    const struct {
        const char* deskBDoes;
        QString message;
        const char* focused;
    } cases[] = {{"decimals", cardbasis::changedMessage(QStringLiteral("TL. Fiyat Kuruş Hanesi")), "FIYATKRSTEXT"},
                 {"document", cardbasis::changedMessage(QStringLiteral("U-Net")), "TxtUnet"},
                 {"unit", cardbasis::changedMessage(QStringLiteral("Kullanılacak Birimler")), "BRMLER"},
                 // The row the currencies are found by, under another local currency.
                 {"currency", cardbasis::changedMessage(QStringLiteral("Varsayılan Para Birimi")), "PARACOMBO"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.deskBDoes);
        SIRKETBILGILERI* w = openAndType();
        ASSERT_NE(w, nullptr);
        deskB().run("SettingsAtDeskB", "002", {k.deskBDoes});
        const QStringList before = contentsOf(c());
        EXPECT_EQ(save(w), QStringList{k.message});
        EXPECT_EQ(keys::focusedName(), QLatin1String(k.focused));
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

// The currency row as an earlier build left it (counts, the local currency
// and a switch not stored), saved unchanged by desk B: that save writes
// nothing, and desk A's save of one changed count writes that count alone.
TEST_F(StillSaves, SettingsAnEarlierBuildLeftKeepWhatNobodyTyped)
{
    c().execute(QStringLiteral("UPDATE PARATANIM SET MIKTARKSR = NULL, DVZ1FIYATKURUS = NULL, PARABIRIM = NULL, "
                               "DVZ2BIRIM = NULL, Shw_Dvz1 = NULL"));
    const QString row = QStringLiteral(
        "SELECT quote(TUTARKURUS)||'|'||quote(FIYATKURUS)||'|'||quote(DVZ1TUTARKURUS)||'|'||quote(DVZ1FIYATKURUS)"
        "||'|'||quote(DVZ2TUTARKURUS)||'|'||quote(DVZ2FIYATKURUS)||'|'||quote(MIKTARKSR)||'|'||quote(PARABIRIM)"
        "||'|'||quote(DVZ1BIRIM)||'|'||quote(DVZ2BIRIM)||'|'||quote(Shw_Dvz1) FROM PARATANIM");
    SIRKETBILGILERI* w = openAndType();
    ASSERT_NE(w, nullptr);
    keys::retype(w->FIYATKRSTEXT, QStringLiteral("3"));
    const QStringList before = contentsOf(c());
    deskB().run("SettingsAtDeskB", "002", {"unchanged"});
    EXPECT_EQ(contentsOf(c()), before) << "an unchanged save wrote something";
    EXPECT_EQ(save(w), QStringList{"Kayıt İşlemi Tamamlandı"});
    EXPECT_EQ(c().scalar(row).toString(), "2|3|2|NULL|2|2|NULL|NULL|'USD'|NULL|NULL");
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT U_Net FROM SIRKET")).toString(), "U-A");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

namespace {

// Desk A in the firm window, the print-layout editor or "Şirket Aç", with a
// box typed over; desk B, another clerk in a process of its own, saves the same
// record changed or unchanged.
class AdminWindows : public TwoDesks {
protected:
    void SetUp() override {
        TwoDesks::SetUp();
        registerStandIn<1>(QStringLiteral("GIRIS"));   // "Şirket Aç" hands back to the login
    }
    template <class W>
    W* open(const char* code) {
        auto* w = static_cast<W*>(ui::forms().open(QLatin1String(code)));
        keys::settle();
        return w;
    }
    QStringList press(ui::Button* b) {
        ui::MessageScript script;
        script.answer(ui::Answer::Ok);
        keys::click(b);
        keys::settle();
        return script.texts();
    }
public:   // the table of cases names these by pointer
    // What each window is asked to do, its "Kaydet" and the row it writes.
    struct Desk {
        ui::Form* window;
        ui::Button* save;
    };
    Desk firmTyped() {
        auto* w = open<FIRMA>("FIRMA");
        keys::retype(w->TxtVd, QStringLiteral("A Vergi"));
        return {w, w->BtnKyt};
    }
    Desk layoutTyped() {
        auto* w = open<FORMDIZAYN>("FORMDIZAYN");
        w->CmbDzyn->setText(QStringLiteral("FATURA"));
        keys::settle();
        w->GRID1->setRow(w->GRID1->Rows() - 1);   // the last field moved to AB7
        w->pickRow();
        w->CmbDky->setText(QStringLiteral("AB"));
        w->TxtYty->setText(QStringLiteral("7"));
        keys::click(w->StyleButon3);
        return {w, w->KAYDET};
    }
    Desk companyTyped() {
        auto* w = open<SIRKETAC>("SIRKETAC");
        keys::retype(w->ADTEXT, QStringLiteral("A Ad"));
        return {w, w->KAYDET};
    }
    QString firm() { return c().scalar(QStringLiteral("SELECT UNVAN || '|' || Vergi_D FROM Firma_Bilgileri")).toString(); }
    QString layout() {
        QStringList places;
        c().each(QStringLiteral("SELECT Konum FROM Dzyn WHERE Dzyn_Adi = 'FATURA' ORDER BY Alan_Adi"), {},
                 [&](const db::Row& r) { places << r.text(0); });
        return places.join(u',');
    }
    QString company() { return c().scalar(QStringLiteral("SELECT SIRKETAD || '|' || Adres FROM SIRKET")).toString(); }
};

}  // namespace

// Desk B saved a change of what desk A's window shows: desk A's save is
// refused naming what changed where it can, nothing written, the typing kept.
TEST_F(AdminWindows, TheFirmTheLayoutsAndTheCompanyRecordAreNotSavedOverAChangeElsewhere)
{
    c().execute(QStringLiteral("UPDATE Firma_Bilgileri SET UNVAN = 'Ünvan', Vergi_D = 'Konak'"));
    c().execute(QStringLiteral("UPDATE SIRKET SET Adres = 'Adres'"));
    const struct {
        const char* what;
        Desk (AdminWindows::*typed)();
        const char* deskB;
        const char* deskBDoes;
        const char* refusal;
    } cases[] = {
        {"firm", &AdminWindows::firmTyped, "FirmAtDeskB", "title",
         "Firma Bilgileri Başka Bir İş İstasyonunda Değiştirilmiş (Firma Ünvanı). Kayıt Yapılmadı. Lütfen Pencereyi "
         "Yeniden Açınız."},
        {"layout", &AdminWindows::layoutTyped, "LayoutAtDeskB", "move",
         "Bu Dizayn Başka Bir İş İstasyonunda Değiştirilmiş. Kayıt Yapılmadı. Lütfen Dizaynı Yeniden Açınız."},
        {"company", &AdminWindows::companyTyped, "CompanyAtDeskB", "address",
         "Şirket Bilgileri Başka Bir İş İstasyonunda Değiştirilmiş (Adres). Kayıt Yapılmadı. Lütfen Şirketi Yeniden "
         "Açınız."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const Desk a = (this->*k.typed)();
        ASSERT_NE(a.window, nullptr);
        deskB().run(QLatin1String(k.deskB), "002", {QLatin1String(k.deskBDoes)});
        const QStringList before = contentsOf(c());
        EXPECT_EQ(press(a.save), QStringList{QString::fromUtf8(k.refusal)});
        EXPECT_EQ(contentsOf(c()), before) << "desk A wrote over desk B";
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        a.window->unload();
        keys::settle();
    }
    EXPECT_EQ(firm(), "B Ünvan|Konak");
    EXPECT_TRUE(layout().startsWith(QStringLiteral("Z98,"))) << layout().toStdString();
    EXPECT_EQ(company(), "Ad|B Adres");
}

// The records as an earlier build left them (Nulls where the windows show
// empty boxes, no renewal date, a layout row without its print mark), saved
// unchanged by desk B under another clerk code: desk A's save goes through,
// keeps no date nobody typed, and its window stands on what it saved.
TEST_F(AdminWindows, RecordsWithNullsSaveAfterAnUnchangedSaveElsewhere)
{
    c().execute(QStringLiteral("UPDATE Firma_Bilgileri SET UNVAN = 'Ünvan', Vergi_D = NULL, Tel2 = NULL, "
                               "Yetki_Tarihi = NULL, Gen_Mud = NULL"));
    c().execute(QStringLiteral("UPDATE SIRKET SET Adres = NULL, Tel1 = NULL, Web = NULL"));
    c().execute(QStringLiteral("UPDATE Dzyn SET Durum = NULL WHERE ID = (SELECT MIN(ID) FROM Dzyn WHERE Dzyn_Adi = 'FATURA')"));
    {
        const Desk a = firmTyped();
        deskB().run("FirmAtDeskB", "002", {"unchanged"});
        EXPECT_EQ(press(a.save), QStringList{"Kayıt İşlemi Tamamlandı."});
        EXPECT_EQ(firm(), "Ünvan|A Vergi");
        EXPECT_TRUE(db::isNull(c().scalar(QStringLiteral("SELECT Yetki_Tarihi FROM Firma_Bilgileri"))));
        keys::retype(static_cast<FIRMA*>(a.window)->TxtTel1, QStringLiteral("555"));
        EXPECT_EQ(press(a.save), QStringList{"Kayıt İşlemi Tamamlandı."}) << "the window stands on what it saved";
        a.window->unload();
        keys::settle();
    }
    {
        const Desk a = layoutTyped();
        deskB().run("LayoutAtDeskB", "002", {"unchanged"});
        EXPECT_EQ(press(a.save), QStringList{"Kayıt İşlemi Tamamlandı."});
        EXPECT_TRUE(layout().endsWith(QStringLiteral(",AB7"))) << layout().toStdString();
        a.window->unload();
        keys::settle();
    }
    {
        const Desk a = companyTyped();
        deskB().run("CompanyAtDeskB", "002", {"unchanged"});
        press(a.save);
        EXPECT_EQ(c().scalar(QStringLiteral("SELECT SIRKETAD FROM SIRKET")).toString(), "A Ad");
        EXPECT_TRUE(db::isNull(c().scalar(QStringLiteral("SELECT Adres FROM SIRKET")))) << "what nobody typed stays";
        EXPECT_FALSE(ui::forms().isLoaded<SIRKETAC>()) << "saved and handed back to the login";
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}
