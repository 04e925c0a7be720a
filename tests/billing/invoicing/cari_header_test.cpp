// The invoicing window's totals (HESAPLA) and header boxes: the account's
// completion and VAT option, the service and its rate, the rate box, the
// currency, and the rates an activation copies.
#include "billing/invoicing/store_lines.h"
#include "billing/invoicing/totals.h"
#include "invoicingfixture.h"
#include "support/publishedrates.h"

using namespace invoicingfixture;
namespace col = billing::invoicing::store::col;

namespace {

// One marked grid row per amount, in the three amount columns.
void markedLines(CARI* w, const QList<std::array<QString, 3>>& amounts) {
    w->GRID1->setRows(int(amounts.size()) + 1);
    for (int i = 0; i < amounts.size(); ++i) {
        w->GRID1->setTextMatrix(i + 1, col::TutarYtl, amounts[i][0]);
        w->GRID1->setTextMatrix(i + 1, col::TutarUsd, amounts[i][1]);
        w->GRID1->setTextMatrix(i + 1, col::TutarEuro, amounts[i][2]);
        w->setMark(i + 1, true);
    }
}

QStringList boxes(const CARI* w) {
    QStringList out;
    for (const ui::TextBox* b : {w->TxtTplm, w->TxtKdv, w->TxtgTplm, w->TxtTplmUsd, w->TxtKdvUsd, w->TxtgTplmUsd,
                                 w->TxtTplmEuro, w->TxtKdvEuro, w->TxtgTplmEuro})
        out << b->text();
    return out;
}

void typeAndLeave(ui::ComboBox* box, const QString& text, QWidget* next) {
    keys::focus(box);
    keys::press(Qt::Key_A, Qt::ControlModifier);
    keys::press(Qt::Key_Delete);
    keys::type(text);
    keys::focus(next);
    keys::settle();
}

}  // namespace

TEST_F(InvoicingTest, TotalsFollowTheCurrencyTheRateAndTheVatOption) {
    const QString z = QStringLiteral("0,00");
    const struct {
        const char* name;
        QList<std::array<QString, 3>> lines;
        QString currency, rate;
        bool included;
        QStringList shown;
    } cases[] = {
        {"excluded", {{"600,00", "1,00", "1,00"}, {"400,00", "1,00", "1,00"}}, "YTL", "18", false,
         {"1.000,00", "180,00", "1.180,00", z, z, z, z, z, z}},
        {"included", {{"1.180,00", "0", "0"}}, "YTL", "18", true, {"1.000,00", "180,00", "1.180,00", z, z, z, z, z, z}},
        {"included, rounded", {{"100,00", "0", "0"}}, "YTL", "18", true, {"84,75", "15,25", "100,00", z, z, z, z, z, z}},
        {"rate 0", {{"100,00", "0", "0"}}, "YTL", "0", false, {"100,00", "0,00", "100,00", z, z, z, z, z, z}},
        {"rate no number", {{"100,00", "0", "0"}}, "YTL", "abc", false, {"100,00", z, "100,00", z, z, z, z, z, z}},
        // A foreign invoice shows its YTL figures at its rate (34,5000 and 40,1234).
        {"USD", {{"0", "50,00", "40,00"}}, "USD", "10", false,
         {"1.725,00", "172,50", "1.897,50", "50,00", "5,00", "55,00", z, z, z}},
        {"EURO", {{"0", "50,00", "40,00"}}, "EURO", "10", false,
         {"1.604,94", "160,49", "1.765,43", z, z, z, "40,00", "4,00", "44,00"}},
        {"lower case", {{"100,00", "100,00", "100,00"}}, "usd", "18", false, {z, z, z, z, z, z, z, z, z}},
        {"empty", {{"100,00", "100,00", "100,00"}}, "", "18", false, {z, z, z, z, z, z, z, z, z}},
    };
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        markedLines(w, k.lines);
        w->CmbPr->setText(k.currency);
        w->CmbKdv->setText(k.rate);
        (k.included ? w->OpKdvD : w->OpKdvH)->setValue(true);
        w->HESAPLA();
        EXPECT_EQ(boxes(w), k.shown);
    }
    // An unmarked line and a cell that is no number add nothing.
    markedLines(w, {{"100,00", "0", "0"}, {"x", "0", "0"}, {"50,00", "0", "0"}});
    w->setMark(3, false);
    w->CmbPr->setText(QStringLiteral("YTL"));
    w->CmbKdv->setText(QStringLiteral("18"));
    w->OpKdvH->setValue(true);
    w->HESAPLA();
    EXPECT_EQ(w->TxtTplm->text(), "100,00");
}

TEST_F(InvoicingTest, WithoutAmountDecimalsTheVatIsRoundedToWholeUnitsFirst) {
    db().execute(QStringLiteral("UPDATE PARATANIM SET TUTARKURUS = 0"));
    core::LoadNumberFormats(db());
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    markedLines(w, {{"100", "0", "0"}});
    w->OpKdvD->setValue(true);   // raises its click: the totals
    EXPECT_EQ(w->TxtgTplm->text(), "100");
    EXPECT_EQ(w->TxtKdv->text(), "15");
    EXPECT_EQ(w->TxtTplm->text(), "85");
    EXPECT_EQ(billing::invoicing::invoiceTotals(100, 18, true, QStringLiteral("##,###0")).net, "85");
}

