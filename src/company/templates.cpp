/*
 * Supplies the workbooks in Sablon by two routes. A missing template goes from EnsureTemplate
 * through DownloadTemplate to DownloadFile, which lets one transfer run at a time by means of a
 * shared flag. A workbook the user picked goes through chosenTemplate to stageUserTemplate, which
 * prepares it in a scratch folder and registers the renames with the caller's SaveUnit; nothing in
 * Sablon is replaced until the caller runs that unit.
 */
#include "company/templates.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "company/saveunit.h"
#include "company/store_files.h"
#include "core/context.h"
#include "platform/apperror.h"
#include "platform/db/groupshare.h"
#include "platform/excel/output.h"
#include "platform/forms/basics.h"
#include "platform/forms/trap.h"
#include "platform/net/net.h"

namespace {

QString templateFolder() { return core::session().AppFolder + QStringLiteral("/Sablon"); }

// Holds back mouse and key input to every window while a transfer waits in
// its local event loop, so no handler starts a second transfer or acts on a
// half-written template.
class InputBlock : public QObject {
public:
    // Installed on the application object, the filter sees events before their receivers do; paint
    // and timer events still pass, so windows keep redrawing.
    InputBlock() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputBlock() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress: case QEvent::KeyRelease: case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }
};

// Covers what InputBlock lets through: a timer that asks for a transfer during the wait gets 0 at
// once from DownloadFile.
bool transferRunning = false;

}  // namespace

const QStringList& templateCatalogue()
{
    static const QStringList names = {
        QStringLiteral("MstrLstYD.xls"),  QStringLiteral("SefListYD.xls"),  QStringLiteral("SevkEkstreYi.xls"),
        QStringLiteral("TurRprYi.xls"),   QStringLiteral("SevkDtyYD.xls"),  QStringLiteral("FATURA.xls"),
        QStringLiteral("FtrYdUsd.xls"),   QStringLiteral("FtrYdEuro.xls"),  QStringLiteral("FtrYD.xls"),
        QStringLiteral("Cekstreyty.xls"), QStringLiteral("Cekstredky.xls"), QStringLiteral("SevkDty.xls"),
        QStringLiteral("FtrListYD.xls"),  QStringLiteral("Tahsilat.xls"),   QStringLiteral("ikmalYD.xls"),
        QStringLiteral("bakimkartYD.xls"), QStringLiteral("KarZrrYi.xls"),  QStringLiteral("GiderDkmYD.xls"),
        QStringLiteral("CMRYD.xls"),      QStringLiteral("AVIS.xls"),       QStringLiteral("AVISYD.xls"),
        QStringLiteral("Vrsihb.xls"),     QStringLiteral("Cksihb.xls"),     QStringLiteral("YdSozYD.xls"),
        QStringLiteral("icmalYD.xls"),    QStringLiteral("Kpkicmal.xls"),
    };
    return names;
}

QString catalogueName(const QString& name)
{
    for (const QString& known : templateCatalogue())
        if (known.compare(name, Qt::CaseInsensitive) == 0)
            return known;
    return name;
}

QString templatePath(const QString& name)
{
    const QString stored = excel::storedTemplateName(name);
    const QString existing = company::findFile(templateFolder(), stored);
    return existing.isEmpty() ? QDir(templateFolder()).filePath(stored) : existing;
}

void EnsureTemplate(const QString& name)
{
    const QDir folder(templateFolder());
    if (!folder.exists())
        throw AppError(err::PathNotFound, QStringLiteral("Şablon klasörü bulunamadı: %1").arg(folder.path()));
    const QString stored = excel::storedTemplateName(name);
    const QStringList present = folder.entryList(QDir::Files);
    if (!present.contains(stored, Qt::CaseSensitive))
        DownloadTemplate(name);
}

