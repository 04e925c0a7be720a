#pragma once
// What later subsystems hold of a master record. A card's delete (or a change
// of its key) asks whether any subsystem's rows still carry the record; the
// master-data store asks here, and each subsystem that carries master records
// registers its checks where it registers its windows (the shipment's in
// shipment/references.cpp). So an invoice line carrying an account or a voucher
// carrying a vehicle joins the refusal without a change to master data.
//
// Registration runs at the program's start and in the test executables, before
// any store is used; a subsystem registers each of its checks once.
#include <QString>
#include <QVariant>
#include <functional>

namespace db { class Connection; }

namespace core {

// The kinds of master record another subsystem may carry.
enum class MasterRecord { Vehicle, Driver, Account, Goods, ExpenseType, Item, Carnet };

// Whether rows of one subsystem carry the record of that key (a vehicle's or a
// driver's ID, an account's MID1, a goods code, an expense type's code, ...).
// Runs on the caller's connection, inside its transaction.
using ReferenceCheck = std::function<bool(db::Connection& c, const QVariant& key)>;

void registerReferenceCheck(MasterRecord kind, ReferenceCheck check);

// Whether any registered check of that kind finds the record in use; false when none does (or none is registered).
bool isReferenced(db::Connection& c, MasterRecord kind, const QVariant& key);

// An account got its first delivery address: a subsystem whose rows wait for
// one gives it to them (the shipment's load lines that never had an address).
// Runs inside the caller's transaction.
using FirstAddressHandler = std::function<void(db::Connection& c, const QString& mid1, qint64 addressId)>;

void registerFirstAddressHandler(FirstAddressHandler handler);
void firstAddressMade(db::Connection& c, const QString& mid1, qint64 addressId);

}  // namespace core
