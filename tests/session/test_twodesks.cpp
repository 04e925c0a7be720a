// Two workstations on one configuration database, desk B a process of its own
// under another clerk code: desk A has a user loaded in "Kullanıcı Tanımları"
// and types another full name; desk B changes the user's row or his rights,
// deletes him, saves him unchanged, logs him in, or approves a module the grid
// does not show. A change of what the window shows or writes refuses desk A's
// save with one message naming it, nothing written, the typing kept; the rest
// refuse nothing.
#include <gtest/gtest.h>

#include "../support/platform/keys.h"
#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/form.h"
#include "session/KULLANICILAR.h"
#include "core/cardbasis.h"
#include "session/rights.h"
#include "session/rightsgrid.h"
#include "session/store.h"
#include "support/twodesks.h"
#include "support/windows/contents.h"
#include "support/windows/windowtest.h"

// Desk B's work on user args[2] in the configuration database of connection
// string args[0], as args[1] says: "unchanged" or "row" (loaded and saved as
// the user window does, "row" with another full name), "rights" (an approval
// of a module the grid shows), "approval" (of one it does not show), "login",
// "delete".
DESK_B_ACTION(UserAtDeskB) {
    namespace store = session::store;
    db::Connection& cfg = db::Connection::open(args.at(0));
    const QString what = args.at(1), code = args.at(2);
    db::Transaction t(cfg);
    if (what == QLatin1String("rights")) {
        store::grantModule(cfg, code, QStringLiteral("ICMAL"));
    } else if (what == QLatin1String("approval")) {
        store::grantModule(cfg, code, QStringLiteral("GUZERGAHTANIM"));
    } else if (what == QLatin1String("login")) {
        store::markConnected(cfg, code, QStringLiteral("MASA-B"));
    } else if (what == QLatin1String("delete")) {
        store::deactivateUser(cfg, code);
    } else {
        const QStringList modules = session::rightsGridModules();
        store::LoadedUser l = store::loadUser(cfg, code, modules);
        if (!l.user) throw AppError(err::NoCurrentRecord, QStringLiteral("desk B found no user %1").arg(code));
        store::UserRecord r;
        r.user = *l.user;
        r.key = code;
        for (const QString& m : modules)
            r.rights << store::UserRights{m, std::max(0, l.rights.value(m).OKUMA), std::max(0, l.rights.value(m).YAZMA)};
        r.companies = l.companies;
        r.basis = l.basis;
        r.loaded = store::userValues(r.user);
        if (what == QLatin1String("row")) r.user.ADISOYADI = QStringLiteral("BAŞKA AD");
        store::saveUser(cfg, r);
    }
    t.commit();
}


const QStringList UserWindowSwitched = {QStringLiteral("KAYDET"), QStringLiteral("Sil_"), QStringLiteral("YENI"),
                              QStringLiteral("DC")};

class TwoDesks : public WindowTest {
protected:
    TwoDesks()
    {
        createCompany(QStringLiteral("TEST"), QStringLiteral("2008"));   // desk B's process opens it
        logIn({.user = QStringLiteral("001"), .company = QString(), .year = QStringLiteral("2008")});
    }
    DeskBProcess deskB() { return DeskBProcess(folder.companyConnectionString(QStringLiteral("TEST"))); }
    void atDeskB(const QString& what, const QString& code)
    {
        deskB().run("UserAtDeskB", "002", {folder.configConnectionString(), what, code});
    }
    // A user as the user window stores him, with a right and a company.
    QString storedUser(const QString& name)
    {
        namespace store = session::store;
        store::UserRecord r;
        r.user.USERCODE = store::nextUserCode(config());
        r.user.USERAD = name;
        r.user.ADISOYADI = name + QStringLiteral(" SOYADI");
        r.user.Password = QStringLiteral("Gizli");
        r.user.ADM = 0;
        r.user.LOCK = 1;
        r.rights = {{QStringLiteral("ICMAL"), 1, 0}, {QStringLiteral("SEFERTANIM"), 1, 1}};
        r.companies = {QStringLiteral("TEST")};
        return store::saveUser(config(), r);
    }
    KULLANICILAR* open()
    {
        setRight(QStringLiteral("001"), QStringLiteral("KULLANICILAR"), 1, 1);
        auto* w = static_cast<KULLANICILAR*>(OpenWithRights(QStringLiteral("KULLANICILAR"), QStringLiteral("KULLANICILAR"),
                                                            rights::Treatment::LockNewRecord, UserWindowSwitched));
        keys::settle();
        return w;
    }
    void loadAndType(KULLANICILAR* w, const QString& code)
    {
        w->Text1->setText(code);
        keys::focus(w->Text1);
        keys::press(Qt::Key_Return);
        keys::settle();
        ASSERT_EQ(w->Text6->text(), code);
        keys::retype(w->Text7, QStringLiteral("YENİ TAM AD"));
    }
    void save(KULLANICILAR* w)
    {
        messages.clear();
        keys::click(w->KAYDET);
        keys::settle();
    }
};
using StillSaves = TwoDesks;


