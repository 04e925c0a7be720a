#pragma once
// The program's main window: menu bar, an MDI area that holds every child
// window, and a status bar of six text panels (numbered 1..6) that windows read
// as state. It starts disabled; the login enables it. Closing it unloads every
// window (each one's unload runs; one that refuses keeps the program open) and
// then runs the shutdown once.
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <functional>
#include <vector>

namespace ui {

class MainFrame : public QMainWindow {
public:
    MainFrame();
    ~MainFrame() override;

    QMdiArea* mdiArea() const { return area_; }

    // Status bar panels 1..6.
    static constexpr int kPanels = 6;
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);

    // Menus; handlers run under the error trap. Names become objectNames.
    QMenu* addMenu(const QString& name, const QString& caption);
    QAction* addMenuItem(QMenu* menu, const QString& name, const QString& caption, std::function<void()> handler);
    // An item on the bar itself (no menu under it).
    QAction* addBarItem(const QString& name, const QString& caption, std::function<void()> handler);
    QAction* menuItem(const QString& name) const;

    void setBackColor(const QColor& c);
    // Runs once, after every window was unloaded, when the frame closes.
    void setShutdown(std::function<void()> shutdown) { shutdown_ = std::move(shutdown); }
    bool isShutDown() const { return shutDown_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QMdiArea* area_;
    std::vector<QLabel*> panels_;
    std::function<void()> shutdown_;
    bool shutDown_ = false;
};

// The main frame (nullptr before one exists).
MainFrame* mainFrame();
// The window around the child windows: the main frame, else whatever window
// holds the MDI area (nullptr when neither exists).
QWidget* mainWindow();
// The main window takes input (true) or refuses it (false); nothing without one.
void enableMainFrame(bool on);

}  // namespace ui
