// The dependencies between the folders of src/, read from the `#include "..."`
// lines: the platform includes only itself, core only core and the platform;
// master data includes nothing of the shipment or of a subsystem after it (they
// reach master data by registries: picks by tag, in-use checks through core);
// the shipment includes no document window (it opens them by code name); a
// store includes no forms header (a store runs without widgets). The same
// check runs on a stand-in text, to show that it finds what it is meant to.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// One include that breaks a rule: where, what and why.
struct Violation {
    QString file;   // relative to src/
    int line;
    QString header;
    QString rule;
    std::string text() const {
        return QStringLiteral("src/%1:%2: #include \"%3\": %4").arg(file).arg(line).arg(header, rule).toStdString();
    }
};

const QStringList kAfterMasterData = {"shipment",   "shipmentreports", "billing",  "statements",
                                      "expenses",   "documents",       "summaries"};

bool isStore(const QString& file) {
    const QString name = file.section(u'/', -1);
    return name.startsWith(QLatin1String("store")) || name.startsWith(QLatin1String("itemstore."));
}

// The rules that one include of one file breaks (file relative to src/).
QStringList brokenRules(const QString& file, const QString& header) {
    const QString from = file.section(u'/', 0, 0);
    // A header named without a folder lies beside the including file.
    const QString to = header.contains(u'/') ? header.section(u'/', 0, 0) : from;
    QStringList rules;
    if (from == QLatin1String("platform") && to != QLatin1String("platform"))
        rules << QStringLiteral("the platform includes only the platform");
    if (from == QLatin1String("core") && to != QLatin1String("core") && to != QLatin1String("platform"))
        rules << QStringLiteral("core includes only core and the platform");
    if (from == QLatin1String("masterdata") && kAfterMasterData.contains(to))
        rules << QStringLiteral("master data includes no later subsystem (register a pick target or a reference check)");
    if (from == QLatin1String("shipment") && to == QLatin1String("documents") && !isStore(header))
        rules << QStringLiteral("the shipment reaches the document windows by code name (only their stores are included)");
    if (isStore(file) && header.startsWith(QLatin1String("platform/forms/")))
        rules << QStringLiteral("a store includes no forms header");
    return rules;
}

// Every broken rule of a file's text, line by line.
std::vector<Violation> violations(const QString& file, const QString& text) {
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    std::vector<Violation> out;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = include.match(lines[i]);
        if (!m.hasMatch()) continue;
        for (const QString& rule : brokenRules(file, m.captured(1))) out.push_back({file, i + 1, m.captured(1), rule});
    }
    return out;
}

}  // namespace

TEST(Dependencies, NoSourceFileIncludesAcrossItsLayer) {
    const QString root = QStringLiteral(DRAVONIK_SRC_DIR);
    int files = 0;
    std::vector<Violation> found;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        for (Violation& v : violations(QDir(root).relativeFilePath(path), QString::fromUtf8(f.readAll())))
            found.push_back(std::move(v));
    }
    EXPECT_GT(files, 100) << "src/ not found at " << root.toStdString();
    for (const Violation& v : found) ADD_FAILURE() << v.text();
}

// The check on stand-in texts: each rule caught once with its file and line,
// what the rules allow left alone.
TEST(Dependencies, TheCheckNamesTheFileAndLineOfEachBrokenRule) {
    const QString text = QStringLiteral("// #include \"shipment/store.h\" in a comment\n"
                                        "#include <QString>\n"
                                        "#include \"core/context.h\"\n"
                                        "#include \"shipment/store.h\"\n"
                                        "  #  include \"billing/invoicing/store.h\"\n"
                                        "#include \"platform/forms/msgbox.h\"\n");
    struct Case {
        const char* file;
        QStringList expected;   // "line header" of each violation
    } cases[] = {
        {"masterdata/fleet/ARACTANIM.cpp", {"4 shipment/store.h", "5 billing/invoicing/store.h"}},
        {"masterdata/fleet/store.cpp",
         {"4 shipment/store.h", "5 billing/invoicing/store.h", "6 platform/forms/msgbox.h"}},
        {"core/posting.cpp", {"4 shipment/store.h", "5 billing/invoicing/store.h"}},
        {"platform/db/db.cpp", {"3 core/context.h", "4 shipment/store.h", "5 billing/invoicing/store.h"}},
        {"shipment/entry/SEFERTANIM.cpp", {}},
        {"billing/invoicing/itemstore.h", {"6 platform/forms/msgbox.h"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        QStringList got;
        for (const Violation& v : violations(QLatin1String(k.file), text)) {
            EXPECT_EQ(v.file, QLatin1String(k.file));
            got << QStringLiteral("%1 %2").arg(v.line).arg(v.header);
        }
        EXPECT_EQ(got, k.expected) << got.join(", ").toStdString();
    }
    // The message names the file, the line, the header and the rule.
    const std::vector<Violation> one = violations(QStringLiteral("masterdata/codes/MALLIST.cpp"),
                                                  QStringLiteral("\n#include \"shipment/entry/SEFERTANIM.h\"\n"));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].text(), "src/masterdata/codes/MALLIST.cpp:2: #include \"shipment/entry/SEFERTANIM.h\": "
                             "master data includes no later subsystem (register a pick target or a reference check)");
    // The shipment includes a document store (the carnet stamp), never a document window.
    EXPECT_TRUE(violations(QStringLiteral("shipment/save/save.cpp"),
                           QStringLiteral("#include \"documents/carnets/store.h\"")).empty());
    EXPECT_EQ(violations(QStringLiteral("shipment/entry/SEFERTANIM_documents.cpp"),
                         QStringLiteral("#include \"documents/cmr/CMR.h\""))
                  .size(),
              1u);
    // A header without a folder lies beside its file: in the platform, the platform's own.
    EXPECT_TRUE(violations(QStringLiteral("platform/forms/picker.cpp"), QStringLiteral("#include \"picker.h\"")).empty());
}
