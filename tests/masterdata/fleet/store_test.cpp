// The driver store without a window: saves and deletes over a fresh company
// database, the personnel codes, the list's search and the photo file.
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include "masterdata/fleet/store.h"
#include "platform/db/db.h"
#include "platform/db/observers.h"
#include "support/failureinjection.h"
#include "support/platform/apperrors.h"
#include "support/programfolder.h"

namespace {

namespace store = fleet::store;

// GoogleTest builds a new fixture for each test, so every test starts on a company database of its
// own and rows of one test never reach another. Tests can therefore count whole tables or read a
// column without a WHERE when they stored a single driver.
class DriverStore : public ::testing::Test {
protected:
    // The comma operator makes the company first and then yields its connection, so the reference
    // can be bound in the initializer list. Asked for in the other order, the company would not
    // exist yet.
    DriverStore() : c((folder.createCompany(QStringLiteral("ABC")), folder.company(QStringLiteral("ABC")))) {}

    QVariant value(const QString& sql, const QVariantList& params = {}) { return c.scalar(sql, params); }
    int count(const QString& sql, const QVariantList& params = {}) { return value(sql, params).toInt(); }
    // Inserts straight into the table, past saveDriver and its trimming. That is how a test gets a
    // row already marked deleted (sil 1) or a name that keeps its trailing blank.
    qint64 addDriver(const QString& name, int sil = 0, const QString& ev = {}, const QString& cep = {}) {
        c.execute(QStringLiteral("INSERT INTO Sofor_Yd (Ad_Soyad, Ev_Tel, Cep_Tel, Sil) VALUES (?, ?, ?, ?)"),
                  {name, ev, cep, sil});
        // Read straight after the insert: another insert on this connection would replace the
        // value.
        return c.lastInsertRowid();
    }
    // The caller picks the ID because the store's answers depend on it: nextPersonnelCode counts
    // on from the highest class 791 ID, and personnelCode takes the lowest one that fits the name.
    void addAccount(qint64 id, int cls, const QString& code, const QString& name) {
        c.execute(QStringLiteral("INSERT INTO Diger_Hs (ID, Ana_Hs, Grup_Kodu, Hesap_Kodu, Hesap_Adi, Hesap_Tur) "
                                 "VALUES (?, ?, '01', ?, ?, 'KC')"),
                  {id, cls, code, name});
    }
    // Each search runs twice, in one pass and in pages, so every case of the list test also checks
    // that paging neither drops, repeats nor reorders a row.
    QStringList searched(const QString& search) {
        QStringList out;
        store::eachDriver(c, search, [&](const store::ListRow& r) { out << r.Ad_Soyad; });
        // The picker's pages of two make the same list.
        QStringList paged;
        db::KeyPage page{0, 2};
        // The same page object goes into each call: the loop ends only because the call moves it
        // on and at last returns false. Five live drivers come as pages of 2, 2 and 1.
        while (store::eachDriverPage(c, search, page, [&](const store::ListRow& r) { paged << r.Ad_Soyad; })) {}
        EXPECT_EQ(paged, out) << search.toStdString();
        return out;
    }
    QString images() const { return folder.filePath(QStringLiteral("images")); }
    // Each test gives its pictures different colours, so their bytes differ and a byte comparison
    // tells which one was copied. EXPECT is used because ASSERT returns without a value, which
    // does not compile in a function that returns a QString.
    QString picture(const QString& name, const char* format, Qt::GlobalColor colour) {
        QImage img(8, 6, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(img.save(path, format));
        return path;
    }
    // A file that cannot be opened reads as empty, so a missing photo fails the comparison with a
    // source that has content.
    static QByteArray bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Hidden files are listed too, so a scratch copy whose name starts with a dot would show up as
    // a leftover. Sorting by name lets two listings be compared directly.
    QStringList imageFiles() const {
        return QDir(images()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Must stay declared before c: members are initialized in declaration order, and c is taken
    // from this folder.
    TestProgramFolder folder;
    db::Connection& c;
};

// The personnel account has to be asked for: a save with default options writes no class 791 row
// and returns an empty code.
store::SaveOptions withAccount() {
    store::SaveOptions o;
    o.personnelAccount = true;
    return o;
}

// The source is the full path of the chosen picture, the folder is where the store puts its copy.
// The account option keeps its default, so these saves touch no accounts.
store::SaveOptions withPhoto(const QString& source, const QString& folder) {
    store::SaveOptions o;
    o.photoSource = source;
    o.photoFolder = folder;
    return o;
}

// A driver with ID left at its default, so saving it inserts. Its values carry the edge cases:
// blanks around texts, a number without its date (Beynelmilel), and visa slots of which only the
// first and last are full, so a mix-up between slots would show.
store::Driver fullDriver() {
    store::Driver d;
    d.Ad_Soyad = QStringLiteral("  Ahmet Yılmaz ");
    d.Adres = QStringLiteral("Kadıköy ");
    d.Ev_Tel = QStringLiteral("0216 555 11 22");
    d.Cep_Tel = QStringLiteral("0532 111 22 33");
    d.NOTLAR = QStringLiteral("Gece sürmez");
    d.Adr_Ehliyet = QStringLiteral("ADR-1");
    d.Adr_Trh = QDate(2010, 1, 31);
    d.Pasaport_No = QStringLiteral("P 1234");
    d.Pasaport_Trh = QDate(2011, 2, 28);
    d.Vize = {QStringLiteral("V1"), {}, {}, {}, QStringLiteral("V5")};
    // Index n belongs to column n + 1: the 300 letters at index 1 go to Vize2_Ulke, where the
    // store keeps the first 255.
    d.Vize_Ulke = {QStringLiteral("ALMANYA"), QString(300, u'x'), {}, {}, QStringLiteral(" İTALYA ")};
    d.Vize_Tarihi = {QDate(2009, 5, 1), std::nullopt, std::nullopt, std::nullopt, QDate(2009, 6, 1)};
    d.Sag_Sigorta = QStringLiteral("S-9");
    d.Sag_Tarihi = QDate(2009, 7, 1);
    d.Beynelmilel = QStringLiteral("B-7");
    d.B_Tarihi = std::nullopt;
    d.PskDeg_No = QStringLiteral("PSK");
    d.PskDeg_Tarihi = QDate(2012, 12, 12);
    // 2.5 has an exact binary form, so it can be compared with EXPECT_EQ after the round trip.
    d.Prim_Oran = 2.5;
    return d;
}

// The row is checked twice, by plain SQL and through store::driver. A mistake made alike in
// writing and reading, such as two swapped columns, would pass the second check alone.
TEST_F(DriverStore, ANewDriverIsStoredTrimmedWithNullDatesAndReadBack) {
    const store::SaveResult r = store::saveDriver(c, fullDriver());
    ASSERT_GT(r.ID, 0);
    EXPECT_EQ(r.personnelCode, "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Diger_Hs WHERE Ana_Hs = 791"), 0);
    EXPECT_EQ(value("SELECT Ad_Soyad FROM Sofor_Yd WHERE ID = ?", {r.ID}).toString(), "Ahmet Yılmaz");
    // Dates are stored as ISO text, year first.
    EXPECT_EQ(value("SELECT Adr_Trh FROM Sofor_Yd").toString(), "2010-01-31");
    // A date that is not set must be stored as Null, not as an empty text.
    EXPECT_TRUE(db::isNull(value("SELECT B_Tarihi FROM Sofor_Yd")));
    EXPECT_TRUE(db::isNull(value("SELECT Vize2_Tarihi FROM Sofor_Yd")));
    EXPECT_TRUE(db::isNull(value("SELECT Foto_Path FROM Sofor_Yd")));
    EXPECT_EQ(value("SELECT LENGTH(Vize2_Ulke) FROM Sofor_Yd").toInt(), 255);
    EXPECT_EQ(value("SELECT Sil FROM Sofor_Yd").toInt(), 0);

    const std::optional<store::Driver> d = store::driver(c, r.ID);
    // ASSERT stops the test here, because the lines below dereference the optional.
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Adres, "Kadıköy");
    EXPECT_EQ(d->Pasaport_No, "P 1234");
    EXPECT_EQ(d->Pasaport_Trh, QDate(2011, 2, 28));
    EXPECT_EQ(d->Vize[0], "V1");
    EXPECT_EQ(d->Vize[4], "V5");
    EXPECT_EQ(d->Vize_Ulke[4], "İTALYA");
    EXPECT_EQ(d->Vize_Tarihi[4], QDate(2009, 6, 1));
    EXPECT_EQ(d->Vize_Tarihi[1], std::nullopt);
    EXPECT_EQ(d->Sag_Tarihi, QDate(2009, 7, 1));
    EXPECT_EQ(d->B_Tarihi, std::nullopt);
    EXPECT_EQ(d->PskDeg_Tarihi, QDate(2012, 12, 12));
    EXPECT_EQ(d->Prim_Oran, 2.5);
}

// Control characters are stripped from the name and the other one-line
// fields; the address and the notes keep their line breaks.
TEST_F(DriverStore, ControlCharactersAreNotStored) {
    store::Driver d = fullDriver();
    // The characters are removed, not replaced by a blank: the space in "Ali Veli" is the one
    // typed before "Veli", and "P\t9" below becomes "P9". QChar(0) in the middle also shows that
    // the name is not cut at a zero character.
    d.Ad_Soyad = QStringLiteral("Ali") + QChar(0) + QStringLiteral(" Veli\x01");
    d.Adres = QStringLiteral("Cad. 1\nKadıköy\x1b");
    // The carriage return and line feed stay, the delete character 0x7f goes.
    d.NOTLAR = QStringLiteral("not\r\nikinci\x7f");
    d.Pasaport_No = QStringLiteral("P\t9");
    const qint64 id = store::saveDriver(c, d).ID;
    // In SQL, joining with a Null gives Null, so this one comparison also fails if any of the four
    // columns was stored as Null.
    EXPECT_EQ(value("SELECT Ad_Soyad || '|' || Adres || '|' || NOTLAR || '|' || Pasaport_No FROM Sofor_Yd WHERE ID = ?",
                    {id}).toString(),
              QStringLiteral("Ali Veli|Cad. 1\nKadıköy|not\r\nikinci|P9"));
}

TEST_F(DriverStore, ASaveOverALoadedDriverRewritesItsRowAndClearsDatesOfHiddenPickers) {
    const qint64 id = store::saveDriver(c, fullDriver()).ID;
    // Written before the driver is loaded, so that what the save stands on agrees with the row.
    c.execute(QStringLiteral("UPDATE Sofor_Yd SET Foto_Path = '/home/a/foto.jpg' WHERE ID = ?"), {id});
    store::Driver d = *store::driver(c, id);
    d.Pasaport_No.clear();
    // An empty optional means "no date" and must overwrite the stored date with Null. Taken as
    // "not changed", it would leave the old date beside a cleared number.
    d.Pasaport_Trh = std::nullopt;
    d.Vize_Ulke[0].clear();
    d.Vize_Tarihi[0] = std::nullopt;
    d.Prim_Oran = 0;
    // Getting the same ID back, with still one row in the table, shows an update and not a second
    // insert.
    EXPECT_EQ(store::saveDriver(c, d).ID, id);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Sofor_Yd"), 1);
    EXPECT_TRUE(db::isNull(value("SELECT Pasaport_Trh FROM Sofor_Yd")));
    EXPECT_TRUE(db::isNull(value("SELECT Vize1_Tarihi FROM Sofor_Yd")));
    EXPECT_EQ(value("SELECT Prim_Oran FROM Sofor_Yd").toDouble(), 0.0);
    // Without a photo chosen the row keeps its Foto_Path.
    EXPECT_EQ(value("SELECT Foto_Path FROM Sofor_Yd").toString(), "/home/a/foto.jpg");
}

// Each case asks for the account as well, so a refusal that came after the account was written
// would show in the last count.
TEST_F(DriverStore, RefusedSavesWriteNothing) {
    // The only row in the table: it is the target of the second case and the baseline of all
    // three, so the count must stay 1 and the name unchanged.
    const qint64 deleted = addDriver(QStringLiteral("SİLİNMİŞ"), 1);
    // ID 0 stands for a new driver. A deleted and an unknown ID are refused with the same error
    // number; a name of blanks alone counts as missing.
    struct Case {
        const char* name;
        qint64 id;
        QString driverName;
        int number;
    } cases[] = {
        {"blank name", 0, QStringLiteral("   "), err::FieldCannotBeNull},
        {"deleted driver", deleted, QStringLiteral("YENİ AD"), err::ValidationRule},
        {"unknown driver", 999, QStringLiteral("YENİ AD"), err::ValidationRule},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        store::Driver d;
        d.ID = k.id;
        d.Ad_Soyad = k.driverName;
        testerrors::failureOf([&] { store::saveDriver(c, d, withAccount()); }, k.number);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Sofor_Yd"), 1);
        EXPECT_EQ(value("SELECT Ad_Soyad FROM Sofor_Yd").toString(), "SİLİNMİŞ");
        EXPECT_EQ(count("SELECT COUNT(*) FROM Diger_Hs WHERE Ana_Hs = 791"), 0);
    }
}

TEST_F(DriverStore, TheDriverAndHisPersonnelAccountAreOneUnit) {
    store::Driver d;
    d.Ad_Soyad = QStringLiteral(" Veli Kaya ");
    const store::SaveResult r = store::saveDriver(c, d, withAccount());
    // The company has no class 791 account yet, so numbering starts at 1.
    EXPECT_EQ(r.personnelCode, "0001");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Diger_Hs WHERE Ana_Hs = 791 AND Grup_Kodu = '01' AND Hesap_Kodu = '0001' "
                    "AND Hesap_Adi = 'Veli Kaya' AND Hesap_Tur = 'KC'"),
              1);

