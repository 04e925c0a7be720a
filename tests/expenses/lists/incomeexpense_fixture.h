#pragma once
// The income/expense table's tests: the window-test fixture on TEST (working
// year 2009) with own and other vehicles of both sets, and load lines and
// expenses written as the shipment save and the voucher windows leave them (a
// header in Kayit, the money line in Cari_H, the row under the header's number).
#include <QDate>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <optional>

#include "core/context.h"
#include "core/dialect.h"
#include "platform/db/db.h"
#include "shipment/store_lines.h"
#include "support/windows/shipments.h"
#include "support/windows/windowtest.h"
#include "support/queryrows.h"

namespace incomeexpensetest {

inline const QDate kFrom(2009, 7, 1), kTo(2009, 7, 31), kDay(2009, 7, 10);

// International vehicles: three own (one of them deleted), one own without
// movements, one other. Domestic: one own under the plate of an international
// one, one own, one other.
enum : qint64 { Own1 = 31, Own2 = 32, OwnDeleted = 33, Other1 = 34, OwnIdle = 35 };
enum : qint64 { DomShared = 1, DomOwn = 2, DomOther = 3 };
// International types shipped with the company: 1 MAZOT, 3 OTOYOL VE KÖPRÜ, 5 LASTİK.
// Domestic types: 1 YAKIT, 2 OTOYOL VE KÖPRÜ (a name both sets have).
enum : int { Mazot = 1, Otoyol = 3, Lastik = 5, UnknownType = 99, DomYakit = 1, DomOtoyol = 2 };

class IncomeExpenseTest : public WindowTest {
protected:
    IncomeExpenseTest() {
        logIn();
        core::SetSqlDialect();
        db().execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sirket_Araci, Sil) VALUES "
                                    "(31, '34 GG 01', 1, 0), (32, '34 GG 02', 1, 0), (33, '34 GG 03', 1, 1), "
                                    "(34, '06 DG 01', 0, 0), (35, '34 GG 05', 1, 0)"));
        db().execute(QStringLiteral("INSERT INTO Arac_Tanim_Yi (ID, Plaka, Sirket_Araci) VALUES "
                                    "(1, '34 GG 01', 1), (2, '35 YI 02', 1), (3, '35 YI 03', 0)"));
        db().execute(QStringLiteral("INSERT INTO Masraf_Tanim_Yi (Masraf_Kod, Masraf_Tanim) VALUES "
                                    "(1, 'YAKIT'), (2, 'OTOYOL VE KÖPRÜ')"));
    }

    db::Connection& db() { return company(QStringLiteral("TEST")); }

    qint64 header(const QDate& d, bool live) {
        const qint64 number = db().scalar(QStringLiteral("SELECT COALESCE(MAX(Kayit_No), 0) + 1 FROM Kayit")).toLongLong();
        db().execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, A_Hs, Evrak_Kodu, Evrak_No, islem_Kod, "
                                    "Sil) VALUES (?, ?, 740, 100, 22, 'D1', 36, ?)"),
                     {number, d, live ? 0 : 1});
        return number;
    }

    // An international load line through the shipment store.
    qint64 loadLine(qint64 vehicle, double amount, const QDate& d = kDay, bool live = true) {
        shipment::store::LoadLine l;
        l.tarih = d;
        l.Sefer_No = 1;
        l.Arac_No = vehicle;
        l.Tutar_Ytl = amount;
        l.islem_Dvz = QStringLiteral("YTL");
        return testshipments::writeLoadLine(db(), l, live);
    }

    // More own vehicles (IDs from 100, plates "34 ZZ nn"), each with a load line of 10.
    void moreOwnVehicles(int count) {
        for (int v = 0; v < count; ++v) {
            db().execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sirket_Araci, Sil) VALUES (?, ?, 1, 0)"),
                         {100 + v, QStringLiteral("34 ZZ %1").arg(v, 2, 10, QChar('0'))});
            loadLine(100 + v, 10);
        }
    }

    qint64 domesticLine(qint64 vehicle, double amount, const QDate& d = kDay, bool live = true) {
        const qint64 number = header(d, live);
        db().execute(QStringLiteral("INSERT INTO Sefer_H_Yi (Kayit_No, Sefer_No, tarih, Arac_No, Tutar_Ytl, islem_Dvz) "
                                    "VALUES (?, 1, ?, ?, ?, 'YTL')"),
                     {number, d, vehicle, amount});
        return number;
    }

    // An expense row with its header and, when an amount is given, its money line.
    qint64 expense(qint64 vehicle, int type, std::optional<double> amount, const QDate& d = kDay, bool live = true,
                   bool domestic = false) {
        const qint64 number = header(d, live);
        if (amount)
            db().execute(QStringLiteral("INSERT INTO Cari_H (Kayit_No, islem_Dvz, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2) "
                                        "VALUES (?, 'YTL', ?, 0, 0)"),
                         {number, *amount});
        if (domestic)
            db().execute(QStringLiteral("INSERT INTO Masraf_H_Yi (Kayit_No, tarih, Masraf_Kod, Arac_No) "
                                        "VALUES (?, ?, ?, ?)"),
                         {number, d, type, vehicle});
        else
            db().execute(QStringLiteral("INSERT INTO Masraf_H_Yd (Kayit_No, Sefer_No, tarih, Evrak_No, Miktar, "
                                        "Masraf_Kod, Arac_No) VALUES (?, 0, ?, 'D1', 0, ?, ?)"),
                         {number, d, type, vehicle});
        return number;
    }
    qint64 domesticExpense(qint64 vehicle, int type, std::optional<double> amount, const QDate& d = kDay,
                           bool live = true) {
        return expense(vehicle, type, amount, d, live, true);
    }

    // The per-user views that exist on the company connection.
    QStringList views() {
        QStringList names;
        core::companyDb().each(QStringLiteral("SELECT name FROM sqlite_temp_master WHERE type = 'view' ORDER BY name"),
                               {}, [&](const db::Row& r) { names << r.text(0); });
        return names;
    }
    // A query's rows, columns joined by "|".
    QStringList rowsOf(const QString& sql) { return queryRows(core::companyDb(), sql); }
};

}  // namespace incomeexpensetest
