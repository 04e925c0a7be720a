// The master data and company stores write a record kind's table only through
// the door of core/recordkind.h: every INSERT, UPDATE, DELETE or upsert
// spelled out in a store's source is named here with the
// reason it stands outside a kind, and any other fails with its file and line.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// The statements that stand outside a kind's door, by file and table.
const struct {
    const char* file;
    const char* table;
    const char* why;
} OutsideTheDoor[] = {
    {"src/company/store.cpp", "SIRKET",
     "a rename writes the file's code into the moved file: a column no window shows or saves"},
    {"src/company/store.cpp", "Dzyn",
     "a layout is many rows under one name: its rows are written by their ID, the layout's basis checked first"},
    {"src/company/store.cpp", "Sablonlar",
     "a save that chose a workbook writes the layout's template row with the file it replaces, even when the "
     "name is the same, so the two commit or fail together"},
    {"src/company/store.cpp", "FORMLAR", "a list of the configuration, no record kind"},
    {"src/company/store_invoicing.cpp", "SIRKET", "the invoice numbers' counter, no box of a record"},
};

// The stores of master data and the company, relative to the source tree.
QStringList storeFiles(const QDir& root)
{
    QStringList files;
    for (const char* folder : {"src/masterdata", "src/company"}) {
        QDirIterator it(root.filePath(QLatin1String(folder)), {QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = QFileInfo(path).fileName();
            if (name.startsWith(QStringLiteral("store")) || name.startsWith(QStringLiteral("itemstore")))
                files << root.relativeFilePath(path);
        }
    }
    files.sort();
    return files;
}

TEST(StoreWrites, NoStoreWritesAKindsTableAroundItsDoor)
{
    const QDir root(QStringLiteral(DRAVONIK_SOURCE_DIR));
    const QStringList files = storeFiles(root);
    ASSERT_FALSE(files.isEmpty()) << root.path().toStdString();
    const QRegularExpression statement(
        QStringLiteral("\\b(?:INSERT\\s+INTO|UPDATE|DELETE\\s+FROM)\\s+\"?(\\w+)\"?"));
    const QRegularExpression upsert(QStringLiteral("db::upsert\\(\\s*\\w+\\s*,\\s*QStringLiteral\\(\"(\\w+)"));
    QSet<QString> allowed;
    for (const auto& o : OutsideTheDoor) allowed << QLatin1String(o.file) + u'|' + QLatin1String(o.table);
    QStringList around;
    for (const QString& file : files) {
        QFile f(root.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        QTextStream in(&f);
        int lineNo = 0;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            ++lineNo;
            if (line.trimmed().startsWith(QStringLiteral("//"))) continue;
            QStringList tables;
            for (auto m = statement.globalMatch(line); m.hasNext();) tables << m.next().captured(1);
            for (auto m = upsert.globalMatch(line); m.hasNext();) tables << m.next().captured(1);
            for (const QString& table : tables)
                if (!allowed.contains(file + u'|' + table))
                    around << QStringLiteral("%1:%2 %3").arg(file).arg(lineNo).arg(table);
        }
    }
    EXPECT_TRUE(around.isEmpty()) << "written around the kind's door:\n" << around.join(u'\n').toStdString();
}

}  // namespace
