// Two workstations on one company, desk B a process of its own under clerk
// "002": desk A has a driver or a vehicle loaded in its card and types a
// change; desk B loads the same record and saves it through the store as its
// card would (another field, another document row), saves it unchanged,
// deletes it, or (a vehicle) writes its carnet as the carnet window does.
// Where desk B changed what the card shows or writes, desk A's save is refused
// with one message naming the box that changed (or, for a deleted record, to
// enter it again with "Yeni"), before any question; nothing is written and the
// typing stays on the card; otherwise desk A's save goes through.
#include "masterdata/fleet/ARACLIST.h"
#include "masterdata/fleet/ARACTANIM.h"
#include "masterdata/fleet/store.h"
#include "core/elsewhere.h"
#include "support/twodesks.h"
#include "support/windows/contents.h"
#include "vehiclecard.h"

// Desk B's driver card: the driver of ID args[0] loaded and saved as args[1]
// says: "unchanged", "row" (another mobile number), "document" (another
// passport number), or "delete".
DESK_B_ACTION(DriverAtDeskB) {
    const qint64 id = args.at(0).toLongLong();
    const QString what = args.at(1);
    if (what == QLatin1String("delete")) {
        fleet::store::deleteDriver(b, id);
        return;
    }
    std::optional<fleet::store::Driver> d = fleet::store::driver(b, id);
    if (!d) throw AppError(err::NoCurrentRecord, QStringLiteral("desk B found no driver %1").arg(id));
    d->loaded = fleet::store::driverValues(*d);   // as the card loaded it: its save writes only what changed
    if (what == QLatin1String("row")) d->Cep_Tel = QStringLiteral("0555 9");
    else if (what == QLatin1String("document")) d->Pasaport_No = QStringLiteral("P-77");
    else if (what != QLatin1String("unchanged"))
        throw AppError(err::InvalidProcedureCall, QStringLiteral("desk B cannot %1").arg(what));
    fleet::store::saveDriver(b, *d);
}

// Desk B's vehicle card: the vehicle of ID args[0] loaded and saved as
// args[1] says: "unchanged", "row" (another make), "document" (another
// insurance number), "delete", or "carnet" (the carnet window's columns).
DESK_B_ACTION(VehicleAtDeskB) {
    const qint64 id = args.at(0).toLongLong();
    const QString what = args.at(1);
    if (what == QLatin1String("delete")) {
        fleet::store::deleteVehicle(b, id);
        return;
    }
    if (what == QLatin1String("carnet")) {
        b.execute(QStringLiteral("UPDATE Arac_Tanim_Yd SET Karne_No = 'K-5', Karne_Tarihi = '2009-06-01' WHERE ID = ?"),
                  {id});
        return;
    }
    const std::optional<fleet::store::StoredVehicle> s = fleet::store::vehicle(b, id);
    if (!s) throw AppError(err::NoCurrentRecord, QStringLiteral("desk B found no vehicle %1").arg(id));
    fleet::store::Vehicle v;
    v.ID = s->ID;
    v.Plaka = s->Plaka;
    v.Marka = s->Marka;
    v.Model = s->Model;
    v.Tonaj = s->Tonaj.value_or(0);
    v.Sahibi = s->Sahibi;
    v.Sofor_No = s->Sofor_No.value_or(0);
    v.Sirket_Araci = s->Sirket_Araci.value_or(0) == 1;
    v.documents = s->documents;
    v.Tescil_Tarihi = s->Tescil_Tarihi;
    v.Dorse = s->Dorse.value_or(0) == 1;
    v.basis = s->basis;
    v.loaded = fleet::store::vehicleValues(v);   // as the card loaded it: its save writes only what changed
    if (what == QLatin1String("row")) v.Marka = QStringLiteral("VOLVO");
    else if (what == QLatin1String("document")) v.documents[2].number = QStringLiteral("TRF-9");
    else if (what != QLatin1String("unchanged"))
        throw AppError(err::InvalidProcedureCall, QStringLiteral("desk B cannot %1").arg(what));
    fleet::store::saveVehicle(b, v);
}


class TwoDesks : public VehicleTest {
protected:
    // What desk A is told: the card changed at the box `field` (at a save, or
    // at "Sil": `undone`), or deleted (at a save: to enter it again).
    static QString changed(const QString& field, core::Undone undone = core::Undone::Save) {
        return core::changedElsewhere(QStringLiteral("Bu Kart"), field, undone, core::reopen(QStringLiteral("Kartı")));
    }
    static QString deleted() {
        return core::deletedElsewhere(QStringLiteral("Bu Kart"), core::Undone::Save, core::enterAnew());
    }
    DeskBProcess deskB() { return DeskBProcess(folder.companyConnectionString(QStringLiteral("TEST"))); }

