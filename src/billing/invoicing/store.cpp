#include "billing/invoicing/store.h"

#include <QVariantMap>

#include "platform/db/db.h"

namespace billing::invoicing::store {

namespace {

// The invoice's row of the number as given (compared as its column compares).
std::optional<InvoiceExtras> extrasOfKey(db::Connection& c, const QVariant& key) {
    std::optional<InvoiceExtras> found;
    c.each(QStringLiteral("SELECT Evrak_No, Kdv_Dahil, Genel_Toplam_Isk, Toplam_Isk, Isk_BrmFyt, Kdv_Var "
                          "FROM Fatura WHERE Evrak_No = ? ORDER BY ID LIMIT 1"),
           {key}, [&](const db::Row& r) {
               found = InvoiceExtras{r.text(0),          int(r.integer(1)), int(r.integer(2)),
                                     int(r.integer(3)),  int(r.integer(4)), int(r.integer(5))};
           });
    return found;
}

}  // namespace

void saveInvoiceExtras(db::Connection& c, const InvoiceExtras& e) {
    const core::RecordKind& kind = invoiceExtrasKind();
    const QString number = e.Evrak_No.trimmed();
    core::Values now{{QStringLiteral("Kdv_Dahil"), e.Kdv_Dahil != 0 ? 1 : 0},
                     {QStringLiteral("Genel_Toplam_Isk"), e.Genel_Toplam_Isk},
                     {QStringLiteral("Toplam_Isk"), e.Toplam_Isk},
                     {QStringLiteral("Isk_BrmFyt"), e.Isk_BrmFyt}};
    if (e.Kdv_Var) now.insert(QStringLiteral("Kdv_Var"), *e.Kdv_Var);
    // The row as stored: one read through the number's unique index (either
    // letter case); a number another tool stored with blanks around it is
    // found by the key's look-up and read by its stored form.
    std::optional<InvoiceExtras> stored = extrasOfKey(c, number);
    std::optional<QVariant> key;
    if (stored) {
        key = stored->Evrak_No;
    } else if ((key = core::storedKey(c, kind, number))) {
        stored = extrasOfKey(c, *key);
    }
    if (!key) {
        core::insertRecord(c, kind, number, now);
        return;
    }
    // Through the row's door against what is stored: a value already there,
    // the flag read as the window reads it, is not written again.
    core::Values before;
    if (stored) {
        before = {{QStringLiteral("Kdv_Dahil"), stored->Kdv_Dahil != 0 ? 1 : 0},
                  {QStringLiteral("Genel_Toplam_Isk"), stored->Genel_Toplam_Isk},
                  {QStringLiteral("Toplam_Isk"), stored->Toplam_Isk},
                  {QStringLiteral("Isk_BrmFyt"), stored->Isk_BrmFyt}};
        if (e.Kdv_Var) before.insert(QStringLiteral("Kdv_Var"), stored->Kdv_Var ? QVariant(*stored->Kdv_Var) : QVariant());
    }
    core::updateRecord(c, kind, *key, before, now);
}

const core::RecordKind& invoiceExtrasKind() {
    static const core::RecordKind kind{
        QStringLiteral("Fatura"),
        QStringLiteral("Evrak_No"),
        {core::Column{QStringLiteral("Kdv_Dahil"), core::Reads::Flag, QStringLiteral("Kdv Dahil"), QStringLiteral("OpKdvD")},
         core::Column{QStringLiteral("Genel_Toplam_Isk")}, core::Column{QStringLiteral("Toplam_Isk")},
         core::Column{QStringLiteral("Isk_BrmFyt")}, core::Column{QStringLiteral("Kdv_Var")}},
        {QStringLiteral("ID")},
        QStringLiteral("Bu Fatura"),
        QStringLiteral("Faturayı")};
    return kind;
}

void saveVatIncluded(db::Connection& c, const QString& evrakNo, bool included) {
    const core::RecordKind& kind = invoiceExtrasKind();
    const QString number = evrakNo.trimmed();
    const core::Values now{{QStringLiteral("Kdv_Dahil"), included ? 1 : 0}};
    const std::optional<QVariant> key = core::storedKey(c, kind, number);
    if (!key) {
        core::insertRecord(c, kind, number, now);
        return;
    }
    // The flag as stored, read as the window shows it: written only when the clerk's differs.
    const QVariant stored = c.scalar(
        QStringLiteral("SELECT %1 FROM Fatura WHERE Evrak_No = ?").arg(core::readExpression(*kind.column(QStringLiteral("Kdv_Dahil")))),
        {*key});
    core::updateRecord(c, kind, *key, {{QStringLiteral("Kdv_Dahil"), stored.toInt() != 0 ? 1 : 0}}, now);
}

std::optional<InvoiceExtras> invoiceExtras(db::Connection& c, const QString& evrakNo) {
    return extrasOfKey(c, evrakNo.trimmed());
}

}  // namespace billing::invoicing::store
