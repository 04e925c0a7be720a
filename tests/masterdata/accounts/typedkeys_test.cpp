// A code the clerk types names the record whatever its Turkish letter case and
// whatever blanks stand around it, typed or stored; the look-up reads the
// key's index in two narrow ranges, never the whole table.
#include <QSqlDriver>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "masterdata/accounts/itemstore.h"
#include "masterdata/accounts/store.h"
#include "core/recordkind.h"
#include "masterdata/codes/store.h"
#include "masterdata/codes/store_addresses.h"
#include "platform/db/db.h"
#include "support/programfolder.h"

namespace {

class TypedKeys : public ::testing::Test {
protected:
    TypedKeys() : c((folder.createCompany(QStringLiteral("ABC")), folder.company(QStringLiteral("ABC")))) {}
    void addGoods(const QString& code) {
        c.execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi, Grubu, Birim) VALUES (?, '', '', '')"),
                  {code});
    }
    void addItem(const QString& code, int sil = 0) {
        const qint64 sid1 = c.scalar(QStringLiteral("SELECT COALESCE(MAX(SID1), 0) + 1 FROM Stok_Tanim")).toLongLong();
        c.execute(QStringLiteral(
                      "INSERT INTO Stok_Tanim (SID1, SID2, Stok_Kodu, Stok_Adi, Aciklama, Stok_Grubu, Fiyat1, Fiyat2, "
                      "Fiyat3, Fyt1_Birim, Fyt2_Birim, Fyt3_Birim, Birim1, Birim2, Birim_Carpan, Barkod, Stok_Kodu2, En, "
                      "Boy, Yukseklik, Depo_Kodu, Min_St, Max_St, A_Hs, KDV, Sil) VALUES (?, ?, ?, ?, '', '30', 0, 0, 0, "
                      "'YTL', 'YTL', 'YTL', 'ADET', '', 1, '', '', 0, 0, 0, '01', 0, 0, 153, 18, ?)"),
                  {sid1, QStringLiteral("%1").arg(sid1, 4, 10, QChar(u'0')), code, code + QStringLiteral(" ADI"), sil});
    }
    // The steps SQLite plans for the rows near a typed code, with a filter as a kind has one.
    QStringList plan(const QString& table, const QString& column) {
        QStringList steps;
        c.each(QStringLiteral("EXPLAIN QUERY PLAN ") +
                   core::keyNearSelect(column + QStringLiteral(", rowid"), table, column, QStringLiteral("rowid > 0"), 1),
               {QStringLiteral("İPEK1")}, [&](const db::Row& r) { steps << r.text(3); });
        return steps;
    }

    TestProgramFolder folder;
    db::Connection& c;
};

// Stored codes as this program, an earlier build or another tool left them;
// the code typed, and the stored code it names ("" none).
const struct {
    const char* typed;
    const char* found;
} TypedCodes[] = {
    {"İPEK1", "İPEK1"},     {"ipek1", "İPEK1"},        {"  ipek1", "İPEK1"},  {"ipek1 \t", "İPEK1"},
    {"kutu", "  KUTU"},     {" Kutu ", "  KUTU"},      {"çuval", "ÇUVAL  "}, {"\tÇUVAL", "ÇUVAL  "},
    {"ıŞık", "IŞIK"},       {"ipek10", "İPEK10"},      {"ipek", ""},         {"ipek1x", ""},
    {"   ", ""},            {"", ""},
};

TEST_F(TypedKeys, AGoodsCodeIsFoundWhateverItsCaseAndBlanks)
{
    for (const char* code : {"İPEK1", "  KUTU", "ÇUVAL  ", "IŞIK", "İPEK10", "!ÜNLEM"}) addGoods(QString::fromUtf8(code));
    for (const auto& k : TypedCodes) {
        SCOPED_TRACE(k.typed);
        const std::optional<codes::store::Goods> g = codes::store::findGoods(c, QString::fromUtf8(k.typed));
        EXPECT_EQ(g ? g->Mal_Kodu : QString(), QString::fromUtf8(k.found));
    }
}

