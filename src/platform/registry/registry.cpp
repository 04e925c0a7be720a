#include "platform/registry/registry.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

// The file, in UTF-8:
//
//   ; DravonikYD registry: HKEY_CURRENT_USER
//   [Software\Microsoft\Windows NT\CurrentVersion\AppCompatFlags\Layers]
//   /opt/dravonik/DravonikYD.Exe=WINXPSP2 RUNASADMIN
//
// Lines are taken as they stand (no trimming). Characters that would break
// this shape are written as %XX: '%', control characters, and in key paths
// and names also '=', '[', ']' and ';'. QSettings is not used because it
// reads '/' and '\' in keys as separators and paths are common here.

namespace registry {

namespace {

QString g_baseFolder;

struct Key {
    QString path;
    QList<QPair<QString, QString>> values;   // in the order first written
};
using Store = QList<Key>;

QString escaped(const QString& text, bool isName) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool special = u == '%' || u < 0x20 || u == 0x7F
                             || (isName && (u == '=' || u == '[' || u == ']' || u == ';'));
        if (special)
            out += QLatin1Char('%') + QString::number(u, 16).rightJustified(2, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QString unescaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        bool ok = false;
        const int code = text[i] == QLatin1Char('%') ? text.mid(i + 1, 2).toInt(&ok, 16) : 0;
        if (ok && text.mid(i + 1, 2).size() == 2) {
            out += QChar(code);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// "\Software\\Microsoft\" and "Software\Microsoft" name the same key.
QString normalizedPath(const QString& keyPath) {
    return keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\'));
}

bool validRoot(const QString& root) {
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    if (root.isEmpty() || root.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : root)
        if (forbidden.contains(c) || c.unicode() < 0x20)
            return false;
    return true;
}

QString rootFile(const QString& root) { return baseFolder() + QLatin1Char('/') + root + QStringLiteral(".ini"); }

bool load(const QString& path, Store& store) {
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    Key* current = nullptr;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            store.append(Key{unescaped(line.mid(1, line.size() - 2)), {}});
            current = &store.last();
        } else if (const qsizetype eq = line.indexOf(QLatin1Char('=')); eq >= 0 && current) {
            current->values.append({unescaped(line.left(eq)), unescaped(line.mid(eq + 1))});
        }
    }
    return true;
}

QByteArray serialized(const QString& root, const Store& store) {
    QString text = QStringLiteral("; DravonikYD registry: %1\n").arg(root);
    for (const Key& key : store) {
        text += QLatin1Char('[') + escaped(key.path, true) + QStringLiteral("]\n");
        for (const auto& [name, value] : key.values)
            text += escaped(name, true) + QLatin1Char('=') + escaped(value, false) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

Key* findKey(Store& store, const QString& path) {
    for (Key& key : store)
        if (key.path.compare(path, Qt::CaseInsensitive) == 0)
            return &key;
    return nullptr;
}

} // namespace

QString baseFolder() {
    if (!g_baseFolder.isEmpty())
        return g_baseFolder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/DravonikYD/registry");
}

void setBaseFolder(const QString& folder) { g_baseFolder = folder; }

std::optional<QString> readString(const QString& root, const QString& keyPath, const QString& valueName) {
    if (!validRoot(root))
        return std::nullopt;
    // Files are replaced whole (see writeString), so a reader sees the old or
    // the new content, never half of it.
    Store store;
    if (!load(rootFile(root), store))
        return std::nullopt;
    const Key* key = findKey(store, normalizedPath(keyPath));
    if (!key)
        return std::nullopt;
    for (const auto& [name, value] : key->values)
        if (name.compare(valueName, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

bool writeString(const QString& root, const QString& keyPath, const QString& valueName, const QString& value) {
    if (!validRoot(root) || !QDir().mkpath(baseFolder()))
        return false;
    const QString path = rootFile(root);
    // Two programs writing at once must not lose each other's values.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(5000))
        return false;
    Store store;
    if (!load(path, store))
        return false;

    const QString normalized = normalizedPath(keyPath);
    Key* key = findKey(store, normalized);
    if (!key) {
        store.append(Key{normalized, {}});
        key = &store.last();
    }
    bool replaced = false;
    for (auto& [name, old] : key->values)
        if (name.compare(valueName, Qt::CaseInsensitive) == 0) {
            old = value;   // the name keeps the spelling it was first written with
            replaced = true;
            break;
        }
    if (!replaced)
        key->values.append({valueName, value});

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = serialized(root, store);
    return file.write(bytes) == bytes.size() && file.commit();
}

} // namespace registry
