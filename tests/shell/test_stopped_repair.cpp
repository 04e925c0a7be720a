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
#include "shell/halfwritten.h"
#include "support/windows/windowtest.h"

namespace {

using StoppedRepair = WindowTest;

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
    halfwritten::fill(file);
    halfwritten::leave(file, true);
    ASSERT_TRUE(db::Connection::hotJournal(file)) << "the file is half written";
    halfwritten::leaveFile(file + "-onarim");
    halfwritten::leaveFile(folder.filePath("Temp.mdb"));

    prepareLogin();
    StepsSeen seen;
    seen.look();
    ASSERT_NE(startProgram(), nullptr) << messages.texts().join('|').toStdString();
    seen.stop = true;
    const QString shown = QDir::toNativeSeparators(file);
    EXPECT_EQ(messages.texts(),
              QStringList{"Önceki veritabanı onarımı, dosyaya yazarken durdurulmuş: " + shown +
                          "\nDosyaya yazılanlar geri alındı; dosya onarımdan önceki hâlindedir. Onarımı yeniden "
                          "başlatabilirsiniz."});
    EXPECT_EQ(seen.steps,
              QStringList{"Adım 1/1: Yarıda kalan onarımın dosyaya yazdıkları geri alınıyor: " + shown});
    EXPECT_FALSE(QFileInfo::exists(file + "-journal")) << "left for a clerk's first read to roll back";
    EXPECT_FALSE(QFileInfo::exists(file + "-onarim"));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("Temp.mdb")));
    EXPECT_EQ(halfwritten::untouchedRows(file), 300) << "the file is as before the repair";
}

// Killed before SQLite synced its journal, the repair wrote nothing into the
// file; the journal it left holds nothing SQLite would roll back, and would
// lie beside the file for good. The start removes it and says so.
TEST_F(StoppedRepair, AJournalNeverSyncedIsRemovedAndToldAtTheNextStart) {
    createCompany("KUVEL", "2009");
    const QString file = folder.companyPath("KUVEL");
    halfwritten::fill(file);
    halfwritten::leave(file, false);
    {
        QFile journal(file + "-journal");
        ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
        ASSERT_GT(journal.size(), 300 * 4000);
        ASSERT_EQ(journal.read(1), QByteArray(1, '\0')) << "never synced";
    }
    ASSERT_FALSE(db::Connection::hotJournal(file));
    halfwritten::leaveFile(file + "-onarim");
    prepareLogin();
    ASSERT_NE(startProgram(), nullptr) << messages.texts().join('|').toStdString();
    EXPECT_EQ(messages.texts(),
              QStringList{"Önceki veritabanı onarımı, dosyaya yazmaya başlarken durdurulmuş: " +
                          QDir::toNativeSeparators(file) +
                          "\nDosyaya henüz bir şey yazılmamıştı; onarımın bıraktığı günlük dosyası silindi, dosya "
                          "onarımdan önceki hâlindedir. Onarımı yeniden başlatabilirsiniz."});
    EXPECT_FALSE(QFileInfo::exists(file + "-journal"));
    EXPECT_FALSE(QFileInfo::exists(file + "-onarim"));
    EXPECT_EQ(halfwritten::untouchedRows(file), 300);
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

// A save under way at another workstation as the program starts: its journal,
// not yet synced, is no leftover of the repair and stays where its writer
// needs it.
TEST_F(StoppedRepair, ASaveUnderWayKeepsItsJournal) {
    createCompany("KUVEL", "2009");
    const QString file = folder.companyPath("KUVEL");
    halfwritten::fill(file);
    halfwritten::leaveFile(file + "-onarim");
    auto writer = db::Connection::openSeparate(file);   // the other workstation
    writer->execute("PRAGMA cache_size = 10000");
    writer->begin();
    writer->execute("UPDATE Dolgu SET X = randomblob(4000)");
    ASSERT_TRUE(QFileInfo::exists(file + "-journal"));
    prepareLogin();
    ASSERT_NE(startProgram(), nullptr);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(file + "-journal"));
    writer->rollback();
    writer.reset();
    EXPECT_EQ(halfwritten::untouchedRows(file), 300);
}
