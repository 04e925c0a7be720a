// The item card's group list on a 1366x768 screen: opened by a click on its
// arrow, every group shows whole ("40 - DİĞER STOKLAR" was drawn elided in
// the middle, the list being as narrow as the box).
#include <QAbstractItemView>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "itemwindows.h"

namespace {

class GroupComboFit : public ItemWindows {};

TEST_F(GroupComboFit, EveryGroupShowsWholeInTheOpenedList) {
    frame->resize(1366, 768);
    keys::settle();
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    ui::ComboBox* box = w->GRUPCOMBO;
    ASSERT_TRUE(box->listCount() > 0);
    ASSERT_LT(box->width(), box->fontMetrics().horizontalAdvance(QStringLiteral("40 - DİĞER STOKLAR")) + 40)
        << "a box about as wide as its longest group";

    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = true;
    const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, box);
    keys::click(box, arrow.center());
    keys::settle();
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible());
    // A row draws its text elided in the middle to the row's width less its margins.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const QFontMetrics fm = list->fontMetrics();
    for (int i = 0; i < box->listCount(); ++i)
        EXPECT_EQ(fm.elidedText(box->list(i), Qt::ElideMiddle, list->viewport()->width() - 2 * margin), box->list(i));
    box->hidePopup();
    keys::settle();
}

}  // namespace
