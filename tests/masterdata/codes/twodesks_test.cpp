// Two workstations on one company, desk B a process of its own under another
// clerk code: desk A has a goods or an expense type loaded and types another
// description; desk B loads the same row and saves it through the store as
// its window would (another description), saves it unchanged, or deletes it.
// A change or a delete at desk B refuses desk A's save with one message (the
// box that changed named; for a deleted code, to enter it again with "Yeni"),
// nothing written, the typing kept; an unchanged save refuses nothing.
#include <QApplication>

#include "codeswindows.h"
#include "goodswindows.h"
#include "company/store.h"
#include "masterdata/codes/store.h"
#include "masterdata/codes/store_cities.h"
#include "masterdata/codes/store_routes.h"
#include "routewindows.h"
#include "masterdata/codes/store_expenses.h"
#include "core/elsewhere.h"
#include "session/cardbasis.h"
#include "support/twodesks.h"
#include "support/windows/contents.h"

// Desk B's goods window: the goods of code args[0] loaded and saved as args[1]
// says: "unchanged", "row" (another description) or "delete".
DESK_B_ACTION(GoodsAtDeskB) {
    const QString code = args.at(0), what = args.at(1);
    if (what == QLatin1String("delete")) {
        codes::store::deleteGoods(b, code);
        return;
    }
    core::Basis basis;
    std::optional<codes::store::Goods> g = codes::store::goods(b, code, &basis);
    if (!g) throw AppError(err::NoCurrentRecord, QStringLiteral("desk B found no goods %1").arg(code));
    if (what == QLatin1String("row")) g->Mal_Bilgisi = QStringLiteral("başka bilgi");
    codes::store::saveGoods(b, code, *g, basis);
}

// Desk B's expense type window: the type of code args[0], as GoodsAtDeskB.
DESK_B_ACTION(ExpenseTypeAtDeskB) {
    const qint64 code = args.at(0).toLongLong();
    const QString what = args.at(1);
    if (what == QLatin1String("delete")) {
        codes::store::deleteExpenseType(b, code);
        return;
    }
    core::Basis basis;
    std::optional<codes::store::ExpenseType> t = codes::store::expenseType(b, code, &basis);
    if (!t) throw AppError(err::NoCurrentRecord, QStringLiteral("desk B found no type %1").arg(code));
    if (what == QLatin1String("row")) t->Masraf_Tanim = QStringLiteral("BAŞKA");
    codes::store::saveExpenseType(b, code, *t, basis);
}

// Desk B's city window: the city of ID args[0] picked and saved as args[1]
// says: "unchanged", "row" (another name) or "delete".
DESK_B_ACTION(CityAtDeskB) {
    const qint64 id = args.at(0).toLongLong();
    const QString what = args.at(1);
    if (what == QLatin1String("delete")) {
        b.execute(QStringLiteral("DELETE FROM Plk_Kod_Yi WHERE ID = ?"), {id});
        return;
    }
    std::optional<codes::store::StoredCity> city = codes::store::city(b, id);
    if (!city) throw AppError(err::NoCurrentRecord, QStringLiteral("desk B found no city %1").arg(id));
    if (what == QLatin1String("row")) city->city.il = QStringLiteral("BAŞKA ŞEHİR");
    codes::store::saveCity(b, city->city, city->basis);
}

// Desk B's unit window: the unit of ID args[0], as CityAtDeskB ("row": another factor).
DESK_B_ACTION(UnitAtDeskB) {
    const qint64 id = args.at(0).toLongLong();
    const QString what = args.at(1);
    if (what == QLatin1String("delete")) {
        company::store::deleteUnitRow(b, id);
        return;
    }
    core::Basis basis;
    std::optional<company::store::UnitRow> u = company::store::unitRow(b, id, basis);
    if (!u) throw AppError(err::NoCurrentRecord, QStringLiteral("desk B found no unit %1").arg(id));
    if (what == QLatin1String("row")) u->CARPAN = 99;
    company::store::saveUnitRow(b, *u, basis);
}

