// Opening the three voucher windows: their lists, dates, rates and defaults,
// the openers under each rights answer, and no window without a company.
#include "voucherwindows.h"

#include "expenses/vouchers/store.h"
#include "core/dayrates.h"
#include "shell/MAIN.h"

namespace {

// Opens the fuel, vehicle and other-expense windows against a test company and compares what their
// boxes, grids and buttons hold with literal expectations. Tests put rows, rights or day rates in
// place first, then open a window through the fixture's typed helper, a menu action or the form
// registry, and read its widgets directly. The registry outlives a single window, so loops close
// the open ones before the next case. Triggers and clicks are followed by keys::settle() before
// their effect is checked.
class VoucherLoad : public VoucherWindows {};

// Returns void because gtest's fatal assertions need that, and such a failure leaves this helper
// but not the calling test. The supplier list is read through supplier(), since its box has
// another name in the vehicle window (CmbAlFrm) than in the fuel window (TxtAlFrm).
template <class W>
void expectListsOf(VoucherLoad& t, W* w, const QStringList& types) {
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(VoucherWindows::items(w->CmbYkt), types);
    const QStringList suppliers = VoucherWindows::items(w->supplier());
    // first() on an empty list is invalid, so emptiness has to end the helper here.
    ASSERT_FALSE(suppliers.isEmpty());
    EXPECT_EQ(suppliers.first(), "GENEL GİDERLER");
    EXPECT_FALSE(suppliers.contains("ESKİ FİRMA")) << "deleted card";
    EXPECT_FALSE(suppliers.contains("PERAKENDE SATIŞLAR")) << "retail-sales account";
    EXPECT_TRUE(suppliers.contains("ADA PETROL"));
    const QStringList docs = VoucherWindows::items(w->CmbEvrTur);
    EXPECT_TRUE(docs.contains("22   Gider Faturası")) << docs.join(u',').toStdString();
    // The space in the prefix limits the match to code 0 itself: "0   text" would fail, while a
    // code such as "07" would pass.
    for (const QString& d : docs) EXPECT_FALSE(d.startsWith("0 ")) << d.toStdString();
    (void)t;
}

TEST_F(VoucherLoad, EachWindowOffersItsOwnTypesAndTheLiveSuppliers) {
    // Inserted before the first open, so the row with a NULL text is already there when the lists
    // are filled; the last loop checks that code 77 is not offered.
    c().execute("INSERT INTO Evrak_Turu (Evrak_Kodu, Aciklama) VALUES (77, NULL)");
    expectListsOf(*this, open<YAKITALIM>(), {"MAZOT", "MADENİ YAĞ"});
    closeAll();
    expectListsOf(*this, open<ARACGIDER>(), {"LASTİK"});
    closeAll();
    auto* g = open<GENELGIDER>();
    expectListsOf(*this, g, {"HARCIRAH", "KIRTASİYE"});
    for (const QString& d : items(g->CmbEvrTur)) EXPECT_FALSE(d.startsWith("77")) << "a type without text";
}

TEST_F(VoucherLoad, PlatesCountriesAndTheVehicleWindowsSupplierOrder) {
    // Codes and titles are made to disagree: AKIN has the highest code of the three but the first
    // title. The fuel window is expected to keep it last, the vehicle window to move it up behind
    // ADA PETROL.
    card("320-01-003", "CAN LOJİSTİK", 320, 0);
    card("320-01-004", "ÇINAR", 320, 0);
    card("320-01-005", "AKIN", 320, 0);
    // The row with Gumruk 1 must not show up among the countries. FRANSA has the lower code yet is
    // expected after ALMANYA, so the list does not follow Plaka_Kod.
    c().execute("INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES ('0049', 'ALMANYA', 0), ('0033', 'FRANSA', 0), "
                "('9001', 'KAPIKULE', 1)");
    auto* y = open<YAKITALIM>();
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(items(y->CmbPlk), QStringList({"34 ABC 01", "34 DRS 02"})) << "deleted vehicle left out, trailer offered";
    EXPECT_EQ(items(y->CmbYer1), QStringList({"ALMANYA", "FRANSA", "TÜRKİYE"}));
    EXPECT_EQ(items(y->TxtAlFrm),
              QStringList({"GENEL GİDERLER", "ADA PETROL", "BORA SERVİS", "CAN LOJİSTİK", "ÇINAR", "AKIN"}));
    closeAll();
    auto* a = open<ARACGIDER>();
    ASSERT_NE(a, nullptr);
    // GENEL GİDERLER stays on top although its title would sort after ÇINAR; the title order
    // applies to the entries below it.
    EXPECT_EQ(items(a->CmbAlFrm),
              QStringList({"GENEL GİDERLER", "ADA PETROL", "AKIN", "BORA SERVİS", "CAN LOJİSTİK", "ÇINAR"}))
        << "title order by Turkish rules";
}

TEST_F(VoucherLoad, TheListRangeIsTheWorkingDatesMonthWithoutARefillDuringTheLoad) {
    auto* w = open<YAKITALIM>();
    ASSERT_NE(w, nullptr);
    const QDate day = ui::WorkDate();
    EXPECT_EQ(w->DTMsrf->value(), day);
    EXPECT_EQ(w->DtVade->value(), day);
    // The range covers the whole month around the working date: for 10 February 2009 it runs from
    // the 1st to the 28th.
    EXPECT_EQ(w->DtBas->value(), QDate(day.year(), day.month(), 1));
    EXPECT_EQ(w->DtBit->value(), QDate(day.year(), day.month(), day.daysInMonth()));
    // The fuel list asks for a plate only when refilled: nothing during the load.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    // A change of a date by the user refills it.
    w->DtBit->setValue(w->DtBit->value().addDays(-1));
    keys::settle();
    // No plate is chosen, so the refill stops at this request. The list was empty before the date
    // changed, so one entry means one refill attempt.
    EXPECT_EQ(messages.texts(), QStringList({"Lütfen Araç Seçimi Yapınız."}));
}

TEST_F(VoucherLoad, AFreshWindowShowsItsHeadersOverOneBlankRowAndZeroTotals) {
    // Each lambda converts its window pointer to the common base, which lets one loop check three
    // different window classes.
    struct Case {
        const char* name;
        std::function<expenses::ExpenseVoucherForm*()> open;
        QStringList headers;
    };
    // Headers are compared by position, so the empty seventh header of the vehicle grid counts as
    // a column and must stay in the list.
    const QList<Case> cases = {
        {"fuel", [this] { return open<YAKITALIM>(); },
         {"Evrak No.", "Tarih", "Son Km.", "Litre", "Tutar Ytl", "Tutar USD", "Tutar EURO", "KytNo", "Pr.Brm.",
          "Alınan Firma", "Yakıt Türü", "Açıklama", "Yapılan Km.", "Ytl./Km.", "Lt./Km."}},
        {"vehicle", [this] { return open<ARACGIDER>(); },
         {"Tarih", "Yapılan İşlemler", "Yapıldığı Yer", "Km.", "Tutar Ytl", "Tutar USD", "", "Tutar EURO", "Pr.Brm.",
          "Açıklama", "EvrNo"}},
        {"other", [this] { return open<GENELGIDER>(); },
         {"Tarih", "Masraf Tanımı", "Açıklama", "Tutar Ytl", "KytNo", "Tutar USD", "Tutar EURO", "Pr.Brm.", "EvrNo"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* w = k.open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(headers(w->GRID1), k.headers);
        // Row 0 holds the headers, so two rows mean one blank data row, which the next loop reads
        // as row 1.
        EXPECT_EQ(w->GRID1->Rows(), 2);
        for (int col = 0; col < w->GRID1->Cols(); ++col) EXPECT_EQ(w->GRID1->TextMatrix(1, col), "");
        EXPECT_EQ(w->TxtYtlDvr->text(), "0,00");
        EXPECT_EQ(w->TxtDvz1Dvr->text(), "0,00");
        EXPECT_EQ(w->TxtDvz2Dvr->text(), "0,00");
        EXPECT_EQ(w->CmbPrBrm->text(), "YTL");
        EXPECT_EQ(w->Check2->value(), 0);
        EXPECT_FALSE(w->CmbKdv->isEnabled());
        // The rate box has a default even while it is disabled: 0 in the other-expense window, 18
        // in the fuel and vehicle windows.
        EXPECT_EQ(w->CmbKdv->text(), w->kind() == expenses::store::VoucherKind::Other ? "0" : "18");
        EXPECT_TRUE(w->KytNo->text().isEmpty());
        EXPECT_FALSE(w->Command4->isVisible());
        closeAll();
        keys::settle();
    }
}

TEST_F(VoucherLoad, OpenersActOnTheRightsAnswer) {
    // Pointers to members pair each rights code with its menu action, so the loop can trigger
    // whichever item belongs to the code.
    const QList<QPair<QString, QAction* MDIForm1::*>> menus = {
        {"YAKITALIM", &MDIForm1::YKT}, {"ARACGIDER", &MDIForm1::ARGDR}, {"GENELGIDER", &MDIForm1::GGDR}};
    for (const auto& [code, item] : menus) {
        SCOPED_TRACE(code.toStdString());
        logIn({.user = QStringLiteral("002"), .rights = {{code, 1, 1}}});
        (frame.get()->*item)->trigger();
        keys::settle();
        // The cast gives null both when nothing is loaded under the code and when the form is no
        // voucher window, so the assertion below covers both.
        auto* w = dynamic_cast<expenses::ExpenseVoucherForm*>(ui::forms().findLoaded(code));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(keys::focused(), w->firstField()) << "full rights: Yeni pressed, which leaves the first field focused";
        closeAll();
        keys::settle();
        // With the last flag at 0 the window must still open, but with its save, delete and new
        // buttons disabled.
        logIn({.user = QStringLiteral("002"), .rights = {{code, 1, 0}}});
        (frame.get()->*item)->trigger();
        keys::settle();
        w = dynamic_cast<expenses::ExpenseVoucherForm*>(ui::forms().findLoaded(code));
        ASSERT_NE(w, nullptr);
        // The casts give the braced list a single element type.
        for (QWidget* b : {static_cast<QWidget*>(w->BtnKyt), static_cast<QWidget*>(w->BtnSil), static_cast<QWidget*>(w->BtnYeni)})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        closeAll();
        keys::settle();
    }
    // From the dashboard too.
    logIn({.user = QStringLiteral("002"), .rights = {{"GENELGIDER", 1, 1}}});
    MAIN* dashboard = ui::forms().show<MAIN>();
    ASSERT_NE(dashboard, nullptr);
    keys::click(dashboard->Command16);
    keys::settle();
    EXPECT_NE(ui::forms().find<GENELGIDER>(), nullptr);
}

// Each window starts from the day's rates as the dashboard shows them, and
// from its own "0,0000" while no dashboard shows any.
TEST_F(VoucherLoad, EachWindowStartsFromTheDaysRatesWhenThereAreAny) {
    // Published rates outlast the windows, so the destructor clears them even when a failed
    // assertion leaves the test early.
    struct Restore {
        ~Restore() { core::publishDayRates(std::nullopt); }
    } restore;
    // The case without rates comes second, so it also shows that windows opened after the rates
    // are withdrawn do not keep 1,4321 and 2,0987.
    const struct {
        std::optional<core::DayRates> rates;
        QString usd, euro;
    } cases[] = {
        {core::DayRates{"1,4321", "2,0987"}, "1,4321", "2,0987"},
        {std::nullopt, "0,0000", "0,0000"},
    };
    for (const auto& k : cases) {
        for (int kind = 0; kind < 3; ++kind) {
            SCOPED_TRACE(k.usd.toStdString() + " window " + std::to_string(kind));
            closeAll();
            keys::settle();
            // Must precede the open, because the test reads the rates a window starts with and
            // does not refresh it afterwards.
            core::publishDayRates(k.rates);
            // The three window pointers have unrelated types as far as the conditional operator
            // goes, so each branch is cast to the base.
            expenses::ExpenseVoucherForm* w = kind == 0   ? static_cast<expenses::ExpenseVoucherForm*>(open<YAKITALIM>())
                                              : kind == 1 ? static_cast<expenses::ExpenseVoucherForm*>(open<ARACGIDER>())
                                                          : static_cast<expenses::ExpenseVoucherForm*>(open<GENELGIDER>());
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->TxtDvz1Kur->text(), k.usd);
            EXPECT_EQ(w->TxtDvz2Kur->text(), k.euro);
        }
    }
}

TEST_F(VoucherLoad, NoCompanyOpenLeavesNoWindow) {
    // Logging in with a null company name sets up the state in which opening by code must leave
    // nothing loaded.
    logIn({.company = QString()});
    for (const QString code : {"YAKITALIM", "ARACGIDER", "GENELGIDER"}) {
        ui::forms().open(code);
        keys::settle();
        EXPECT_EQ(ui::forms().findLoaded(code), nullptr) << code.toStdString();
    }
}

}  // namespace

namespace {

TEST_F(VoucherLoad, TheWheelPagesThisWindowsListAgainAfterWorkingElsewhere) {
    logIn({.user = QStringLiteral("002"), .rights = {{"GENELGIDER", 1, 1}, {"YAKITALIM", 1, 1}}});
    const QDate day = ui::WorkDate();
    {
        db::Transaction t(core::companyDb());
        for (int i = 0; i < 60; ++i) {
            expenses::store::ExpenseVoucher v;
            v.kind = expenses::store::VoucherKind::Other;
            v.expenseType = "HARCIRAH";
            v.gross = "10";
            v.vatAmount = v.vatRate = "0";
            v.currency = "YTL";
            v.usdRate = v.euroRate = "0";
            // The remainder keeps every date within the working month, which is the range the list
            // opens with: in a 28-day month i = 27 gives the 28th and i = 28 the 1st again.
            v.date = v.dueDate = QDate(day.year(), day.month(), 1 + i % day.daysInMonth());
            expenses::store::saveExpenseVoucher(core::companyDb(), v);
        }
        t.commit();
    }
    frame->GGDR->trigger();
    keys::settle();
    auto* g = ui::forms().find<GENELGIDER>();
    ASSERT_NE(g, nullptr);
    // 60 vouchers plus the header row; this many are needed so that the list has something to
    // scroll.
    ASSERT_EQ(g->GRID1->Rows(), 61);
    frame->YKT->trigger();
    keys::settle();
    auto* y = ui::forms().find<YAKITALIM>();
    ASSERT_NE(y, nullptr);
    // Clicking into the fuel grid moves the work to the other window, the situation from which the
    // wheel has to recover.
    keys::clickCell(y->GRID1, 0, 1);
    keys::settle();
    // Back to the other-expense window: its list takes the wheel again.
    keys::clickCell(g->GRID1, 0, 1);
    keys::settle();
    // Pins the starting position, so the larger TopRow below can be put down to the wheel alone.
    ASSERT_EQ(g->GRID1->TopRow(), 1);
    // -120 is one notch of a standard wheel turned towards the user, which scrolls down.
    keys::wheel(g->GRID1->viewport(), -120);
    EXPECT_GT(g->GRID1->TopRow(), 1);
}

}  // namespace
