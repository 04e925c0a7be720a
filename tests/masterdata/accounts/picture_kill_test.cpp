// An item re-saved with another picture, killed at each file call of the save
// in turn: as the next start finds it, after the login's clean-up, the picture
// at the path the committed row names is the one that row was saved with, and
// no picture that no row names is left.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

#include "company/store_files.h"
#include "core/setup.h"
#include "masterdata/accounts/itemstore.h"
#include "platform/db/db.h"
#include "support/platform/filecalls.h"
#include "support/platform/killloop.h"
#include "support/programfolder.h"

namespace {

QByteArray pictureKillBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString pictureKillSource(const QString& folder, const QString& which)
{
    return QDir(folder).filePath(QStringLiteral("secilen-%1.jpg").arg(which));
}

// The item of the tests, named after the picture it is saved with.
accounts::store::ItemSave pictureKillItem(const QString& folder, const QString& which, const QString& sid2)
{
    accounts::store::ItemSave s;
    s.SIDTEXT = sid2;
    s.Stok_Kodu = QStringLiteral("RSM");
    s.Stok_Adi = QStringLiteral("RESİM ") + which;
    s.Stok_Grubu = QStringLiteral("31");
    s.Birim1 = QStringLiteral("ADET");
    s.KDV = QStringLiteral("18");
    s.service = true;
    s.workDate = QDate(2009, 6, 1);
    s.picture = pictureKillSource(folder, which);
    s.imagesFolder = folder + QStringLiteral("/images");
    return s;
}

}  // namespace

// The child: re-saves the item with the picture that the row was not saved with.
TEST(PictureKillChild, ResaveTheItem)
{
    if (!killloop::isChild("item-picture"))
        GTEST_SKIP() << "runs only as the child of a kill test";
    const QString folder = QCoreApplication::arguments().constLast();
    core::registerSchemas(QStringLiteral(DRAVONIK_SCHEMA_DIR));
    db::Connection& c = db::Connection::open(folder + QStringLiteral("/MUHASEBE/ABC.MDB"));
    const QString name = c.scalar(QStringLiteral("SELECT Stok_Adi FROM Stok_Tanim WHERE SID2 = '0001'")).toString();
    accounts::store::ItemSave s =
        pictureKillItem(folder, name.endsWith(u'A') ? QStringLiteral("B") : QStringLiteral("A"), QStringLiteral("0001"));
    s.basis = accounts::store::itemCardByCode(c, s.Stok_Kodu).value().basis;   // loaded as the card loads it
    filecalls::killAt(killloop::callNumber());
    accounts::store::saveItem(c, s);
    filecalls::disarm();
    killloop::sayDone();
}

TEST(PictureKill, TheCommittedRowsPictureIsInPlaceAfterAKillAtAnyFileCall)
{
    TestProgramFolder folder;
    folder.createCompany(QStringLiteral("ABC"));
    accounts::store::registerItemPictures();   // as the program does at start
    const QString images = folder.filePath(QStringLiteral("images"));
    for (const auto& [which, colour] : {std::pair{"A", Qt::red}, std::pair{"B", Qt::blue}}) {
        QImage img(8, 6, QImage::Format_RGB32);
        img.fill(colour);
        ASSERT_TRUE(img.save(pictureKillSource(folder.path(), QString::fromLatin1(which)), "JPG"));
    }
    ASSERT_EQ(accounts::store::saveItem(folder.company(QStringLiteral("ABC")),
                                        pictureKillItem(folder.path(), QStringLiteral("A"), QString()))
                  .SID2,
              QStringLiteral("0001"));
    db::Connection::closeAll();

    int changed = 0;
    QString named;
    const int calls = killloop::killAtEveryCall("PictureKillChild.*", "item-picture", folder.path(), [&](int at) {
        SCOPED_TRACE(at);
        company::removeImageLeftovers(images, 0, 0);   // the next login's clean-up, a day later
        const auto c = db::Connection::openSeparate(folder.filePath(QStringLiteral("MUHASEBE/ABC.MDB")));
        EXPECT_EQ(c->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QString path, name;
        c->each(QStringLiteral("SELECT IMAGE_PATH, Stok_Adi FROM Stok_Tanim WHERE SID2 = '0001'"), {},
                [&](const db::Row& r) {
                    path = r.text(0);
                    name = r.text(1);
                });
        ASSERT_FALSE(path.isEmpty());
        ASSERT_TRUE(QFileInfo::exists(path)) << "no picture where the row names one: " << path.toStdString();
        EXPECT_EQ(pictureKillBytes(path), pictureKillBytes(pictureKillSource(folder.path(), name.right(1))))
            << "the picture in place is not the row's";
        EXPECT_EQ(QDir(images).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()})
            << "a picture no row names stayed";
        if (path != named) ++changed;
        named = path;
    });
    EXPECT_GT(calls, 5);
    EXPECT_GT(changed, 1) << "the children's saves never committed";
}
