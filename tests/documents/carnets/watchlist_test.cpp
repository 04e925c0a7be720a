// The watch list of expiring documents: one fixture per source in and out of
// the window of days, the kinds and the grey rows, the order by date, the
// working year playing no part, the login keeping or closing it (the mended
// fault: a carnet without a plate first no longer hides the list), the
// dashboard, Esc, and nothing written.
#include "documents/carnets/BELGEKONTROL.h"
#include "documents/carnets/store.h"
#include "documentwindows.h"
#include "session/GIRIS.h"
#include "core/clock.h"

namespace {

namespace cs = documents::carnets::store;

// These tests put rows with dates counted from today into the company database and check which of
// them the watch list reports. They read the list in two ways: listed() asks the store directly,
// while the window tests open BELGEKONTROL from the dashboard or through the login and read its
// grid. The helpers only insert, so each test builds its own set of rows and clears tables itself
// where it reuses them.
class WatchList : public DocumentWindows {
protected:
    // Taken once per test, so the stored dates, the window asked for in listed() and the expected
    // texts all count from the same day.
    QDate today = core::today();
    // The tables get dates in ISO form, while the list gives them back as shown() writes them, so
    // the two are not interchangeable.
    QString day(int offset) { return today.addDays(offset).toString(Qt::ISODate); }
    QString shown(int offset) { return today.addDays(offset).toString(QStringLiteral("dd.MM.yyyy")); }

    // The defaulted teslim of 0 leaves the carnet on the list. WhatIsNotListed passes 1, which
    // keeps it off, and a null, which does not.
    void carnet(const QString& no, const QString& plate, int offset, const QVariant& teslim = 0) {
        c().execute("INSERT INTO Karne_Tanim (Karne_No, Plaka, Bit_Trh, Teslim) VALUES (?, ?, ?, ?)",
                    {no, plate, day(offset), teslim});
    }
    // A vehicle with one document (its number and date columns) set.
    void vehicleDoc(const QString& plate, const char* num, const char* date, const QVariant& number, int offset,
                    const QVariant& own = 1, int sil = 0) {
        // Column names cannot be bound as SQL parameters, so they go into the text, while the
        // values stay bound. The names must therefore be literals from the tests.
        c().execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (Plaka, Sirket_Araci, Sil, %1, %2) VALUES (?, ?, ?, ?, ?)")
                        .arg(QLatin1String(num), QLatin1String(date)),
                    {plate, own, sil, number, day(offset)});
    }
    void driverDoc(const QString& name, const char* num, const char* date, const QVariant& number, int offset,
                   int sil = 0) {
        c().execute(QStringLiteral("INSERT INTO Sofor_Yd (Ad_Soyad, Sil, %1, %2) VALUES (?, ?, ?, ?)")
                        .arg(QLatin1String(num), QLatin1String(date)),
                    {name, sil, number, day(offset)});
    }
    // Joins the five fields of each document with bars, in the order the store delivers them, so a
    // comparison checks the sorting too. An empty field leaves nothing between its bars: a visa
    // without number or flag reads "Almanya Vizesi|name||date|".
    QStringList listed() {
        QStringList out;
        cs::eachExpiringDocument(c(), cs::watchWindow(today), [&](const cs::ExpiringDocument& d) {
            out << QStringList{d.kind, d.holder, d.number, d.expires, d.ownVehicle}.join(u'|');
        });
        return out;
    }
    // Logs in with rights to the list before pressing the button. Callers check the result for
    // null before they use it.
    BELGEKONTROL* openFromDashboard() {
        logInWith(QStringLiteral("BELGEKONTROL"), 1, 1);
        pressOnDashboard(&MAIN::StyleButon6);
        return ui::forms().find<BELGEKONTROL>();
    }
};

