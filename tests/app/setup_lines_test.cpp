// What "DravonikYD --setup DIR" says, line by line: each step done is a sentence
// of its own with its full stop; the last line names the folder prepared.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/process/process.h"

TEST(SetupLines, EveryStepIsASentenceAndTheLastNamesTheFolder) {
    QTemporaryDir tmp;
    const QString dir = tmp.filePath("Dravonik");
    const process::Result r =
        process::run(QStringLiteral(DRAVONIK_EXECUTABLE), {QStringLiteral("--setup"), dir}, 120000);
    ASSERT_TRUE(r.ok()) << r.exitCode << ": " << r.errorOutput.toStdString();
    QStringList lines = QString::fromUtf8(r.output).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 1) << r.output.toStdString();
    EXPECT_EQ(lines.takeLast(), QStringLiteral("Program klasörü hazırlandı: ") + dir);
    for (const QString& line : lines)
        EXPECT_TRUE(line.endsWith(u'.')) << line.toStdString();
    // The steps of each part of the program are there, as sentences.
    for (const char* step : {"Yapılandırma veritabanı oluşturuldu (config.mdb).", "DravonikYD.Exe bağlantısı oluşturuldu.",
                             "onlineupdate.Exe oluşturuldu.", "update/islem.txt kopyalandı.", "LOGO.BMP oluşturuldu."})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(step))) << step;
}
