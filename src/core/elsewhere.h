#pragma once
// What the clerk is told when a record he holds on screen was changed or
// deleted at another workstation: one spelling for every window, in the
// Title Case of the program's other refusals.
//
//   core::changedElsewhere(u"Bu Kart", u"Ünvanı", core::Undone::Save, core::reopen(u"Kartı"))
//     "Bu Kart Başka Bir İş İstasyonunda Değiştirilmiş (Ünvanı). Kayıt Yapılmadı. Lütfen Kartı Yeniden Açınız."
//   core::deletedElsewhere(u"Bu Kart", core::Undone::Delete, {})
//     "Bu Kart Başka Bir İş İstasyonunda Silinmiş. Silme İşlemi Yapılmadı."
//   core::elsewhere(u"2. Yük Satırı", u"F-77 No.lu Faturaya Kaydedilmiş", core::Undone::Save, ...)
//     "2. Yük Satırı Başka Bir İş İstasyonunda F-77 No.lu Faturaya Kaydedilmiş. Kayıt Yapılmadı. ..."
//
// `part` names what the clerk sees ("Bu Fiş", "3. Yük Satırı"); `field` the
// label of the box or column that reads otherwise, "" when none can be named;
// `todo` the one thing the clerk can do, "" when there is nothing to do.
#include <QString>

namespace core {

// What did not happen: the save or the delete.
enum class Undone { Save, Delete };

// "<part> Başka Bir İş İstasyonunda <what>. <undone> <todo>"
QString elsewhere(const QString& part, const QString& what, Undone undone, const QString& todo);
// "<part> Başka Bir İş İstasyonunda Değiştirilmiş[ (<field>)]. <undone> <todo>"
QString changedElsewhere(const QString& part, const QString& field, Undone undone, const QString& todo);
// "<part> Başka Bir İş İstasyonunda Silinmiş. <undone> <todo>"
QString deletedElsewhere(const QString& part, Undone undone, const QString& todo);

// "<part> Başka Bir İş İstasyonunda Silinmiş. Ekrandaki Bilgiler Yeni Kayıt Olarak Kaydedildi."
// (a save that stores a record deleted elsewhere anew, keeping the clerk's work)
QString storedAnew(const QString& part);
// "<part> Başka Bir İş İstasyonunda Silinmiş." (a record chosen in a list that is gone:
// nothing was undone)
QString goneElsewhere(const QString& part);

// "Kayıt Yapılmadı." / "Silme İşlemi Yapılmadı."
QString undoneText(Undone undone);
// "Lütfen <what> Yeniden Açınız." (what in the accusative: "Kaydı", "Fişi", "Seferi")
QString reopen(const QString& what);
// For a record that is gone: "Lütfen Kaydı \"Yeni\" İle Yeniden Giriniz."
QString enterAnew();

}  // namespace core