TEST_F(TypedKeys, ALiveItemCodeIsFoundWhateverItsCaseAndBlanks)
{
    addItem(QStringLiteral("ipek1"), 1);   // deleted: the live one below is meant
    for (const char* code : {"İPEK1", "  KUTU", "ÇUVAL  ", "IŞIK", "İPEK10", "!ÜNLEM"}) addItem(QString::fromUtf8(code));
    for (const auto& k : TypedCodes) {
        SCOPED_TRACE(k.typed);
        const std::optional<accounts::store::ItemCard> item = accounts::store::itemCardByCode(c, QString::fromUtf8(k.typed));
        EXPECT_EQ(item ? item->Stok_Kodu : QString(), QString::fromUtf8(k.found));
    }
}

// Rows SQLite stepped through in full scans by the statements that read a
// table, while it lives: their counters, read as each statement finishes.
class FullScanSteps {
public:
    FullScanSteps(db::Connection& c, const char* table) : table_(table) {
        const QVariant handle = c.sql().driver()->handle();
        h_ = *static_cast<sqlite3* const*>(handle.data());
        // Counters a statement kept from before start at nothing.
        for (sqlite3_stmt* s = sqlite3_next_stmt(h_, nullptr); s; s = sqlite3_next_stmt(h_, s))
            sqlite3_stmt_status(s, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
        sqlite3_trace_v2(h_, SQLITE_TRACE_PROFILE, &FullScanSteps::finished, this);
    }
    ~FullScanSteps() { sqlite3_trace_v2(h_, 0, nullptr, nullptr); }
    FullScanSteps(const FullScanSteps&) = delete;
    FullScanSteps& operator=(const FullScanSteps&) = delete;
    int steps() const { return steps_; }

private:
    static int finished(unsigned, void* self, void* stmt, void*) {
        auto* me = static_cast<FullScanSteps*>(self);
        auto* s = static_cast<sqlite3_stmt*>(stmt);
        const int steps = sqlite3_stmt_status(s, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
        if (QByteArray(sqlite3_sql(s)).contains(me->table_)) me->steps_ += steps;
        return 0;
    }
    sqlite3* h_ = nullptr;
    QByteArray table_;
    int steps_ = 0;
};

// Past the exact key the look-up reads the key's index in its two ranges,
// never the table through: a code typed with blanks, or stored with them, and
// in the other case is found among many goods or items without a full scan.
TEST_F(TypedKeys, ACodeTypedWithBlanksIsFoundWithoutReadingEveryRow)
{
    for (int i = 1; i <= 300; ++i) {
        addGoods(QStringLiteral("MAL%1").arg(i));
        addItem(QStringLiteral("STK%1 ").arg(i));   // stored with a blank after it
    }
    {
        FullScanSteps scans(c, "Mal_Tanim_Yd");
        const std::optional<codes::store::Goods> g = codes::store::findGoods(c, QStringLiteral("  mal250 "));
        EXPECT_EQ(g ? g->Mal_Kodu : QString(), QStringLiteral("MAL250"));
        EXPECT_EQ(scans.steps(), 0) << "goods";
    }
    {
        FullScanSteps scans(c, "Stok_Tanim");
        const std::optional<accounts::store::ItemCard> item = accounts::store::itemCardByCode(c, QStringLiteral("stk250"));
        EXPECT_EQ(item ? item->Stok_Kodu : QString(), QStringLiteral("STK250 "));
        EXPECT_EQ(scans.steps(), 0) << "items";
    }
    {
        // The kinds' door itself, for any kind keyed by such a code.
        const core::RecordKind goods{QStringLiteral("Mal_Tanim_Yd"), QStringLiteral("Mal_Kodu")};
        FullScanSteps scans(c, "Mal_Tanim_Yd");
        EXPECT_EQ(core::storedKey(c, goods, QStringLiteral("mal250\t")).value_or(QVariant()).toString(),
                  QStringLiteral("MAL250"));
        EXPECT_EQ(scans.steps(), 0) << "core::storedKey";
    }
}

// An account card's code and id stored with blanks after them, its opening
// posted under the id without them, its addresses under the id with them: the
// card, its opening and its addresses are found among many without a full
// scan of the cards, the ledger or the addresses.
TEST_F(TypedKeys, AnAccountsCodeOpeningAndAddressesAreFoundWithoutReadingEveryRow)
{
    for (int i = 1; i <= 300; ++i) {
        const QString id = QStringLiteral("%1").arg(i, 4, 10, QChar(u'0'));
        c.execute(QStringLiteral("INSERT INTO Hesaplar (Sira_No, MID1, MID2, TAMUNVAN, UNVAN, Ana_Hs, Grupkod, "
                                 "Para_Birim, KDV, isk1, isk2, isk3, Sil) VALUES (?, ?, ?, ?, ?, 120, '01', 'YTL', 0, 0, "
                                 "0, 0, 0)"),
                  {i, id + QStringLiteral("  "), QStringLiteral("KOD%1 ").arg(i), QStringLiteral("CARİ %1").arg(i),
                   QStringLiteral("CARİ %1").arg(i)});
        c.execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, "
                                 "Evrak_No, islem_Kod, User_Code, Sil) VALUES (?, '2009-01-01', 120, '01', ?, 500, '01', "
                                 "'001', 0, '', 1, '001', 0)"),
                  {i, id});
        c.execute(QStringLiteral("INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2) "
                                 "VALUES (?, '', 'YTL', ?, 0, 0)"),
                  {i, i * 10});
        c.execute(QStringLiteral("INSERT INTO Adr (MID1, Adr_Kd, Adres, Ulke, il) VALUES (?, 'ADRES-1', ?, '0052', '6')"),
                  {id + u' ', QStringLiteral("SOKAK %1").arg(i)});
    }
    for (const char* table : {"Hesaplar", "Kayit"}) {
        FullScanSteps scans(c, table);
        const std::optional<accounts::store::LoadedCard> l = accounts::store::loadCard(c, QStringLiteral("kod250"));
        ASSERT_TRUE(l.has_value());
        EXPECT_EQ(l->card.MID1, QStringLiteral("0250  "));
        const auto& opening = l->openings[core::Currency::YTL];
        EXPECT_EQ(opening ? opening->Kayit_No : 0, 250);
        EXPECT_EQ(scans.steps(), 0) << table;
    }
    {
        FullScanSteps addresses(c, "Adr");
        QStringList listed;
        codes::store::eachAddress(c, QStringLiteral("0250  "),
                                  [&](const codes::store::AddressLine& a) { listed << a.Adres; });
        EXPECT_EQ(listed, QStringList{QStringLiteral("SOKAK 250")});
        EXPECT_EQ(addresses.steps(), 0) << "addresses";
    }
}

// The plan of the rows near a typed code, for every key it serves: no step
// reads the table or its index through.
TEST_F(TypedKeys, TheLookUpPastTheExactKeyReadsTheIndexNotTheTable)
{
    for (const auto& [table, column] : {std::pair{"Mal_Tanim_Yd", "Mal_Kodu"}, std::pair{"Stok_Tanim", "Stok_Kodu"},
                                        std::pair{"Hesaplar", "MID1"}}) {
        const QStringList steps = plan(QLatin1String(table), QLatin1String(column));
        SCOPED_TRACE(steps.join(QStringLiteral(" / ")).toStdString());
        EXPECT_FALSE(steps.isEmpty());
        for (const QString& step : steps) EXPECT_FALSE(step.startsWith(QStringLiteral("SCAN ") + QLatin1String(table)));
    }
}

}  // namespace
