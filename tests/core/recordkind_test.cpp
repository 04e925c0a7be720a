// One description of a record kind: how each shown column reads decides what
// another workstation's write changes. A Null the window shows as "" or 0, a
// date not stored, blanks around a trimmed text, a column the window never
// shows and the clerk code change nothing; a value the window
// shows otherwise is refused naming its box's label, in core's wording, with
// the focus on the box.
#include "../support/companyfixture.h"
#include "../support/twodesks.h"
#include "core/context.h"
#include "core/ledger.h"
#include "core/kinds.h"
#include "core/recordkind.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"

#include <gtest/gtest.h>

#include <stdexcept>

// Desk B, another tool on the same file: the statement of args[0] as is.
DESK_B_ACTION(WriteRecordRowAtDeskB) { b.execute(args.at(0)); }

namespace {

// A record as an earlier build left it: Nulls wherever the window shows an
// empty box, an unticked box or no date.
const char* const EarlierRow = "INSERT INTO Kart_Deneme (ID, Kod, Ad, Tutar, Tarih, Onay, Gizli, User_Code) "
                               "VALUES (1, 'ipek1', NULL, NULL, NULL, NULL, 'g', '001')";

const core::RecordKind& cardKind()
{
    static const core::RecordKind kind{QStringLiteral("Kart_Deneme"),
                                       QStringLiteral("ID"),
                                       {core::trimmedColumn(QStringLiteral("Kod"), QStringLiteral("Kodu"), QStringLiteral("TxtKod")),
                                        core::trimmedColumn(QStringLiteral("Ad"), QStringLiteral("Adı"), QStringLiteral("TxtAd")),
                                        {QStringLiteral("Tutar"), core::Reads::Number, QStringLiteral("Tutar"), QStringLiteral("TxtTutar")},
                                        core::dayColumn(QStringLiteral("Tarih"), QStringLiteral("Tarih"), QStringLiteral("DtTarih")),
                                        {QStringLiteral("Onay"), core::Reads::Flag, QStringLiteral("Onaylı"), QStringLiteral("ChkOnay")}},
                                       {},
                                       QStringLiteral("Bu Kart"),
                                       QStringLiteral("Kartı")};
    return kind;
}

class RecordKind : public ::testing::Test {
protected:
    void SetUp() override
    {
        a().execute(QStringLiteral("CREATE TABLE Kart_Deneme (ID INTEGER PRIMARY KEY, Kod TEXT COLLATE NOCASE, Ad TEXT, "
                                   "Tutar REAL, Tarih TEXT, Onay INTEGER, Gizli TEXT, User_Code TEXT)"));
    }
    db::Connection& a() { return company.db(); }
    // The kinds' door writes registered tables alone: this one for the test's while.
    const core::KindRegistered registered{QStringLiteral("Kart_Deneme"), QStringLiteral("Deneme Kartı")};
    core::Basis loaded()
    {
        core::Basis basis;
        db::ReadTransaction snapshot(a());
        core::noteRecord(a(), basis, cardKind(), 1);
        return basis;
    }
    // The save's check inside its transaction: the refusal, or none.
    std::optional<core::Refusal> check(const core::Basis& basis, core::Undone undone = core::Undone::Save)
    {
        db::Transaction t(a());
        try {
            core::requireRecord(a(), basis, cardKind(), 1, undone);
        } catch (const core::PostingRefused& e) {
            return e.refusal;
        }
        return std::nullopt;
    }

    CompanyFixture company;
};

}  // namespace