// Desk B's route change: the route of ID args[0] read as "Değiştir" reads it
// and saved as args[1] says: "unchanged", "row" (another distance) or "delete".
DESK_B_ACTION(RouteAtDeskB) {
    const qint64 id = args.at(0).toLongLong();
    const QString what = args.at(1);
    if (what == QLatin1String("delete")) {
        b.execute(QStringLiteral("DELETE FROM Guzergah WHERE ID = ?"), {id});
        return;
    }
    const std::optional<codes::store::StoredRoute> r = codes::store::route(b, id);
    if (!r) throw AppError(err::NoCurrentRecord, QStringLiteral("desk B found no route %1").arg(id));
    codes::store::RouteEntry e;
    e.ID = id;
    e.typeText = QString::number(r->Tasima_Tur.value_or(1));
    e.names = {args.at(2), args.at(3), args.at(4), args.at(5)};
    e.distanceText = what == QLatin1String("row") ? QStringLiteral("2222") : codes::store::routeDistanceText(r->MESAFE);
    codes::store::saveRoute(b, e, r->basis);
}


class TwoDesksGoods : public GoodsWindows {
protected:
    DeskBProcess deskB() { return DeskBProcess(folder.companyConnectionString(QStringLiteral("TEST"))); }
};

class TwoDesksCodes : public CodeTableWindows {
protected:
    DeskBProcess deskB() { return DeskBProcess(folder.companyConnectionString(QStringLiteral("TEST"))); }
    // A unit row and a city row as the windows' lists show them.
    qint64 addUnit(const QString& name, double factor) {
        c().execute("INSERT INTO BRM (Birim, CARPAN) VALUES (?, ?)", {name, factor});
        return c().lastInsertRowid();
    }
    qint64 addCity(const QString& name, const QString& code) {
        c().execute("INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES ('0052', ?, ?)", {name, code});
        return c().lastInsertRowid();
    }
    // As the type list hands a type over: both code boxes written, Enter.
    static void load(MASRAFTANIM* w, const QString& code) {
        w->MsrfKod->setText(code);
        w->TxtMsrfKod->setText(code);
        keys::focus(w->TxtMsrfKod);
        keys::press(Qt::Key_Return);
        keys::settle();
    }
};

using StillSavesGoods = TwoDesksGoods;
using StillSavesCodes = TwoDesksCodes;

struct CodesRefusal {
    const char* deskBDoes;
    QString message;
};
// What desk A is told when desk B changed the box `field` of the code (at a
// save, or at "Sil": `undone`) or deleted it (at a save: nothing to reopen).
QList<CodesRefusal> codesRefused(const QString& field, core::Undone undone = core::Undone::Save) {
    return {{"row", core::changedElsewhere(QStringLiteral("Bu Kayıt"), field, undone, core::reopen(QStringLiteral("Kaydı")))},
            {"delete", core::deletedElsewhere(QStringLiteral("Bu Kayıt"), core::Undone::Save, core::enterAnew())}};
}
// After a save refused over desk B's change of a box (`k` "row"), that box
// has the focus, wherever the clerk left it.
void expectFocusedWhenChanged(const CodesRefusal& k, QWidget* box) {
    if (QLatin1String(k.deskBDoes) == QLatin1String("row")) {
        EXPECT_EQ(QApplication::focusWidget(), box) << "the box that changed is focused";
    }
}
// The unit's refusals: desk B changes its factor ("Kg Karşılığı") or deletes it.
QList<CodesRefusal> unitRefused(core::Undone undone = core::Undone::Save) {
    return codesRefused(QStringLiteral("Kg Karşılığı"), undone);
}