    // Stored as the cards store them.
    qint64 storedDriver(const QString& name) {
        fleet::store::Driver d;
        d.Ad_Soyad = name;
        d.Ev_Tel = QStringLiteral("0212 1");
        d.Cep_Tel = QStringLiteral("0533 2");
        d.Pasaport_No = QStringLiteral("P-9");
        d.Pasaport_Trh = QDate(2010, 1, 1);
        d.Prim_Oran = 0;
        return fleet::store::saveDriver(db(), d).ID;
    }
    qint64 storedVehicle(const QString& plate, qint64 driver) {
        fleet::store::Vehicle v;
        v.Plaka = plate;
        v.Marka = QStringLiteral("MAN");
        v.Model = QStringLiteral("TGX");
        v.Tonaj = 20;
        v.Sofor_No = driver;
        v.Sirket_Araci = true;
        v.documents[2] = {QStringLiteral("TRF-1"), QDate(2010, 1, 1)};
        return fleet::store::saveVehicle(db(), v);
    }
    // The driver loaded at desk A and another home number typed, as a clerk does.
    void loadDriverAndType(SOFORTANIM* w, qint64 id) {
        FleetTest::load(w, id);
        keys::settle();
        ASSERT_EQ(w->TxtEvTel->text(), "0212 1");
        keys::retype(w->TxtEvTel, "0216 7");
    }
    void saveDriverCard(SOFORTANIM* w) {
        messages.clear();
        messages.answer(ui::Answer::No);   // "Personel Kaydı Yapılsın mı?"
        keys::click(w->BtnKyt);
        keys::settle();
    }
    void loadVehicleAndType(ARACTANIM* w, qint64 id) {
        load(w, id);
        if (ARACLIST* list = ui::forms().find<ARACLIST>()) list->unload();
        keys::settle();
        keys::retype(w->TxtMdl, "TGS");
    }
};


// The driver card: desk B changes a field or a document row of the driver,
// or deletes him; desk A's save is refused and writes nothing.
TEST_F(TwoDesks, TheDriverCardIsNotSavedOverAChangeElsewhere) {
    SOFORTANIM* w = open();
    ASSERT_NE(w, nullptr);
    const struct {
        const char* deskBDoes;
        QString message;
    } cases[] = {{"row", changed("Cep Tel.No.")}, {"document", changed("Pasaport No.")}, {"delete", deleted()}};
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.deskBDoes);
        const qint64 id = storedDriver(QStringLiteral("Şoför %1").arg(++n));
        loadDriverAndType(w, id);
        deskB().run("DriverAtDeskB", "002", {QString::number(id), k.deskBDoes});
        const QStringList before = contentsOf(db());
        messages.clear();
        keys::click(w->BtnKyt);   // no question comes before the refusal
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{k.message}) << "refused before the personnel account is asked for";
        EXPECT_EQ(contentsOf(db()), before) << "desk A wrote over desk B";
        EXPECT_EQ(w->TxtEvTel->text(), "0216 7") << "the clerk's typing stays on the card";
        EXPECT_EQ(w->KytNo->text(), QString::number(id));
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        w->ClearDriverCard();
    }
}

// The vehicle card: desk B changes a field or a document row, or deletes the
// vehicle; desk A's save is refused and writes nothing.
TEST_F(TwoDesks, TheVehicleCardIsNotSavedOverAChangeElsewhere) {
    const qint64 driver = storedDriver(QStringLiteral("Ali Veli"));
    ARACTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    const struct {
        const char* deskBDoes;
        QString message;
    } cases[] = {{"row", changed("Marka")}, {"document", changed("Trafik Sigortası")}, {"delete", deleted()}};
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.deskBDoes);
        const qint64 id = storedVehicle(QStringLiteral("34 AA %1").arg(++n), driver);
        loadVehicleAndType(w, id);
        deskB().run("VehicleAtDeskB", "002", {QString::number(id), k.deskBDoes});
        const QStringList before = contentsOf(db());
        messages.clear();
        keys::click(w->BtnKyt);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{k.message});
        EXPECT_EQ(contentsOf(db()), before) << "desk A wrote over desk B";
        EXPECT_EQ(w->TxtMdl->text(), "TGS") << "the clerk's typing stays on the card";
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        w->NewVehicle();
    }
}

using StillSaves = TwoDesks;