TEST_F(RecordKind, AWriteElsewhereRefusesOnlyWhereTheWindowShowsSomethingElse)
{
    struct Case {
        const char* what;
        const char* deskB;
        const char* label;   // "" refuses nothing
        const char* box;
    };
    const Case cases[] = {
        {"saved unchanged under another clerk code",
         "UPDATE Kart_Deneme SET Ad = '', Tutar = 0, Onay = 0, User_Code = '002'", "", ""},
        {"the text written back with blanks around", "UPDATE Kart_Deneme SET Ad = ' '", "", ""},
        {"the amount written back as a real 0", "UPDATE Kart_Deneme SET Tutar = 0.0", "", ""},
        {"an empty text where no date was stored", "UPDATE Kart_Deneme SET Tarih = ''", "", ""},
        {"the code written back with blanks around", "UPDATE Kart_Deneme SET Kod = ' ipek1 '", "", ""},
        {"a column the window never shows", "UPDATE Kart_Deneme SET Gizli = 'h'", "", ""},
        {"the code in capitals", "UPDATE Kart_Deneme SET Kod = 'İPEK1'", "Kodu", "TxtKod"},
        {"a name typed", "UPDATE Kart_Deneme SET Ad = 'B'", "Adı", "TxtAd"},
        {"an amount typed", "UPDATE Kart_Deneme SET Tutar = 5", "Tutar", "TxtTutar"},
        {"a date typed", "UPDATE Kart_Deneme SET Tarih = '2009-01-02'", "Tarih", "DtTarih"},
        {"the box ticked", "UPDATE Kart_Deneme SET Onay = 1", "Onaylı", "ChkOnay"},
    };
    DeskBProcess deskB(company.connectionString());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        a().execute(QStringLiteral("DELETE FROM Kart_Deneme"));
        a().execute(QString::fromLatin1(EarlierRow));
        const core::Basis basis = loaded();
        deskB.run(QStringLiteral("WriteRecordRowAtDeskB"), QStringLiteral("002"), {QString::fromUtf8(c.deskB)});
        const std::optional<core::Refusal> refused = check(basis);
        // A save standing on more than the row names the same box, reading only.
        const core::Column* changed = core::changedColumn(a(), basis, cardKind(), 1);
        EXPECT_EQ(changed ? changed->label : QString(), QString::fromUtf8(c.label));
        if (!*c.label) {
            EXPECT_FALSE(refused.has_value()) << refused->message.toStdString();
            continue;
        }
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->message, QStringLiteral("Bu Kart Başka Bir İş İstasyonunda Değiştirilmiş (%1). Kayıt Yapılmadı. "
                                                   "Lütfen Kartı Yeniden Açınız.")
                                        .arg(QString::fromUtf8(c.label)));
        EXPECT_EQ(refused->field, QString::fromUtf8(c.box));
    }
}

TEST_F(RecordKind, ARecordDeletedElsewhereIsToldAsSuchForTheSaveAndTheDelete)
{
    a().execute(QString::fromLatin1(EarlierRow));
    const core::Basis basis = loaded();
    DeskBProcess deskB(company.connectionString());
    deskB.run(QStringLiteral("WriteRecordRowAtDeskB"), QStringLiteral("002"), {QStringLiteral("DELETE FROM Kart_Deneme")});
    // Nothing to reopen: the save says to enter it anew; the delete has nothing left to do.
    EXPECT_EQ(check(basis)->message, QStringLiteral("Bu Kart Başka Bir İş İstasyonunda Silinmiş. Kayıt Yapılmadı. "
                                                    "Lütfen Kaydı \"Yeni\" İle Yeniden Giriniz."));
    EXPECT_EQ(check(basis, core::Undone::Delete)->message,
              QStringLiteral("Bu Kart Başka Bir İş İstasyonunda Silinmiş. Silme İşlemi Yapılmadı."));
}

TEST_F(RecordKind, TheSaveWritesTheKindsColumnsAndNothingAroundThem)
{
    a().execute(QString::fromLatin1(EarlierRow));
    {
        db::Transaction t(a());
        const core::Values row{{QStringLiteral("Kod"), QStringLiteral("İPEK1")},
                               {QStringLiteral("Ad"), QStringLiteral("Ad")},
                               {QStringLiteral("Tutar"), 12.5},
                               {QStringLiteral("Tarih"), db::Null()},
                               {QStringLiteral("Onay"), 1}};
        EXPECT_EQ(core::updateRecord(a(), cardKind(), 1, {}, row), 5);
        t.commit();
    }
    EXPECT_EQ(a().scalar(QStringLiteral("SELECT Kod || '|' || Ad || '|' || Tutar || '|' || quote(Tarih) || '|' || Onay "
                                        "|| '|' || Gizli FROM Kart_Deneme"))
                  .toString(),
              QStringLiteral("İPEK1|Ad|12.5|NULL|1|g"));
    // A column the kind does not write is the program's fault.
    EXPECT_THROW(core::updateRecord(a(), cardKind(), 1, {}, {{QStringLiteral("Gizli"), 1}}), std::logic_error);
    EXPECT_EQ(core::updateRecord(a(), cardKind(), 2, {}, {{QStringLiteral("Ad"), QStringLiteral("x")}}), 0)
        << "no row of the key";
}

