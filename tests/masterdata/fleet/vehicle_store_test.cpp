// The vehicle store without a window: saves and deletes over a fresh company
// database, the in-use test behind the delete, the list and the read for the card.
#include <gtest/gtest.h>

#include "masterdata/fleet/store.h"
#include "platform/db/db.h"
#include "shipment/store_references.h"
#include "support/platform/apperrors.h"
#include "support/programfolder.h"

namespace {

namespace store = fleet::store;

// Drives saves, deletes, lists and reads of vehicles through one connection to a company database
// created anew for the test. The helpers plant rows with plain SQL, so a test can set up states
// without going through the store, such as deleted rows, odd flags or lines under a deleted
// header. The store function under test then runs on the same connection, and value() and count()
// read the tables back to show what was really written. Two tests open a second connection on the
// same file to play another desk holding the write lock.
class VehicleStore : public ::testing::Test {
protected:
    // The comma expression creates the company first and then yields its connection, since c is a
    // reference and must be bound in the initializer list.
    VehicleStore() : c((folder.createCompany(QStringLiteral("ABC")), folder.company(QStringLiteral("ABC")))) {}

    QVariant value(const QString& sql, const QVariantList& params = {}) { return c.scalar(sql, params); }
    // A null result reads as 0 through QVariant::toInt, so an expected 0 does not by itself tell a
    // null from a stored zero.
    int count(const QString& sql, const QVariantList& params = {}) { return value(sql, params).toInt(); }
    qint64 addDriver(const QString& name, int sil = 0) {
        c.execute(QStringLiteral("INSERT INTO Sofor_Yd (Ad_Soyad, Sil) VALUES (?, ?)"), {name, sil});
        return c.lastInsertRowid();
    }
    // Column names are joined into the statement while the values are bound. One pass fills all
    // three lists, which keeps them aligned: {Marka: "MAN", Sil: 1} gives (Plaka, Marka, Sil)
    // VALUES (?, ?, ?). Nothing is trimmed here, and "more" must not name Plaka, which is already
    // in the list.
    qint64 addVehicle(const QString& plate, const QVariantMap& more = {}) {
        QStringList names{QStringLiteral("Plaka")};
        QStringList marks{QStringLiteral("?")};
        QVariantList values{plate};
        for (auto it = more.begin(); it != more.end(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        c.execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (%1) VALUES (%2)").arg(names.join(", "), marks.join(", ")),
                  values);
        // To be read before the next insert on this connection, which would replace the number.
        return c.lastInsertRowid();
    }
    // A ledger header, live or deleted, and its number.
    qint64 addHeader(bool live) {
        // COALESCE makes the first number 1 on an empty ledger, where MAX gives NULL.
        const qint64 n = value(QStringLiteral("SELECT COALESCE(MAX(Kayit_No), 0) + 1 FROM Kayit")).toLongLong();
        c.execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Sil) VALUES (?, ?)"), {n, live ? 0 : 1});
        return n;
    }
    // The header is inserted while the argument list is built, so it exists before the line that
    // refers to it. Each call makes its own header, which lets one vehicle have live and deleted
    // lines side by side. A trailer of 0 stands for a line that names no second test vehicle.
    void addLoadLine(qint64 tractor, qint64 trailer, bool live) {
        c.execute(QStringLiteral("INSERT INTO Sefer_H_Yd (Kayit_No, Sefer_No, Arac_No, Arac_No2) VALUES (?, 1, ?, ?)"),
                  {addHeader(live), tractor, trailer});
    }
    void addExpense(qint64 vehicle, bool live) {
        c.execute(QStringLiteral("INSERT INTO Masraf_H_Yd (Kayit_No, Sefer_No, Arac_No) VALUES (?, 1, ?)"),
                  {addHeader(live), vehicle});
    }
    // Keeps the order in which the store hands over the rows, so comparing the result checks the
    // sorting as well as the matches.
    QStringList plates(const QString& search) {
        QStringList out;
        store::eachVehicle(c, search, [&](const store::VehicleListRow& r) { out << r.Plaka; });
        return out;
    }

