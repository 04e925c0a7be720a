// What the statement opens: the document of a row (double click on GRID1),
// the cash window for a collection ("Tahsilat") and the account card
// ("Cari Bilgileri"). The cash window belongs to a later subsystem: it is
// reached by its code and its controls by name, and until it is registered
// both of its paths do nothing.
#include <optional>

#include "core/catalogue.h"
#include "core/context.h"
#include "core/views.h"
#include "masterdata/accounts/CARIKART.h"
#include "masterdata/accounts/store.h"
#include "masterdata/accounts/store_invoicing.h"
#include "masterdata/fleet/store.h"
#include "platform/forms/basics.h"
#include "platform/forms/control.h"
#include "platform/forms/forms.h"
#include "platform/forms/picktargets.h"
#include "platform/forms/trap.h"
#include "session/rights.h"
#include "statements/CARIEKSTRE.h"
#include "statements/opening.h"

namespace st = statements::store;

namespace {

const QString kCashWindow = QStringLiteral("KASAISLEM");
constexpr int kCollectionReceipt = 19;   // islem_Kod of a collection into the cash
constexpr qint64 kCashAccount = 1;       // Diger_Hs.ID of the YTL cash account

// A control of the cash window by name, as its table gives it a text.
void setCashControl(ui::Form* cash, const char* name, const QString& text)
{
    if (QWidget* w = cash->findChild<QWidget*>(QString::fromLatin1(name)))
        if (ui::Control* c = ui::controlOf(w)) c->setTableText(text);
}

}  // namespace

void CARIEKSTRE::connectDrillDown()
{
    GRID1->onDblClick = [this] { openDocument(); };
    StyleButon10->onClick = [this] { StyleButon10Click(); };
    YENIKART->onClick = [this] { YENIKARTClick(); };
}

void CARIEKSTRE::openDocument()
{
    ui::trap([this] {
        const int row = GRID1->Row();
        if (row < 1 || row >= GRID1->Rows()) return;
        const QString number = GRID1->TextMatrix(row, st::col::EvrakNo);
        if (number.isEmpty()) return;
        const QString type = GRID1->TextMatrix(row, st::col::EvrakKodu);

        if (type == u"1") {
            const auto answer = statements::grantedAnswer(QStringLiteral("CARI"), true);
            if (!answer) return;
            // Read-only rights open the invoice to look at: no save, no delete.
            if (!statements::openInvoice(number, *answer != rights::Full)) return;
            core::ViewPrefix() = QStringLiteral("EKS");
        } else if (type == u"9") {
            if (!ui::forms().isRegistered(kCashWindow)) return;
            if (!statements::grantedAnswer(kCashWindow, false)) return;
            ui::Form* cash = ui::forms().open(kCashWindow);
            if (!cash) return;
            QWidget* box = cash->findChild<QWidget*>(QStringLiteral("KytNo"));
            if (!box) return;
            if (ui::Control* c = ui::controlOf(box)) c->setTableText(GRID1->TextMatrix(row, st::col::KayitNo));
            box->setFocus(Qt::OtherFocusReason);
            ui::postKey(box, Qt::Key_Return);
            cash->bringToFront();
        }
    });
}

void CARIEKSTRE::StyleButon10Click()
{
    ui::trap([this] {
        if (!ui::forms().isRegistered(kCashWindow)) return;
        if (!statements::grantedAnswer(kCashWindow, false)) return;
        ui::Form* cash = ui::forms().open(kCashWindow);
        if (!cash) return;
        // A collection is a new transaction: the entry and document number of
        // one loaded earlier are emptied, so its save never rewrites that one.
        // The other fields stay as the user left them.
        setCashControl(cash, "KytNo", QString());
        setCashControl(cash, "TxtEvrNo", QString());
        db::Connection& c = core::companyDb();
        // The boxes are filled in turn; the first look-up that finds nothing
        // stops, silently, and its box and the ones after it are emptied, so no
        // account of an earlier collection stays in them.
        const std::optional<QString> looked[] = {
            core::transactionTypeName(c, kCollectionReceipt),
            accounts::store::liveTitleById(c, TxtHsp->text()),
            fleet::store::otherAccountName(c, kCashAccount),
        };
        const char* boxes[] = {"CmbIslm", "CmbAlcHsp", "CmbBrcHsp"};
        bool stopped = false;
        for (int i = 0; i < 3; ++i) {
            stopped = stopped || !looked[i];
            setCashControl(cash, boxes[i], stopped ? QString() : *looked[i]);
        }
        // The title alone may be another card's too: the cash window holds the statement's card.
        if (looked[1]) ui::deliverPick(QStringLiteral("CARIEKSTRE"), QStringLiteral("Tahsilat"), {TxtHsp->text()});
        cash->bringToFront();
    });
}

void CARIEKSTRE::YENIKARTClick()
{
    ui::trap([this] {
        // The card loads by its code (MID2); the statement knows the account's id (MID1).
        const QString id = TxtHsp->text();
        const QString code = accounts::store::liveCodeById(core::companyDb(), id).value_or(id);
        statements::openAccountCard([&code](CARIKART& card) {
            card.MID2TEXT->setText(code);
            card.LoadByNumber();
        });
    });
}
