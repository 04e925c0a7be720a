/*
 * Builds the main window: an MDI area in the centre, a status bar of numbered panels, and menus
 * whose entries are found again by object name. The constructor records the frame in a file-wide
 * pointer and hands its area to forms(), which is how the free functions here reach them. The
 * frame starts disabled, and enableMainFrame switches it. A close unloads the child windows first,
 * and one refusal keeps the frame open.
 */
#include "platform/forms/mainframe.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>

#include "platform/apperror.h"
#include "platform/forms/basics.h"
#include "platform/forms/form.h"
#include "platform/forms/trap.h"

namespace ui {

namespace {
QPointer<MainFrame> theFrame;
}

MainFrame* mainFrame() { return theFrame.data(); }

QWidget* mainWindow() {
    // Without a MainFrame this falls back on the top-level window holding the registered MDI area,
    // and gives null when there is no area either.
    if (MainFrame* f = mainFrame()) return f;
    QMdiArea* area = forms().mdiArea();
    return area ? area->window() : nullptr;
}

void enableMainFrame(bool on) {
    if (QWidget* w = mainWindow()) w->setEnabled(on);
}

MainFrame::MainFrame() : area_(new QMdiArea(this)) {
    theFrame = this;
    setObjectName(QStringLiteral("MDIForm1"));
    area_->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(area_);
    setBackColor(windowBackground());
    for (int i = 1; i <= kPanels; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setMinimumWidth(tw(1200));
        statusBar()->addWidget(label);
        panels_.push_back(label);
    }
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    forms().setMdiArea(area_);
    // No user may act before the login has succeeded.
    setEnabled(false);
}

MainFrame::~MainFrame() {
    // Cleared only while it still points here, since a frame built later takes the pointer over.
    if (theFrame == this) theFrame = nullptr;
}

QString MainFrame::panelText(int panel) const {
    // Panels count from 1 but the list from 0: panel 1 is panels_[0].
    if (panel < 1 || panel > kPanels)
        throw AppError(err::SubscriptOutOfRange, QStringLiteral("Durum çubuğunda %1. bölme yok").arg(panel));
    return panels_[panel - 1]->text();
}

void MainFrame::setPanelText(int panel, const QString& text) {
    if (panel < 1 || panel > kPanels)
        throw AppError(err::SubscriptOutOfRange, QStringLiteral("Durum çubuğunda %1. bölme yok").arg(panel));
    panels_[panel - 1]->setText(text);
}

QMenu* MainFrame::addMenu(const QString& name, const QString& caption) {
    QMenu* m = menuBar()->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
}

QAction* MainFrame::addMenuItem(QMenu* menu, const QString& name, const QString& caption,
                                std::function<void()> handler) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [h = std::move(handler)] { trap(h); });
    return a;
}

QAction* MainFrame::addBarItem(const QString& name, const QString& caption, std::function<void()> handler) {
    QAction* a = menuBar()->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [h = std::move(handler)] { trap(h); });
    return a;
}

QAction* MainFrame::menuItem(const QString& name) const {
    // The search descends through the menus, so it finds menu titles, their items and bar items
    // alike; the first match wins if a name repeats.
    for (QAction* a : menuBar()->findChildren<QAction*>())
        if (a->objectName() == name) return a;
    return nullptr;
}

void MainFrame::setBackColor(const QColor& c) { area_->setBackground(c); }

void MainFrame::closeEvent(QCloseEvent* e) {
    if (shutDown_) {
        e->accept();
        return;
    }
    if (!forms().unloadAll()) {
        e->ignore();
        return;
    }
    // Set before the handler runs, so a close arriving meanwhile is accepted at the top and the
    // handler does not run twice.
    shutDown_ = true;
    trap(shutdown_);
    e->accept();
}

}  // namespace ui
