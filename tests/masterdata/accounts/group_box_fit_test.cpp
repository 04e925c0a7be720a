// The item card's group box on a 1366x768 screen: the group chosen shows whole
// in the box itself ("40 - DİĞER STOKLAR" read "· DİĞER STOKLAR", scrolled to
// its end in a box narrower than the text).
#include <QLineEdit>

#include "itemwindows.h"

namespace {

class GroupBoxFit : public ItemWindows {};

TEST_F(GroupBoxFit, EveryGroupShowsWholeInTheBox) {
    frame->resize(1366, 768);
    keys::settle();
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    ui::ComboBox* box = w->GRUPCOMBO;
    ASSERT_TRUE(box->listCount() > 0);
    QLineEdit* line = box->lineEdit();
    ASSERT_NE(line, nullptr);
    // A line edit draws its text inside its contents, two pixels in on each side.
    const int room = line->contentsRect().width() - 4;
    for (int i = 0; i < box->listCount(); ++i)
        EXPECT_LE(line->fontMetrics().horizontalAdvance(box->list(i)), room) << box->list(i).toStdString();
}

}  // namespace
