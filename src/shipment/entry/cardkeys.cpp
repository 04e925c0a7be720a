/*
 * Keeps, beside each grid row, the card keys its cells were filled with, so a title shared by
 * several cards still leads to the card chosen. Model signals keep the key lists in step with the
 * grids, while boxToCell and cellToBox carry a key between editor box and row. A key is believed
 * only while its stored title equals the text shown; otherwise cardOfBox and cardOfCell look the
 * title up among the live cards, and several matches give a message instead of a key.
 */
#include "shipment/entry/cardkeys.h"

#include <QAbstractItemModel>

#include "core/context.h"
#include "masterdata/accounts/CKARTLIST.h"
#include "masterdata/accounts/heldbox.h"
#include "masterdata/accounts/store.h"
#include "platform/forms/forms.h"
#include "platform/forms/combobox.h"
#include "platform/forms/flexgrid.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/store_cards.h"

namespace shipment::entry::cardkeys {

namespace {

using Rows = QList<shipment::save::RowCards>;

// Null for a grid other than these four. Only cardOfCell tests for that; the other callers must
// pass one of the four.
Rows* rowsOf(SEFERTANIM& w, const ui::FlexGrid* grid) {
    if (grid == w.GRID1) return &w.ShownNames.lineCards;
    if (grid == w.GRID2) return &w.ShownNames.expenseCards;
    if (grid == w.GRID3) return &w.ShownNames.advanceCards;
    if (grid == w.GRID4) return &w.ShownNames.fuelCards;
    return nullptr;
}

// The grid is the context of each connection, so they end with it; the window is captured by
// reference and must live as long.
void follow(SEFERTANIM& w, ui::FlexGrid* grid) {
    QAbstractItemModel* model = grid->model();
    // Model row r is grid row r + 1, the held rows' index r.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, grid, [&w, grid](const QModelIndex&, int first, int last) {
        Rows* rows = rowsOf(w, grid);
        // The list may be shorter than the grid, since rows past its end hold no keys; an
        // insertion there shifts nothing.
        if (first >= rows->size()) return;
        for (int i = first; i <= last; ++i) rows->insert(i, shipment::save::RowCards());
    });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, grid, [&w, grid](const QModelIndex&, int first, int last) {
        Rows* rows = rowsOf(w, grid);
        if (first >= rows->size()) return;
        // Clamped to the held rows: with 3 held and model rows 1 to 4 removed, min(4, 2) - 1 + 1 =
        // 2 entries go.
        rows->remove(first, std::min(last, int(rows->size()) - 1) - first + 1);
    });
    // Rows put in another order or replaced: no key is known to stay with its row.
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, [&w, grid] { rowsOf(w, grid)->clear(); });
    QObject::connect(model, &QAbstractItemModel::layoutChanged, grid, [&w, grid] { rowsOf(w, grid)->clear(); });
    QObject::connect(model, &QAbstractItemModel::dataChanged, grid,
                     [&w, grid](const QModelIndex& from, const QModelIndex& to) {
                         Rows* rows = rowsOf(w, grid);
                         for (int r = from.row(); r <= to.row() && r < rows->size(); ++r) {
                             shipment::save::RowCards& cards = (*rows)[r];
                             for (auto it = cards.begin(); it != cards.end();) {
                                 const bool within = it.key() >= from.column() && it.key() <= to.column();
                                 // Compared by text, so rewriting a cell with the same title keeps
                                 // its key.
                                 if (within && grid->TextMatrix(r + 1, it.key()) != it->title)
                                     it = cards.erase(it);
                                 else
                                     ++it;
                             }
                         }
                     });
}

}  // namespace

// A second call would connect the handlers twice, and one inserted row would then push the keys
// down by two.
void followRows(SEFERTANIM& w) {
    for (ui::FlexGrid* grid : {w.GRID1, w.GRID2, w.GRID3, w.GRID4}) follow(w, grid);
}

