// Two workstations on one carnet, AVIS notice or transport contract: desk A
// (clerk 001) loads it in its window and types; desk B, a process of its own
// under clerk 002, loads the same record through the store as its window does
// and saves it changed or unchanged, deletes it, or (the carnet) hands it out
// from a shipment; then desk A saves or deletes. A change of what the window
// shows is refused, naming the box, nothing written and the typing kept; a
// carnet deleted elsewhere is refused; a notice or a contract deleted
// elsewhere is stored anew, as their windows always stored a record whose row
// was gone, and the clerk told so. An unchanged save at desk B refuses nothing,
// also on rows as an earlier build left them (Nulls, blanks around texts).
#include "core/basis.h"
#include "documents/carnets/AVIS.h"
#include "documents/carnets/KARNETANIM.h"
#include "documents/carnets/YDTASIMASOZLESMESI.h"
#include "documents/carnets/store.h"
#include "documents/carnets/store_avis.h"
#include "documents/carnets/store_contracts.h"
#include "documents/cmr/store_standing.h"
#include "documentwindows.h"
#include "platform/apperror.h"
#include "support/twodesks.h"

namespace cs = documents::carnets::store;

namespace {
// What desk B does to the record: args[1] of each action.
// What a date box shows (its own text() is the date it holds, also for none).
QString shownText(ui::DatePicker* d) { return static_cast<QAbstractSpinBox*>(d)->text().trimmed(); }
bool asked(const QStringList& args, const char* what) { return args.at(1) == QLatin1String(what); }
[[noreturn]] void cannot(const QStringList& args) {
    throw AppError(err::InvalidProcedureCall, QStringLiteral("desk B cannot %1").arg(args.at(1)));
}
}  // namespace

// The carnet of ID args[0] loaded as the register loads it and saved with the
// driver "MEHMET" ("driver") or as loaded ("unchanged"); deleted ("delete");
// or handed out by a shipment's save to another tractor ("handout").
DESK_B_ACTION(CarnetAtDeskB) {
    const qint64 id = args.at(0).toLongLong();
    const std::optional<cs::LoadedCarnet> l = cs::loadCarnet(b, id);
    if (!l) throw AppError(err::NoCurrentRecord, QStringLiteral("desk B found no carnet %1").arg(id));
    if (asked(args, "delete")) {
        cs::deleteCarnet(b, id, l->basis);
        return;
    }
    if (asked(args, "handout")) {
        cs::handOut(b, l->carnet.Karne_No, QStringLiteral("06 BB 2"), QDate(2009, 5, 6), QStringLiteral("VELİ"));
        return;
    }
    cs::Carnet k = l->carnet;
    if (asked(args, "driver")) k.SOFOR = QStringLiteral("MEHMET");
    else if (!asked(args, "unchanged")) cannot(args);
    cs::saveCarnet(b, id, k, l->basis);
}

// The notice of ID args[0] loaded as the AVIS window loads it and saved with
// the plate "06 BB 2" ("plate") or as loaded ("unchanged"); or deleted.
DESK_B_ACTION(NoticeAtDeskB) {
    const qint64 id = args.at(0).toLongLong();
    const std::optional<cs::LoadedNotice> l = cs::loadNotice(b, id);
    if (!l) throw AppError(err::NoCurrentRecord, QStringLiteral("desk B found no notice %1").arg(id));
    if (asked(args, "delete")) {
        cs::deleteNotice(b, id, l->basis);
        return;
    }
    cs::AvisNotice n = l->notice;
    if (asked(args, "plate")) n.lkwkennzeichen = QStringLiteral("06 BB 2");
    else if (!asked(args, "unchanged")) cannot(args);
    cs::saveNotice(b, id, n, l->basis);
}

