#pragma once
// The module rights of one user in a flex grid: 37 rows (header, 7 group
// headings, 29 modules) with a read and a write mark per row, loaded from and
// written into the record the user save stores.
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>

#include "session/store.h"

namespace ui { class FlexGrid; }

namespace session {

struct ModuleRow {
    const char* heading;   // group heading, or nullptr on a module row
    const char* code;      // module code (SECRET.FORMADI), or nullptr on a heading
    const char* caption;
};

// Rows 1..36 of the grid, in order.
extern const ModuleRow RightsGridRows[36];
// The module codes of those rows, in order (the rows the grid shows and writes).
QStringList rightsGridModules();

class RightsGrid {
public:
    static constexpr int ReadCol = 1, WriteCol = 2, CaptionCol = 3;
    static constexpr int RowCount = 37;
    static constexpr int ShownRowTwips = 285;

    // granted and notGranted are the pictures of the marks.
    RightsGrid(ui::FlexGrid* grid, const QPixmap& granted, const QPixmap& notGranted);

    void build();
    void grantAll();
    void setColumn(int col, bool granted);
    bool isGranted(int row, int col) const;
    void setMark(int row, int col, bool granted);

    // A click on a mark cell (column 1 or 2 of the current cell) flips it.
    void markClick();
    // A click on a heading's caption cell hides or shows the rows of its group.
    void headingClick();

    // The marks of a user's rights rows (a module without a row: no marks).
    void showRights(const QHash<QString, store::ModuleRight>& rights);
    // The marks of every listed module, as the user save stores them.
    QList<store::UserRights> rights() const;

private:
    ui::FlexGrid* grid_;
    QPixmap granted_, notGranted_;
};

}  // namespace session
