/*
 * Writes and reads values in a registry kept as files, one ini file for each root key, and looks
 * at those files directly where their form matters. The base folder is state shared by the whole
 * process, so the fixture points it into a temporary folder before each test and resets it
 * afterwards. A read returns an optional, which keeps a missing value apart from an empty one; a
 * write reports its success as a bool.
 */
#include "platform/registry/registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Layers = QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers");

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Only the path is set. The folder does not exist until a write creates it, and the test
        // that reading creates nothing depends on that.
        base = dir.filePath("config/DravonikYD/registry");
        registry::setBaseFolder(base);
    }
    // An empty folder selects the default place again; otherwise the setting would outlive the
    // temporary folder, which is deleted with the fixture.
    void TearDown() override { registry::setBaseFolder({}); }

    QTemporaryDir dir;
    QString base;
};

TEST_F(Registry, ValuesRoundTripExactly) {
    // The rows use characters that mean something in an ini file: equals signs, semicolons,
    // brackets, percent signs, line breaks and outer blanks. %41 is also the percent form of the
    // letter A, so a name stored unescaped but decoded on reading would come back changed. The
    // last row has an empty name.
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"/opt/Kuvel Dravonik/DravonikYD.Exe", "WINXPSP2 RUNASADMIN"},
        {"C:\\Program Files\\Kuvel\\onlineupdate.Exe", "WINXPSP2"},
        {"/home/ayşe/Şirket/KuvelYedek.exe", "İĞÜŞÖÇ ığüşöç"},
        {"a=b;c[d]e%41%", "x=y%20z ; [w]"},
        {"=leading equals", "=also"},
        {";starts like a comment", "  blanks kept  "},
        {"[starts like a key]", "line one\nline two\r\n"},
        {"tab\there", ""},
        {"", "the unnamed value"},
    };
    // All values are written before the first is read, so an entry that overwrote or damaged an
    // earlier one would show up below.
    for (const auto& c : cases)
        ASSERT_TRUE(registry::writeString(registry::CurrentUser, Layers, QString::fromUtf8(c.name),
                                          QString::fromUtf8(c.value)))
            << c.name;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = registry::readString(registry::CurrentUser, Layers, QString::fromUtf8(c.name));
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, QString::fromUtf8(c.value));
    }
}

TEST_F(Registry, MissingValuesReadAsNothingAndReadingCreatesNothing) {
    EXPECT_FALSE(registry::readString(registry::CurrentUser, Layers, "/opt/x/DravonikYD.Exe"));
    EXPECT_FALSE(QDir(base).exists());

    ASSERT_TRUE(registry::writeString(registry::CurrentUser, Layers, "/opt/x/DravonikYD.Exe", "WINXPSP2"));
    // From here each read differs from the stored value in one part only: the name, then the key,
    // then the root.
    EXPECT_FALSE(registry::readString(registry::CurrentUser, Layers, "/opt/x/onlineupdate.Exe"));
    EXPECT_FALSE(registry::readString(registry::CurrentUser, Layers + "\\Deeper", "/opt/x/DravonikYD.Exe"));
    EXPECT_FALSE(registry::readString(registry::LocalMachine, Layers, "/opt/x/DravonikYD.Exe"));
    EXPECT_FALSE(QFile::exists(base + "/HKEY_LOCAL_MACHINE.ini"));
}

TEST_F(Registry, EmptyTextIsAValue) {
    ASSERT_TRUE(registry::writeString(registry::CurrentUser, Layers, "v", ""));
    const auto got = registry::readString(registry::CurrentUser, Layers, "v");
    // Checked with ASSERT because the next line dereferences the optional.
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->isEmpty());
}

TEST_F(Registry, KeysAndNamesIgnoreLetterCaseAndAWriteReplaces) {
    ASSERT_TRUE(registry::writeString(registry::CurrentUser, Layers, "/opt/x/DravonikYD.Exe", "winxpsp2 runasadmin"));
    // Besides the letter case, this key has a leading, a doubled and a trailing backslash. All of
    // them must lead to the key written above, so that the second write replaces the value instead
    // of adding one.
    ASSERT_TRUE(registry::writeString(registry::CurrentUser, "\\SOFTWARE\\microsoft\\Windows NT\\CurrentVersion\\"
                                      "AppCompatFlags\\\\Layers\\", "/OPT/X/dravonikyd.exe", "WINXPSP2 RUNASADMIN"));
    EXPECT_EQ(registry::readString(registry::CurrentUser, Layers, "/opt/x/DravonikYD.Exe"),
              QStringLiteral("WINXPSP2 RUNASADMIN"));

    QFile file(base + "/HKEY_CURRENT_USER.ini");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // One key, one value, in the spelling first written: readable as a registry export.
    EXPECT_EQ(text.count('['), 1);
    EXPECT_TRUE(text.contains("[" + Layers + "]\n/opt/x/DravonikYD.Exe=WINXPSP2 RUNASADMIN\n")) << text.toStdString();
}

TEST_F(Registry, RootsAreSeparateStores) {
    // Apart from letter case this is the same key as Layers, so only the root can keep the two
    // values apart.
    const QString machineLayers = QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers");
    ASSERT_TRUE(registry::writeString(registry::CurrentUser, Layers, "/p/DravonikYD.Exe", "WINXPSP2 RUNASADMIN"));
    ASSERT_TRUE(registry::writeString(registry::LocalMachine, machineLayers, "/p/DravonikYD.Exe", "WINXPSP2"));
    EXPECT_EQ(registry::readString(registry::CurrentUser, Layers, "/p/DravonikYD.Exe"), QStringLiteral("WINXPSP2 RUNASADMIN"));
    EXPECT_EQ(registry::readString(registry::LocalMachine, machineLayers, "/p/DravonikYD.Exe"), QStringLiteral("WINXPSP2"));
    EXPECT_TRUE(QFile::exists(base + "/HKEY_CURRENT_USER.ini"));
    EXPECT_TRUE(QFile::exists(base + "/HKEY_LOCAL_MACHINE.ini"));
}

TEST_F(Registry, AStoreThatCannotBeWrittenSaysSo) {
    // A folder below a regular file can never be created, whoever runs the test.
    QFile blocker(dir.filePath("plainfile"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // This replaces the folder set by the fixture; TearDown resets it as usual. The write then
    // fails by returning false, and the read finds nothing.
    registry::setBaseFolder(dir.filePath("plainfile/registry"));
    EXPECT_FALSE(registry::writeString(registry::CurrentUser, Layers, "v", "WINXPSP2"));
    EXPECT_FALSE(registry::readString(registry::CurrentUser, Layers, "v"));
}

TEST_F(Registry, RootsThatAreNoFileNameAreRefused) {
    // The root becomes part of a file name. With \"../HKEY_CURRENT_USER\" the file would land
    // outside the base folder and with \"a/b\" in a subfolder, so reading and writing both refuse
    // such roots.
    for (const QString& root : {QString(), QStringLiteral("../HKEY_CURRENT_USER"), QStringLiteral("a/b")}) {
        SCOPED_TRACE(root.toStdString());
        EXPECT_FALSE(registry::writeString(root, Layers, "v", "x"));
        EXPECT_FALSE(registry::readString(root, Layers, "v"));
    }
}

// Runs without the fixture, since the default folder itself is under test. No value is written, so
// the user's own settings stay as they are.
TEST(RegistryDefault, LivesInTheUsersConfigurationFolder) {
    registry::setBaseFolder({});
    EXPECT_TRUE(registry::baseFolder().endsWith("/DravonikYD/registry")) << registry::baseFolder().toStdString();
}

} // namespace