    // Must stay declared before c: members are initialised in declaration order, and c is taken
    // from the folder.
    TestProgramFolder folder;
    db::Connection& c;
};

// A vehicle with padded texts, an overlong owner and documents in each mix of number and date, so
// one save exercises trimming, cutting and empty values together. ID and basis are left for the
// caller: a save over a stored row needs both.
store::Vehicle fullVehicle(qint64 driver) {
    store::Vehicle v;
    v.Plaka = QStringLiteral(" 34 AB 123 ");
    v.Marka = QStringLiteral("MERCEDES ");
    v.Model = QStringLiteral(" ACTROS");
    v.Tonaj = 40.5;
    // A space and 60 letters, to be stored as 50 characters. Ş takes two bytes in UTF-8, so a cut
    // counted in bytes would leave a different length.
    v.Sahibi = QStringLiteral(" ") + QString(60, u'Ş');
    v.Sofor_No = driver;
    v.Sirket_Araci = true;
    // The slot decides the column pair: 0 is stored in Uyg_No and Uyg_Tarihi, 3 in Kasko, 5 in
    // roder, 7 in Tako_Tuv, each with its date column. Slots not set here stay empty.
    v.documents[0] = {QStringLiteral("UY-1"), QDate(2010, 1, 2)};
    v.documents[3] = {QStringLiteral(" K-9 "), QDate(2011, 3, 4)};
    v.documents[5] = {QString(), QDate(2012, 5, 6)};   // no number: the caller's date is kept as given
    v.documents[7] = {QStringLiteral("TK"), std::nullopt};
    v.Tescil_Tarihi = QDate(2005, 6, 7);
    v.Dorse = true;
    return v;
}

TEST_F(VehicleStore, ANewVehicleIsStoredTrimmedWithItsOwnerCutAndReadBack) {
    const qint64 driver = addDriver(QStringLiteral("Ahmet Yılmaz"));
    const qint64 id = store::saveVehicle(c, fullVehicle(driver));
    EXPECT_GT(id, 0);
    // The whole row is tested in one WHERE, so a single wrong column turns the count from 1 to 0.
    // A missing document number is expected as an empty text, a missing date as NULL, and Karne_No
    // as NULL because the save does not write it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Arac_Tanim_Yd WHERE ID = ? AND Plaka = '34 AB 123' AND Marka = 'MERCEDES' "
                    "AND Model = 'ACTROS' AND Tonaj = 40.5 AND length(Sahibi) = 50 AND Sofor_No = ? AND "
                    "Sirket_Araci = 1 AND Uyg_No = 'UY-1' AND Uyg_Tarihi = '2010-01-02' AND Vize = '' AND "
                    "Vize_Tarihi IS NULL AND Kasko = 'K-9' AND Kasko_Tarihi = '2011-03-04' AND roder = '' AND "
                    "Roder_Tarihi = '2012-05-06' AND Tako_Tuv = 'TK' AND Tako_Tarihi IS NULL AND "
                    "Tescil_Tarihi = '2005-06-07' AND Dorse = 1 AND Sil = 0 AND Karne_No IS NULL",
                    {id, driver}),
              1);
    const std::optional<store::StoredVehicle> v = store::vehicle(c, id);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Plaka, "34 AB 123");
    EXPECT_EQ(v->driverName, "Ahmet Yılmaz");
    EXPECT_EQ(v->Tonaj, 40.5);
    EXPECT_EQ(v->Sofor_No, driver);
    EXPECT_EQ(v->Dorse, 1.0);
    EXPECT_EQ(v->documents[3].number, "K-9");
    EXPECT_EQ(v->documents[3].date, QDate(2011, 3, 4));
    EXPECT_EQ(v->documents[7].date, std::nullopt);
}