// Desk B saves the driver or the vehicle exactly as it loaded it, under its
// own clerk code, or writes the vehicle's carnet (which the card neither shows
// nor writes): desk A's save goes through, twice in a row.
TEST_F(StillSaves, TheCardsAfterAnUnchangedSaveOrACarnetElsewhere) {
    const qint64 id = storedDriver(QStringLiteral("Ali Veli"));
    SOFORTANIM* driverCard = open();
    ASSERT_NE(driverCard, nullptr);
    loadDriverAndType(driverCard, id);
    deskB().run("DriverAtDeskB", "002", {QString::number(id), "unchanged"});
    saveDriverCard(driverCard);
    EXPECT_EQ(messages.texts(), (QStringList{"Personel Kaydı Yapılsın mı?", "Kayıt İşlemi Tamamlandı"}));
    EXPECT_EQ(value("SELECT Ev_Tel FROM Sofor_Yd WHERE ID = ?", {id}).toString(), "0216 7");
    driverCard->unload();
    keys::settle();

    ARACTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    for (const char* deskBDoes : {"unchanged", "carnet"}) {
        SCOPED_TRACE(deskBDoes);
        const qint64 vehicle = storedVehicle(QStringLiteral("34 BB %1").arg(deskBDoes), id);
        loadVehicleAndType(w, vehicle);
        deskB().run("VehicleAtDeskB", "002", {QString::number(vehicle), deskBDoes});
        messages.clear();
        keys::click(w->BtnKyt);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_EQ(value("SELECT Model FROM Arac_Tanim_Yd WHERE ID = ?", {vehicle}).toString(), "TGS");
        // The card now stands on what it saved: a second save goes through.
        keys::retype(w->TxtMdl, "TGL");
        messages.clear();
        keys::click(w->BtnKyt);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_EQ(value("SELECT Model FROM Arac_Tanim_Yd WHERE ID = ?", {vehicle}).toString(), "TGL");
        w->NewVehicle();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

namespace {

// "Sil" on the driver card (vehicle false) or the vehicle card, the record
// loaded: the question answered Yes, and what was said after it.
struct FleetSil {
    bool vehicle;
    QString question() const {
        return vehicle ? QStringLiteral("Belirtilen Kayıt Silinecek. Devam Edilsin mi?")
                       : QStringLiteral("Belirtilen Şoför Bilgisi Silinecektir. Devam Edilsin mi?");
    }
    QString done() const { return vehicle ? QStringLiteral("Silme İşlemi Tamamlandı.") : QStringLiteral("Silme İşlemi Tamamlandı"); }
    QString gone() const { return vehicle ? QStringLiteral("Kayıt Bulunamadı.") : QStringLiteral("Kayıt Bulunamadı"); }
    QString table() const { return vehicle ? QStringLiteral("Arac_Tanim_Yd") : QStringLiteral("Sofor_Yd"); }
};

}  // namespace

// "Sil" of a driver or a vehicle desk B changed (a field, a document row) since
// desk A loaded it: refused with the message, nothing deleted; loaded again,
// "Sil" deletes it. One desk B deleted is not found, nothing written.
TEST_F(TwoDesks, SilOfADriverOrVehicleChangedOrDeletedAtAnotherDeskStandsOnWhatWasShown) {
    const qint64 driver = storedDriver(QStringLiteral("Ali Veli"));
    int n = 0;
    for (const bool vehicle : {false, true})
        for (const char* deskBDoes : {"row", "document", "delete"}) {
            const FleetSil sil{vehicle};
            SCOPED_TRACE(std::string(vehicle ? "vehicle, " : "driver, ") + deskBDoes);
            ui::forms().unloadAll();
            keys::settle();
            ui::Button* button = nullptr;
            std::function<void()> loadIt;
            qint64 id = 0;
            if (vehicle) {
                id = storedVehicle(QStringLiteral("34 CC %1").arg(++n), driver);
                ARACTANIM* w = openCard();
                ASSERT_NE(w, nullptr);
                loadIt = [this, w, id] {
                    load(w, id);
                    if (ARACLIST* list = ui::forms().find<ARACLIST>()) list->unload();
                    keys::settle();
                };
                button = w->BtnSil;
            } else {
                id = storedDriver(QStringLiteral("Şoför S%1").arg(++n));
                SOFORTANIM* w = open();
                ASSERT_NE(w, nullptr);
                loadIt = [w, id] {
                    FleetTest::load(w, id);
                    keys::settle();
                };
                button = w->BtnSil;
            }
            loadIt();
            deskB().run(vehicle ? "VehicleAtDeskB" : "DriverAtDeskB", "002", {QString::number(id), deskBDoes});
            const bool deleted = QLatin1String(deskBDoes) == QLatin1String("delete");
            const QStringList before = contentsOf(db());
            messages.clear();
            messages.answer(ui::Answer::Yes);
            keys::click(button);
            keys::settle();
            const QString box = QLatin1String(deskBDoes) == QLatin1String("row")
                                    ? (vehicle ? QStringLiteral("Marka") : QStringLiteral("Cep Tel.No."))
                                    : (vehicle ? QStringLiteral("Trafik Sigortası") : QStringLiteral("Pasaport No."));
            EXPECT_EQ(messages.texts(),
                      QStringList({sil.question(), deleted ? sil.gone() : changed(box, core::Undone::Delete)}));
            EXPECT_EQ(contentsOf(db()), before) << "nothing deleted";
            EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
            if (deleted) continue;

            loadIt();
            messages.clear();
            messages.answer(ui::Answer::Yes);
            keys::click(button);
            keys::settle();
            EXPECT_EQ(messages.texts(), QStringList({sil.question(), sil.done()}));
            EXPECT_EQ(value(QStringLiteral("SELECT Sil FROM %1 WHERE ID = ?").arg(sil.table()), {id}).toInt(), 1);
            EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        }
}

// "Sil" still deletes a driver or a vehicle nothing the card shows changed in:
// desk B saved it unchanged, or wrote the vehicle's carnet; or an earlier
// build left its texts Null (saved unchanged at desk B, they read "").
TEST_F(StillSaves, SilDeletesADriverOrVehicleNothingTheCardShowsChanged) {
    const qint64 driver = storedDriver(QStringLiteral("Ali Veli"));
    const struct {
        bool vehicle;
        const char* deskBDoes;
        bool nulls;
    } cases[] = {
        {false, "unchanged", false}, {false, "unchanged", true},
        {true, "unchanged", false},  {true, "carnet", false}, {true, "unchanged", true},
    };
    int n = 0;
    for (const auto& k : cases) {
        const FleetSil sil{k.vehicle};
        SCOPED_TRACE(std::string(k.vehicle ? "vehicle, " : "driver, ") + k.deskBDoes + (k.nulls ? ", Nulls" : ""));
        ui::forms().unloadAll();
        keys::settle();
        ui::Button* button = nullptr;
        qint64 id = 0;
        if (k.vehicle) {
            id = storedVehicle(QStringLiteral("34 DD %1").arg(++n), driver);
            if (k.nulls) db().execute("UPDATE Arac_Tanim_Yd SET Marka = NULL, Sahibi = NULL, Vize = NULL WHERE ID = ?", {id});
            ARACTANIM* w = openCard();
            ASSERT_NE(w, nullptr);
            load(w, id);
            if (ARACLIST* list = ui::forms().find<ARACLIST>()) list->unload();
            keys::settle();
            button = w->BtnSil;
        } else {
            id = storedDriver(QStringLiteral("Şoför T%1").arg(++n));
            if (k.nulls) db().execute("UPDATE Sofor_Yd SET Adres = NULL, NOTLAR = NULL, Vize1 = NULL WHERE ID = ?", {id});
            SOFORTANIM* w = open();
            ASSERT_NE(w, nullptr);
            FleetTest::load(w, id);
            keys::settle();
            button = w->BtnSil;
        }
        deskB().run(k.vehicle ? "VehicleAtDeskB" : "DriverAtDeskB", "002", {QString::number(id), k.deskBDoes});
        messages.clear();
        messages.answer(ui::Answer::Yes);
        keys::click(button);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList({sil.question(), sil.done()}));
        EXPECT_EQ(value(QStringLiteral("SELECT Sil FROM %1 WHERE ID = ?").arg(sil.table()), {id}).toInt(), 1);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }
}

namespace {

// Every column of a row as stored (quote(): the type shows, '' apart from Null).
QStringList storedRow(db::Connection& c, const QString& table, qint64 id, const QString& except) {
    QStringList columns;
    c.each(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table), {},
           [&](const db::Row& r) { columns << r.text(0); });
    QStringList out;
    for (const QString& col : columns) {
        if (col.compare(except, Qt::CaseInsensitive) == 0) continue;
        out << col + QStringLiteral("=")
                   + c.scalar(QStringLiteral("SELECT quote(\"%1\") FROM %2 WHERE ID = ?").arg(col, table), {id}).toString();
    }
    return out;
}

}  // namespace

