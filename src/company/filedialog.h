#pragma once
// The common file dialog of a window. It remembers the file name last chosen
// in it, so the next opening starts there; other windows may set that name.
#include <QString>
#include <functional>

class QWidget;

namespace company {

class FileDialog {
public:
    QString FileName;
    QString DialogTitle;
    QString Filter;   // "Bitmap Resim Dosyaları | *.bmp", or several patterns: "... | *.xlsx *.xls"

    // The filter as the dialog shows it: "Name | *.a *.b" becomes "Name (*.a *.b)".
    QString dialogFilter() const;

    // Shows the open-file dialog. Returns the path chosen (which FileName then
    // holds), or the empty text when the user cancelled (FileName unchanged).
    QString ShowOpen(QWidget* parent);

    // Tests answer the dialog instead of a person; an empty function restores it.
    using Chooser = std::function<QString(const FileDialog&)>;
    static void setChooser(Chooser chooser);
};

// The filter of the template choosers: every workbook kind the template save
// takes (the shipped templates are xlsx), under the caption the choosers have
// always shown.
QString templateFilter();

}  // namespace company
