// A driver re-saved with another photo, killed at each file call of the save in
// turn (the copy, the move into place, SQLite's journal, writes and syncs): as
// the next start finds it, after the login's clean-up, the photo in place is
// the one the committed row names, the file the row named before is gone only
// once the row names another, and no photo that no row names is left.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

#include "company/store_files.h"
#include "core/setup.h"
#include "masterdata/fleet/store.h"
#include "platform/db/db.h"
#include "support/platform/filecalls.h"
#include "support/platform/killloop.h"
#include "support/programfolder.h"

namespace {

QByteArray photoKillBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The two photos a child alternates between, beside the company folder.
QString photoKillSource(const QString& folder, char which)
{
    return QDir(folder).filePath(QStringLiteral("secilen-%1.jpg").arg(QLatin1Char(which)));
}

}  // namespace

// The child: re-saves driver 1 with the photo that the row does not name.
TEST(PhotoKillChild, ResaveTheDriver)
{
    if (!killloop::isChild("driver-photo"))
        GTEST_SKIP() << "runs only as the child of a kill test";
    const QString folder = QCoreApplication::arguments().constLast();
    core::registerSchemas(QStringLiteral(DRAVONIK_SCHEMA_DIR));
    db::Connection& c = db::Connection::open(folder + QStringLiteral("/MUHASEBE/ABC.MDB"));
    const std::optional<fleet::store::Driver> d = fleet::store::driver(c, 1);
    ASSERT_TRUE(d);
    fleet::store::SaveOptions o;
    o.photoSource = photoKillSource(folder, d->Foto_Path == photoKillSource(folder, 'A') ? 'B' : 'A');
    o.photoFolder = folder + QStringLiteral("/images");
    filecalls::killAt(killloop::callNumber());
    fleet::store::saveDriver(c, *d, o);
    filecalls::disarm();
    killloop::sayDone();
}

TEST(PhotoKill, TheCommittedRowsPhotoIsInPlaceAfterAKillAtAnyFileCall)
{
    TestProgramFolder folder;
    folder.createCompany(QStringLiteral("ABC"));
    fleet::store::registerPhotos();   // as the program does at start
    const QString images = folder.filePath(QStringLiteral("images"));
    for (const auto& [which, colour] : {std::pair{'A', Qt::red}, std::pair{'B', Qt::blue}}) {
        QImage img(8, 6, QImage::Format_RGB32);
        img.fill(colour);
        ASSERT_TRUE(img.save(photoKillSource(folder.path(), which), "JPG"));
    }
    {
        db::Connection& c = folder.company(QStringLiteral("ABC"));
        fleet::store::Driver d;
        d.Ad_Soyad = QStringLiteral("Ali Veli");
        fleet::store::SaveOptions o;
        o.photoSource = photoKillSource(folder.path(), 'A');
        o.photoFolder = images;
        ASSERT_EQ(fleet::store::saveDriver(c, d, o).ID, 1);
    }
    db::Connection::closeAll();

    int changed = 0;
    QString named;
    const int calls = killloop::killAtEveryCall("PhotoKillChild.*", "driver-photo", folder.path(), [&](int at) {
        SCOPED_TRACE(at);
        company::removeImageLeftovers(images, 0, 0);   // the next login's clean-up, a day later
        const auto c = db::Connection::openSeparate(folder.filePath(QStringLiteral("MUHASEBE/ABC.MDB")));
        EXPECT_EQ(c->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        const std::optional<fleet::store::Driver> d = fleet::store::driver(*c, 1);
        ASSERT_TRUE(d);
        const QString file = fleet::store::findPhoto(images, *d);
        ASSERT_FALSE(file.isEmpty()) << "no photo where the row names one: " << d->Foto_Dosya.toStdString();
        EXPECT_EQ(photoKillBytes(file), photoKillBytes(d->Foto_Path)) << "the photo in place is not the row's";
        EXPECT_EQ(QDir(images).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(file).fileName()})
            << "a photo no row names stayed";
        if (d->Foto_Dosya != named) ++changed;
        named = d->Foto_Dosya;
    });
    EXPECT_GT(calls, 5);
    EXPECT_GT(changed, 1) << "the children's saves never committed";
}
