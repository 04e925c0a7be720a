#pragma once
// The two checks of the login. Each answers "DOGRU" (granted), "YANLIS"
// (refused) or the empty text when the check itself failed (it reports the
// failure). Typed texts reach SQL only as bound values.
#include <QString>

inline const QString Granted = QStringLiteral("DOGRU");
inline const QString Refused = QStringLiteral("YANLIS");

// May the user of that login name open the company? Administrators need a
// SRKTUSERS row for it too.
QString CheckCompanyAccess(const QString& userName, const QString& companyName);

// Login name and password against USERS, with one live session per user: a user
// marked CONNECTED at another workstation is refused with "Bu Kullanıcı Adı Zaten
// Aktif". Granted: sets UserCode and UserName of the session, status-bar panels 2
// and 4, and marks the live session (CONNECTED = 1, Csifre = WorkstationId).
// From then on the first read or write of each action asks whether the session
// still stands: one the administrator ended meanwhile refuses it (70,
// SessionEndedText).
QString CheckLogin(const QString& userName, const QString& password);

namespace session {

// The program folder: the current folder at start, without a trailing "/".
// The login's load makes it the session's AppFolder; the main window's start
// reads it before that, to mend what a stopped repair left there.
QString programFolder();

inline const QString SessionEndedText = QStringLiteral(
    "Oturumunuz Yönetici Tarafından Kapatılmış. İşlem Yapılmadı. Lütfen Programı Kapatıp Yeniden Giriş Yapınız.");
}
