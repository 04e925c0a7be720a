#include "platform/forms/picker.h"

#include <vector>

#include "platform/forms/basics.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace ui {

Picker::Picker(FlexGrid* grid, TextBox* searchBox, QList<GridColumn> columns, Requery requery, Pick pick,
               int wheelStepRow)
    : grid_(grid), searchBox_(searchBox), columns_(std::move(columns)), requery_(std::move(requery)),
      pick_(std::move(pick)) {
    searchBox_->setEnabled(false);
    grid_->setWheelStepRow(wheelStepRow);
    grid_->onKeyPress = [this](int& ascii) { keyPress(ascii); };
    grid_->onClick = [this] { this->pick(grid_->MouseRow(), By::Click); };
}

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
    // The rows are read in full before the grid changes, so a read that fails
    // half-way leaves the list as it was.
    std::vector<QStringList> rows;
    requery_(search_, [&rows](const QStringList& cells) { rows.push_back(cells); });
    grid_->setRows(1);
    grid_->setColumns(columns_);
    grid_->setRows(1 + std::max<int>(1, int(rows.size())));
    const int cols = grid_->Cols();
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < cols && c < rows[r].size(); ++c) grid_->setTextMatrix(r + 1, c, rows[r][c]);
    grid_->setRow(1);
    grid_->setTopRow(1);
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
    if (key == key::Return && pick(grid_->Row(), By::Enter)) return;
    if (key == key::Back) {
        if (!search_.isEmpty()) search_.chop(1);
    } else if (key >= key::Space) {
        search_ += QChar(char16_t(key));
    }
    searchBox_->setText(search_);
    requery();
}

}  // namespace ui