// A record an earlier build or another tool left: every nullable column Null,
// dates stored as '' or with a time of day, texts with blanks around. Desk B
// saves it unchanged, then desk A types one change on its card and saves:
// saved, and every column desk A did not touch reads as it was stored (a Null
// registration date the card shows as the working day stays Null).
TEST_F(StillSaves, ARecordLeftByAnEarlierBuildKeepsWhatTheClerkDidNotTouch) {
    const qint64 driver = storedDriver(QStringLiteral("Ali Veli"));
    const struct {
        const char* left;
        QVariantMap vehicle;   // besides the plate
        QVariantMap driver;    // besides the name
    } cases[] = {
        {"every nullable column Null", {}, {}},
        {"dates ''",
         {{"Tescil_Tarihi", ""}, {"Uyg_No", "U-1"}, {"Uyg_Tarihi", ""}, {"Trf_Tarihi", ""}, {"Sofor_No", driver}},
         {{"Pasaport_No", "P-1"}, {"Pasaport_Trh", ""}, {"Vize1", "V-1"}, {"Vize1_Ulke", "ALMANYA"},
          {"Vize1_Tarihi", ""}, {"Adr_Trh", ""}}},
        {"dates with a time of day",
         {{"Tescil_Tarihi", "2010-03-04 00:00:00"}, {"Kasko", "K-1"}, {"Kasko_Tarihi", "2010-03-04 00:00:00"},
          {"Tonaj", 20}, {"Dorse", 0}},
         {{"Sag_Sigorta", "S-1"}, {"Sag_Tarihi", "2010-03-04 00:00:00"}, {"PskDeg_Tarihi", "2010-03-04 00:00:00"},
          {"Prim_Oran", 5}}},
        {"texts with blanks around",
         {{"Marka", " MAN  "}, {"Sahibi", "Ahmet "}, {"Vize", " VZ-1 "}, {"Vize_Tarihi", "2011-01-02"}},
         {{"Adres", " Gemlik yolu 3 "}, {"Beynelmilel", "B-1 "}, {"B_Tarihi", "2011-01-02"}}},
    };
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.left);
        ++n;
        // The vehicle card: desk B unchanged, desk A types another model.
        QVariantMap vehicleColumns = k.vehicle;
        const qint64 vehicle = addVehicle(QStringLiteral("34 LB %1 ").arg(n), vehicleColumns);
        const QStringList vehicleBefore = storedRow(db(), "Arac_Tanim_Yd", vehicle, "Model");
        deskB().run("VehicleAtDeskB", "002", {QString::number(vehicle), "unchanged"});
        EXPECT_EQ(storedRow(db(), "Arac_Tanim_Yd", vehicle, "Model"), vehicleBefore) << "desk B's unchanged save wrote";
        ARACTANIM* w = openCard();
        ASSERT_NE(w, nullptr);
        loadVehicleAndType(w, vehicle);
        messages.clear();
        keys::click(w->BtnKyt);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_EQ(value("SELECT Model FROM Arac_Tanim_Yd WHERE ID = ?", {vehicle}).toString(), "TGS");
        EXPECT_EQ(storedRow(db(), "Arac_Tanim_Yd", vehicle, "Model"), vehicleBefore);
        w->NewVehicle();
        w->unload();
        keys::settle();

        // The driver card: desk B unchanged, desk A types another home number.
        QVariantMap driverColumns = k.driver;
        driverColumns.insert(QStringLiteral("Ad_Soyad"), QStringLiteral("Şoför L%1").arg(n));
        const qint64 id = addDriver(driverColumns);
        const QStringList driverBefore = storedRow(db(), "Sofor_Yd", id, "Ev_Tel");
        deskB().run("DriverAtDeskB", "002", {QString::number(id), "unchanged"});
        EXPECT_EQ(storedRow(db(), "Sofor_Yd", id, "Ev_Tel"), driverBefore) << "desk B's unchanged save wrote";
        SOFORTANIM* card = open();
        ASSERT_NE(card, nullptr);
        FleetTest::load(card, id);
        keys::settle();
        keys::retype(card->TxtEvTel, "0216 7");
        saveDriverCard(card);
        EXPECT_EQ(messages.texts(), (QStringList{"Personel Kaydı Yapılsın mı?", "Kayıt İşlemi Tamamlandı"}));
        EXPECT_EQ(value("SELECT Ev_Tel FROM Sofor_Yd WHERE ID = ?", {id}).toString(), "0216 7");
        EXPECT_EQ(storedRow(db(), "Sofor_Yd", id, "Ev_Tel"), driverBefore);
        card->unload();
        keys::settle();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}
