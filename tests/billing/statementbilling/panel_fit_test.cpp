// On the office's small screen the statement's invoice panel, brought in front
// of the tabs, has nothing of the statement standing clipped over it; sent
// back, the statement's switches are there again.
#include "statementbillingtest.h"

namespace {

class InvoicePanelFit : public StatementBillingTest {
protected:
    // The visible controls that stand clipped by the panel or over it: one in
    // front of it that covers part of it, one behind it that shows a part
    // beside it ("USD Süt..." sticking out above its top edge).
    static QStringList clippedByThePanel(const CARIEKSTRE* w) {
        QStringList out;
        const QWidget* panel = w->Frames2;
        const QRect area = panel->geometry();
        const QObjectList& siblings = panel->parentWidget()->children();
        const qsizetype at = siblings.indexOf(const_cast<QWidget*>(panel));
        for (qsizetype i = 0; i < siblings.size(); ++i) {
            const auto* c = qobject_cast<const QWidget*>(siblings[i]);
            if (!c || i == at || !c->isVisible() || !c->geometry().intersects(area)) continue;
            if (i > at || !area.contains(c->geometry())) out << c->objectName();
        }
        return out;
    }
};

}  // namespace

TEST_F(InvoicePanelFit, NothingOfTheStatementStandsOverTheInvoicePanel) {
    store(line("0001", kDay, 100));
    for (const QSize screen : {QSize(1366, 768), QSize(1600, 1000)}) {
        SCOPED_TRACE(screen.width());
        ui::forms().unloadAll();
        frame->resize(screen);
        keys::settle();
        CARIEKSTRE* w = openShipments();
        ASSERT_NE(w, nullptr);
        openPanel(w);
        EXPECT_EQ(clippedByThePanel(w), QStringList{});
        // Every control of the panel within it.
        QStringList outside;
        for (const QWidget* c : w->Frames2->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->isVisibleTo(w->Frames2) && !w->Frames2->rect().contains(c->geometry())) outside << c->objectName();
        EXPECT_EQ(outside, QStringList{}) << w->Frames2->width();
        // Sent back by its "Çıkış": the statement's switches and refresh button show again.
        keys::click(w->StyleButon7);
        keys::settle();
        EXPECT_TRUE(w->OpShwDvz1->isVisible());
        EXPECT_TRUE(w->OpShwDvz2->isVisible());
        EXPECT_TRUE(w->BtnAra->isVisible());
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    }
}
