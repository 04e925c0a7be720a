#pragma once
// The invoice print's layout writer, shared by CARI and the statement's
// invoice panel: the rows of the "FATURA" layout (in ID order) put each active
// header field into its cell at once and give the columns of the one invoice
// line, written at the "Kalemler" row after the last layout row.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "company/store.h"
#include "masterdata/accounts/store_invoicing.h"

namespace excel { class Sheet; }

namespace billing::invoicing {

// What one print writes, read before the template is opened.
struct InvoicePrint {
    std::optional<accounts::store::InvoiceCard> card;   // nullopt: a card field stops the print
    QString account;                  // named when the card is missing
    std::optional<QString> city;      // the card's city name ("" when Null); nullopt: no such city
    bool cityRequired = true;         // without: a missing city writes an empty text
    QDate date;                       // Ftr_Tarihi
    QString currency;                 // "YTL", "USD" or "EURO": the words' currency
    QString net, vat, gross;          // the currency's total boxes as shown
    QString service;                  // the line's Stok_Adi (trimmed when written)
    std::optional<QString> plate;     // "Plaka" is a field only where a plate is given
};

// The template of a currency code: "FATURA.xls", "FtrYdUsd.xls", "FtrYdEuro.xls"; "" for another code.
QString invoiceTemplateOf(const QString& currency);

// Writes the layout's fields. A box that is no number, a Kalemler row that is
// no whole number, a line field without a Kalemler row (err::CellAddressRejected
// from the sheet) and a needed card that is missing throw.
void writeInvoiceLayout(excel::Sheet& sheet, const QList<company::store::LayoutRow>& rows, const InvoicePrint& p);

}  // namespace billing::invoicing
