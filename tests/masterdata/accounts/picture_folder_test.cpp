// An item's picture path is stored whole, as the program folder stood when it
// was saved. Another workstation mounts the folder elsewhere, or the folder
// moves: a new picture still replaces the old one, found by its name in the
// images folder of today; a stored path outside any images folder names the
// user's own file, which stays.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "itemwindows.h"
#include "masterdata/accounts/itemstore.h"
#include "../../support/platform/files.h"

namespace {

class ItemPictureFolder : public ItemWindows {
protected:
    QString images() const { return folder.filePath(QStringLiteral("images")); }
    QStringList pictures() const { return QDir(images()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QString source(const char* name) {
        const QString path = scratch.filePath(QString::fromLatin1(name));
        testfiles::write(path, QByteArray(name));
        return path;
    }
    accounts::store::SavedItem save(const QString& sid2, const QString& picture) {
        accounts::store::ItemSave s;
        s.SIDTEXT = sid2;
        // The item as the card loads it, just before the save.
        if (!sid2.isEmpty()) s.basis = accounts::store::itemCardByCode(c(), QStringLiteral("RSM")).value().basis;
        s.Stok_Kodu = QStringLiteral("RSM");
        s.Stok_Adi = QStringLiteral("RESİMLİ");
        s.Stok_Grubu = QStringLiteral("31");
        s.Birim1 = QStringLiteral("ADET");
        s.KDV = QStringLiteral("18");
        s.service = true;
        s.workDate = QDate(2009, 6, 1);
        s.picture = picture;
        s.imagesFolder = images();
        return accounts::store::saveItem(c(), s);
    }
    void storePath(const QString& sid2, const QString& path) {
        c().execute(QStringLiteral("UPDATE Stok_Tanim SET IMAGE_PATH = ? WHERE SID2 = ?"), {path, sid2});
    }
};

}  // namespace

TEST_F(ItemPictureFolder, TheOldPictureIsFoundInTodaysImagesFolder) {
    const accounts::store::SavedItem first = save(QString(), source("a.jpg"));
    const QString firstName = QFileInfo(first.IMAGE_PATH).fileName();
    ASSERT_EQ(pictures(), QStringList{firstName});

    struct Case {
        const char* how;
        const char* folder;   // where another workstation saw the images folder
        bool lowerCase;       // and the name as that file system gave it
    } cases[] = {
        {"another mount", "/mnt/ofis/Dravonik/images/", false},
        {"a Windows path", "Z:\\Dravonik\\IMAGES\\", true},
    };
    QString current = firstName;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.how);
        storePath(first.SID2, QString::fromLatin1(k.folder) + (k.lowerCase ? current.toLower() : current));
        const accounts::store::SavedItem again = save(first.SID2, source("b.jpg"));
        current = QFileInfo(again.IMAGE_PATH).fileName();
        EXPECT_EQ(pictures(), QStringList{current}) << "the picture before stayed";
    }

    // A path outside an images folder: the user's own file of the same name stays.
    const QString own = scratch.filePath(current);
    testfiles::write(own, "kendi");
    storePath(first.SID2, own);
    const accounts::store::SavedItem last = save(first.SID2, source("c.jpg"));
    EXPECT_TRUE(QFileInfo::exists(own));
    EXPECT_EQ(pictures().size(), 2) << pictures().join(u' ').toStdString();
    EXPECT_TRUE(pictures().contains(QFileInfo(last.IMAGE_PATH).fileName()));
}
