#pragma once
// The common file dialog of a window. It remembers the file name last chosen
// in it, as the original control did; other windows may set that name.
#include <QString>
#include <functional>

class QWidget;

namespace company {

class FileDialog {
public:
    QString FileName;
    QString DialogTitle;
    QString Filter;   // "Bitmap Resim Dosyaları | *.bmp"

    // Shows the open-file dialog. Returns the path chosen (which FileName then
    // holds), or the empty text when the user cancelled (FileName unchanged).
    QString ShowOpen(QWidget* parent);

    // Tests answer the dialog instead of a person; an empty function restores it.
    using Chooser = std::function<QString(const FileDialog&)>;
    static void setChooser(Chooser chooser);
};

}  // namespace company
