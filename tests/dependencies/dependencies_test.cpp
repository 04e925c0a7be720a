// The dependencies between the folders of src/, read from the include lines
// (`#include "..."` and `#include <...>`, relative paths resolved as the
// compiler resolves them): the platform includes only itself, core only core and the platform;
// the subsystems' folders include no later subsystem (only its stores: a
// table's SQL lives with the subsystem that defines it) and never the shell,
// which registers what windows may ask of the main window; master data
// includes nothing of a later subsystem at all (they reach master data by
// registries: picks by tag, in-use checks through core); a store includes no
// forms header (a store runs without widgets). Besides, a class's methods are
// defined in its header's folder, and no two files of the platform or core
// include each other. Each check also runs on a stand-in text, to show that it
// finds what it is meant to.
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// One include that breaks a rule: where, what and why.
struct Violation {
    QString file;   // relative to src/
    int line;
    QString header;  // as written, without its quotes or angle brackets
    QString rule;
    bool angled = false;
    std::string text() const {
        const QString spelled = angled ? u'<' + header + u'>' : u'"' + header + u'"';
        return QStringLiteral("src/%1:%2: #include %3: %4").arg(file).arg(line).arg(spelled, rule).toStdString();
    }
};

const QStringList kAfterMasterData = {"shipment",   "shipmentreports", "billing",  "statements",
                                      "expenses",   "documents",       "summaries"};

// The subsystems' folders in the order the system is built in: each may use
// the ones before it. The shell and the program are left out: they put the
// subsystems together.
const QStringList kSubsystemOrder = {"session",           "company",         "masterdata/accounts",
                                     "masterdata/fleet",  "masterdata/codes", "shipment",
                                     "shipmentreports",   "billing/invoicing", "statements",
                                     "billing/statementbilling", "expenses/vouchers", "expenses/lists",
                                     "documents/cmr",     "documents/carnets", "summaries"};

// Where a path relative to src/ stands in that order; -1 outside it.
int subsystemRank(const QString& path) {
    for (int i = 0; i < kSubsystemOrder.size(); ++i)
        if (path.startsWith(kSubsystemOrder[i] + u'/')) return i;
    return -1;
}

bool isStore(const QString& file) {
    const QString name = file.section(u'/', -1);
    return name.startsWith(QLatin1String("store")) || name.startsWith(QLatin1String("itemstore."));
}

const QString& srcRoot() {
    static const QString root = QDir::cleanPath(QStringLiteral(DRAVONIK_SRC_DIR));
    return root;
}

// The header an include of `file` (relative to src/) names, relative to src/,
// as the compiler finds it: a quoted name first beside the including file,
// then under src/ (the one include folder); an angled one under src/ only.
// Empty for a header outside the project (Qt, the C++ library). A path that
// climbs out of src/ keeps its leading "../".
QString resolvedHeader(const QString& file, const QString& header, bool angled) {
    const QDir root(srcRoot());
    const QString folder = file.section(u'/', 0, -2);
    const auto underRoot = [&](const QString& path) { return root.relativeFilePath(QDir::cleanPath(path)); };
    if (!angled) {
        const QString beside = underRoot(root.filePath(folder + u'/' + header));
        // A name without a folder, or one that starts from "." or "..", is
        // meant beside the file even where the stand-in texts name no real one.
        if (QFileInfo::exists(root.filePath(beside)) || !header.contains(u'/') || header.startsWith(u'.'))
            return beside;
    }
    const QString fromRoot = underRoot(root.filePath(header));
    const QString top = fromRoot.section(u'/', 0, 0);
    if (angled && (!fromRoot.contains(u'/') || top == QLatin1String("..") || !root.exists(top))) return {};
    return fromRoot;
}

// The rules that one include of one file breaks (both relative to src/).
QStringList brokenRules(const QString& file, const QString& fullHeader) {
    const QString from = file.section(u'/', 0, 0);
    const QString to = fullHeader.section(u'/', 0, 0);
    QStringList rules;
    if (from == QLatin1String("platform") && to != QLatin1String("platform"))
        rules << QStringLiteral("the platform includes only the platform");
    if (from == QLatin1String("core") && to != QLatin1String("core") && to != QLatin1String("platform"))
        rules << QStringLiteral("core includes only core and the platform");
    const int fromRank = subsystemRank(file);
    if (fromRank >= 0 && to == QLatin1String("shell"))
        rules << QStringLiteral("a subsystem reaches the main window through what the shell registers, never shell/");
    if (fromRank >= 0 && from != QLatin1String("masterdata") && subsystemRank(fullHeader) > fromRank &&
        !isStore(fullHeader))
        rules << QStringLiteral("a subsystem includes no later subsystem (only its stores)");
    if (from == QLatin1String("masterdata") && kAfterMasterData.contains(to))
        rules << QStringLiteral("master data includes no later subsystem (register a pick target or a reference check)");
    if (isStore(file) && fullHeader.startsWith(QLatin1String("platform/forms/")))
        rules << QStringLiteral("a store includes no forms header");
    return rules;
}

