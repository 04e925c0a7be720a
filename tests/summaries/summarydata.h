#pragma once
// What the summary tests share: a logged-in company with goods, vehicles and
// countries, and trips written as saved load lines under live ledger headers.
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "support/platform/keys.h"
#include "support/windows/shipments.h"
#include "support/windows/windowtest.h"

// One load line of a trip; what a test does not name is a plain single-goods
// line of an own vehicle from İstanbul to Köln in March 2009.
struct Line {
    qint64 sefer = 1;
    QString goods = QStringLiteral("100");
    double mesafe = 1000;
    double kg = 1000;
    double ytl = 100;
    double usd = 50;
    QString yuk = QStringLiteral("0052");
    QString bos = QStringLiteral("49");
    QString yukIlce = QStringLiteral("İSTANBUL");
    QString bosIlce = QStringLiteral("KÖLN");
    int type = 1;
    int grupaj = 0;
    QDate date = QDate(2009, 3, 10);
    qint64 vehicle = 1;   // 1 own, 2 another's
};

// Each trip's row as the lines give it, in the kept trips' columns, by trip
// number: the pass, date, vehicle and type only where the lines agree.
extern const QString kTripsFromLines;
// The sums kept per month, vehicle, type and route, and the same grouped from
// the kept trips (which kTripsFromLines holds to their lines).
extern const QString kMonthSums, kMonthSumsFromTrips;

class SummaryData : public WindowTest {
protected:
    SummaryData();
    db::Connection& c() { return company(QStringLiteral("TEST")); }
    // Writes the lines; returns the Kayit_No of each, in order.
    std::vector<qint64> write(const std::vector<Line>& lines);
    // Every load line and its header removed (a table case starts afresh).
    void clearTrips();
    // A grid's data rows as "a|b|c" texts.
    static QStringList rowsOf(const std::vector<QStringList>& rows);
};
