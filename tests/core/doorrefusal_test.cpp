// A window shows a refusal of the ledger's door as its own message, with the
// focus on the box the door's field maps to; nothing else is caught.
#include "core/doorrefusal.h"
#include "core/ledger.h"
#include "platform/forms/msgbox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Each test starts with the focus on `document`, so a refusal that leads to no usable box shows up
// as the focus still being there.
class DoorRefusalWindow : public ::testing::Test {
protected:
    DoorRefusalWindow()
    {
        // A failure reported by the message script becomes a failure of the running test, which
        // carries on to its later checks.
        ui::MessageScript::setFailureHook([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
        messages.byDefault(ui::Answer::Ok);
        auto* layout = new QVBoxLayout(&window);
        // The loop goes over the addresses of the members, so each new box is stored in its own
        // field; the window is their parent and deletes them.
        for (QLineEdit** box : {&amount, &rate, &document, &hidden}) {
            *box = new QLineEdit(&window);
            layout->addWidget(*box);
        }
        amount->setObjectName(QStringLiteral("TxtTutar"));
        rate->setObjectName(QStringLiteral("TxtKur"));
        document->setObjectName(QStringLiteral("TxtFtr"));
        hidden->setObjectName(QStringLiteral("TxtGizli"));
        window.show();
        // This box can still be found by its object name but is not visible, which the hidden-box
        // case relies on.
        hidden->hide();
        window.activateWindow();
        document->setFocus();
        QApplication::processEvents();
    }
    // Pending events run first, so a focus change still queued is counted. The window's own focus
    // widget is asked for, which does not depend on the window being the active one.
    QWidget* focused() { QApplication::processEvents(); return window.focusWidget(); }

    ui::MessageScript messages;
    QWidget window;
    QLineEdit *amount = nullptr, *rate = nullptr, *document = nullptr, *hidden = nullptr;
};

}  // namespace

TEST_F(DoorRefusalWindow, TheMessageIsShownAndTheFocusGoesToTheMappedBox)
{
    struct Case {
        const char* what;
        core::Refusal refusal;
        QWidget* focus;   // where the focus is after the message
    };
    const Case cases[] = {
        {"a door field mapped to its box", {QStringLiteral("USD Kuru Geçersiz."), core::field::Rate}, rate},
        {"a door field mapped to another control", {QStringLiteral("Tutar Geçersiz."), core::field::AmountLocal}, amount},
        {"a control's own name, as a store's refusal gives it", {QStringLiteral("Fatura"), QStringLiteral("TxtTutar")},
         amount},
        {"no field", {core::ChangedElsewhereMessage, QString()}, document},
        {"a field no box shows", {QStringLiteral("Stok"), core::field::StockCode}, document},
        {"a hidden box", {QStringLiteral("Gizli"), QStringLiteral("TxtGizli")}, document},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The focus and the recorded messages are put back for each case; otherwise the previous
        // case's box or text would carry over.
        document->setFocus();
        messages.clear();
        // Only two door fields are mapped here, so "TxtTutar" reaches `amount` by its object name,
        // while the stock code matches nothing and the focus stays on `document`.
        const bool saved = core::saveShowingRefusals(
            &window, [&] { throw core::PostingRefused(k.refusal); },
            {{core::field::Rate, rate}, {core::field::AmountLocal, amount}});
        EXPECT_FALSE(saved);
        EXPECT_EQ(messages.texts(), QStringList{k.refusal.message});
        EXPECT_EQ(focused(), k.focus);
    }
}

TEST_F(DoorRefusalWindow, ChangedElsewhereIsShownAndOtherFailuresGoOnToTheTrap)
{
    EXPECT_FALSE(core::saveShowingRefusals(&window, [] { throw core::PostingChangedElsewhere(QStringLiteral("TxtFtr")); }));
    EXPECT_EQ(messages.texts(), QStringList{core::ChangedElsewhereMessage});
    EXPECT_EQ(focused(), document);

    messages.clear();
    // An AppError that is no refusal leaves the call as thrown, with no message shown.
    EXPECT_THROW(core::saveShowingRefusals(&window, [] { throw AppError(err::NoCurrentRecord, QStringLiteral("x")); }),
                 AppError);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(core::saveShowingRefusals(&window, [] {}));
    EXPECT_TRUE(messages.texts().isEmpty());
}
