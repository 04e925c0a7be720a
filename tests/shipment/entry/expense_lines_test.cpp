// The trip-expense tab as a clerk uses it: the lists, the VAT switch, adding,
// picking and removing lines, the Enter path and the dates; and a saved line
// removed at once with its three postings cancelled.
#include <QDate>

#include "core/context.h"
#include "core/formats.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "shipment/columns.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/store_costs.h"
#include "support/failureinjection.h"
#include "support/platform/keys.h"
#include "support/windows/savefixture.h"

using namespace shipment::columns;

namespace expenselinestest {

// Plays a clerk at the expense tab of the SEFERTANIM window and checks what ends up in the editor
// boxes, in GRID2 and in the database. An Entry is what the clerk types: fill puts it into the
// boxes, add also presses the add button, and pick and remove work on a grid row that is already
// there. Tests that need posting numbers start from savedWithExpense, because a line gets them
// from a save and not from being added. The helpers check nothing themselves; the tests read the
// fixture's collected messages and errors, so messages must be cleared before an action whose
// messages are compared.
struct Entry {
    QString type = QStringLiteral("7    -   OTOYOL");
    QString amount = QStringLiteral("118");
    QString currency = QStringLiteral("YTL");
    QString document;   // empty: a "K" number is drawn
    QString km;
    bool vat = false;
};

// GoogleTest builds a new fixture for each test, so the data below is set up again every time and
// a test may change it freely.
class ExpenseLines : public savefixture::SaveTest {
protected:
    ExpenseLines() {
        // Expense types of this test only: two trip groups and one other.
        db().execute(QStringLiteral("DELETE FROM Masraf_Tanim_Yd"));
        // KIRTASİYE is the counterexample: its group is neither vehicle nor fuel, so the expense
        // list must leave it out.
        db().execute(QStringLiteral(
            "INSERT INTO Masraf_Tanim_Yd (Masraf_Kod, Masraf_Tanim, Gider_Bilgisi) VALUES "
            "(7, 'OTOYOL', 'Araç Gideri'), (1234, 'MAZOT', 'Yakıt Gideri'), (9, 'KIRTASİYE', 'Ofis Gideri')"));
        // Sil = 1 marks the card as deleted; the supplier list must not offer it.
        db().execute(QStringLiteral("INSERT INTO Hesaplar (MID1, MID2, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, Sil) VALUES "
                                    "('D1', '320.01.009', 'SİLİNMİŞ LTD', 'SİLİNMİŞ', 320, '01', 1)"));
        // The retail card is added only if the base data has none, so there is never a second
        // '000'. It is a live card, so its absence from the supplier list cannot be put down to
        // deletion.
        if (rows(QStringLiteral("SELECT COUNT(*) FROM Hesaplar WHERE MID1 = '000'")) == 0)
            db().execute(QStringLiteral("INSERT INTO Hesaplar (MID1, MID2, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, Sil) "
                                        "VALUES ('000', '120.00.000', 'PERAKENDE SATIŞ', 'PERAKENDE', 120, '00', 0)"));
    }

    // Returns null when the window does not open, so callers assert on the result before using it.
    SEFERTANIM* openTab() {
        SEFERTANIM* w = open();
        if (w) {
            w->TabKontrol1->setTab(1);
            keys::settle();
        }
        return w;
    }

    static QStringList listOf(const ui::ComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->listCount(); ++i) out << c->list(i);
        return out;
    }

