// The load-line editor as a person uses it: the place check on both sides, the
// distance, customs and container suggestions from earlier lines (fixture rows
// of Sefer_H_Yd), goods and units, the five number boxes, and the pickers.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <optional>

#include "core/context.h"
#include "core/formats.h"
#include "core/transport.h"
#include "masterdata/codes/ADRESLIST.h"
#include "masterdata/codes/GUZERGAHLIST.h"
#include "masterdata/codes/MALLIST.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/store_lines.h"
#include "shipment/store_suggestions.h"
#include "support/platform/keys.h"
#include "support/windows/shipments.h"
#include "support/windows/windowtest.h"

namespace loadlinetest {

QStringList itemsOf(const ui::ComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->listCount(); ++i) out << combo->list(i);
    return out;
}

const QString kQuestion = QStringLiteral("Ülke Tanımı Bulunamadı. Yeni Tanım Kaydedilsin mi?");

}  // namespace loadlinetest

using namespace loadlinetest;

class LoadLineFields : public WindowTest {
protected:
    LoadLineFields() {
        logIn();
        db::Connection& c = db();
        testshipments::addPlace(c, QStringLiteral("49"), QStringLiteral("ALMANYA"), 0);
        testshipments::addPlace(c, QStringLiteral("33"), QStringLiteral("FRANSA"), 0);
        testshipments::addPlace(c, QStringLiteral("39"), QStringLiteral("İTALYA"), 0);   // no cities
        testshipments::addPlace(c, QStringLiteral("225"), QStringLiteral("CÔTE D'IVOIRE"), 0);
        c.execute(QStringLiteral("INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES ('49', 'KÖLN', 'T1'), "
                                 "('49', 'BERLİN', 'T2'), ('33', 'PARİS', 'T3'), ('225', 'ABİDJAN', 'T4')"));
    }
    db::Connection& db() { return company(QStringLiteral("TEST")); }
    SEFERTANIM* open() {
        SEFERTANIM* w = testshipments::openFromDashboard();
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Types into a box (its text replaced) and moves on to a box without steps of its own.
    static void typeAndLeave(SEFERTANIM* w, QWidget* box, const QString& text) {
        keys::focus(box);
        keys::press(Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            keys::press(Qt::Key_Delete);
        else
            keys::type(text);
        keys::focus(w->TxtYukAdr);
        keys::settle();
    }
    // A saved line between two places (codes) and cities.
    qint64 line(const QString& from, const QString& fromCity, const QString& to, const QString& toCity, double km,
                const QString& exitOffice = {}, const QString& exitAddress = {}, const QString& arrivalOffice = {},
                const QString& arrivalAddress = {}, const QString& container = {}) {
        shipment::store::LoadLine l;
        l.Sefer_No = 1;
        l.Yuk_Yeri = from;
        l.Yuk_ilce = fromCity;
        l.Bos_Yeri = to;
        l.Bos_ilce = toCity;
        l.MESAFE = km;
        l.Gmrk1 = exitOffice;
        l.Gmrk1Adr = exitAddress;
        l.GMRK2 = arrivalOffice;
        l.Gmrk2Adr = arrivalAddress;
        l.K_Bilgisi = container;
        return testshipments::writeLoadLine(db(), l);
    }
    QStringList places() {
        QStringList out;
        db().each(QStringLiteral("SELECT Plaka_Kod, il, Gumruk FROM Plk_Kod ORDER BY rowid"), {},
                  [&](const db::Row& r) { out << r.text(0) + "|" + r.text(1) + "|" + r.text(2); });
        return out;
    }
};

// ---- places and cities ------------------------------------------------------------------------

// Each case on the loading and on the unloading side, as typed into the place
// box with a city typed before, then the place box left.
TEST_F(LoadLineFields, ThePlaceCheckOnBothSides) {
    struct Case {
        const char* name;
        QString type;       // transport type number
        QString typed;      // the place typed
        std::optional<ui::Answer> answer;   // the question asked and answered
        QStringList added;  // Plk_Kod rows added: code|name|Gumruk
        QString place, city;               // the texts afterwards
        QStringList cities;                // the city list afterwards
        QString listedUnder;               // a type whose place list then offers the added place
    };
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    const struct {
        const char* name;
        shipment::entry::LoadLines::PlaceSide side;
        QStringList germanCities;   // in the side's own order
        QString suffix;
    } sides[] = {{"loading", w->Lines.LoadingSide, {"KÖLN", "BERLİN"}, "A"},
                 {"unloading", w->Lines.UnloadingSide, {"BERLİN", "KÖLN"}, "B"}};
    int next = 9001;
    for (const auto& s : sides) {
        SCOPED_TRACE(s.name);
        const QString newCountry = "YENİ ÜLKE " + s.suffix, newArea = "YENİ SAHA " + s.suffix;
        const QList<Case> cases = {
            {"unknown, answered No", "1", "ZULU DİYARI", ui::Answer::No, {}, "ZULU DİYARI", "", {}, {}},
            {"unknown under type 1, Yes: a country", "1", newCountry, ui::Answer::Yes,
             {QString::number(next) + "|" + newCountry + "|0"}, newCountry, "", {}, "1"},
            {"unknown under type 7, Yes: a customs area", "7", newArea, ui::Answer::Yes,
             {QString::number(next + 1) + "|" + newArea + "|1"}, newArea, "", {}, "7"},
            {"unknown after a blank, Yes: added trimmed", "1", " YENİ YER " + s.suffix, ui::Answer::Yes,
             {QString::number(next + 2) + "|YENİ YER " + s.suffix + "|0"}, " YENİ YER " + s.suffix, "", {}, "1"},
            {"blanks only", "1", "   ", std::nullopt, {}, "   ", "MÜNİH", {}, {}},
            {"a known place after a blank", "1", " ALMANYA", std::nullopt, {}, " ALMANYA", "MÜNİH",
             s.germanCities, {}},
            {"an apostrophe in a known place", "1", "CÔTE D'IVOIRE", std::nullopt, {}, "CÔTE D'IVOIRE", "MÜNİH",
             {"ABİDJAN"}, {}},
            {"a known place without cities", "1", "İTALYA", std::nullopt, {}, "İTALYA", "", {}, {}},
        };
        next += 3;
        for (const Case& k : cases) {
            SCOPED_TRACE(k.name);
            w->CmbTasTur->setText(core::transportTypeItem(k.type.toInt()));
            s.side.city->clearList();
            s.side.city->setText(QStringLiteral("MÜNİH"));
            messages.clear();
            if (k.answer) messages.answer(*k.answer);
            const QStringList before = places();
            typeAndLeave(w, s.side.place, k.typed);
            EXPECT_EQ(messages.texts(), k.answer ? QStringList{kQuestion} : QStringList{});
            EXPECT_EQ(places().mid(before.size()), k.added);
            EXPECT_EQ(s.side.place->text(), k.place);
            EXPECT_EQ(s.side.city->text(), k.city);
            EXPECT_EQ(itemsOf(s.side.city), k.cities);
            if (!k.listedUnder.isEmpty()) {
                // Offered by the next list of the type it was added under, found under any.
                w->DOLDUR();
                EXPECT_TRUE(itemsOf(s.side.place).contains(k.typed.trimmed()));
                messages.clear();
                typeAndLeave(w, s.side.place, k.typed);
                EXPECT_TRUE(messages.texts().isEmpty());
            }
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(LoadLineFields, ReadOnlyTheUnknownPlaceIsNeitherAskedNorAdded) {
    logIn({.user = QStringLiteral("002"), .rights = {{QStringLiteral("SEFERTANIM"), 1, 0}}});
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    const QStringList before = places();
    for (ui::ComboBox* box : {w->CmbYuk, w->CmbBos}) typeAndLeave(w, box, QStringLiteral("ZULU DİYARI"));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(places(), before);
    // The look-ups still run: a known place lists its cities.
    typeAndLeave(w, w->CmbYuk, QStringLiteral("ALMANYA"));
    EXPECT_EQ(itemsOf(w->CmbYukIlce), QStringList({"KÖLN", "BERLİN"}));
    EXPECT_TRUE(errors.isEmpty());
}

// The longest distance of earlier lines between the same places and cities,
// suggested on leaving either city box.
TEST_F(LoadLineFields, TheDistanceSuggestion) {
    line("49", "KÖLN", "33", "PARİS", 800);
    line("49", "KÖLN", "33", "PARİS", 950);
    line("49", "BERLİN", "33", "PARİS", 1200.5);
    line("49", "KÖLN", "33", "LYON", 3000);
    line("33", "L'HAY", "49", "KÖLN", 410);
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* name;
        QString from, fromCity, to, toCity;
        QString expected;   // TxtMsf after leaving the city, which held "77"
    };
    const QList<Case> cases = {
        {"the larger of two", "ALMANYA", "KÖLN", "FRANSA", "PARİS", "950"},
        {"a decimal maximum", "ALMANYA", "BERLİN", "FRANSA", "PARİS", "1200,5"},
        {"an apostrophe in a city", "FRANSA", "L'HAY", "ALMANYA", "KÖLN", "410"},
        {"no earlier line keeps the text", "ALMANYA", "BERLİN", "FRANSA", "LYON", "77"},
        {"the unloading side still empty", "ALMANYA", "KÖLN", "", "", "77"},
        {"both places empty", "", "KÖLN", "", "PARİS", "77"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (ui::ComboBox* city : {w->CmbYukIlce, w->CmbBosIlce}) {
            w->CmbYuk->setText(k.from);
            w->CmbBos->setText(k.to);
            w->CmbYukIlce->setText(k.fromCity);
            w->CmbBosIlce->setText(k.toCity);
            w->TxtMsf->setText(QStringLiteral("77"));
            keys::focus(city);
            keys::focus(w->TxtYukAdr);
            EXPECT_EQ(w->TxtMsf->text(), k.expected) << city->objectName().toStdString();
        }
    }
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// Enter through each side's place and city and through the customs frame.
TEST_F(LoadLineFields, EnterMovesThroughPlacesAndCustoms) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    const QList<std::pair<QWidget*, QWidget*>> steps = {
        {w->CmbYuk, w->CmbYukIlce},      {w->CmbYukIlce, w->CmbAl},   {w->CmbBos, w->CmbBosIlce},
        {w->CmbBosIlce, w->TxtMsf},      {w->CmbGmrk1, w->CmbGmrkAdr1}, {w->CmbGmrkAdr1, w->CmbGmrk2},
        {w->CmbGmrk2, w->CmbGmrkAdr2},   {w->CmbGmrkAdr2, w->TxtMsf}, {w->CmbKBilg, w->CmbGon},
    };
    for (const auto& [from, to] : steps) {
        keys::focus(from);
        keys::press(Qt::Key_Return);
        keys::settle();
        EXPECT_EQ(keys::focused(), to) << from->objectName().toStdString();
    }
    // The price currency goes on to the amount.
    keys::focus(w->CmbPr);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(keys::focused(), w->TxtTutar);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// ---- customs and container --------------------------------------------------------------------

TEST_F(LoadLineFields, CustomsOfficesTheirAddressesAndContainerTypes) {
    line("49", "KÖLN", "33", "PARİS", 1, "KAPIKULE", "EDİRNE", "MODANE", "SAVOIE", "40HC");
    line("33", "PARİS", "49", "KÖLN", 1, "MODANE", "", "KAPIKULE", "EDİRNE", " 40HC ");
    line("33", "PARİS", "49", "BERLİN", 1, "MODANE", "", "D'ORLY", "ORLY 1", "20DC");
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    w->CmbYuk->setText(QStringLiteral("ALMANYA"));
    w->CmbBos->setText(QStringLiteral("FRANSA"));

    // Exit office: exits from ALMANYA and arrivals into it, each once; the typed text stays.
    w->CmbGmrk1->setText(QStringLiteral("YENİ KAPI"));
    keys::focus(w->CmbGmrk1);
    EXPECT_EQ(itemsOf(w->CmbGmrk1), QStringList({"D'ORLY", "KAPIKULE"}));
    EXPECT_EQ(w->CmbGmrk1->text(), "YENİ KAPI");
    // An unknown office keeps the typed address.
    w->CmbGmrkAdr1->setText(QStringLiteral("ELLE YAZILAN"));
    keys::focus(w->TxtYukAdr);
    EXPECT_EQ(w->CmbGmrkAdr1->text(), "ELLE YAZILAN");
    // A known one (an apostrophe in it) brings its earlier address.
    w->CmbGmrk1->setText(QStringLiteral(" D'ORLY "));
    keys::focus(w->CmbGmrk1);
    keys::focus(w->TxtYukAdr);
    EXPECT_EQ(w->CmbGmrkAdr1->text(), "ORLY 1");

    // Arrival office: the same for FRANSA; an address used as exit counts too.
    keys::focus(w->CmbGmrk2);
    EXPECT_EQ(itemsOf(w->CmbGmrk2), QStringList({"MODANE"}));
    keys::type(QStringLiteral("MOD"));
    EXPECT_EQ(w->CmbGmrk2->text(), "MODANE");
    keys::focus(w->TxtYukAdr);
    EXPECT_EQ(w->CmbGmrkAdr2->text(), "SAVOIE");

    // Container types once each, trimmed; the typed text comes back trimmed.
    w->CmbKBilg->setText(QStringLiteral("  45HC  "));
    keys::focus(w->CmbKBilg);
    EXPECT_EQ(itemsOf(w->CmbKBilg), QStringList({"20DC", "40HC"}));
    EXPECT_EQ(w->CmbKBilg->text(), "45HC");
    keys::press(Qt::Key_Return);
    EXPECT_EQ(keys::focused(), w->CmbGon);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The distance, customs and address statements find their rows through an index
// on a company with 300,000 load lines. The planner knows a table's size only
// from the statistics ANALYZE writes: 3,000 lines are analysed and their
// figures taken a hundred times over (each value a hundred times as often),
// which the planner reads as it would read 300,000 such lines, at a
// hundredth of the cost of writing them through the table's triggers.
TEST_F(LoadLineFields, TheSuggestionsUseAnIndexOnALargeCompany) {
    db::Connection& c = db();
    c.execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
        "INSERT INTO Sefer_H_Yd (Sefer_No, Yuk_Yeri, Bos_Yeri, Yuk_ilce, Bos_ilce, MESAFE, Gmrk1, Gmrk1Adr, GMRK2, "
        "Gmrk2Adr) SELECT i / 3 + 1, i % 40, (i / 40) % 40, 'C' || (i % 97), 'C' || (i % 89), i % 3000, "
        "'G' || (i % 500), 'A' || (i % 500), 'G' || (i % 433), 'A' || (i % 433) FROM n"));
    c.execute(QStringLiteral("ANALYZE Sefer_H_Yd"));
    QList<std::pair<QString, QString>> stats;
    c.each(QStringLiteral("SELECT coalesce(idx, ''), stat FROM sqlite_stat1 WHERE tbl = 'Sefer_H_Yd'"), {},
           [&](const db::Row& r) { stats.append({r.text(0), r.text(1)}); });
    ASSERT_FALSE(stats.isEmpty());
    for (const auto& [idx, stat] : stats) {
        QStringList scaled;
        for (const QString& n : stat.split(QLatin1Char(' '))) scaled << QString::number(n.toLongLong() * 100);
        c.execute(QStringLiteral("UPDATE sqlite_stat1 SET stat = ? WHERE tbl = 'Sefer_H_Yd' AND coalesce(idx, '') = ?"),
                  {scaled.join(QLatin1Char(' ')), idx});
    }
    c.execute(QStringLiteral("ANALYZE sqlite_schema"));   // the planner reads the figures again
    ASSERT_EQ(count(c, QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1 WHERE tbl = 'Sefer_H_Yd' AND "
                                      "stat NOT LIKE '300000 %' AND stat <> '300000'")),
              0);
    const QList<std::pair<const char*, QVariantList>> statements = {
        {shipment::store::LongestDistanceSql, {"1", "2", "C1", "C2"}},
        {shipment::store::CustomsOfPlaceSql, {"ALMANYA", "ALMANYA"}},
        {shipment::store::CustomsAddressSql, {"G1", "G1"}},
    };
    for (const auto& [sql, params] : statements) {
        SCOPED_TRACE(sql);
        QStringList plan;
        c.each(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromLatin1(sql), params,
               [&](const db::Row& r) { plan << r.text(3); });
        ASSERT_FALSE(plan.isEmpty());
        static const QRegularExpression tableScan(QStringLiteral("^SCAN (Sefer_H_Yd|s)\\b"));
        for (const QString& step : plan) EXPECT_FALSE(tableScan.match(step).hasMatch()) << step.toStdString();
        EXPECT_TRUE(plan.join('\n').contains(QLatin1String("INDEX"))) << plan.join('\n').toStdString();
    }
    // The rows and figures stood for the plans alone: the lines have no revenue headers.
    c.execute(QStringLiteral("DELETE FROM Sefer_H_Yd"));
    c.execute(QStringLiteral("DELETE FROM sqlite_stat1"));
}

// ---- goods and units -------------------------------------------------------------------------

TEST_F(LoadLineFields, GoodsItemsAndTheGoodsGroupRefusal) {
    db().execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES ('20001', 'TEKSTİL'), "
                                "('1000', 'GRUP'), ('10001', NULL)"));
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    keys::focus(w->CmbMl);
    EXPECT_EQ(itemsOf(w->CmbMl), QStringList({"1000   GRUP", "10001   ", "20001   TEKSTİL"}));

    struct Case {
        const char* name;
        QString text;
        bool refused;
    };
    const QList<Case> cases = {
        {"a four-character code and blanks", "1000   GRUP", true},
        {"a five-character code", "10001   ", false},
        {"six characters then one blank", "ABCDEF Mal", false},
        {"five characters after two blanks", "  ABCDE Mal", true},
        {"a short free text", "ABC", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        messages.clear();
        w->CmbMl->setText(k.text);
        keys::focus(w->CmbMl);
        keys::focus(w->TxtYukAdr);
        keys::settle();
        EXPECT_EQ(messages.texts(), k.refused ? QStringList{"Seçtiğiniz Tanım Yük Grubu"} : QStringList{});
        EXPECT_EQ(w->CmbMl->text(), k.refused ? QString() : k.text);
        EXPECT_EQ(keys::focused(), k.refused ? static_cast<QWidget*>(w->CmbMl) : w->TxtYukAdr);
    }
    EXPECT_TRUE(errors.isEmpty());
}

// Goods and units saved by another window while the shipment is open join the
// lists when the window is active again, even with the focus already in one.
TEST_F(LoadLineFields, ListsTakeInRowsSavedMeanwhileKeepingWhatIsTyped) {
    db().execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES ('20001', 'TEKSTİL')"));
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    keys::focus(w->CmbBrm);
    keys::focus(w->CmbMl);
    ASSERT_EQ(itemsOf(w->CmbMl), QStringList({"20001   TEKSTİL"}));
    ASSERT_FALSE(itemsOf(w->CmbBrm).contains("SANDIK"));
    w->CmbBrm->setText(QStringLiteral("TO"));
    w->CmbMl->setText(QStringLiteral("300"));

    // Another window (here the dashboard) active while the rows are saved.
    QMdiArea* area = w->subWindow()->mdiArea();
    ui::Form* dashboard = ui::forms().findLoaded(QStringLiteral("MAIN"));
    ASSERT_NE(dashboard, nullptr);
    area->setActiveSubWindow(dashboard->subWindow());
    keys::settle();
    db().execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES ('30001', 'CAM')"));
    db().execute(QStringLiteral("INSERT INTO BRM (Birim, CARPAN) VALUES ('SANDIK', 40)"));
    area->setActiveSubWindow(w->subWindow());
    keys::settle();

    EXPECT_EQ(itemsOf(w->CmbMl), QStringList({"20001   TEKSTİL", "30001   CAM"}));
    EXPECT_TRUE(itemsOf(w->CmbBrm).contains("SANDIK"));
    EXPECT_EQ(w->CmbMl->text(), "300");
    EXPECT_EQ(w->CmbBrm->text(), "TO");
    // Nothing saved since: the lists are not read again at the next activation.
    const int goods = w->CmbMl->listCount();
    area->setActiveSubWindow(dashboard->subWindow());
    area->setActiveSubWindow(w->subWindow());
    keys::settle();
    EXPECT_EQ(w->CmbMl->listCount(), goods);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(LoadLineFields, LeavingTheUnitWorksOutWeightAndAmount) {
    db().execute(QStringLiteral("INSERT INTO BRM (Birim, CARPAN) VALUES ('KOLİ''LİK', 12)"));
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    keys::focus(w->CmbBrm);
    EXPECT_EQ(itemsOf(w->CmbBrm), QStringList({"KG", "TON", "ADET", "PALET", "KOLİ", "M3", "KOLİ'LİK"}));
    struct Case {
        const char* name;
        QString unit, currency, quantity, weight, price;
        QString weightAfter, priceAfter, amountAfter;
    };
    const QList<Case> cases = {
        {"a ton, two and a half", "TON", "YTL", "2,5", "", "10", "2500", "10,00", "25,00"},
        {"an apostrophe in the unit", "KOLİ'LİK", "YTL", "3", "", "1", "36", "1,00", "3,00"},
        {"an unknown unit keeps the weight", "XYZ", "YTL", "3", "7", "2", "7", "2,00", "6,00"},
        {"a unit without a factor", "ADET", "YTL", "3", "7", "2", "7", "2,00", "6,00"},
        {"an empty price: weight only", "TON", "YTL", "2", "", "", "2000", "", "AMT"},
        {"no quantity: price times weight", "", "YTL", "", "1200", "0,5", "1200", "0,50", "600,00"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        w->CmbPr->setText(k.currency);
        w->TxtMktr->setText(k.quantity);
        w->TxtMktrKg->setText(k.weight);
        w->TxtBrmFyt->setText(k.price);
        w->TxtTutar->setText(QStringLiteral("AMT"));
        w->CmbBrm->setText(k.unit);
        keys::focus(w->CmbBrm);
        keys::focus(w->TxtYukAdr);
        EXPECT_EQ(QStringList({w->TxtMktrKg->text(), w->TxtBrmFyt->text(), w->TxtTutar->text()}),
                  QStringList({k.weightAfter, k.priceAfter, k.amountAfter}));
    }
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// ---- the number boxes --------------------------------------------------------------------------

// Each box's summary row: the text after success, the message on failure and
// for an empty box, the text after failure. The USD amounts have three decimals here.
TEST_F(LoadLineFields, TheNumberBoxesAsTheyAreLeft) {
    db().execute(QStringLiteral("UPDATE PARATANIM SET DVZ1TUTARKURUS = 3"));
    core::LoadNumberFormats();
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* name;
        ui::TextBox* box;
        QString typed;
        QString unit, currency, quantity, weight, price, amount;   // the boxes before
        QString message;
        QStringList after;   // quantity, weight, price, amount
    };
    const QString bad = QStringLiteral("Lütfen Geçerli Değer Giriniz");
    const QList<Case> cases = {
        {"quantity with a unit", w->TxtMktr, "12,50", "TON", "USD", "", "", "10", "", "",
         {"12,5", "12500", "10,00", "125,000"}},
        {"quantity, EURO", w->TxtMktr, "10", "TON", "EURO", "", "", "2,5", "", "", {"10", "10000", "2,50", "25,00"}},
        {"quantity without a unit: only normalised", w->TxtMktr, "12,50", "", "YTL", "", "5", "1", "9", "",
         {"12,5", "5", "1", "9"}},
        {"quantity empty", w->TxtMktr, "", "TON", "YTL", "", "5", "1", "9", "", {"0", "5", "1", "9"}},
        {"quantity no number", w->TxtMktr, "on", "TON", "YTL", "", "5", "1", "9", bad, {"0", "5", "1", "9"}},
        {"quantity, unit not on file", w->TxtMktr, "3", "XYZ", "YTL", "", "5", "1", "9", bad,
         {"0", "5", "1", "9"}},
        {"quantity, price empty", w->TxtMktr, "3", "TON", "YTL", "", "5", "", "9", bad, {"0", "3000", "", "9"}},
        {"weight", w->TxtMktrKg, "1.200,50", "", "YTL", "", "", "1", "9", "", {"", "1200,5", "1", "9"}},
        {"weight empty", w->TxtMktrKg, "", "", "YTL", "", "", "1", "9", bad + ".", {"", "0", "1", "9"}},
        {"price with a quantity", w->TxtBrmFyt, "2,5", "", "YTL", "4", "7", "", "9", "", {"4", "7", "2,50", "10,00"}},
        {"price with the weight only", w->TxtBrmFyt, "2", "", "USD", "", "500", "", "9", "",
         {"", "500", "2,00", "1.000,000"}},
        {"price, quantity 0", w->TxtBrmFyt, "2", "", "YTL", "0", "", "", "9", "", {"0", "", "2,00", "0,00"}},
        {"price empty", w->TxtBrmFyt, "", "", "USD", "4", "", "", "9", "", {"4", "", "0,000", "9"}},
        {"price no number", w->TxtBrmFyt, "x", "", "YTL", "4", "", "", "9", bad, {"4", "", "0,00", "9"}},
        {"amount", w->TxtTutar, "100", "", "YTL", "3", "", "1", "", "", {"3", "", "33,3333", "100,00"}},
        {"amount, quantity 0", w->TxtTutar, "100", "", "YTL", "0", "", "1", "", bad, {"0", "", "1", "0"}},
        {"amount, quantity empty", w->TxtTutar, "100", "", "YTL", "", "", "1", "", bad, {"", "", "1", "0"}},
        {"amount empty", w->TxtTutar, "", "", "YTL", "3", "", "1", "", "", {"3", "", "1", "0"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        w->CmbBrm->setText(k.unit);
        w->CmbPr->setText(k.currency);
        w->TxtMktr->setText(k.quantity);
        w->TxtMktrKg->setText(k.weight);
        w->TxtBrmFyt->setText(k.price);
        w->TxtTutar->setText(k.amount);
        messages.clear();
        typeAndLeave(w, k.box, k.typed);
        EXPECT_EQ(messages.texts(), k.message.isEmpty() ? QStringList{} : QStringList{k.message});
        EXPECT_EQ(QStringList({w->TxtMktr->text(), w->TxtMktrKg->text(), w->TxtBrmFyt->text(), w->TxtTutar->text()}),
                  k.after);
        if (k.box == w->TxtMktr) {
            // A quantity that is no number is typed again; a missing unit or price is mended there.
            const bool again = k.typed == QStringLiteral("on");
            EXPECT_EQ(keys::focused(), again ? static_cast<QWidget*>(w->TxtMktr) : w->TxtYukAdr);
            if (again) {
                // Out of it again (a valid "0") before the next case fills the boxes.
                keys::focus(w->TxtYukAdr);
                keys::settle();
            }
        }
    }

    // Enter in a bad quantity stays there instead of moving on to the unit.
    w->CmbBrm->setText(QStringLiteral("TON"));
    w->TxtBrmFyt->setText(QStringLiteral("1"));
    messages.clear();
    keys::focus(w->TxtMktr);
    keys::press(Qt::Key_A, Qt::ControlModifier);
    keys::type(QStringLiteral("on"));
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{bad});
    EXPECT_EQ(keys::focused(), static_cast<QWidget*>(w->TxtMktr));
    EXPECT_EQ(w->TxtMktr->text(), QStringLiteral("0"));

    // The distance box.
    const QList<std::tuple<QString, QString, QString>> distances = {
        {"1.200,50", "1200,5", ""}, {"", "0", ""}, {"uzak", "0", "Lütfen Geçerli Bilgi Girişi Yapınız"}};
    for (const auto& [typed, after, message] : distances) {
        messages.clear();
        typeAndLeave(w, w->TxtMsf, typed);
        EXPECT_EQ(w->TxtMsf->text(), after);
        EXPECT_EQ(messages.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    }

    // A price currency outside the list keeps the amount format of the step before.
    w->CmbPr->setText(QStringLiteral("USD"));
    w->TxtMktr->setText(QStringLiteral("1"));
    typeAndLeave(w, w->TxtBrmFyt, QStringLiteral("3"));
    w->CmbPr->setText(QStringLiteral("TL"));
    typeAndLeave(w, w->TxtBrmFyt, QStringLiteral("4"));
    EXPECT_EQ(w->TxtTutar->text(), "4,000");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The amount worked back into the price, then the price box passed through.
TEST_F(LoadLineFields, AnAmountGivesThePriceAndThePriceTheAmountAgain) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    w->TxtMktr->setText(QStringLiteral("3"));
    typeAndLeave(w, w->TxtTutar, QStringLiteral("100"));
    EXPECT_EQ(w->TxtBrmFyt->text(), "33,3333");
    EXPECT_EQ(w->TxtTutar->text(), "100,00");
    keys::focus(w->TxtBrmFyt);
    keys::focus(w->TxtYukAdr);
    EXPECT_EQ(w->TxtBrmFyt->text(), "33,33");
    EXPECT_EQ(w->TxtTutar->text(), "99,99");
}

// Enter walks goods, quantity, unit, weight, price, its currency, amount; Enter in the
// amount normalises amount and price before the add button gets its Enter.
TEST_F(LoadLineFields, TheEnterChainEndsInTheAddButton) {
    db().execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES ('20001', 'TEKSTİL')"));
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    QStringList atAdd;
    w->BtnEkle->onClick = [&] { atAdd = {w->CmbMl->text(), w->TxtMktr->text(), w->CmbBrm->text(), w->TxtMktrKg->text(),
                                         w->TxtBrmFyt->text(), w->TxtTutar->text()}; };
    keys::focus(w->TxtMsf);
    keys::type(QStringLiteral("1500"));
    keys::press(Qt::Key_Return);
    EXPECT_EQ(keys::focused(), w->CmbMl);
    keys::type(QStringLiteral("2000"));
    keys::press(Qt::Key_Return);
    EXPECT_EQ(keys::focused(), w->TxtMktr);
    keys::type(QStringLiteral("3"));
    keys::press(Qt::Key_Return);
    EXPECT_EQ(keys::focused(), w->CmbBrm);
    keys::type(QStringLiteral("TO"));
    keys::press(Qt::Key_Return);
    EXPECT_EQ(keys::focused(), w->TxtMktrKg);
    keys::press(Qt::Key_Return);
    EXPECT_EQ(keys::focused(), w->TxtBrmFyt);
    keys::press(Qt::Key_Return);
    EXPECT_EQ(keys::focused(), w->CmbPr);
    keys::press(Qt::Key_Return);
    EXPECT_EQ(keys::focused(), w->TxtTutar);
    keys::type(QStringLiteral("100"));
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(keys::focused(), w->BtnEkle);
    EXPECT_EQ(atAdd, QStringList({"20001   TEKSTİL", "3", "TON", "3000", "33,3333", "100,00"}));
    EXPECT_EQ(w->TxtMsf->text(), "1500");
    EXPECT_TRUE(messages.texts().isEmpty());
}

// ---- pickers ----------------------------------------------------------------------------------

TEST_F(LoadLineFields, TheAddressButtonsFindTheAccountAndThePickRunsThePlaceSteps) {
    db().execute(QStringLiteral("INSERT INTO Hesaplar (MID1, UNVAN, Adres, Sehir, Ulke, Sil) VALUES "
                                "('0001', 'ALFA', 'Hauptstr. 1', 'T2', '49', 0), "
                                "('0002', 'BETA', 'Rue 2', 'T3', '33', 1), "
                                "('0003', 'GAMMA', 'Rue 3', 'T3', '33', 0)"));
    line("49", "BERLİN", "33", "PARİS", 950);
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);

    // No live account of the title: the message, nothing opened.
    for (const auto& [party, button] : {std::pair{w->CmbGon, w->StyleButon4}, std::pair{w->CmbAl, w->StyleButon6}}) {
        for (const QString title : {"", "BETA"}) {
            messages.clear();
            party->setText(title);
            keys::click(button);
            keys::settle();
            EXPECT_EQ(messages.texts(), QStringList{"Seçilen Heap Bilgisi Bulunamadı."});
            EXPECT_FALSE(ui::forms().isLoaded<ADRESLIST>());
        }
    }

    // The sender's first address made from the card, then picked: the place
    // check fills the cities and the distance follows from the unloading side.
    w->CmbBos->setText(QStringLiteral("FRANSA"));
    w->CmbBosIlce->setText(QStringLiteral("PARİS"));
    w->CmbGon->setText(QStringLiteral(" ALFA "));
    messages.clear();
    keys::click(w->StyleButon4);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"İlgili Hesaba Ait Adres Listesi Hazırlandı."});
    auto* list = ui::forms().find<ADRESLIST>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->TxtFrm->text(), "SFTYUK");
    EXPECT_EQ(list->TxtMID->text(), "0001");
    ASSERT_EQ(list->GRID1->Rows(), 2);
    keys::doubleClickCell(list->GRID1, 0, 1);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<ADRESLIST>());
    EXPECT_EQ(w->TxtYukAdr->text(), "ADRES-1");
    EXPECT_EQ(w->CmbYuk->text(), "ALMANYA");
    EXPECT_EQ(w->CmbYukIlce->text(), "BERLİN");
    EXPECT_EQ(itemsOf(w->CmbYukIlce), QStringList({"KÖLN", "BERLİN"}));
    EXPECT_EQ(w->TxtMsf->text(), "950");
    EXPECT_EQ(keys::focused(), w->TxtYukAdr);

    // The receiver's side the same way, into the unloading boxes.
    w->CmbBos->setText(QString());
    w->CmbBosIlce->setText(QString());
    w->TxtMsf->setText(QString());
    w->CmbAl->setText(QStringLiteral("GAMMA"));
    messages.clear();
    keys::click(w->StyleButon6);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"İlgili Hesaba Ait Adres Listesi Hazırlandı."});
    list = ui::forms().find<ADRESLIST>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->TxtFrm->text(), "SFTBOS");
    keys::doubleClickCell(list->GRID1, 0, 1);
    keys::settle();
    EXPECT_EQ(QStringList({w->TxtBosAdr->text(), w->CmbBos->text(), w->CmbBosIlce->text(), w->TxtMsf->text()}),
              QStringList({"ADRES-1", "FRANSA", "PARİS", "950"}));
    EXPECT_EQ(itemsOf(w->CmbBosIlce), QStringList{"PARİS"});
    EXPECT_EQ(keys::focused(), w->TxtBosAdr);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(LoadLineFields, RouteAndGoodsPicks) {
    db().execute(QStringLiteral("INSERT INTO Guzergah (Tasima_Tur, Yuk_Ulke, Yuk_Yeri, Bos_Ulke, Bos_Yeri, MESAFE) "
                                "VALUES (7, '49', 'T1', '33', 'T3', 1050.5)"));
    db().execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES ('AB100', 'Cam şişe')"));
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);

    // A route: type, places, cities and distance, without the place check.
    keys::click(w->StyleButon2);
    keys::settle();
    auto* routes = ui::forms().find<GUZERGAHLIST>();
    ASSERT_NE(routes, nullptr);
    keys::clickCell(routes->GRID1, 0, 2);
    keys::settle();
    EXPECT_EQ(QStringList({w->CmbTasTur->text(), w->CmbYuk->text(), w->CmbYukIlce->text(), w->CmbBos->text(),
                           w->CmbBosIlce->text(), w->TxtMsf->text()}),
              QStringList({core::transportTypeItem(7), "ALMANYA", "KÖLN", "FRANSA", "PARİS", "1050,5"}));
    EXPECT_EQ(w->CmbYukIlce->listCount(), 0);

    // Goods: the code padded to seven, then the name.
    keys::click(w->Command4);
    keys::settle();
    auto* goods = ui::forms().find<MALLIST>();
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(goods->TxtFrm->text(), "SFT");
    keys::clickCell(goods->GRID1, 0, 1);
    keys::settle();
    EXPECT_EQ(w->CmbMl->text(), "AB100  Cam şişe");

    // The carnet list is opened by its code, told that the pick is for this window.
    keys::click(w->Command5);
    keys::settle();
    ui::Form* carnets = ui::forms().findLoaded(QStringLiteral("KARNELIST"));
    ASSERT_NE(carnets, nullptr);
    auto* tag = carnets->findChild<ui::HiddenBox*>(QStringLiteral("TxtFrm"));
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->text(), "SFT");
    EXPECT_EQ(messages.texts(), QStringList{}) << errors.join('\n').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}