// A plate, make or document number with NUL or other control characters is
// stored without them, so the plate is found as typed without them.
TEST_F(VehicleStore, ControlCharactersAreNotStored) {
    store::Vehicle v = fullVehicle(addDriver(QStringLiteral("Ali")));
    // The NUL is added as a QChar between the parts, and the \x07 escape ends at the space after
    // it. With NUL, BEL, CR and LF dropped and the spaces kept, the plate becomes "34 AB 123".
    v.Plaka = QStringLiteral("34") + QChar(0) + QStringLiteral(" AB\x07 123\r\n");
    v.Marka = QStringLiteral("MAN\x1b");
    // The tab is dropped, not turned into a space, hence "UY1".
    v.documents[0].number = QStringLiteral("UY\t1");
    const qint64 id = store::saveVehicle(c, v);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Arac_Tanim_Yd WHERE ID = ? AND Plaka = '34 AB 123' AND Marka = 'MAN' "
                    "AND Uyg_No = 'UY1'", {id}),
              1);
}

TEST_F(VehicleStore, ASaveOverAStoredVehicleRewritesItAndKeepsWhatTheCardNeverWrites) {
    const qint64 id = addVehicle(QStringLiteral("06 X 1"), {{"Karne_No", "KR-1"}, {"Karne_Tarihi", "2009-01-01"}});
    store::Vehicle v = fullVehicle(7);
    v.ID = id;
    // The basis comes from a read of the stored row and travels with the ID. A save that names an
    // ID without it is refused, as RefusedSavesWriteNothing shows.
    v.basis = store::vehicle(c, id)->basis;
    v.Dorse = false;
    v.Sirket_Araci = false;
    EXPECT_EQ(store::saveVehicle(c, v), id);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Arac_Tanim_Yd"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Arac_Tanim_Yd WHERE ID = ? AND Plaka = '34 AB 123' AND Dorse = 0 AND "
                    "Sirket_Araci = 0 AND Karne_No = 'KR-1' AND Karne_Tarihi = '2009-01-01'",
                    {id}),
              1);
    // The same plate again is a further vehicle.
    v.ID = 0;
    // ID 0 alone makes this an insert, though v still carries the basis of the row loaded before.
    EXPECT_NE(store::saveVehicle(c, v), id);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Arac_Tanim_Yd WHERE Plaka = '34 AB 123'"), 2);
}

TEST_F(VehicleStore, RefusedSavesWriteNothing) {
    const qint64 gone = addVehicle(QStringLiteral("GONE"), {{"Sil", 1}});
    store::Vehicle blank = fullVehicle(1);
    // Spaces only: trimmed, nothing is left, so it is refused like a missing plate.
    blank.Plaka = QStringLiteral("   ");
    store::Vehicle deleted = fullVehicle(1);
    deleted.ID = gone;
    store::Vehicle missing = fullVehicle(1);
    missing.ID = gone + 100;
    testerrors::failureOf([&] { store::saveVehicle(c, blank); }, err::FieldCannotBeNull);
    // Neither was loaded: the card stands on nothing, refused as changed elsewhere.
    testerrors::failureOf([&] { store::saveVehicle(c, deleted); }, err::ValidationRule);
    testerrors::failureOf([&] { store::saveVehicle(c, missing); }, err::ValidationRule);
    // The planted row is still the only one, so none of the three refused saves fell back to an
    // insert.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Arac_Tanim_Yd"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Arac_Tanim_Yd WHERE Plaka = 'GONE' AND Sil = 1"), 1);
}

