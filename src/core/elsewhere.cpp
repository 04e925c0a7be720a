/*
 * Builds the Turkish messages about records changed or deleted at another workstation. The changed
 * and deleted forms only choose the middle words and pass through one function, which adds the
 * outcome and the advice; the two messages that report no undone action are whole sentences of
 * their own.
 */
#include "core/elsewhere.h"

namespace core {

QString undoneText(Undone undone)
{
    return undone == Undone::Save ? QStringLiteral("Kayıt Yapılmadı.") : QStringLiteral("Silme İşlemi Yapılmadı.");
}

QString elsewhere(const QString& part, const QString& what, Undone undone, const QString& todo)
{
    // One arg() call fills the three places in a single pass, so a %1 inside part or what stays
    // plain text.
    QString text = QStringLiteral("%1 Başka Bir İş İstasyonunda %2. %3").arg(part, what, undoneText(undone));
    if (!todo.isEmpty()) text += QLatin1Char(' ') + todo;
    return text;
}

QString changedElsewhere(const QString& part, const QString& field, Undone undone, const QString& todo)
{
    const QString what = field.isEmpty() ? QStringLiteral("Değiştirilmiş")
                                         : QStringLiteral("Değiştirilmiş (%1)").arg(field);
    return elsewhere(part, what, undone, todo);
}

QString deletedElsewhere(const QString& part, Undone undone, const QString& todo)
{
    return elsewhere(part, QStringLiteral("Silinmiş"), undone, todo);
}

QString storedAnew(const QString& part)
{
    return QStringLiteral("%1 Başka Bir İş İstasyonunda Silinmiş. Ekrandaki Bilgiler Yeni Kayıt Olarak Kaydedildi.").arg(part);
}

QString goneElsewhere(const QString& part)
{
    return QStringLiteral("%1 Başka Bir İş İstasyonunda Silinmiş.").arg(part);
}

QString reopen(const QString& what)
{
    return QStringLiteral("Lütfen %1 Yeniden Açınız.").arg(what);
}

QString enterAnew()
{
    return QStringLiteral("Lütfen Kaydı \"Yeni\" İle Yeniden Giriniz.");
}

}  // namespace core