TEST_F(TwoDesks, TheUserIsNotSavedOverAChangeElsewhere)
{
    KULLANICILAR* w = open();
    ASSERT_NE(w, nullptr);
    const struct {
        const char* deskBDoes;
        QString message;
    } cases[] = {{"row", "Bu Kayıt Başka Bir İş İstasyonunda Değiştirilmiş. Kayıt Yapılmadı. Lütfen Kaydı Yeniden Açınız."},
                 {"rights", "Bu Kayıt Başka Bir İş İstasyonunda Değiştirilmiş (Yetkiler). Kayıt Yapılmadı. Lütfen Kaydı "
                            "Yeniden Açınız."},
                 // Nothing to reopen: enter it again.
                 {"delete", "Bu Kayıt Başka Bir İş İstasyonunda Silinmiş. Kayıt Yapılmadı. Lütfen Kaydı \"Yeni\" İle "
                            "Yeniden Giriniz."}};
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.deskBDoes);
        const QString code = storedUser(QStringLiteral("KATİP%1").arg(++n));
        loadAndType(w, code);
        atDeskB(QLatin1String(k.deskBDoes), code);
        const QStringList before = contentsOf(config());
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{k.message});
        EXPECT_EQ(contentsOf(config()), before) << "desk A wrote over desk B";
        EXPECT_EQ(w->Text7->text(), "YENİ TAM AD") << "the typing stays on screen";
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }
}

// An unchanged save, a login and an approval of a module the grid does not
// show, all at desk B: desk A's save goes through, and so does a second one.
TEST_F(StillSaves, TheUserAfterAnUnchangedSaveALoginOrAnApprovalElsewhere)
{
    KULLANICILAR* w = open();
    ASSERT_NE(w, nullptr);
    int n = 0;
    // The last: a user as an earlier build left him, Nulls where the window shows empty boxes.
    for (const char* deskBDoes : {"unchanged", "login", "approval", "unchanged over Nulls"}) {
        SCOPED_TRACE(deskBDoes);
        const QString code = storedUser(QStringLiteral("KATİP%1").arg(++n));
        const bool nulls = QLatin1String(deskBDoes) == QLatin1String("unchanged over Nulls");
        if (nulls)
            config().execute(QStringLiteral("UPDATE USERS SET email = NULL, Departman = NULL WHERE USERCODE = ?"), {code});
        loadAndType(w, code);
        atDeskB(nulls ? QStringLiteral("unchanged") : QLatin1String(deskBDoes), code);
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{"KAYIT İŞLEMİ TAMAMLANDI"});
        EXPECT_EQ(userField(code, QStringLiteral("ADISOYADI")).toString(), "YENİ TAM AD");
        keys::retype(w->Text7, QStringLiteral("İKİNCİ AD"));
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{"KAYIT İŞLEMİ TAMAMLANDI"});
        EXPECT_EQ(userField(code, QStringLiteral("ADISOYADI")).toString(), "İKİNCİ AD");
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

namespace {
const QString kUserSilQuestion = QStringLiteral("Dikkat Kayıt Silinexektir");

// The user of the code loaded in the window, nothing typed, and "Sil" pressed and confirmed.
void loadUser(KULLANICILAR* w, const QString& code)
{
    w->Text1->setText(code);
    keys::focus(w->Text1);
    keys::press(Qt::Key_Return);
    keys::settle();
}
}  // namespace

// "Sil" of the user desk A loaded, after desk B changed his row or rights
// (refused with the message naming it, nothing written; loaded again, deleted)
// or deleted him (nothing more said or written; the list read again).
TEST_F(TwoDesks, SilOfAUserChangedOrDeletedAtAnotherDeskStandsOnWhatWasShown)
{
    KULLANICILAR* w = open();
    ASSERT_NE(w, nullptr);
    const struct {
        const char* deskBDoes;
        QStringList said;   // after the question
    } cases[] = {{"row", {"Bu Kayıt Başka Bir İş İstasyonunda Değiştirilmiş. Silme İşlemi Yapılmadı. Lütfen Kaydı "
                          "Yeniden Açınız."}},
                 {"rights", {"Bu Kayıt Başka Bir İş İstasyonunda Değiştirilmiş (Yetkiler). Silme İşlemi Yapılmadı. "
                             "Lütfen Kaydı Yeniden Açınız."}},
                 {"delete", {}}};
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.deskBDoes);
        const QString code = storedUser(QStringLiteral("SİLİNEN%1").arg(++n));
        loadUser(w, code);
        ASSERT_EQ(w->Text6->text(), code);
        atDeskB(QLatin1String(k.deskBDoes), code);
        const QStringList before = contentsOf(config());
        messages.clear();
        messages.answer(ui::Answer::Ok);
        keys::click(w->Sil_);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{kUserSilQuestion} + k.said);
        EXPECT_EQ(contentsOf(config()), before) << "nothing deleted";
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        if (k.said.isEmpty()) continue;
        loadUser(w, code);
        ASSERT_EQ(w->Text6->text(), code);
        messages.clear();
        messages.answer(ui::Answer::Ok);
        keys::click(w->Sil_);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{kUserSilQuestion});
        EXPECT_EQ(userField(code, QStringLiteral("AKTIVE")).toInt(), 0) << "the user stays live";
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }
}

// "Sil" still deletes a user desk B saved unchanged, logged in, or approved
// for a module the grid does not show.
TEST_F(StillSaves, SilDeletesAUserNothingTheWindowShowsChanged)
{
    KULLANICILAR* w = open();
    ASSERT_NE(w, nullptr);
    int n = 0;
    for (const char* deskBDoes : {"unchanged", "login", "approval"}) {
        SCOPED_TRACE(deskBDoes);
        const QString code = storedUser(QStringLiteral("KALAN%1").arg(++n));
        loadUser(w, code);
        ASSERT_EQ(w->Text6->text(), code);
        atDeskB(QLatin1String(deskBDoes), code);
        messages.clear();
        messages.answer(ui::Answer::Ok);
        keys::click(w->Sil_);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{kUserSilQuestion});
        EXPECT_EQ(userField(code, QStringLiteral("AKTIVE")).toInt(), 0);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}
