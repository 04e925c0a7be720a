// The city window driven as a person: the list and its filters, a pick and a
// change of name, country and code, adding with the next code of the one city
// numbering, the country refusal, a code another city has, read-only rights.
#include "codeswindows.h"

#include "support/windows/shipments.h"

namespace {

class CityWindow : public CodeTableWindows {
protected:
    CityWindow() {
        testshipments::addPlace(c(), "9001", "ALMANYA", 0);
        testshipments::addPlace(c(), "9002", "FRANSA", 0);
        testshipments::addPlace(c(), "9003", "KAPIKULE", 1);
    }
    void addCity(const QString& country, const QString& name, const QString& code) {
        c().execute("INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES (?, ?, ?)", {country, name, code});
    }
    // The city of a name as "ID|country code|name|code".
    QStringList cityRows(const QString& where) {
        return rowsOf("SELECT ID, Ulke_Kod, il, Plaka_Kod FROM Plk_Kod_Yi WHERE " + where + " ORDER BY ID");
    }
    static QStringList entry(SEHIRLER* w) {
        return {w->TxtId->text(), w->TxtKd->text(), w->TxtShr->text(), w->CmbUlke->text()};
    }
    // Applies the two filters as a person: typed into their boxes, then the filter button.
    static QStringList filtered(SEHIRLER* w, const QString& city, const QString& country) {
        keys::retype(w->TxtArail, city);
        keys::retype(w->TxtAraUlke, country);
        keys::click(w->BtnAra);
        keys::settle();
        return column(w->GRID1, 2);
    }
};

const QString kCitySaved = QStringLiteral("Kayıt İşlemi Tamamlandı.");
const QString kNoCountry = QStringLiteral("Ülke tanımı geçersiz Lütfen Geçerli bir Ülke seçiniz.");

TEST_F(CityWindow, OpensWithTheProvincesListedAndTheGridFocused) {
    SEHIRLER* w = openCities();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), "Şehir Bilgileri");
    EXPECT_EQ(w->formLeftTwips(), 30);
    EXPECT_EQ(w->formTopTwips(), 30);
    EXPECT_EQ(w->formWidthTwips(), 11175);
    EXPECT_EQ(w->formHeightTwips(), 7590);
    EXPECT_EQ(keys::focused(), w->GRID1);
    EXPECT_EQ(w->Frames1->title(), "Filtre");
    EXPECT_FALSE(w->TxtKd->locked());
    EXPECT_FALSE(w->TxtId->isVisible());
    EXPECT_TRUE(w->BtnKyt->isEnabled());
    EXPECT_TRUE(w->BtnDzn->isEnabled());

    const QStringList headers{"ID", "Kodu", "Şehir Adı", "Ülke Adı"};
    const QList<int> widths{0, 1500, 3000, 3000};
    const QList<int> aligned{ui::align::CenterTop, ui::align::CenterTop, ui::align::LeftCenter, ui::align::LeftCenter};
    for (int col = 0; col < 4; ++col) {
        EXPECT_EQ(w->GRID1->TextMatrix(0, col), headers[col]);
        EXPECT_EQ(w->GRID1->ColWidth(col), widths[col]);
        EXPECT_EQ(w->GRID1->ColAlignment(col), aligned[col]);
    }
    // The 81 provinces, coded 1 to 81 in the home country.
    ASSERT_EQ(w->GRID1->Rows(), 82);
    EXPECT_EQ(w->GRID1->TextMatrix(1, 1), "1");
    EXPECT_EQ(w->GRID1->TextMatrix(1, 2), "ADANA");
    EXPECT_EQ(w->GRID1->TextMatrix(1, 3), "TÜRKİYE");
    EXPECT_EQ(w->GRID1->TextMatrix(34, 2), "İSTANBUL");
    EXPECT_EQ(w->GRID1->TextMatrix(81, 1), "81");
    EXPECT_EQ(w->GRID1->TextMatrix(81, 2), "DÜZCE");
    // Countries only, no customs areas.
    QStringList countries;
    for (int i = 0; i < w->CmbUlke->listCount(); ++i) countries << w->CmbUlke->list(i);
    EXPECT_EQ(countries, QStringList({"TÜRKİYE", "ALMANYA", "FRANSA"}));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// Both filters hold their text anywhere, letter case ignored, wildcards kept,