// The delete refuses a vehicle that a live shipment line carries as tractor or
// trailer, or a live expense row carries; lines under deleted headers do not count.
TEST_F(VehicleStore, TheDeleteRefusesAVehicleInUseAndMarksAnyOther) {
    // "use" receives the vehicle to delete and a bystander, and plants the references between
    // them; "refused" is the answer expected from both the in-use test and the delete.
    struct Case {
        const char* name;
        std::function<void(qint64 id, qint64 other)> use;
        bool refused;
    } cases[] = {
        {"unused", [](qint64, qint64) {}, false},
        {"tractor of a live line", [this](qint64 id, qint64 o) { addLoadLine(id, o, true); }, true},
        {"trailer of a live line", [this](qint64 id, qint64 o) { addLoadLine(o, id, true); }, true},
        {"vehicle of a live expense", [this](qint64 id, qint64) { addExpense(id, true); }, true},
        {"only under deleted headers",
         [this](qint64 id, qint64 o) {
             addLoadLine(id, o, false);
             addLoadLine(o, id, false);
             addExpense(id, false);
         },
         false},
        {"other vehicles' use", [this](qint64, qint64 o) { addLoadLine(o, 0, true); }, false},
    };
    // All cases share one database and their rows pile up. Fresh vehicles in each round keep the
    // references of earlier cases from counting against the next.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const qint64 id = addVehicle(QStringLiteral("DEL"));
        const qint64 other = addVehicle(QStringLiteral("OTHER"));
        k.use(id, other);
        EXPECT_EQ(shipment::store::vehicleInUse(c, id), k.refused);
        if (k.refused) {
            testerrors::failureOf([&] { store::deleteVehicle(c, id); }, err::IntegrityViolation);
            EXPECT_EQ(count("SELECT Sil FROM Arac_Tanim_Yd WHERE ID = ?", {id}), 0);
        } else {
            EXPECT_TRUE(store::deleteVehicle(c, id));
            EXPECT_EQ(count("SELECT Sil FROM Arac_Tanim_Yd WHERE ID = ?", {id}), 1);
            // Gone already: nothing to delete.
            EXPECT_FALSE(store::deleteVehicle(c, id));
        }
        EXPECT_EQ(count("SELECT Sil FROM Arac_Tanim_Yd WHERE ID = ?", {other}), 0);
    }
    EXPECT_FALSE(store::deleteVehicle(c, 999));
}

// While another workstation saves (holds the write lock), a vehicle in use is
// refused at once with its own words, nothing marked: the refusal writes
// nothing, so the clerk is not kept waiting for the lock to be told. A delete
// that would write still waits its turn; the lock held past the wait, it is
// refused as locked, nothing marked either.
TEST_F(VehicleStore, AVehicleInUseIsRefusedWithoutWaitingForAnotherDesksSave) {
    const qint64 used = addVehicle(QStringLiteral("USED"));
    const qint64 unused = addVehicle(QStringLiteral("FREE"));
    addExpense(used, true);
    // The wait and the hooks are set through free functions, not on this connection, so the old
    // value is kept to be put back at the end.
    const int wait = db::writeLockWait();
    db::setWriteLockWait(300);
    bool waited = false;
    // Latches: once a wait has been reported, a later call with false does not clear it.
    db::setWriteLockWaitingHook([&](bool waiting) { waited = waited || waiting; });
    auto deskB = db::Connection::openSeparate(c.path());
    // The open transaction with its uncommitted update is what holds the write lock until the
    // rollback below.
    deskB->begin();
    deskB->execute(QStringLiteral("UPDATE Arac_Tanim_Yd SET Marka = 'B' WHERE ID = ?"), {unused});

    // The vehicle in use goes first, while "waited" is still false; the delete after it is the one
    // expected to set it.
    const QString said = testerrors::failureOf([&] { store::deleteVehicle(c, used); }, err::IntegrityViolation);
    EXPECT_EQ(said, QStringLiteral("Araç Hesabına Sevkiyat verisi işlenmiş.Silinemez."));
    EXPECT_FALSE(waited) << "the refusal waited for the other desk's lock";
    testerrors::failureOf([&] { store::deleteVehicle(c, unused); }, err::RecordLocked);
    EXPECT_TRUE(waited);

    deskB->rollback();
    // The hook refers to a local variable, so it must be removed before the test returns.
    db::setWriteLockWaitingHook({});
    db::setWriteLockWait(wait);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Arac_Tanim_Yd WHERE Sil = 0 AND ID IN (?, ?)", {used, unused}), 2);
    EXPECT_TRUE(store::deleteVehicle(c, unused));
}

