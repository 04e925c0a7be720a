// The invoice-extras store: one row per document number, found without regard
// to letter case or surrounding blanks; a save that does not name the VAT flag
// leaves the stored one.
#include <gtest/gtest.h>

#include "billing/invoicing/store.h"
#include "platform/db/db.h"
#include "support/programfolder.h"

namespace invoicingstoretest {

namespace store = billing::invoicing::store;

class InvoiceExtrasStore : public ::testing::Test {
protected:
    InvoiceExtrasStore() : c((folder.createCompany(QStringLiteral("ABC")), folder.company(QStringLiteral("ABC")))) {}
    QString rows() {
        QStringList out;
        c.each(QStringLiteral("SELECT Evrak_No, Kdv_Dahil, Genel_Toplam_Isk, Toplam_Isk, Isk_BrmFyt, Kdv_Var FROM Fatura "
                              "ORDER BY ID"),
               {}, [&](const db::Row& r) {
                   QStringList cells;
                   for (int i = 0; i < r.fieldCount(); ++i) cells << r.text(i);
                   out << cells.join('|');
               });
        return out.join(' ');
    }
    TestProgramFolder folder;
    db::Connection& c;
};

}  // namespace invoicingstoretest

using namespace invoicingstoretest;

TEST_F(InvoiceExtrasStore, OneRowPerNumberAndTheVatFlagKeptUnlessGiven) {
    store::saveInvoiceExtras(c, {QStringLiteral(" 12yd3 "), 0, 0, 0, 0, std::nullopt});
    EXPECT_EQ(rows(), "12yd3|0|0|0|0|0");   // added: the column's default flag

    store::saveInvoiceExtras(c, {QStringLiteral("12YD3"), 0, 0, 0, 0, 1});
    store::saveInvoiceExtras(c, {QStringLiteral("12YD3"), 1, 1, 0, 1, std::nullopt});
    store::saveInvoiceExtras(c, {QStringLiteral("13YD3"), 0, 0, 0, 0, 1});
    EXPECT_EQ(rows(), "12yd3|1|1|0|1|1 13YD3|0|0|0|0|1");

    const auto back = store::invoiceExtras(c, QStringLiteral("12YD3 "));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Kdv_Dahil, 1);
    EXPECT_EQ(back->Kdv_Var, std::optional<int>(1));
    EXPECT_FALSE(store::invoiceExtras(c, QStringLiteral("14YD3")));
}
