// The statement's invoice panel of a YTL card opens in the currency its lines
// are priced in; a USD or EURO card keeps its own.
#include "statementbillingtest.h"

using namespace statementbilling;
namespace col = billing::statementbilling::store::col;

namespace {

class PanelCurrency : public StatementBillingTest {
protected:
    // Card 0004 ("BOŞ LTD") names no currency until a test gives it one.
    qint64 priced(const QString& currency, double ytl, const QString& card = QStringLiteral("0004")) {
        auto l = line(card, kDay, ytl);
        l.islem_Dvz = currency;
        return store(l);
    }
    static int rowOf(const CARIEKSTRE* w, const QString& currency) {
        for (int row = 1; row < w->GRID6->Rows(); ++row)
            if (w->GRID6->TextMatrix(row, col::ParaBirimi).trimmed() == currency) return row;
        return -1;
    }
    static QString opened(CARIEKSTRE* w) {
        openPanel(w);
        return w->CmbPr->text();
    }
};

}  // namespace

TEST_F(PanelCurrency, AYtlCardsPanelOpensInItsLinesCurrency) {
    for (const char* card : {"", "YTL"}) {
        SCOPED_TRACE(card);
        db().execute(QStringLiteral("UPDATE Hesaplar SET Para_Birim = ? WHERE MID1 = '0004'"),
                     {QString::fromLatin1(card)});
        db().execute(QStringLiteral("DELETE FROM Sefer_H_Yd"));
        priced(QStringLiteral("USD"), 400);
        priced(QStringLiteral("USD"), 200);
        CARIEKSTRE* w = openShipments(QStringLiteral("0004"));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(opened(w), "USD");
        // Both marked: the USD column (half the YTL) is totalled.
        mark(w, 1);
        mark(w, 2);
        EXPECT_EQ(totals(w).mid(3, 3), QStringList({"300,00", "54,00", "354,00"}));
        messages.answer(ui::Answer::Yes);   // closed over its ticked lines: asked, "Evet"
        ui::forms().unload<CARIEKSTRE>();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
}

TEST_F(PanelCurrency, TheMarkedLinesDecideAndMixedOnesTakeTheCards) {
    priced(QStringLiteral("EURO"), 400);
    priced(QStringLiteral("USD"), 200);
    CARIEKSTRE* w = openShipments(QStringLiteral("0004"));
    ASSERT_NE(w, nullptr);
    const int euro = rowOf(w, QStringLiteral("EURO")), usd = rowOf(w, QStringLiteral("USD"));
    ASSERT_GT(euro, 0);
    ASSERT_GT(usd, 0);
    EXPECT_EQ(opened(w), "YTL");   // none marked, two currencies listed: the card names none
    mark(w, euro);
    EXPECT_EQ(opened(w), "EURO");
    mark(w, usd);
    EXPECT_EQ(opened(w), "YTL");   // mixed: the card's, which names none
    mark(w, euro);
    EXPECT_EQ(opened(w), "USD");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
}

// "ABC LTD" (0001) is billed in USD: its EURO lines are invoiced in USD.
TEST_F(PanelCurrency, AForeignCardKeepsItsCurrency) {
    priced(QStringLiteral("EURO"), 400, QStringLiteral("0001"));
    CARIEKSTRE* w = openShipments();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(opened(w), "USD");
}
