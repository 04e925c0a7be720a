/*
 * Turns keys and clicks on a grid into searches and picks. Typed characters build search_ and
 * start a timer that runs requery after a pause; requery fills the grid through the plain or the
 * paged read, and for the latter keeps cursor_ and more_ for nextPage. An accepted pick unloads
 * the grid's form. The callbacks set on the grid hold the picker's address, so the picker must
 * outlive their use.
 */
#include "platform/forms/picker.h"

#include <algorithm>

#include "platform/forms/trap.h"

#include "platform/forms/basics.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace ui {

namespace {
int gTypingPause = 200;
}

void Picker::setTypingPause(int ms) { gTypingPause = std::max(0, ms); }

Picker::Picker(FlexGrid* grid, TextBox* searchBox, QList<GridColumn> columns, Requery requery, Pick pick,
               int wheelStepRow)
    : grid_(grid), searchBox_(searchBox), columns_(std::move(columns)), requery_(std::move(requery)),
      pick_(std::move(pick)) {
    searchBox_->setEnabled(false);
    grid_->setWheelStepRow(wheelStepRow);
    grid_->onKeyPress = [this](int& ascii) { keyPress(ascii); };
    // Written this->pick because the bare name would mean the constructor's parameter.
    grid_->onClick = [this] { this->pick(grid_->MouseRow(), By::Click); };
    timer_ = new QTimer(grid_);
    timer_->setSingleShot(true);
    QObject::connect(timer_, &QTimer::timeout, grid_, [this] { trap([this] { this->requery(); }); });
}

Picker::Picker(FlexGrid* grid, TextBox* searchBox, QList<GridColumn> columns, PageRead pageRead, Pick pick,
               int wheelStepRow)
    : Picker(grid, searchBox, std::move(columns), Requery(), std::move(pick), wheelStepRow) {
    // Once set, this makes requery take the paged branch, so the empty Requery is never called.
    pageRead_ = std::move(pageRead);
    grid_->onNearEnd = [this] { nextPage(); };
}

Picker::PageRead Picker::byKey(KeyPageRead read) {
    return [read = std::move(read)](const QString& search, QVariant& cursor, int limit, const AddRow& add) {
        // An empty cursor converts to 0, so the first page starts from key 0.
        db::KeyPage page{cursor.toLongLong(), limit};
        const bool more = read(search, page, add);
        cursor = page.after;
        return more;
    };
}

// Already null if the grid, the timer's parent, was destroyed first.
Picker::~Picker() { delete timer_.data(); }

// 20 rows shown give 50, 40 give 80.
int Picker::pageSize() const { return std::max(50, 2 * grid_->pageRows()); }

void Picker::load() {
    search_.clear();
    searchBox_->setText(search_);
    requery();
}

void Picker::setSearchText(const QString& text) {
    search_ = text;
    searchBox_->setText(search_);
    requery();
}

void Picker::requery() {
    // Drops a search still waiting, which this refill makes needless.
    timer_->stop();
    grid_->setColumns(columns_);
    // A read that fails half-way leaves the list as it was (the grid's fill).
    if (pageRead_) {
        QVariant cursor;
        bool more = false;
        if (!grid_->fill([&](const FlexGrid::RowSink& add) { more = pageRead_(search_, cursor, pageSize(), add); }))
            return;
        cursor_ = cursor;
        more_ = more;
    } else {
        // A read ended early: by Esc (the rows it had) or by the next search.
        if (!grid_->fill([&](const FlexGrid::RowSink& add) { requery_(search_, add); })) return;
    }
    // Only the header is there; row 1 must exist to be made current.
    if (grid_->Rows() == 1) grid_->setRows(2);
    grid_->setRow(1);
    grid_->setTopRow(1);
    if (onRequeried) onRequeried();
}

void Picker::nextPage() {
    if (!pageRead_ || !more_) return;
    // The read moves a copy, so if the append throws, cursor_ still marks where this page starts.
    QVariant cursor = cursor_;
    bool more = false;
    grid_->append([&](const FlexGrid::RowSink& add) { more = pageRead_(search_, cursor, pageSize(), add); });
    cursor_ = cursor;
    more_ = more;
}

bool Picker::pick(int row, By by) {
    if (row < 1 || row >= grid_->Rows()) return false;   // the header row is never picked
    if (!pick_(row, by)) return false;
    if (Form* f = grid_->form()) f->unload();
    return true;
}

void Picker::keyPress(int& ascii) {
    const int key = ascii;
    ascii = 0;   // the grid itself does nothing with typed characters
    // Enter picks from the list of the text typed, even within the pause.
    if (key == key::Return && timer_->isActive()) requery();
    if (key == key::Return && pick(grid_->Row(), By::Enter)) return;
    if (key == key::Back) {
        if (!search_.isEmpty()) search_.chop(1);
    } else if (key >= key::Space) {
        search_ += QChar(char16_t(key));
    }
    searchBox_->setText(search_);
    // With the 200 ms pause, "a" and then "b" 100 ms later make one search, for "ab".
    if (key == key::Back || key >= key::Space)
        timer_->start(gTypingPause);
    else
        requery();
}

}  // namespace ui