// Each source on the first and the last day of the window is listed, a day
// outside it is not, with its kind, holder, number, date and flag.
TEST_F(WatchList, EachSourceOnTheEdgesOfTheWindow) {
    struct Source {
        const char* kind;
        std::function<void(const QString& holder, int offset)> add;
        QString flag;
    };
    // Every holder gets the number "N-" plus its own name, so a mixed-up column shows in the
    // result. The flag is the ownVehicle text expected: vehicleDoc stores 1 by default, and it
    // comes back for all vehicle documents here except the visa, whose flag is empty.
    const QList<Source> sources = {
        {"Tır Karnesi", [&](const QString& h, int o) { carnet("N-" + h, h, o); }, ""},
        {"Uygunluk Belgesi", [&](const QString& h, int o) { vehicleDoc(h, "Uyg_No", "Uyg_Tarihi", "N-" + h, o); }, "1"},
        {"Trafik Sigortası", [&](const QString& h, int o) { vehicleDoc(h, "Trf_Sigorta", "Trf_Tarihi", "N-" + h, o); }, "1"},
        {"Kasko", [&](const QString& h, int o) { vehicleDoc(h, "Kasko", "Kasko_Tarihi", "N-" + h, o); }, "1"},
        {"Yeşil Kart", [&](const QString& h, int o) { vehicleDoc(h, "Yesil_Kart", "Ykart_Tarihi", "N-" + h, o); }, "1"},
        {"Yol Değerlilik Belgesi", [&](const QString& h, int o) { vehicleDoc(h, "Roder", "Roder_Tarihi", "N-" + h, o); }, "1"},
        {"EURO 3 Belgesi", [&](const QString& h, int o) { vehicleDoc(h, "LMotor", "LMotor_Tarihi", "N-" + h, o); }, "1"},
        {"TAKO TÜV Belgesi", [&](const QString& h, int o) { vehicleDoc(h, "Tako_Tuv", "Tako_Tarihi", "N-" + h, o); }, "1"},
        {"Araç Vizesi", [&](const QString& h, int o) { vehicleDoc(h, "Vize", "Vize_Tarihi", "N-" + h, o); }, ""},
        {"Adr Ehliyeti", [&](const QString& h, int o) { driverDoc(h, "Adr_Ehliyet", "Adr_Trh", "N-" + h, o); }, ""},
        {"Sağlık Sigortası", [&](const QString& h, int o) { driverDoc(h, "Sag_Sigorta", "Sag_Tarihi", "N-" + h, o); }, ""},
        {"Beynelmilel", [&](const QString& h, int o) { driverDoc(h, "Beynelmilel", "B_Tarihi", "N-" + h, o); }, ""},
        {"Psikoteknik Değ.Belg.", [&](const QString& h, int o) { driverDoc(h, "PskDeg_No", "PskDeg_Tarihi", "N-" + h, o); }, ""},
        {"Firma Yetki Belgesi",
         [&](const QString& h, int o) {
             c().execute("INSERT INTO SIRKET (Yetki_Belgesi, Yetki_No, Yetki_Tarihi) VALUES (?, ?, ?)",
                         {h, "N-" + h, day(o)});
         },
         ""},
    };
    // A driver has five numbered visa slots, and %1 puts the slot into all three column names. The
    // country is stored with blanks around it and expected without them, and the empty visa number
    // does not keep the row off.
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        // The window runs from three days ago to five days ahead, both included; -4 and 6 are the
        // nearest days outside it.
        for (int offset : {-4, -3, 5, 6}) {
            c().execute("DELETE FROM Sofor_Yd");
            const QString name = QStringLiteral("ŞOFÖR %1").arg(offset);
            c().execute(QStringLiteral("INSERT INTO Sofor_Yd (Ad_Soyad, Sil, Vize%1, Vize%1_Ulke, Vize%1_Tarihi) "
                                       "VALUES (?, 0, '', ' Almanya ', ?)").arg(n),
                        {name, day(offset)});
            const QStringList expected = offset == -4 || offset == 6
                                             ? QStringList()
                                             : QStringList{"Almanya Vizesi|" + name + "||" + shown(offset) + "|"};
            EXPECT_EQ(listed(), expected) << offset;
        }
    }
    c().execute("DELETE FROM Sofor_Yd");
    for (const Source& s : sources) {
        SCOPED_TRACE(s.kind);
        // All four tables are emptied, so that nothing from the source before can appear in this
        // one's list.
        for (const char* t : {"Karne_Tanim", "Arac_Tanim_Yd", "Sofor_Yd", "SIRKET"})
            c().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // Adding 10 keeps the minus sign out of the holder's name: -4, -3, 5 and 6 become H6, H7,
        // H15 and H16, of which only H7 and H15 may be listed.
        for (int offset : {-4, -3, 5, 6}) s.add(QStringLiteral("H%1").arg(offset + 10), offset);
        EXPECT_EQ(listed(), QStringList({QString::fromUtf8(s.kind) + "|H7|N-H7|" + shown(-3) + "|" + s.flag,
                                         QString::fromUtf8(s.kind) + "|H15|N-H15|" + shown(5) + "|" + s.flag}));
    }
}

