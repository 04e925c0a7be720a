// The invoicing window asks before "Çıkış" drops an invoice the user has edited
// and not saved; a fresh list, a save and an invoice opened from the list leave
// nothing to ask.
#include <functional>

#include "billing/invoicing/FATURALIST.h"
#include "billing/invoicing/store_list.h"
#include "invoicingfixture.h"
#include "platform/forms/msgbox.h"

using namespace invoicingfixture;
namespace store = billing::invoicing::store;
namespace col = store::col;

namespace {

class CariUnsaved : public InvoiceOfTwoLines {
protected:
    // The window with the customer's two lines of July listed.
    CARI* listed() {
        CARI* w = ui::forms().isLoaded<CARI>() ? ui::forms().find<CARI>() : open();
        if (!w) return nullptr;
        setRange(w, QDate(2009, 7, 1), QDate(2009, 7, 31));
        chooseAccount(w, QStringLiteral("ABC LTD"));
        return w;
    }
    // "Çıkış" as the user clicks it; true when the window went.
    static bool exitClicked(CARI* w) {
        keys::click(w->CIK);
        keys::settle();
        return !ui::forms().isLoaded<CARI>();
    }
};

}  // namespace

TEST_F(CariUnsaved, EachEditOfTheInvoiceAsksBeforeTheExitAndNoKeepsTheWindow) {
    const struct {
        const char* what;
        std::function<void(CARI*)> edit;
    } cases[] = {
        {"a line marked", [](CARI* w) { keys::clickCell(w->GRID1, 0, col::Mark); }},
        {"every line marked", [](CARI* w) { keys::click(w->Chkİsr, QPoint(6, w->Chkİsr->height() / 2)); }},
        {"the number typed", [](CARI* w) { keys::focus(w->TxtFtr); keys::type("245"); }},
        {"the description typed", [](CARI* w) { keys::focus(w->TxtAck); keys::type("TEMMUZ"); }},
        {"a rate typed", [](CARI* w) { keys::focus(w->TxtDvzKur); keys::type("1"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CARI* w = listed();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->GRID1->Rows(), 3);
        ASSERT_FALSE(w->hasUnsavedEdits());
        c.edit(w);
        keys::settle();
        ASSERT_TRUE(w->hasUnsavedEdits());
        messages.answer(ui::Answer::No);
        EXPECT_FALSE(exitClicked(w));
        messages.answer(ui::Answer::Yes);
        EXPECT_TRUE(exitClicked(w));
        EXPECT_EQ(messages.texts(), QStringList(2, ui::Form::DefaultCloseQuestion));
        messages.clear();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(CariUnsaved, ASaveAndAnInvoiceOpenedFromTheListLeaveNothingToAsk) {
    CARI* w = listed();
    ASSERT_NE(w, nullptr);
    keys::clickCell(w->GRID1, 0, col::Mark);
    keys::settle();
    keys::focus(w->TxtFtr);
    keys::type("245");
    w->DtFtr->setValue(kDay);
    w->Cmbİcr->setText(QStringLiteral("NAKLİYE HİZMETİ"));
    ASSERT_TRUE(w->hasUnsavedEdits());
    keys::click(w->BtnKyt);
    keys::settle();
    ASSERT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    EXPECT_FALSE(w->hasUnsavedEdits());
    messages.clear();

    // Edited again, then the saved invoice picked from the list: what the
    // window shows is the saved invoice.
    w = listed();
    keys::clickCell(w->GRID1, 0, col::Mark);
    keys::settle();
    ASSERT_TRUE(w->hasUnsavedEdits());
    FATURALIST* list = ui::forms().show<FATURALIST>();
    ASSERT_NE(list, nullptr);
    keys::settle();
    list->DtBas->setValue(kDay.addDays(-1));
    list->DtBit->setValue(kDay.addDays(1));
    list->FILTRELE();
    ASSERT_EQ(list->GRID1->TextMatrix(1, store::listcol::EvrakNo), "245");
    keys::clickCell(list->GRID1, 1 - list->GRID1->FixedRows(), store::listcol::EvrakNo);
    keys::settle();
    ASSERT_EQ(w->TxtFtr->text(), "245");
    EXPECT_TRUE(exitClicked(w));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}