// Every broken rule of a file's text, line by line.
std::vector<Violation> violations(const QString& file, const QString& text) {
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>))re"));
    std::vector<Violation> out;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = include.match(lines[i]);
        if (!m.hasMatch()) continue;
        const bool angled = m.capturedLength(1) == 0;
        const QString header = m.captured(angled ? 2 : 1).trimmed();
        const QString resolved = resolvedHeader(file, header, angled);
        if (resolved.isEmpty()) continue;
        for (const QString& rule : brokenRules(file, resolved)) out.push_back({file, i + 1, header, rule, angled});
    }
    return out;
}

// The folder of a path relative to src/ ("statements" for "statements/CARIEKSTRE.h").
QString folderOf(const QString& path) { return path.section(u'/', 0, -2); }

// The classes and structs a header defines (not those it only declares), by name.
QStringList classesDefinedIn(const QString& text) {
    static const QRegularExpression definition(
        QStringLiteral(R"re(^\s*(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)\s*(?:final\s*)?(?::[^;{]*)?\{)re"),
        QRegularExpression::MultilineOption);
    QStringList names;
    for (auto it = definition.globalMatch(text); it.hasNext();) names << it.next().captured(1);
    return names;
}

// One method defined away from its class's header.
struct StrayMethod {
    QString file;   // relative to src/
    int line;
    QString method;   // Class::name
    QString headerFolder;
    std::string text() const {
        return QStringLiteral("src/%1:%2: %3 is defined outside %4/, the folder of its class's header")
            .arg(file).arg(line).arg(method, headerFolder).toStdString();
    }
};

// The methods a source file defines (a definition starts at the line's first
// column) of classes whose one defining header lies in another folder. A name
// defined in headers of several folders is left alone.
std::vector<StrayMethod> strayMethods(const QString& file, const QString& text,
                                      const QHash<QString, QStringList>& classFolders) {
    static const QRegularExpression method(QStringLiteral(R"re(^[\w:<>,*&\s]*?\b(\w+)::(~?\w+)\s*\()re"));
    std::vector<StrayMethod> out;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty() || line[0].isSpace() || line.startsWith(QLatin1String("//"))) continue;
        const QRegularExpressionMatch m = method.match(line);
        if (!m.hasMatch()) continue;
        const QStringList folders = classFolders.value(m.captured(1));
        if (folders.size() != 1 || folders[0] == folderOf(file)) continue;
        out.push_back({file, i + 1, m.captured(1) + QStringLiteral("::") + m.captured(2), folders[0]});
    }
    return out;
}

// Every file of src/ relative to it, with its text.
QList<QPair<QString, QString>> sourceFiles() {
    const QString root = QStringLiteral(DRAVONIK_SRC_DIR);
    QList<QPair<QString, QString>> files;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) ADD_FAILURE() << path.toStdString();
        files.append({QDir(root).relativeFilePath(path), QString::fromUtf8(f.readAll())});
    }
    return files;
}

