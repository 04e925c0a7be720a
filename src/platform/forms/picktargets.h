#pragma once
// Where a pick or a saved card goes back to. A picker or a card that another
// window opened holds a tag naming the caller's field ("SfrGnd" in the account
// list: the shipment's sender); the delivering window knows only its tag and
// the values it hands over, and the caller's subsystem registers what they fill
// where it registers its windows. So a master-data window serves any number of
// later callers without including one of them.
//
// One tag may mean two things in two windows (the account list's "SfrGnd" writes
// a picked title, the account card's adds a saved one to the field's list), so a
// target is registered under the delivering window's code name and the tag.
// Registering a pair again replaces its target: registration may run more than once.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace ui {

class FlexGrid;
class Form;

struct PickTarget {
    // The window the values go into when it is loaded; nullptr: the pick goes nowhere.
    std::function<Form*()> window;
    // Writes the values into that window. values: the picked row's cells (column 0
    // first) or the saved card's fields, as the delivering window documents them;
    // click: the pick came by a click (some targets come forward then).
    std::function<void(Form* window, const QStringList& values, bool click)> fill;
};

void registerPickTarget(const QString& source, const QString& tag, PickTarget target);
// The target of a tag in a delivering window; nullopt for an unknown tag.
std::optional<PickTarget> pickTarget(const QString& source, const QString& tag);

enum class Delivery {
    UnknownTag,   // nothing registered: the delivering window does what it does for any other tag
    NoWindow,     // the target window is not loaded: nothing written
    Delivered,
};
// Hands the values to the target of the tag.
Delivery deliverPick(const QString& source, const QString& tag, const QStringList& values, bool click = false);

// The cells of one grid row, column 0 first: what a picker hands over.
QStringList gridRowCells(const FlexGrid* grid, int row);

}  // namespace ui
