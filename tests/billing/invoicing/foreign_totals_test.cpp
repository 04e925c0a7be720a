// A USD or EURO invoice shows its YTL figures at its own rate, as its postings
// carry them: on opening, and after its rate or its amounts are typed.
#include "billing/invoicing/store_lines.h"
#include "billing/invoicing/store_save.h"
#include "invoicingfixture.h"

using namespace invoicingfixture;
namespace store = billing::invoicing::store;

namespace {

class ForeignInvoiceTotals : public InvoiceOfTwoLines {
protected:
    QStringList ytlBoxes(const CARI* w) { return {w->TxtTplm->text(), w->TxtKdv->text(), w->TxtgTplm->text()}; }
    // The YTL the invoice's live postings carry, summed.
    double postedYtl(const QString& number) {
        double sum = 0;
        db().each(QStringLiteral("SELECT SUM(ch.Tutar_Ytl) FROM Kayit k JOIN Cari_H ch ON ch.Kayit_No = k.Kayit_No "
                                 "WHERE k.Evrak_No = ? AND k.Sil = 0"),
                  {number}, [&](const db::Row& r) { sum = r[0].toDouble(); });
        return sum;
    }
};

}  // namespace

TEST_F(ForeignInvoiceTotals, AnOpenedUsdInvoiceShowsTheYtlItsPostingsCarry) {
    auto r = record();
    r.currency = QStringLiteral("USD");
    r.usdRate = QStringLiteral("30");
    r.net = QStringLiteral("750,00");
    r.vat = QStringLiteral("135,00");
    r.lines = {{a, true}, {b, true}};
    ASSERT_FALSE(saveAsRead(db(), r).refusal);
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    w->FTRAC(QStringLiteral("245"));
    keys::settle();
    EXPECT_EQ(ytlBoxes(w), QStringList({"22.500,00", "4.050,00", "26.550,00"}));
    EXPECT_DOUBLE_EQ(postedYtl(QStringLiteral("245")), 26550);
    EXPECT_EQ(w->TxtgTplmUsd->text(), "885,00");

    // Another rate typed and left: only the YTL figures follow.
    w->TxtDvzKur->setText(QString());
    keys::typeAndLeave(w->TxtDvzKur, QStringLiteral("31"), w->TxtAck);
    EXPECT_EQ(ytlBoxes(w), QStringList({"23.250,00", "4.185,00", "27.435,00"}));
    EXPECT_EQ(w->TxtTplmUsd->text(), "750,00");
    // A typed USD net likewise.
    w->TxtTplmUsd->setText(QString());
    keys::typeAndLeave(w->TxtTplmUsd, QStringLiteral("800"), w->TxtAck);
    EXPECT_EQ(w->TxtTplm->text(), "24.800,00");
    EXPECT_EQ(w->TxtgTplm->text(), "28.985,00");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
}

// A rate that is no number shows no YTL figure rather than a wrong one; a YTL
// invoice's boxes are its own sums, whatever the rates say.
TEST_F(ForeignInvoiceTotals, NoRateNoYtlFigureAndAYtlInvoiceIgnoresTheRates) {
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    w->GRID1->setRows(2);
    w->GRID1->setTextMatrix(1, store::col::TutarYtl, QStringLiteral("1.000,00"));
    w->GRID1->setTextMatrix(1, store::col::TutarUsd, QStringLiteral("100,00"));
    w->GRID1->setTextMatrix(1, store::col::TutarEuro, QStringLiteral("50,00"));
    w->setMark(1, true);
    w->CmbKdv->setText(QStringLiteral("18"));
    w->OpKdvH->setValue(true);
    const struct {
        const char* currency;
        const char* usdRate;
        QStringList shown;
    } cases[] = {
        {"USD", "abc", {"0,00", "0,00", "0,00"}},
        {"USD", "", {"0,00", "0,00", "0,00"}},
        {"USD", "2,5", {"250,00", "45,00", "295,00"}},
        {"YTL", "2,5", {"1.000,00", "180,00", "1.180,00"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.currency) + " at " + k.usdRate);
        w->CmbPr->setText(QString::fromLatin1(k.currency));
        w->TxtDvzKur->setText(QString::fromLatin1(k.usdRate));
        w->HESAPLA();
        EXPECT_EQ(ytlBoxes(w), k.shown);
    }
}