TEST_F(TwoDesksGoods, TheGoodsAreNotSavedOverAChangeElsewhere) {
    MALTANIM* w = openGoods();
    ASSERT_NE(w, nullptr);
    int n = 0;
    for (const CodesRefusal& k : codesRefused("Mal Bilgisi")) {
        SCOPED_TRACE(k.deskBDoes);
        const QString code = QStringLiteral("M%1").arg(++n);
        addGoods(code, "tekstil", "GRUP", "KG");
        loadByCode(w, code);
        ASSERT_EQ(w->TxtMalBilg->text(), "tekstil");
        keys::retype(w->TxtMalBilg, "koli");
        keys::focus(w->TxtGrub);
        deskB().run("GoodsAtDeskB", "002", {code, k.deskBDoes});
        const QStringList before = contentsOf(c());
        messages.clear();
        keys::click(w->BtnKyt);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{k.message});
        EXPECT_EQ(contentsOf(c()), before) << "desk A wrote over desk B";
        EXPECT_EQ(w->TxtMalBilg->text(), "koli") << "the clerk's typing stays on screen";
        expectFocusedWhenChanged(k, w->TxtMalBilg);
        EXPECT_EQ(w->MalKod->text(), code);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        messages.agreeToAll();
        keys::click(w->BtnYeni);
        keys::settle();
    }
}

TEST_F(TwoDesksCodes, TheExpenseTypeIsNotSavedOverAChangeElsewhere) {
    MASRAFTANIM* w = openExpenseTypes();
    ASSERT_NE(w, nullptr);
    for (const CodesRefusal& k : codesRefused("Masraf Bilgisi")) {
        SCOPED_TRACE(k.deskBDoes);
        const QString code = QString::number(codes::store::nextExpenseCode(c()));
        c().execute("INSERT INTO Masraf_Tanim_Yd (Masraf_Kod, Masraf_Tanim, Gider_Bilgisi) VALUES (?, 'YOL', 'Araç Gideri')",
                    {code});
        load(w, code);
        ASSERT_EQ(w->TxtMsrfBilg->text(), "YOL");
        keys::retype(w->TxtMsrfBilg, "KÖPRÜ");
        keys::focus(w->CmbSnf);
        deskB().run("ExpenseTypeAtDeskB", "002", {code, k.deskBDoes});
        const QStringList before = contentsOf(c());
        messages.clear();
        keys::click(w->BtnKyt);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{k.message});
        EXPECT_EQ(contentsOf(c()), before) << "desk A wrote over desk B";
        EXPECT_EQ(w->TxtMsrfBilg->text(), "KÖPRÜ") << "the clerk's typing stays on screen";
        expectFocusedWhenChanged(k, w->TxtMsrfBilg);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        messages.agreeToAll();
        keys::click(w->BtnYeni);
        keys::settle();
    }
}

// An unchanged save at desk B under another clerk code refuses nothing, and
// desk A's card stands on what it saved: a second save goes through too.
TEST_F(StillSavesGoods, AfterAnUnchangedSaveElsewhere) {
    MALTANIM* w = openGoods();
    ASSERT_NE(w, nullptr);
    addGoods("M1", "tekstil", "GRUP", "KG");
    loadByCode(w, "M1");
    keys::retype(w->TxtMalBilg, "koli");
    deskB().run("GoodsAtDeskB", "002", {"M1", "unchanged"});
    for (const char* typed : {"koli", "sandık"}) {
        keys::retype(w->TxtMalBilg, typed);
        messages.clear();
        keys::click(w->BtnKyt);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_EQ(goodsRows(), QStringList{QStringLiteral("M1|%1|GRUP|KG").arg(typed)});
    }
}