    // An account that cannot be written takes the driver with it.
    FailingWrites refused(c, {"Diger_Hs"}, 1, FailingWrites::Insert);
    // saveDriver also accepts temporaries, so it cannot write the new ID back into d. ID is still
    // unset here, and each further save of d inserts another driver.
    d.Ad_Soyad = QStringLiteral("Ali Can");
    EXPECT_THROW(store::saveDriver(c, d, withAccount()), AppError);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Sofor_Yd WHERE Ad_Soyad = 'Ali Can'"), 0);
    // Without the account the same driver is stored.
    store::saveDriver(c, d);
    // The injected failure is still in force but aims at Diger_Hs, which a save without an account
    // does not write.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Sofor_Yd WHERE Ad_Soyad = 'Ali Can'"), 1);
}

// The code follows the ID of the personnel row added last, padded to four
// digits, and is never one that an account of any class holds.
TEST_F(DriverStore, PersonnelCodesFollowTheLastPersonnelRowAndSkipCodesInUse) {
    // In the last case the highest class 791 ID is 31, so counting starts at 32. "0032" is held by
    // that very row and "0033" by class 600, which leaves "0034". ID 40 is higher but of another
    // class, so it does not move the start. Four digits are a minimum width: 9999 gives "10000".
    struct Case {
        const char* name;
        QList<std::tuple<qint64, int, QString>> accounts;   // ID, class, code
        QString expected;
    } cases[] = {
        {"no personnel row yet: only the cash accounts", {}, "0001"},
        {"last ID 8", {{8, 791, "0005"}}, "0009"},
        {"last ID 9", {{9, 791, "0006"}}, "0010"},
        {"last ID 99", {{99, 791, "0007"}}, "0100"},
        {"last ID 999", {{999, 791, "0008"}}, "1000"},
        {"past four digits", {{9999, 791, "0009"}}, "10000"},
        {"the last by ID, not by code", {{20, 791, "0900"}, {12, 791, "0950"}}, "0021"},
        {"code of another class in use", {{8, 791, "0001"}, {30, 320, "0009"}}, "0010"},
        {"several in use", {{8, 791, "0001"}, {30, 100, "0009"}, {31, 791, "0032"}, {40, 600, "0033"}}, "0034"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The cases share one database, so the accounts of the case before must go first. The
        // company's own cash accounts, up to ID 3, stay; the lowest ID a case adds is 8, so they
        // never collide.
        c.execute(QStringLiteral("DELETE FROM Diger_Hs WHERE ID > 3"));
        for (const auto& [id, cls, code] : k.accounts) addAccount(id, cls, code, QStringLiteral("X"));
        EXPECT_EQ(store::nextPersonnelCode(c), k.expected);
    }
}

TEST_F(DriverStore, DeletingMarksALiveDriverOnce) {
    const qint64 id = addDriver(QStringLiteral("Ahmet"));
    addAccount(10, 791, QStringLiteral("0001"), QStringLiteral("Ahmet"));
    // True means that this call marked a live row. The later calls return false, which lets a
    // caller tell a deletion from a driver that was already gone.
    EXPECT_TRUE(store::deleteDriver(c, id));
    EXPECT_EQ(value("SELECT Sil FROM Sofor_Yd WHERE ID = ?", {id}).toInt(), 1);
    // The row still exists with Sil = 1, but store::driver gives nothing for it.
    EXPECT_FALSE(store::driver(c, id));
    EXPECT_FALSE(store::deleteDriver(c, id));      // already deleted
    EXPECT_FALSE(store::deleteDriver(c, 12345));   // never stored
    // His personnel account stays.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Diger_Hs WHERE Hesap_Adi = 'Ahmet'"), 1);
}

TEST_F(DriverStore, ThePersonnelCodeOfANameIsTheFirstClass791Account) {
    addAccount(10, 320, QStringLiteral("320-1"), QStringLiteral("Ahmet"));
    // The name alone is not enough: the account of class 320 is passed over and the result is
    // empty.
    EXPECT_EQ(store::personnelCode(c, QStringLiteral("Ahmet")), std::nullopt);
    addAccount(12, 791, QStringLiteral("0012"), QStringLiteral("AHMET"));
    // Inserted after ID 12 but with the lower ID, so the expected "0011" shows that "first" means
    // by ID and not by time of insertion.
    addAccount(11, 791, QStringLiteral("0011"), QStringLiteral("Ahmet"));
    EXPECT_EQ(store::personnelCode(c, QStringLiteral("Ahmet")), QStringLiteral("0011"));
    c.execute(QStringLiteral("INSERT INTO Diger_Hs (ID, Ana_Hs, Hesap_Adi) VALUES (5, 791, 'Kodsuz')"));
    // An account without a code gives an empty string, which differs from nullopt, the answer when
    // there is no account at all.
    EXPECT_EQ(store::personnelCode(c, QStringLiteral("Kodsuz")), QString());
    // The name is bound: an apostrophe is part of it.
    addAccount(13, 791, QStringLiteral("0013"), QStringLiteral("O'Neil"));
    EXPECT_EQ(store::personnelCode(c, QStringLiteral("O'Neil")), QStringLiteral("0013"));
}

// The expected lists follow the order in which the rows were added, not the alphabet: "Şükrü"
// comes before "ALİ".
TEST_F(DriverStore, TheListSearchesLiveNamesOnly) {
    addDriver(QStringLiteral("Ahmet Yılmaz"), 0, QStringLiteral("0216 999"), QStringLiteral("0532 999"));
    addDriver(QStringLiteral("İSMAİL ÇELİK"));
    addDriver(QStringLiteral("Şükrü O'Brien"));
    // Marked deleted: "lma" would match this name too, yet only Ahmet may be found.
    addDriver(QStringLiteral("Mehmet Yılmaz"), 1);
    addDriver(QStringLiteral("ALİ 50% KAR"));
    addDriver(QStringLiteral("Veli Ak "));
    // The text is matched anywhere in the name, and wildcards in it keep their meaning. So "a%k"
    // needs an a with a k somewhere after it: "ALİ 50% KAR" is found through A and K, not through
    // its percent sign.
    struct Case {
        const char* name;
        QString search;
        QStringList expected;
    } cases[] = {
        {"empty: every live driver", "",
         {"Ahmet Yılmaz", "İSMAİL ÇELİK", "Şükrü O'Brien", "ALİ 50% KAR", "Veli Ak "}},
        {"anywhere in the name", "lma", {"Ahmet Yılmaz"}},
        {"telephones are not searched", "999", {}},
        {"Turkish letters in either case", "çelik", {"İSMAİL ÇELİK"}},
        {"dotted and dotless i alike", "ismail", {"İSMAİL ÇELİK"}},
        {"an apostrophe is searched for", "o'b", {"Şükrü O'Brien"}},
        {"% is a wildcard", "a%k", {"İSMAİL ÇELİK", "ALİ 50% KAR", "Veli Ak "}},
        {"_ is a wildcard", "v_l", {"Veli Ak "}},
        {"a trailing blank must stand in the name", "ak ", {"Veli Ak "}},
        {"no match", "zzz", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(searched(k.search), k.expected);
    }
    // The telephones cannot be searched for, but each list row still carries them.
    QStringList phones;
    store::eachDriver(c, QStringLiteral("Ahmet"), [&](const store::ListRow& r) { phones << r.Ev_Tel << r.Cep_Tel; });
    EXPECT_EQ(phones, (QStringList{"0216 999", "0532 999"}));
}

TEST_F(DriverStore, PhotoFileNamesAreSafe) {
    // A path separator or control character becomes one underscore each, and so does each dot in a
    // run: "../" turns into "___". A single leading dot stays but gets an underscore in front, so
    // the file is not hidden. An empty name still gives a usable one, "_.Jpg".
    struct Case {
        QString name;
        QString expected;
    } cases[] = {
        {" Ahmet Yılmaz ", "Ahmet Yılmaz.Jpg"},
        {"../../etc/passwd", "______etc_passwd.Jpg"},
        {"a\\b/c", "a_b_c.Jpg"},
        {QStringLiteral("x\ny\tz"), "x_y_z.Jpg"},
        {"...", "___.Jpg"}, {".gizli", "_.gizli.Jpg"},
        {"", "_.Jpg"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name.toStdString());
        const QString got = store::photoFileName(k.name);
        // These three rules hold whatever the exact name is: a separator or ".." in it could lead
        // out of the photo folder. They also catch a case added with a wrong expected value.
        EXPECT_FALSE(got.contains(u'/'));
        EXPECT_FALSE(got.contains(u'\\'));
        EXPECT_FALSE(got.contains(QStringLiteral("..")));
        EXPECT_EQ(got, k.expected);
    }
}

// The photo is in its place when the save commits: a program killed right
// after the commit has the driver with his photo. A commit that fails leaves
// the photo the row names, and no other file.
TEST_F(DriverStore, ThePhotoIsInPlaceWhenTheSaveCommits) {
    QDir().mkpath(images());
    // Takes a listing of the photo folder at every commit it is told of, so the test sees the
    // files as they stood at that moment and not after the save returned.
    struct AtCommit : db::WriteObserver {
        QString folder;
        QList<QStringList> inPlace;
        void committed(const QString&) override {
            inPlace << QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        }
    } watch;
    watch.folder = images();
    db::addWriteObserver(&watch);
    store::Driver d = fullDriver();
    d.Ad_Soyad = QStringLiteral("Ahmet Yılmaz");
    const QString chosen = picture(QStringLiteral("chosen.bmp"), "BMP", Qt::red);
    const qint64 id = store::saveDriver(c, d, withPhoto(chosen, images())).ID;
    // The observer is a local object registered by its address, so it has to be taken off before
    // it goes out of scope. Here that also keeps the later saves out of its list.
    db::removeWriteObserver(&watch);
    const QString named = value("SELECT Foto_Dosya FROM Sofor_Yd WHERE ID = ?", {id}).toString();
    // One listing means one commit, and one name in it means the photo already had its final name
    // with no scratch copy beside it. Had the file been moved after the commit, the listing would
    // be empty.
    EXPECT_EQ(watch.inPlace, QList<QStringList>{QStringList{named}});
    EXPECT_EQ(bytes(QDir(images()).filePath(named)), bytes(chosen));

    // The commit fails (a deferred check): the row and the new photo go, the old one stays.
    const int before = count("SELECT COUNT(*) FROM Sofor_Yd");
    const QString other = picture(QStringLiteral("other.jpg"), "JPG", Qt::blue);
    {
        // The block limits the failure to this one save. d has no ID, so the save inserts a second
        // driver, and the insert itself passes; the error comes only at the commit, when the new
        // photo is already in place and has to be taken away again.
        FailingCommits failing(c, {QStringLiteral("Sofor_Yd")}, FailingWrites::Insert);
        EXPECT_THROW(store::saveDriver(c, d, withPhoto(other, images())), AppError);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Sofor_Yd"), before);
    EXPECT_EQ(imageFiles(), QStringList{named});
    EXPECT_EQ(bytes(QDir(images()).filePath(named)), bytes(chosen));
}

// A photo is named by the driver's key and a mark of its save: two drivers of
// one name keep their own photos; another photo chosen gets a new file and the
// one before goes after the commit. A row saved before names its photo by the
// driver's name, which is still read.
TEST_F(DriverStore, AChosenPhotoIsCopiedUnderTheDriversKey) {
    QDir().mkpath(images());
    const QString red = picture(QStringLiteral("red.bmp"), "BMP", Qt::red);
    const QString green = picture(QStringLiteral("green.jpg"), "JPG", Qt::green);
    const QString blue = picture(QStringLiteral("blue.jpg"), "JPG", Qt::blue);
    store::Driver d = fullDriver();
    d.Ad_Soyad = QStringLiteral("Ahmet Yılmaz");
    const qint64 first = store::saveDriver(c, d, withPhoto(red, images())).ID;
    const qint64 second = store::saveDriver(c, d, withPhoto(green, images())).ID;
    ASSERT_NE(first, second);
    // Reads the driver afresh on each call, so the answer follows the row after every save. It is
    // empty for a driver who is deleted or unknown.
    const auto photoOf = [&](qint64 id) {
        const std::optional<store::Driver> stored = store::driver(c, id);
        return stored ? store::findPhoto(images(), *stored) : QString();
    };
    // The dash after the ID matters: without it the prefix for driver 1 would also fit a photo of
    // driver 12.
    EXPECT_TRUE(QFileInfo(photoOf(first)).fileName().startsWith(QStringLiteral("Sofor-%1-").arg(first)));
    EXPECT_EQ(bytes(photoOf(first)), bytes(red));
    EXPECT_EQ(bytes(photoOf(second)), bytes(green));
    // Foto_Path keeps the path of the file the user chose, not that of the copy.
    EXPECT_EQ(value("SELECT Foto_Path FROM Sofor_Yd WHERE ID = ?", {first}).toString(), red);
    EXPECT_EQ(imageFiles().size(), 2);

    // Remembered now, because after the next save photoOf gives the new file.
    const QString firstPhoto = photoOf(first);
    d.ID = first;
    // d was filled by hand and not loaded, so it takes the basis of the stored row to be saved
    // over it.
    d.basis = store::driver(c, first)->basis;
    store::saveDriver(c, d, withPhoto(blue, images()));
    EXPECT_NE(photoOf(first), firstPhoto);
    EXPECT_EQ(bytes(photoOf(first)), bytes(blue));
    EXPECT_FALSE(QFileInfo::exists(firstPhoto)) << "the photo before stayed";
    // Still two: one file was added and one removed.
    EXPECT_EQ(imageFiles().size(), 2);

    // A save that fails leaves the photo as it was and no scratch copy behind.
    const QStringList files = imageFiles();
    d.ID = second;
    // Has to be read before the row is marked deleted: afterwards store::driver returns nothing
    // and there would be no optional to dereference.
    d.basis = store::driver(c, second)->basis;
    c.execute(QStringLiteral("UPDATE Sofor_Yd SET Sil = 1 WHERE ID = ?"), {second});
    testerrors::failureOf([&] { store::saveDriver(c, d, withPhoto(red, images())); }, err::ValidationRule);
    EXPECT_EQ(imageFiles(), files);

    // A row of an older save: its photo under the name, found in any letter case.
    QFile older(QDir(images()).filePath(QStringLiteral("VELİ KAYA.JPG")));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("old");
    older.close();
    c.execute(QStringLiteral("INSERT INTO Sofor_Yd (Ad_Soyad, Foto_Path) VALUES ('Veli Kaya', 'C:\\foto.jpg')"));
    // The row has no Foto_Dosya, so the search goes by Ad_Soyad, and "Veli" must match "VELİ" with
    // its dotted capital. The result carries the file's own spelling; the path in Foto_Path is not
    // followed.
    EXPECT_EQ(photoOf(c.lastInsertRowid()), QDir(images()).filePath(QStringLiteral("VELİ KAYA.JPG")));

    // A chosen file that is gone stores nothing.
    store::Driver fresh;
    fresh.Ad_Soyad = QStringLiteral("Yeni");
    testerrors::failureOf(
        [&] { store::saveDriver(c, fresh, withPhoto(folder.filePath("yok.jpg"), images())); },
        err::FileNotFound);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Sofor_Yd WHERE Ad_Soyad = 'Yeni'"), 0);

    // The photo's rename must be undone when the commit fails, so it cannot join a caller's transaction.
    db::Transaction outer(c);
    // The red picture exists and the same driver is new and valid, so the open transaction is what
    // causes the refusal.
    testerrors::failureOf([&] { store::saveDriver(c, fresh, withPhoto(red, images())); },
                          err::InvalidProcedureCall);
}

}  // namespace
