#include "session/reporter.h"

#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"

namespace {

const QString GeneralMessage = QStringLiteral("Hatalı Veri Girişi Algılandı. Lütfen Verilerinizi Kontrol Ediniz.");
const QString KnownPrefix = QStringLiteral("Belirtilen Hata Algılandı : ");

}  // namespace

namespace session {

QString errorMessageText(const QString& numberText)
{
    const QString code = numberText.trimmed();
    // The reporter must never fail into a second report: an unreachable
    // configuration database or a missing table gives the general message.
    try {
        const QString& cs = core::session().ConfigConnectionString;
        if (cs.isEmpty())
            return GeneralMessage;
        db::Recordset rs(cs, QStringLiteral("SELECT Hata AS HT FROM Hata_Kod WHERE Kod = ?"), {code});
        if (rs.Eof())
            return GeneralMessage;
        const QVariant ht = rs[QStringLiteral("HT")];
        return KnownPrefix + (db::isNull(ht) ? QString() : ht.toString());
    } catch (...) {
        return GeneralMessage;
    }
}

void installErrorReporter()
{
    ui::setErrorReporter([](int number, const QString&) { ReportError(number); });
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
