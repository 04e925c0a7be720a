#pragma once
// The ledger read in accounting terms, for tests: an account's balance, one
// posting as a line of text, and the ledger's own consistency check that every
// window test runs at its end.
#include <QString>
#include <QStringList>
#include <string>

#include "core/ledger.h"
#include "core/money.h"

namespace db { class Connection; }

namespace testledger {

// Debit minus credit of the account over the live postings' money lines, in
// the column of the currency (YTL: Tutar_Ytl, USD: Tutar_Dvz1, EURO: Tutar_Dvz2).
double balance(db::Connection& c, const core::PostingAccount& account, core::Currency currency);

// One posting as a line of text: debit > credit | type/document type, number,
// date | currency, rate | YTL USD EURO | VAT | unit price, discount rate,
// discount | due date | text | live or cancelled. "none" when it is not there.
std::string entryText(db::Connection& c, qint64 entry);

// What breaks the ledger's rules: a line row without its header, a header with
// two rows in one line table, a goods line without its money line, an amount
// column holding no number. Empty when the ledger is sound.
QStringList ledgerFaults(db::Connection& c);

// Where documents and the ledger disagree: a live document line without its
// live postings, a live posting without its live document line, or a line
// whose amount is not its postings' (an advance row's YTL amount, a paid
// expense's payment against its expense and VAT). The
// documents: load lines (Sefer_H_Yd) and their revenue headers; trip expenses
// and expense vouchers (Masraf_H_Yd) with their VAT and payment postings;
// advances (Avans_YD); a shipment's fuel documents; invoices and statement
// invoices with the load lines they invoice; the openings of cards and items.
// (A cash transaction is its posting alone: nothing to disagree with.) A line counts as live while its row is there under a live header (a
// vehicle voucher deleted keeps its row under a cancelled header); a shipment
// is live while it has a load line. Empty when they agree. Every window test
// runs it at its end.
QStringList agreementFaults(db::Connection& c);

// A money line written as an earlier build or another tool left it: through
// the record procedures, past the ledger door's rules (a card that is not a
// live card, amounts no rate converts). For tests that seed a statement or a
// report with such rows; the program posts only through core::post.
qint64 seededMoneyLine(db::Connection& c, const core::Posting& p);
// The same rewriting the money line of `entry`.
qint64 reseededMoneyLine(db::Connection& c, qint64 entry, const core::Posting& p);

}  // namespace testledger
