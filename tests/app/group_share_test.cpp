// An office shares one program folder through a group: a folder made by
// "--setup" as one user is logged into and saved in by two other users of the
// file's group, each a process of its own under its own uid, the second on the
// company file the first one made. Needs root (to start the others) and
// setpriv (util-linux).
#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

#include "company/store.h"
#include "company/store_files.h"
#include "core/context.h"
#include "platform/db/db.h"
#include "platform/process/process.h"
#include "session/GIRIS.h"
#include "session/program.h"
#include "support/windows/windowtest.h"
#include "support/platform/childprocess.h"

namespace {

const char* const RoleVariable = "DRAVONIK_GROUP_USER";
const char* const FolderVariable = "DRAVONIK_GROUP_FOLDER";
constexpr uid_t FirstUser = 54321, SecondUser = 54322;

const QString SharedCompany = QStringLiteral("ORTAK");
const QString SavedTitle = QStringLiteral("Ortak Nakliyat Ltd.");

mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

struct ChildRun {
    bool started = false;
    int exitCode = -1;
    QString output;
};

// The test executable again, under another uid, the given group and no other,
// given the arguments (a role: the child test in that role).
ChildRun runAs(uid_t uid, gid_t gid, const QString& home, const QStringList& args, const QString& role = {},
               const QString& folder = {}) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(RoleVariable), role);
    env.insert(QString::fromLatin1(FolderVariable), folder);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStandardPaths::findExecutable(QStringLiteral("setpriv")),
                QStringList{QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(gid),
                            QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath()} + args);
    ChildRun r;
    r.started = child.waitForStarted(-1);
    // Waited for until it ends: one that hangs is ended with this test by CTest's time-out.
    const bool finished = childprocess::waitForEnd(child);
    if (!finished) {
        child.kill();
        child.waitForFinished();
    }
    r.exitCode = finished && child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    r.output = QString::fromLocal8Bit(child.readAll());
    return r;
}

ChildRun runUser(uid_t uid, gid_t gid, const QString& home, const QString& role, const QString& folder) {
    return runAs(uid, gid, home,
                 {QStringLiteral("--gtest_filter=GroupUser.LogsInAndSaves"), QStringLiteral("--gtest_brief=1")}, role,
                 folder);
}

// What is wrong with an entry's mode for a folder the group shares.
QString modeFault(const QString& path) {
    const mode_t m = modeOf(path);
    if (S_ISLNK(m)) return {};
    if (m & S_IRWXO) return QStringLiteral("open to others");
    if ((m & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP)) return QStringLiteral("the group cannot read and write it");
    if (S_ISDIR(m) && !(m & S_IXGRP)) return QStringLiteral("the group cannot enter it");
    if (S_ISDIR(m) && !(m & S_ISGID)) return QStringLiteral("what is made in it does not keep its group");
    return {};
}

class GroupUser : public WindowTest {};

}  // namespace

