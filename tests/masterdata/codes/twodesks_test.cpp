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
#include "masterdata/codes/store_units.h"
#include "core/elsewhere.h"
#include "support/platform/apperrors.h"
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
    std::optional<codes::store::Goods> g = codes::store::findGoods(b, code, &basis);
    if (!g) throw AppError(err::NoCurrentRecord, QStringLiteral("desk B found no goods %1").arg(code));
    const core::Values loaded = codes::store::goodsValues(*g);   // the window writes only what changed
    if (what == QLatin1String("row")) g->Mal_Bilgisi = QStringLiteral("başka bilgi");
    else if (what == QLatin1String("group")) g->Grubu = QStringLiteral("BAŞKA GRUP");
    codes::store::saveGoods(b, g->Mal_Kodu, *g, basis, nullptr, loaded);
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
    const core::Values loaded = codes::store::expenseTypeValues(*t);
    if (what == QLatin1String("row")) t->Masraf_Tanim = QStringLiteral("BAŞKA");
    codes::store::saveExpenseType(b, code, *t, basis, nullptr, loaded);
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
    const core::Values loaded = codes::store::cityValues(city->city);
    if (what == QLatin1String("row")) city->city.il = QStringLiteral("BAŞKA ŞEHİR");
    codes::store::saveCity(b, city->city, city->basis, loaded);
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
    const core::Values loaded = codes::store::unitValues(*u);
    if (what == QLatin1String("row")) u->CARPAN = 99;
    codes::store::saveUnit(b, *u, basis, loaded);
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
    e.distanceText = codes::store::routeDistanceText(r->MESAFE);
    e.loaded = codes::store::RouteEntry::Loaded{e.typeText, e.names, e.distanceText, r->codes};
    if (what == QLatin1String("row")) e.distanceText = QStringLiteral("2222");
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
        // A save offers the next type: the saved one is opened again.
        if (w->MsrfKod->text().isEmpty()) load(w, "3");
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
        // The city refused before is still typed: the pick asks, "Evet".
        if (w->hasUnsavedEdits()) messages.answer(ui::Answer::Yes);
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
        // The unit refused before is still typed: the pick asks, "Evet".
        if (w->hasUnsavedEdits()) messages.answer(ui::Answer::Yes);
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
        // The refused typing is dropped: "İptal" asks, "Evet".
        messages.answer(ui::Answer::Yes);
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

namespace {

// Every column of a row as stored (quote(): the type shows, '' apart from
// Null), `except` left out; `where` names the row.
QStringList storedRow(db::Connection& c, const QString& table, const QString& where, const QVariantList& params,
                      const QString& except = {}) {
    QStringList columns;
    c.each(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table), {},
           [&](const db::Row& r) { columns << r.text(0); });
    QStringList out;
    for (const QString& col : columns) {
        if (col.compare(except, Qt::CaseInsensitive) == 0) continue;
        out << col + QStringLiteral("=")
                   + c.scalar(QStringLiteral("SELECT quote(\"%1\") FROM %2 WHERE %3").arg(col, table, where), params)
                         .toString();
    }
    return out;
}

}  // namespace