// ---- The door: the key as stored, an update of only what the clerk changed.

namespace {

// The same card found by its code: the key the clerk types.
const core::RecordKind& codeKind()
{
    static const core::RecordKind kind = [] {
        core::RecordKind k = cardKind();
        k.key = QStringLiteral("Kod");
        k.filter = QStringLiteral("coalesce(Gizli, '') <> 'silindi'");
        return k;
    }();
    return kind;
}

// Every row as it stands, each column quoted: what a write would have to change.
QString rows(db::Connection& c)
{
    QStringList out;
    c.each(QStringLiteral("SELECT quote(ID) || '|' || quote(Kod) || '|' || quote(Ad) || '|' || quote(Tutar) || '|' || "
                          "quote(Tarih) || '|' || quote(Onay) || '|' || quote(Gizli) FROM Kart_Deneme ORDER BY ID"),
           {}, [&](const db::Row& r) { out << r.text(0); });
    return out.join(QLatin1Char('\n'));
}

}  // namespace

TEST_F(RecordKind, TheKeyAsStoredIsFoundByTheTurkishRulesAndBlanksAroundDoNotCount)
{
    struct Case {
        const char* stored;
        const char* typed;
        const char* found;   // nullptr: no record
    };
    const Case cases[] = {
        {"İPEK1", "İPEK1", "İPEK1"},
        {"İPEK1", "ipek1", "İPEK1"},
        {"İPEK1", " ipek1  ", "İPEK1"},
        {"ipek1   ", "İPEK1", "ipek1   "},
        {"ipek1\t", "ipek1", "ipek1\t"},
        {"ıpek1", "IPEK1", "ıpek1"},
        {"ipek1", "IPEK1", nullptr},   // I is the capital of ı, not of i
        {"İPEK1", "ıpek1", nullptr},
        {"İPEK1", "İPEK", nullptr},
        {"İPEK1", "", nullptr},
        {"İPEK1", "   ", nullptr},
        {"", "   ", nullptr},   // a blank key names no record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " typed as " + c.typed);
        a().execute(QStringLiteral("DELETE FROM Kart_Deneme"));
        a().execute(QStringLiteral("INSERT INTO Kart_Deneme (ID, Kod) VALUES (1, ?)"), {QString::fromUtf8(c.stored)});
        const std::optional<QVariant> key = core::storedKey(a(), codeKind(), QString::fromUtf8(c.typed));
        if (!c.found) {
            EXPECT_FALSE(key.has_value()) << key->toString().toStdString();
            continue;
        }
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(key->toString(), QString::fromUtf8(c.found));
    }
    // A Null key, a row the kind's filter leaves out, or no row at all: no record.
    a().execute(QStringLiteral("DELETE FROM Kart_Deneme"));
    a().execute(QStringLiteral("INSERT INTO Kart_Deneme (ID, Kod, Gizli) VALUES (1, NULL, NULL), (2, 'SİL', 'silindi')"));
    EXPECT_FALSE(core::storedKey(a(), codeKind(), QString()).has_value());
    EXPECT_FALSE(core::storedKey(a(), codeKind(), QVariant()).has_value());
    EXPECT_FALSE(core::storedKey(a(), codeKind(), QStringLiteral("SİL")).has_value());
    EXPECT_FALSE(core::storedKey(a(), codeKind(), QStringLiteral("YOK")).has_value());
    // A number key is found by its value, typed as a number or as its text.
    EXPECT_EQ(core::storedKey(a(), cardKind(), 2).value_or(QVariant()).toLongLong(), 2);
    EXPECT_EQ(core::storedKey(a(), cardKind(), QStringLiteral("2")).value_or(QVariant()).toLongLong(), 2);
    EXPECT_FALSE(core::storedKey(a(), cardKind(), 3).has_value());
}