// The contract of ID args[0] loaded as its window loads it and saved with the
// plate "06 BB 2" ("plate") or as loaded ("unchanged"); or deleted.
DESK_B_ACTION(ContractAtDeskB) {
    const qint64 id = args.at(0).toLongLong();
    const std::optional<cs::LoadedContract> l = cs::loadContract(b, id);
    if (!l) throw AppError(err::NoCurrentRecord, QStringLiteral("desk B found no contract %1").arg(id));
    if (asked(args, "delete")) {
        cs::deleteContract(b, id, l->basis);
        return;
    }
    cs::TransportContract k = l->contract;
    if (asked(args, "plate")) k.Plaka = QStringLiteral("06 BB 2");
    else if (!asked(args, "unchanged")) cannot(args);
    if (!cs::saveContract(b, id, k, l->basis)) throw AppError(err::ValidationRule, QStringLiteral("number refused"));
}

namespace {

const QString ChangedPrefix = QStringLiteral("Bu Kayıt Başka Bir İş İstasyonunda Değiştirilmiş (%1). ");
QString changedOnSave(const QString& field) {
    return ChangedPrefix.arg(field) + QStringLiteral("Kayıt Yapılmadı. Lütfen Kaydı Yeniden Açınız.");
}
QString changedOnDelete(const QString& field) {
    return ChangedPrefix.arg(field) + QStringLiteral("Silme İşlemi Yapılmadı. Lütfen Kaydı Yeniden Açınız.");
}
// A record gone has nothing to reopen: its save says to enter it anew.
const QString DeletedOnSave = QStringLiteral(
    "Bu Kayıt Başka Bir İş İstasyonunda Silinmiş. Kayıt Yapılmadı. Lütfen Kaydı \"Yeni\" İle Yeniden Giriniz.");
const QString DeletedOnDelete = QStringLiteral("Bu Kayıt Başka Bir İş İstasyonunda Silinmiş. Silme İşlemi Yapılmadı.");

class TwoDesks : public DocumentWindows {
protected:
    DeskBProcess deskB() { return DeskBProcess(folder.companyConnectionString(QStringLiteral("TEST"))); }
    void run(const char* action, qint64 id, const char* what) {
        deskB().run(QLatin1String(action), QStringLiteral("002"), {QString::number(id), QLatin1String(what)});
    }
    // Desk A, clerk 001 with full rights on the three windows, the window opened from the dashboard.
    template <class W>
    W* openAsDeskA(ui::Button* MAIN::*button) {
        if (!loggedIn_)
            logIn({.rights = {{QStringLiteral("KARNETANIM"), 1, 1},
                              {QStringLiteral("AVIS"), 1, 1},
                              {QStringLiteral("YDTASIMASOZLESMESI"), 1, 1}}});
        loggedIn_ = true;
        pressOnDashboard(button);
        messages.agreeToAll();   // a record on screen typed over is dropped by the next load
        return ui::forms().find<W>();
    }
    bool loggedIn_ = false;
    void press(ui::Button* b) {
        messages.clear();
        keys::click(b);
        keys::settle();
    }
    static void enter(ui::TextBox* keyBox, qint64 id) {
        keyBox->setText(QString::number(id));
        keys::focus(keyBox);
        keys::press(Qt::Key_Return);
        keys::settle();
    }

    // ---- the carnet ----
    qint64 addCarnet(const QVariant& number = "K-1", const QVariant& teslim = 0, const QVariant& driver = "ALİ") {
        c().execute("INSERT INTO Karne_Tanim (Karne_No, Bas_Trh, Bit_Trh, Ver_Trh, Plaka, Dorse_Plaka, Teslim, SOFOR, "
                    "Gidis) VALUES (?, '2009-01-02', '2009-12-31', '2009-02-03', '34 AA 1', '', ?, ?, 1)",
                    {number, teslim, driver});
        return c().lastInsertRowid();
    }
    QString carnet(qint64 id) { return rowsOf("SELECT Plaka, SOFOR FROM Karne_Tanim WHERE ID = ?", {id}).value(0); }
    KARNETANIM* carnetTypedOver(qint64 id) {
        auto* w = openAsDeskA<KARNETANIM>(&MAIN::StyleButon8);
        if (w) carnetTypedOver(w, id);
        return w;
    }
    void carnetTypedOver(KARNETANIM* w, qint64 id) {
        enter(w->TxtId, id);
        messages.clear();
        EXPECT_NE(w->TxtKrn->text(), "") << "the carnet loaded";
        keys::retype(w->CmbPlk, "34 ZZ 9");
    }

