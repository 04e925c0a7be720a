/*
 * Keeps callbacks that subsystems register in process-wide lists and runs them, in the order
 * added, when master data asks about a key or reports a first address.
 */
#include "core/references.h"

#include <map>
#include <vector>

namespace core {

namespace {

std::map<MasterRecord, std::vector<ReferenceCheck>>& referenceChecks() {
    // Built on first call, so a registration made during static initialization still finds it
    // constructed.
    static std::map<MasterRecord, std::vector<ReferenceCheck>> checks;
    return checks;
}

std::vector<FirstAddressHandler>& firstAddressHandlers() {
    static std::vector<FirstAddressHandler> handlers;
    return handlers;
}

}  // namespace

void registerReferenceCheck(MasterRecord kind, ReferenceCheck check) {
    referenceChecks()[kind].push_back(std::move(check));
}

bool isReferenced(db::Connection& c, MasterRecord kind, const QVariant& key) {
    // Unlike operator[], find() adds no empty entry for an unregistered kind.
    const auto it = referenceChecks().find(kind);
    if (it == referenceChecks().end()) return false;
    // The first true ends the loop, so later checks may not run.
    for (const ReferenceCheck& check : it->second)
        if (check(c, key)) return true;
    return false;
}

void registerFirstAddressHandler(FirstAddressHandler handler) {
    firstAddressHandlers().push_back(std::move(handler));
}

void firstAddressMade(db::Connection& c, const QString& mid1, qint64 addressId) {
    // No early stop here, but a handler that throws keeps the later ones from running.
    for (const FirstAddressHandler& handler : firstAddressHandlers()) handler(c, mid1, addressId);
}

}  // namespace core
