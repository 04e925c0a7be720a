// A combo's opened list shows its items whole: a list narrower than its items
// drew them elided in the middle ("40 - DİĞ… STOKLAR"). And a box narrower than
// its own text names the text when the mouse rests on it.
#include <QAbstractItemView>
#include <QDebug>
#include <QHelpEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QToolTip>

#include "formsfixture.h"

namespace {

const QString kLong = QStringLiteral("5 - Gümrük Bölg.Arasında Yapılan Millileşmemiş Taşıma");

class Boxes : public ui::Form {
public:
    ui::ComboBox* CmbTur;
    ui::PlainCombo* CmbDuz;
    ui::DropDownList* CmbSec;
    Boxes() : Form("BOXES") {
        setCaption("Kutular");
        setFormSize(9000, 4000);
        ui::place(this, {
            {CmbTur, "CmbTur", "", 120, 120, 1800, 315},
            {CmbDuz, "CmbDuz", "", 120, 520, 1800, 315},
            {CmbSec, "CmbSec", "", 120, 920, 1800, 315},
        });
    }
};

// The text an item's row draws: the list's delegate elides it in the middle
// to the row's width less the item's text margins on both sides.
QString drawnText(const QAbstractItemView* view, const QString& text) {
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return view->fontMetrics().elidedText(text, Qt::ElideMiddle, view->viewport()->width() - 2 * margin);
}

std::string shown(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

class ComboListWidth : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        w = ui::forms().show<Boxes>();
        ASSERT_NE(w, nullptr);
        keys::settle();
    }
    // The tip of the case before gone at once (hiding it takes a moment).
    static void dropTip() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("qtooltip_label")) delete top;
    }
    QRect screenArea() const { return w->screen()->availableGeometry(); }
    Boxes* w = nullptr;
};

// Every kind of box, filled item by item or in one go, with a short list and
// with one long enough for a scroll bar (which takes room from the rows).
TEST_F(ComboListWidth, TheWidestItemShowsWholeInTheOpenedList) {
    struct Case {
        const char* name;
        ui::ComboBox* box;
        bool inOneGo;
        int filler;  // short items besides the long one
        QString longest;
    };
    const QString group = QStringLiteral("40 - DİĞER STOKLAR");
    const Case cases[] = {
        {"completing, item by item", w->CmbTur, false, 3, kLong},
        {"completing, in one go, scrolled", w->CmbTur, true, 30, kLong},
        {"completing, a little too long", w->CmbTur, true, 3, group},
        {"plain, item by item, scrolled", w->CmbDuz, false, 30, kLong},
        {"plain, in one go", w->CmbDuz, true, 3, kLong},
        {"plain, a little too long, scrolled", w->CmbDuz, false, 30, group},
        {"drop-down list, item by item", w->CmbSec, false, 3, kLong},
        {"drop-down list, in one go, scrolled", w->CmbSec, true, 30, kLong},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QStringList items{QStringLiteral("1 - Avrupa - İhracat")};
        for (int i = 0; i < k.filler; ++i) items << QStringLiteral("%1 - Kısa").arg(i + 10);
        items.insert(1, k.longest);
        // A box narrower than the long item by a few pixels or by far.
        k.box->resize(k.box->fontMetrics().horizontalAdvance(k.longest) - (k.longest == kLong ? 200 : 4), k.box->height());
        k.box->clearList();
        if (k.inOneGo) k.box->setList(items);
        else for (const QString& t : items) k.box->addItem(t);

        k.box->showPopup();
        keys::settle();
        QAbstractItemView* list = k.box->view();
        ASSERT_TRUE(list->isVisible());
        EXPECT_EQ(drawnText(list, k.longest), k.longest);
        const QRect popup = list->window()->geometry();
        EXPECT_TRUE(screenArea().contains(popup)) << "the list stays on the screen";
        EXPECT_NEAR(popup.left(), k.box->mapToGlobal(QPoint(0, 0)).x(), 4) << "the list starts under the box";
        k.box->hidePopup();
        keys::settle();
    }
}

