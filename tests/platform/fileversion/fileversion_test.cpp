/*
 * Checks how a version stamp is written into a file and found again. A stamp is the marker, the
 * version text and a closing zero byte; the tests build one by hand or let writeStampedFile make
 * the file, then ask read for the version. An empty string means that there is no valid stamp or
 * version, so the refusals are compared with QString(). The file tests work in a temporary folder
 * that belongs to the fixture.
 */
#include "platform/fileversion/fileversion.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Built at run time, so that this test program carries no stamp of its own
// other than the one the header gives it.
QByteArray stampBytes(const char* version) {
    // The zero byte is part of the stamp: without it the version has no end and is not accepted.
    return QByteArray(fileversion::Marker) + version + QByteArray(1, '\0');
}

class FileVersion : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a folder to write to.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // The file is closed when f goes out of scope, so the bytes are on disk before the caller
    // reads the path. EXPECT is used because ASSERT cannot return from a function with a result.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(FileVersion, ThisProgramCarriesTheBuildVersion) {
    const QString expected = fileversion::normalized(DRAVONIK_VERSION);
    // If the build version could not be normalized, both sides below might be empty and match;
    // this check rules that out.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(fileversion::programVersion(), expected);
    EXPECT_EQ(fileversion::read(QCoreApplication::applicationFilePath()), expected);
}

TEST_F(FileVersion, StampedFileReadsBack) {
    const QString path = dir.filePath("onlineupdate.Exe");
    ASSERT_TRUE(fileversion::writeStampedFile(path, "1.0.0.4"));
    EXPECT_EQ(fileversion::read(path), QStringLiteral("1.0.0.4"));
    // Writing again replaces the stamp.
    ASSERT_TRUE(fileversion::writeStampedFile(path, "1.0.0.5"));
    EXPECT_EQ(fileversion::read(path), QStringLiteral("1.0.0.5"));
}

TEST_F(FileVersion, FilesWithoutAValidStampReadEmpty) {
    EXPECT_EQ(fileversion::read(dir.filePath("nothere.Exe")), QString());
    // Each case breaks one rule: no marker, no version, a letter among the numbers, a fifth
    // number, a word of 65536 where 65535 is the highest, and no zero byte at the end. The length
    // 25 in "plain" keeps the zero bytes, at which a plain C string would stop.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"plain", QByteArray("MZ an ordinary program\0\0\0", 25)},
        {"marker only", QByteArray(fileversion::Marker) + QByteArray(1, '\0')},
        {"letters", stampBytes("1.0.x.4")},
        {"five numbers", stampBytes("1.0.0.4.5")},
        {"word too large", stampBytes("1.0.0.65536")},
        {"no end", QByteArray(fileversion::Marker) + "1.0.0.4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one file name; opening it for writing empties it first, so nothing of
        // the case before remains.
        EXPECT_EQ(fileversion::read(write("f", c.bytes)), QString());
    }
}

TEST_F(FileVersion, ScansALargeFileWhereverTheStampLies) {
    constexpr qsizetype Size = 30 * 1024 * 1024;
    constexpr qsizetype MiB = 1024 * 1024;   // the reader's chunk size
    const QByteArray stamp = stampBytes("1.0.0.4");
    // sizeof counts the zero that ends the array, which is no part of the marker's text.
    const qsizetype markerLength = qsizetype(sizeof(fileversion::Marker)) - 1;
    // The positions are chosen around chunk boundaries. At MiB - markerLength - 2, the first chunk
    // ends after "1." and the next begins with "0.0.4", so the reader has to join the two.
    const qsizetype positions[] = {
        0,                             // before the false marker
        MiB - 3,                       // marker cut by the chunk boundary
        MiB - markerLength - 2,        // version cut by it
        2 * MiB - markerLength,        // version starts the next chunk
        Size - stamp.size(),           // last bytes of the file
    };
    // One 30 MB file; the stamp is moved by rewriting a few bytes in place.
    QByteArray bytes(Size, '\x90');
    // A marker without a version early in the file is passed over.
    bytes.replace(100, markerLength + 1, QByteArray(fileversion::Marker) + QByteArray(1, '\0'));
    const QString path = write("big.Exe", bytes);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    qsizetype previous = -1;
    for (const qsizetype at : positions) {
        SCOPED_TRACE(at);
        // Puts the original bytes back over the last stamp. The array itself never receives a
        // stamp, so the file holds exactly one at a time and an older one cannot be found by
        // mistake.
        if (previous >= 0) {
            file.seek(previous);
            file.write(bytes.mid(previous, stamp.size()));
        }
        file.seek(at);
        file.write(stamp);
        // The reader opens the path on its own and sees only what has left this object's buffer.
        file.flush();
        previous = at;
        EXPECT_EQ(fileversion::read(path), QStringLiteral("1.0.0.4"));
    }
    // With the last stamp gone only the marker without a version is left, and that must not count
    // as a stamp.
    file.seek(previous);
    file.write(bytes.mid(previous, stamp.size()));
    file.flush();
    EXPECT_EQ(fileversion::read(path), QString());
}

TEST_F(FileVersion, VersionsAreNormalizedToFourWords) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"1.0.0", "1.0.0.0"}, {"1.0.0.4", "1.0.0.4"}, {"01.2.3.004", "1.2.3.4"}, {"7", "7.0.0.0"},
        {"65535.65535.65535.65535", "65535.65535.65535.65535"},
        {"", ""}, {"1..2", ""}, {"1.2.3.4.5", ""}, {"65536", ""}, {" 1.0", ""}, {"1.0-beta", ""}, {"-1.0", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileversion::normalized(c.in), QString(c.out)) << c.in;
}

TEST_F(FileVersion, WritingRefusesBadVersionsAndUnwritablePaths) {
    EXPECT_FALSE(fileversion::writeStampedFile(dir.filePath("a.Exe"), "1.0.beta"));
    // A refused version must not leave a file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("a.Exe")));
    EXPECT_FALSE(fileversion::writeStampedFile(dir.filePath("no/such/folder/a.Exe"), "1.0.0.4"));
}

} // namespace
