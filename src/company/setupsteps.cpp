#include "company/setupsteps.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "platform/apperror.h"

namespace company {

namespace {

// A plain framed card of the logo box's proportions, drawn pixel by pixel:
// the setup runs without a window system, so no fonts or painter are needed.
QImage defaultLogo()
{
    const int width = 145, height = 113;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0xEB, 0xE8, 0xC5));
    const QRgb frame = qRgb(0x80, 0x80, 0x80);
    const QRgb band = qRgb(0x1F, 0x3F, 0x7F);
    for (int x = 0; x < width; ++x)
        for (int y : {0, 1, height - 2, height - 1})
            image.setPixel(x, y, frame);
    for (int y = 0; y < height; ++y)
        for (int x : {0, 1, width - 2, width - 1})
            image.setPixel(x, y, frame);
    for (int y = height / 2 - 6; y < height / 2 + 6; ++y)
        for (int x = 12; x < width - 12; ++x)
            image.setPixel(x, y, band);
    return image;
}

}  // namespace

QStringList addCompanySetupSteps(const QString& programFolder)
{
    QStringList done;
    // The company window reads this very name.
    const QString path = QDir(programFolder).filePath(QStringLiteral("LOGO.BMP"));
    if (QFileInfo::exists(path))
        return done;
    if (!defaultLogo().save(path, "BMP"))
        throw AppError(err::PathFileAccess, QStringLiteral("Varsayılan logo yazılamadı: ") + path);
    done << QStringLiteral("LOGO.BMP oluşturuldu.");
    return done;
}

}  // namespace company