// The files of the platform and of core that include each other (a source and
// its header are one file here: "platform/forms/form" for form.h and form.cpp),
// each pair with the two include lines that tie it, as "src/FILE:LINE and src/FILE:LINE".
QHash<QString, QString> lowerLayerTies(const QList<QPair<QString, QString>>& files) {
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>))re"));
    const auto unitOf = [](const QString& path) { return path.section(u'.', 0, 0); };
    const auto lower = [](const QString& path) {
        return path.startsWith(QLatin1String("platform/")) || path.startsWith(QLatin1String("core/"));
    };
    // For each ordered pair of files, the first include that ties them.
    QHash<QPair<QString, QString>, QString> ties;
    for (const auto& [file, text] : files) {
        if (!lower(file)) continue;
        const QString from = unitOf(file);
        const QStringList lines = text.split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch m = include.match(lines[i]);
            if (!m.hasMatch()) continue;
            const bool angled = m.capturedLength(1) == 0;
            const QString header = resolvedHeader(file, m.captured(angled ? 2 : 1).trimmed(), angled);
            const QString to = unitOf(header);
            if (header.isEmpty() || !lower(header) || to == from || ties.contains({from, to})) continue;
            ties.insert({from, to}, QStringLiteral("src/%1:%2").arg(file).arg(i + 1));
        }
    }
    QHash<QString, QString> tied;
    for (auto it = ties.cbegin(); it != ties.cend(); ++it) {
        const auto& [from, to] = it.key();
        if (from > to || !ties.contains({to, from})) continue;
        tied.insert(from + QStringLiteral(" <-> ") + to, it.value() + QStringLiteral(" and ") + ties.value({to, from}));
    }
    return tied;
}

}  // namespace

TEST(Dependencies, NoSourceFileIncludesAcrossItsLayer) {
    const auto files = sourceFiles();
    EXPECT_GT(files.size(), 100) << "src/ not found at " << DRAVONIK_SRC_DIR;
    for (const auto& [file, text] : files)
        for (const Violation& v : violations(file, text)) ADD_FAILURE() << v.text();
}

TEST(Dependencies, AClassesMethodsAreDefinedInItsHeadersFolder) {
    const auto files = sourceFiles();
    QHash<QString, QStringList> classFolders;
    for (const auto& [file, text] : files) {
        if (!file.endsWith(QLatin1String(".h"))) continue;
        for (const QString& name : classesDefinedIn(text))
            if (!classFolders[name].contains(folderOf(file))) classFolders[name] << folderOf(file);
    }
    EXPECT_TRUE(classFolders.contains(QStringLiteral("CARIEKSTRE")));
    for (const auto& [file, text] : files)
        for (const StrayMethod& m : strayMethods(file, text, classFolders)) ADD_FAILURE() << m.text();
}

// Where one subsystem includes another, the other includes nothing of it: an
// earlier subsystem that calls a later one's store leaves that later one
// standing on the earlier through core or what it registers, never through a
// circle of includes. The pairs still tied both ways are listed until they are
// untied; a listed pair that no longer is fails too, so the list only shrinks.
TEST(Dependencies, TwoSubsystemsNeverIncludeEachOther) {
    const QSet<QString> stillTied = {
        QStringLiteral("billing/invoicing <-> billing/statementbilling"),
        QStringLiteral("expenses/vouchers <-> expenses/lists"),
    };
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>))re"));
    // For each ordered pair of subsystems, the first include that ties them.
    QHash<QPair<int, int>, QString> ties;
    for (const auto& [file, text] : sourceFiles()) {
        const int from = subsystemRank(file);
        if (from < 0) continue;
        const QStringList lines = text.split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch m = include.match(lines[i]);
            if (!m.hasMatch()) continue;
            const bool angled = m.capturedLength(1) == 0;
            const int to = subsystemRank(resolvedHeader(file, m.captured(angled ? 2 : 1).trimmed(), angled));
            if (to < 0 || to == from || ties.contains({from, to})) continue;
            ties.insert({from, to}, QStringLiteral("src/%1:%2").arg(file).arg(i + 1));
        }
    }
    QSet<QString> tied;
    for (auto it = ties.cbegin(); it != ties.cend(); ++it) {
        const auto [from, to] = it.key();
        if (from > to || !ties.contains({to, from})) continue;
        const QString pair = kSubsystemOrder[from] + QStringLiteral(" <-> ") + kSubsystemOrder[to];
        tied.insert(pair);
        if (!stillTied.contains(pair))
            ADD_FAILURE() << pair.toStdString() << ": " << it.value().toStdString() << " and "
                          << ties.value({to, from}).toStdString() << " include each other's folders";
    }
    for (const QString& pair : stillTied)
        EXPECT_TRUE(tied.contains(pair)) << pair.toStdString() << " no longer include each other: take it off the list";
}

