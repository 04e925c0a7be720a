// The expense editor's amount, VAT, litres and kilometre boxes as they are
// left, their Enter chain, and "Yeni Masraf". USD amounts have three decimals
// here, so the currency's own pattern shows.
#include "core/formats.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "shipment/entry/SEFERTANIM.h"
#include "support/platform/keys.h"
#include "support/windows/shipments.h"
#include "support/windows/windowtest.h"

namespace expensetest {

}  // namespace expensetest

using namespace expensetest;

class ExpenseFields : public WindowTest {
protected:
    ExpenseFields() {
        logIn();
        // The order matters: the decimals are changed in the company's database first and the
        // formats loaded afterwards. Without the reload the USD case could not count on 118,000.
        company(QStringLiteral("TEST")).execute(QStringLiteral("UPDATE PARATANIM SET DVZ1TUTARKURUS = 3"));
        core::LoadNumberFormats();
    }
    // Returns null after a recorded failure when the window does not open, so each test asserts
    // the result before using it.
    SEFERTANIM* open() {
        SEFERTANIM* w = testshipments::openFromDashboard();
        EXPECT_NE(w, nullptr);
        if (!w) return nullptr;
        w->TabKontrol1->setTab(1);
        // As the VAT switch leaves them when ticked.
        w->CmbKdv->setEnabled(true);
        // A disabled box takes no keyboard focus, so without this the VAT cases could neither type
        // into it nor leave it.
        w->TxtKdvTtr->setEnabled(true);
        keys::settle();
        return w;
    }
    // Works through real focus and keys, since the checks under test run when a box is left.
    // Select-all makes the typed text replace the old content; an empty text has nothing to type,
    // so Delete clears the selection instead.
    static void typeAndLeave(SEFERTANIM* w, QWidget* box, const QString& text) {
        keys::focus(box);
        keys::press(Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            keys::press(Qt::Key_Delete);
        else
            keys::type(text);
        // Moving to TxtEvrNo is what leaves the box, so box must be a different control.
        keys::focus(w->TxtEvrNo);
        keys::settle();
    }
};

TEST_F(ExpenseFields, TheAmountSplitsOutTheVatAndTheVatGivesTheRateBack) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    const QString bad = QStringLiteral("Lütfen Geçerli Değer Giriniz");
    struct Case {
        const char* name;
        ui::TextBox* box;
        QString typed;
        // Starting contents of the editor. The value for the box under test is replaced by what is
        // typed.
        QString currency, amount, rate, vat;   // before
        QString message;
        QStringList after;   // amount, rate, VAT
    };
    // The amount includes the VAT: 118 at 18 gives 118 * 18 / 118 = 18. Backwards, a VAT of 18 in
    // 118 leaves 100 net, hence the rate 18. A VAT equal to the amount leaves a net of 0 to divide
    // by, so the rate stays 7. An empty or unreadable amount becomes 0 and leaves rate and VAT
    // alone, while a rate of 0 overwrites the old VAT of 5 with 0,00. The rate is written with the
    // currency's decimals too: 18,00 in YTL, 18,000 in USD.
    const QList<Case> cases = {
        {"118 at 18 in YTL", w->TxtMsrfTtr, "118", "YTL", "", "18", "", "", {"118,00", "18,00", "18,00"}},
        {"118 at 18 in USD", w->TxtMsrfTtr, "118", "USD", "", "18", "", "", {"118,000", "18,000", "18,000"}},
        {"rate 0", w->TxtMsrfTtr, "100", "YTL", "", "0", "5", "", {"100,00", "0,00", "0,00"}},
        {"amount empty", w->TxtMsrfTtr, "", "YTL", "", "18", "5", "", {"0", "18", "5"}},
        {"amount no number", w->TxtMsrfTtr, "yüz", "YTL", "", "18", "5", bad, {"0", "18", "5"}},
        {"rate no number: the amount written stays, then 0", w->TxtMsrfTtr, "50", "YTL", "", "x", "5", bad,
         {"0", "x", "5"}},
        {"VAT 18 of 118", w->TxtKdvTtr, "18", "YTL", "118,00", "0", "", "", {"118,00", "18,00", "18,00"}},
        {"VAT equal to the amount keeps the rate", w->TxtKdvTtr, "118", "YTL", "118,00", "7", "", "",
         {"118,00", "7", "118,00"}},
        {"VAT with an amount that is no number", w->TxtKdvTtr, "18", "YTL", "x", "7", "", "", {"x", "7", "18,00"}},
        {"VAT empty", w->TxtKdvTtr, "", "YTL", "118,00", "7", "", "Lütfen Geçerli Kayıt Giriniz.",
         {"118,00", "7", "0,00"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // All four are set afresh for each case, because the window is shared and the case before
        // has rewritten them.
        w->CmbPrBrm->setText(k.currency);
        w->TxtMsrfTtr->setText(k.amount);
        w->CmbKdv->setText(k.rate);
        w->TxtKdvTtr->setText(k.vat);
        messages.clear();
        typeAndLeave(w, k.box, k.typed);
        // An empty message in the table means that no message at all may appear.
        EXPECT_EQ(messages.texts(), k.message.isEmpty() ? QStringList{} : QStringList{k.message});
        EXPECT_EQ(QStringList({w->TxtMsrfTtr->text(), w->CmbKdv->text(), w->TxtKdvTtr->text()}), k.after);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ExpenseFields, LitresAndKilometres) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    // The two boxes differ on empty input: litres turn to 0 silently, kilometres turn to 0 with a
    // message. Their messages also differ by the closing full stop. The comma is the decimal sign
    // and the dot groups thousands, so 12,50 becomes 12,5 and 1.250 becomes 1250.
    const struct {
        ui::TextBox* box;
        QString typed, after, message;
    } cases[] = {
        {w->TxtLt, "12,50", "12,5", ""},
        {w->TxtLt, "", "0", ""},
        {w->TxtLt, "on", "0", "Lütfen Geçerli Değer Giriniz"},
        {w->TxtKm, "1.250", "1250", ""},
        {w->TxtKm, "", "0", "Lütfen Geçerli Değer Giriniz."},
        {w->TxtKm, "uzak", "0", "Lütfen Geçerli Değer Giriniz."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE((k.box->objectName() + " " + k.typed).toStdString());
        messages.clear();
        typeAndLeave(w, k.box, k.typed);
        EXPECT_EQ(k.box->text(), k.after);
        EXPECT_EQ(messages.texts(), k.message.isEmpty() ? QStringList{} : QStringList{k.message});
    }
}

TEST_F(ExpenseFields, EnterMovesAlongTheEditor) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    // Each pair is checked on its own: the focus is set on the first control again rather than
    // carried over from the step before.
    const QList<std::pair<QWidget*, QWidget*>> steps = {
        {w->TxtEvrNo, w->CmbEvrTur}, {w->TxtLt, w->TxtMsrfTtr}, {w->TxtMsrfTtr, w->CmbPrBrm}};
    for (const auto& [from, to] : steps) {
        keys::focus(from);
        keys::press(Qt::Key_Return);
        keys::settle();
        EXPECT_EQ(keys::focused(), to) << from->objectName().toStdString();
    }
    // The VAT amount hands on to the city and sends it an Enter of its own.
    int entersInCity = 0;
    w->CmbYer2->onKeyPress = [&](int& key) {
        // 13 is the key code of Enter; other keys reaching the city are not counted.
        if (key == 13) ++entersInCity;
    };
    // Gives the VAT an amount to be part of, so 18 is a plain entry that leads to no message.
    w->TxtMsrfTtr->setText(QStringLiteral("118,00"));
    keys::focus(w->TxtKdvTtr);
    keys::type(QStringLiteral("18"));
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(entersInCity, 1);
    // The two decimals show that the VAT box was also formatted on the way out, not just passed
    // over.
    EXPECT_EQ(w->TxtKdvTtr->text(), "18,00");
}

TEST_F(ExpenseFields, NewExpenseEmptiesItsBoxesAndKeepsTheRest) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    // Every control gets a value that is neither empty nor zero, so one that is cleared can be
    // told from one that is kept.
    w->CmbMasraf->setText(QStringLiteral("1     -   YAKIT"));
    w->CmbAlFrm->setText(QStringLiteral("GENEL GİDERLER"));
    w->TxtEvrNo->setText(QStringLiteral("K12"));
    w->TxtMsrfTtr->setText(QStringLiteral("118,00"));
    w->TxtRow2->setText(QStringLiteral("3"));
    w->TxtLt->setText(QStringLiteral("40"));
    w->TxtKdvTtr->setText(QStringLiteral("18,00"));
    w->Check2->setValue(1);
    w->CmbEvrTur->setText(QStringLiteral("22   Gider Faturası"));
    w->CmbPrBrm->setText(QStringLiteral("USD"));
    w->CmbKdv->setText(QStringLiteral("8"));
    w->CmbOd->setText(QStringLiteral("AVANS"));
    w->TxtKm->setText(QStringLiteral("1250"));
    w->CmbYer1->setText(QStringLiteral("ALMANYA"));
    w->CmbYer2->setText(QStringLiteral("KÖLN"));
    // A fixed past day, so dates reset to the current day would show up in the checks below.
    const QDate day(2009, 3, 4);
    w->DtMsrf->setValue(day);
    w->DtVade->setValue(day);
    keys::click(w->StyleButon5);
    keys::settle();
    // The VAT amount goes back to 0,00 while the other boxes in this list become empty.
    EXPECT_EQ(QStringList({w->CmbMasraf->text(), w->CmbAlFrm->text(), w->TxtEvrNo->text(), w->TxtMsrfTtr->text(),
                           w->TxtRow2->text(), w->TxtLt->text(), w->TxtKdvTtr->text()}),
              QStringList({"", "", "", "", "", "", "0,00"}));
    EXPECT_EQ(w->Check2->value(), 0);
    // These describe the document, currency, payment and places, and stay as they were for the
    // next expense.
    EXPECT_EQ(QStringList({w->CmbEvrTur->text(), w->CmbPrBrm->text(), w->CmbKdv->text(), w->CmbOd->text(),
                           w->TxtKm->text(), w->CmbYer1->text(), w->CmbYer2->text()}),
              QStringList({"22   Gider Faturası", "USD", "8", "AVANS", "1250", "ALMANYA", "KÖLN"}));
    EXPECT_EQ(w->DtMsrf->value(), day);
    EXPECT_EQ(w->DtVade->value(), day);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}
