#pragma once
// The cash window's receipt: "Tahsilat.xls" filled from the window's fields
// (whatever they hold, saved or not) and shown to the user. Nothing is
// written to the database.
#include <QDate>
#include <QString>
#include <optional>

#include "core/ledger.h"

namespace db { class Connection; }

namespace billing::statementbilling {

// The fields the receipt reads, as the window shows them.
struct CashReceipt {
    QString type;                // CmbIslm
    QString credit, debit;       // CmbAlcHsp (the payer of a collection), CmbBrcHsp (the payee of a payment)
    QString description;         // TxtAck
    QString currency;            // CmbPrBrm
    QString local, usd, euro;    // TxtYtl, TxtUsd, TxtEuro
    QDate date;                  // DtTrh
    // The card the named side holds (loaded, handed over or picked) while it
    // shows that name: its full title is printed, not the first card's of the title.
    std::optional<core::PostingAccount> card;
};

// Fetches the template when missing, reads everything it prints, then fills
// A1 to A5 and I2 (the company and the date) and, for a collection (19) or a
// payment (20), A6, A10 (the sentence with the amount in words) and A7 (the
// amount of the transaction's currency), and shows the book; returns its path.
// AppError when the template, the company record, the type or (for 19 and 20)
// a card of the account's title is missing, or the amount is no number.
QString showCashReceipt(db::Connection& c, const CashReceipt& r);

}  // namespace billing::statementbilling
