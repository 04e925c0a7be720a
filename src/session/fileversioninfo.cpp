#include "session/fileversioninfo.h"

#include "platform/fileversion/fileversion.h"
#include "platform/forms/msgbox.h"

FileVersionRecord ReadFileVersion(const QString& path)
{
    return FileVersionFrom(fileversion::read(path));
}

FileVersionRecord FileVersionFrom(const QString& version)
{
    FileVersionRecord r;
    if (version.isEmpty()) {
        ui::msgBox(QStringLiteral("Update İşlemi için Versiyon Bilgisi Alınamadı."));
        return r;
    }
    // Our stamp carries one version for the file and the product; the other
    // fields describe Windows resources and stay as an application's would.
    r.StructureVersion = QStringLiteral("1.0");
    r.FileVersion = version;
    r.ProductVersion = version;
    r.FileOS = QStringLiteral("Unknown");
    r.FileType = QStringLiteral("App");
    return r;
}
