/*
 * Asks for a file through Qt's open dialog, or through the chooser function when one is set. Both
 * answers are handled alike: an empty path keeps the remembered name.
 */
#include "company/filedialog.h"

#include <QFileDialog>

namespace company {

namespace {
// One chooser is shared by all dialogs of the process and is created on first use.
FileDialog::Chooser& chooser()
{
    static FileDialog::Chooser c;
    return c;
}
}  // namespace

QString FileDialog::dialogFilter() const
{
    const int bar = Filter.indexOf(u'|');
    if (bar < 0)
        return Filter;
    return Filter.left(bar).trimmed() + QStringLiteral(" (") + Filter.mid(bar + 1).simplified() + u')';
}

QString templateFilter() { return QStringLiteral("Bitmap Resim Dosyaları | *.xlsx *.xls *.ods"); }

void FileDialog::setChooser(Chooser c) { chooser() = std::move(c); }

QString FileDialog::ShowOpen(QWidget* parent)
{
    QString chosen;
    if (chooser()) {
        chosen = chooser()(*this);
    } else {
        chosen = QFileDialog::getOpenFileName(parent, DialogTitle, FileName, dialogFilter());
    }
    if (!chosen.isEmpty())
        FileName = chosen;
    return chosen;
}

}  // namespace company