TEST(GroupShare, TwoOtherUsersOfTheGroupLogInAndSave) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to start the program as two other users of one group";
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "setpriv (util-linux) is not installed";
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("Dravonik"));
    const mode_t old = ::umask(022);
    const process::Result setup =
        process::run(QStringLiteral(DRAVONIK_EXECUTABLE), {QStringLiteral("--setup"), dir}, 120000);
    ::umask(old);
    ASSERT_TRUE(setup.ok()) << setup.exitCode << ": " << setup.errorOutput.toStdString();

    // The others reach the folder through its group only.
    const gid_t group = QFileInfo(dir + QStringLiteral("/config.mdb")).groupId();
    const QByteArray top = QFile::encodeName(tmp.path());
    ASSERT_EQ(::chown(top.constData(), uid_t(-1), group), 0);
    ASSERT_EQ(::chmod(top.constData(), 0750), 0);
    // Each has a home of its own, outside the folder.
    QStringList homes;
    for (const uid_t uid : {FirstUser, SecondUser}) {
        homes << tmp.filePath(QStringLiteral("home-%1").arg(uid));
        ASSERT_TRUE(QDir().mkdir(homes.last()));
        ASSERT_EQ(::chown(QFile::encodeName(homes.last()).constData(), uid, group), 0);
    }
    // An executable the others cannot start says nothing of the folder.
    const ChildRun probe = runAs(FirstUser, group, homes[0], {QStringLiteral("--gtest_list_tests")});
    if (!probe.started || probe.exitCode != 0)
        GTEST_SKIP() << "the test executable cannot be run by another user here: " << probe.output.toStdString();

    const ChildRun first = runUser(FirstUser, group, homes[0], QStringLiteral("first"), dir);
    ASSERT_TRUE(first.started);
    ASSERT_EQ(first.exitCode, 0) << first.output.toStdString();
    ASSERT_TRUE(first.output.contains(QStringLiteral("@done"))) << first.output.toStdString();
    const ChildRun second = runUser(SecondUser, group, homes[1], QStringLiteral("second"), dir);
    ASSERT_TRUE(second.started);
    ASSERT_EQ(second.exitCode, 0) << second.output.toStdString();
    ASSERT_TRUE(second.output.contains(QStringLiteral("@done"))) << second.output.toStdString();

    const QString company = dir + QStringLiteral("/MUHASEBE/") + SharedCompany + QStringLiteral(".MDB");
    EXPECT_EQ(QFileInfo(company).ownerId(), FirstUser);
    {
        auto c = db::Connection::openAsIs(company);
        EXPECT_EQ(company::store::readFirm(*c).UNVAN, SavedTitle);
    }
    // Everything in the folder, whoever made it, is the group's and nobody else's.
    for (QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        const QString fault = modeFault(path);
        EXPECT_TRUE(fault.isEmpty()) << path.toStdString() << ": " << fault.toStdString();
    }
    EXPECT_TRUE(modeFault(dir).isEmpty()) << modeFault(dir).toStdString();
}

// One of the other users, as a person at the login: the first finds no company
// and creates one; the second logs into it and saves the firm's title.
TEST_F(GroupUser, LogsInAndSaves) {
    const QString role = qEnvironmentVariable(RoleVariable);
    if (role.isEmpty()) GTEST_SKIP() << "runs only as another user started by GroupShare";
    const QString folder = qEnvironmentVariable(FolderVariable);
    QDir::setCurrent(folder);
    // The first start on the machine writes the user's compatibility values and ends.
    EXPECT_EQ(startLogin(), nullptr);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Sistem Yapılandırmanız Yenilendi.Programınız Yeniden Başlatılacak.")});
    messages.clear();
    programEnds = 0;
    GIRIS* w = startLogin();
    ASSERT_NE(w, nullptr) << messages.texts().join(u'|').toStdString();
    const bool first = role == QLatin1String("first");
    typeLogin(w, QStringLiteral("ADMIN"), QStringLiteral("admin"), first ? QString() : SharedCompany);
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(u'|').toStdString();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    ASSERT_EQ(ui::forms().find<GIRIS>(), nullptr);
    const core::Session& s = core::session();
    EXPECT_EQ(s.AppFolder, folder);
    db::Connection& config = db::Connection::open(s.ConfigConnectionString);
    EXPECT_EQ(config.scalar(QStringLiteral("SELECT CONNECTED FROM USERS WHERE USERCODE = ?"), {s.UserCode}).toInt(), 1);
    if (first) {
        company::createCompany(SharedCompany, s.UserCode, [](db::Connection& c) {
            c.execute(QStringLiteral("UPDATE SIRKET SET SIRKETCODE = ?, DONEM = '2009'"), {SharedCompany});
        });
    } else {
        EXPECT_EQ(s.CompanyName, SharedCompany);
        db::Connection& c = core::companyDb();
        company::store::Firm f = company::store::readFirm(c);
        f.UNVAN = SavedTitle;
        company::store::saveFirm(c, f);
    }
    session::MarkSessionEnded();
    db::Connection::closeAll();
    if (!HasFailure()) std::printf("\n@done\n");
    std::fflush(stdout);
}
