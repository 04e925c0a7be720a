#pragma once
// The file version of our executables, in place of a Windows version resource.
//
// The build stamps the version into every program that includes this header:
// the bytes of Marker, the version as four numbers joined by points, a NUL.
// read() finds that stamp by scanning the file. Each number is a 16-bit word
// (0..65535), as in a Windows file version.
#include <QString>
#include <cstddef>

#ifndef DRAVONIK_VERSION
#error "DRAVONIK_VERSION (the CMake project version) must be defined by the build"
#endif

namespace fileversion {

inline constexpr char Marker[] = "DRAVONIK-FILEVERSION:";

// "1.0.0.4" for a file stamped with it; empty for a missing or unreadable
// file and for a file without a stamp. The first valid stamp counts.
QString read(const QString& path);

// A small file carrying a stamp of version (the update folder's stand-in for
// the updater program). False when version is not 1 to 4 numbers of 0..65535
// or the file cannot be written.
bool writeStampedFile(const QString& path, const QString& version);

// 1 to 4 numbers of 0..65535 joined by points, padded to four: "1.0" gives
// "1.0.0.0", "01.2.3.4" gives "1.2.3.4". Empty for anything else.
QString normalized(const QString& version);

// The version stamped into this program.
QString programVersion();

namespace detail {

struct StampText {
    char text[64];
};

// Marker, the version padded to four numbers, NULs: "1.0.0" is stamped as "1.0.0.0".
consteval StampText makeStamp(const char* version) {
    StampText s{};
    std::size_t n = 0;
    for (const char* m = Marker; *m; ++m)
        s.text[n++] = *m;
    int points = 0;
    for (const char* v = version; *v; ++v) {
        points += *v == '.';
        s.text[n++] = *v;
    }
    for (; points < 3; ++points) {
        s.text[n++] = '.';
        s.text[n++] = '0';
    }
    return s;
}

} // namespace detail

// Emitted into every program that includes this header, referenced or not,
// so the linker keeps it.
[[gnu::used]] inline constexpr detail::StampText stamp = detail::makeStamp(DRAVONIK_VERSION);

} // namespace fileversion