// an apostrophe searched for; with a country filter a city of a country not on
// file is left out; no match leaves one empty row that a click passes over.
TEST_F(CityWindow, TheFiltersNarrowTheList) {
    addCity("9001", "MÜNİH", "82");
    addCity("9002", "PARİS", "83");
    addCity("9002", "LYON", "84");
    addCity("7777", "UZAKYER", "85");
    addCity("9002", "", "86");
    addCity("9002", "L'HAY", "87");
    SEHIRLER* w = openCities();
    struct Case {
        QString city, country;
        QStringList listed;   // empty: every city
    };
    const QList<Case> cases = {
        {"", "fransa", {"PARİS", "LYON", "L'HAY"}},
        {"a", "FRANSA", {"PARİS", "L'HAY"}},
        {"lyo", "", {"LYON"}},
        {"p_r", "", {"ISPARTA", "PARİS"}},
        {"mün%h", "alm", {"MÜNİH"}},
        {"l'h", "", {"L'HAY"}},
        {"paris", "türk", {""}},
        {"zzz", "", {""}},
        {"", "o'ne", {""}},
        {"uzak", "", {"UZAKYER"}},
        {"uzak", "a", {""}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE((k.city + " / " + k.country).toStdString());
        EXPECT_EQ(filtered(w, k.city, k.country), k.listed);
    }
    const QStringList all = filtered(w, "", "");
    EXPECT_EQ(all.size(), 86);
    EXPECT_FALSE(all.contains(""));
    EXPECT_EQ(w->GRID1->TextMatrix(rowOf(w->GRID1, "UZAKYER", 2), 3), "");

    // The empty row of no match: a click on it loads nothing.
    filtered(w, "zzz", "");
    ASSERT_EQ(w->GRID1->Rows(), 2);
    EXPECT_EQ(w->GRID1->TextMatrix(0, 2), "Şehir Adı");
    clickRow(w->GRID1, 1);
    EXPECT_EQ(entry(w), QStringList({"", "", "", ""}));
    EXPECT_TRUE(errors.isEmpty());
}

// A picked city is changed in place: its name (trimmed), country and typed code.
TEST_F(CityWindow, APickedCityTakesANewNameCountryAndCode) {
    addCity("9002", "PARİS", "82");
    SEHIRLER* w = openCities();
    const QString id = c().scalar("SELECT ID FROM Plk_Kod_Yi WHERE il = 'PARİS'").toString();
    clickRow(w->GRID1, rowOf(w->GRID1, "PARİS", 2));
    EXPECT_EQ(entry(w), QStringList({id, "82", "PARİS", "FRANSA"}));

    keys::retype(w->TxtShr, "  PARIS  ");
    keys::retype(w->CmbUlke, "ALMANYA");
    keys::retype(w->TxtKd, "820");
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{kCitySaved});
    EXPECT_EQ(cityRows("Plaka_Kod = '820'"), QStringList{id + "|9001|PARIS|820"});
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Plk_Kod_Yi"), 82);
    EXPECT_EQ(entry(w), QStringList({"", "", "", ""}));
    EXPECT_EQ(keys::focused(), w->TxtKd);
    const int row = rowOf(w->GRID1, "PARIS", 2);
    ASSERT_GT(row, 0);
    EXPECT_EQ(w->GRID1->TextMatrix(row, 1), "820");
    EXPECT_EQ(w->GRID1->TextMatrix(row, 3), "ALMANYA");
}

