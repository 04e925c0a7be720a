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
               "Sefer_H_Yd.Tutar_Ytl AS ToplaTutar, Sefer_H_Yd.MiktarKG AS ToplaMiktarKg "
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
               "Arac_Tanim_Yd.Plaka AS Plaka "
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
    core::dropUserView(c, 1);
    core::dropUserView(c, 2);
    core::createUserView(c, 1, statementRevenueViewSql(from, to));
    core::createUserView(c, 2, statementExpenseViewSql(from, to));
}

void dropStatementViews(db::Connection& c)
{
    useStatementPrefix();
    core::dropUserView(c, 1);
    core::dropUserView(c, 2);
}

QString statementSql(const StatementFilter& filter, QVariantList* params)
{
    useStatementPrefix();
    const QString v1 = core::userViewName(1), v2 = core::userViewName(2);
    const core::SqlFragments& f = core::sqlFragments();
    const QString pattern = statementAmountPattern();
    const QString plate = filter.plate.trimmed(), account = filter.account.trimmed();
    QVariantList values;
    // The twelfth column is the raw date, the thirteenth the half (revenue
    // first), the fourteenth the shipment number: the order of the lines.
    const auto filters = [&](const QString& view) {
        QString where = QStringLiteral(" WHERE ") + view + QStringLiteral(".TAMUNVAN <> ''");
        if (!plate.isEmpty()) {
            where += QStringLiteral(" AND ") + view + QStringLiteral(".Plaka = ?");
            values << plate;
        }
        if (!account.isEmpty()) {
            where += QStringLiteral(" AND ") + view + QStringLiteral(".UNVAN = ?");
            values << account;
        }
        return where;
    };
    QString sql = QStringLiteral("SELECT %1.Plaka, %1.Sefer_No, FORMAT(%1.Tarih, 'DD.MM.YYYY'), 'Gelir', "
                                 "TRIM(%1.Yuk_il) || ' ' || TRIM(%1.Yuk_ilce) || ' - ' || TRIM(%1.Bos_il) || ' ' || "
                                 "TRIM(%1.Bos_ilce), %1.TAMUNVAN, ")
                      .arg(v1) +
                  f.SqlQuantityOpen + v1 + QStringLiteral(".ToplaMiktarKg") + f.SqlQuantityClose +
                  QStringLiteral(", 0, FORMAT(%1.ToplaTutar, ?), FORMAT(0, ?), '', %1.Tarih, 0, %1.Sefer_No FROM %1")
                      .arg(v1);
    values << pattern << pattern;
    sql += filters(v1);
    sql += QStringLiteral(" UNION ALL SELECT %1.Plaka, %1.Sefer_No, FORMAT(%1.Tarih, 'DD.MM.YYYY'), 'Gider', "
                          "%1.Masraf_Tanim, %1.TAMUNVAN, ")
               .arg(v2) +
           f.SqlQuantityOpen + v2 + QStringLiteral(".ToplaMiktar") + f.SqlQuantityClose +
           QStringLiteral(", 0, FORMAT(0, ?), FORMAT(%1.ToplaTutar_Ytl, ?), '', %1.Tarih, 1, %1.Sefer_No FROM %1")
               .arg(v2);
    values << pattern << pattern;
    sql += filters(v2);
    sql += QStringLiteral(" ORDER BY 12, 13, 14");
    if (params) *params = values;
    return sql;
}

void eachStatementLine(db::Connection& c, const StatementFilter& filter,
                       const std::function<void(StatementLine&)>& onLine)
{
    QVariantList params;
    const QString sql = statementSql(filter, &params);
    c.each(sql, params, [&](const db::Row& r) {
        StatementLine l{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), r.text(5),
                        r.text(6), r.text(7), r.text(8), r.text(9), r.text(10)};
        onLine(l);
    });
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
