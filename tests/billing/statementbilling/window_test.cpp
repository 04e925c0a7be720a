// The statement window's invoicing as a person uses it: the shipments tab, the
// marks, the invoice panel's fields, the totals with the footer and the save.
#include <QCoreApplication>

#include "core/basis.h"
#include "statementbillingtest.h"

using namespace statementbilling;
namespace col = billing::statementbilling::store::col;

namespace {

class StatementInvoicing : public StatementBillingTest {};

}  // namespace

TEST_F(StatementInvoicing, TheShipmentsTabListsTheAccountsLinesUnmarked) {
    store(line("0001", kDay, 100));
    store(line("0001", kDay.addDays(1), 200));
    store(line("0002", kDay, 300));   // the same title, another card
    CARIEKSTRE* w = openShipments();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->mode(), "Sevkiyat");
    EXPECT_EQ(w->GRID6->Cols(), 18);
    EXPECT_EQ(w->GRID6->TextMatrix(0, 0), "S.No.");
    EXPECT_EQ(w->GRID6->TextMatrix(0, 8), "Yük Cinsi");
    EXPECT_EQ(column(w->GRID6, col::TutarYtl), QStringList({"100,00", "200,00"}));
    EXPECT_EQ(column(w->GRID6, col::Mark), QStringList({"0", "0"}));
    EXPECT_EQ(w->GRID6->ColWidth(col::KayitNo), 0);
    // The footer shows the invoice figures of no mark.
    EXPECT_EQ(footer(w).mid(0, 6), QStringList({"TOPLAM", "KDV", "GRNRL TOPLAM", "0,00", "0,00", "0,00"}));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
}

TEST_F(StatementInvoicing, WithoutLinesTheListShowsItsCaptionsAndOneBlankRow) {
    CARIEKSTRE* w = openShipments();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GRID6->Rows(), 2);
    EXPECT_EQ(w->GRID6->TextMatrix(0, col::TutarEuro), "Tutar EURO");
    EXPECT_EQ(w->GRID6->TextMatrix(1, col::KayitNo), "");
}

// Esc during a long reload keeps the rows, their marks and what the user
// typed into the panel.
TEST_F(StatementInvoicing, EscDuringAReloadKeepsTheRowsAndThePanel) {
    struct Restore {
        ~Restore() { ui::FlexGrid::setShowWhileReadingAfter(20); }
    } restore;
    for (int i = 0; i < 60; ++i) store(line("0001", kDay, 100 + i));
    CARIEKSTRE* w = openShipments();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->GRID6->Rows(), 61);
    mark(w, 1);
    w->TxtFtr->setText(QStringLiteral("77"));
    w->Cmbİcr->setText(QStringLiteral("NAKLİYE HİZMETİ"));
    const QStringList marks = column(w->GRID6, col::Mark);

    ui::FlexGrid::setShowWhileReadingAfter(0);
    ui::postKey(w->GRID6, Qt::Key_Escape);
    w->BtnAra->onClick();
    EXPECT_EQ(column(w->GRID6, col::Mark), marks);
    EXPECT_EQ(w->TxtFtr->text(), "77");
    EXPECT_EQ(w->Cmbİcr->text(), "NAKLİYE HİZMETİ");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
}

TEST_F(StatementInvoicing, MarksToggleOnlyInTheMarkColumnAndTheTotalsFollow) {
    store(line("0001", kDay, 60));
    store(line("0001", kDay, 40));
    CARIEKSTRE* w = openShipments();
    ASSERT_NE(w, nullptr);
    clickCell(w->GRID6, 1, col::Tarih);
    EXPECT_EQ(column(w->GRID6, col::Mark), QStringList({"0", "0"}));
    mark(w, 1);
    mark(w, 2);
    EXPECT_EQ(column(w->GRID6, col::Mark), QStringList({".", "."}));
    // Two YTL lines, VAT excluded, of 60 and 40.
    EXPECT_EQ(totals(w).mid(0, 3), QStringList({"100,00", "18,00", "118,00"}));
    EXPECT_EQ(footer(w).mid(3, 3), QStringList({"100,00", "18,00", "118,00"}));
    mark(w, 2);
    EXPECT_EQ(w->GRID6->TextMatrix(2, col::Mark), "");
    EXPECT_EQ(totals(w).mid(0, 3), QStringList({"60,00", "10,80", "70,80"}));
}