// Inside the platform and core the files stand in layers too: a control below
// its window, the grid below what fits the grid. Two files that include each
// other are one tangle: the lower one asks the higher through an interface it
// owns and the higher implements (ui::ControlHost), or the function moves to
// where it belongs. The pairs still tied are listed until they are untied; a
// listed pair that no longer is fails too, so the list only shrinks.
TEST(Dependencies, TwoFilesOfThePlatformOrCoreNeverIncludeEachOther) {
    const QSet<QString> stillTied = {
        QStringLiteral("core/basis <-> core/ledger"),
        QStringLiteral("core/ledger <-> core/posting"),
        QStringLiteral("platform/db/db <-> platform/db/folderlock"),
        QStringLiteral("platform/db/db <-> platform/db/readtransaction"),
        QStringLiteral("platform/db/db <-> platform/db/writequeue"),
        QStringLiteral("platform/excel/book_p <-> platform/excel/workbook"),
        QStringLiteral("platform/forms/basics <-> platform/forms/mainframe"),
        QStringLiteral("platform/forms/controls <-> platform/forms/form"),
        QStringLiteral("platform/forms/fit <-> platform/forms/flexgrid"),
        QStringLiteral("platform/forms/flexgrid <-> platform/forms/wheel"),
        QStringLiteral("platform/forms/form <-> platform/forms/wheel"),
    };
    const QHash<QString, QString> tied = lowerLayerTies(sourceFiles());
    for (auto it = tied.cbegin(); it != tied.cend(); ++it)
        if (!stillTied.contains(it.key()))
            ADD_FAILURE() << it.key().toStdString() << ": " << it.value().toStdString() << " include each other";
    for (const QString& pair : stillTied)
        EXPECT_TRUE(tied.contains(pair)) << pair.toStdString() << " no longer include each other: take it off the list";
}