// What keeps a document in the window off the list.
TEST_F(WatchList, WhatIsNotListed) {
    carnet("RETURNED", "34 A 1", 0, 1);
    // A null Teslim counts as not handed over, and a missing plate only leaves the holder empty.
    carnet("NULLFLAG", "", 1, QVariant());
    vehicleDoc("34 DEL 1", "Kasko", "Kasko_Tarihi", "K1", 0, 1, 1);
    vehicleDoc("34 EMPTY", "Kasko", "Kasko_Tarihi", "", 0);
    vehicleDoc("34 NULL", "Kasko", "Kasko_Tarihi", QVariant(), 0);
    driverDoc("SİLİNDİ", "Sag_Sigorta", "Sag_Tarihi", "S1", 0, 1);
    driverDoc("BOŞ", "Sag_Sigorta", "Sag_Tarihi", "", 0);
    // The ADR licence is listed even with an empty number, unlike the health insurance above.
    driverDoc("ADR BOŞ", "Adr_Ehliyet", "Adr_Trh", "", 2);
    c().execute("INSERT INTO SIRKET (Yetki_Belgesi, Yetki_No, Yetki_Tarihi) VALUES ('C2', '', ?)", {day(0)});
    EXPECT_EQ(listed(), QStringList({"Tır Karnesi||NULLFLAG|" + shown(1) + "|", "Adr Ehliyeti|ADR BOŞ||" + shown(2) + "|"}));
}

// Rows of all kinds sorted by date; the hired vehicle's documents grey but its visa.
TEST_F(WatchList, SortedByDateAndHiredVehiclesGrey) {
    // Inserted out of date order on purpose: the offsets 3, -2, 4, -1, 0, 5 must come out as T1,
    // V1, U1, B1, K1, Y1.
    driverDoc("VELİ", "Beynelmilel", "B_Tarihi", "B1", 3);
    vehicleDoc("34 KİRA 1", "Trf_Sigorta", "Trf_Tarihi", "T1", -2, 0);
    carnet("K1", "34 OWN 1", 4);
    // Also a hired vehicle, but the visa carries no ownership flag into the list, so its row must
    // not turn grey.
    vehicleDoc("34 KİRA 2", "Vize", "Vize_Tarihi", "V1", -1, 0);
    vehicleDoc("34 OWN 2", "Uyg_No", "Uyg_Tarihi", "U1", 0, 1);
    c().execute("INSERT INTO SIRKET (Yetki_Belgesi, Yetki_No, Yetki_Tarihi) VALUES ('C2', 'Y1', ?)", {day(5)});
    BELGEKONTROL* w = openFromDashboard();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->caption(), "Süresi Biten Evraklar");
    EXPECT_EQ(column(w->GRID1, 2), QStringList({"T1", "V1", "U1", "B1", "K1", "Y1"}));
    EXPECT_EQ(w->GRID1->Cols(), 5);
    EXPECT_EQ(w->GRID1->ColWidth(4), 0);
    EXPECT_EQ(w->GRID1->TextMatrix(0, 1), "Araç Plaka No/Şoför Adı");
    const QColor grey = ui::color(12632256);
    QStringList greyRows;
    // Starts below the header row. CellBackColor takes no cell and reads the current one, so row
    // and column are set first.
    for (int r = 1; r < w->GRID1->Rows(); ++r) {
        w->GRID1->setRow(r);
        w->GRID1->setCol(0);
        if (w->GRID1->CellBackColor() == grey) greyRows << w->GRID1->TextMatrix(r, 2);
    }
    EXPECT_EQ(greyRows, QStringList{"T1"});
    // Esc in the grid closes it.
    keys::focus(w->GRID1);
    // Another key comes first, to show that it is Escape that closes the window and not just any
    // key.
    keys::press(Qt::Key_A);
    keys::settle();
    EXPECT_TRUE(ui::forms().isLoaded<BELGEKONTROL>());
    keys::press(Qt::Key_Escape);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<BELGEKONTROL>());
}

