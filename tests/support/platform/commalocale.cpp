/*
 * Switches LC_NUMERIC in the constructor and puts it back in the destructor. A candidate counts
 * only when takesComma confirms it, and a compiled one is found through LOCPATH, which is saved
 * and restored too. The locale belongs to the whole process, so other threads see the change.
 */
#include "commalocale.h"

#include "childprocess.h"

#include <QFile>
#include <QProcess>
#include <QtGlobal>

#include <clocale>
#include <cstdio>
#include <cstdlib>

CommaDecimals::CommaDecimals()
    : saved_(std::setlocale(LC_NUMERIC, nullptr)), savedLocPath_(qgetenv("LOCPATH")),
      hadLocPath_(qEnvironmentVariableIsSet("LOCPATH")) {
    for (const char* name : {"tr_TR.UTF-8", "tr_TR.utf8", "de_DE.UTF-8", "de_DE.utf8"}) {
        if (std::setlocale(LC_NUMERIC, name) && takesComma()) return;
    }
    if (!own_.isValid()) {
        reason = "no temporary folder for a locale";
        return;
    }
    QFile source(own_.filePath("virgul.src"));
    source.open(QIODevice::WriteOnly);
    source.write("LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n");
    source.close();
    QProcess localedef;
    childprocess::endsWithTest(localedef);
    // -c: the other categories are left out on purpose.
    localedef.start("localedef", {"-c", "-i", source.fileName(), "-f", "ANSI_X3.4-1968", own_.filePath("virgul")});
    // The files decide, not localedef's exit status, which is nonzero for mere warnings too.
    if (!childprocess::waitForEnd(localedef) || !QFile::exists(own_.filePath("virgul/LC_NUMERIC"))) {
        reason = "no comma locale is installed and localedef could not make one: " +
                 localedef.readAllStandardError().trimmed().toStdString();
        return;
    }
    qputenv("LOCPATH", own_.path().toLocal8Bit());
    if (!std::setlocale(LC_NUMERIC, "virgul") || !takesComma()) reason = "the compiled comma locale did not load";
}

// A LOCPATH that was unset is removed again, not left behind as an empty one.
CommaDecimals::~CommaDecimals() {
    std::setlocale(LC_NUMERIC, saved_.c_str());
    if (hadLocPath_) qputenv("LOCPATH", savedLocPath_);
    else qunsetenv("LOCPATH");
}

// Tries both directions: 1.5 must print as "1,5", and reading "2.5" must stop at the point and
// give 2.
bool CommaDecimals::takesComma() {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    return std::string(buf) == "1,5" && std::strtod("2.5", nullptr) == 2;
}