// The shipments tab opened the first time read its whole list while the list
// was hidden: a hidden grid lets no event through, so nothing answered (Esc
// included) until the last line was read. The list is on screen as it reads.
TEST_F(StatementInvoicing, TheShipmentsTabReadsItsListOnScreen) {
    store(line("0001", kDay, 60));
    store(line("0001", kDay, 40));
    CARIEKSTRE* w = pick();
    ASSERT_NE(w, nullptr);
    std::optional<bool> shownAsRead;
    core::setAfterLoadHook([&] {
        if (!shownAsRead) shownAsRead = w->GRID6->isVisible();
    });
    keys::click(w->StyleButon6);
    keys::settle();
    core::setAfterLoadHook({});
    ASSERT_TRUE(shownAsRead);
    EXPECT_TRUE(*shownAsRead);
    EXPECT_EQ(w->GRID6->Rows(), 3);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(StatementInvoicing, SelectAllActsOnTheShipmentsTabOnly) {
    store(line("0001", kDay, 60));
    store(line("0001", kDay, 40));
    CARIEKSTRE* w = openShipments();
    ASSERT_NE(w, nullptr);
    keys::click(w->StyleButon1);   // "Ekstre"
    keys::settle();
    keys::click(w->ChkAll);
    keys::settle();
    EXPECT_EQ(column(w->GRID6, col::Mark), QStringList({"0", "0"}));
    EXPECT_EQ(w->LblDvrBky->caption(), "DEVİR BAKİYE");
    keys::click(w->StyleButon6);
    keys::settle();
    w->ChkAll->setValue(0);
    keys::click(w->ChkAll);   // ticked now
    keys::settle();
    EXPECT_EQ(column(w->GRID6, col::Mark), QStringList({".", "."}));
    EXPECT_EQ(w->TxtgTplm->text(), "118,00");
}

TEST_F(StatementInvoicing, ThePanelTakesTheAccountsCurrencyAndProposesTheNextNumberWithoutMovingIt) {
    db().execute(QStringLiteral("INSERT OR REPLACE INTO Evr (On_Taki, Evr_No) VALUES ('F', 245)"));
    CARIEKSTRE* w = openShipments();
    ASSERT_NE(w, nullptr);
    openPanel(w);
    EXPECT_EQ(w->CmbPr->text(), "USD");
    EXPECT_EQ(w->TxtFtr->text(), "245");
    w->TxtFtr->setText(QStringLiteral("999"));
    openPanel(w);
    EXPECT_EQ(w->TxtFtr->text(), "245");
    EXPECT_EQ(rows("SELECT Evr_No FROM Evr WHERE On_Taki = 'F'"), 245);

    // An empty currency gives YTL; an account no card has leaves the currency.
    w->TxtHsp->setText(QStringLiteral("0004"));
    openPanel(w);
    EXPECT_EQ(w->CmbPr->text(), "YTL");
    chooseCurrency(w, QStringLiteral("EURO"));
    w->TxtHsp->setText(QStringLiteral("9999"));
    openPanel(w);
    EXPECT_EQ(w->CmbPr->text(), "EURO");
    chooseCurrency(w, QStringLiteral("usd"));
    EXPECT_EQ(w->CmbPr->text(), "YTL");
}

TEST_F(StatementInvoicing, NoSeriesRowStartsTheProposalAtOne) {
    CARIEKSTRE* w = openShipments();
    ASSERT_NE(w, nullptr);
    openPanel(w);
    EXPECT_EQ(w->TxtFtr->text(), "1");
}

TEST_F(StatementInvoicing, TheServiceAndTheVatRateAreCheckedAsTheyAreLeftOrChanged) {
    CARIEKSTRE* w = openShipments();
    ASSERT_NE(w, nullptr);
    openPanel(w);
    w->Cmbİcr->setText(QStringLiteral("  GÜMRÜK HİZMETİ "));
    keys::focus(w->Cmbİcr);
    keys::focus(w->TxtAck);
    keys::settle();
    EXPECT_EQ(w->CmbKdv->text(), "8");
    EXPECT_TRUE(messages.texts().isEmpty());

    w->Cmbİcr->setText(QStringLiteral("YOK BÖYLE"));
    keys::focus(w->Cmbİcr);
    keys::focus(w->TxtAck);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Seçilen Stok Tanımı Bulunamadı."});
    EXPECT_EQ(w->Cmbİcr->text(), "");
    EXPECT_EQ(w->CmbKdv->text(), "8");
    messages.clear();
    keys::focus(w->Cmbİcr);
    keys::focus(w->TxtAck);
    keys::settle();
    EXPECT_TRUE(messages.texts().isEmpty());

    keys::typeAndLeave(w->CmbKdv, QStringLiteral("18,0"), w->TxtAck);
    keys::settle();
    EXPECT_EQ(w->CmbKdv->text(), "18");
    keys::typeAndLeave(w->CmbKdv, QString(), w->TxtAck);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Lütfen Geçerli Değer Giriniz."});
    EXPECT_EQ(w->CmbKdv->text(), "18");
}

// The VAT rate is read as the box is left, not at every key: a rate typed key
// by key that no invoice can carry, or that is no number, is said once, with
// no error report after it, and the box is back at 18 with the focus on it.
TEST_F(StatementInvoicing, TheVatRateIsCheckedOnceWhenItsBoxIsLeft) {
    CARIEKSTRE* w = openShipments();
    ASSERT_NE(w, nullptr);
    openPanel(w);
    struct Case { const char* typed; const char* said; };
    for (const Case& k : {Case{"2.000.000", "KDV Oranı Geçersiz. Lütfen Kontrol Ediniz."},
                          Case{"abc", "Lütfen Geçerli Değer Giriniz."}}) {
        SCOPED_TRACE(k.typed);
        messages.clear();
        keys::typeAndLeave(w->CmbKdv, QString::fromUtf8(k.typed), w->TxtAck);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(k.said)});
        EXPECT_EQ(w->CmbKdv->text(), "18");
        EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
    }
}

