#pragma once
// Text values in place of the Windows registry: one INI file per root key
// ("HKEY_CURRENT_USER.ini", ...) in the user's configuration folder.
//
// As in the registry, key paths are backslash-separated and, like value names,
// compared without regard to letter case; a value name may be anything,
// a full file path included. Reading never creates anything; writing creates
// the key path and the file as needed. Neither call throws.
#include <QString>
#include <optional>

namespace registry {

inline constexpr char CurrentUser[] = "HKEY_CURRENT_USER";
inline constexpr char LocalMachine[] = "HKEY_LOCAL_MACHINE";

// The folder holding the root files. Default (also after setting an empty
// text): <GenericConfigLocation>/DravonikYD/registry.
QString baseFolder();
void setBaseFolder(const QString& folder);

// The value's text, or nothing when the root, key or value does not exist.
// An empty stored text reads back as an empty (not missing) value.
std::optional<QString> readString(const QString& root, const QString& keyPath, const QString& valueName);

// Stores the text (any earlier value of that name is replaced). False when
// the store could not be written.
bool writeString(const QString& root, const QString& keyPath, const QString& valueName, const QString& value);

} // namespace registry
