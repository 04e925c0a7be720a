// The delivery-address store without windows: the first address made from the
// card with the back-fill of the account's load lines, the entry window's save
// with its checks and generated codes, the delete; rows read back with plain SQL.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "masterdata/codes/store_addresses.h"
#include "platform/db/db.h"

#include "support/failureinjection.h"
#include "support/platform/apperrors.h"
#include "support/programfolder.h"

namespace {

namespace addrstore = codes::store;
using addrstore::AddressRefusal;

class AddressStore : public ::testing::Test {
protected:
    AddressStore() : c((folder.createCompany(QStringLiteral("ABC")), folder.company(QStringLiteral("ABC")))) {
        c.execute(QStringLiteral("INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES ('0049', 'ALMANYA', 0), "
                                 "('0033', 'FRANSA', 0), ('9001', 'KAPIKULE', 1)"));
        c.execute(QStringLiteral("INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES ('0049', 'MÜNİH', '501'), "
                                 "('0049', 'KÖLN', '502'), ('0033', 'PARİS', '601'), ('0033', 'KÖLN', '602'), "
                                 "('9001', 'EDİRNE GÜMRÜK', '701')"));
    }

    void card(const QString& mid1, const QVariant& adres, const QVariant& sehir, const QVariant& ulke, int sil = 0) {
        c.execute(QStringLiteral("INSERT INTO Hesaplar (MID1, UNVAN, Adres, Sehir, Ulke, Sil) VALUES (?, ?, ?, ?, ?, ?)"),
                  {mid1, QStringLiteral("FİRMA ") + mid1, adres, sehir, ulke, sil});
    }
    void address(const QString& mid1, const QString& code) {
        c.execute(QStringLiteral("INSERT INTO Adr (MID1, Adr_Kd, Adres, Ulke, il) VALUES (?, ?, 'x', '0049', '501')"),
                  {mid1, code});
    }
    // A load line between two accounts with its two address numbers (Null allowed).
    void line(qint64 kayitNo, const QString& sender, const QString& receiver, const QVariant& yuk, const QVariant& bos) {
        c.execute(QStringLiteral("INSERT INTO Sefer_H_Yd (Kayit_No, Sefer_No, Gond, Alici, Yuk_Adr, Bos_Adr) "
                                 "VALUES (?, 1, ?, ?, ?, ?)"),
                  {kayitNo, sender, receiver, yuk, bos});
    }
    // Each load line as "Kayit_No:Yuk_Adr/Bos_Adr", Null shown as "N".
    QStringList lines() {
        QStringList out;
        c.each(QStringLiteral("SELECT Kayit_No, COALESCE(Yuk_Adr, 'N'), COALESCE(Bos_Adr, 'N') FROM Sefer_H_Yd "
                              "ORDER BY Kayit_No"),
               {}, [&](const db::Row& r) { out << QStringLiteral("%1:%2/%3").arg(r.text(0), r.text(1), r.text(2)); });
        return out;
    }
    // Each address as "ID|MID1|Adr_Kd|Adres|Ulke|il", Null shown as "N".
    QStringList addresses() {
        QStringList out;
        c.each(QStringLiteral("SELECT ID, MID1, Adr_Kd, COALESCE(Adres, 'N'), COALESCE(Ulke, 'N'), COALESCE(il, 'N') "
                              "FROM Adr ORDER BY ID"),
               {}, [&](const db::Row& r) {
                   QStringList cells;
                   for (int i = 0; i < 6; ++i) cells << r.text(i);
                   out << cells.join(u'|');
               });
        return out;
    }
    addrstore::AddressSaved save(qint64 id, const QString& mid1, const QString& code, const QString& adres,
                             const QString& country, const QString& city) {
        // A change stands on the address as the entry window reads it.
        const auto stored = id != 0 ? addrstore::address(c, id) : std::nullopt;
        return addrstore::saveAddress(c, {id, mid1, code, adres, country, city}, stored ? stored->basis : core::Basis());
    }