TEST_F(InvoicingTest, TheAccountBoxCompletesMovesOnAndSetsTheVatOption) {
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    keys::focus(w->CmbHsp);
    keys::type("ab");
    EXPECT_EQ(w->CmbHsp->text(), "ABC LTD");
    EXPECT_EQ(w->CmbHsp->selText(), "C LTD");
    // Backspace takes the caret to the end and deletes there; no completion follows it.
    keys::press(Qt::Key_Backspace);
    EXPECT_EQ(ui::AutoCompleteSkip, 1);
    EXPECT_EQ(w->CmbHsp->text(), "ABC LT");
    keys::press(Qt::Key_Right);
    keys::settle();
    EXPECT_EQ(keys::focusedName(), "TxtFtr");
    // Leaving the box: the card's KDV chooses the option.
    EXPECT_TRUE(w->OpKdvH->value());
    chooseAccount(w, QStringLiteral("ABD TIC"));
    EXPECT_TRUE(w->OpKdvD->value());
    chooseAccount(w, QStringLiteral("ABC LTD"));
    EXPECT_TRUE(w->OpKdvH->value());
    chooseAccount(w, QStringLiteral("ABD TIC"));
    chooseAccount(w, QStringLiteral("NO SUCH LTD"));
    EXPECT_TRUE(w->OpKdvH->value());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(InvoicingTest, TheServiceSetsTheRateWhichCountsWhenTheRateBoxIsLeft) {
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    markedLines(w, {{"100,00", "0", "0"}});
    w->HESAPLA();
    ASSERT_EQ(w->TxtKdv->text(), "18,00");

    // The list: live services only, in table order.
    keys::focus(w->Cmbİcr);
    ASSERT_EQ(w->Cmbİcr->listCount(), 2);
    EXPECT_EQ(w->Cmbİcr->list(0), "NAKLİYE HİZMETİ");
    EXPECT_EQ(w->Cmbİcr->list(1), "GÜMRÜK HİZMETİ");

    typeAndLeave(w->Cmbİcr, "GÜMRÜK HİZMETİ", w->TxtAck);
    EXPECT_EQ(w->CmbKdv->text(), "8");
    EXPECT_EQ(w->TxtKdv->text(), "18,00");   // not yet
    keys::focus(w->CmbKdv);
    keys::focus(w->TxtAck);
    keys::settle();
    EXPECT_EQ(w->TxtKdv->text(), "8,00");
    EXPECT_TRUE(messages.texts().isEmpty());

    // A deleted item's name: the message, the box emptied, the rate kept.
    w->Cmbİcr->setText(QStringLiteral("ESKİ HİZMET"));
    keys::focus(w->Cmbİcr);
    keys::focus(w->TxtAck);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Belirtilen Hizmet Tanımı Bulunamadı."});
    EXPECT_EQ(w->Cmbİcr->text(), "");
    EXPECT_EQ(w->CmbKdv->text(), "8");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(InvoicingTest, TheRateBoxWritesThePlainNumberOrFallsBackTo18) {
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    const struct {
        QString typed, shown;
        bool message;
    } cases[] = {{"8,50", "8,5", false}, {" 18 ", "18", false}, {"ab", "18", true}, {"", "18", true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        messages.clear();
        w->CmbKdv->setText(k.typed);
        keys::focus(w->CmbKdv);
        keys::focus(w->TxtAck);
        keys::settle();
        EXPECT_EQ(w->CmbKdv->text(), k.shown);
        EXPECT_EQ(messages.texts(), k.message ? QStringList{"Lütfen Geçerli Değer Giriniz."} : QStringList{});
    }
}

TEST_F(InvoicingTest, TheCurrencyCompletesAndRecomputes) {
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    markedLines(w, {{"100,00", "50,00", "40,00"}});
    typeAndLeave(w->CmbPr, "usd", w->TxtAck);
    EXPECT_EQ(w->CmbPr->text(), "USD");
    EXPECT_EQ(w->TxtTplmUsd->text(), "50,00");
    EXPECT_EQ(w->TxtTplm->text(), "1.725,00");   // at the USD rate 34,5000
}

// An opened invoice (its sale posting linked) keeps the rates it shows; a new
// invoice takes the dashboard's at every activation.
TEST_F(InvoicingTest, OnlyANewInvoiceTakesTheDashboardsRatesOnActivation) {
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    MAIN* m = ui::forms().find<MAIN>();
    ASSERT_NE(m, nullptr);
    const auto activateAgain = [&] {
        m->showWindow();
        keys::settle();
        w->showWindow();
        keys::settle();
    };
    w->TxtKytNo->setText(QStringLiteral("12"));
    w->TxtDvzKur->setText(QStringLiteral("30,0000"));
    m->TxtDvz1Kur->setText(QStringLiteral("35,0000"));
    activateAgain();
    EXPECT_EQ(w->TxtDvzKur->text(), "30,0000");
    w->TxtKytNo->setText(QString());
    activateAgain();
    EXPECT_EQ(w->TxtDvzKur->text(), "35,0000");
    EXPECT_EQ(w->TxtDvz2Kur->text(), "40,1234");
}

// The rates come from the day's published rates, not from the dashboard's
// boxes: without a dashboard a new invoice still takes them.
TEST_F(InvoicingTest, WithoutADashboardANewInvoiceTakesTheDaysRates) {
    if (MAIN* m = ui::forms().find<MAIN>()) m->unload();
    ASSERT_EQ(ui::forms().find<MAIN>(), nullptr);
    const testrates::PublishedDayRates rates(QStringLiteral("31,0000"), QStringLiteral("41,5000"));
    CARI* w = ui::forms().show<CARI>();
    ASSERT_NE(w, nullptr);
    keys::settle();
    EXPECT_EQ(w->TxtDvzKur->text(), "31,0000");
    EXPECT_EQ(w->TxtDvz2Kur->text(), "41,5000");
}
