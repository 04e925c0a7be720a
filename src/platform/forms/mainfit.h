#pragma once
// Fitting a large child window to the main window's current outer size: the
// window placed at 30, 30 twips and sized from the main window, then named
// controls measured and moved in twips. A size that would come out negative
// is an invalid procedure call (5), so the step stops where it is.
class QWidget;

namespace ui {

class Form;

// The main window's outer size in twips (0 without a main window).
int mainWidthTwips();
int mainHeightTwips();

// Places the window at 30, 30 and gives it the main window's outer size less these twips.
void placeInMain(Form& w, int widthLess, int heightLess);

// A list window: placed as above (width less 250), its GRID1 as wide as the
// window less 500 and as high as the window less gridHeightLess, and its
// Frame1 (when frameToo) as wide as the grid.
void fitGridWindow(Form& w, int heightLess, int gridHeightLess, bool frameToo);

// One named control of a window, measured and moved in twips; a window without
// a control of that name is an object-required error (424).
class FitPart {
public:
    FitPart(Form& w, const char* name);
    int left() const;
    int top() const;
    int width() const;
    int height() const;
    void setWidth(int twips);
    void setHeight(int twips);
    void setLeft(int twips);
    void setTop(int twips);

private:
    QWidget* w_;
};

}  // namespace ui