// Another desk's save that takes the vehicle into use is still open when the
// delete reads: the read lets the delete through to the writers' line, and
// under the lock, once that save is committed, the vehicle is asked again and
// refused. Nothing is marked.
TEST_F(VehicleStore, AVehicleTakenIntoUseWhileTheDeleteWaitsIsRefusedUnderTheLock) {
    const qint64 vehicle = addVehicle(QStringLiteral("LATE"));
    auto deskB = db::Connection::openSeparate(c.path());
    deskB->begin();
    // The header and expense are written through desk B's connection, not with addExpense, which
    // would write through c and leave nothing uncommitted for the delete to miss.
    const qint64 header =
        deskB->scalar(QStringLiteral("SELECT COALESCE(MAX(Kayit_No), 0) + 1 FROM Kayit")).toLongLong();
    deskB->execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Sil) VALUES (?, 0)"), {header});
    deskB->execute(QStringLiteral("INSERT INTO Masraf_H_Yd (Kayit_No, Sefer_No, Arac_No) VALUES (?, 1, ?)"),
                   {header, vehicle});
    bool committed = false;
    db::setWriteQueuedHook([&] {
        // Guards against a second call, since the transaction can be committed just once.
        if (committed) return;
        committed = true;
        deskB->commit();   // desk B's save ends while the delete waits in line behind it
    });

    const QString said = testerrors::failureOf([&] { store::deleteVehicle(c, vehicle); }, err::IntegrityViolation);
    db::setWriteQueuedHook({});
    EXPECT_TRUE(committed) << "the delete did not wait in line behind desk B";
    EXPECT_EQ(said, QStringLiteral("Araç Hesabına Sevkiyat verisi işlenmiş.Silinemez."));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Arac_Tanim_Yd WHERE Sil = 0 AND ID = ?", {vehicle}), 1);
}

TEST_F(VehicleStore, TheListSearchesPlateMakeAndModelOfLiveVehiclesInPlateOrder) {
    const qint64 ali = addDriver(QStringLiteral("Ali"));
    // A deleted driver, whose name the list is still expected to show beside his vehicle.
    const qint64 gone = addDriver(QStringLiteral("Eski Şoför"), 1);
    addVehicle(QStringLiteral("34 ŞA 1"), {{"Marka", "VOLVO"}, {"Model", "FH"}, {"Sofor_No", ali}});
    addVehicle(QStringLiteral("34 SA 2"), {{"Marka", "MAN"}, {"Model", "TGX"}, {"Sofor_No", gone}});
    addVehicle(QStringLiteral("06 O'K 3"), {{"Marka", "SCANİA"}, {"Model", "R 450"}});
    addVehicle(QStringLiteral("34 CA 4"), {{"Marka", "VOLVO"}, {"Sil", 1}});
    EXPECT_EQ(plates(QString()), (QStringList{"06 O'K 3", "34 SA 2", "34 ŞA 1"}));
    struct Case {
        const char* search;
        QStringList expected;
    } cases[] = {
        {"şa", {"34 ŞA 1"}},          {"volvo", {"34 ŞA 1"}},        {"tgx", {"34 SA 2"}},
        {"scania", {"06 O'K 3"}},     {"o'k", {"06 O'K 3"}},         {"34%1", {"34 ŞA 1"}},
        {"CA", {"06 O'K 3"}},         {"4 ", {"34 SA 2", "34 ŞA 1"}},
    };
    for (const Case& k : cases) EXPECT_EQ(plates(QString::fromUtf8(k.search)), k.expected) << k.search;
    QStringList drivers;
    store::eachVehicle(c, QString(), [&](const store::VehicleListRow& r) { drivers << r.Ad_Soyad; });
    EXPECT_EQ(drivers, (QStringList{"", "Eski Şoför", "Ali"}));
}

