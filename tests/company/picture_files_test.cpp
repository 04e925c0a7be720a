// The pictures of the images folder: a copy that meets a full disk, and the
// login's clean-up of pictures that no row of any company names.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "company/replacedfile.h"
#include "company/saveunit.h"
#include "company/store_files.h"
#include "core/clock.h"
#include "support/platform/filecalls.h"
#include "support/windows/windowtest.h"
#include "../support/platform/files.h"

namespace {

class PictureFiles : public WindowTest {
protected:
    PictureFiles() {
        logIn({.company = QString()});
        QDir().mkpath(images());
    }
    ~PictureFiles() override { filecalls::failWithNoSpace(filecalls::NoSpace::Nowhere); }
    QString images() const { return folder.filePath(QStringLiteral("images")); }
    QStringList pictures() const { return QDir(images()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // A file in the images folder, last written `age` seconds ago by the folder's clock.
    void picture(const QString& name, qint64 age) { testfiles::writeAged(QDir(images()).filePath(name), "jpg", age); }
};

constexpr qint64 Minute = 60, Day = 24 * 60 * Minute;

int errorNumber(const std::function<void()>& f, QString* text = nullptr) {
    try {
        f();
    } catch (const AppError& e) {
        if (text) *text = e.text;
        return e.number;
    }
    return 0;
}

}  // namespace

TEST_F(PictureFiles, AFullDiskWhileAPictureIsCopiedIsSixtyOneAndLeavesNothing) {
    const QString source = scratch.filePath(QStringLiteral("secilen.jpg"));
    testfiles::write(source, QByteArray(200000, 'x'));
    QString text;
    filecalls::failWithNoSpace(filecalls::NoSpace::Write);
    const int number = errorNumber(
        [&] {
            const company::ReplacedFile copy(source, images(), QStringLiteral("sofor-foto"), QStringLiteral("Şoför resmi"));
        },
        &text);
    filecalls::failWithNoSpace(filecalls::NoSpace::Nowhere);
    EXPECT_EQ(number, err::DiskFull) << text.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Disk dolu"))) << text.toStdString();
    EXPECT_TRUE(pictures().isEmpty()) << pictures().join(u' ').toStdString();

    // Any other failure of the copy is still a file access error.
    const QString notAFolder = scratch.filePath(QStringLiteral("dosya"));
    testfiles::write(notAFolder, "x");
    EXPECT_EQ(errorNumber([&] {
                  const company::ReplacedFile copy(source, notAFolder, QStringLiteral("sofor-foto"),
                                                   QStringLiteral("Şoför resmi"));
              }),
              err::PathFileAccess);
    // A whole copy is the source's bytes.
    {
        company::ReplacedFile copy(source, images(), QStringLiteral("sofor-foto"), QStringLiteral("Şoför resmi"));
        ASSERT_EQ(pictures().size(), 1);
        QFile f(QDir(images()).filePath(pictures().constFirst()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray(200000, 'x'));
    }
    EXPECT_TRUE(pictures().isEmpty()) << "an unused copy stays";
}

// The copy's bytes are on the disk before the rename puts it in its place: a
// power cut after the save leaves the picture whole, never an empty or short
// file under the name the committed row gives (a rename orders nothing on the
// disk by itself). Noted whether or not eatmydata makes the sync a no-op.
TEST_F(PictureFiles, TheCopyIsSyncedBeforeItTakesItsPlace) {
    const QString source = scratch.filePath(QStringLiteral("secilen.jpg"));
    testfiles::write(source, QByteArray(100000, 'y'));
    const QString target = QDir(images()).filePath(QStringLiteral("Sofor-7-0000abcd.Jpg"));
    testfiles::write(target, "eski resim");
    filecalls::startNoting();
    {
        company::ReplacedFile copy(source, images(), QStringLiteral("sofor-foto"), QStringLiteral("Şoför resmi"));
        company::SaveUnit unit;
        copy.addTo(unit, [&] { return target; });
        unit.run();
    }
    const std::vector<filecalls::Noted> noted = filecalls::stopNoting();
    const auto placed = std::find_if(noted.begin(), noted.end(), [&](const filecalls::Noted& n) {
        return n.call == filecalls::Noted::Rename && QFileInfo(QString::fromStdString(n.to)).fileName() ==
                                                         QFileInfo(target).fileName();
    });
    ASSERT_NE(placed, noted.end()) << "no rename put the copy in its place";
    EXPECT_TRUE(std::any_of(noted.begin(), placed, [&](const filecalls::Noted& n) {
        return n.call == filecalls::Noted::Sync && n.path == placed->path;
    })) << "the copy " << placed->path << " was not synced before it took its place";
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(100000, 'y'));
}

// A save killed after its picture took its place but before its row named it
// leaves a picture no row names. The login removes such pictures once they are
// a day old (a younger one may be another workstation's save in progress),
// whichever company's rows name the others; what the saves do not name their
// way (a driver's photo under his name, a company's logo, the user's own
// files) stays.
TEST_F(PictureFiles, TheLoginRemovesPicturesNoRowNamesOnceADayOld) {
    createCompany(QStringLiteral("ABC"), QStringLiteral("2009"));
    createCompany(QStringLiteral("XYZ"), QStringLiteral("2009"));
    createCompany(QStringLiteral("ABC-00c0ffee"), QStringLiteral("2009"));
    company(QStringLiteral("ABC"))
        .execute(QStringLiteral("INSERT INTO Sofor_Yd (Ad_Soyad, Foto_Dosya, Sil) VALUES ('ALİ', 'Sofor-1-0000abcd.Jpg', 0), "
                                "('SİLİNMİŞ', 'Sofor-2-0000abcd.Jpg', 1)"));
    // A path stored on another workstation, with its separators.
    company(QStringLiteral("ABC"))
        .execute(QStringLiteral("INSERT INTO Stok_Tanim (SID1, SID2, Stok_Kodu, IMAGE_PATH) VALUES "
                                "(1, '0001', 'K1', 'Z:\\Dravonik\\images\\K1-12345678.JPG')"));
    company(QStringLiteral("XYZ"))
        .execute(QStringLiteral("INSERT INTO Stok_Tanim (SID1, SID2, Stok_Kodu, IMAGE_PATH) VALUES "
                                "(1, '0001', 'K9', '/srv/eski/images/k9-ABCDEF01.jpg')"));
    db::Connection::closeAll();
    const QStringList kept = {"ABC-00c0ffee.JPG",      // a logo of a company whose code looks like a save's name
                              "Ali Veli.Jpg",          // a photo under the driver's name
                              "K1-12345678.JPG",       // named by an item of ABC
                              "K9-abcdef01.JPG",       // named by XYZ, in another letter case
                              "Sofor-1-0000abcd.Jpg",  // named by a driver
                              "Sofor-2-0000abcd.Jpg",  // named by a deleted driver, who may come back
                              "Sofor-3-0badc0de.Jpg",  // unnamed, but five minutes short of a day old
                              "tatil-0badc0de.jpg"};   // the user's own
    // The unnamed ones stand five minutes either side of the day, so that a
    // clock ten minutes off the folder's (FileAges.ClockTenMinutesAhead) would
    // take the younger one for a day old.
    for (const QString& name : kept) picture(name, name.startsWith("Sofor-3") ? Day - 5 * Minute : 2 * Day);
    picture(QStringLiteral("Sofor-4-0badc0de.Jpg"), Day + 5 * Minute);
    picture(QStringLiteral("K1-0badc0de.JPG"), Day + 5 * Minute);

    // Ages are the file system's: core's clock, set years on, changes nothing.
    const core::ClockAt later(QDate(2031, 1, 1));
    // A company file that cannot be read hides what it names: nothing unnamed goes.
    testfiles::write(folder.filePath(QStringLiteral("MUHASEBE/BOZUK.MDB")), "not a database");
    company::removeImageLeftovers(images());
    EXPECT_EQ(pictures().size(), kept.size() + 2);
    QFile::remove(folder.filePath(QStringLiteral("MUHASEBE/BOZUK.MDB")));

    company::removeImageLeftovers(images());
    QStringList expected = kept, got = pictures();
    expected.sort();
    got.sort();
    EXPECT_EQ(got, expected);
}
