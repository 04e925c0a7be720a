/*
 * Converts between a transport type's number and its combo text, using one fixed list in which
 * type n stands at index n - 1.
 */
#include "core/transport.h"

namespace core {

const QStringList& transportTypes() {
    static const QStringList items{
        QStringLiteral("1 - Avrupa - İhracat"),
        QStringLiteral("2 - Avrupa - İthalat"),
        QStringLiteral("3 - Asya - İhracat"),
        QStringLiteral("4 - Asya - İthalat"),
        QStringLiteral("5 - Gümrük Bölg.Arasında Yapılan Millileşmemiş Taşıma"),
        QStringLiteral("6 - Üçüncü Ülke Taşımaları"),
        QStringLiteral("7 - Kombine Taşımalar"),
        QStringLiteral("8 - Transit Taşımalar"),
        QStringLiteral("9 - Boş Taşıma"),
    };
    return items;
}

// "5 - Gümrük..." is cut to "5 " and trimmed to "5"; two characters leave room for a two-digit
// number.
QString transportTypeNumber(const QString& comboText) { return comboText.trimmed().left(2).trimmed(); }

bool movesBetweenCustomsAreas(const QString& comboText) {
    const QString n = transportTypeNumber(comboText);
    return n == QLatin1String("5") || n == QLatin1String("7");
}

// The bounds must follow the list's length, since at() may not be called outside it.
QString transportTypeItem(int number) {
    return number >= 1 && number <= 9 ? transportTypes().at(number - 1) : QString();
}

}  // namespace core
