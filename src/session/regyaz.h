#pragma once
// The two registry procedures of the start-up, over the registry layer (one INI
// file per root key). Neither shows a message or throws.
#include <QString>

#include "platform/registry/registry.h"

// Root keys as the callers name them.
inline const QString HKEY_CURRENT_USER = QString::fromLatin1(registry::CurrentUser);
inline const QString HKEY_LOCAL_MACHINE = QString::fromLatin1(registry::LocalMachine);

// The value's text, or defaultText when the root, key or value is missing.
// Reading creates nothing.
QString RegReadString(const QString& root, const QString& keyPath, const QString& valueName,
                      const QString& defaultText = {});

// Creates the key path when needed and stores the text. Returns false when the
// store could not be written (the start-up must not restart on a failed write).
bool RegWriteString(const QString& root, const QString& keyPath, const QString& valueName, const QString& text);
