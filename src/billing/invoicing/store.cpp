#include "billing/invoicing/store.h"

#include <QVariantMap>

#include "platform/db/db.h"

namespace billing::invoicing::store {

void saveInvoiceExtras(db::Connection& c, const InvoiceExtras& e) {
    QVariantMap values{{QStringLiteral("Evrak_No"), e.Evrak_No.trimmed()},
                       {QStringLiteral("Kdv_Dahil"), e.Kdv_Dahil},
                       {QStringLiteral("Genel_Toplam_Isk"), e.Genel_Toplam_Isk},
                       {QStringLiteral("Toplam_Isk"), e.Toplam_Isk},
                       {QStringLiteral("Isk_BrmFyt"), e.Isk_BrmFyt}};
    if (e.Kdv_Var) values.insert(QStringLiteral("Kdv_Var"), *e.Kdv_Var);
    db::upsert(c, QStringLiteral("Fatura"), {QStringLiteral("Evrak_No")}, values);
}

std::optional<InvoiceExtras> invoiceExtras(db::Connection& c, const QString& evrakNo) {
    std::optional<InvoiceExtras> found;
    c.each(QStringLiteral("SELECT Evrak_No, Kdv_Dahil, Genel_Toplam_Isk, Toplam_Isk, Isk_BrmFyt, Kdv_Var "
                          "FROM Fatura WHERE Evrak_No = ? ORDER BY ID LIMIT 1"),
           {evrakNo.trimmed()}, [&](const db::Row& r) {
               found = InvoiceExtras{r.text(0),          int(r.integer(1)), int(r.integer(2)),
                                     int(r.integer(3)),  int(r.integer(4)), int(r.integer(5))};
           });
    return found;
}

}  // namespace billing::invoicing::store
