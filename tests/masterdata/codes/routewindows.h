#pragma once
// The route tests: fixture places (countries, a customs area, cities of
// several countries, two cities of one name in different countries, names with
// an apostrophe), routes stored as the shipment entry's line add stores them,
// and the window-test fixture logged in on TEST with the route windows opened
// as their menu item and buttons open them.
#include <QStringList>
#include <QVariant>

#include "core/places.h"
#include "core/transport.h"
#include "masterdata/codes/GUZERGAHLIST.h"
#include "masterdata/codes/GUZERGAHTANIM.h"
#include "masterdata/codes/YENIGUZERGAH.h"
#include "platform/db/db.h"
#include "platform/forms/combobox.h"
#include "platform/forms/forms.h"
#include "shipment/entry/SEFERTANIM.h"
#include "support/platform/keys.h"
#include "support/windows/shipments.h"
#include "support/windows/windowtest.h"

namespace routefixture {

// Countries 9001 ALMANYA, 9002 FRANSA, 9003 İTALYA, the customs area 9004
// "KAPIKULE GÜMRÜĞÜ" and "FİLDİŞİ'NİN KIYISI" 9005 beside the shipped TÜRKİYE
// (0052, with its provinces: İSTANBUL 34, ANKARA 6); cities MÜNİH 500, BERLİN
// 501, PARİS 502, L'AQUILA 503 and a second ADANA (504, in ALMANYA).
inline void addPlaces(db::Connection& c) {
    testshipments::addPlace(c, QStringLiteral("9001"), QStringLiteral("ALMANYA"), 0);
    testshipments::addPlace(c, QStringLiteral("9002"), QStringLiteral("FRANSA"), 0);
    testshipments::addPlace(c, QStringLiteral("9003"), QStringLiteral("İTALYA"), 0);
    testshipments::addPlace(c, QStringLiteral("9004"), QStringLiteral("KAPIKULE GÜMRÜĞÜ"), 1);
    testshipments::addPlace(c, QStringLiteral("9005"), QStringLiteral("FİLDİŞİ'NİN KIYISI"), 0);
    const char* const cities[][3] = {{"9001", "MÜNİH", "500"}, {"9001", "BERLİN", "501"}, {"9002", "PARİS", "502"},
                                     {"9003", "L'AQUILA", "503"}, {"9001", "ADANA", "504"}};
    for (const auto& city : cities)
        c.execute(QStringLiteral("INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES (?, ?, ?)"),
                  {QString::fromUtf8(city[0]), QString::fromUtf8(city[1]), QString::fromUtf8(city[2])});
}

// A route as the shipment entry's load line records one: both countries looked
// up by name, each city by its name alone in any country (added under its
// country when missing), the route added only when no route has the four codes
// and the distance, Tasima_Tur the type number as text. Returns the route's ID.
inline qint64 lineAddRoute(db::Connection& c, const QString& typeText, const QString& yukUlke, const QString& yukIl,
                           const QString& bosUlke, const QString& bosIl, double distance) {
    const QString u1 = *core::placeCode(c, yukUlke), u2 = *core::placeCode(c, bosUlke);
    const auto city = [&](const QString& country, const QString& name) {
        const QVariant code =
            c.scalar(QStringLiteral("SELECT Plaka_Kod FROM Plk_Kod_Yi WHERE il = ? ORDER BY ID LIMIT 1"), {name});
        return db::isEmpty(code) ? core::addCity(c, country, name) : code.toString();
    };
    const QString i1 = city(u1, yukIl), i2 = city(u2, bosIl);
    const QVariant found = c.scalar(QStringLiteral("SELECT ID FROM Guzergah WHERE Yuk_Ulke = ? AND Bos_Ulke = ? AND "
                                                   "Yuk_Yeri = ? AND Bos_Yeri = ? AND MESAFE = ?"),
                                    {u1, u2, i1, i2, distance});
    if (!db::isEmpty(found)) return found.toLongLong();
    c.execute(QStringLiteral("INSERT INTO Guzergah (Yuk_Ulke, Bos_Ulke, Yuk_Yeri, Bos_Yeri, MESAFE, Tasima_Tur) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              {u1, u2, i1, i2, distance, core::transportTypeNumber(typeText)});
    return c.lastInsertRowid();
}

// A route with the codes as given (codes no place has, names in place of codes).
inline qint64 rawRoute(db::Connection& c, const QVariant& type, const QString& yukUlke, const QString& yukYeri,
                       const QString& bosUlke, const QString& bosYeri, const QVariant& distance) {
    c.execute(QStringLiteral("INSERT INTO Guzergah (Tasima_Tur, Yuk_Ulke, Yuk_Yeri, Bos_Ulke, Bos_Yeri, MESAFE) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              {type, yukUlke, yukYeri, bosUlke, bosYeri, distance});
    return c.lastInsertRowid();
}

// Every route as "ID|type|Yuk_Ulke|Yuk_Yeri|Bos_Ulke|Bos_Yeri|MESAFE", by ID.
inline QStringList routeRows(db::Connection& c) {
    QStringList out;
    c.each(QStringLiteral("SELECT ID, Tasima_Tur, Yuk_Ulke, Yuk_Yeri, Bos_Ulke, Bos_Yeri, MESAFE FROM Guzergah "
                          "ORDER BY ID"),
           {}, [&](const db::Row& r) {
               QStringList cells;
               for (int i = 0; i < r.fieldCount(); ++i) cells << r.text(i);
               out << cells.join(u'|');
           });
    return out;
}

}  // namespace routefixture

class RouteWindows : public WindowTest {
protected:
    RouteWindows() {
        createCompany(QStringLiteral("TEST"), QStringLiteral("2009"));
        routefixture::addPlaces(c());
    }

    // A window left with typed edits asks its close question at the end, answered "Evet".
    ~RouteWindows() override { messages.showBoxes(false).agreeToAll(); }

    db::Connection& c() { return company(QStringLiteral("TEST")); }
    QStringList routes() { return routefixture::routeRows(c()); }

    // User 002 with these rights on the route finder (no row: none given) and
    // full rights on the shipment entry.
    void logInWithRouteRights(const QVariant& read, const QVariant& write) {
        QList<Right> rights{{QStringLiteral("SEFERTANIM"), 1, 1}};
        if (read.isValid()) rights << Right{QStringLiteral("GUZERGAHTANIM"), read, write};
        logIn({.user = QStringLiteral("002"), .rights = rights});
    }
    // The route finder from its menu item.
    GUZERGAHTANIM* openFinder() {
        frame->GUZERGAH->trigger();
        keys::settle();
        return ui::forms().find<GUZERGAHTANIM>();
    }
    // The route picker from the shipment entry's "Güzergah".
    GUZERGAHLIST* openPicker(SEFERTANIM* entry) {
        keys::click(entry->StyleButon2);
        keys::settle();
        return ui::forms().find<GUZERGAHLIST>();
    }

    // The four fields of the finder typed, each left with Tab.
    static void choose(GUZERGAHTANIM* w, const QStringList& four) {
        ui::ComboBox* const fields[] = {w->CmbCik, w->CmbCikIl, w->CmbVar, w->CmbVarIl};
        for (int i = 0; i < 4; ++i) {
            keys::retype(fields[i], four[i]);
            keys::press(Qt::Key_Tab);
        }
        keys::settle();
    }
    static QStringList listOf(ui::ComboBox* combo) {
        QStringList out;
        for (int i = 0; i < combo->listCount(); ++i) out << combo->list(i);
        return out;
    }
    static QStringList entryBoxes(YENIGUZERGAH* e) {
        return {e->CmbTasTur->text(), e->TxtUlke1->text(), e->Txtİl1->text(), e->TxtUlke2->text(),
                e->Txtİl2->text(),    e->Msf->text(),      e->TxtID->text()};
    }
    // The picker's data rows, columns 2 to 6 joined by "|".
    static QStringList listed(GUZERGAHLIST* p) {
        QStringList out;
        for (int r = 1; r < p->GRID1->Rows(); ++r) {
            QStringList cells;
            for (int col = 2; col < 7; ++col) cells << p->GRID1->TextMatrix(r, col);
            out << cells.join(u'|');
        }
        return out;
    }
    // What a pick writes into the shipment entry, in its order.
    static QStringList pickedFields(SEFERTANIM* s) {
        return {s->CmbTasTur->text(), s->CmbYuk->text(), s->CmbYukIlce->text(), s->CmbBos->text(),
                s->CmbBosIlce->text(), s->TxtMsf->text()};
    }
};