TEST_F(VehicleStore, OwnersAndDriverNamesAreReadAsTheCardNeedsThem) {
    addVehicle(QStringLiteral("A"), {{"Sahibi", "Kaya Nakliyat"}});
    addVehicle(QStringLiteral("B"), {{"Sahibi", "Kaya Nakliyat"}});
    addVehicle(QStringLiteral("C"), {{"Sahibi", ""}});
    addVehicle(QStringLiteral("D"));
    addVehicle(QStringLiteral("E"), {{"Sahibi", "Silinmiş Sahip"}, {"Sil", 1}});
    addVehicle(QStringLiteral("F"), {{"Sahibi", "Öz Taşımacılık"}});
    QStringList owners;
    store::eachOwner(c, [&](const QString& o) { owners << o; });
    // Sorted here so that the test does not depend on the order in which owners are delivered.
    owners.sort();
    EXPECT_EQ(owners, (QStringList{"Kaya Nakliyat", "Öz Taşımacılık"}));

    const qint64 first = addDriver(QStringLiteral("Ali Veli"));
    const qint64 second = addDriver(QStringLiteral("Ali Veli"));
    addDriver(QStringLiteral("Şükrü O'Brien"), 1);
    const qint64 live = addDriver(QStringLiteral("Şükrü O'Brien"));
    // Two live drivers share the name, and the one added first is returned, whatever the case
    // typed.
    EXPECT_EQ(store::liveDriverNamed(c, QStringLiteral("ali veli")), first);
    EXPECT_EQ(store::liveDriverNamed(c, QStringLiteral("Şükrü O'Brien")), live);
    EXPECT_EQ(store::liveDriverNamed(c, QStringLiteral("Ali")), std::nullopt);
    // Asks about this very ID, so the second namesake is confirmed although a search by name gives
    // the first.
    EXPECT_TRUE(store::isLiveDriverNamed(c, second, QStringLiteral("Ali Veli")));
    EXPECT_FALSE(store::isLiveDriverNamed(c, second, QStringLiteral("Ali")));
    c.execute(QStringLiteral("UPDATE Sofor_Yd SET Sil = 1 WHERE ID = ?"), {second});
    EXPECT_FALSE(store::isLiveDriverNamed(c, second, QStringLiteral("Ali Veli")));
}

TEST_F(VehicleStore, TheReadKeepsNullsApartAndSeesNoDeletedVehicle) {
    const qint64 bare = addVehicle(QStringLiteral("BARE"));
    // Flags outside 0 and 1 and a driver number with no driver behind it: the read must return the
    // numbers as stored, with an empty driver name.
    const qint64 odd = addVehicle(QStringLiteral("ODD"), {{"Sirket_Araci", -1}, {"Dorse", 2}, {"Sofor_No", 99}});
    const qint64 deleted = addVehicle(QStringLiteral("DELETED"), {{"Sil", 1}});
    const std::optional<store::StoredVehicle> b = store::vehicle(c, bare);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Tonaj, std::nullopt);
    EXPECT_EQ(b->Sofor_No, std::nullopt);
    EXPECT_EQ(b->Sirket_Araci, std::nullopt);
    EXPECT_EQ(b->Dorse, std::nullopt);
    EXPECT_EQ(b->Tescil_Tarihi, std::nullopt);
    // Unlike the numbers and dates, a NULL text is read as empty, not kept apart.
    EXPECT_EQ(b->Marka, "");
    const std::optional<store::StoredVehicle> o = store::vehicle(c, odd);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->Sirket_Araci, -1.0);
    EXPECT_EQ(o->Dorse, 2.0);
    EXPECT_EQ(o->Sofor_No, 99);
    EXPECT_EQ(o->driverName, "");
    EXPECT_FALSE(store::vehicle(c, deleted));
}

}  // namespace
