#pragma once
// How the account list and the statement open other modules: the rights
// answer acted on (refusals said, approval asked), and the account card that
// both windows' "YENIKART" open.
#include <QString>
#include <functional>
#include <optional>

class CARIKART;

namespace statements {

// The rights answer for a module when the caller goes on: 1, or 2 when
// `readOnlyOpens`. Otherwise nullopt after the refusal: 0 (or a failed check)
// "Bu modüle Giriş Yetkiniz Yoktur.", 2 `readOnlyRefusal` (the no-access text
// when empty), 3 the approval question; an ended session says nothing.
std::optional<int> grantedAnswer(const QString& moduleCode, bool readOnlyOpens,
                                 const QString& readOnlyRefusal = QString());

// The account card under "CARIKART": answer 2 refuses with "Yeni Cari Kart
// Açma Yetkiniz Yok" (these buttons never open a read-only card); answer 1
// shows the card writable with "Kaydet", "Sil" and "Yeni" enabled and hands it
// to `withCard`. The dashboard is left where it is.
void openAccountCard(const std::function<void(CARIKART&)>& withCard);

// Opens a saved invoice by its number, read-only or to work on, in the
// invoicing window, brought to the front. The invoicing subsystem sets it when
// it registers its windows (statements knows no billing); unset, an invoice row
// opens nothing.
using InvoiceOpener = std::function<void(const QString& number, bool readOnly)>;
void setInvoiceOpener(InvoiceOpener opener);
// Whether an opener was set; it is called then.
bool openInvoice(const QString& number, bool readOnly);

}  // namespace statements
