/*
 * Fits large list windows and their controls to the size of the main window, all in twips. Each
 * public function first resizes the window through placeWindow, then derives the controls from the
 * size the window reports, so the order of the steps matters. Part looks up controls by name and
 * refuses negative sizes, and a refusal ends the fit where it stands, inside ui::trap.
 */
#include "shell/layout.h"

#include "platform/apperror.h"
#include "platform/forms/basics.h"
#include "platform/forms/form.h"
#include "platform/forms/mainframe.h"
#include "platform/forms/trap.h"

namespace shell {

// Without a main window the result is 0. The fits then compute a negative size, for example 0 -
// 250, which placeWindow refuses by throwing.
int mainWidthTwips() {
    const ui::MainFrame* f = ui::mainFrame();
    return f ? ui::toTwips(f->frameGeometry().width()) : 0;
}

int mainHeightTwips() {
    const ui::MainFrame* f = ui::mainFrame();
    return f ? ui::toTwips(f->frameGeometry().height()) : 0;
}

}  // namespace shell

namespace {

// One named control of a window, measured and moved in twips.
class Part {
public:
    // The lookup happens at run time, so renaming a control in a window compiles but throws here.
    // Controls moved before the missing one keep their new places.
    Part(ui::Form& w, const char* name) : w_(w.findChild<QWidget*>(QString::fromLatin1(name))) {
        if (!w_)
            throw AppError(err::ObjectRequired,
                           QStringLiteral("%1 penceresinde %2 yok").arg(w.codeName(), QString::fromLatin1(name)));
    }
    int left() const { return ui::toTwips(w_->x()); }
    int top() const { return ui::toTwips(w_->y()); }
    int width() const { return ui::toTwips(w_->width()); }
    int height() const { return ui::toTwips(w_->height()); }
    // The other dimension is passed on in pixels as it is, so it is not rounded again through
    // twips.
    void setWidth(int t) { w_->resize(checked(t), w_->height()); }
    void setHeight(int t) { w_->resize(w_->width(), checked(t)); }
    // Positions are not checked: in a narrow window a control may land left of the edge, and the
    // fit goes on.
    void setLeft(int t) { w_->move(ui::tw(t), w_->y()); }
    void setTop(int t) { w_->move(w_->x(), ui::tw(t)); }

private:
    static int checked(int twips) {
        if (twips < 0) throw AppError(err::InvalidProcedureCall, QStringLiteral("Geçersiz boyut: %1").arg(twips));
        return ui::tw(twips);
    }
    QWidget* w_;
};

// The same test as Part::checked without the conversion, because setFormSize takes twips.
void checkedSize(int twips) {
    if (twips < 0) throw AppError(err::InvalidProcedureCall, QStringLiteral("Geçersiz boyut: %1").arg(twips));
}

// Places the window at 30, 30 and gives it its new outer size, width first or height first.
void placeWindow(ui::Form& w, int width, int height) {
    w.setFormPosition(30, 30);
    // Both sizes are tested before either is applied, so a refused size leaves the old one, though
    // the window has already moved to 30, 30.
    checkedSize(height);
    checkedSize(width);
    w.setFormSize(width, height);
}

// With a main window of 15000 x 10000, a heightLess of 1250 and a gridHeightLess of 4700, the
// window becomes 14750 x 8750 and the grid 14250 x 4050, apart from rounding to pixels. The frame
// copies the grid's width, so it must come after it.
void fitListWindow(ui::Form& w, int heightLess, int gridHeightLess, bool frameToo) {
    placeWindow(w, shell::mainWidthTwips() - 250, shell::mainHeightTwips() - heightLess);
    Part grid(w, "GRID1");
    grid.setWidth(w.formWidthTwips() - 500);
    grid.setHeight(w.formHeightTwips() - gridHeightLess);
    if (frameToo) Part(w, "Frame1").setWidth(grid.width());
}

}  // namespace