    TestProgramFolder folder;
    db::Connection& c;
};

// The first address from the card, and the account's lines that never received
// one; everything else stays.
TEST_F(AddressStore, TheFirstAddressComesFromTheCardAndFillsTheAccountsLinesWithoutOne) {
    struct Case {
        const char* name;
        QStringList earlier;          // addresses already on file, as "MID1:code"
        QVariantList card;            // Adres, Sehir, Ulke of account 0001
        qint64 number;                // the new address's number
        QString row;                  // the new Adr row
    };
    const QList<Case> cases = {
        {"empty table", {}, {"Hauptstr. 1", "501", "0049"}, 1, "1|0001|ADRES-1|Hauptstr. 1|0049|501"},
        {"other accounts' addresses", {"0002:ADRES-1", "0003:MERKEZ"}, {"Rue 5", "601", "0033"}, 3,
         "3|0001|ADRES-1|Rue 5|0033|601"},
        {"card without city or country", {}, {"Adres", db::Null(), ""}, 1, "1|0001|ADRES-1|Adres||N"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.execute(QStringLiteral("DELETE FROM Adr"));
        c.execute(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = 'Adr'"));
        c.execute(QStringLiteral("DELETE FROM Hesaplar WHERE MID1 <> '000'"));
        c.execute(QStringLiteral("DELETE FROM Sefer_H_Yd"));
        for (const QString& a : k.earlier) address(a.section(u':', 0, 0), a.section(u':', 1));
        card(QStringLiteral("0001"), k.card[0], k.card[1], k.card[2]);
        line(1, "0001", "0002", db::Null(), db::Null());   // sender only: Yuk_Adr filled
        line(2, "0002", "0001", db::Null(), db::Null());   // receiver only: Bos_Adr filled
        line(3, "0001", "0001", db::Null(), 0);            // both sides; the stored 0 stays
        line(4, "0001", "0003", 0, 7);                     // 0 and a number stay
        line(5, "0002", "0003", db::Null(), db::Null());   // other accounts
        line(6, "0001", "0002", 5, db::Null());            // a chosen address stays
        const std::optional<qint64> made = addrstore::addFirstAddress(c, QStringLiteral("0001"));
        ASSERT_TRUE(made.has_value());
        EXPECT_EQ(*made, k.number);
        EXPECT_EQ(addresses().last(), k.row);
        EXPECT_EQ(addresses().size(), k.earlier.size() + 1);
        const QString n = QString::number(k.number);
        EXPECT_EQ(lines(), QStringList({"1:" + n + "/N", "2:N/" + n, "3:" + n + "/0", "4:0/7", "5:N/N",
                                        "6:5/N"}));
    }
}

// Fault 3: without a live card nothing is written and no line is touched, also
// inside a caller's transaction, which goes on.
TEST_F(AddressStore, WithoutALiveCardNothingIsWritten) {
    card(QStringLiteral("0009"), "Silinmiş", "501", "0049", 1);
    line(1, "0009", "0009", db::Null(), db::Null());
    line(2, "", "", db::Null(), db::Null());
    for (const QString mid1 : {"0009", "0404", ""}) {
        SCOPED_TRACE(mid1.toStdString());
        db::Transaction outer(c);
        EXPECT_FALSE(addrstore::addFirstAddress(c, mid1).has_value());
        EXPECT_NO_THROW(outer.commit());
    }
    EXPECT_TRUE(addresses().isEmpty());
    EXPECT_EQ(lines(), QStringList({"1:N/N", "2:N/N"}));
}

// Fault 3: the address and the lines' numbers stand or fall together.
TEST_F(AddressStore, AFailedBackFillTakesTheNewAddressBackToo) {
    card(QStringLiteral("0001"), "Adres", "501", "0049");
    line(1, "0001", "0002", db::Null(), db::Null());
    FailingWrites refused(c, {"Sefer_H_Yd"}, 1, {.kinds = FailingWrites::Update, .columns = "Yuk_Adr"});
    EXPECT_THROW(addrstore::addFirstAddress(c, QStringLiteral("0001")), AppError);
    EXPECT_TRUE(addresses().isEmpty());
    EXPECT_EQ(lines(), QStringList({"1:N/N"}));
}

// The save's checks in order, the first failure wins and nothing is written;
// then generated and typed codes.
TEST_F(AddressStore, TheSaveChecksInOrderAndGeneratesCodes) {
    address("0002", "ADRES-1");
    address("0002", "ADRES-2");
    address("0002", "ÖZEL");
    struct Case {
        const char* name;
        QString mid1, code, adres, country, city;
        AddressRefusal refusal;
        QString stored;   // the new row when saved
    };
    const QList<Case> cases = {
        {"all blank", "0001", "", "  ", "", "", AddressRefusal::NoAddress, ""},
        {"no country", "0001", "", "Adres", " ", "", AddressRefusal::NoCountry, ""},
        {"no city", "0001", "", "Adres", "ALMANYA", "  ", AddressRefusal::NoCity, ""},
        {"unknown country", "0001", "", "Adres", "İSPANYA", "MÜNİH", AddressRefusal::UnknownCountry, ""},
        {"city of another country", "0001", "", "Adres", "ALMANYA", "PARİS", AddressRefusal::UnknownCity, ""},
        {"apostrophe in the country", "0001", "", "Adres", "ALMANYA' OR '1'='1", "MÜNİH",
         AddressRefusal::UnknownCountry, ""},
        {"apostrophe in the city", "0001", "", "Adres", "ALMANYA", "MÜNİH' OR 'a'='a", AddressRefusal::UnknownCity, ""},
        {"first of an account", "0001", "", " Hauptstr. 1 ", " almanya ", "münih", AddressRefusal::None,
         "0001|ADRES-2| Hauptstr. 1 |0049|501"},
        {"three addresses before", "0002", "  ", "Rue", "FRANSA", "KÖLN", AddressRefusal::None,
         "0002|ADRES-4|Rue|0033|602"},
        {"same city name, the chosen country's", "0003", "", "Str", "ALMANYA", "KÖLN", AddressRefusal::None,
         "0003|ADRES-2|Str|0049|502"},
        {"typed code", "0003", "DEPO'2", "Depo", "ALMANYA", "KÖLN", AddressRefusal::None, "0003|DEPO'2|Depo|0049|502"},
        {"customs area as the country", "0004", "", "Kapı", "KAPIKULE", "EDİRNE GÜMRÜK", AddressRefusal::None,
         "0004|ADRES-2|Kapı|9001|701"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const int before = addresses().size();
        const addrstore::AddressSaved saved = save(0, k.mid1, k.code, k.adres, k.country, k.city);
        EXPECT_EQ(saved.refusal, k.refusal);
        if (k.refusal != AddressRefusal::None) {
            EXPECT_EQ(addresses().size(), before);
            continue;
        }
        ASSERT_EQ(addresses().size(), before + 1);
        EXPECT_EQ(addresses().last(), QString::number(saved.ID) + "|" + k.stored);
        EXPECT_EQ(saved.Adr_Kd, k.stored.section(u'|', 1, 1));
    }
}

// A change keeps the number and the code unless the code was emptied, then
// counts the address itself; a number whose row is gone is 3021.
TEST_F(AddressStore, AChangeKeepsItsNumberAndCodeAndAGoneRowIsNotRecreated) {
    const qint64 first = save(0, "0001", "", "A", "ALMANYA", "MÜNİH").ID;
    const qint64 second = save(0, "0001", "", "B", "ALMANYA", "MÜNİH").ID;
    // The first and the second address of an account get codes of their own.
    EXPECT_EQ(addresses(), QStringList({QString::number(first) + "|0001|ADRES-2|A|0049|501",
                                        QString::number(second) + "|0001|ADRES-3|B|0049|501"}));
    addrstore::AddressSaved s = save(first, "0001", "ADRES-2", "A yeni", "FRANSA", "PARİS");
    EXPECT_EQ(s.ID, first);
    EXPECT_EQ(addresses().first(), QString::number(first) + "|0001|ADRES-2|A yeni|0033|601");
    s = save(second, "0001", "", "B", "ALMANYA", "KÖLN");
    EXPECT_EQ(s.Adr_Kd, "ADRES-3");
    EXPECT_EQ(addresses().size(), 2);

    EXPECT_TRUE(addrstore::deleteAddress(c, second));
    testerrors::failureOf([&] { save(second, "0001", "X", "B", "ALMANYA", "KÖLN"); }, err::ValidationRule);
    EXPECT_EQ(addresses().size(), 1);
}

// A generated code is never one another live address of the account holds,
// also after an address in the middle was deleted.
TEST_F(AddressStore, GeneratedCodesAreNeverHeldTwice) {
    QStringList codes;
    for (const char* a : {"A", "B", "C"}) codes << save(0, "0001", "", a, "ALMANYA", "MÜNİH").Adr_Kd;
    EXPECT_EQ(codes, QStringList({"ADRES-2", "ADRES-3", "ADRES-4"}));
    const QList<qint64> ids = [&] {
        QList<qint64> out;
        c.each("SELECT ID FROM Adr WHERE MID1 = '0001' ORDER BY ID", {}, [&](const db::Row& r) { out << r.integer(0); });
        return out;
    }();
    EXPECT_TRUE(addrstore::deleteAddress(c, ids[0]));
    // Two left, so the count says ADRES-3, which the second still holds.
    EXPECT_EQ(save(0, "0001", "", "D", "ALMANYA", "MÜNİH").Adr_Kd, "ADRES-5");
}

// Fault 1: a number once issued is never issued again, also after the
// highest address was deleted; the lines that held it show no address.
TEST_F(AddressStore, NumbersAreNeverIssuedTwice) {
    card(QStringLiteral("0001"), "Kart", "501", "0049");
    const qint64 a = save(0, "0002", "", "A", "ALMANYA", "MÜNİH").ID;
    const qint64 b = save(0, "0002", "", "B", "ALMANYA", "MÜNİH").ID;
    line(1, "0002", "0003", b, 0);
    EXPECT_TRUE(addrstore::deleteAddress(c, b));
    EXPECT_FALSE(addrstore::deleteAddress(c, b));
    const qint64 next = save(0, "0003", "", "C", "FRANSA", "PARİS").ID;
    const qint64 fromCard = *addrstore::addFirstAddress(c, QStringLiteral("0001"));
    EXPECT_EQ(QList<qint64>({a, b, next, fromCard}), QList<qint64>({1, 2, 3, 4}));
    EXPECT_EQ(lines(), QStringList({"1:2/0"}));
    QStringList shown;
    addrstore::eachAddress(c, "0003", [&](const addrstore::AddressLine& l) { shown << l.Adr_Kd; });
    EXPECT_EQ(shown, QStringList({"ADRES-2"}));
}

// The list: the account's addresses with city and country names, empty names
// for codes no row has, an apostrophe in the account only data.
TEST_F(AddressStore, TheListNamesCityAndCountry) {
    save(0, "0001", "", "A", "ALMANYA", "MÜNİH");
    c.execute(QStringLiteral("INSERT INTO Adr (MID1, Adr_Kd, Adres, Ulke, il) VALUES ('0001', 'YOK', 'B', '0000', '999')"));
    address("O'NE", "ADRES-1");
    QStringList shown;
    const auto collect = [&](const addrstore::AddressLine& l) {
        shown << QStringList{QString::number(l.ID), l.Adr_Kd, l.Adres, l.city, l.country}.join(u'|');
    };
    addrstore::eachAddress(c, "0001", collect);
    EXPECT_EQ(shown, QStringList({"1|ADRES-2|A|MÜNİH|ALMANYA", "2|YOK|B||"}));
    shown.clear();
    addrstore::eachAddress(c, "O'NE", collect);
    EXPECT_EQ(shown, QStringList({"3|ADRES-1|x|MÜNİH|ALMANYA"}));
}

// A company file of an older build: the step keeps the load lines' address
// numbers, and from then on a line may hold Null for "never received one".
TEST(AddressStep, AnOlderCompanyFileKeepsItsLinesAddressNumbers) {
    QTemporaryDir dir;
    const QDir schema(QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("old"))));
    for (const QString& step : schema.entryList({QStringLiteral("*.sql")}))
        if (step < QStringLiteral("0031")) {
            ASSERT_TRUE(QFile::copy(schema.filePath(step), dir.filePath(QStringLiteral("old/") + step)));
        }
    {
        db::Connection& c = db::Connection::create(dir.filePath(QStringLiteral("OLD.MDB")), dir.filePath(QStringLiteral("old")));
        c.execute(QStringLiteral("INSERT INTO Sefer_H_Yd (Kayit_No, Sefer_No, Gond, Yuk_Adr, Bos_Adr, Ftr) "
                                 "VALUES (1, 1, '0001', 5, 0, 1), (2, 1, '0002', 0, 7, 0)"));
        c.upgrade(schema.path());
        QStringList kept;
        c.each(QStringLiteral("SELECT Kayit_No, Gond, Yuk_Adr, Bos_Adr, Ftr FROM Sefer_H_Yd ORDER BY Kayit_No"), {},
               [&](const db::Row& r) {
                   kept << QStringList{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4)}.join(u'|');
               });
        EXPECT_EQ(kept, QStringList({"1|0001|5|0|1", "2|0002|0|7|0"}));
        c.execute(QStringLiteral("INSERT INTO Sefer_H_Yd (Kayit_No, Sefer_No, Yuk_Adr) VALUES (3, 1, NULL)"));
        c.execute(QStringLiteral("INSERT INTO Sefer_H_Yd (Kayit_No, Sefer_No) VALUES (4, 1)"));
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COALESCE(Yuk_Adr, 'N') || '/' || Bos_Adr FROM Sefer_H_Yd "
                                          "WHERE Kayit_No = 3")).toString(),
                  "N/0");
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT Yuk_Adr || '/' || Bos_Adr FROM Sefer_H_Yd WHERE Kayit_No = 4"))
                      .toString(),
                  "0/0");
    }
    db::Connection::closeAll();
}

}  // namespace
