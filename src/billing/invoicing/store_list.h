#pragma once
// The invoice list: the posted invoices of a date range, one row per invoice
// (its sale and VAT money lines summed), narrowed by account title, kind and a
// range of numbers. Every row is handed on as the 15 texts of the list's grid,
// the amounts in the patterns given.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace db { class Connection; }

namespace billing::invoicing::store {

// The list grid's columns, in the order the read hands them on.
namespace listcol {
enum : int {
    KytNo = 0, Trh, EvrKod, Tarih, EvrakNo, EvrakTuru, HesapAdi, Aciklama, BA, TutarYtl, TutarUsd, TutarEuro,
    DovizKuru, ParaBirimi, Vade,
    Count
};
}

// The filters as typed; an empty (after trimming) text filters nothing. Each
// typed text loses its apostrophes (a blank each) and is trimmed, then bound.
struct InvoiceListFilter {
    QDate from, to;            // both ends included
    QString account;           // a part of the full title (LIKE %text%)
    QString kind;              // the document type's text, exactly
    QString fromNumber, toNumber;   // compared as text, both included
};

// The amount patterns of the YTL, USD and EURO columns.
struct ListPatterns {
    QString local, usd, euro;
};

// An invoice is a live sale or VAT header (transaction type 2 or 3) debiting a
// 120 or 320 card (live, by MID1 and group) with a live VAT header (type 3) of
// its own: the same number, day and card. A number used again on another day
// lists each invoice once; another posting on the card that carries an
// invoice's number (a cash voucher's "Evrak No.") is not listed;
// rows by date, then number (as the column compares it), rows of one date and
// number by their VAT header. Streams: the first rows come before the last are
// read. The cells may be moved out.
void eachListedInvoice(db::Connection& c, const InvoiceListFilter& f, const ListPatterns& p,
                       const std::function<void(QStringList& cells)>& onRow);

}  // namespace billing::invoicing::store
