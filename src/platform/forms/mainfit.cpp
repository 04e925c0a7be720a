/*
 * Sizes a child window from the main window's current outer size, then its named controls from the
 * window just sized. The order matters: placeInMain must set the window before fitGridWindow reads
 * its width and height back for the grid. Sizes are given in twips but widgets hold whole pixels,
 * so a value read back can differ slightly.
 */
#include "platform/forms/mainfit.h"

#include "platform/apperror.h"
#include "platform/forms/basics.h"
#include "platform/forms/form.h"
#include "platform/forms/mainframe.h"

namespace ui {

namespace {

int checked(int twips) {
    if (twips < 0) throw AppError(err::InvalidProcedureCall, QStringLiteral("Geçersiz boyut: %1").arg(twips));
    return twips;
}

}  // namespace

int mainWidthTwips() {
    const MainFrame* f = mainFrame();
    return f ? toTwips(f->frameGeometry().width()) : 0;
}

int mainHeightTwips() {
    const MainFrame* f = mainFrame();
    return f ? toTwips(f->frameGeometry().height()) : 0;
}

void placeInMain(Form& w, int widthLess, int heightLess) {
    w.setFormPosition(30, 30);
    // Both sizes are checked before setFormSize, so a negative one leaves the old size, though the
    // position has already been set. Without a main window the height is 0 and a positive
    // heightLess throws here.
    const int height = checked(mainHeightTwips() - heightLess);
    const int width = checked(mainWidthTwips() - widthLess);
    w.setFormSize(width, height);
}

void fitGridWindow(Form& w, int heightLess, int gridHeightLess, bool frameToo) {
    placeInMain(w, 250, heightLess);
    FitPart grid(w, "GRID1");
    // A main width of 15000 gives a window of 14750 and a grid of 14250, give or take pixel
    // rounding.
    grid.setWidth(w.formWidthTwips() - 500);
    grid.setHeight(w.formHeightTwips() - gridHeightLess);
    if (frameToo) FitPart(w, "Frame1").setWidth(grid.width());
}

FitPart::FitPart(Form& w, const char* name) : w_(w.findChild<QWidget*>(QString::fromLatin1(name))) {
    if (!w_)
        throw AppError(err::ObjectRequired,
                       QStringLiteral("%1 penceresinde %2 yok").arg(w.codeName(), QString::fromLatin1(name)));
}

int FitPart::left() const { return toTwips(w_->x()); }
int FitPart::top() const { return toTwips(w_->y()); }
int FitPart::width() const { return toTwips(w_->width()); }
int FitPart::height() const { return toTwips(w_->height()); }
void FitPart::setWidth(int twips) { w_->resize(tw(checked(twips)), w_->height()); }
void FitPart::setHeight(int twips) { w_->resize(w_->width(), tw(checked(twips))); }
void FitPart::setLeft(int twips) { w_->move(tw(twips), w_->y()); }
void FitPart::setTop(int twips) { w_->move(w_->x(), tw(twips)); }

}  // namespace ui