bool DownloadTemplate(const QString& name)
{
    bool fetched = false;
    // A throw in here ends at the trap, leaving fetched false for the caller.
    ui::trap([&] {
        // The server may tell letter case apart, so " icmalyd.xls " is asked for as "icmalYD.xls"
        // in its stored form.
        const QString trimmed = catalogueName(name.trimmed());
        const QString url = net::updateUrl(excel::storedTemplateName(trimmed));
        if (url.isEmpty())
            throw AppError(err::TransferFailed, QStringLiteral("Güncelleme sunucusu tanımlı değil."));
        fetched = DownloadFile(url, templatePath(trimmed)) == 1;
    });
    return fetched;
}

int DownloadFile(const QString& url, const QString& path)
{
    if (transferRunning)
        return 0;
    transferRunning = true;
    int result = 0;
    {
        InputBlock block;
        ui::Hourglass busy;
        // Errors become a plain 0 here, so the flag below is cleared after a failed transfer too.
        result = ui::ignoreErrors([&] { net::download(url, path); }) ? 1 : 0;
    }
    if (result) db::shareWithGroup(path);   // a file replaced keeps its old mode
    transferRunning = false;
    return result;
}

namespace company {

QString stageUserTemplate(SaveUnit& unit, const QString& source, const QString& sablonFolder)
{
    if (!QDir().mkpath(sablonFolder))
        throw AppError(err::PathFileAccess, QStringLiteral("Şablon klasörü oluşturulamadı: %1").arg(sablonFolder));
    // A scratch folder beside the templates, so the final step is a rename on one file system.
    const QString scratch = QDir(sablonFolder).filePath(
        QStringLiteral(".alim-%1").arg(QRandomGenerator::global()->generate64(), 0, 16));
    const auto removeScratch = [scratch] { QDir(scratch).removeRecursively(); };
    QString ready;
    try {
        ready = excel::importUserWorkbook(source, scratch);
        db::shareWithGroup(ready);   // the copy took the chosen file's mode
    } catch (...) {
        removeScratch();
        throw;
    }
    const QString name = QFileInfo(ready).completeBaseName();
    // A file already there in another letter case keeps its spelling: "Rapor.xlsx" replaces
    // "RAPOR.xlsx" under the latter name, instead of lying beside it.
    const QString existing = company::findFile(sablonFolder, QFileInfo(ready).fileName());
    const QString target = existing.isEmpty() ? QDir(sablonFolder).filePath(QFileInfo(ready).fileName()) : existing;
    const QString aside = scratch + QStringLiteral("/eski.xlsx");
    // Registered before the caller runs the unit, so a failed save also clears the converted copy.
    unit.onFailure(removeScratch);
    const bool hadOld = QFileInfo::exists(target);
    unit.fileStep(
        [=] {
            if (hadOld)
                renameNoReplace(target, aside);
            // When the second rename fails, the first is reversed here, so the step that throws
            // has already put the old template back.
            try {
                renameNoReplace(ready, target);
            } catch (...) {
                if (hadOld)
                    QFile::rename(aside, target);
                throw;
            }
        },
        [=] {
            // The new file must go first, since QFile::rename does not overwrite an existing one.
            QFile::remove(target);
            if (hadOld)
                QFile::rename(aside, target);
        });
    // The old template waits inside the scratch folder as eski.xlsx, so the folder may go only
    // once the commit has made undoing needless.
    unit.afterCommit(removeScratch);
    return name;
}

QString chosenTemplate(SaveUnit& unit, const QString& path)
{
    const QString sablon = core::session().AppFolder + QStringLiteral("/Sablon");
    // Both separators are cut in turn: "C:\Belge\Rapor.xlsx" has no "/", stays whole here, and
    // becomes "Rapor.xlsx" on the next line.
    QString name = path.mid(path.lastIndexOf(u'/') + 1);
    name = name.mid(name.lastIndexOf(u'\\') + 1);
    // Cleaning resolves "..", and the added "/" keeps a sibling such as "Sablon2" from counting as
    // inside.
    if (!QDir::cleanPath(path).startsWith(sablon + u'/'))
        stageUserTemplate(unit, path, sablon);
    // The longer extension goes first; removing ".xls" first would turn "Rapor.xlsx" into
    // "Raporx".
    return name.remove(QStringLiteral(".xlsx")).remove(QStringLiteral(".xls"));
}

}  // namespace company
