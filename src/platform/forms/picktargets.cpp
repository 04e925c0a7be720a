/*
 * Keeps a program-wide table from a delivering window and tag to the callbacks that receive its
 * values, filled by registerPickTarget and read by deliverPick.
 */
#include "platform/forms/picktargets.h"

#include <map>
#include <utility>

#include "platform/forms/flexgrid.h"

namespace ui {

namespace {

std::map<std::pair<QString, QString>, PickTarget>& pickTargets() {
    // A local static, so targets can be registered even during static initialisation.
    static std::map<std::pair<QString, QString>, PickTarget> targets;
    return targets;
}

}  // namespace

void registerPickTarget(const QString& source, const QString& tag, PickTarget target) {
    pickTargets()[{source, tag}] = std::move(target);
}

std::optional<PickTarget> pickTarget(const QString& source, const QString& tag) {
    const auto it = pickTargets().find({source, tag});
    if (it == pickTargets().end()) return std::nullopt;
    // A copy, so registering the pair again, even from within fill, does not disturb a delivery
    // under way.
    return it->second;
}

Delivery deliverPick(const QString& source, const QString& tag, const QStringList& values, bool click) {
    const std::optional<PickTarget> target = pickTarget(source, tag);
    if (!target) return Delivery::UnknownTag;
    // Asked anew at each delivery, since the window may have come or gone.
    Form* window = target->window();
    if (!window) return Delivery::NoWindow;
    target->fill(window, values, click);
    return Delivery::Delivered;
}

QStringList gridRowCells(const FlexGrid* grid, int row) {
    QStringList cells;
    for (int col = 0; col < grid->Cols(); ++col) cells << grid->TextMatrix(row, col);
    return cells;
}

}  // namespace ui
