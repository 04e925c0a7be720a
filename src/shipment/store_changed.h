#pragma once
// The refusal of a shipment's "Kaydet" or "Sil" standing on a basis another
// workstation changed since the window loaded (or last saved) the shipment:
// it names the first part that reads otherwise, as the window shows it.
//
// Called after the refused write has rolled back: it reads the shipment's rows
// and postings as they stand, compares them with what the basis noted and
// writes nothing. In this order, the first difference named:
//  - the shipment gone whole: "Bu sefer ... silinmiş";
//  - a head field (the values every load line repeats): "Sefer ...
//    değiştirilmiş (Poz.No.)";
//  - a load line, trip expense or advance row, by its row in the window:
//    "2. yük satırı ... silinmiş", "... değiştirilmiş (Birim Fiyat)", a VAT or
//    payment added to an expense ("1. sefer masrafına ... KDV kaydı
//    eklenmiş"), a row another desk added ("Sefere ... yük satırı eklenmiş");
//  - a posting the window shows (a line's revenue, an expense with its VAT and
//    payment, an advance, a fuel line's purchase or issue): its row,
//    "silinmiş" when it is cancelled or gone, else "değiştirilmiş" (the field
//    of a posting is not known: its stamp is one digest);
//  - the rates ("USD Kuru", "EURO Kuru").
// When none of these reads otherwise (the basis did not hold the rows the
// save writes, or the change was undone before this read) it is the general
// core::ChangedElsewhereMessage.
#include <QHash>
#include <QString>
#include <QtGlobal>

namespace core { class Basis; }
namespace db { class Connection; }

namespace shipment::store {

// The rows the window shows, by the entry number each carries (a fuel line
// by its purchase and its issue): the grid row from 1. A row not found here is
// numbered as the loader orders the stored rows; a fuel line then is named
// without a number.
struct ShownRows {
    QHash<qint64, int> lines, expenses, advances, fuel;
};

enum class RefusedAct { Save, Delete };

// The message: "<part> başka bir iş istasyonunda <what>. Kayıt yapılmadı;
// lütfen seferi yeniden açınız." ("Silme yapılmadı" for a delete), or the
// general message when nothing reads otherwise.
QString changedElsewhereMessage(db::Connection& c, const core::Basis& shown, qint64 number, RefusedAct act,
                                const ShownRows& rows = {});

}  // namespace shipment::store
