/*
 * Fills the shared posting record in place with one fixed collection, which a test can alter
 * before posting.
 */
#include "support/postings.h"

#include "core/posting.h"

namespace testpostings {

void fillCollection()
{
    // Only the fields assigned below change; the record is not reset first, so other fields keep
    // their earlier values.
    core::PostingRecord& p = core::posting();
    p.PostDate = QStringLiteral("15.03.2009");
    p.PostDebitClass = 100;
    p.PostDebitGroup = QStringLiteral("01");
    p.PostDebitAccount = QStringLiteral("001");
    p.PostCreditClass = 120;
    p.PostCreditGroup = QStringLiteral("01");
    p.PostCreditAccount = QStringLiteral("0001");
    p.PostDocumentType = 9;
    p.PostDocumentNumber = QStringLiteral("K15");
    p.PostTransactionType = 19;
    p.PostDescription = QStringLiteral("Tahsilat");
    p.PostCurrency = QStringLiteral("YTL");
    p.PostRate = 0;
    p.PostDiscountRate = 0;
    p.PostDiscount = 0;
    p.PostUnitPrice = 0;
    // The local amount alone carries the value, 100; the rate and both currency amounts stay 0.
    p.PostAmountLocal = 100;
    p.PostAmountCurrency1 = 0;
    p.PostAmountCurrency2 = 0;
    p.PostVat = 0;
}

}  // namespace testpostings