    // The amount goes in before the VAT switch because ticking works the VAT out of the amount:
    // 118 at 18 percent gives 18,00, while a tick beside an empty amount does not hold. The text
    // is set directly, without focus moving through the boxes.
    static void fill(SEFERTANIM* w, const Entry& e) {
        w->CmbMasraf->setText(e.type);
        w->CmbPrBrm->setText(e.currency);
        w->TxtMsrfTtr->setText(e.amount);
        w->TxtEvrNo->setText(e.document);
        w->TxtKm->setText(e.km);
        // Ticks but never unticks: with vat false the switch stays as the previous step left it.
        if (e.vat) w->Check2->setValue(1);
    }
    // Without an entry this adds the default line, 118 YTL with no VAT. Whether the line was
    // accepted is for the caller to check, since a refused one returns just the same.
    void add(SEFERTANIM* w, const Entry& e = {}) {
        fill(w, e);
        keys::click(w->BtnEkleMsrf);
        keys::settle();
    }
    // Rows are counted as TextMatrix counts them, from 1 below the heading, while clickCell counts
    // from 0: row 2 here is cell row 1 there.
    static void pick(SEFERTANIM* w, int row) {
        keys::clickCell(w->GRID2, row - 1, 0);
        keys::settle();
    }
    // The Yes is queued before the click because the button asks for confirmation while the click
    // is being handled.
    void remove(SEFERTANIM* w, int row) {
        pick(w, row);
        messages.answer(ui::Answer::Yes);
        keys::click(w->Command2);
        keys::settle();
    }
    // Reads rows 1 to rows. Asking for one row more than is filled shows that the next slot is
    // free, as an empty last entry.
    static QStringList column(const ui::FlexGrid* g, int col, int rows) {
        QStringList out;
        for (int r = 1; r <= rows; ++r) out << g->TextMatrix(r, col);
        return out;
    }
    // The counter holds the next number to hand out, not the last one used: if it reads k, the
    // next line without a document gets "K" followed by k, and the counter moves to k + 1.
    qint64 kNumber() { return db().scalar(QStringLiteral("SELECT Evr_No FROM Evr WHERE On_Taki = 'K'")).toLongLong(); }

    // A saved shipment with one expense of 118 YTL with VAT, paid from the cash box.
    SEFERTANIM* savedWithExpense() {
        // The header and a load line come first so that there is a shipment to save. The document
        // is given, so no K number is drawn, and after the save row 1 of GRID2 holds the expense,
        // VAT and payment numbers.
        SEFERTANIM* w = open();
        if (!w) return nullptr;
        header(w);
        addLine(w);
        w->TabKontrol1->setTab(1);
        keys::settle();
        add(w, {.document = QStringLiteral("E-1"), .vat = true});
        save(w);
        return w;
    }
};