    // ---- the notice ----
    qint64 addNotice() {
        c().execute("INSERT INTO Avis (absender, emppfanger, lkwkennzeichen, abfdatum, brutkg) "
                    "VALUES (' GÖNDEREN ', 'ALICI', '34 AA 1', '2009-05-06', '100')");
        return c().lastInsertRowid();
    }
    QString notice(qint64 id) { return rowsOf("SELECT lkwkennzeichen, brutkg FROM Avis WHERE ID = ?", {id}).value(0); }
    AVIS* noticeTypedOver(qint64 id) {
        auto* w = openAsDeskA<AVIS>(&MAIN::StyleButon7);
        if (w) noticeTypedOver(w, id);
        return w;
    }
    void noticeTypedOver(AVIS* w, qint64 id) {
        enter(w->TxtKyt, id);
        messages.clear();
        EXPECT_EQ(w->CmbTo->text(), "ALICI") << "the notice loaded";
        keys::retype(w->TxtBrt, "250");
    }

    // ---- the contract ----
    qint64 addContract(const QString& number = "D-1") {
        c().execute("INSERT INTO Tasima_Soz1 (Dok_No, Rev_No, From_, \"To\", Malzeme, Plaka, Odeme, tarih) "
                    "VALUES (?, '1', 'GÖNDEREN', 'ALICI', 'MAL', '34 AA 1', 'Peşin', '2009-04-05')",
                    {number});
        return c().lastInsertRowid();
    }
    QString contract(qint64 id) { return rowsOf("SELECT Plaka, Odeme FROM Tasima_Soz1 WHERE ID = ?", {id}).value(0); }
    YDTASIMASOZLESMESI* contractTypedOver(qint64 id) {
        auto* w = openAsDeskA<YDTASIMASOZLESMESI>(&MAIN::Command20);
        if (w) contractTypedOver(w, id);
        return w;
    }
    void contractTypedOver(YDTASIMASOZLESMESI* w, qint64 id) {
        enter(w->KytId, id);
        messages.clear();
        EXPECT_EQ(w->CmbFrm->text(), "GÖNDEREN") << "the contract loaded";
        keys::retype(w->TxtOd, "Vadeli");
    }
};

class StillSaves : public TwoDesks {};

// Desk B gives the carnet another driver, or a shipment hands it to another
// tractor; desk A's save of another plate is refused naming what changed.
TEST_F(TwoDesks, ACarnetChangedElsewhereIsNotSavedOver) {
    const struct {
        const char* deskBDoes;
        const char* field;
        const char* after;
    } cases[] = {{"driver", "Şoför", "34 AA 1|MEHMET"}, {"handout", "Veriliş Tarihi", "06 BB 2|VELİ"}};
    KARNETANIM* w = openAsDeskA<KARNETANIM>(&MAIN::StyleButon8);
    ASSERT_NE(w, nullptr);
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.deskBDoes);
        const qint64 id = addCarnet(QStringLiteral("K-%1").arg(++n));
        carnetTypedOver(w, id);
        run("CarnetAtDeskB", id, k.deskBDoes);
        const QStringList before = contentsOf(c());
        press(w->BtnKyt);
        EXPECT_EQ(messages.texts(), QStringList{changedOnSave(QString::fromUtf8(k.field))});
        EXPECT_EQ(contentsOf(c()), before) << "desk A wrote over desk B";
        EXPECT_EQ(carnet(id), QString::fromUtf8(k.after));
        EXPECT_EQ(w->CmbPlk->text(), "34 ZZ 9") << "the clerk's typing stays on screen";
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }
}

