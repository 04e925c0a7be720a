#pragma once
// What a card that loads a stored record and writes it back stands on, and the
// refusal its save gives when another workstation deleted or changed that
// record meanwhile. The card's store notes the record's rows in a core::Basis
// inside the read snapshot of its load (one small function per record kind);
// the save, first inside its write transaction, calls require(): nothing is
// written when it throws, and the window shows the refusal and keeps what the
// clerk typed.
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

#include "core/basis.h"

namespace db { class Connection; }

namespace cardbasis {

// A group of a card's rows whose text columns digest Null and "" alike: the
// card shows both as an empty box and writes "", so a record an earlier build
// left with Nulls and saved unchanged elsewhere reads as it did.
core::RowGroup emptyTextsAlike(core::RowGroup group, const QStringList& textColumns);

// The refusals: the record is gone, or one part of it reads otherwise.
inline const QString DeletedMessage =
    QStringLiteral("Bu kayıt başka bir iş istasyonunda silinmiş. Lütfen kaydı yeniden açınız.");
QString changedMessage(const QString& part = {});

// One group of rows the card stands on, with the name the refusal gives it
// ("" for the record itself, "Yetkiler" for a user's rights, ...).
struct Part {
    core::RowGroup group;
    QVariant key;
    QString what = {};
};

// Throws core::PostingRefused unless the basis holds every part and each still
// reads as noted: DeletedMessage when `stands` says the record is no longer
// there (asked first), else changedMessage naming the first part
// that changed. `field` names the box the window focuses.
void require(db::Connection& c, const core::Basis& basis, const QList<Part>& parts,
             const std::function<bool()>& stands, const QString& field = {});

}  // namespace cardbasis