// The same check on stand-ins: a window and its control tied both ways, by a
// header or a source, however the include is spelled; one way, or between
// subsystems, nothing.
TEST(Dependencies, TheTangleCheckNamesBothIncludesOfAPair) {
    const QList<QPair<QString, QString>> files = {
        {"platform/forms/control.cpp", "#include \"platform/forms/control.h\"\n#include \"form.h\"\n"},
        {"platform/forms/form.h", "#pragma once\n#include <platform/forms/control.h>\n"},
        {"platform/forms/msgbox.cpp", "#include \"platform/forms/form.h\"\n"},
        {"core/posting.cpp", "#include \"platform/forms/form.h\"\n"},
        {"statements/CARIEKSTRE.cpp", "#include \"billing/statementbilling/store.h\"\n"},
        {"billing/statementbilling/store.cpp", "#include \"statements/CARIEKSTRE.h\"\n"},
    };
    const QHash<QString, QString> tied = lowerLayerTies(files);
    EXPECT_EQ(tied.keys(), QStringList{"platform/forms/control <-> platform/forms/form"});
    EXPECT_EQ(tied.value(QStringLiteral("platform/forms/control <-> platform/forms/form")),
              QStringLiteral("src/platform/forms/control.cpp:2 and src/platform/forms/form.h:2"));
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

// The order of the subsystems and the shell on stand-ins: a later subsystem's
// window or the shell is refused, an earlier one's and a later one's store are
// not, however the include spells the path (angle brackets, a path from the
// including file's folder).
TEST(Dependencies, ASubsystemIncludesNoLaterOneAndNeverTheShell) {
    struct Case {
        const char* file;
        const char* include;
        bool refused;
    } cases[] = {
        {"statements/CARIEKSTRE.cpp", R"("billing/statementbilling/CARIEKSTRE_panel.h")", true},
        {"statements/CARIEKSTRE.cpp", R"("billing/invoicing/store_open.h")", false},
        {"statements/CARIEKSTRE.cpp", R"("shell/MAIN.h")", true},
        {"statements/CARIEKSTRE.cpp", "<shell/MAIN.h>", true},
        {"statements/CARIEKSTRE.cpp", R"("../shell/MAIN.h")", true},
        {"statements/CARIEKSTRE.cpp", R"("./../shell//MAIN.h")", true},
        {"billing/invoicing/FATURA.cpp", R"("../../shell/MAIN.h")", true},
        {"billing/invoicing/FATURA.cpp", R"("../../../src/shell/MAIN.h")", true},
        {"billing/invoicing/FATURA.cpp", "<billing/statementbilling/CARIEKSTRE_panel.h>", true},
        {"billing/invoicing/FATURA.cpp", R"("../statementbilling/CARIEKSTRE_panel.h")", true},
        {"billing/invoicing/FATURA.cpp", R"("../../statements/CARIEKSTRE.h")", true},
        {"billing/invoicing/FATURA.cpp", R"("../../company/store.h")", false},
        {"billing/invoicing/FATURA.cpp", "<QString>", false},
        {"billing/invoicing/FATURA.cpp", "<gtest/gtest.h>", false},
        {"masterdata/fleet/ARACTANIM.cpp", "<shipment/entry/SEFERTANIM.h>", true},
        {"masterdata/fleet/ARACTANIM.cpp", R"("../../shipment/store.h")", true},
        {"masterdata/fleet/store.cpp", "<platform/forms/msgbox.h>", true},
        {"core/posting.cpp", R"("../session/store.h")", true},
        {"core/posting.cpp", "<platform/db/db.h>", false},
        {"platform/db/db.cpp", R"("../../core/clock.h")", true},
        {"platform/db/db.cpp", R"("../text/compare.h")", false},
        {"shipment/entry/SEFERTANIM_documents.cpp", R"("documents/cmr/CMR.h")", true},
        {"shipment/save/save.cpp", R"("documents/carnets/store.h")", false},
        {"session/GIRIS.cpp", R"("shell/rates.h")", true},
        {"documents/cmr/CMR.cpp", R"("documents/carnets/KARNETANIM.h")", true},
        {"summaries/ICMAL.cpp", R"("expenses/lists/GELIRGIDER.h")", false},
        {"shell/shell.cpp", R"("summaries/windows.h")", false},
        {"app/main.cpp", R"("shell/MAIN.h")", false},
        {"app/main.cpp", "<shell/MAIN.h>", false},
    };
    for (const Case& k : cases) {
        const auto found = violations(QLatin1String(k.file), QStringLiteral("#include %1").arg(QLatin1String(k.include)));
        EXPECT_EQ(!found.empty(), k.refused) << k.file << " -> " << k.include;
    }
    // The message spells the include as the file does.
    const auto angled = violations(QStringLiteral("statements/CARIEKSTRE.cpp"), QStringLiteral("#include <shell/MAIN.h>"));
    ASSERT_EQ(angled.size(), 1u);
    EXPECT_EQ(angled[0].text(), "src/statements/CARIEKSTRE.cpp:1: #include <shell/MAIN.h>: a subsystem reaches the "
                                "main window through what the shell registers, never shell/");
}

// The method rule on a stand-in: a class defined in one folder's header, its
// methods defined there and elsewhere; names defined in two folders are left alone.
TEST(Dependencies, TheMethodCheckNamesAMethodDefinedAwayFromItsHeader) {
    const QString header = QStringLiteral("#pragma once\nclass CARIEKSTRE : public ui::Form {\npublic:\n"
                                          "    void fill();\n};\nstruct Refusal;\nstruct Line { int a; };\n");
    EXPECT_EQ(classesDefinedIn(header), (QStringList{"CARIEKSTRE", "Line"}));
    const QHash<QString, QStringList> folders = {{"CARIEKSTRE", {"statements"}},
                                                 {"Refusal", {"billing/invoicing", "expenses/vouchers"}}};
    const QString source = QStringLiteral("#include \"statements/CARIEKSTRE.h\"\n"
                                          "void CARIEKSTRE::fill() {\n"
                                          "    CARIEKSTRE::other();\n"
                                          "}\n"
                                          "QList<int> CARIEKSTRE::rows(int n) const {\n"
                                          "// CARIEKSTRE::note(x) in a comment\n"
                                          "Refusal Refusal::of(int) {\n"
                                          "CARIEKSTRE::~CARIEKSTRE() = default;\n");
    EXPECT_TRUE(strayMethods(QStringLiteral("statements/CARIEKSTRE.cpp"), source, folders).empty());
    QStringList got;
    for (const StrayMethod& m : strayMethods(QStringLiteral("billing/statementbilling/CARIEKSTRE_invoicing.cpp"),
                                             source, folders))
        got << QStringLiteral("%1 %2").arg(m.line).arg(m.method);
    EXPECT_EQ(got, (QStringList{"2 CARIEKSTRE::fill", "5 CARIEKSTRE::rows", "8 CARIEKSTRE::~CARIEKSTRE"}));
    EXPECT_EQ(strayMethods(QStringLiteral("billing/statementbilling/x.cpp"), source, folders)[0].text(),
              "src/billing/statementbilling/x.cpp:2: CARIEKSTRE::fill is defined outside statements/, the folder "
              "of its class's header");
}
