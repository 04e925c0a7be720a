#pragma once
// The mechanics of a list-and-picker window, for every picker of the system:
// a grid that lists the rows of one table, a disabled search box under it, and
// a requery callback that streams the rows matching a search text. The picker
// knows no table: the window names its columns, its requery and what a pick
// writes where.
//
//   class GOODSLIST : public ui::Form {
//       ...  // GRID1, TxtAra, TxtFrm placed; declare({..., .wheelPaging = true})
//       ui::Picker picker{GRID1, TxtAra, {{"Kod", 1000}, {"Adı", 2500}},
//           [](const QString& search, const ui::Picker::AddRow& add) {
//               store::eachGoods(core::companyDb(), search, [&](const Goods& g) { add({g.code, g.name}); });
//           },
//           [this](int row, ui::Picker::By by) { return pickInto(TxtFrm->text(), row, by); }};
//       void onLoad() override { picker.load(); }
//   };
//
// Keys that reach the grid build the search text: Enter first tries a pick,
// Backspace takes the last character off, a character of code 32 or above is
// added. A typed character or Backspace searches after a short pause in typing
// (a key within the pause starts it again, so only the last text is read);
// every other key that made no pick (Escape and other control keys too) runs
// the requery with the search text at once and refills the grid; no key closes
// the picker.
//
// A window whose rows are costly to read gives a paged read instead of a
// requery: the grid gets the first page, and the next page is read when the rows
// shown come within a page of the last one read (scrolling, paging, the wheel). An empty result leaves the header row and one empty row. Enter picks
// the current row, a click the clicked row, never the header row; a pick the
// window accepts closes the picker. A requery that fails keeps the rows the grid
// had (the failure goes on to the handler's trap). Wheel paging comes with the
// window's declaration (`.wheelPaging = true`); the grid sets the wheel step
// when it gets the focus, from its row `wheelStepRow`.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <functional>

#include "platform/db/db.h"
#include "platform/forms/flexgrid.h"
// What a pick writes into another subsystem's window goes by tag (picktargets.h).
#include "platform/forms/picktargets.h"

namespace ui {

class TextBox;

class Picker {
public:
    // Hands one row's cells (column 0 first) to the grid: add({a, b, c}).
    using AddRow = FlexGrid::RowSink;
    // Streams the rows matching the search text (every row for an empty one) into add.
    using Requery = std::function<void(const QString& search, const AddRow& add)>;
    // How a pick came: Enter on the current row or a click on a row.
    enum class By { Enter, Click };
    // Writes the data row into the caller; true when it did (the picker then
    // closes), false when the pick does not apply (an unknown caller, say).
    using Pick = std::function<bool(int row, By by)>;

    // One page of a paged read: hands at most `limit` rows of the search's list
    // that follow `cursor` (Empty: the start) to add, moves the cursor past them
    // and returns whether rows may follow.
    using PageRead = std::function<bool(const QString& search, QVariant& cursor, int limit, const AddRow& add)>;
    // A paged read over a list in the order of an integer key (db::eachPage),
    // made into a PageRead.
    using KeyPageRead = std::function<bool(const QString& search, db::KeyPage& page, const AddRow& add)>;
    static PageRead byKey(KeyPageRead read);

    Picker(FlexGrid* grid, TextBox* searchBox, QList<GridColumn> columns, Requery requery, Pick pick,
           int wheelStepRow = 0);
    Picker(FlexGrid* grid, TextBox* searchBox, QList<GridColumn> columns, PageRead pageRead, Pick pick,
           int wheelStepRow = 0);
    ~Picker();
    Picker(const Picker&) = delete;
    Picker& operator=(const Picker&) = delete;

    // The pause in typing a search waits for, for every picker (tests set 0: the
    // search then runs when the events of the keys typed have been handled).
    static void setTypingPause(int ms);
    // Rows per page of a paged read (at least the rows the grid shows).
    int pageSize() const;

    // The full list and an empty search text (the window's load).
    void load();
    // The grid refilled for the current search text.
    void requery();
    QString searchText() const { return search_; }
    // The search text set and the grid refilled for it.
    void setSearchText(const QString& text);

    FlexGrid* grid() const { return grid_; }

    // Runs after every refill of the grid (a search may run after its key's
    // handler, once the pause in typing is over).
    std::function<void()> onRequeried;

private:
    void keyPress(int& ascii);
    bool pick(int row, By by);
    void nextPage();

    FlexGrid* grid_;
    TextBox* searchBox_;
    QList<GridColumn> columns_;
    Requery requery_;
    PageRead pageRead_;
    Pick pick_;
    QString search_;
    QVariant cursor_;        // where the next page of a paged read starts
    bool more_ = false;      // whether a paged read may have rows after those shown
    QPointer<QTimer> timer_;
};

}  // namespace ui
