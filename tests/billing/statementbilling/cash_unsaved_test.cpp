// The cash window asks before "Çıkış" (or its title bar) drops a transaction
// the user has edited and not saved; a save, a load, "Yeni" and a delete leave
// nothing to ask.
#include <functional>

#include "cashtest.h"
#include "platform/forms/msgbox.h"

namespace cashtest {
namespace {

// Drives the cash window with simulated keys and clicks and checks when hasUnsavedEdits() turns
// true and what is asked on leaving. Each case starts from prepared(), changes the window and then
// leaves it, while the fixture's message recorder gives the answers and keeps the texts. gone()
// then tells whether the form is still loaded. The cases of a test run one after another in the
// same fixture, so each has to end with the window unloaded and the messages cleared.
class CashUnsaved : public CashTest {
protected:
    // A new collection of the customer, as the statement's "Tahsilat" prepares it.
    KASAISLEM* prepared() {
        // A null window is passed on without being prepared, so the caller's ASSERT_NE reports it.
        KASAISLEM* w = cash();
        if (w) prepare(w);
        return w;
    }
    // Asks the form registry and not a window pointer, which may no longer be valid once the form
    // is unloaded.
    static bool gone() { return !ui::forms().isLoaded<KASAISLEM>(); }
};

}  // namespace

TEST_F(CashUnsaved, EachEditAsksBeforeTheExitAndNoKeepsTheTransaction) {
    const struct {
        const char* what;
        std::function<void(KASAISLEM*)> edit;
        bool byTitleBar;
    } cases[] = {
        {"an amount typed", [](KASAISLEM* w) { keys::typeAndLeave(w->TxtYtl, QStringLiteral("250"), w->TxtAck); },
         false},
        {"the description typed", [](KASAISLEM* w) { keys::focus(w->TxtAck); keys::type("Avans"); }, true},
        {"the document number typed", [](KASAISLEM* w) { keys::focus(w->TxtEvrNo); keys::type("K-9"); }, false},
        {"a currency chosen", [](KASAISLEM* w) { keys::focus(w->CmbPrBrm); keys::press(Qt::Key_Down); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KASAISLEM* w = prepared();
        ASSERT_NE(w, nullptr);
        // Filling the window from code must not count as an edit; otherwise the check after c.edit
        // would pass without any typing.
        ASSERT_FALSE(w->hasUnsavedEdits());
        c.edit(w);
        keys::settle();
        ASSERT_TRUE(w->hasUnsavedEdits());
        const QString typed = w->TxtAck->text();
        const auto exit = [&] {
            if (c.byTitleBar)
                w->subWindow()->close();
            else
                keys::click(w->CIK);
            keys::settle();
        };
        // "No" comes first because it keeps the window open, so the same w can be left a second
        // time with "Yes".
        messages.answer(ui::Answer::No);
        exit();
        ASSERT_FALSE(gone());
        EXPECT_EQ(w->TxtAck->text(), typed);
        messages.answer(ui::Answer::Yes);
        exit();
        EXPECT_TRUE(gone());
        // Two exits, one question each: the list holds the same text twice.
        EXPECT_EQ(messages.texts(), QStringList(2, ui::Form::DefaultCloseQuestion));
        messages.clear();
    }
    EXPECT_EQ(headers(), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(CashUnsaved, SaveLoadYeniAndDeleteLeaveNothingToAsk) {
    // Stored once and shared by the load and the delete cases; the delete comes last, so the load
    // case still meets it undeleted.
    const cs::CashSaveOutcome stored = saveAsRead(db(), collection());
    ASSERT_FALSE(stored.refusal);
    const struct {
        const char* what;
        std::function<void(KASAISLEM*)> settle;
        QStringList messages;
    } cases[] = {
        {"saved", [](KASAISLEM* w) { keys::click(w->KAYDET); }, {"Kayıt İşlemi Tamamlandı"}},
        // Over the typing these ask first (answered "Evet").
        {"another transaction loaded", [&](KASAISLEM* w) { loadNumber(w, QString::number(stored.entry)); },
         {KASAISLEM::LoadQuestion}},
        {"Yeni", [](KASAISLEM* w) { keys::click(w->YENI); }, {ui::Form::NewRecordQuestion}},
        // "Sil" deletes the transaction shown: the stored one opened, then
        // changed by hand and deleted.
        {"deleted",
         [&](KASAISLEM* w) {
             // The load asks because of the typing done before it. The text added afterwards makes
             // the window edited again, yet the delete is expected to ask only its own question.
             loadNumber(w, QString::number(stored.entry));
             keys::focus(w->TxtAck);
             keys::type(QStringLiteral(" iade"));
             keys::settle();
             keys::click(w->Sil_);
         },
         {KASAISLEM::LoadQuestion,
          QStringLiteral("%1 No.lu İşlem (ABC LTD, 100,00 YTL) Silinecektir. Devam Edilsin mi?").arg(stored.entry),
          "Silme İşlemi Tamamlandı."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KASAISLEM* w = prepared();
        ASSERT_NE(w, nullptr);
        keys::typeAndLeave(w->TxtYtl, QStringLiteral("75"), w->TxtAck);
        keys::focus(w->TxtAck);
        keys::type("Nakit");
        keys::settle();
        ASSERT_TRUE(w->hasUnsavedEdits());
        // A case can raise several messages, three in the delete, so one single answer would not
        // be enough.
        messages.agreeToAll();
        c.settle(w);
        keys::settle();
        EXPECT_EQ(messages.texts(), c.messages);
        // Cleared before the exit, so that the empty list expected below speaks for the exit
        // alone.
        messages.clear();
        EXPECT_FALSE(w->hasUnsavedEdits());
        keys::click(w->CIK);
        keys::settle();
        EXPECT_TRUE(gone());
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

}  // namespace cashtest