// The working year does not move the window: an old year lists today's documents.
TEST_F(WatchList, TheWorkingYearPlaysNoPart) {
    createCompany(QStringLiteral("OLD"), QStringLiteral("2001"));
    logIn({.user = QStringLiteral("002"), .company = QStringLiteral("OLD"), .year = QStringLiteral("2001"),
           .rights = {{QStringLiteral("BELGEKONTROL"), 1, 1}}});
    // The row goes into the company logged in to, not the fixture's usual one. Its date is
    // today's, far outside the working year 2001, so a window tied to that year would miss it.
    company(QStringLiteral("OLD")).execute("INSERT INTO Karne_Tanim (Karne_No, Plaka, Bit_Trh) VALUES ('K', 'P', ?)",
                                           {day(0)});
    pressOnDashboard(&MAIN::StyleButon6);
    BELGEKONTROL* w = ui::forms().find<BELGEKONTROL>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(column(w->GRID1, 2), QStringList{"K"});
}

// An empty list: the header row and one empty row; opened from the dashboard it stays.
TEST_F(WatchList, NothingExpiringShowsOneEmptyRowAndWritesNothing) {
    logInWith(QStringLiteral("BELGEKONTROL"), 1, 1);
    // Both snapshots are taken after the login, so that what the login itself writes does not
    // count.
    const QStringList company = contentsOf(c());
    const QStringList config = contentsOf(folder.config());
    pressOnDashboard(&MAIN::StyleButon6);
    BELGEKONTROL* w = ui::forms().find<BELGEKONTROL>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GRID1->Rows(), 2);
    EXPECT_EQ(w->GRID1->TextMatrix(1, 0), "");
    EXPECT_TRUE(w->isVisible());
    // Closed before the comparison, so that anything written on closing would show as well.
    w->unload();
    keys::settle();
    EXPECT_EQ(contentsOf(c()), company);
    EXPECT_EQ(contentsOf(folder.config()), config);
}

// The login keeps the list when it lists anything, also when the earliest
// document is a carnet without a plate; with nothing it closes it again.
TEST_F(WatchList, TheLoginKeepsTheListWhenItListsAnything) {
    grantCompany(QStringLiteral("001"), QStringLiteral("TEST"));
    prepareLogin();
    // The ASSERT inside leaves only this lambda, not the test, so the checks after each call still
    // run.
    auto logInAsPerson = [&] {
        GIRIS* g = startLogin();
        ASSERT_NE(g, nullptr);
        typeLogin(g, QStringLiteral("ADMIN"), QStringLiteral("admin"), QStringLiteral("TEST"));
        keys::settle();
    };
    logInAsPerson();
    EXPECT_FALSE(ui::forms().isLoaded<BELGEKONTROL>());

    // The earliest row has no plate and a second one follows it, so the list must stay open
    // although its first holder is empty.
    carnet("UNASSIGNED", "", -1);
    vehicleDoc("34 ABC 01", "Kasko", "Kasko_Tarihi", "K1", 2);
    // Closes everything from the first login, so that a list found afterwards can only come from
    // the second.
    ui::forms().unloadAll();
    keys::settle();
    logInAsPerson();
    BELGEKONTROL* w = ui::forms().find<BELGEKONTROL>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(column(w->GRID1, 2), QStringList({"UNASSIGNED", "K1"}));
}

}  // namespace
