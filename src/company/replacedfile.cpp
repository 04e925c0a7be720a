#include "company/replacedfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdio>

#include "company/saveunit.h"
#include "company/store_files.h"
#include "platform/apperror.h"

namespace company {

namespace {
bool renameFile(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}
}  // namespace

ReplacedFile::ReplacedFile(const QString& source, const QString& folder, const QString& label, const QString& what)
    : folder_(folder), label_(label), what_(what)
{
    if (source.isEmpty()) return;
    if (!QFileInfo(source).isFile())
        throw AppError(err::FileNotFound, QStringLiteral("Resim dosyası bulunamadı: ") + source);
    QDir().mkpath(folder);
    scratch_ = scratchName(QStringLiteral("yeni"));
    if (!QFile::copy(source, scratch_)) {
        QFile::remove(scratch_);
        scratch_.clear();
        throw AppError(err::PathFileAccess, QStringLiteral("Resim dosyası kopyalanamadı: %1 -> %2").arg(source, folder));
    }
}

ReplacedFile::~ReplacedFile()
{
    if (!placed_ && !scratch_.isEmpty()) QFile::remove(scratch_);
}

void ReplacedFile::addTo(SaveUnit& unit, std::function<QString()> target)
{
    unit.fileStep([this, target = std::move(target)] { place(target()); }, [this] { undo(); });
    unit.afterCommit([this] { committed(); });
}

void ReplacedFile::place(const QString& target)
{
    target_ = target;
    older_ = findFile(folder_, QFileInfo(target).fileName());
    if (!older_.isEmpty()) {
        aside_ = scratchName(QStringLiteral("eski"));
        if (!renameFile(older_, aside_)) {
            aside_.clear();
            throw AppError(err::PathFileAccess, what_ + QStringLiteral(" yerine konamadı: ") + target);
        }
    }
    if (!renameFile(scratch_, target_)) {
        if (!aside_.isEmpty()) renameFile(aside_, older_);
        aside_.clear();
        throw AppError(err::PathFileAccess, what_ + QStringLiteral(" yerine konamadı: ") + target);
    }
    placed_ = true;
}

void ReplacedFile::undo()
{
    if (!placed_) return;
    renameFile(target_, scratch_);
    placed_ = false;
    if (!aside_.isEmpty()) renameFile(aside_, older_);
    aside_.clear();
}

void ReplacedFile::committed()
{
    if (!aside_.isEmpty()) QFile::remove(aside_);
}

QString ReplacedFile::scratchName(const QString& kind) const
{
    return QDir(folder_).filePath(QStringLiteral(".%1.%2-%3-%4")
                                      .arg(label_, kind)
                                      .arg(QCoreApplication::applicationPid())
                                      .arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0')));
}

}  // namespace company
