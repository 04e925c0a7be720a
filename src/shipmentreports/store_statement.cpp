#include "shipmentreports/store_statement.h"

#include <QVariant>

#include "core/dialect.h"
#include "core/formats.h"
#include "core/views.h"
#include "platform/db/db.h"
#include "platform/text/format.h"

namespace shipmentreports::store {

const char* const StatementViewPrefix = "TURR";

namespace {

void useStatementPrefix() { core::ViewPrefix() = QString::fromLatin1(StatementViewPrefix); }

QString statementIsoLiteral(const QDate& d) { return QLatin1Char('\'') + text::isoDate(d) + QLatin1Char('\''); }

// The local amount pattern; the statement formats with it as the window shows amounts.
QString statementAmountPattern() { return core::formats().LocalAmountFormat; }

}  // namespace

QString statementRevenueViewSql(const QDate& from, const QDate& to)
{
    // Every load line whose revenue header is live; places, vehicle and the
    // billed card are left joins, so a line without them still counts.
    return QStringLiteral(
               "SELECT Arac_Tanim_Yd.Plaka AS Plaka, Sefer_H_Yd.Sefer_No AS Sefer_No, Sefer_H_Yd.tarih AS Tarih, "
               "Plk_Kod.il AS Yuk_il, Sefer_H_Yd.Yuk_ilce AS Yuk_ilce, Plk_Kod_1.il AS Bos_il, "
               "Sefer_H_Yd.Bos_ilce AS Bos_ilce, Hesaplar.TAMUNVAN AS TAMUNVAN, Hesaplar.UNVAN AS UNVAN, "
               "Sefer_H_Yd.Tutar_Ytl AS ToplaTutar, Sefer_H_Yd.MiktarKG AS ToplaMiktarKg, Sefer_H_Yd.Kayit_No AS Kayit_No "
               "FROM Sefer_H_Yd INNER JOIN Kayit ON Kayit.Kayit_No = Sefer_H_Yd.Kayit_No "
               "LEFT JOIN Plk_Kod ON Plk_Kod.Plaka_Kod = Sefer_H_Yd.Yuk_Yeri "
               "LEFT JOIN Plk_Kod AS Plk_Kod_1 ON Plk_Kod_1.Plaka_Kod = Sefer_H_Yd.Bos_Yeri "
               "LEFT JOIN Arac_Tanim_Yd ON Arac_Tanim_Yd.ID = Sefer_H_Yd.Arac_No "
               "LEFT JOIN Hesaplar ON Hesaplar.MID1 = Sefer_H_Yd.Ftr_MID1 "
               "WHERE Kayit.Sil = 0 AND Sefer_H_Yd.tarih BETWEEN ") +
           statementIsoLiteral(from) + QStringLiteral(" AND ") + statementIsoLiteral(to);
}

QString statementExpenseViewSql(const QDate& from, const QDate& to)
{
    // The card is the one the expense posting credits: the supplier's when the
    // expense was bought on account from a card, a fixed account otherwise
    // (which has no card, so no full title, and the line is not listed).
    // Trip expenses carry the codes of the international expense types.
    return QStringLiteral(
               "SELECT Masraf_H_Yd.Sefer_No AS Sefer_No, Masraf_H_Yd.tarih AS Tarih, "
               "Masraf_Tanim_Yd.Masraf_Tanim AS Masraf_Tanim, Hesaplar.TAMUNVAN AS TAMUNVAN, "
               "Hesaplar.UNVAN AS UNVAN, Masraf_H_Yd.Miktar AS ToplaMiktar, Cari_H.Tutar_Ytl AS ToplaTutar_Ytl, "
               "Arac_Tanim_Yd.Plaka AS Plaka, Masraf_H_Yd.Kayit_No AS Kayit_No "
               "FROM Masraf_H_Yd INNER JOIN Kayit ON Kayit.Kayit_No = Masraf_H_Yd.Kayit_No "
               "LEFT JOIN Masraf_Tanim_Yd ON Masraf_Tanim_Yd.Masraf_Kod = Masraf_H_Yd.Masraf_Kod "
               "LEFT JOIN Hesaplar ON Hesaplar.MID1 = Kayit.A_MID AND Hesaplar.Ana_Hs = Kayit.A_Hs "
               "AND Hesaplar.Grupkod = Kayit.A_Gr "
               "LEFT JOIN Cari_H ON Cari_H.Kayit_No = Masraf_H_Yd.Kayit_No "
               "LEFT JOIN Arac_Tanim_Yd ON Arac_Tanim_Yd.ID = Masraf_H_Yd.Arac_No "
               "WHERE Kayit.Sil = 0 AND Masraf_H_Yd.tarih BETWEEN ") +
           statementIsoLiteral(from) + QStringLiteral(" AND ") + statementIsoLiteral(to);
}

void rebuildStatementViews(db::Connection& c, const QDate& from, const QDate& to)
{
    useStatementPrefix();
    core::replaceUserView(c, 1, statementRevenueViewSql(from, to));
    core::replaceUserView(c, 2, statementExpenseViewSql(from, to));
}

void dropStatementViews(db::Connection& c)
{
    useStatementPrefix();
    core::dropUserView(c, 1);
    core::dropUserView(c, 2);
}

namespace {

// A view's lines of one span of dates. The span's bounds are wrapped in
// likelihood(): the view carries its own range as constants, and without the
// hint SQLite seeks the date index on those and only tests the span's bounds,
// reading the whole range for every span.
QString statementSpanTest(const QString& view) {
    return QStringLiteral("likelihood(%1.Tarih >= ?2, 0.001) AND likelihood(%1.Tarih < ?3, 0.001)").arg(view);
}

QString statementSpanSql(const StatementFilter& filter) {
    useStatementPrefix();
    const QString v1 = core::userViewName(1), v2 = core::userViewName(2);
    const core::SqlFragments& f = core::sqlFragments();
    const bool plate = !filter.plate.trimmed().isEmpty(), account = !filter.account.trimmed().isEmpty();
    const QString plateParam = QStringLiteral("?4"), accountParam = plate ? QStringLiteral("?5") : QStringLiteral("?4");
    const auto filters = [&](const QString& view) {
        QString where = QStringLiteral(" WHERE ") + statementSpanTest(view) + QStringLiteral(" AND ") + view +
                        QStringLiteral(".TAMUNVAN <> ''");
        if (plate) where += QStringLiteral(" AND ") + view + QStringLiteral(".Plaka = ") + plateParam;
        if (account) where += QStringLiteral(" AND ") + view + QStringLiteral(".UNVAN = ") + accountParam;
        return where;
    };
    // The third column is the raw date (the row formats it); the twelfth to
    // fifteenth give the order: date, the half (revenue first), shipment
    // number, entry.
    QString sql = QStringLiteral("SELECT %1.Plaka, %1.Sefer_No, %1.Tarih, 'Gelir', "
                                 "TRIM(%1.Yuk_il) || ' ' || TRIM(%1.Yuk_ilce) || ' - ' || TRIM(%1.Bos_il) || ' ' || "
                                 "TRIM(%1.Bos_ilce), %1.TAMUNVAN, ")
                      .arg(v1) +
                  f.SqlQuantityOpen + v1 + QStringLiteral(".ToplaMiktarKg") + f.SqlQuantityClose +
                  QStringLiteral(", 0, FORMAT(%1.ToplaTutar, ?1), FORMAT(0, ?1), '', %1.Tarih, 0, %1.Sefer_No, "
                                 "%1.Kayit_No FROM %1")
                      .arg(v1);
    sql += filters(v1);
    sql += QStringLiteral(" UNION ALL SELECT %1.Plaka, %1.Sefer_No, %1.Tarih, 'Gider', %1.Masraf_Tanim, %1.TAMUNVAN, ")
               .arg(v2) +
           f.SqlQuantityOpen + v2 + QStringLiteral(".ToplaMiktar") + f.SqlQuantityClose +
           QStringLiteral(", 0, FORMAT(0, ?1), FORMAT(%1.ToplaTutar_Ytl, ?1), '', %1.Tarih, 1, %1.Sefer_No, "
                          "%1.Kayit_No FROM %1")
               .arg(v2);
    sql += filters(v2);
    sql += QStringLiteral(" ORDER BY 12, 13, 14, 15");
    return sql;
}

QVariantList statementSpanParams(const StatementFilter& filter, const QString& from, const QString& until) {
    QVariantList values{statementAmountPattern(), from, until};
    if (const QString p = filter.plate.trimmed(); !p.isEmpty()) values << p;
    if (const QString a = filter.account.trimmed(); !a.isEmpty()) values << a;
    return values;
}

QString statementNextDateSql() {
    useStatementPrefix();
    // The first date of either view from ?1 on; the date indexes give each
    // at once (in order, one row), lines of deleted headers aside.
    return QStringLiteral("SELECT MIN(First) FROM (SELECT (SELECT %1.Tarih FROM %1 WHERE "
                          "likelihood(%1.Tarih >= ?1, 0.001) ORDER BY %1.Tarih LIMIT 1) AS First UNION ALL "
                          "SELECT (SELECT %2.Tarih FROM %2 WHERE likelihood(%2.Tarih >= ?1, 0.001) "
                          "ORDER BY %2.Tarih LIMIT 1))")
        .arg(core::userViewName(1), core::userViewName(2));
}

QString statementSpanEnd(const QString& first) {
    // The day after the first date's own day, so a time of that day falls in
    // the span; after a text that is no ISO date, the texts it begins.
    if (first.size() >= 10) {
        const QDate day = QDate::fromString(first.left(10), Qt::ISODate);
        if (day.isValid() && text::isoDate(day) == first.left(10)) return text::isoDate(day.addDays(1));
    }
    return first + QChar(0xFFFF);
}

QString statementDateText(const QVariant& stored) {
    // An ISO date is DD.MM.YYYY by its digits alone; anything else (a time of
    // day, another form) goes through FORMAT's own reading, as it always did.
    if (stored.typeId() == QMetaType::QString) {
        const QString s = stored.toString();
        if (s.size() == 10 && s.at(4) == u'-' && s.at(7) == u'-') {
            const QDate d = QDate::fromString(s, Qt::ISODate);
            if (d.isValid())
                return s.mid(8, 2) + QLatin1Char('.') + s.mid(5, 2) + QLatin1Char('.') + s.left(4);
        }
    }
    return text::format(stored, QStringLiteral("DD.MM.YYYY"));
}

}  // namespace

void eachStatementLine(db::Connection& c, const StatementFilter& filter,
                       const std::function<void(StatementLine&)>& onLine)
{
    // A day at a time in the order of the date indexes: SQLite sorts only a
    // day's lines, so the first lines come without the range being read and
    // sorted first (one statement over the range waits for its expense half's
    // first listed line, which may be the whole range's expenses away). The
    // next day is the first date of either view from the day after.
    const QString spanSql = statementSpanSql(filter), nextSql = statementNextDateSql();
    QString from = QStringLiteral("");   // below every date text
    for (;;) {
        QVariant first;
        c.each(nextSql, {from}, [&](const db::Row& r) { first = r[0]; });
        if (db::isNull(first)) return;
        const QString until = statementSpanEnd(first.toString());
        c.each(spanSql, statementSpanParams(filter, first.toString(), until), [&](const db::Row& r) {
            StatementLine l{r.text(0), r.text(1), statementDateText(r[2]), r.text(3), r.text(4), r.text(5),
                            r.text(6), r.text(7), r.text(8), r.text(9), r.text(10)};
            onLine(l);
        });
        from = until;
    }
}

// ---- the vehicle summary ----

const char* const SummaryRevenueSql =
    "SELECT Arac_Tanim_Yd.ID, SUM(Sefer_H_Yd.Tutar_Ytl) FROM Arac_Tanim_Yd "
    "INNER JOIN Sefer_H_Yd ON Sefer_H_Yd.Arac_No = Arac_Tanim_Yd.ID "
    "INNER JOIN Kayit ON Kayit.Kayit_No = Sefer_H_Yd.Kayit_No "
    "WHERE Arac_Tanim_Yd.Plaka = ? AND Sefer_H_Yd.tarih BETWEEN ? AND ? AND Kayit.Sil = 0 "
    "GROUP BY Arac_Tanim_Yd.ID ORDER BY Arac_Tanim_Yd.ID";

const char* const SummaryExpenseSql =
    "SELECT Masraf_Tanim_Yd.Masraf_Tanim, SUM(Cari_H.Tutar_Ytl) FROM Masraf_H_Yd "
    "INNER JOIN Arac_Tanim_Yd ON Arac_Tanim_Yd.ID = Masraf_H_Yd.Arac_No "
    "INNER JOIN Kayit ON Kayit.Kayit_No = Masraf_H_Yd.Kayit_No "
    "INNER JOIN Cari_H ON Cari_H.Kayit_No = Kayit.Kayit_No "
    "INNER JOIN Masraf_Tanim_Yd ON Masraf_Tanim_Yd.Masraf_Kod = Masraf_H_Yd.Masraf_Kod "
    "WHERE Arac_Tanim_Yd.Plaka = ? AND Masraf_H_Yd.tarih BETWEEN ? AND ? AND Kayit.Sil = 0 "
    "GROUP BY Masraf_Tanim_Yd.Masraf_Tanim ORDER BY Masraf_Tanim_Yd.Masraf_Tanim";

void eachVehicleSummaryLine(db::Connection& c, const QString& plate, const QDate& from, const QDate& to,
                            const std::function<void(const SummaryLine&)>& onLine)
{
    const QString p = plate.trimmed();
    if (p.isEmpty()) return;
    const QVariantList params{p, text::isoDate(from), text::isoDate(to)};
    const QString pattern = statementAmountPattern();
    c.each(QString::fromLatin1(SummaryRevenueSql), params, [&](const db::Row& r) {
        onLine(SummaryLine{true, QString(), r.number(1)});
    });
    c.each(QString::fromLatin1(SummaryExpenseSql), params, [&](const db::Row& r) {
        onLine(SummaryLine{false, r.text(0), core::roundToPattern(r.number(1), pattern)});
    });
}

}  // namespace shipmentreports::store
