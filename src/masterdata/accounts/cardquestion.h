#pragma once
// What the account and item cards ask before a code typed with Enter (or a
// pick) puts another card on screen over what the clerk typed on the one
// shown, and what a card on screen is compared by for it.
#include <QString>
#include <QStringList>

#include <optional>

#include "platform/text/format.h"

namespace accounts {

inline const QString OtherCardQuestion =
    QStringLiteral("Değişiklikleri Kaydetmeden Başka Bir Kart Açıyorsunuz. Kart Açılsın mı?");

// A number box as the comparison reads it: the number it holds (so "0" and
// "0,00", as the box formats it when left, are one), else its text.
inline QString shownNumberText(const QString& text)
{
    if (const std::optional<double> n = text::parseNumber(text.trimmed())) return QString::number(*n, 'g', 15);
    return text;
}

}  // namespace accounts
