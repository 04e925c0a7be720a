/*
 * Takes a request to open another module through its rights check and on to the window or callback
 * that serves it. openAccountCard asks grantedAnswer first and fetches the card only when a value
 * comes back. Invoices go through one process-wide callback instead: setInvoiceOpener must have
 * filled it before openInvoice can open anything, and openInvoice asks for no rights itself.
 */
#include "statements/opening.h"

#include "masterdata/accounts/CARIKART.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "session/rights.h"

namespace statements {

namespace {
InvoiceOpener& invoiceOpener()
{
    // Built on first use, so a caller running during static initialisation still finds a
    // constructed function.
    static InvoiceOpener opener;
    return opener;
}
}  // namespace

void setInvoiceOpener(InvoiceOpener opener) { invoiceOpener() = std::move(opener); }

bool openInvoice(const QString& number, bool readOnly)
{
    if (!invoiceOpener()) return false;
    invoiceOpener()(number, readOnly);
    return true;
}

std::optional<int> grantedAnswer(const QString& moduleCode, bool readOnlyOpens, const QString& readOnlyRefusal)
{
    const int answer = GetModuleRights(moduleCode);
    switch (answer) {
    case rights::SessionEnded:
        return std::nullopt;
    case rights::Full:
        return answer;
    case rights::ReadOnly:
        if (readOnlyOpens) return answer;
        ui::msgBox(readOnlyRefusal.isEmpty() ? QStringLiteral("Bu modüle Giriş Yetkiniz Yoktur.") : readOnlyRefusal);
        return std::nullopt;
    case rights::NeedsApproval:
        if (ui::msgBox(QStringLiteral("İşlem Yönetici Onayı Gerektiriyor. Devam Edilsin mi?"), ui::Buttons::YesNo,
                       ui::Icon::Question)
            == ui::Answer::Yes)
            ModuleApproval(moduleCode);
        // Yes only starts ModuleApproval; its result is not read, so the caller stops here either
        // way.
        return std::nullopt;
    default:
        ui::msgBox(QStringLiteral("Bu modüle Giriş Yetkiniz Yoktur."));
        return std::nullopt;
    }
}

void openAccountCard(const std::function<void(CARIKART&)>& withCard)
{
    if (!grantedAnswer(QStringLiteral("CARIKART"), false, QStringLiteral("Yeni Cari Kart Açma Yetkiniz Yok")))
        return;
    CARIKART* card = ui::forms().get<CARIKART>();
    if (!card) return;
    card->setReadOnly(false);
    for (QWidget* b : {static_cast<QWidget*>(card->KAYDET), static_cast<QWidget*>(card->SIL),
                       static_cast<QWidget*>(card->YENI)})
        b->setEnabled(true);
    card->showWindow();
    // Runs after the showing, so what the caller sets is not overwritten by it.
    withCard(*card);
}

}  // namespace statements