// Goods an earlier build or another tool left (Nulls, a code with trailing
// blanks, a code in the other Turkish case): the code typed as the clerk reads
// it finds them; desk B saves them unchanged, then desk A types another
// description and saves, twice: saved, the code and every other column as
// stored. A new goods typed with that code is refused (3022), no second row.
TEST_F(StillSavesGoods, GoodsLeftByAnEarlierBuildAreFoundAndKeepWhatTheClerkDidNotTouch) {
    MALTANIM* w = openGoods();
    ASSERT_NE(w, nullptr);
    const struct {
        const char* left;
        QString stored;
        QString typed;
        QVariant info, group, unit;
    } cases[] = {
        {"every nullable column Null", "N1", "N1", QVariant(), QVariant(), QVariant()},
        {"a code with trailing blanks", "TB1  ", "TB1", "tel", "GRUP", "KG"},
        {"a code in the other Turkish case", "İPEK1", "ipek1", "ipek", "", "KG"},
        {"lower case with a blank, typed in upper case", "işçilik ", "İŞÇİLİK", "iş", " G ", QVariant()},
    };
    int reported = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.left);
        c().execute("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi, Grubu, Birim) VALUES (?, ?, ?, ?)",
                    {k.stored, k.info, k.group, k.unit});
        const QVariant rowid = c().scalar("SELECT rowid FROM Mal_Tanim_Yd WHERE Mal_Kodu = ?", {k.stored});
        const QStringList before = storedRow(c(), "Mal_Tanim_Yd", "rowid = ?", {rowid}, "Mal_Bilgisi");
        deskB().run("GoodsAtDeskB", "002", {k.typed, "unchanged"});
        EXPECT_EQ(storedRow(c(), "Mal_Tanim_Yd", "rowid = ?", {rowid}, "Mal_Bilgisi"), before)
            << "desk B's unchanged save wrote";
        loadByCode(w, k.typed);
        EXPECT_EQ(w->TxtMalBilg->text(), k.info.toString()) << "the goods are found";
        for (const char* typed : {"koli", "sandık"}) {
            keys::retype(w->TxtMalBilg, typed);
            messages.clear();
            keys::click(w->BtnKyt);
            keys::settle();
            EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
            EXPECT_EQ(c().scalar("SELECT Mal_Bilgisi FROM Mal_Tanim_Yd WHERE rowid = ?", {rowid}).toString(), typed);
            EXPECT_EQ(storedRow(c(), "Mal_Tanim_Yd", "rowid = ?", {rowid}, "Mal_Bilgisi"), before);
        }
        // The same code typed as a new goods: refused, no second row that prints the same.
        const int count = c().scalar("SELECT COUNT(*) FROM Mal_Tanim_Yd").toInt();
        messages.agreeToAll();
        keys::click(w->BtnYeni);
        keys::settle();
        keys::retype(w->TxtMalKod, k.typed);
        keys::retype(w->TxtMalBilg, "ikinci");
        keys::click(w->BtnKyt);
        keys::settle();
        EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM Mal_Tanim_Yd").toInt(), count);
        EXPECT_EQ(reportedNumbers().size(), ++reported);
        if (!reportedNumbers().isEmpty()) {
            EXPECT_EQ(reportedNumbers().last(), err::DuplicateKey);
        }
        keys::click(w->BtnYeni);
        keys::settle();
    }
}

// Goods loaded by their code typed in the other case: desk B changes their
// group; desk A's save is refused naming "Grubu", the box that changed.
TEST_F(TwoDesksGoods, AGroupChangedElsewhereIsNamedWhenTheCodeWasTypedInTheOtherCase) {
    MALTANIM* w = openGoods();
    ASSERT_NE(w, nullptr);
    addGoods("İPEK2", "ipek", "GRUP", "KG");
    loadByCode(w, "ipek2");
    ASSERT_EQ(w->TxtMalBilg->text(), "ipek");
    keys::retype(w->TxtMalBilg, "koli");
    deskB().run("GoodsAtDeskB", "002", {"İPEK2", "group"});
    const QStringList before = contentsOf(c());
    messages.clear();
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{core::changedElsewhere(QStringLiteral("Bu Kayıt"), QStringLiteral("Grubu"),
                                                                    core::Undone::Save, core::reopen(QStringLiteral("Kaydı")))});
    EXPECT_EQ(contentsOf(c()), before);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Expense types, cities, units and routes an earlier build or another tool
