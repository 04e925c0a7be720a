/*
 * Seeds a company database through one connection and drives the entry window with simulated keys.
 * The constructor logs in and writes the places and cities, so they exist before a test body calls
 * open(). The add helpers insert rows directly, and those for drivers and vehicles return the new
 * ID, so a driver's ID can be passed on to addVehicle.
 */
#pragma once
// The header, vehicle and party fields' tests: the window-test fixture logged
// in on TEST with countries, customs areas, cities, accounts, drivers, vehicles
// and daily rates written in SQL, and the entry window opened from the dashboard.
#include <QDate>
#include <QStringList>
#include <gtest/gtest.h>

#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "shipment/entry/SEFERTANIM.h"
#include "support/platform/keys.h"
#include "support/windows/shipments.h"
#include "support/windows/windowtest.h"

class HeaderFields : public WindowTest {
protected:
    HeaderFields() {
        logIn();
        testshipments::addPlace(c(), QStringLiteral("49"), QStringLiteral("ALMANYA"), 0);
        testshipments::addPlace(c(), QStringLiteral("33"), QStringLiteral("FRANSA"), 0);
        testshipments::addPlace(c(), QStringLiteral("9001"), QStringLiteral("HALKALI GÜMRÜK"), 1);
        addCity(QStringLiteral("49"), QStringLiteral("KÖLN"), QStringLiteral("4901"));
        addCity(QStringLiteral("33"), QStringLiteral("PARİS"), QStringLiteral("3301"));
    }

    db::Connection& c() { return company(QStringLiteral("TEST")); }

    // A null window is only recorded as a failure and still returned, so a test must assert on the
    // result before using it.
    SEFERTANIM* open() {
        SEFERTANIM* w = testshipments::openFromDashboard();
        EXPECT_NE(w, nullptr);
        return w;
    }

    // `country` is the place's code, not its name: KÖLN is stored under "49".
    void addCity(const QString& country, const QString& name, const QString& code) {
        c().execute(QStringLiteral("INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES (?, ?, ?)"),
                    {country, name, code});
    }
    // The buying rate is derived as 0.1 below the selling one: selling 40.5 stores 40.4 as D_Alis.
    void addRate(const QDate& day, const QString& currency, double selling) {
        c().execute(QStringLiteral("INSERT INTO Kurlar (Tarih, Doviz_Kodu, D_Alis, D_Satis) VALUES (?, ?, ?, ?)"),
                    {day, currency, selling - 0.1, selling});
    }
    qint64 addDriver(const QString& name, int deleted = 0) {
        c().execute(QStringLiteral("INSERT INTO Sofor_Yd (Ad_Soyad, Sil) VALUES (?, ?)"), {name, deleted});
        // Relies on the row just inserted having the highest ID.
        return c().scalar(QStringLiteral("SELECT MAX(ID) FROM Sofor_Yd")).toLongLong();
    }
    // driver 0: none.
    qint64 addVehicle(const QString& plate, qint64 driver, int company, int deleted = 0) {
        c().execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (Plaka, Marka, Sofor_No, Sirket_Araci, Dorse, Sil) "
                                   "VALUES (?, 'MAN', ?, ?, 0, ?)"),
                    {plate, driver ? QVariant(driver) : db::Null(), company, deleted});
        return c().scalar(QStringLiteral("SELECT MAX(ID) FROM Arac_Tanim_Yd")).toLongLong();
    }
    // `mid1` should be numeric text, since it also becomes Sira_No and toInt() gives 0 for
    // anything else. The short title goes to UNVAN, the full one to TAMUNVAN.
    void addAccount(const QString& mid1, const QString& title, const QString& fullTitle, const QString& country,
                    const QString& city, int deleted = 0) {
        c().execute(QStringLiteral("INSERT INTO Hesaplar (Sira_No, MID1, MID2, TAMUNVAN, UNVAN, Ulke, Sehir, Ana_Hs, "
                                   "Grupkod, Para_Birim, Sil) VALUES (?, ?, ?, ?, ?, ?, ?, 120, '01', 'YTL', ?)"),
                    {mid1.toInt(), mid1, mid1, fullTitle, title, country, city, deleted});
    }

    // As a person: the focus into a field, the text typed, the focus on to `next`.
    static void typeAndLeave(QWidget* field, const QString& text, QWidget* next) {
        keys::focus(field);
        // Selecting and deleting first makes the text replace the old content; with an empty
        // `text` the field is left blank.
        keys::press(Qt::Key_A, Qt::ControlModifier);
        keys::press(Qt::Key_Delete);
        if (!text.isEmpty()) keys::type(text);
        keys::focus(next);
        keys::settle();
    }
    static QStringList items(const ui::ComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->listCount(); ++i) out << box->list(i);
        return out;
    }
};
