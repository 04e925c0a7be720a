#pragma once
// The version record of an executable file, read from the version stamp our
// build puts into its programs (see platform/fileversion).
#include <QString>

struct FileVersionRecord {
    QString StructureVersion;
    QString FileVersion;      // "1.0.0.4"
    QString ProductVersion;
    QString FileFlags;
    QString FileOS;
    QString FileType;
    QString FileSubType;
};

// The record of the file at path. A missing file, or one without a stamp, shows
// "Update İşlemi için Versiyon Bilgisi Alınamadı." and gives an all-empty record.
FileVersionRecord ReadFileVersion(const QString& path);
// The record of a stamp read already (fileversion::read), with the same
// message when it is empty: the reading can then run off the window's thread.
FileVersionRecord FileVersionFrom(const QString& stampedVersion);