TEST_F(StatementInvoicing, TheWorkedFiguresOfVatIncludedAndOfAUsdInvoice) {
    store(line("0001", kDay, 100));
    store(line("0001", kDay, 500));   // 250 USD
    CARIEKSTRE* w = openShipments();
    ASSERT_NE(w, nullptr);
    openPanel(w);
    chooseCurrency(w, QStringLiteral("YTL"));
    mark(w, 1);
    keys::click(w->OpKdvD);
    keys::settle();
    EXPECT_EQ(totals(w).mid(0, 3), QStringList({"84,75", "15,25", "100,00"}));
    keys::click(w->OpKdvH);
    mark(w, 1);
    mark(w, 2);
    w->TxtDvzKur->setText(QStringLiteral("1,3500"));
    chooseCurrency(w, QStringLiteral("USD"));
    EXPECT_EQ(totals(w), QStringList({"337,50", "60,75", "398,25", "250,00", "45,00", "295,00", "0,00", "0,00", "0,00"}));
    EXPECT_EQ(footer(w).mid(3), QStringList({"337,50", "60,75", "398,25", "250,00", "45,00", "295,00", "0,00", "0,00",
                                             "0,00"}));
    // A VAT rate of 0: the gross is the net.
    keys::typeAndLeave(w->CmbKdv, QStringLiteral("0"), w->TxtAck);
    keys::settle();
    EXPECT_EQ(totals(w).mid(3, 3), QStringList({"250,00", "0,00", "250,00"}));
}

TEST_F(StatementInvoicing, NegativeAmountsAndEuroDecimalsOfTheirOwn) {
    store(line("0001", kDay, -100));   // -25 EURO
    const QString kept = core::formats().Currency2AmountFormat;
    core::formats().Currency2AmountFormat = QStringLiteral("##,###0.000");
    CARIEKSTRE* w = openShipments();
    ASSERT_NE(w, nullptr);
    openPanel(w);
    chooseCurrency(w, QStringLiteral("EURO"));
    mark(w, 1);
    keys::click(w->OpKdvD);
    keys::settle();
    EXPECT_EQ(totals(w).mid(6), QStringList({"-21,186", "-3,814", "-25,000"}));
    core::formats().Currency2AmountFormat = kept;
}

TEST_F(StatementInvoicing, TheDomesticTotalsUseTheirOwnPatternWithoutYtlEquivalents) {
    domestic(901, "0001", kDay, 500);   // 250 USD
    CARIEKSTRE* w = openShipments();
    ASSERT_NE(w, nullptr);
    // The domestic tab is hidden; its click is what a shown one would do.
    w->StyleButon8->onClick();
    keys::settle();
    EXPECT_EQ(w->mode(), "YiSevkiyat");
    ASSERT_EQ(column(w->GRID7, col::KayitNo), QStringList{"901"});
    chooseCurrency(w, QStringLiteral("USD"));
    clickCell(w->GRID7, 1, col::Mark);
    EXPECT_EQ(totals(w), QStringList({"0,00", "0,00", "0,00", "250,00", "45,00", "295,00", "0,00", "0,00", "0,00"}));
}

TEST_F(StatementInvoicing, SavingWithoutAMarkIsRefusedAndTheListsComeBack) {
    store(line("0001", kDay, 100));
    CARIEKSTRE* w = openShipments();
    ASSERT_NE(w, nullptr);
    openPanel(w);
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Lütfen Sevkiyat Seçiniz."});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit WHERE Evrak_No = '1'"), 0);
}