// A new city takes the code typed in "Kod" (trimmed), or without one the code
// after the highest of every country; the list shows it with its code.
TEST_F(CityWindow, ANewCityTakesItsTypedCodeOrTheNextCode) {
    addCity("9002", "PARİS", "99");
    addCity("9001", "BONN", "0095");
    SEHIRLER* w = openCities();
    struct Case {
        const char *code, *name, *country, *stored;
    } cases[] = {
        {"", "  BERLİN ", " ALMANYA ", "9001|BERLİN|100"},
        {" M-80 ", "MÜNİH", "ALMANYA", "9001|MÜNİH|M-80"},
        {"", "İZMİT", "TÜRKİYE", "0052|İZMİT|101"},
        {"500", "LYON", "FRANSA", "9002|LYON|500"},
        {"", "NİCE", "FRANSA", "9002|NİCE|501"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        messages.clear();
        keys::retype(w->TxtKd, k.code);
        keys::retype(w->TxtShr, k.name);
        keys::retype(w->CmbUlke, k.country);
        keys::click(w->BtnKyt);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{kCitySaved});
        const QString name = QString(k.name).trimmed();
        EXPECT_EQ(cityRows("il = '" + name + "'").value(0).section(u'|', 1), k.stored);
        EXPECT_EQ(w->GRID1->TextMatrix(rowOf(w->GRID1, name, 2), 1), QString(k.stored).section(u'|', 2));
    }
    EXPECT_TRUE(errors.isEmpty());
}

// A country that Plk_Kod does not name (empty, unknown, with an apostrophe) is
// refused with the window's message; nothing stored, the boxes kept.
TEST_F(CityWindow, AnUnknownCountryIsRefused) {
    SEHIRLER* w = openCities();
    for (const QString& country : {QString(), QStringLiteral("İTALYA"), QStringLiteral("D'ITALIA")}) {
        SCOPED_TRACE(country.toStdString());
        messages.clear();
        keys::retype(w->TxtShr, "ROMA");
        keys::retype(w->CmbUlke, country);
        keys::click(w->BtnKyt);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{kNoCountry});
        EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Plk_Kod_Yi"), 81);
        EXPECT_EQ(entry(w), QStringList({"", "", "ROMA", country}));
    }
    EXPECT_TRUE(errors.isEmpty());
}

// A code another city has, typed for a picked city or a new one: refused in the
// "Kod" box, which keeps the focus; nothing stored, the boxes kept.
TEST_F(CityWindow, ACodeAnotherCityHasIsRefusedInItsBox) {
    SEHIRLER* w = openCities();
    clickRow(w->GRID1, rowOf(w->GRID1, "BOLU", 2));
    keys::retype(w->TxtKd, "6");
    keys::retype(w->TxtShr, "BOLU MERKEZ");
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Bu Koda Ait Zaten bir Kayıt Bulunmakta"});
    EXPECT_EQ(keys::focused(), w->TxtKd);
    EXPECT_EQ(rowsOf("SELECT il FROM Plk_Kod_Yi WHERE Plaka_Kod IN ('6', '14') ORDER BY ID"),
              QStringList({"ANKARA", "BOLU"}));
    EXPECT_EQ(entry(w).mid(1), QStringList({"6", "BOLU MERKEZ", "TÜRKİYE"}));

    // The refused city is still typed: "Yeni" asks, "Evet".
    messages.answer(ui::Answer::Yes);
    keys::click(w->BtnDzn);
    messages.clear();
    keys::retype(w->TxtKd, "34");
    keys::retype(w->TxtShr, "GEBZE");
    keys::retype(w->CmbUlke, "TÜRKİYE");
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Bu Koda Ait Zaten bir Kayıt Bulunmakta"});
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Plk_Kod_Yi"), 81);
    EXPECT_EQ(entry(w), QStringList({"", "34", "GEBZE", "TÜRKİYE"}));
    EXPECT_TRUE(errors.isEmpty());
}

