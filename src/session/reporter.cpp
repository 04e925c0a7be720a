#include "session/reporter.h"

#include <QRegularExpression>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"

namespace {

const QString GeneralMessage = QStringLiteral("Hatalı Veri Girişi Algılandı. Lütfen Verilerinizi Kontrol Ediniz.");
const QString KnownPrefix = QStringLiteral("Belirtilen Hata Algılandı : ");

}  // namespace

namespace session {

namespace {

// The texts for a configuration database that cannot be read: without it no
// stored text can be looked up, and the general message would blame the user.
QString configProblemText(const QString& cs)
{
    const QString path = QDir::toNativeSeparators(db::dataSource(cs));
    if (!QFileInfo::exists(db::dataSource(cs)))
        return QStringLiteral("Yapılandırma veritabanı bulunamadı: %1\nProgramın doğru klasörde başlatıldığını ve "
                              "config.mdb dosyasının yerinde olduğunu kontrol ediniz ya da yöneticinize başvurunuz.")
            .arg(path);
    return QStringLiteral("Yapılandırma veritabanı okunamıyor: %1\nDosya bozuk ya da erişilemez durumda; dosyanın "
                          "izinlerini kontrol ediniz ya da veritabanı onarımı için yöneticinize başvurunuz.")
        .arg(path);
}

// The Turkish part of a failure's text that the clerk is shown after the
// stored text: for a file that cannot be written or opened and a database
// kept locked, the text without SQLite's words in parentheses and the
// statement in brackets; empty for other numbers and for a text that holds
// no Turkish (SQLite's own English, which the stored text stands for).
QString clerkPartOf(int number, const QString& text)
{
    if (number != err::PermissionDenied && number != err::PathFileAccess && number != err::RecordLocked)
        return {};
    QString shown = text.section(u'[', 0, 0);
    shown.remove(QRegularExpression(QStringLiteral("\\s*\\(SQLite:[^)]*\\)")));
    shown = shown.trimmed();
    static const QRegularExpression turkish(QStringLiteral("[çğıöşüÇĞİÖŞÜ]"));
    return turkish.match(shown).hasMatch() ? shown : QString();
}

// What the clerk is shown for a stored value a load cannot read (error 13 of
// a number or date column another tool left unreadable): the stored text of
// 13 sends him to the fields he typed, which are not at fault. The load's
// own text names the table's column, the value and, where the load names
// it, the line and its record ("Sefer_H_Yd.MESAFE alanındaki değer
// okunamadı: 'abc' (1. yük satırı, Kayit_No 22)."); a column's typed read
// names the column and the value ("Sefer_H_Yd.tarih alanındaki değer tarih
// değil: 'x'"). Shown instead: the record, the line and the value, that the
// record was not opened, and what to do. Empty for any other failure.
QString unreadableValueOf(int number, const QString& text)
{
    if (number != err::TypeMismatch)
        return {};
    static const QRegularExpression ofLine(QStringLiteral(
        "^(\\S+)\\.(\\S+) alanındaki değer okunamadı: '(.*)' \\((\\d+)\\. (\\S+) satırı, Kayit_No ([^)]*)\\)\\.$"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression ofColumn(QStringLiteral("^(\\S+) alanındaki değer (\\S+) değil: '(.*)'$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    const QString todo = QStringLiteral("Kayıt Açılmadı. Değer Programın Dışında Yazılmış: Lütfen Sistem Yöneticinize "
                                        "Düzelttiriniz.");
    if (const auto m = ofLine.match(text); m.hasMatch()) {
        QString part = m.captured(5);
        if (!part.isEmpty())
            part[0] = part[0] == u'i' ? QChar(0x130) : part[0].toUpper();
        return QStringLiteral("Kayıtlı Bir Değer Okunamadı: %1. %2 Satırı (Kayıt No. %3), %4 Alanı: '%5'.\n%6")
            .arg(m.captured(4), part, m.captured(6), m.captured(1) + u'.' + m.captured(2), m.captured(3), todo);
    }
    if (const auto m = ofColumn.match(text); m.hasMatch())
        return QStringLiteral("Kayıtlı Bir Değer Okunamadı: %1 Alanı: '%2' (%3 Değil).\n%4")
            .arg(m.captured(1), m.captured(3), m.captured(2), todo);
    return {};
}

// The code of the window the user was working in, if any.
QString activeWindowCode()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* form = dynamic_cast<ui::Form*>(w))
            return form->codeName();
    return {};
}

}  // namespace

QString errorMessageText(const QString& numberText)
{
    const QString code = numberText.trimmed();
    // The reporter must never fail into a second report: an unreachable
    // configuration database gives a text that names it, a missing row the
    // general message.
    const QString& cs = core::session().ConfigConnectionString;
    if (cs.isEmpty())
        return GeneralMessage;
    try {
        db::Recordset rs(cs, QStringLiteral("SELECT Hata AS HT FROM Hata_Kod WHERE Kod = ?"), {code});
        if (rs.Eof())
            return GeneralMessage;
        const QVariant ht = rs[QStringLiteral("HT")];
        return KnownPrefix + (db::isNull(ht) ? QString() : ht.toString());
    } catch (const AppError& e) {
        if (e.number == err::DatabaseFileNotFound || e.number == err::DatabaseCorrupt
            || e.number == err::PathFileAccess || e.number == err::PermissionDenied)
            return configProblemText(cs);
        return GeneralMessage;
    } catch (...) {
        return GeneralMessage;
    }
}

QString errorLogPath()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/DravonikYD/hatalar.log");
}

void logError(int number, const QString& text)
{
    // Never a failure of its own: a log that cannot be written is skipped.
    const QString path = errorLogPath();
    if (!QDir().mkpath(QFileInfo(path).path()))
        return;
    // Kept to a bounded size: a full log becomes the previous one.
    if (QFileInfo(path).size() > MaxErrorLogBytes) {
        QFile::remove(path + QStringLiteral(".1"));
        QFile::rename(path, path + QStringLiteral(".1"));
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    const core::Session& s = core::session();
    QString oneLine = text;
    oneLine.replace(u'\n', QStringLiteral(" | "));
    const QString line = QStringLiteral("%1\tkullanıcı=%2\tpencere=%3\thata=%4\t%5\n")
                             .arg(QDateTime::currentDateTime().toString(Qt::ISODate),
                                  s.UserName.isEmpty() ? QStringLiteral("-") : s.UserName,
                                  activeWindowCode().isEmpty() ? QStringLiteral("-") : activeWindowCode())
                             .arg(number)
                             .arg(oneLine);
    f.write(line.toUtf8());
}

void installErrorReporter()
{
    ui::setErrorReporter([](int number, const QString& text) {
        logError(number, text);
        // A file the program may not write or open, and a database another
        // workstation keeps locked (or repairs), are told with the program's
        // own Turkish text after the stored one: it names the file, whose it
        // is and what to do. The engine's own English words and the statement
        // stay in the log.
        // A stored value a load cannot read is told for itself, without the
        // stored text that sends the clerk to the fields he typed.
        if (const QString unreadable = unreadableValueOf(number, text); !unreadable.isEmpty()) {
            ui::msgBox(unreadable);
            return;
        }
        const QString shown = clerkPartOf(number, text);
        if (!shown.isEmpty()) {
            ui::msgBox(errorMessageText(QString::number(number)) + QStringLiteral("\n") + shown);
            return;
        }
        ReportError(number);
    });
}

}  // namespace session

void ReportError(const QString& numberText)
{
    ui::msgBox(session::errorMessageText(numberText));
}

void ReportError(int number)
{
    ReportError(QString::number(number));
}

void ReportError(const AppError& e)
{
    ReportError(e.number);
}