TEST_F(StatementInvoicing, SavingPostsTheInvoiceOnceAndSaysSoAfterTheCommit) {
    const qint64 a = store(line("0001", kDay, 100));
    CARIEKSTRE* w = openShipments();
    ASSERT_NE(w, nullptr);
    openPanel(w);
    chooseCurrency(w, QStringLiteral("YTL"));
    mark(w, 1);
    w->Cmbİcr->setText(QStringLiteral("NAKLİYE HİZMETİ"));
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit WHERE Evrak_No = '1' AND Sil = 0"), 2);
    EXPECT_EQ(rows("SELECT Ftr FROM Sefer_H_Yd WHERE Kayit_No = ?", {a}), 1);
    EXPECT_EQ(w->Bar->value(), 0);
    // The number is kept in its box: a second click is refused.
    messages.clear();
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Bu Fatura Noya ait zaten bir kayıt var"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
}

namespace {

// The company's YTL pattern without decimals for one test.
struct WholeLiraPattern {
    QString kept = core::formats().LocalAmountFormat;
    WholeLiraPattern() { core::formats().LocalAmountFormat = QStringLiteral("##,###0"); }
    ~WholeLiraPattern() { core::formats().LocalAmountFormat = kept; }
};

}  // namespace

// The marked cells are added as they show; only the totals take the pattern's
// decimals, so two lines of 100,50 are 201, not 202.
TEST_F(StatementInvoicing, TheTotalsRoundTheSumNotEachLine) {
    store(line("0001", kDay, 100.5));
    store(line("0001", kDay, 100.5));
    WholeLiraPattern whole;
    CARIEKSTRE* w = openShipments();
    ASSERT_NE(w, nullptr);
    openPanel(w);
    chooseCurrency(w, QStringLiteral("YTL"));
    mark(w, 1);
    mark(w, 2);
    EXPECT_EQ(totals(w).mid(0, 3), QStringList({"201", "36", "237"}));
}

// Three lines of 0,40 are an invoice of 1, not a nothing the save refuses.
TEST_F(StatementInvoicing, SmallLinesAddUpToAnInvoice) {
    for (int i = 0; i < 3; ++i) store(line("0001", kDay, 0.4));
    WholeLiraPattern whole;
    CARIEKSTRE* w = openShipments();
    ASSERT_NE(w, nullptr);
    openPanel(w);
    chooseCurrency(w, QStringLiteral("YTL"));
    for (int row = 1; row <= 3; ++row) mark(w, row);
    EXPECT_EQ(totals(w).mid(0, 3), QStringList({"1", "0", "1"}));
    w->Cmbİcr->setText(QStringLiteral("NAKLİYE HİZMETİ"));
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Cari_H WHERE Tutar_Ytl = 1"), 1);
}

// A rate the invoice cannot convert with is named and takes the focus; a VAT
// rate outside 0 to 100 goes back to 18 with the focus on its box.
TEST_F(StatementInvoicing, ARefusedRateIsNamedAndTakesTheFocus) {
    store(line("0001", kDay, 100));
    CARIEKSTRE* w = openShipments();
    ASSERT_NE(w, nullptr);
    openPanel(w);
    ASSERT_EQ(w->CmbPr->text(), "USD");
    mark(w, 1);
    w->Cmbİcr->setText(QStringLiteral("NAKLİYE HİZMETİ"));
    w->TxtDvzKur->setText(QStringLiteral("0,0000"));
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"USD Kuru Geçersiz. Lütfen Kontrol Ediniz."});
    EXPECT_EQ(keys::focusedName(), "TxtDvzKur");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit WHERE Evrak_No = '1'"), 0);

    messages.clear();
    keys::typeAndLeave(w->CmbKdv, QStringLiteral("150"), w->TxtAck);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"KDV Oranı Geçersiz. Lütfen Kontrol Ediniz."});
    EXPECT_EQ(w->CmbKdv->text(), "18");
    EXPECT_EQ(keys::focusedName(), "CmbKdv");
    EXPECT_EQ(totals(w).mid(3, 3), QStringList({"50,00", "9,00", "59,00"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
}

// A long list answers while its lines are read: an event that comes during
// the read is handled before the read has ended (the lines go to the list as
// they are read, and what they stand on is read with them).
TEST_F(StatementInvoicing, ALongListAnswersWhileItsLinesAreRead) {
    struct Restore {
        ~Restore() {
            ui::FlexGrid::setShowWhileReadingAfter(20);
            core::setAfterLoadHook({});
        }
    } restore;
    for (int i = 0; i < 120; ++i) store(line("0001", kDay, 100 + i));
    CARIEKSTRE* w = openShipments();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->GRID6->Rows(), 121);
    bool readEnded = false;
    core::setAfterLoadHook([&] { readEnded = true; });
    ui::FlexGrid::setShowWhileReadingAfter(0);
    bool answered = false, whileReading = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            answered = true;
            whileReading = w->GRID6->reading() && !readEnded;
        },
        Qt::QueuedConnection);
    w->BtnAra->onClick();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(whileReading) << "the event waited for the read's end";
    EXPECT_TRUE(readEnded);
    EXPECT_EQ(w->GRID6->Rows(), 121);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
}
