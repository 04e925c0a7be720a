#pragma once
// The refusal of a shipment's "Kaydet" or "Sil" standing on a basis another
// workstation changed since the window loaded (or last saved) the shipment:
// it names the first part that reads otherwise, as the window shows it.
//
// Called after the refused write has rolled back: it reads the shipment's rows
// and postings as they stand, compares them with what the basis noted and
// writes nothing. In this order, the first difference named, in the
// program's one wording (core::elsewhere) with the part in Title Case:
//  - the shipment gone whole: "Bu Sefer ... Silinmiş";
//  - a head field (the values every load line repeats): "Sefer ...
//    Değiştirilmiş (Poz.No.)";
//  - a load line, trip expense or advance row, by its row in the window:
//    "2. Yük Satırı ... Silinmiş", "... Değiştirilmiş (Birim Fiyat)", a VAT or
//    payment added to an expense ("1. Sefer Masrafına ... KDV Kaydı
//    Eklenmiş"), a row another desk added ("Sefere ... Yük Satırı Eklenmiş");
//  - a posting the window shows (a line's revenue, an expense with its VAT and
//    payment, an advance, a fuel line's purchase or issue): its row,
//    "Silinmiş" when it is cancelled or gone, else "Değiştirilmiş" (the field
//    of a posting is not known: its stamp is one digest);
//  - the rates ("USD Kuru", "EURO Kuru").
// When none of these reads otherwise (the basis did not hold the rows the
// save writes, or the change was undone before this read) it is the general
// core::ChangedElsewhereMessage.
#include <QHash>
#include <QString>
#include <QtGlobal>
#include <optional>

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

// The message: "<part> Başka Bir İş İstasyonunda <what>. Kayıt Yapılmadı.
// Lütfen Seferi Yeniden Açınız." ("Silme İşlemi Yapılmadı." for a delete), or
// the general message when nothing reads otherwise. A shipment gone whole
// cannot be opened again: a save says to enter it anew with "Yeni", a delete
// says nothing more.
QString changedElsewhereMessage(db::Connection& c, const core::Basis& shown, qint64 number, RefusedAct act,
                                const ShownRows& rows = {});

// Beside its load lines: the first part of the shipment other than the load
// lines and their postings (trip expenses with their VAT and payments,
// advances, fuel lines, rates) that reads otherwise than the basis noted,
// told as a refused delete ending with `todo`; nullopt when all of it reads
// as noted. For a shipment whose every load line went elsewhere.
std::optional<QString> changedBesideLines(db::Connection& c, const core::Basis& shown, qint64 number,
                                          const QString& todo);

}  // namespace shipment::store