// A code of digits longer than the numbering can count on from (a phone number,
// a pasted reference) is refused in "Kod", for a new or a picked city; one
// stored before the refusal existed stops no later city: the numbering passes
// over it.
TEST_F(CityWindow, ACodeTooLongToFollowIsRefusedInItsBoxAndOneStoredStopsNothing) {
    addCity("9002", "ESKİ", "9223372036854775807");
    SEHIRLER* w = openCities();
    const QString tooLong = QStringLiteral("Rakamlardan Oluşan Şehir Kodu En Fazla 9 Haneli Olabilir.");
    struct Case {
        const char *pick, *code, *name, *stored;   // stored "" : refused
    } cases[] = {
        {nullptr, "05321234567", "LYON", ""},
        {"BOLU", " 92233720368547758070 ", "BOLU", ""},
        {nullptr, "", "NİCE", "9002|NİCE|82"},
        {nullptr, "123456789", "LİLLE", "9002|LİLLE|123456789"},
        {nullptr, "PK-05321234567", "METZ", "9002|METZ|PK-05321234567"},
        {nullptr, "", "NANTES", "9002|NANTES|123456790"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A refused city before is still typed: "Yeni" asks, "Evet".
        if (w->hasUnsavedEdits()) messages.answer(ui::Answer::Yes);
        keys::click(w->BtnDzn);
        messages.clear();
        if (k.pick) clickRow(w->GRID1, rowOf(w->GRID1, k.pick, 2));
        keys::retype(w->TxtKd, k.code);
        keys::retype(w->TxtShr, k.name);
        keys::retype(w->CmbUlke, "FRANSA");
        keys::click(w->BtnKyt);
        keys::settle();
        if (*k.stored) {
            EXPECT_EQ(messages.texts(), QStringList{kCitySaved});
            EXPECT_EQ(cityRows(QStringLiteral("il = '%1'").arg(k.name)).value(0).section(u'|', 1), k.stored);
            continue;
        }
        EXPECT_EQ(messages.texts(), QStringList{tooLong});
        EXPECT_EQ(keys::focused(), w->TxtKd);
        EXPECT_EQ(entry(w).mid(1), QStringList({k.code, k.name, "FRANSA"}));
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT il FROM Plk_Kod_Yi WHERE il = '%1' AND Ulke_Kod = '9002'").arg(k.name)),
                  QStringList());
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(CityWindow, ReadOnlyListsFiltersAndPicksButSavesNothing) {
    SEHIRLER* w = openCities(1, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->BtnKyt->isEnabled());
    EXPECT_FALSE(w->BtnDzn->isEnabled());
    EXPECT_EQ(filtered(w, "ankara", ""), QStringList{"ANKARA"});
    clickRow(w->GRID1, 1);
    EXPECT_EQ(entry(w).mid(1), QStringList({"6", "ANKARA", "TÜRKİYE"}));
    keys::retype(w->TxtShr, "ANGORA");
    keys::click(w->BtnKyt);
    keys::click(w->BtnDzn);
    keys::settle();
    EXPECT_EQ(w->TxtShr->text(), "ANGORA");
    EXPECT_EQ(rowsOf("SELECT il FROM Plk_Kod_Yi WHERE Plaka_Kod = '6'"), QStringList{"ANKARA"});
    EXPECT_TRUE(messages.texts().isEmpty());
    keys::click(w->CIK);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<SEHIRLER>());
}

// A picture of the window for the documentation, taken only when asked for.
TEST_F(CityWindow, Screenshot) {
    const QString dir = qEnvironmentVariable("DRAVONIK_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "DRAVONIK_SCREENSHOT_DIR not set";
    addCity("9001", "MÜNİH", "82");
    addCity("9002", "PARİS", "83");
    frame->showMaximized();
    keys::settle();
    SEHIRLER* w = openCities();
    ASSERT_NE(w, nullptr);
    clickRow(w->GRID1, rowOf(w->GRID1, "MÜNİH", 2));
    keys::settle();
    QWidget* framed = w->subWindow() ? static_cast<QWidget*>(w->subWindow()) : static_cast<QWidget*>(w);
    framed->grab().save(dir + QStringLiteral("/city-window.png"));
}

}  // namespace