TEST_F(RecordKind, AnUpdateWritesOnlyTheColumnsTheClerkChanged)
{
    // Every write to the row leaves a line here: an unchanged save must leave none.
    a().execute(QStringLiteral("CREATE TABLE Yazilan (Ne TEXT)"));
    a().execute(QStringLiteral("CREATE TRIGGER Kart_Yazildi AFTER UPDATE ON Kart_Deneme BEGIN "
                               "INSERT INTO Yazilan VALUES (new.Kod); END"));
    const auto writes = [&] { return a().scalar(QStringLiteral("SELECT count(*) FROM Yazilan")).toInt(); };
    // As an earlier build or another tool left it: the code with trailing blanks in the other case,
    // Nulls where the boxes show "" and 0, a date the window cannot read.
    a().execute(QStringLiteral("INSERT INTO Kart_Deneme (ID, Kod, Ad, Tutar, Tarih, Onay, Gizli) "
                               "VALUES (1, 'ipek1  ', NULL, NULL, '20090315', NULL, 'g')"));
    const QString stored = rows(a());
    const QVariant key = core::storedKey(a(), codeKind(), QStringLiteral("İPEK1")).value_or(QVariant());
    ASSERT_EQ(key.toString(), QStringLiteral("ipek1  "));
    // What the boxes held right after the load (the date box empty: it cannot show '20090315').
    const core::Values loaded{{QStringLiteral("Kod"), QStringLiteral("ipek1")},
                              {QStringLiteral("Ad"), QStringLiteral("")},
                              {QStringLiteral("Tutar"), 0},
                              {QStringLiteral("Tarih"), db::Null()},
                              {QStringLiteral("Onay"), false}};
    const auto save = [&](core::Values now) {
        db::Transaction t(a());
        const int written = core::updateRecord(a(), codeKind(), key, loaded, now);
        t.commit();
        return written;
    };

    // Unchanged, the numbers gathered as other types: nothing written at all.
    core::Values now = loaded;
    now[QStringLiteral("Tutar")] = 0.0;
    now[QStringLiteral("Onay")] = 0;
    EXPECT_EQ(save(now), 0);
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(rows(a()), stored);

    // One box typed over: that column alone; the code, Nulls and the unread date stay as stored.
    now[QStringLiteral("Ad")] = QStringLiteral("İpek");
    EXPECT_EQ(save(now), 1);
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(rows(a()), QStringLiteral("1|'ipek1  '|'İpek'|NULL|'20090315'|NULL|'g'"));

    // The code typed over (the key among the kind's columns): one column, the row renamed.
    now = loaded;
    now[QStringLiteral("Kod")] = QStringLiteral("İPEK2");
    EXPECT_EQ(save(now), 1);
    EXPECT_EQ(rows(a()), QStringLiteral("1|'İPEK2'|'İpek'|NULL|'20090315'|NULL|'g'"));

    // The row gone (or outside the kind): nothing written, nothing counted.
    EXPECT_EQ(save(now), 0) << "no row has the old key any more";
    // A column the kind does not write is the program's fault, whether changed or not.
    EXPECT_THROW(core::updateRecord(a(), codeKind(), QStringLiteral("İPEK2"), loaded,
                                    core::Values{{QStringLiteral("Gizli"), QStringLiteral("g")}}),
                 std::logic_error);
}