void holdInBox(ui::ComboBox* box, const QString& title, const QString& id) { accounts::heldbox::hold(box, title, id); }

std::optional<QString> heldInBox(const ui::ComboBox* box) { return accounts::heldbox::held(box); }

// Call it after the cell is written: the title stored with the key is read back from the cell.
// `row` counts from 1, and the list grows as needed: for row 4 with one row held, three empty
// entries are appended.
void boxToCell(SEFERTANIM& w, ui::FlexGrid* grid, int row, int column, const ui::ComboBox* box) {
    Rows* rows = rowsOf(w, grid);
    const std::optional<QString> id = heldInBox(box);
    if (!id) {
        // Needed even when the text is unchanged: the same title typed anew fires no erasure in
        // follow, and the old key would stay.
        if (row - 1 < rows->size()) (*rows)[row - 1].remove(column);
        return;
    }
    while (rows->size() < row) rows->append(shipment::save::RowCards());
    (*rows)[row - 1].insert(column, shipment::save::HeldCard{grid->TextMatrix(row, column), *id});
}

// Set the box's text before calling, as the key passes over only when box and cell show the same
// title.
void cellToBox(SEFERTANIM& w, const ui::FlexGrid* grid, int row, int column, ui::ComboBox* box) {
    const Rows* rows = rowsOf(w, grid);
    const QString shown = grid->TextMatrix(row, column);
    if (row - 1 < rows->size())
        if (const auto held = (*rows)[row - 1].constFind(column);
            held != (*rows)[row - 1].cend() && held->title == shown && box->text() == shown) {
            holdInBox(box, shown, held->id);
            return;
        }
    // Replaces what the box held from an earlier pick, which could otherwise count for this row if
    // both titles are alike.
    holdInBox(box, QString(), QString());
}

namespace {

// No match leaves both fields unset, one match gives the id, and several give only the message.
NamedCard cardOfTitle(const QString& title, const QString& where) {
    NamedCard out;
    if (title.trimmed().isEmpty()) return out;
    db::Connection& c = core::companyDb();
    std::vector<shipment::store::NamedCard> cards = shipment::store::liveCardsTitled(c, title.trimmed(), false);
    if (cards.size() == 1) out.id = cards.front().account.id;
    if (cards.size() > 1) {
        std::vector<accounts::store::TitledCard> titled;
        for (const shipment::store::NamedCard& card : cards) titled.push_back({card.account, card.code});
        out.sharedTitle = accounts::store::sharedTitleRefusal(title, titled, where);
    }
    return out;
}

}  // namespace

NamedCard cardOfBox(const ui::ComboBox* box, const QString& where) {
    if (const auto held = heldInBox(box)) return NamedCard{held, QString()};
    return cardOfTitle(box->text(), where);
}

// A row below 1, a grid without key lists or an empty held id falls back to the title lookup.
NamedCard cardOfCell(SEFERTANIM& w, const ui::FlexGrid* grid, int row, int column, const QString& where) {
    const Rows* rows = rowsOf(w, grid);
    const QString shown = grid->TextMatrix(row, column);
    if (rows && row >= 1 && row - 1 < rows->size())
        if (const auto held = (*rows)[row - 1].constFind(column);
            held != (*rows)[row - 1].cend() && held->title == shown && !held->id.isEmpty())
            return NamedCard{held->id, QString()};
    return cardOfTitle(shown, where);
}

bool needsChoice(const ui::ComboBox* box) {
    const QString title = box->text();
    if (title.trimmed().isEmpty() || heldInBox(box)) return false;
    return shipment::store::liveCardsTitled(core::companyDb(), title, false).size() > 1;
}

void chooseCard(const ui::ComboBox* box, const QString& tag) {
    CKARTLIST* picker = ui::forms().show<CKARTLIST>();
    if (!picker) return;
    picker->setCallerTag(tag);
    picker->GRID1->setFocus(Qt::OtherFocusReason);
    picker->chooseAmong(box->text().trimmed());
}

}  // namespace shipment::entry::cardkeys
