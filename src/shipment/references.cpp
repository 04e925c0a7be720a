/*
 * Connects core's master-record checks to the shipment store: each lambda converts the generic key
 * to the type its store query takes, and one more handler passes an account's first address on.
 */
#include "shipment/references.h"

#include "core/references.h"
#include "shipment/store_references.h"

namespace shipment {

void registerShipmentReferences() {
    // A function-local static is initialised on the first call only, so later calls add no second
    // set of checks.
    static const bool registered = [] {
        using core::MasterRecord;
        // Vehicle and expense type keys go in as numbers, where an unconvertible key becomes 0;
        // goods and account keys go in as text.
        core::registerReferenceCheck(MasterRecord::Vehicle, [](db::Connection& c, const QVariant& key) {
            return store::vehicleInUse(c, key.toLongLong());
        });
        core::registerReferenceCheck(MasterRecord::Goods, [](db::Connection& c, const QVariant& key) {
            return store::goodsInUse(c, key.toString());
        });
        core::registerReferenceCheck(MasterRecord::ExpenseType, [](db::Connection& c, const QVariant& key) {
            return store::expenseTypeInUse(c, key.toLongLong());
        });
        core::registerReferenceCheck(MasterRecord::Account, [](db::Connection& c, const QVariant& key) {
            return store::accountInShipments(c, key.toString());
        });
        core::registerFirstAddressHandler([](db::Connection& c, const QString& mid1, qint64 addressId) {
            store::fillMissingAddresses(c, mid1, addressId);
        });
        return true;
    }();
    (void)registered;
}

}  // namespace shipment
