#pragma once
// LC_NUMERIC with a decimal comma and group points for the life of the object,
// as QApplication leaves it on a Turkish desktop (it calls setlocale(LC_ALL, "")).
// An installed locale is taken when there is one, else a small one is compiled
// with localedef into a folder of its own; `reason` says why neither worked.
#include <QByteArray>
#include <QTemporaryDir>
#include <string>

class CommaDecimals {
public:
    CommaDecimals();
    ~CommaDecimals();
    CommaDecimals(const CommaDecimals&) = delete;
    CommaDecimals& operator=(const CommaDecimals&) = delete;

    std::string reason;  // empty when the comma is in force

private:
    static bool takesComma();
    std::string saved_;
    QByteArray savedLocPath_;
    bool hadLocPath_;
    QTemporaryDir own_;
};