TEST_F(StillSavesCodes, TheExpenseTypeAfterAnUnchangedSaveElsewhere) {
    MASRAFTANIM* w = openExpenseTypes();
    ASSERT_NE(w, nullptr);
    load(w, "3");
    ASSERT_EQ(w->TxtMsrfBilg->text(), "OTOYOL VE KÖPRÜ");
    deskB().run("ExpenseTypeAtDeskB", "002", {"3", "unchanged"});
    for (const char* typed : {"OTOYOL", "KÖPRÜ"}) {
        keys::retype(w->TxtMsrfBilg, typed);
        messages.clear();
        keys::click(w->BtnKyt);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_EQ(rowsOf("SELECT Masraf_Tanim FROM Masraf_Tanim_Yd WHERE Masraf_Kod = 3"), QStringList{typed});
    }
}

// The city window: desk B renames or deletes the picked city; desk A's save
// of another name is refused and writes nothing.
TEST_F(TwoDesksCodes, TheCityIsNotSavedOverAChangeElsewhere) {
    SEHIRLER* w = openCities();
    ASSERT_NE(w, nullptr);
    int n = 0;
    for (const CodesRefusal& k : codesRefused("Şehir Adı")) {
        SCOPED_TRACE(k.deskBDoes);
        const QString name = QStringLiteral("KÖY %1").arg(++n);
        const qint64 id = addCity(name, QStringLiteral("K%1").arg(n));
        w->FILTRELE();
        clickRow(w->GRID1, rowOf(w->GRID1, name, 2));
        ASSERT_EQ(w->TxtId->text(), QString::number(id));
        keys::retype(w->TxtShr, "KASABA");
        keys::focus(w->TxtKd);
        deskB().run("CityAtDeskB", "002", {QString::number(id), k.deskBDoes});
        const QStringList before = contentsOf(c());
        messages.clear();
        keys::click(w->BtnKyt);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{k.message});
        EXPECT_EQ(contentsOf(c()), before) << "desk A wrote over desk B";
        EXPECT_EQ(w->TxtShr->text(), "KASABA") << "the clerk's typing stays on screen";
        expectFocusedWhenChanged(k, w->TxtShr);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }
}

// The unit window: desk B changes the factor of the picked unit or deletes it.
TEST_F(TwoDesksCodes, TheUnitIsNotSavedOverAChangeElsewhere) {
    QList<qint64> ids;
    for (int n = 1; n <= 2; ++n) ids << addUnit(QStringLiteral("KOLİ%1").arg(n), 2);
    BRMTANIM* w = openUnits();
    ASSERT_NE(w, nullptr);
    int n = 0;
    for (const CodesRefusal& k : unitRefused()) {
        SCOPED_TRACE(k.deskBDoes);
        const QString name = QStringLiteral("KOLİ%1").arg(++n);
        const qint64 id = ids[n - 1];
        clickRow(w->GRID1, rowOf(w->GRID1, name, 1));
        ASSERT_EQ(w->ID->text(), QString::number(id));
        keys::retype(w->TxtKg, "3");
        keys::focus(w->TxtBrm);
        deskB().run("UnitAtDeskB", "002", {QString::number(id), k.deskBDoes});
        const QStringList before = contentsOf(c());
        messages.clear();
        keys::click(w->BtnKyt);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{k.message});
        EXPECT_EQ(contentsOf(c()), before) << "desk A wrote over desk B";
        EXPECT_EQ(w->TxtKg->text(), "3") << "the clerk's typing stays on screen";
        expectFocusedWhenChanged(k, w->TxtKg);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }
}

