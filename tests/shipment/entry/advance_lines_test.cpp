// The driver-advance tab as a clerk uses it: the field checks, adding,
// picking and deleting rows, the totals, the account-title check, and a saved
// advance deleted at once with its posting cancelled.
#include "core/catalogue.h"
#include "masterdata/accounts/CARIKART.h"
#include "masterdata/accounts/CKARTLIST.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "shipment/columns.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/save/save.h"
#include "support/failureinjection.h"
#include "support/ledger.h"
#include "support/platform/keys.h"
#include "support/windows/savefixture.h"

using namespace shipment::columns;

namespace advancelinestest {

// The helpers drive the advance tab through its boxes and its buttons "Ekle" (StyleButon7) and
// "Sil" (StyleButon8), and the tests read back GRID3, the totals and the database. TxtRow3 links
// the steps: empty, "Ekle" takes a free row; holding a row number, "Ekle" rewrites that row and
// "Sil" deletes it. Picking a row fills it. The save fills the Entry cell, which ties a grid row
// to its posting in Kayit.
class AdvanceLines : public savefixture::SaveTest {
protected:
    SEFERTANIM* openTab() {
        SEFERTANIM* w = open();
        if (w) {
            w->TabKontrol1->setTab(2);
            keys::settle();
        }
        return w;
    }
    // A box typed into and left, as a person does.
    static void typeAndLeave(SEFERTANIM* w, QWidget* box, const QString& text) {
        keys::focus(box);
        if (auto* c = dynamic_cast<ui::ComboBox*>(box)) c->setText(text);
        if (auto* t = dynamic_cast<ui::TextBox*>(box)) t->setText(text);
        // The checks run when a box loses the focus, so the focus has to move on to another
        // control; setting the text is not enough.
        keys::focus(w->DTAv);
        keys::settle();
    }
    // The boxes are filled without taking the focus, so their leave checks do not correct the
    // values first and "Ekle" has to judge them itself. The account is set even when it is not
    // given, which clears one left from an earlier add.
    void add(SEFERTANIM* w, const QString& kind, const QString& amount, const QString& currency,
             const QString& account = QString()) {
        w->CmbAv->setText(kind);
        w->TxtAv->setText(amount);
        w->CmbAvP->setText(currency);
        w->CmbAvCr->setText(account);
        keys::click(w->StyleButon7);
        keys::settle();
    }
    static void pick(SEFERTANIM* w, int row) {
        // Grid text counts the heading as row 0, while clickCell counts data rows from 0: row 3 of
        // the grid is clicked as 2.
        keys::clickCell(w->GRID3, row - 1, grid3::Date);
        keys::settle();
    }
    static QStringList rowOf(const ui::FlexGrid* g, int row) {
        QStringList out;
        for (int c = 0; c < g->Cols(); ++c) out << g->TextMatrix(row, c);
        return out;
    }
    // A saved shipment with one advance of 100 YTL.
    SEFERTANIM* savedWithAdvance() {
        // The header and a line come first, since the advance is to be saved with a whole
        // shipment. The save leaves its own message in messages, which a caller that counts
        // messages must allow for. Null is returned when the window does not open.
        SEFERTANIM* w = open();
        if (!w) return nullptr;
        header(w);
        addLine(w);
        w->TabKontrol1->setTab(2);
        keys::settle();
        add(w, QStringLiteral("AVANS"), QStringLiteral("100"), QStringLiteral("YTL"));
        save(w);
        return w;
    }
};

TEST_F(AdvanceLines, FieldChecksOnLeaving) {
    SEFERTANIM* w = openTab();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TxtAv->text(), "0,00");
    // Wrong input ends differently by box. "avans" brings a message and falls back to "AVANS",
    // while "usd" turns into "YTL" without a word. "abc" and an emptied amount both leave "0", not
    // "0,00", but only the letters are reported.
    struct Case {
        const char* name;
        QWidget* box;
        QString typed, after;
        QStringList said;
    } cases[] = {
        {"kind lower case", w->CmbAv, "avans", "AVANS", {"Lütfen İşlem Bilgisi Hatalı"}},
        {"kind return", w->CmbAv, "İADE", "İADE", {}},
        {"currency lower case", w->CmbAvP, "usd", "YTL", {}},
        {"currency", w->CmbAvP, "EURO", "EURO", {}},
        {"amount", w->TxtAv, "12,5", "12,50", {}},
        {"letters", w->TxtAv, "abc", "0", {"Lütfen Geçerli Değer Giriniz"}},
        {"emptied", w->TxtAv, "", "0", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The messages of one case must not count for the next, as all cases share one window.
        messages.clear();
        typeAndLeave(w, k.box, k.typed);
        // The cast holds only because each box in the table other than TxtAv is a combo box; a
        // case with another kind of box needs its own branch.
        const QString after = k.box == w->TxtAv ? w->TxtAv->text() : static_cast<ui::ComboBox*>(k.box)->text();
        EXPECT_EQ(after, k.after);
        EXPECT_EQ(messages.texts(), k.said);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(AdvanceLines, EkleConvertsAtTheRatesOfTheMoment) {
    SEFERTANIM* w = openTab();
    ASSERT_NE(w, nullptr);
    // Refusals leave the grid as it was.
    const struct {
        QString kind, amount, said;
    } refusals[] = {
        {"", "100", "Lütfen İşlem Türünü Giriniz"},
        {"AVANS", "", "Lütfen Tutar Bilgisini Giriniz"},
        {"AVANS", "0,00", "Lütfen Tutar Bilgisini Giriniz"},
    };
    for (const auto& r : refusals) {
        messages.clear();
        add(w, r.kind, r.amount, QStringLiteral("YTL"));
        EXPECT_EQ(messages.texts(), QStringList{r.said});
        // An empty date cell is how these tests tell a free row from a taken one.
        EXPECT_EQ(w->GRID3->TextMatrix(1, grid3::Date), QString());
    }
    messages.clear();

    add(w, QStringLiteral("AVANS"), QStringLiteral("100"), QStringLiteral("USD"));
    // At a dollar rate of 1.5, 100 USD is written as 150,00 in YTL beside the original 100,00. The
    // slice starts at the kind because the cells before it, such as the date, are checked apart or
    // not at all.
    EXPECT_EQ(rowOf(w->GRID3, 1).mid(grid3::Kind),
              (QStringList{"AVANS", "150,00", "100,00", "0,00", "USD", ""}));
    EXPECT_EQ(w->GRID3->TextMatrix(1, grid3::Date), text::displayDate(ui::WorkDate()));
    // The totals go by the currency of the row: its 150,00 YTL equivalent is not added to the YTL
    // total, only the 100,00 to the dollar total.
    EXPECT_EQ(w->TxtTpAv->text(), "0,00");
    EXPECT_EQ(w->TxtTpAvUsd->text(), "100,00");
    // The editor back to a new row: "AVANS", 0, "YTL".
    EXPECT_EQ((QStringList{w->TxtRow3->text(), w->CmbAv->text(), w->TxtAv->text(), w->CmbAvP->text()}),
              (QStringList{"", "AVANS", "0,00", "YTL"}));
    EXPECT_EQ(w->UnsavedChanges, 1);

    // A negative amount cannot stand on paper: refused at its box, nothing added.
    add(w, QStringLiteral("İADE"), QStringLiteral("-20"), QStringLiteral("YTL"));
    EXPECT_EQ(messages.texts(), QStringList{"Tutar Geçersiz. Lütfen Kontrol Ediniz."});
    EXPECT_EQ(keys::focusedName(), "TxtAv");
    EXPECT_EQ(w->GRID3->TextMatrix(2, grid3::Date), QString());
    // An unknown currency becomes "YTL" before it is written.
    add(w, QStringLiteral("İADE"), QStringLiteral("20"), QStringLiteral("TL"));
    EXPECT_EQ(rowOf(w->GRID3, 2).mid(grid3::Kind), (QStringList{"İADE", "20,00", "0,00", "0,00", "YTL", ""}));
    EXPECT_EQ(w->TxtTpAvA->text(), "20,00");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(AdvanceLines, PickingARowAndRewritingIt) {
    SEFERTANIM* w = openTab();
    ASSERT_NE(w, nullptr);
    add(w, QStringLiteral("AVANS"), QStringLiteral("100"), QStringLiteral("USD"), QStringLiteral("ALICI GMBH"));
    // A number put in by hand plays the part of a saved posting. The rewrite below must keep it,
    // or the row would lose its link to that posting.
    w->GRID3->setTextMatrix(1, grid3::Entry, QStringLiteral("77"));
    // New rates leave the row until it is rewritten.
    w->TxtDvz1Kur->setText(QStringLiteral("2,0000"));
    EXPECT_EQ(w->GRID3->TextMatrix(1, grid3::AmountYtl), "150,00");

    // The boxes are given values other than those of the row, so that the checks after the pick
    // prove they were filled from the grid.
    w->CmbAvP->setText(QStringLiteral("EURO"));
    w->CmbAvCr->setText(QString());
    pick(w, 1);
    EXPECT_EQ(w->TxtAv->text(), "100,00");
    EXPECT_EQ(w->CmbAvP->text(), "USD");
    EXPECT_EQ(w->CmbAvCr->text(), "ALICI GMBH");
    EXPECT_EQ(w->TxtRow3->text(), "1");
    // With TxtRow3 at "1" the row is rewritten in place at the new rate, 100 × 2,0000 = 200,00,
    // and row 2 stays empty.
    keys::click(w->StyleButon7);
    keys::settle();
    EXPECT_EQ(rowOf(w->GRID3, 1).mid(grid3::AmountYtl, 2), (QStringList{"200,00", "100,00"}));
    EXPECT_EQ(w->GRID3->TextMatrix(1, grid3::Entry), "77");
    EXPECT_EQ(w->GRID3->TextMatrix(2, grid3::Date), QString());

    // A company vehicle's account box keeps its text; an empty row keeps the earlier pick.
    w->CompanyVehicle = true;
    w->CmbAvCr->setText(QStringLiteral("PETROL OFİSİ"));
    pick(w, 1);
    EXPECT_EQ(w->CmbAvCr->text(), "PETROL OFİSİ");
    // Row 3 is empty, so the click must not move the pick: "Sil" or "Ekle" would otherwise act on
    // a row without an advance.
    pick(w, 3);
    EXPECT_EQ(w->TxtRow3->text(), "1");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(AdvanceLines, TotalsSetTheReturnsAndTheExpensesAgainstTheAdvances) {
    SEFERTANIM* w = openTab();
    ASSERT_NE(w, nullptr);
    // The expense is written straight into its grid before the adds, so that the totals they bring
    // up to date already include it. Its payment mode "AVANS" marks it as paid out of the advance.
    const QStringList expense = shipmentdata::expenseRow(QDate(2009, 3, 2), QStringLiteral("E1"));
    for (int c = 0; c < expense.size(); ++c) w->GRID2->setTextMatrix(1, c, expense[c]);
    w->GRID2->setTextMatrix(1, grid2::Gross, QStringLiteral("20,00"));
    w->GRID2->setTextMatrix(1, grid2::PaymentMode, QStringLiteral("AVANS"));
    add(w, QStringLiteral("AVANS"), QStringLiteral("100"), QStringLiteral("YTL"));
    add(w, QStringLiteral("AVANS"), QStringLiteral("50"), QStringLiteral("YTL"));
    add(w, QStringLiteral("İADE"), QStringLiteral("30"), QStringLiteral("YTL"));
    // The difference is advances less returns less expenses: 150 − 30 − 20 = 100.
    EXPECT_EQ((QStringList{w->TxtTpAv->text(), w->TxtTpAvA->text(), w->TxtAvMsrf->text(), w->TxtFark->text()}),
              (QStringList{"150,00", "30,00", "20,00", "100,00"}));
}

TEST_F(AdvanceLines, DeletingRows) {
    SEFERTANIM* w = savedWithAdvance();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->TxtSfrNo->text(), "1");
    // The number is kept now because the grid row that holds it is deleted later, while its
    // posting is still looked up in Kayit.
    const QString entry = w->GRID3->TextMatrix(1, grid3::Entry);
    ASSERT_FALSE(entry.isEmpty());
    EXPECT_DOUBLE_EQ(testledger::balance(db(), core::accounts::JobAdvances, core::Currency::YTL), 100);
    add(w, QStringLiteral("AVANS"), QStringLiteral("5"), QStringLiteral("YTL"));
    add(w, QStringLiteral("AVANS"), QStringLiteral("6"), QStringLiteral("YTL"));
    // Taken after the two unsaved adds, so the comparison below shows what the deletes alone do to
    // the database.
    const QStringList before = everything();

    // "Sil" without a pick does nothing; an unsaved row goes from the grid only.
    keys::click(w->StyleButon8);
    pick(w, 2);
    keys::click(w->StyleButon8);
    keys::settle();
    EXPECT_EQ(everything(), before);
    // Rows below a deleted one move up: 5,00 leaves row 2 and 6,00 takes its place, with the grid
    // one row shorter.
    EXPECT_EQ(w->GRID3->TextMatrix(2, grid3::AmountYtl), "6,00");
    EXPECT_EQ(w->GRID3->Rows(), SEFERTANIM::Grid3Rows - 1);
    // The next add takes a free row and leaves the row that moved up.
    add(w, QStringLiteral("AVANS"), QStringLiteral("7"), QStringLiteral("YTL"));
    EXPECT_EQ(w->GRID3->TextMatrix(2, grid3::AmountYtl), "6,00");
    EXPECT_EQ(w->GRID3->TextMatrix(3, grid3::AmountYtl), "7,00");

    // A saved row: its posting cancelled at once, no question asked.
    pick(w, 1);
    keys::click(w->StyleButon8);
    keys::settle();
    EXPECT_EQ(messages.count(), 1);   // the save's own message only
    EXPECT_EQ(rows("SELECT Sil FROM Kayit WHERE Kayit_No = ?", {entry.toLongLong()}), 1);
    // The balance goes from 100 back to 0 without a save, so the cancel reaches the ledger as soon
    // as "Sil" is clicked.
    EXPECT_DOUBLE_EQ(testledger::balance(db(), core::accounts::JobAdvances, core::Currency::YTL), 0);
    EXPECT_EQ(w->GRID3->TextMatrix(1, grid3::AmountYtl), "6,00");

    // Reloaded without a save: the advance is gone.
    w->UnsavedChanges = 0;
    keys::focus(w->TxtSfrNo);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(w->GRID3->TextMatrix(1, grid3::Date), QString());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// 39 advances loaded fill the grid: "Ekle" ends in the error report.
TEST_F(AdvanceLines, AFullGridEndsInTheErrorReport) {
    // The shipment is saved through the save module, not typed in, and then loaded by its number
    // like any other.
    const auto out = shipment::save::saveShipment(db(), shipmentdata::shipment(1, 0, 39));
    ASSERT_FALSE(out.refusal);
    SEFERTANIM* w = openTab();
    ASSERT_NE(w, nullptr);
    w->TxtSfrNo->setText(QString::number(out.shipmentNumber));
    keys::focus(w->TxtSfrNo);
    keys::press(Qt::Key_Return);
    keys::settle();
    ASSERT_FALSE(w->GRID3->TextMatrix(39, grid3::Date).isEmpty());
    // Only what "Ekle" reports is to be counted from here on.
    errors.clear();
    add(w, QStringLiteral("AVANS"), QStringLiteral("10"), QStringLiteral("YTL"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("9 "))) << errors.first().toStdString();
    // The failed add stops before the editor is reset and before the window is marked as changed:
    // the amount stays as typed, "10" and not "0,00".
    EXPECT_EQ(w->TxtAv->text(), "10");
    EXPECT_EQ(w->UnsavedChanges, 0);
}

TEST_F(AdvanceLines, AnUnknownTitleGoesToThePickerOrTheCard) {
    db().execute(QStringLiteral("INSERT INTO Hesaplar (MID1, MID2, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, Sil) VALUES "
                                "('A7', '120.01.007', 'O''NEIL', 'O''NEIL TRANSPORT', 120, '01', 0)"));
    SEFERTANIM* w = openTab();
    ASSERT_NE(w, nullptr);
    // The list: every live title, sorted.
    keys::focus(w->CmbAvCr);
    keys::settle();
    ASSERT_GT(w->CmbAvCr->listCount(), 2);
    EXPECT_EQ(w->CmbAvCr->list(0), "ALICI GMBH");

    // A known title with an apostrophe stays.
    typeAndLeave(w, w->CmbAvCr, QStringLiteral("O'NEIL"));
    EXPECT_EQ(w->CmbAvCr->text(), "O'NEIL");
    EXPECT_FALSE(ui::forms().isLoaded<CKARTLIST>());

    // "TRANSPORT" is no account's short title but occurs in the full title of the one inserted, so
    // the picker opens with it as the search text. The box is emptied until a choice is made.
    typeAndLeave(w, w->CmbAvCr, QStringLiteral("TRANSPORT"));
    CKARTLIST* picker = ui::forms().find<CKARTLIST>();
    ASSERT_NE(picker, nullptr);
    // The tag names the box that asked; the picker and the card carry the same one.
    EXPECT_EQ(picker->Knm->text(), "SfrAVCr");
    EXPECT_EQ(picker->ARATEXT->text(), "TRANSPORT");
    EXPECT_EQ(w->CmbAvCr->text(), "");
    keys::clickCell(picker->GRID1, 0, 1);
    keys::settle();
    // The choice returns the short title, UNVAN, not the full one that was searched for.
    EXPECT_EQ(w->CmbAvCr->text(), "O'NEIL");

    // This text matches no account at all, so the card opens for a new one with the title already
    // filled in, apostrophe included.
    typeAndLeave(w, w->CmbAvCr, QStringLiteral("HİÇ OLMAYAN'IN"));
    EXPECT_FALSE(ui::forms().isLoaded<CKARTLIST>());
    CARIKART* card = ui::forms().find<CARIKART>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Knm->text(), "SfrAVCr");
    EXPECT_EQ(card->UNVANTEXT->text(), "HİÇ OLMAYAN'IN");
    EXPECT_EQ(w->CmbAvCr->text(), "");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(AdvanceLines, ReadOnlyARefusedCancelAndTheUnsavedQuestion) {
    SEFERTANIM* w = savedWithAdvance();
    ASSERT_NE(w, nullptr);
    const QString entry = w->GRID3->TextMatrix(1, grid3::Entry);
    ASSERT_FALSE(entry.isEmpty());
    const QStringList before = everything();

    // The database refuses the cancel: reported, the row stays.
    FailingWrites refused(db(), {"Kayit"}, 1, FailingWrites::Update);
    pick(w, 1);
    keys::click(w->StyleButon8);
    keys::settle();
    EXPECT_EQ(errors.size(), 1);
    // A failed cancel must leave no partial change, and the grid must keep the row, since its
    // posting still stands.
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(w->GRID3->TextMatrix(1, grid3::Entry), entry);
    refused.heal();

    // Read-only: "Sil" and "Ekle" called directly write nothing.
    w->setReadOnly(true);
    // The row number and the amount are set by hand so that both calls have something to work on;
    // without them they would stop at their ordinary checks and prove nothing about read-only.
    // Calling the handlers directly passes by the buttons.
    w->TxtRow3->setText(QStringLiteral("1"));
    w->Advances.StyleButon8Click();
    w->TxtAv->setText(QStringLiteral("5"));
    w->Advances.StyleButon7Click();
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(w->GRID3->TextMatrix(1, grid3::Entry), entry);
    EXPECT_EQ(w->GRID3->TextMatrix(2, grid3::Date), QString());
    w->setReadOnly(false);

    // An added advance is asked about on "Çıkış".
    w->TxtRow3->setText(QString());
    add(w, QStringLiteral("AVANS"), QStringLiteral("5"), QStringLiteral("YTL"));
    messages.clear();
    // The answer has to be waiting before the click, because the question is asked while the click
    // is handled. "No" keeps the window open.
    messages.answer(ui::Answer::No);
    keys::click(w->Command3);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{SEFERTANIM::CloseQuestion});
    EXPECT_NE(ui::forms().find<SEFERTANIM>(), nullptr);
    // With the flag at 0 a later close finds no change to ask about.
    w->UnsavedChanges = 0;
}

}  // namespace advancelinestest
