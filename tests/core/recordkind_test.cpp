// One description of a record kind: how each shown column reads decides what
// another workstation's write changes. A Null the window shows as "" or 0, a
// date not stored, a key in other letter case by the Turkish rules, a column
// the window never shows and the clerk code change nothing; a value the window
// shows otherwise is refused naming its box's label, in core's wording, with
// the focus on the box.
#include "../support/companyfixture.h"
#include "../support/twodesks.h"
#include "core/context.h"
#include "core/ledger.h"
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
                                       {{QStringLiteral("Kod"), core::Reads::Key, QStringLiteral("Kodu"), QStringLiteral("TxtKod")},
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
        {"the code in capitals by the Turkish rules", "UPDATE Kart_Deneme SET Kod = 'İPEK1'", "", ""},
        {"a column the window never shows", "UPDATE Kart_Deneme SET Gizli = 'h'", "", ""},
        {"the code in capitals otherwise", "UPDATE Kart_Deneme SET Kod = 'IPEK1'", "Kodu", "TxtKod"},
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
        EXPECT_EQ(core::writeRecord(a(), cardKind(), 1, QVariantList{QStringLiteral("İPEK1"), QStringLiteral("Ad"), 12.5, db::Null(), 1}),
                  1);
        t.commit();
    }
    EXPECT_EQ(a().scalar(QStringLiteral("SELECT Kod || '|' || Ad || '|' || Tutar || '|' || quote(Tarih) || '|' || Onay "
                                        "|| '|' || Gizli FROM Kart_Deneme"))
                  .toString(),
              QStringLiteral("İPEK1|Ad|12.5|NULL|1|g"));
    // A column the kind does not write, or values that do not match its columns, are the program's fault.
    EXPECT_THROW(core::writeRecord(a(), cardKind(), 1, QHash<QString, QVariant>{{QStringLiteral("Gizli"), 1}}),
                 std::logic_error);
    EXPECT_THROW(core::writeRecord(a(), cardKind(), 1, QVariantList{1, 2}), std::logic_error);
    EXPECT_EQ(core::writeRecord(a(), cardKind(), 2, QHash<QString, QVariant>{{QStringLiteral("Ad"), QStringLiteral("x")}}), 0)
        << "no row of the key";
}