// A city and a unit saved unchanged at desk B under another clerk code: desk
// A's saves go through.
TEST_F(StillSavesCodes, TheCityAndTheUnitAfterAnUnchangedSaveElsewhere) {
    SEHIRLER* cities = openCities();
    ASSERT_NE(cities, nullptr);
    const qint64 city = addCity("KÖY", "K1");
    cities->FILTRELE();
    clickRow(cities->GRID1, rowOf(cities->GRID1, "KÖY", 2));
    keys::retype(cities->TxtShr, "KASABA");
    deskB().run("CityAtDeskB", "002", {QString::number(city), "unchanged"});
    messages.clear();
    keys::click(cities->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT il FROM Plk_Kod_Yi WHERE ID = %1").arg(city)), QStringList{"KASABA"});
    cities->unload();
    keys::settle();

    const qint64 unit = addUnit("KUTU9", 2);
    BRMTANIM* units = openUnits();
    ASSERT_NE(units, nullptr);
    clickRow(units->GRID1, rowOf(units->GRID1, "KUTU9", 1));
    deskB().run("UnitAtDeskB", "002", {QString::number(unit), "unchanged"});
    for (const char* factor : {"3", "4"}) {
        keys::retype(units->TxtKg, factor);
        messages.clear();
        keys::click(units->BtnKyt);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt Tamamlandı."});
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT CARPAN FROM BRM WHERE ID = %1").arg(unit)), QStringList{factor});
    }
}


class TwoDesksRoutes : public RouteWindows {
protected:
    TwoDesksRoutes() { logInWithRouteRights(1, 1); }
    DeskBProcess deskB() { return DeskBProcess(folder.companyConnectionString(QStringLiteral("TEST"))); }
    // The route of the four places found in the finder, "Değiştir" pressed.
    YENIGUZERGAH* change(GUZERGAHTANIM* w, const QStringList& four) {
        choose(w, four);
        keys::click(w->BtnDzn);
        keys::settle();
        return ui::forms().find<YENIGUZERGAH>();
    }
};
using StillSavesRoutes = TwoDesksRoutes;

const QStringList kRoutePlaces{"ALMANYA", "BERLİN", "FRANSA", "PARİS"};


// The route change: desk B saves another distance for the route or deletes it
// between "Değiştir" and desk A's save; desk A's save is refused.
TEST_F(TwoDesksRoutes, TheRouteIsNotSavedOverAChangeElsewhere) {
    GUZERGAHTANIM* w = openFinder();
    ASSERT_NE(w, nullptr);
    for (const CodesRefusal& k : codesRefused("Mesafe")) {
        SCOPED_TRACE(k.deskBDoes);
        const qint64 id = routefixture::lineAddRoute(c(), "8 - Transit Taşımalar", "ALMANYA", "BERLİN", "FRANSA",
                                                     "PARİS", 1100);
        YENIGUZERGAH* e = change(w, kRoutePlaces);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->TxtID->text(), QString::number(id));
        keys::retype(e->Msf, "1500");
        keys::focus(e->CmbTasTur);
        deskB().run("RouteAtDeskB", "002", QStringList{QString::number(id), k.deskBDoes} + kRoutePlaces);
        const QStringList before = contentsOf(c());
        messages.clear();
        keys::click(e->BtnKyt);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{k.message});
        EXPECT_EQ(contentsOf(c()), before) << "desk A wrote over desk B";
        ASSERT_TRUE(ui::forms().isLoaded<YENIGUZERGAH>());
        EXPECT_EQ(e->Msf->text(), "1500") << "the clerk's typing stays on screen";
        expectFocusedWhenChanged(k, e->Msf);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        e->unload();
        keys::settle();
        c().execute("DELETE FROM Guzergah");
    }
}

TEST_F(StillSavesRoutes, TheRouteAfterAnUnchangedSaveElsewhere) {
    GUZERGAHTANIM* w = openFinder();
    ASSERT_NE(w, nullptr);
    const qint64 id = routefixture::lineAddRoute(c(), "8 - Transit Taşımalar", "ALMANYA", "BERLİN", "FRANSA", "PARİS", 1100);
    YENIGUZERGAH* e = change(w, kRoutePlaces);
    ASSERT_NE(e, nullptr);
    keys::retype(e->Msf, "1500");
    deskB().run("RouteAtDeskB", "002", QStringList{QString::number(id), "unchanged"} + kRoutePlaces);
    messages.clear();
    keys::click(e->BtnKyt);
    keys::settle();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_FALSE(ui::forms().isLoaded<YENIGUZERGAH>());
    EXPECT_EQ(routes(), QStringList({QStringLiteral("%1|8|9001|501|9002|502|1500").arg(id)}));
}

