#pragma once
// The company the cover summary is measured on (here and in db_bench's page
// cache runs): 40 unloading countries in Plk_Kod, shipments of three load lines
// each over a year and a half from 1 July 2008, every line under a ledger
// header of its own, then plain headers up to the ledger's size over two
// years. Seeded in one transaction with the store's own schema, then analysed.
#include <QDate>
#include <QSqlQuery>
#include <QString>

#include "benchdb.h"
#include "platform/db/db.h"

struct CoverSeed {
    int shipments = 0;
    qint64 ledger = 0;   // headers in all; at least the lines'
    // A tenth of the lines go home (Bos_Yeri 0052, left out of the summary) and
    // a fiftieth of the headers are deleted; off, every line counts.
    bool homeAndDeleted = false;
};

inline void seedCoverCompany(db::Connection& conn, const CoverSeed& seed) {
    conn.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    db::Transaction t(conn);
    QSqlQuery place(conn.sql()), kayit(conn.sql()), line(conn.sql());
    place.prepare(QStringLiteral("INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES (?, ?, 0)"));
    for (int p = 0; p < 40; ++p) run(place, {QStringLiteral("C%1").arg(p), QStringLiteral("ÜLKE %1").arg(p)});
    kayit.prepare(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, A_Hs, A_Gr, A_MID, Evrak_Kodu, "
                                 "Evrak_No, islem_Kod, Sil) VALUES (?, ?, 120, 600, '01', '001', 0, ?, 0, ?)"));
    line.prepare(QStringLiteral(
        "INSERT INTO Sefer_H_Yd (Kayit_No, tarih, Sefer_No, Mal_Kodu, MiktarKG, Tutar_Ytl, Tutar_Usd, Yuk_Yeri, "
        "Bos_Yeri, Arac_No, MESAFE, Tasima_Tur) VALUES (?, ?, ?, 'G1', ?, ?, ?, '0052', ?, 1, ?, 1)"));
    qint64 next = 0;
    for (int s = 1; s <= seed.shipments; ++s) {
        const QString day = QDate(2008, 7, 1).addDays(s % 540).toString(Qt::ISODate);
        for (int l = 0; l < 3; ++l) {
            ++next;
            const bool home = seed.homeAndDeleted && (s + l) % 10 == 0;
            run(kayit, {next, day, QStringLiteral("SF%1").arg(s), seed.homeAndDeleted && next % 50 == 0 ? 1 : 0});
            run(line, {next, day, s, 1000.0 + 10 * l, 250.5 + l, 100.25 + l,
                       home ? QStringLiteral("0052") : QStringLiteral("C%1").arg((s + l) % 40),
                       500 + (s * 13 + l * 101) % 2500});
        }
    }
    for (qint64 k = next + 1; k <= seed.ledger; ++k)
        run(kayit, {k, QDate(2008, 6, 1).addDays(k % 700).toString(Qt::ISODate), QStringLiteral("E%1").arg(k), 0});
    t.commit();
    conn.execute(QStringLiteral("ANALYZE"));
}
