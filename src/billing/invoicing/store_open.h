#pragma once
// What opening a saved invoice reads: its sale posting with the service item,
// its VAT posting and its Fatura row. Numbers are bound as given (trimmed).
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "billing/invoicing/store_lines.h"
#include "core/basis.h"

namespace db { class Connection; }

namespace billing::invoicing::store {

// The first live posting of the number with a goods line of a known item.
// Money-line fields are empty (Null) when the posting has none.
struct InvoiceSale {
    qint64 Kayit_No = 0;
    QDate Tarih;
    QString B_MID;
    QString islem_Dvz;            // "" when Null
    std::optional<QDate> Vade;
    QString Aciklama;
    double Doviz_Kuru = 0;
    QString Stok_Adi;
    QString Stok_Kodu;            // the item's code (SID2)
    double KDV = 0;
    double Tutar_Ytl = 0, Tutar_Dvz1 = 0, Tutar_Dvz2 = 0;   // the money line's amounts
};
std::optional<InvoiceSale> invoiceSale(db::Connection& c, const QString& number);

// The number as the live sale of the invoice stores it, the typed number read
// as the save and the delete read it ("0900", "+900" and " 900 " find invoice
// 900 whichever of those spellings it was stored under); the trimmed text
// when no live sale carries any spelling of it.
QString storedInvoiceNumber(db::Connection& c, const QString& typed);

// The live VAT posting of the number (one side on 191 or 391, with a money line).
std::optional<qint64> invoiceVatEntry(db::Connection& c, const QString& number);

// Kdv_Dahil of the number's Fatura row as the window shows it (1 for anything
// but 0, a -1 another tool stored included), when a live posting carries the number.
std::optional<int> invoiceVatIncluded(db::Connection& c, const QString& number);

// The extras row of an invoice number, as the invoice window reads it
// (store.h invoiceExtrasKind): its "KDV Dahil" a flag.
extern const core::RowGroup InvoiceExtrasRow;

// A saved invoice as its window opens it, read in one snapshot: the number as
// stored, its sale, its VAT posting, the debtor's live title, Kdv_Dahil, the
// lines it holds (cells as eachInvoiceLine hands them, and as shown) and the
// basis: the two postings and the extras row.
struct OpenedInvoice {
    QString number;
    InvoiceSale sale;
    std::optional<qint64> vatEntry;
    std::optional<QString> title;
    std::optional<int> vatIncluded;
    QList<QStringList> lines;
    ShownLines shown;
    core::Basis basis;
};
// nullopt when the number names no live sale.
std::optional<OpenedInvoice> openInvoice(db::Connection& c, const QString& typed);

// An invoice as its window was shown it: its sale, VAT posting and Kdv_Dahil.
struct InvoiceShownAs {
    InvoiceSale sale;
    std::optional<qint64> vatEntry;
    std::optional<int> vatIncluded;
};
// The label of the first thing the window shows of the invoice of the number
// that reads otherwise now than `was` ("Tutar", "Açıklama", ...); "" for none.
QString changedInvoiceField(db::Connection& c, const InvoiceShownAs& was, const QString& number);


}  // namespace billing::invoicing::store