// left (Nulls, blanks around, a number stored as text, a country code that
// names no country): desk B saves each unchanged, then desk A picks it, types
// one change and saves: saved, and every column desk A did not touch reads as
// it was stored.
TEST_F(StillSavesCodes, CodesLeftByAnEarlierBuildKeepWhatTheClerkDidNotTouch) {
    // Expense types: desk A types another description.
    MASRAFTANIM* types = openExpenseTypes();
    ASSERT_NE(types, nullptr);
    for (const QVariant& name : {QVariant(), QVariant(" YOL ")}) {
        SCOPED_TRACE(name.isNull() ? "a Null description" : "a description with blanks around");
        const QString code = QString::number(codes::store::nextExpenseCode(c()));
        c().execute("INSERT INTO Masraf_Tanim_Yd (Masraf_Kod, Masraf_Tanim, Gider_Bilgisi) VALUES (?, ?, 'Araç Gideri')",
                    {code, name});
        const QStringList before = storedRow(c(), "Masraf_Tanim_Yd", "Masraf_Kod = ?", {code}, "Masraf_Tanim");
        const QStringList whole = storedRow(c(), "Masraf_Tanim_Yd", "Masraf_Kod = ?", {code});
        deskB().run("ExpenseTypeAtDeskB", "002", {code, "unchanged"});
        EXPECT_EQ(storedRow(c(), "Masraf_Tanim_Yd", "Masraf_Kod = ?", {code}), whole) << "desk B's unchanged save wrote";
        load(types, code);
        keys::retype(types->TxtMsrfBilg, "KÖPRÜ");
        messages.clear();
        keys::click(types->BtnKyt);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT Masraf_Tanim FROM Masraf_Tanim_Yd WHERE Masraf_Kod = %1").arg(code)),
                  QStringList{"KÖPRÜ"});
        EXPECT_EQ(storedRow(c(), "Masraf_Tanim_Yd", "Masraf_Kod = ?", {code}, "Masraf_Tanim"), before);
    }
    types->unload();
    keys::settle();

    // Cities: desk A types another name.
    SEHIRLER* cities = openCities();
    ASSERT_NE(cities, nullptr);
    const struct {
        const char* left;
        QVariant code, country;
    } cityCases[] = {
        {"a Null code", QVariant(), "0052"},
        {"a code with blanks around", " K9 ", "0052"},
        {"a country code that names no country", "K10", "0052 "},
    };
    int n = 0;
    for (const auto& k : cityCases) {
        SCOPED_TRACE(k.left);
        const QString name = QStringLiteral("KÖY%1").arg(++n);
        c().execute("INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES (?, ?, ?)", {k.country, name, k.code});
        const qint64 id = c().lastInsertRowid();
        const QStringList before = storedRow(c(), "Plk_Kod_Yi", "ID = ?", {id}, "il");
        deskB().run("CityAtDeskB", "002", {QString::number(id), "unchanged"});
        EXPECT_EQ(storedRow(c(), "Plk_Kod_Yi", "ID = ?", {id}, "il"), before) << "desk B's unchanged save wrote";
        cities->FILTRELE();
        clickRow(cities->GRID1, rowOf(cities->GRID1, name, 2));
        keys::retype(cities->TxtShr, QStringLiteral("KASABA%1").arg(n));
        messages.clear();
        keys::click(cities->BtnKyt);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT il FROM Plk_Kod_Yi WHERE ID = %1").arg(id)),
                  QStringList{QStringLiteral("KASABA%1").arg(n)});
        EXPECT_EQ(storedRow(c(), "Plk_Kod_Yi", "ID = ?", {id}, "il"), before);
    }
    cities->unload();
    keys::settle();

    // Units: desk A types another factor.
    const qint64 unit = addUnit("KUTU8", 2);
    c().execute("UPDATE BRM SET Birim = ' KUTU8 ' WHERE ID = ?", {unit});
    const QStringList unitBefore = storedRow(c(), "BRM", "ID = ?", {unit}, "CARPAN");
    deskB().run("UnitAtDeskB", "002", {QString::number(unit), "unchanged"});
    EXPECT_EQ(storedRow(c(), "BRM", "ID = ?", {unit}, "CARPAN"), unitBefore) << "desk B's unchanged save wrote";
    BRMTANIM* units = openUnits();
    ASSERT_NE(units, nullptr);
    clickRow(units->GRID1, rowOf(units->GRID1, " KUTU8 ", 1));
    keys::retype(units->TxtKg, "3");
    messages.clear();
    keys::click(units->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt Tamamlandı."});
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT CARPAN FROM BRM WHERE ID = %1").arg(unit)), QStringList{"3"});
    EXPECT_EQ(storedRow(c(), "BRM", "ID = ?", {unit}, "CARPAN"), unitBefore);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A route saved unchanged at desk B, then given another distance at desk A:
// only the distance is written (the type and the places are neither changed
// nor named in the statement: the column trigger below would refuse it).
TEST_F(StillSavesRoutes, ARouteSavedUnchangedElsewhereThenChangedWritesOnlyTheDistance) {
    GUZERGAHTANIM* w = openFinder();
    ASSERT_NE(w, nullptr);
    const qint64 id = routefixture::lineAddRoute(c(), "8 - Transit Taşımalar", "ALMANYA", "BERLİN", "FRANSA", "PARİS", 1100);
    const QStringList before = storedRow(c(), "Guzergah", "ID = ?", {id}, "MESAFE");
    deskB().run("RouteAtDeskB", "002", QStringList{QString::number(id), "unchanged"} + kRoutePlaces);
    EXPECT_EQ(storedRow(c(), "Guzergah", "ID = ?", {id}, "MESAFE"), before) << "desk B's unchanged save wrote";
    c().execute("CREATE TEMP TRIGGER route_columns_kept AFTER UPDATE OF Tasima_Tur, Yuk_Ulke, Yuk_Yeri, Bos_Ulke, "
                "Bos_Yeri ON Guzergah BEGIN SELECT RAISE(ABORT, 'a column the clerk did not touch was written'); END");
    YENIGUZERGAH* e = change(w, kRoutePlaces);
    ASSERT_NE(e, nullptr);
    keys::retype(e->Msf, "1500");
    messages.clear();
    keys::click(e->BtnKyt);
    keys::settle();
    c().execute("DROP TRIGGER route_columns_kept");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_TRUE(reportedNumbers().isEmpty());
    EXPECT_EQ(c().scalar("SELECT MESAFE FROM Guzergah WHERE ID = ?", {id}).toDouble(), 1500);
    EXPECT_EQ(storedRow(c(), "Guzergah", "ID = ?", {id}, "MESAFE"), before);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A city or a unit picked from the window's list after another desk deleted
// it: nothing was being saved, so the clerk is told it is gone and what to do,
// never "Kayıt Yapılmadı"; the list is read again without it.
TEST_F(TwoDesksCodes, PickingACityOrUnitDeletedElsewhereSaysItIsGone) {
    const QString gone = QStringLiteral("Bu Kayıt Başka Bir İş İstasyonunda Silinmiş. Lütfen Başka Bir Kayıt Seçiniz.");
    SEHIRLER* cities = openCities();
    ASSERT_NE(cities, nullptr);
    const qint64 city = addCity("KÖY", "K1");
    cities->FILTRELE();
    const int cityRow = rowOf(cities->GRID1, "KÖY", 2);
    deskB().run("CityAtDeskB", "002", {QString::number(city), "delete"});
    messages.clear();
    clickRow(cities->GRID1, cityRow);
    EXPECT_EQ(messages.texts(), QStringList{gone});
    EXPECT_TRUE(cities->TxtId->text().isEmpty());
    cities->unload();
    keys::settle();

    const qint64 unit = addUnit("KUTU7", 2);
    BRMTANIM* units = openUnits();
    ASSERT_NE(units, nullptr);
    const int unitRow = rowOf(units->GRID1, "KUTU7", 1);
    deskB().run("UnitAtDeskB", "002", {QString::number(unit), "delete"});
    messages.clear();
    clickRow(units->GRID1, unitRow);
    EXPECT_EQ(messages.texts(), QStringList{gone});
    EXPECT_TRUE(units->ID->text().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The length refusals of the expense type and the unit in the form of the
// rest: what happened and what to do, in Title Case; nothing written.
TEST_F(TwoDesksCodes, TooLongExpenseTypeAndUnitNamesAreRefusedSayingWhatToDo) {
    const QString longName(256, u'A');
    const int types = c().scalar("SELECT COUNT(*) FROM Masraf_Tanim_Yd").toInt();
    EXPECT_EQ(testerrors::failureOf(
                  [&] { codes::store::saveExpenseType(c(), std::nullopt, {0, longName, "Araç Gideri"}); },
                  err::ValidationRule),
              "Masraf Bilgisi 255 Karakterden Uzun. Kayıt Yapılmadı. Lütfen Masraf Bilgisini Kısaltınız.");
    EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM Masraf_Tanim_Yd").toInt(), types);
    const int units = c().scalar("SELECT COUNT(*) FROM BRM").toInt();
    EXPECT_EQ(testerrors::failureOf([&] { codes::store::saveUnit(c(), {0, longName, 1}, {}, {}); }, err::ValidationRule),
              "Birim Tanımı 255 Karakterden Uzun. Kayıt Yapılmadı. Lütfen Birim Tanımını Kısaltınız.");
    EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM BRM").toInt(), units);
}