// An editable box is made editable by its own line edit alone, without Qt's
// setEditable, whose popup it makes later: its list opens as Qt's own editable
// box's does (the delegate, the scroll bars, the popup's place and size), and
// the box takes typing as that one does (the focus is our controls' own rule:
// not by the wheel).
TEST_F(ComboListWidth, AnEditableBoxOpensItsListAsQtsOwnEditableBox) {
    const auto describe = [](QComboBox* c) {
        QString s;
        QDebug d(&s);
        d << "editable" << c->isEditable() << "typing"
          << c->testAttribute(Qt::WA_InputMethodEnabled) << "size" << c->sizeHint() << c->minimumSizeHint()
          << "edit" << c->lineEdit()->geometry() << c->lineEdit()->hasFrame() << "completer" << (c->completer() != nullptr);
        c->showPopup();
        keys::settle();
        QAbstractItemView* v = c->view();
        d << "delegate" << v->itemDelegate()->metaObject()->className() << "bars" << v->verticalScrollBarPolicy()
          << v->horizontalScrollBarPolicy() << "popup" << v->window()->isVisible()
          << v->window()->geometry().translated(-c->mapToGlobal(QPoint(0, 0))) << "rows" << v->geometry()
          << v->textElideMode();
        c->hidePopup();
        keys::settle();
        return s;
    };
    for (const int items : {3, 30}) {
        SCOPED_TRACE(items);
        auto* ours = new ui::ComboBox(w);
        auto* qts = new QComboBox(w);
        qts->setEditable(true);
        qts->setInsertPolicy(QComboBox::NoInsert);
        qts->setMaxVisibleItems(12);
        qts->setLineEdit(new QLineEdit(qts));
        qts->setCompleter(nullptr);
        ours->setGeometry(10, 10, 150, 22);
        qts->setGeometry(10, 60, 150, 22);
        for (int i = 0; i < items; ++i) {
            ours->addItem(QStringLiteral("%1 - Kısa").arg(i + 10));
            qts->addItem(QStringLiteral("%1 - Kısa").arg(i + 10));
        }
        ours->show();
        qts->show();
        keys::settle();
        EXPECT_EQ(describe(ours).toStdString(), describe(qts).toStdString());
        delete ours;
        delete qts;
    }
}

// A list that would run off the screen is moved back onto it; one wider than
// the screen is as wide as the screen and elides what it still cannot hold.
TEST_F(ComboListWidth, TheListStaysOnTheScreen) {
    const QRect area = screenArea();
    ui::ComboBox* box = w->CmbTur;
    box->addItem(kLong);
    // The box's right edge a little inside the screen's.
    const QPoint at = box->parentWidget()->mapFromGlobal(QPoint(area.right() - box->width() - 10, 0));
    box->move(at.x(), box->y());
    box->showPopup();
    keys::settle();
    QAbstractItemView* list = box->view();
    EXPECT_EQ(drawnText(list, kLong), kLong);
    EXPECT_TRUE(area.contains(list->window()->geometry())) << shown(list->window()->geometry()) << " in " << shown(area);
    box->hidePopup();
    keys::settle();

    QString huge;
    while (box->fontMetrics().horizontalAdvance(huge) < 2 * area.width()) huge += kLong + QLatin1Char(' ');
    box->addItem(huge);
    box->showPopup();
    keys::settle();
    EXPECT_EQ(list->window()->width(), area.width());
    // At the screen's left edge (the offscreen platform keeps a popup two pixels off it).
    EXPECT_NEAR(list->window()->x(), area.left(), 2);
    EXPECT_EQ(drawnText(list, kLong), kLong);
    box->hidePopup();
    keys::settle();
}

// Resting on a box: its whole text when the box cuts it, nothing when it shows
// whole, and a tip the window gave the box stays its own.
TEST_F(ComboListWidth, ACutTextIsNamedByTheBoxTip) {
    struct Case {
        const char* name;
        ui::ComboBox* box;
        QString text;
        QString ownTip;
        QString tip;  // what the mouse shows
    };
    const Case cases[] = {
        {"completing, cut", w->CmbTur, kLong, {}, kLong},
        {"completing, whole", w->CmbTur, QStringLiteral("9 - Boş"), {}, {}},
        {"drop-down list, cut", w->CmbSec, kLong, {}, kLong},
        {"drop-down list, whole", w->CmbSec, QStringLiteral("9 - Boş"), {}, {}},
        {"the window's own tip", w->CmbDuz, kLong, QStringLiteral("Taşıma türü"), QStringLiteral("Taşıma türü")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.box->setList({k.text});
        k.box->setText(k.text);
        k.box->setToolTip(k.ownTip);
        dropTip();
        keys::settle();
        // The event goes where the mouse is (a combo's edit field) and on up to the box.
        const QPoint at = k.box->rect().center() - QPoint(10, 0);
        QWidget* under = k.box->childAt(at) ? k.box->childAt(at) : k.box;
        QHelpEvent rest(QEvent::ToolTip, under->mapFrom(k.box, at), k.box->mapToGlobal(at));
        QApplication::sendEvent(under, &rest);
        keys::settle();
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), k.tip);
    }
    dropTip();
}

}  // namespace