void FitShipmentListToWindow(ui::Form& w) {
    ui::trap([&] { fitListWindow(w, 1250, 4700, true); });
}

void FitCarnetFormToWindow(ui::Form& w) {
    ui::trap([&] { fitListWindow(w, 1250, 4700, true); });
}

void FitAccountListToWindow(ui::Form& w) {
    ui::trap([&] { fitListWindow(w, 1400, 2700, false); });
}

// With a main window of 15000 x 10000, the window becomes 14750 x 8700, Tb1 14250 x 6900 and both
// grids 14000 x 3900. TxtDrm needs Tb1 to be at least 7220 wide and GRID1 needs it at least 3000
// high; below that the fit stops before the balance block is moved.
void FitStatementToWindow(ui::Form& w) {
    ui::trap([&] {
        placeWindow(w, shell::mainWidthTwips() - 250, shell::mainHeightTwips() - 1300);
        Part tb1(w, "Tb1");
        tb1.setWidth(w.formWidthTwips() - 500);
        tb1.setHeight(w.formHeightTwips() - 1800);
        Part frames2(w, "Frames2");
        frames2.setHeight(tb1.height());
        frames2.setWidth(tb1.width());
        Part grid1(w, "GRID1");
        grid1.setHeight(tb1.height() - 3000);
        grid1.setWidth(tb1.width() - 250);
        Part grid6(w, "GRID6");
        grid6.setHeight(grid1.height());
        grid6.setWidth(grid1.width());
        Part(w, "TxtDrm").setWidth(tb1.width() - 7220);

        // The balance block: three lines by three columns (YTL, USD, EURO), 1400 apart.
        Part euro(w, "LblEuro");
        // The block hangs from the euro column and is built leftwards and downwards, so this label
        // must be placed after GRID1 has its height. Headings count from the grid's width and
        // boxes from Tb1's, so a heading starts 250 left of its boxes.
        euro.setLeft(grid1.width() - 3200);
        euro.setTop(grid1.top() + grid1.height() + 100);
        Part e1(w, "TxtDvz2Dvr"), e2(w, "TxtDvz2Dnm"), e3(w, "TxtDvz2Tplm");
        e1.setLeft(tb1.width() - 3200);
        e1.setTop(euro.top() + 280);
        e2.setLeft(tb1.width() - 3200);
        e2.setTop(e1.top() + 350);
        e3.setLeft(tb1.width() - 3200);
        e3.setTop(e2.top() + 350);
        Part usd(w, "LblUsd");
        usd.setLeft(euro.left() - 1400);
        usd.setTop(euro.top());
        Part u1(w, "TxtDvz1Dvr"), u2(w, "TxtDvz1Dnm"), u3(w, "TxtDvz1Tplm");
        // Reads the position of the box on its right, so the columns must be placed in the order
        // euro, USD, YTL. With Tb1 at 14250 the boxes start at 11050, 9650 and 8250.
        const auto beside = [](Part& box, const Part& right) {
            box.setLeft(right.left() - 1400);
            box.setTop(right.top());
        };
        beside(u1, e1);
        beside(u2, e2);
        beside(u3, e3);
        Part ytl(w, "LblYtl");
        ytl.setLeft(usd.left() - 1400);
        ytl.setTop(euro.top());
        Part y1(w, "TxtYtlDvr"), y2(w, "TxtYtlDnm"), y3(w, "TxtYtlTplm");
        beside(y1, u1);
        beside(y2, u2);
        beside(y3, u3);
        // Captions depend on the leftmost column and come last; for boxes at 8250 they start at
        // 6250.
        const auto caption = [&w](const char* name, const Part& box) {
            Part label(w, name);
            label.setLeft(box.left() - 2000);
            label.setTop(box.top() + 120);
        };
        caption("LblDvrBky", y1);
        caption("LblDonBky", y2);
        caption("LblGenBky", y3);
    });
}
