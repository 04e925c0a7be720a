#pragma once
// Amounts written out in Turkish words for invoices and cash vouchers.
#include <QString>

namespace core {

// "YALNIZ " and the amount in words with its currency units, upper-cased by
// Turkish rules: AmountInWords(300, "USD") is "YALNIZ ÜÇYÜZ USD". The amount is
// first rounded to hundredths (halves to even), so 12.996 YTL reads
// "YALNIZ ONÜÇ YTL". A negative amount reads "YALNIZ EKSİ ...". An amount beyond
// the largest group (about 9.2 x 10^16), infinite or not a number throws
// AppError 6 (overflow).
QString AmountInWords(double amount, const QString& currency);

// 0..999 in lower-case words without blanks ("ikiyüzotuzdört"); empty for 0.
QString HundredsInWords(int n);

}  // namespace core