namespace {
const QString kSilQuestion = QStringLiteral("Belirtilen Kayıt Silinecek. Devam Edilsin mi?");
const QString kSilDone = QStringLiteral("Silme İşlemi Tamamlandı.");
const QString kSilGone = QStringLiteral("Kayıt Bulunamadı.");

// "Sil" pressed and answered Yes.
void pressSil(ui::MessageScript& messages, ui::Button* sil) {
    messages.clear();
    messages.answer(ui::Answer::Yes);
    keys::click(sil);
    keys::settle();
}
}  // namespace

// "Sil" of the goods desk A loaded, after desk B changed them (refused with
// the message, nothing deleted; loaded again, deleted) or deleted them (not
// found, nothing written).
TEST_F(TwoDesksGoods, SilOfGoodsChangedOrDeletedAtAnotherDeskStandsOnWhatWasShown) {
    MALTANIM* w = openGoods();
    ASSERT_NE(w, nullptr);
    int n = 0;
    for (const CodesRefusal& k : codesRefused("Mal Bilgisi", core::Undone::Delete)) {
        SCOPED_TRACE(k.deskBDoes);
        const bool deleted = QLatin1String(k.deskBDoes) == QLatin1String("delete");
        const QString code = QStringLiteral("S%1").arg(++n);
        addGoods(code, "tekstil", "GRUP", "KG");
        loadByCode(w, code);
        ASSERT_EQ(w->MalKod->text(), code);
        deskB().run("GoodsAtDeskB", "002", {code, k.deskBDoes});
        const QStringList before = contentsOf(c());
        pressSil(messages, w->BtnSil);
        EXPECT_EQ(messages.texts(), QStringList({kSilQuestion, deleted ? kSilGone : k.message}));
        EXPECT_EQ(contentsOf(c()), before) << "nothing deleted";
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        if (deleted) continue;
        loadByCode(w, code);
        pressSil(messages, w->BtnSil);
        EXPECT_EQ(messages.texts(), QStringList({kSilQuestion, kSilDone}));
        EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM Mal_Tanim_Yd WHERE Mal_Kodu = ?", {code}).toInt(), 0);
    }
}

// The same for an expense type and for a unit (desk B: another name or factor, or a delete).
TEST_F(TwoDesksCodes, SilOfAnExpenseTypeOrUnitChangedOrDeletedAtAnotherDeskStandsOnWhatWasShown) {
    int n = 0;
    for (const bool unit : {false, true})
        for (const CodesRefusal& k : unit ? unitRefused(core::Undone::Delete) : codesRefused("Masraf Bilgisi", core::Undone::Delete)) {
            SCOPED_TRACE(std::string(unit ? "unit, " : "expense type, ") + k.deskBDoes);
            const bool deleted = QLatin1String(k.deskBDoes) == QLatin1String("delete");
            ui::forms().unloadAll();
            keys::settle();
            std::function<void()> loadIt;
            ui::Button* sil = nullptr;
            QString id, gone;
            if (unit) {
                const QString name = QStringLiteral("SANDIK%1").arg(++n);
                id = QString::number(addUnit(name, 2));
                BRMTANIM* w = openUnits();
                ASSERT_NE(w, nullptr);
                loadIt = [w, name] { clickRow(w->GRID1, rowOf(w->GRID1, name, 1)); };
                sil = w->BtnSil;
                gone = QStringLiteral("SELECT COUNT(*) FROM BRM WHERE ID = %1").arg(id);
            } else {
                id = QString::number(codes::store::nextExpenseCode(c()));
                c().execute("INSERT INTO Masraf_Tanim_Yd (Masraf_Kod, Masraf_Tanim, Gider_Bilgisi) VALUES (?, 'YOL', 'Araç Gideri')",
                            {id});
                MASRAFTANIM* w = openExpenseTypes();
                ASSERT_NE(w, nullptr);
                loadIt = [w, id] { load(w, id); };
                sil = w->BtnSil;
                gone = QStringLiteral("SELECT COUNT(*) FROM Masraf_Tanim_Yd WHERE Masraf_Kod = %1").arg(id);
            }
            loadIt();
            deskB().run(unit ? "UnitAtDeskB" : "ExpenseTypeAtDeskB", "002", {id, k.deskBDoes});
            const QStringList before = contentsOf(c());
            pressSil(messages, sil);
            EXPECT_EQ(messages.texts(), QStringList({kSilQuestion, deleted ? kSilGone : k.message}));
            EXPECT_EQ(contentsOf(c()), before) << "nothing deleted";
            EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
            if (deleted) continue;
            loadIt();
            pressSil(messages, sil);
            EXPECT_EQ(messages.texts(), QStringList({kSilQuestion, kSilDone}));
            EXPECT_EQ(rowsOf(gone), QStringList{"0"});
        }
}

