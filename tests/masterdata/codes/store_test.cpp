// The goods store: plain SQL round trips on a fresh company database, and the
// in-use test of the shipment store that guards deleting and renaming.
#include <gtest/gtest.h>

#include "masterdata/codes/store.h"
#include "platform/db/db.h"
#include "shipment/store_lines.h"
#include "shipment/store_references.h"
#include "support/platform/apperrors.h"
#include "support/programfolder.h"

namespace {

namespace store = codes::store;

class GoodsStore : public ::testing::Test {
protected:
    GoodsStore() : c((folder.createCompany(QStringLiteral("ABC")), folder.company(QStringLiteral("ABC")))) {}

    void add(const QString& code, const QString& info = {}, const QString& group = {}, const QString& unit = {}) {
        c.execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi, Grubu, Birim) VALUES (?, ?, ?, ?)"),
                  {code, info, group, unit});
    }
    // What the goods window stands on after loading the code (empty when none).
    core::Basis basisOf(const QString& code) {
        core::Basis b;
        store::goods(c, code, &b);
        return b;
    }
    // Every goods as "code|description|group|unit", in the table's order.
    QStringList rows() {
        QStringList out;
        c.each(QStringLiteral("SELECT Mal_Kodu, Mal_Bilgisi, Grubu, Birim FROM Mal_Tanim_Yd ORDER BY rowid"), {},
               [&](const db::Row& r) { out << QStringList{r.text(0), r.text(1), r.text(2), r.text(3)}.join(u'|'); });
        return out;
    }
    // A load line carrying a goods, under a revenue header that is live or deleted.
    void loadLine(qint64 kayitNo, const QString& goods, bool headerDeleted) {
        c.execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, Sil) VALUES (?, '2009-03-01', ?)"),
                  {kayitNo, headerDeleted ? 1 : 0});
        c.execute(QStringLiteral("INSERT INTO Sefer_H_Yd (Kayit_No, Sefer_No, Mal_Kodu) VALUES (?, 1, ?)"),
                  {kayitNo, goods});
    }
    QStringList searched(const QString& search) {
        QStringList out;
        store::eachGoods(c, search, [&](const store::Goods& g) { out << g.Mal_Kodu; });
        // The picker's pages of two make the same list.
        QStringList paged;
        db::KeyPage page{0, 2};
        while (store::eachGoodsPage(c, search, page, [&](const store::Goods& g) { paged << g.Mal_Kodu; })) {}
        EXPECT_EQ(paged, out) << search.toStdString();
        return out;
    }

    TestProgramFolder folder;
    db::Connection& c;
};

TEST_F(GoodsStore, ANewGoodsIsAddedReadBackAndRenamedWithItsValues) {
    store::saveGoods(c, {}, {"10001", "Tekstil\nkoli", "TEKSTİL", "KG"});
    EXPECT_EQ(rows(), QStringList{"10001|Tekstil\nkoli|TEKSTİL|KG"});
    const auto g = store::goods(c, "10001");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Mal_Bilgisi, "Tekstil\nkoli");
    EXPECT_EQ(g->Grubu, "TEKSTİL");
    EXPECT_EQ(g->Birim, "KG");

    store::saveGoods(c, "10001", {"10002", "Tekstil", "", "TON"}, basisOf("10001"));
    EXPECT_EQ(rows(), QStringList{"10002|Tekstil||TON"});
    EXPECT_FALSE(store::goods(c, "10001"));

    // A change of letter case only is no rename: the row keeps its place.
    store::saveGoods(c, "10002", {"ab10", "x", "", ""}, basisOf("10002"));
    store::saveGoods(c, "AB10", {"AB10", "x", "", ""}, basisOf("AB10"));
    EXPECT_EQ(rows(), QStringList{"AB10|x||"});
}

// NUL and other control characters never reach a code or a name; the
// description keeps its line breaks. The code is found by what was stored.
TEST_F(GoodsStore, ControlCharactersAreNotStored) {
    const QString nul(QChar(0));
    store::saveGoods(c, {}, {"EL" + nul + "MA\x01", "elma\r\nkoli" + nul + "\x1b", "MEY\tVE", QString("K") + QChar(0x85) + "G"});
    EXPECT_EQ(rows(), QStringList{"ELMA|elma\r\nkoli|MEYVE|KG"});
    EXPECT_TRUE(store::goods(c, "elma"));
}

TEST_F(GoodsStore, NullGroupAndUnitReadAsEmptyTexts) {
    c.execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES ('N1', 'boş')"));
    const auto g = store::goods(c, "N1");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Grubu, "");
    EXPECT_EQ(g->Birim, "");
}

