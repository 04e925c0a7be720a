// An invoice opened by its number reads the number as the save and "Sil" do:
// every spelling of one whole number opens the one invoice, whichever spelling
// it was stored under.
#include "billing/invoicing/store_lines.h"
#include "invoicingfixture.h"

using namespace invoicingfixture;
namespace invstore = billing::invoicing::store;

TEST_F(InvoiceOfTwoLines, OpeningReadsTheNumberAsTheSaveAndTheDeleteDo) {
    const auto saved = saveAsRead(db(), record(QStringLiteral("900")));
    ASSERT_FALSE(saved.refusal);
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    const struct {
        const char *stored, *typed;
    } cases[] = {
        {"900", "0900"},
        {"900", "+900"},
        {"900", " 900 "},
        {"0900", "900"},    // stored with its zero by an earlier build
        {"0900", "00900"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.stored) + " opened as \"" + k.typed + "\"");
        db().execute(QStringLiteral("UPDATE Kayit SET Evrak_No = ? WHERE Kayit_No IN (?, ?)"),
                     {QString::fromLatin1(k.stored), saved.saved.saleEntry, saved.saved.vatEntry});
        db().execute(QStringLiteral("UPDATE Fatura SET Evrak_No = ?"), {QString::fromLatin1(k.stored)});
        db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr_No = ? WHERE Ftr = 1"), {QString::fromLatin1(k.stored)});
        messages.clear();
        w->TxtKytNo->setText(QString());
        w->TxtKdvKyt->setText(QString());
        w->FTRAC(QString::fromLatin1(k.typed));
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(',').toStdString();
        EXPECT_EQ(w->TxtKytNo->text(), QString::number(saved.saved.saleEntry));
        EXPECT_EQ(w->TxtKdvKyt->text(), QString::number(saved.saved.vatEntry));
        EXPECT_EQ(w->TxtFtr->text(), QString::fromLatin1(k.stored));
        EXPECT_EQ(w->GRID1->TextMatrix(1, invstore::col::KayitNo).trimmed(), QString::number(a));
    }
    // A number no invoice carries in any spelling is still not found.
    messages.clear();
    w->FTRAC(QStringLiteral("0901"));
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt Bulunamadı"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(',').toStdString();
}