// "Sil" still deletes goods, an expense type or a unit desk B saved unchanged
// under its clerk code; goods an earlier build left with Nulls too.
TEST_F(StillSavesGoods, SilDeletesGoodsNothingTheWindowShowsChanged) {
    MALTANIM* w = openGoods();
    ASSERT_NE(w, nullptr);
    for (const bool nulls : {false, true}) {
        SCOPED_TRACE(nulls ? "Nulls" : "texts");
        const QString code = nulls ? QStringLiteral("N1") : QStringLiteral("T1");
        addGoods(code, "tekstil", "GRUP", "KG");
        if (nulls) c().execute("UPDATE Mal_Tanim_Yd SET Mal_Bilgisi = NULL, Grubu = NULL WHERE Mal_Kodu = ?", {code});
        loadByCode(w, code);
        ASSERT_EQ(w->MalKod->text(), code);
        deskB().run("GoodsAtDeskB", "002", {code, "unchanged"});
        pressSil(messages, w->BtnSil);
        EXPECT_EQ(messages.texts(), QStringList({kSilQuestion, kSilDone}));
        EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM Mal_Tanim_Yd WHERE Mal_Kodu = ?", {code}).toInt(), 0);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }
}

TEST_F(StillSavesCodes, SilDeletesAnExpenseTypeOrUnitSavedUnchangedElsewhere) {
    MASRAFTANIM* types = openExpenseTypes();
    ASSERT_NE(types, nullptr);
    const QString code = QString::number(codes::store::nextExpenseCode(c()));
    c().execute("INSERT INTO Masraf_Tanim_Yd (Masraf_Kod, Masraf_Tanim, Gider_Bilgisi) VALUES (?, 'YOL', 'Araç Gideri')",
                {code});
    load(types, code);
    deskB().run("ExpenseTypeAtDeskB", "002", {code, "unchanged"});
    pressSil(messages, types->BtnSil);
    EXPECT_EQ(messages.texts(), QStringList({kSilQuestion, kSilDone}));
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT COUNT(*) FROM Masraf_Tanim_Yd WHERE Masraf_Kod = %1").arg(code)),
              QStringList{"0"});
    types->unload();
    keys::settle();

    const qint64 unit = addUnit("KUTU7", 2);
    BRMTANIM* units = openUnits();
    ASSERT_NE(units, nullptr);
    clickRow(units->GRID1, rowOf(units->GRID1, "KUTU7", 1));
    ASSERT_EQ(units->ID->text(), QString::number(unit));
    deskB().run("UnitAtDeskB", "002", {QString::number(unit), "unchanged"});
    pressSil(messages, units->BtnSil);
    EXPECT_EQ(messages.texts(), QStringList({kSilQuestion, kSilDone}));
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT COUNT(*) FROM BRM WHERE ID = %1").arg(unit)), QStringList{"0"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}