// Saves one after another changing other sets of columns, some named in
// another letter case than the kind spells them: each writes its own columns
// with their own values, whatever statement the one before made.
TEST_F(RecordKind, UpdatesOfOtherColumnSetsEachWriteTheirOwn)
{
    a().execute(QStringLiteral("INSERT INTO Kart_Deneme (ID, Kod, Ad, Tutar, Tarih, Onay) "
                               "VALUES (1, 'K1', 'a', 1, NULL, 0)"));
    const struct {
        const char* what;
        core::Values now;
        int written;
        const char* row;
    } cases[] = {
        {"one column", {{QStringLiteral("Ad"), QStringLiteral("b")}}, 1, "1|'K1'|'b'|1.0|NULL|0|NULL"},
        {"two, one in lower case",
         {{QStringLiteral("tutar"), 2}, {QStringLiteral("Ad"), QStringLiteral("c")}}, 2, "1|'K1'|'c'|2.0|NULL|0|NULL"},
        {"the same two spelled as the kind",
         {{QStringLiteral("Tutar"), 3}, {QStringLiteral("Ad"), QStringLiteral("d")}}, 2, "1|'K1'|'d'|3.0|NULL|0|NULL"},
        {"the first again", {{QStringLiteral("Ad"), QStringLiteral("e")}}, 1, "1|'K1'|'e'|3.0|NULL|0|NULL"},
        {"another column alone", {{QStringLiteral("Onay"), 1}}, 1, "1|'K1'|'e'|3.0|NULL|1|NULL"},
        {"three, in upper case",
         {{QStringLiteral("ONAY"), 1}, {QStringLiteral("TUTAR"), 4}, {QStringLiteral("AD"), QStringLiteral("f")}}, 3,
         "1|'K1'|'f'|4.0|NULL|1|NULL"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        db::Transaction t(a());
        EXPECT_EQ(core::updateRecord(a(), cardKind(), 1, {}, k.now), k.written);
        t.commit();
        EXPECT_EQ(rows(a()), QString::fromUtf8(k.row));
    }
}

TEST_F(RecordKind, InsertAndDeleteGoThroughTheKeyAsStored)
{
    {
        db::Transaction t(a());
        core::insertRecord(a(), codeKind(), QStringLiteral("ipek1 "),
                           core::Values{{QStringLiteral("Kod"), QStringLiteral("yok sayılır")},
                                        {QStringLiteral("Ad"), QStringLiteral("İpek")}});
        t.commit();
    }
    EXPECT_EQ(rows(a()), QStringLiteral("1|'ipek1 '|'İpek'|NULL|NULL|NULL|NULL"));
    EXPECT_THROW(core::insertRecord(a(), codeKind(), QStringLiteral("X"), core::Values{{QStringLiteral("Gizli"), 1}}),
                 std::logic_error);
    // Another row of the same print outside the kind stays.
    a().execute(QStringLiteral("INSERT INTO Kart_Deneme (ID, Kod, Gizli) VALUES (2, 'ipek1 ', 'silindi')"));
    EXPECT_EQ(core::deleteRecord(a(), codeKind(), QStringLiteral("ipek1")), 0) << "not the key as stored";
    EXPECT_EQ(core::deleteRecord(a(), codeKind(), QStringLiteral("ipek1 ")), 1);
    EXPECT_EQ(rows(a()), QStringLiteral("2|'ipek1 '|NULL|NULL|NULL|NULL|'silindi'"));
}

TEST(RecordKindValues, WhatASaveCountsAsTheSameValue)
{
    const QVariant null = db::Null();
    struct Case {
        const char* what;
        QVariant a, b;
        bool same;
    };
    const qlonglong big = (qlonglong(1) << 53);
    const Case cases[] = {
        {"Nulls", null, null, true},
        {"a Null and no value", null, QVariant(), true},
        {"a Null and an empty text", null, QString(""), false},
        {"a Null and 0", null, 0, false},
        {"0 and 0.0", 0, 0.0, true},
        {"a number and its text", 12.5, QStringLiteral("12.5"), true},
        {"an integer and its text", qlonglong(7), QStringLiteral("7"), true},
        {"a ticked box and 1", true, 1, true},
        {"an unticked box and 0", false, 0, true},
        {"a number and a text that is none", 0, QStringLiteral(""), false},
        {"texts of another letter case", QStringLiteral("ipek"), QStringLiteral("İPEK"), false},
        {"a text with a blank after it", QStringLiteral("ipek "), QStringLiteral("ipek"), false},
        {"the same text", QStringLiteral("İpek"), QStringLiteral("İpek"), true},
        {"texts of numbers are texts", QStringLiteral("1.0"), QStringLiteral("1"), false},
        {"integers a double cannot tell apart", big + 1, big, false},
        {"the same large integer", big + 1, big + 1, true},
        {"a large integer and its text", big + 1, QString::number(big), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(core::sameValue(c.a, c.b), c.same);
        EXPECT_EQ(core::sameValue(c.b, c.a), c.same) << "either way round";
    }
    // A column the load did not gather counts as changed; names match whatever their case.
    const core::Values changed = core::changedValues({{QStringLiteral("ad"), QStringLiteral("x")}},
                                                     {{QStringLiteral("AD"), QStringLiteral("x")},
                                                      {QStringLiteral("Tutar"), 0}});
    EXPECT_EQ(changed.keys(), QStringList{QStringLiteral("Tutar")});
}

// A kind notes its row through a statement of its own (a save notes the row it
// has just written): what it notes must be what the group's own read notes,
// value for value, or the next save's check would refuse a record no one
// changed (or pass one someone did).
TEST_F(RecordKind, TheNoteOfARecordIsWhatTheGroupsReadNotes)
{
    a().execute(QStringLiteral(
        "INSERT INTO Kart_Deneme (ID, Kod, Ad, Tutar, Tarih, Onay, Gizli, User_Code) VALUES "
        "(1, 'ipek1', NULL, NULL, NULL, NULL, 'g', '001'), "
        "(2, 'İPEK1', '  Ad\x1f ', 12.5, '2008-03-15 10:00', 7, NULL, '002'), "
        "(3, 'ipek1', 'ikinci', 3, '', 0, 'silindi', NULL), "
        "(4, 'kod4', x'00ff', 1e300, 20080315, -1, 'x', NULL)"));
    core::RecordKind wholeRow{QStringLiteral("Kart_Deneme"), QStringLiteral("ID")};
    wholeRow.ignored = {QStringLiteral("gizli")};
    core::RecordKind read = cardKind();
    read.columns.push_back(core::Column{QStringLiteral("Gizli"), core::Reads::AsStored, {}, {},
                                        QStringLiteral("upper(coalesce(Gizli, 'yok'))")});
    core::RecordKind byRowid = cardKind();
    byRowid.key = QStringLiteral("rowid");
    struct Case {
        const char* what;
        const core::RecordKind* kind;
        QVariant key;
    };
    const Case cases[] = {
        {"Nulls read as the window reads them", &cardKind(), 1},
        {"stored values of each kind", &cardKind(), 2},
        {"a blob and a real", &cardKind(), qlonglong(4)},
        {"the key as a text", &cardKind(), QStringLiteral("2")},
        {"a key of no row", &cardKind(), 9},
        {"a text key of another case: its rows the filter lets in", &codeKind(), QStringLiteral("ipek1")},
        {"a text key no row has", &codeKind(), QStringLiteral("yok")},
        {"the whole row but the ignored columns", &wholeRow, 2},
        {"a column read through an expression", &read, 1},
        {"a kind keyed by the rowid", &byRowid, 3},
    };
    const auto compare = [&](const Case& c) {
        SCOPED_TRACE(c.what);
        core::Basis noted, read;
        core::noteRecord(a(), noted, *c.kind, c.key);
        read.noteRows(a(), c.kind->group(), c.key);
        ASSERT_TRUE(noted.holdsRows(c.kind->group(), c.key));
        EXPECT_EQ(noted.rowsStamp(c.kind->group(), c.key), read.rowsStamp(c.kind->group(), c.key));
        EXPECT_EQ(noted.notedRows(c.kind->group(), c.key), read.notedRows(c.kind->group(), c.key));
        EXPECT_EQ(core::rowStamps(a(), c.kind->group(), {c.key}).value(0), noted.rowsStamp(c.kind->group(), c.key))
            << "the check reads it as noted";
    };
    for (const Case& c : cases) compare(c);
    // A column added to the table: the whole row stands on it from then on.
    a().execute(QStringLiteral("ALTER TABLE Kart_Deneme ADD COLUMN Yeni TEXT DEFAULT 'y'"));
    for (const Case& c : cases) compare(c);
    core::Basis before;
    core::noteRecord(a(), before, wholeRow, 2);
    a().execute(QStringLiteral("UPDATE Kart_Deneme SET Yeni = 'z' WHERE ID = 2"));
    EXPECT_NE(core::rowStamps(a(), wholeRow.group(), {2}).value(0), before.rowsStamp(wholeRow.group(), 2))
        << "a change in the added column reads otherwise";
    // The same kind changed where it lies: noted as it reads now.
    wholeRow.ignored.clear();
    for (const Case& c : cases) compare(c);
}
