// A repair killed while it wrote its checked copy into a file left the file
// half written and its journal beside it, with its mark and its scratch. The
// next start rolls the file back under the repair's progress window, before
// any clerk reads it, and says that the repair was stopped and the file is as
// before it.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/db/db.h"
#include "support/windows/windowtest.h"

namespace {

using StoppedRepair = WindowTest;

// The file as a process killed in the middle of writing into it leaves it:
// pages written over (its cache spilled, as the repair's writing of a large
// file does), each page as it was in the synced journal beside it, the
// transaction never ended.
void leaveHalfWritten(const QString& file) {
    const QString journal = file + "-journal";
    {
        auto writer = db::Connection::openSeparate(file);
        writer->execute("PRAGMA cache_size = 2");
        writer->begin();
        writer->execute("UPDATE Dolgu SET X = randomblob(4000)");
        ASSERT_TRUE(QFile::copy(file, file + ".yarim"));
        ASSERT_TRUE(QFile::copy(journal, journal + ".yarim"));
        writer->rollback();
    }
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(file + ".yarim", file));
    ASSERT_TRUE(QFile::rename(journal + ".yarim", journal));
}

// The steps the repair's progress window names while the events go through.
class StepsSeen : public QObject {
public:
    static constexpr QEvent::Type kLook = QEvent::Type(QEvent::User + 62);
    bool stop = false;
    QStringList steps;
    void look() { QCoreApplication::postEvent(this, new QEvent(kLook)); }

protected:
    bool event(QEvent* e) override {
        if (e->type() != kLook) return QObject::event(e);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "OnarimIlerleme" && w->isVisible())
                if (const auto* label = w->findChild<QLabel*>("Adim"); label && !steps.contains(label->text()))
                    steps << label->text();
        if (!stop) look();
        return true;
    }
};

}  // namespace

TEST_F(StoppedRepair, ARepairKilledWhileWritingIsRolledBackAndToldAtTheNextStart) {
    createCompany("KUVEL", "2009");
    const QString file = folder.companyPath("KUVEL");
    company("KUVEL").execute("CREATE TABLE Dolgu (X BLOB)");
    company("KUVEL").execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                             "INSERT INTO Dolgu SELECT zeroblob(4000) FROM n");
    db::Connection::closeAll();
    leaveHalfWritten(file);
    ASSERT_TRUE(db::Connection::hotJournal(file)) << "the file is half written";
    for (const QString& left : {file + "-onarim", folder.filePath("Temp.mdb")}) {
        QFile f(left);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ADMIN (MASA-1)");
    }

    prepareLogin();
    StepsSeen seen;
    seen.look();
    ASSERT_NE(startProgram(), nullptr) << messages.texts().join('|').toStdString();
    seen.stop = true;
    const QString shown = QDir::toNativeSeparators(file);
    EXPECT_EQ(messages.texts(),
              QStringList{"Önceki veritabanı onarımı, denetlenen kopya dosyaya yazılırken durdurulmuş: " + shown +
                          "\nDosyaya yazılanlar geri alındı; dosya onarımdan önceki hâlindedir. Onarımı yeniden "
                          "başlatabilirsiniz."});
    EXPECT_EQ(seen.steps,
              QStringList{"Adım 1/1: Yarıda kalan onarımın dosyaya yazdıkları geri alınıyor: " + shown});
    EXPECT_FALSE(QFileInfo::exists(file + "-journal")) << "left for a clerk's first read to roll back";
    EXPECT_FALSE(QFileInfo::exists(file + "-onarim"));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("Temp.mdb")));
    EXPECT_EQ(count(company("KUVEL"), "SELECT COUNT(*) FROM Dolgu WHERE X = zeroblob(4000)"), 300)
        << "the file is as before the repair";
}

// A start after a repair that ended, or one killed before it wrote anything,
// says nothing of the repair.
TEST_F(StoppedRepair, NoWordWhereNothingWasLeftHalfWritten) {
    createCompany("KUVEL", "2009");
    const QString file = folder.companyPath("KUVEL");
    db::Connection::closeAll();
    QFile mark(file + "-onarim");
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    mark.close();
    prepareLogin();
    ASSERT_NE(startProgram(), nullptr);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(file + "-onarim"));
}