TEST_F(ExpenseLines, ListsOfferWhatTheEditorMayTake) {
    SEFERTANIM* w = openTab();
    ASSERT_NE(w, nullptr);
    keys::focus(w->CmbAlFrm);
    keys::settle();
    const QStringList suppliers = listOf(w->CmbAlFrm);
    ASSERT_FALSE(suppliers.isEmpty());
    // The general expenses entry heads the list, ahead of the supplier cards.
    EXPECT_EQ(suppliers.first(), "GENEL GİDERLER");
    EXPECT_TRUE(suppliers.contains("PETROL OFİSİ"));
    EXPECT_FALSE(suppliers.contains("SİLİNMİŞ LTD"));
    EXPECT_FALSE(suppliers.contains("PERAKENDE SATIŞ"));

    keys::focus(w->CmbMasraf);
    keys::settle();
    // The code is padded to five characters before the dash. The order is by number: sorted as
    // text, 1234 would come before 7.
    EXPECT_EQ(listOf(w->CmbMasraf), (QStringList{"7    -   OTOYOL", "1234 -   MAZOT"}));

    keys::focus(w->CmbEvrTur);
    keys::settle();
    const QStringList types = listOf(w->CmbEvrTur);
    EXPECT_TRUE(types.contains("10 Tediye Fişi"));
    EXPECT_TRUE(types.contains("22 Gider Faturası"));
    EXPECT_FALSE(types.contains("0 Açılış"));
    // Comparing with the table's own count catches a missing type as well as an extra one; code 0,
    // the opening entry, is the one left out.
    EXPECT_EQ(types.size(), rows("SELECT COUNT(*) FROM Evrak_Turu WHERE Evrak_Kodu <> 0"));

    // Read once per opening: a type added meanwhile waits for the next opening,
    // and clearing the window keeps the lists.
    db().execute(QStringLiteral("INSERT INTO Masraf_Tanim_Yd (Masraf_Kod, Masraf_Tanim, Gider_Bilgisi) "
                                "VALUES (8, 'KÖPRÜ', 'Araç Gideri')"));
    w->temizle();
    keys::focus(w->CmbMasraf);
    keys::settle();
    // The table now has three trip types, 7, 1234 and 8, so a size of 2 proves that the list was
    // not read again.
    EXPECT_EQ(listOf(w->CmbMasraf).size(), 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ExpenseLines, CitiesFollowTheCountryByNameAnApostropheIsOnlyACharacter) {
    // The doubled apostrophe is SQL quoting; the stored name has one. Code 225 ties the country to
    // its cities, and the city with a NULL name must not turn up as an empty entry.
    db().execute(QStringLiteral("INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES ('225', 'CÔTE D''IVOIRE', 0)"));
    db().execute(QStringLiteral("INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES ('225', 'ABIDJAN', '901'), "
                                "('225', NULL, '902')"));
    SEFERTANIM* w = openTab();
    ASSERT_NE(w, nullptr);
    // The city list is refilled when the country box loses the focus, so the text is set while the
    // box has it and the focus is then moved on.
    const auto leaveCountry = [&](const QString& country) {
        keys::focus(w->CmbYer1);
        w->CmbYer1->setText(country);
        keys::focus(w->TxtEvrNo);
        keys::settle();
    };
    // The spaces around the name must not prevent the match.
    leaveCountry(QStringLiteral("  ALMANYA "));
    EXPECT_EQ(listOf(w->CmbYer2), QStringList{"KÖLN"});
    EXPECT_TRUE(listOf(w->CmbYer1).contains("ALMANYA"));
    leaveCountry(QStringLiteral("CÔTE D'IVOIRE"));
    EXPECT_EQ(listOf(w->CmbYer2), QStringList{"ABIDJAN"});
    // An unknown country must empty the list; otherwise ABIDJAN from the step before would still
    // be on offer.
    leaveCountry(QStringLiteral("YOK ÜLKE"));
    EXPECT_TRUE(listOf(w->CmbYer2).isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The amount includes VAT, so VAT = amount x rate / (100 + rate): 108 at 8 percent gives 8,00, and
// 108 at 18 percent gives 16,47. In the letters case that 16,47 is left from the tick, before "ab"
// was typed: the bad rate sets the amount to 0,00 but leaves the VAT and the switch alone.
TEST_F(ExpenseLines, TheVatSwitchAndTheRate) {
    SEFERTANIM* w = openTab();
    ASSERT_NE(w, nullptr);
    const QString bad = QStringLiteral("Lütfen Geçerli Değer Giriniz");
    struct Case {
        const char* name;
        QString amount;
        bool untick;         // ticked, then unticked again
        QString rateTyped;   // then typed into the rate and left (empty: not)
        QString amountAfter, rateAfter, vatAfter;
        bool ticked;
        QStringList said;
    } cases[] = {
        {"tick", "118", false, "", "118,00", "18,00", "18,00", true, {}},
        {"rate 8", "108", false, "8", "108,00", "8,00", "8,00", true, {}},
        {"untick", "118", true, "", "118,00", "0", "0,00", false, {}},
        {"no amount", "", false, "", "", "0", "0,00", false, {}},
        {"letters", "108", false, "ab", "0,00", "ab", "16,47", true, {bad}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // From unticked: rate "0", VAT 0, both disabled.
        w->TxtMsrfTtr->setText(QStringLiteral("1"));
        // Each case inherits the boxes of the one before. The amount of 1 lets the tick hold, so
        // that the untick after it really resets the rate and the VAT.
        w->Check2->setValue(1);
        w->Check2->setValue(0);
        w->TxtMsrfTtr->setText(k.amount);
        messages.clear();
        w->Check2->setValue(1);
        if (k.untick) w->Check2->setValue(0);
        if (!k.rateTyped.isEmpty()) {
            keys::focus(w->CmbKdv);
            w->CmbKdv->setText(k.rateTyped);
            // Leaving the rate box is what checks the rate and works the VAT out again; setting
            // its text alone would not show that.
            keys::focus(w->TxtEvrNo);
        }
        keys::settle();
        EXPECT_EQ(w->TxtMsrfTtr->text(), k.amountAfter);
        EXPECT_EQ(w->CmbKdv->text(), k.rateAfter);
        EXPECT_EQ(w->TxtKdvTtr->text(), k.vatAfter);
        EXPECT_EQ(w->Check2->value() == 1, k.ticked);
        EXPECT_EQ(w->CmbKdv->isEnabled(), k.ticked);
        EXPECT_EQ(w->TxtKdvTtr->isEnabled(), k.ticked);
        EXPECT_EQ(messages.texts(), k.said);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ExpenseLines, EkleChecksThenWritesTheLineAndResetsTheEditor) {
    SEFERTANIM* w = openTab();
    ASSERT_NE(w, nullptr);
    // The two refusals leave the grid as it was.
    struct Refusal {
        QString type, amount, said;
    } refusals[] = {
        {"", "118", "Lütfen Masraf Bilgisini Giriniz"},
        {"7    -   OTOYOL", "", "Lütfen Tutar Bilgisini Giriniz"},
        {"7    -   OTOYOL", "0", "Lütfen Tutar Bilgisini Giriniz"},
    };
    for (const Refusal& r : refusals) {
        messages.clear();
        add(w, {.type = r.type, .amount = r.amount});
        EXPECT_EQ(messages.texts(), QStringList{r.said});
        // An empty date marks a free slot, so this shows that the refused line was not written.
        EXPECT_EQ(w->GRID2->TextMatrix(1, grid2::Date), QString());
    }
    messages.clear();

    // Two lines without document type and number: the default type and consecutive K numbers.
    const qint64 k = kNumber();
    // The type box is emptied so that the line has to fall back on the default document type.
    w->CmbEvrTur->setText(QString());
    // Applies to the first line only: after an add the payment mode returns to KASA, which the
    // second line then takes.
    w->CmbOd->setText(QStringLiteral("AVANS"));
    add(w);
    EXPECT_EQ(w->CmbOd->text(), "KASA");
    add(w, {.km = QStringLiteral("  ")});
    EXPECT_EQ(kNumber(), k + 2);
    EXPECT_EQ(column(w->GRID2, grid2::Document, 2), (QStringList{QStringLiteral("K%1").arg(k), QStringLiteral("K%1").arg(k + 1)}));
    EXPECT_EQ(column(w->GRID2, grid2::DocumentType, 2), (QStringList{"22   Gider Faturası", "22   Gider Faturası"}));
    EXPECT_EQ(column(w->GRID2, grid2::PaymentMode, 2), (QStringList{"AVANS", "KASA"}));
    // No VAT ticked: rate "0" and VAT 0 whatever the boxes show; an empty km is "0".
    EXPECT_EQ(w->GRID2->TextMatrix(1, grid2::VatRate), "0");
    EXPECT_EQ(w->GRID2->TextMatrix(1, grid2::VatAmount), "0,00");
    EXPECT_EQ(w->GRID2->TextMatrix(2, grid2::Odometer), "0");
    EXPECT_EQ(w->TxtKm->text(), "0");
    EXPECT_EQ(w->GRID2->TextMatrix(1, grid2::Gross), "118,00");
    EXPECT_EQ(w->GRID2->TextMatrix(1, grid2::Date), text::displayDate(w->DtMsrf->value()));
    // Both lines count towards the total, 118 + 118 = 236, but only the AVANS line towards the
    // advance.
    EXPECT_EQ(w->TxtMsYtl->text(), "236,00");
    EXPECT_EQ(w->TxtAvMsrf->text(), "118,00");
    // Still 1 after two added lines: it is a flag, not a count.
    EXPECT_EQ(w->UnsavedChanges, 1);
    EXPECT_EQ(keys::focused(), w->CmbMasraf);
    for (ui::TextBox* b : {w->TxtEvrNo, w->TxtMsrfTtr, w->TxtLt}) EXPECT_EQ(b->text(), QString());
    EXPECT_EQ(w->CmbMasraf->text(), QString());

    // A USD line of 100 in the first currency's pattern; after the add the VAT
    // goes with the amount: the switch off and no VAT beside the empty amount.
    add(w, {.amount = QStringLiteral("100"), .currency = QStringLiteral("USD"), .document = QStringLiteral("U-1"),
            .vat = true});
    EXPECT_EQ(w->GRID2->TextMatrix(3, grid2::Gross),
              text::formatNumber(100, core::formats().Currency1AmountFormat));
    EXPECT_EQ(w->GRID2->TextMatrix(3, grid2::Currency), "USD");
    EXPECT_EQ(w->GRID2->TextMatrix(3, grid2::VatRate), "18,00");
    EXPECT_EQ(w->Check2->value(), 0);
    EXPECT_EQ(w->TxtMsrfTtr->text(), "");
    EXPECT_EQ(w->TxtKdvTtr->text(), "0,00");
    EXPECT_FALSE(w->TxtKdvTtr->isEnabled());
    // The USD line brought its own document, U-1, so no K number was used up.
    EXPECT_EQ(kNumber(), k + 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ExpenseLines, PickingChangingAndRemovingLines) {
    SEFERTANIM* w = openTab();
    ASSERT_NE(w, nullptr);
    for (const char* doc : {"A", "B", "C"}) add(w, {.document = QString::fromLatin1(doc)});
    // A line with VAT and posting numbers, as a save leaves it.
    w->GRID2->setTextMatrix(3, grid2::VatRate, QStringLiteral("18"));
    w->GRID2->setTextMatrix(3, grid2::VatAmount, QStringLiteral("18,00"));
    // Line B gets "0" as its posting numbers, so the removal below has to cope with zeros as well
    // as with empty cells.
    for (int col : {int(grid2::ExpenseEntry), int(grid2::VatEntry), int(grid2::PaymentEntry)})
        w->GRID2->setTextMatrix(2, col, QStringLiteral("0"));

    // Removing the second: the third moves up, the next line goes into row 3, one slot fewer.
    remove(w, 2);
    EXPECT_EQ(messages.texts(), QStringList{"Seçili Masraf Sefer Hareketinden Silinecek. Devam Edilsin mi?"});
    // C moves up with its cells, so the VAT set in row 3 is now in row 2, where the pick below
    // finds it.
    EXPECT_EQ(column(w->GRID2, grid2::Document, 3), (QStringList{"A", "C", ""}));
    EXPECT_EQ(w->GRID2->Rows(), SEFERTANIM::Grid2Rows - 1);
    add(w, {.document = QStringLiteral("D")});
    EXPECT_EQ(w->GRID2->TextMatrix(3, grid2::Document), "D");

    // A click on a line with a rate ticks the switch and shows the rate and VAT.
    w->GRID2->setTextMatrix(2, grid2::ExpenseEntry, QStringLiteral("41"));
    w->GRID2->setTextMatrix(2, grid2::VatEntry, QStringLiteral("42"));
    w->GRID2->setTextMatrix(2, grid2::PaymentEntry, QStringLiteral("43"));
    // Switched off first, so that the tick seen after the pick can only come from the pick.
    w->Check2->setValue(0);
    pick(w, 2);
    EXPECT_EQ(w->Check2->value(), 1);
    EXPECT_EQ(w->CmbKdv->text(), "18");
    EXPECT_EQ(w->TxtKdvTtr->text(), "18,00");
    EXPECT_EQ(w->TxtEvrNo->text(), "C");
    // TxtRow2 holds the row being edited. While it is filled the add button rewrites that row;
    // when it is empty the button writes a new line.
    EXPECT_EQ(w->TxtRow2->text(), "2");
    // Changed: the posting numbers stay, the editor empties, the switch goes off.
    // (The VAT follows the gross: one held against net x rate cannot stay at 18,00.)
    w->TxtMsrfTtr->setText(QStringLiteral("236"));
    // Fits the new gross: 236 x 18 / 118 = 36, leaving a net of 200.
    w->TxtKdvTtr->setText(QStringLiteral("36,00"));
    keys::click(w->BtnEkleMsrf);
    keys::settle();
    EXPECT_EQ(w->GRID2->TextMatrix(2, grid2::Gross), "236,00");
    EXPECT_EQ(w->GRID2->TextMatrix(2, grid2::VatRate), "18");
    EXPECT_EQ((QStringList{w->GRID2->TextMatrix(2, grid2::ExpenseEntry), w->GRID2->TextMatrix(2, grid2::VatEntry),
                           w->GRID2->TextMatrix(2, grid2::PaymentEntry)}),
              (QStringList{"41", "42", "43"}));
    // After a change the payment mode is left empty, unlike after an add, where it returns to
    // KASA.
    EXPECT_EQ(w->CmbOd->text(), QString());
    EXPECT_EQ(w->Check2->value(), 0);
    EXPECT_EQ(w->TxtRow2->text(), QString());
    // The rows are now A, C and D. A free row 4 shows that the change was written in place and not
    // appended.
    EXPECT_EQ(w->GRID2->TextMatrix(4, grid2::Date), QString());

    // A click on a free slot changes nothing.
    w->TxtEvrNo->setText(QStringLiteral("KEEP"));
    pick(w, 5);
    EXPECT_EQ(w->TxtEvrNo->text(), "KEEP");
    EXPECT_EQ(w->TxtRow2->text(), QString());

    // Down to the last slot: removing its line empties it, the slot stays.
    w->GRID2->setRows(2);
    remove(w, 1);
    EXPECT_EQ(w->GRID2->Rows(), 2);
    EXPECT_EQ(w->GRID2->TextMatrix(1, grid2::Date), QString());
    add(w, {.document = QStringLiteral("E")});
    EXPECT_EQ(w->GRID2->TextMatrix(1, grid2::Document), "E");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ExpenseLines, AFullGridRefusesWithNineAndDrawsNoNumber) {
    SEFERTANIM* w = openTab();
    ASSERT_NE(w, nullptr);
    // Fills every slot below the heading directly, without the editor, so no K number is drawn on
    // the way.
    for (int r = 1; r < w->GRID2->Rows(); ++r) {
        w->GRID2->setTextMatrix(r, grid2::Date, QStringLiteral("02.03.2009"));
        w->GRID2->setTextMatrix(r, grid2::Gross, QStringLiteral("1,00"));
        w->GRID2->setTextMatrix(r, grid2::Currency, QStringLiteral("YTL"));
    }
    const qint64 k = kNumber();
    // The entry has no document, so a number would be drawn if the editor did that before looking
    // for a free slot. The counter must stay at k, or a refused line would leave a gap in the K
    // numbers.
    fill(w, {});
    keys::click(w->BtnEkleMsrf);
    keys::settle();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("9 "))) << errors.first().toStdString();
    EXPECT_EQ(kNumber(), k);
    EXPECT_EQ(w->TxtEvrNo->text(), QString());
    // The entry stays in the editor after the refusal, so the clerk need not type it again.
    EXPECT_EQ(w->CmbMasraf->text(), "7    -   OTOYOL");
    EXPECT_EQ(w->UnsavedChanges, 0);
}

TEST_F(ExpenseLines, EnterPathWithAndWithoutVat) {
    SEFERTANIM* w = openTab();
    ASSERT_NE(w, nullptr);
    // Pairs of the box where Enter is pressed and the box that must get the focus. The VAT switch
    // is off here, so the country leads straight to the city, past the disabled rate and VAT.
    const QList<std::pair<QWidget*, QWidget*>> steps = {
        {w->CmbMasraf, w->TxtLt}, {w->CmbPrBrm, w->CmbAlFrm}, {w->CmbAlFrm, w->TxtEvrNo},
        {w->CmbEvrTur, w->CmbYer1}, {w->CmbYer1, w->CmbYer2}};
    for (const auto& [from, to] : steps) {
        keys::focus(from);
        keys::press(Qt::Key_Return);
        keys::settle();
        EXPECT_EQ(keys::focused(), to) << from->objectName().toStdString();
    }
    // Enter in the city goes nowhere.
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(keys::focused(), w->CmbYer2);

    // Ticked: the country leads to the rate, the rate on through the VAT to the city.
    w->TxtMsrfTtr->setText(QStringLiteral("118"));
    w->Check2->setValue(1);
    keys::focus(w->CmbYer1);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(keys::focused(), w->CmbKdv);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(keys::focused(), w->CmbYer2);
    EXPECT_EQ(w->TxtKdvTtr->text(), "18,00");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ExpenseLines, TheDueDateFollowsTheUsersDocumentDateNotALoadedLine) {
    SEFERTANIM* w = openTab();
    ASSERT_NE(w, nullptr);
    const QDate due(2009, 4, 30);
    // Set apart from the document date first, so that the change made by the next line can be
    // seen.
    w->DtVade->setValue(due);
    w->DtMsrf->setValue(QDate(2009, 3, 10));   // as typed
    EXPECT_EQ(w->DtVade->value(), QDate(2009, 3, 10));

    add(w, {.document = QStringLiteral("A")});
    // Written straight into the cells to give the line a due date, 30 April, that differs from its
    // date, 5 March. If loading the date moved the due date along, the check after the pick would
    // find 5 March in both.
    w->GRID2->setTextMatrix(1, grid2::DueDate, text::displayDate(due));
    w->GRID2->setTextMatrix(1, grid2::Date, QStringLiteral("05.03.2009"));
    pick(w, 1);
    EXPECT_EQ(w->DtMsrf->value(), QDate(2009, 3, 5));
    EXPECT_EQ(w->DtVade->value(), due);
    // The day shown chosen in the calendar is the user's choice: the due date follows.
    chooseShownDay(w->DtMsrf);
    EXPECT_EQ(w->DtVade->value(), QDate(2009, 3, 5));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A saved line removed: its detail row goes, its expense, VAT and payment
// postings are cancelled at once (no cash left credited), and a reload has no such line.
TEST_F(ExpenseLines, RemovingASavedLineCancelsItsThreePostings) {
    SEFERTANIM* w = savedWithExpense();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->TxtSfrNo->text(), "1");
    // Copied before the removal, because afterwards row 1 no longer holds these numbers.
    const QStringList entries{w->GRID2->TextMatrix(1, grid2::ExpenseEntry), w->GRID2->TextMatrix(1, grid2::VatEntry),
                              w->GRID2->TextMatrix(1, grid2::PaymentEntry)};
    // An empty number would turn into 0 below and match no posting of this line.
    for (const QString& e : entries) ASSERT_FALSE(e.isEmpty());
    remove(w, 1);
    for (const QString& e : entries)
        EXPECT_EQ(rows("SELECT Sil FROM Kayit WHERE Kayit_No = ?", {e.toLongLong()}), 1) << e.toStdString();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Masraf_H_Yd"), 0);
    EXPECT_EQ(w->GRID2->Rows(), SEFERTANIM::Grid2Rows - 1);
    EXPECT_EQ(w->GRID2->TextMatrix(1, grid2::Date), QString());

    w->UnsavedChanges = 0;
    // Enter in the number box loads shipment 1 again from the database, so a detail row left
    // behind would reappear in row 1.
    w->TxtSfrNo->setText(QStringLiteral("1"));
    keys::focus(w->TxtSfrNo);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(w->GRID2->TextMatrix(1, grid2::Date), QString());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ExpenseLines, ARemovalTheDatabaseRefusesChangesNothing) {
    SEFERTANIM* w = savedWithExpense();
    ASSERT_NE(w, nullptr);
    const QStringList before = everything();
    // The third cancel fails.
    FailingWrites refused(db(), {"Kayit"}, 3, FailingWrites::Update);
    const QString expense = w->GRID2->TextMatrix(1, grid2::ExpenseEntry);
    remove(w, 1);
    EXPECT_EQ(errors.size(), 1);
    // Two cancels had gone through before the third failed; they must be undone too, or the line
    // would stand with part of its postings cancelled.
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(w->GRID2->TextMatrix(1, grid2::ExpenseEntry), expense);
    EXPECT_EQ(w->GRID2->Rows(), SEFERTANIM::Grid2Rows);

    // The store alone, without the window, behaves the same.
    refused.restart();
    EXPECT_ANY_THROW(shipment::store::removeTripExpense(db(), expense.toLongLong(),
                                                        w->GRID2->TextMatrix(1, grid2::VatEntry).toLongLong(),
                                                        w->GRID2->TextMatrix(1, grid2::PaymentEntry).toLongLong()));
    EXPECT_EQ(everything(), before);
    // With the failure lifted, the same call with the same numbers goes through: the failed
    // attempts left nothing in its way.
    refused.heal();
    shipment::store::removeTripExpense(db(), expense.toLongLong(), w->GRID2->TextMatrix(1, grid2::VatEntry).toLongLong(),
                                       w->GRID2->TextMatrix(1, grid2::PaymentEntry).toLongLong());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit WHERE islem_Kod = 36 AND Sil = 0"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Masraf_H_Yd"), 0);
}

TEST_F(ExpenseLines, AnAddedLineIsAskedAboutOnCloseAndReadOnlyWritesNothing) {
    SEFERTANIM* w = openTab();
    ASSERT_NE(w, nullptr);
    add(w, {.document = QStringLiteral("A")});
    messages.clear();
    messages.answer(ui::Answer::No);
    keys::click(w->Command3);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{SEFERTANIM::CloseQuestion});
    // No keeps the window open, with the added line still in it.
    EXPECT_NE(ui::forms().find<SEFERTANIM>(), nullptr);
    // Cleared so that the unload has no unsaved line to ask about. After it w must not be used;
    // the second half works on a newly opened window.
    w->UnsavedChanges = 0;
    ui::forms().unload<SEFERTANIM>();
    keys::settle();

    SEFERTANIM* saved = savedWithExpense();
    ASSERT_NE(saved, nullptr);
    const QStringList before = everything();
    saved->setReadOnly(true);
    saved->GRID2->setRow(1);
    messages.clear();
    // Were a question asked, Yes would let the removal go ahead and the comparison below would
    // show it.
    messages.byDefault(ui::Answer::Yes);
    // The handlers are called directly instead of clicking the buttons, so it is the handlers
    // themselves that must refuse in a read-only window.
    saved->Expenses.Command2Click();
    fill(saved, {.document = QStringLiteral("B")});
    saved->Expenses.BtnEkleMsrfClick();
    keys::settle();
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(saved->GRID2->TextMatrix(2, grid2::Date), QString());
    EXPECT_FALSE(saved->GRID2->TextMatrix(1, grid2::ExpenseEntry).isEmpty());
}

}  // namespace expenselinestest
