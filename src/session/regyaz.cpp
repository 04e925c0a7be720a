/*
 * Forwards both calls to the registry layer; defaultText replaces only an absent result, so an
 * empty text that was read stays empty.
 */
#include "session/regyaz.h"

QString RegReadString(const QString& root, const QString& keyPath, const QString& valueName,
                      const QString& defaultText)
{
    return registry::readString(root, keyPath, valueName).value_or(defaultText);
}

bool RegWriteString(const QString& root, const QString& keyPath, const QString& valueName, const QString& text)
{
    return registry::writeString(root, keyPath, valueName, text);
}
