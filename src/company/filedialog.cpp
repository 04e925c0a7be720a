#include "company/filedialog.h"

#include <QFileDialog>

namespace company {

namespace {
FileDialog::Chooser& chooser()
{
    static FileDialog::Chooser c;
    return c;
}
}  // namespace

void FileDialog::setChooser(Chooser c) { chooser() = std::move(c); }

QString FileDialog::ShowOpen(QWidget* parent)
{
    QString chosen;
    if (chooser()) {
        chosen = chooser()(*this);
    } else {
        // "Name | *.ext" becomes Qt's "Name (*.ext)".
        QString filter = Filter;
        const int bar = filter.indexOf(u'|');
        if (bar >= 0)
            filter = filter.left(bar).trimmed() + QStringLiteral(" (") + filter.mid(bar + 1).trimmed() + u')';
        chosen = QFileDialog::getOpenFileName(parent, DialogTitle, FileName, filter);
    }
    if (!chosen.isEmpty())
        FileName = chosen;
    return chosen;
}

}  // namespace company