// One goods per code, letter case ignored the Turkish way: every save that
// would give a second row the same code is refused and writes nothing.
TEST_F(GoodsStore, ASecondRowWithTheSameCodeIsRefusedAndNothingIsWritten) {
    add("ÇİVİ", "çivi");
    add("BOYA", "boya");
    struct Case {
        const char* name;
        QString key;
        store::Goods g;
        int number;
    };
    const QList<Case> cases = {
        {"new goods, same code", {}, {"ÇİVİ", "ikinci", "", ""}, err::DuplicateKey},
        {"new goods, other case", {}, {"çivi", "ikinci", "", ""}, err::DuplicateKey},
        {"rename onto another goods", "BOYA", {"çivi", "boya", "", ""}, err::DuplicateKey},
        {"blank code", {}, {"  ", "boş", "", ""}, err::FieldCannotBeNull},
        {"key whose row is gone: the card stands on nothing", "YOK", {"YOK", "", "", ""}, err::ValidationRule},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        testerrors::failureOf([&] { store::saveGoods(c, k.key, k.g, basisOf(k.key)); }, k.number);
        EXPECT_EQ(rows(), (QStringList{"ÇİVİ|çivi||", "BOYA|boya||"}));
    }
    // The unique index stands behind the store's own test.
    testerrors::failureOf([&] { add("çivi"); }, err::DuplicateKey);
}

// Goods carried by live load lines keep their code and their row; lines under
// a deleted header do not count.
TEST_F(GoodsStore, GoodsOnLiveLoadLinesAreNeitherDeletedNorRenamed) {
    add("ELMA1", "elma");
    add("ARMUT", "armut");
    add("KIRAZ", "kiraz");
    loadLine(1, "ELMA1", false);
    loadLine(2, "elma1", true);
    loadLine(3, "ARMUT", true);
    loadLine(4, "ELMA1", true);

    EXPECT_TRUE(shipment::store::goodsInUse(c, "ELMA1"));
    EXPECT_TRUE(shipment::store::goodsInUse(c, "elma1"));
    EXPECT_FALSE(shipment::store::goodsInUse(c, "ARMUT"));
    EXPECT_FALSE(shipment::store::goodsInUse(c, "KIRAZ"));

    EXPECT_THROW(store::deleteGoods(c, "ELMA1"), store::GoodsInUse);
    EXPECT_THROW(store::saveGoods(c, "ELMA1", {"ELMA2", "elma", "", ""}, basisOf("ELMA1")), store::GoodsInUse);
    // Its values may change, and so may the case of its code.
    store::saveGoods(c, "ELMA1", {"elma1", "yeşil elma", "MEYVE", ""}, basisOf("ELMA1"));
    EXPECT_TRUE(store::deleteGoods(c, "ARMUT"));
    store::saveGoods(c, "KIRAZ", {"VİŞNE", "vişne", "", ""}, basisOf("KIRAZ"));
    EXPECT_EQ(rows(), (QStringList{"elma1|yeşil elma|MEYVE|", "VİŞNE|vişne||"}));
    EXPECT_FALSE(store::deleteGoods(c, "ARMUT")) << "gone already";
}

TEST_F(GoodsStore, TheSaveJoinsTheCallersTransaction) {
    {
        db::Transaction t(c);
        store::saveGoods(c, {}, {"T1", "", "", ""});
    }   // rolled back
    EXPECT_TRUE(rows().isEmpty());
}

// Codes and search texts are bound: an apostrophe is a character like any other.
TEST_F(GoodsStore, AnApostropheIsSavedLoadedSearchedAndDeleted) {
    store::saveGoods(c, {}, {"O'NE", "Ali'nin malı", "", ""});
    ASSERT_TRUE(store::goods(c, "O'NE"));
    EXPECT_EQ(searched("O'"), QStringList{"O'NE"});
    EXPECT_EQ(searched("'nin"), QStringList{"O'NE"});
    store::saveGoods(c, "O'NE", {"O''NE", "", "", ""}, basisOf("O'NE"));
    EXPECT_TRUE(store::deleteGoods(c, "O''NE"));
    EXPECT_TRUE(rows().isEmpty());
}

// The code from its start, description and group anywhere, either letter case,
// Turkish letters, and the two wildcards.
TEST_F(GoodsStore, TheSearchFindsCodesFromTheStartAndTextsAnywhere) {
    add("AB100", "Cam şişe", "CAM");
    add("XAB20", "Kâğıt", "KIRTASİYE");
    add("IŞ300", "Işık direği", "demir");
    add("ab400", "", "");
    add("C_500", "yağ", "SIVI YAĞ");
    struct Case {
        QString search;
        QStringList found;
    };
    const QList<Case> cases = {
        {"", {"AB100", "XAB20", "IŞ300", "ab400", "C_500"}},
        {"ab", {"AB100", "ab400"}},                      // XAB20 holds it only inside its code
        {"cam", {"AB100"}},
        {"ş", {"AB100", "IŞ300"}},
        {"ıŞ", {"AB100", "IŞ300"}},                      // the search holds I, ı, İ and i as one letter
        {"yağ", {"C_500"}},
        {"kirtas", {"XAB20"}},
        {"KÂĞ", {"XAB20"}},
        {"A_1", {"AB100"}},
        {"%20", {"XAB20"}},
        {"c_", {"AB100", "C_500"}},
        {"zz", {}},
    };
    for (const Case& k : cases) EXPECT_EQ(searched(k.search), k.found) << k.search.toStdString();
}

}  // namespace
