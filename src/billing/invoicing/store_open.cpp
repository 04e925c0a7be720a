/*
 * Reads one saved invoice back for its window, starting from a number as it was typed. openInvoice
 * first resolves the text to the spelling the postings carry, then uses that spelling for the
 * sale, VAT, Fatura and line reads, all inside one read transaction, and notes the basis that a
 * later save or delete is checked against. changedInvoiceField repeats the sale, VAT and flag
 * reads and compares them with what was shown, to name the first difference.
 */
#include "billing/invoicing/store_open.h"

#include "billing/invoicing/invoicechecks.h"
#include "billing/invoicing/store.h"
#include "billing/invoicing/store_lines.h"
#include "masterdata/accounts/store_invoicing.h"
#include "platform/db/readtransaction.h"
#include "core/catalogue.h"
#include "platform/db/db.h"

namespace billing::invoicing::store {

// Filled during static initialization, so another source file's static initializer must not rely
// on it.
const core::RowGroup InvoiceExtrasRow = invoiceExtrasKind().group();

// The number is matched as given, so typed text goes through storedInvoiceNumber first. The LEFT
// JOIN lets a sale without a money line through, while the other joins demand a goods line with a
// defined item. Of several matches the lowest Kayit_No wins.
std::optional<InvoiceSale> invoiceSale(db::Connection& c, const QString& number) {
    std::optional<InvoiceSale> found;
    c.each(QStringLiteral("SELECT k.Kayit_No, k.Tarih, k.B_MID, h.islem_Dvz, h.Vade, h.Aciklama, h.Doviz_Kuru, "
                          "t.Stok_Adi, s.KDV, t.SID2, h.Tutar_Ytl, h.Tutar_Dvz1, h.Tutar_Dvz2 "
                          "FROM Kayit k JOIN Stok_H s ON s.Kayit_No = k.Kayit_No "
                          "LEFT JOIN Cari_H h ON h.Kayit_No = k.Kayit_No "
                          "JOIN Stok_Tanim t ON t.SID2 = s.Stok_Kodu "
                          "WHERE k.Evrak_No = ? AND k.Sil = 0 ORDER BY k.Kayit_No LIMIT 1"),
           {number.trimmed()}, [&](const db::Row& r) {
               InvoiceSale s;
               s.Kayit_No = r.integer(0);
               // A missing posting date becomes an invalid QDate, whereas a missing Vade stays
               // nullopt.
               s.Tarih = r.date(1).value_or(QDate());
               s.B_MID = r.text(2);
               s.islem_Dvz = r.text(3);
               s.Vade = r.date(4);
               s.Aciklama = r.text(5);
               s.Doviz_Kuru = r.number(6);
               s.Stok_Adi = r.text(7);
               s.KDV = r.number(8);
               s.Stok_Kodu = r.text(9);
               s.Tutar_Ytl = r.number(10);
               s.Tutar_Dvz1 = r.number(11);
               s.Tutar_Dvz2 = r.number(12);
               found = s;
           });
    return found;
}

QString storedInvoiceNumber(db::Connection& c, const QString& typed) {
    const QString trimmed = typed.trimmed();
    const auto n = invoiceNumberOf(typed);
    if (!n) return trimmed;
    QStringList marks;
    QVariantList params;
    for (const QString& s : invoiceNumberSpellings(*n)) {
        marks << QStringLiteral("?");
        params << s;
    }
    std::optional<QString> found;
    // Only the question marks are put into the text, one per spelling (three give "?,?,?"); the
    // spellings themselves are bound.
    c.each(QStringLiteral("SELECT k.Evrak_No FROM Kayit k JOIN Stok_H s ON s.Kayit_No = k.Kayit_No "
                          "JOIN Stok_Tanim t ON t.SID2 = s.Stok_Kodu "
                          "WHERE k.Evrak_No IN (%1) AND k.Sil = 0 ORDER BY k.Kayit_No LIMIT 1")
               .arg(marks.join(u',')),
           params, [&](const db::Row& r) { found = r.text(0); });
    return found.value_or(trimmed);
}

// The two VAT classes are bound twice, first for the debit side and then for the credit side, in
// the order of the placeholders.
std::optional<qint64> invoiceVatEntry(db::Connection& c, const QString& number) {
    std::optional<qint64> found;
    c.each(QStringLiteral("SELECT k.Kayit_No FROM Kayit k JOIN Cari_H h ON h.Kayit_No = k.Kayit_No "
                          "WHERE k.Evrak_No = ? AND k.Sil = 0 AND (k.B_Hs IN (?, ?) OR k.A_Hs IN (?, ?)) "
                          "ORDER BY k.Kayit_No LIMIT 1"),
           {number.trimmed(), core::accounts::VatPaidClass, core::accounts::VatChargedClass, core::accounts::VatPaidClass,
            core::accounts::VatChargedClass}, [&](const db::Row& r) { found = r.integer(0); });
    return found;
}

// Three results: nullopt without a Fatura row or a live posting, 0 for a stored 0 or NULL, 1 for
// any other value.
std::optional<int> invoiceVatIncluded(db::Connection& c, const QString& number) {
    std::optional<int> found;
    c.each(QStringLiteral("SELECT f.Kdv_Dahil FROM Fatura f WHERE f.Evrak_No = ? "
                          "AND EXISTS (SELECT 1 FROM Kayit k WHERE k.Evrak_No = f.Evrak_No AND k.Sil = 0) "
                          "ORDER BY f.ID LIMIT 1"),
           {number.trimmed()}, [&](const db::Row& r) { found = !db::isNull(r[0]) && r.integer(0) != 0 ? 1 : 0; });
    return found;
}

std::optional<OpenedInvoice> openInvoice(db::Connection& c, const QString& typed) {
    std::optional<OpenedInvoice> out;
    {
        db::ReadTransaction snapshot(c);
        const QString number = storedInvoiceNumber(c, typed);
        const auto sale = invoiceSale(c, number);
        // Leaving here ends the snapshot too, and core::afterLoad is not called.
        if (!sale) return std::nullopt;
        OpenedInvoice o;
        o.number = number.trimmed();
        o.sale = *sale;
        o.vatEntry = invoiceVatEntry(c, number);
        o.title = accounts::store::liveTitleById(c, sale->B_MID);
        o.vatIncluded = invoiceVatIncluded(c, number);
        eachInvoiceLine(c, number, [&](QStringList& cells) { o.lines << std::move(cells); }, &o.shown);
        QList<qint64> entries{sale->Kayit_No};
        if (o.vatEntry) entries << *o.vatEntry;
        o.basis.notePostings(c, entries);
        // The extras row is written under the number in decimal digits.
        const auto asNumber = invoiceNumberOf(o.number);
        // An invoice stored as "0900" has its extras noted under "900"; a number that does not
        // parse is used as stored.
        o.basis.noteRows(c, InvoiceExtrasRow, asNumber ? QString::number(*asNumber) : o.number);
        out = std::move(o);
    }
    // Called after the block has closed, so the read transaction is already over.
    core::afterLoad();
    return out;
}

QString changedInvoiceField(db::Connection& c, const InvoiceShownAs& was, const QString& number) {
    const auto now = invoiceSale(c, number);
    // A sale that is gone also gives "", so an empty result does not prove the invoice unchanged.
    if (!now) return QString();
    const InvoiceSale& w = was.sale;
    // The order decides which label is given: if both rate and amounts differ, the answer is
    // "Kur". Both VAT reads run while the array is built, even when an earlier field already
    // differs.
    const struct {
        bool same;
        const char* label;
    } fields[] = {
        {w.B_MID == now->B_MID, "Hesap Adı"},
        {w.Tarih == now->Tarih, "Fatura No/Tarihi"},
        {w.Vade == now->Vade, "Vade Tarihi"},
        {w.islem_Dvz == now->islem_Dvz, "Para Birim"},
        {w.Doviz_Kuru == now->Doviz_Kuru, "Kur"},
        {w.Stok_Kodu == now->Stok_Kodu, "Fatura İçeriği"},
        {w.KDV == now->KDV, "KDV Oranı"},
        {w.Tutar_Ytl == now->Tutar_Ytl && w.Tutar_Dvz1 == now->Tutar_Dvz1 && w.Tutar_Dvz2 == now->Tutar_Dvz2, "Tutar"},
        {w.Aciklama == now->Aciklama, "Açıklama"},
        {was.vatEntry == invoiceVatEntry(c, number), "KDV"},
        {was.vatIncluded == invoiceVatIncluded(c, number), "Kdv Dahil"},
    };
    for (const auto& f : fields)
        if (!f.same) return QString::fromUtf8(f.label);
    return QString();
}

}  // namespace billing::invoicing::store