// Desk B deletes the carnet: desk A's save is refused saying so (it used to
// end in the error report), nothing written.
TEST_F(TwoDesks, ACarnetDeletedElsewhereIsRefused) {
    const qint64 id = addCarnet();
    KARNETANIM* w = carnetTypedOver(id);
    ASSERT_NE(w, nullptr);
    run("CarnetAtDeskB", id, "delete");
    press(w->BtnKyt);
    EXPECT_EQ(messages.texts(), QStringList{DeletedOnSave});
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Karne_Tanim"), 0);
    EXPECT_EQ(w->CmbPlk->text(), "34 ZZ 9");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// "Sil" over a carnet desk B changed deletes nothing; over one it deleted, says so.
TEST_F(TwoDesks, SilOverACarnetChangedOrDeletedElsewhere) {
    KARNETANIM* w = openAsDeskA<KARNETANIM>(&MAIN::StyleButon8);
    ASSERT_NE(w, nullptr);
    const qint64 changed = addCarnet("K-1");
    carnetTypedOver(w, changed);
    run("CarnetAtDeskB", changed, "driver");
    messages.answer(ui::Answer::Yes);
    press(w->BtnSil);
    EXPECT_EQ(messages.texts(),
              QStringList({"Seçilen Kayıt Silinecektir. Devam Edilsin mi?", changedOnDelete(QStringLiteral("Şoför"))}));
    EXPECT_EQ(carnet(changed), "34 AA 1|MEHMET");

    const qint64 gone = addCarnet("K-2");
    carnetTypedOver(w, gone);
    run("CarnetAtDeskB", gone, "delete");
    messages.answer(ui::Answer::Yes);
    press(w->BtnSil);
    EXPECT_EQ(messages.texts(), QStringList({"Seçilen Kayıt Silinecektir. Devam Edilsin mi?", DeletedOnDelete}));
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Karne_Tanim"), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Desk B changes the notice's plate: desk A's save of the weight is refused.
// Desk B deletes it: desk A's save stores it as a new notice and says so.
TEST_F(TwoDesks, AnAvisNoticeChangedOrDeletedElsewhere) {
    const qint64 id = addNotice();
    AVIS* w = noticeTypedOver(id);
    ASSERT_NE(w, nullptr);
    run("NoticeAtDeskB", id, "plate");
    const QStringList before = contentsOf(c());
    press(w->BtnKyt);
    EXPECT_EQ(messages.texts(), QStringList{changedOnSave(QStringLiteral("ARAÇ NİTELİĞİ"))});
    EXPECT_EQ(contentsOf(c()), before) << "desk A wrote over desk B";
    EXPECT_EQ(notice(id), "06 BB 2|100");
    EXPECT_EQ(w->TxtBrt->text(), "250") << "the clerk's typing stays on screen";

    noticeTypedOver(w, id);   // loaded again: desk B's plate shows
    EXPECT_EQ(w->CmbPlk->text(), "06 BB 2");
    run("NoticeAtDeskB", id, "delete");
    press(w->BtnKyt);
    EXPECT_EQ(messages.texts(), QStringList{documents::StoredAnewMessage});
    ASSERT_EQ(count(c(), "SELECT COUNT(*) FROM Avis"), 1);
    const qint64 anew = c().scalar("SELECT ID FROM Avis").toLongLong();
    EXPECT_EQ(w->TxtKyt->text(), QString::number(anew));
    EXPECT_EQ(notice(anew), "06 BB 2|250");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// "Sil" over a notice desk B changed deletes nothing and keeps it on screen;
// over one desk B deleted, it says so and clears the window.
TEST_F(TwoDesks, SilOverAnAvisNoticeChangedOrDeletedElsewhere) {
    AVIS* w = openAsDeskA<AVIS>(&MAIN::StyleButon7);
    ASSERT_NE(w, nullptr);
    const qint64 changed = addNotice();
    noticeTypedOver(w, changed);
    run("NoticeAtDeskB", changed, "plate");
    messages.answer(ui::Answer::Yes);
    press(w->BtnSil);
    EXPECT_EQ(messages.texts(), QStringList({"Seçilen AVIS Silinecektir. Devam Edilsin mi?",
                                             changedOnDelete(QStringLiteral("ARAÇ NİTELİĞİ"))}));
    EXPECT_EQ(notice(changed), "06 BB 2|100");
    EXPECT_EQ(w->TxtKyt->text(), QString::number(changed));

    const qint64 gone = addNotice();
    noticeTypedOver(w, gone);
    run("NoticeAtDeskB", gone, "delete");
    messages.answer(ui::Answer::Yes);
    press(w->BtnSil);
    EXPECT_EQ(messages.texts(), QStringList({"Seçilen AVIS Silinecektir. Devam Edilsin mi?", DeletedOnDelete}));
    EXPECT_EQ(w->TxtKyt->text(), "");
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Avis"), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Desk B changes the contract's plate: desk A's save of the payment is
// refused. Desk B deletes it: desk A's save stores it as a new contract, says
// so, and the window stays on it under its new key.
TEST_F(TwoDesks, ATransportContractChangedOrDeletedElsewhere) {
    const qint64 id = addContract();
    YDTASIMASOZLESMESI* w = contractTypedOver(id);
    ASSERT_NE(w, nullptr);
    run("ContractAtDeskB", id, "plate");
    const QStringList before = contentsOf(c());
    press(w->BtnKyt);
    EXPECT_EQ(messages.texts(), QStringList{changedOnSave(QStringLiteral("Aracın Plakası"))});
    EXPECT_EQ(contentsOf(c()), before) << "desk A wrote over desk B";
    EXPECT_EQ(contract(id), "06 BB 2|Peşin");
    EXPECT_EQ(w->TxtOd->text(), "Vadeli") << "the clerk's typing stays on screen";

    enter(w->KytId, id);
    run("ContractAtDeskB", id, "delete");
    keys::retype(w->TxtOd, "Vadeli");
    press(w->BtnKyt);
    EXPECT_EQ(messages.texts(), QStringList{documents::StoredAnewMessage});
    ASSERT_EQ(count(c(), "SELECT COUNT(*) FROM Tasima_Soz1"), 1);
    const qint64 anew = c().scalar("SELECT ID FROM Tasima_Soz1").toLongLong();
    EXPECT_EQ(w->KytId->text(), QString::number(anew));
    EXPECT_EQ(contract(anew), "06 BB 2|Vadeli");
    keys::retype(w->TxtOd, "Peşin");
    press(w->BtnKyt);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlnadı."});
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Tasima_Soz1"), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// "Sil" over a contract desk B changed deletes nothing; over one it deleted, says so.
TEST_F(TwoDesks, SilOverATransportContractChangedOrDeletedElsewhere) {
    YDTASIMASOZLESMESI* w = openAsDeskA<YDTASIMASOZLESMESI>(&MAIN::Command20);
    ASSERT_NE(w, nullptr);
    const qint64 changed = addContract("D-1");
    contractTypedOver(w, changed);
    run("ContractAtDeskB", changed, "plate");
    messages.answer(ui::Answer::Yes);
    press(w->BtnSil);
    EXPECT_EQ(messages.texts(), QStringList({"Seçilen Sözleşme Silinecektir Devam Edilsin mi?",
                                             changedOnDelete(QStringLiteral("Aracın Plakası"))}));
    EXPECT_EQ(contract(changed), "06 BB 2|Peşin");

    const qint64 gone = addContract("D-2");
    contractTypedOver(w, gone);
    run("ContractAtDeskB", gone, "delete");
    messages.answer(ui::Answer::Yes);
    press(w->BtnSil);
    EXPECT_EQ(messages.texts(),
              QStringList({"Seçilen Sözleşme Silinecektir Devam Edilsin mi?", DeletedOnDelete}));
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Tasima_Soz1"), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Desk B, another clerk, saves each record as it loads it; the records are as
// an earlier build stored them (Null texts and flags where the windows show
// empty boxes and unticked ones, blanks around texts the saves trim), and
// desk B's unchanged save writes nothing: the row stays as stored. Desk A
// shows the same record, so its save goes through.
TEST_F(StillSaves, RecordsAnEarlierBuildStoredAfterAnUnchangedSaveAtAnotherDesk) {
    {
        const qint64 id = addCarnet(" K-1 ", db::Null(), db::Null());
        KARNETANIM* w = carnetTypedOver(id);
        ASSERT_NE(w, nullptr);
        run("CarnetAtDeskB", id, "unchanged");
        ASSERT_EQ(rowsOf("SELECT Karne_No, quote(Teslim), quote(SOFOR) FROM Karne_Tanim WHERE ID = ?", {id}),
                  QStringList{" K-1 |NULL|NULL"});
        press(w->BtnKyt);
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
        EXPECT_EQ(carnet(id), "34 ZZ 9|");
        w->unload();
        keys::settle();
    }
    {
        const qint64 id = addNotice();
        AVIS* w = noticeTypedOver(id);
        ASSERT_NE(w, nullptr);
        run("NoticeAtDeskB", id, "unchanged");
        ASSERT_EQ(rowsOf("SELECT absender, quote(zollburo) FROM Avis WHERE ID = ?", {id}), QStringList{" GÖNDEREN |NULL"});
        press(w->BtnKyt);
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
        EXPECT_EQ(notice(id), "34 AA 1|250");
        w->unload();
        keys::settle();
    }
    {
        const qint64 id = addContract();
        YDTASIMASOZLESMESI* w = contractTypedOver(id);
        ASSERT_NE(w, nullptr);
        run("ContractAtDeskB", id, "unchanged");
        ASSERT_EQ(rowsOf("SELECT quote(Attn), quote(Gmrk) FROM Tasima_Soz1 WHERE ID = ?", {id}), QStringList{"NULL|NULL"});
        press(w->BtnKyt);
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlnadı."});
        EXPECT_EQ(contract(id), "34 AA 1|Vadeli");
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A record an earlier build or another tool left with Null texts, flags and
// dates: desk A opens it (the dates not stored show empty boxes), desk B,
// another clerk, saves it as loaded, desk A changes one box and saves: saved,
// the dates still not stored, desk B's rows as it wrote them but the box desk A
// changed. Then desk B changes another box: desk A's save is refused naming
// that box, never a date.
TEST_F(StillSaves, RecordsWithoutDatesKeepThemNotStoredAcrossTwoDesks) {
    struct Kind {
        const char* what;
        std::function<qint64()> add;
        std::function<std::pair<ui::Form*, ui::Button*>(qint64)> openAndType;   // desk A: opened, one box typed over
        const char* deskB;
        const char* changeAtB;   // desk B's other change, and the box desk A is told of
        const char* toldOf;
        const char* datesSql;
        const char* rowSql;      // after desk A's save
        const char* rowAfter;
        const char* saved;
    };
    const Kind kinds[] = {
        {"carnet",
         [&] {
             c().execute("INSERT INTO Karne_Tanim (Karne_No, Plaka, Teslim, SOFOR, Gidis) VALUES ('K-9', '34 AA 1', NULL, NULL, NULL)");
             return c().lastInsertRowid();
         },
         [&](qint64 id) -> std::pair<ui::Form*, ui::Button*> {
             KARNETANIM* w = carnetTypedOver(id);
             if (!w) return {};
             for (ui::DatePicker* d : {w->DTBas, w->DtBit, w->DtVer}) EXPECT_EQ(shownText(d), "") << "a date not stored shows none";
             return {w, w->BtnKyt};
         },
         "CarnetAtDeskB", "driver", "Şoför",
         "SELECT quote(Bas_Trh), quote(Bit_Trh), quote(Ver_Trh), quote(iade_Trh) FROM Karne_Tanim WHERE ID = ?",
         "SELECT Plaka, quote(SOFOR), quote(Teslim), quote(Gidis) FROM Karne_Tanim WHERE ID = ?", "34 ZZ 9|NULL|NULL|NULL",
         "Kayıt İşlemi Tamamlandı."},
        {"notice",
         [&] {
             c().execute("INSERT INTO Avis (absender, emppfanger, lkwkennzeichen) VALUES (NULL, 'ALICI', '34 AA 1')");
             return c().lastInsertRowid();
         },
         [&](qint64 id) -> std::pair<ui::Form*, ui::Button*> {
             AVIS* w = noticeTypedOver(id);
             if (!w) return {};
             EXPECT_EQ(shownText(w->DtDatum), "") << "a date not stored shows none";
             return {w, w->BtnKyt};
         },
         "NoticeAtDeskB", "plate", "ARAÇ NİTELİĞİ", "SELECT quote(abfdatum) FROM Avis WHERE ID = ?",
         "SELECT quote(absender), lkwkennzeichen, brutkg FROM Avis WHERE ID = ?", "NULL|34 AA 1|250",
         "Kayıt İşlemi Tamamlandı."},
        {"contract",
         [&] {
             c().execute("INSERT INTO Tasima_Soz1 (Dok_No, Rev_No, From_, \"To\", Malzeme, Plaka) "
                         "VALUES ('D-9', '1', 'GÖNDEREN', 'ALICI', 'MAL', '34 AA 1')");
             return c().lastInsertRowid();
         },
         [&](qint64 id) -> std::pair<ui::Form*, ui::Button*> {
             YDTASIMASOZLESMESI* w = contractTypedOver(id);
             if (!w) return {};
             for (ui::DatePicker* d : {w->DTYyn, w->DTRev, w->DtYuk, w->DtTes})
                 EXPECT_EQ(shownText(d), "") << "a date not stored shows none";
             return {w, w->BtnKyt};
         },
         "ContractAtDeskB", "plate", "Aracın Plakası",
         "SELECT quote(tarih), quote(Rev_Tarih), quote(Yuk_Tarihi), quote(Tes_Tarihi) FROM Tasima_Soz1 WHERE ID = ?",
         "SELECT Plaka, Odeme, quote(Attn) FROM Tasima_Soz1 WHERE ID = ?", "34 AA 1|Vadeli|NULL",
         "Kayıt İşlemi Tamamlnadı."},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        const qint64 id = k.add();
        const QString noDates = rowsOf(k.datesSql, {id}).value(0);
        ASSERT_FALSE(noDates.isEmpty());
        ASSERT_TRUE(QString(noDates).remove(QStringLiteral("NULL")).remove(u'|').isEmpty()) << noDates.toStdString();

        auto [window, save] = k.openAndType(id);
        ASSERT_NE(save, nullptr);
        run(k.deskB, id, "unchanged");
        press(save);
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(k.saved)});
        EXPECT_EQ(rowsOf(k.datesSql, {id}).value(0), noDates) << "a date written that nobody typed";
        EXPECT_EQ(rowsOf(k.rowSql, {id}).value(0), QString::fromUtf8(k.rowAfter));

        // Loaded again, desk B changes another box: desk A is told of that box.
        std::tie(window, save) = k.openAndType(id);
        ASSERT_NE(save, nullptr);
        run(k.deskB, id, k.changeAtB);
        press(save);
        EXPECT_EQ(messages.texts(), QStringList{changedOnSave(QString::fromUtf8(k.toldOf))});
        EXPECT_EQ(rowsOf(k.datesSql, {id}).value(0), noDates);
        window->unload();
        keys::settle();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

}  // namespace
