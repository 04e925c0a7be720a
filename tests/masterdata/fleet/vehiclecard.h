#pragma once
// What the vehicle card and vehicle list tests share: drivers and vehicles
// written straight into the tables, shipment lines and expense rows under live
// or deleted ledger headers, and the card opened as the menu opens it.
#include <QApplication>

#include "drivercard.h"
#include "masterdata/fleet/ARACLIST.h"
#include "masterdata/fleet/ARACTANIM.h"
#include "platform/forms/combobox.h"
#include "shell/MDIForm1.h"

class VehicleTest : public FleetTest {
protected:
    VehicleTest() { setRight(QStringLiteral("ARACTANIM"), 1, 1); }

    qint64 addVehicle(const QString& plate, const QVariantMap& more = {}) {
        QVariantMap columns = more;
        columns.insert(QStringLiteral("Plaka"), plate);
        QStringList names, marks;
        QVariantList values;
        for (auto it = columns.begin(); it != columns.end(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        db().execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (%1) VALUES (%2)").arg(names.join(", "), marks.join(", ")),
                     values);
        return db().lastInsertRowid();
    }
    qint64 addHeader(bool live) {
        const qint64 n = value(QStringLiteral("SELECT COALESCE(MAX(Kayit_No), 0) + 1 FROM Kayit")).toLongLong();
        db().execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Sil) VALUES (?, ?)"), {n, live ? 0 : 1});
        return n;
    }
    void addLoadLine(qint64 tractor, qint64 trailer, bool live) {
        db().execute(QStringLiteral("INSERT INTO Sefer_H_Yd (Kayit_No, Sefer_No, Arac_No, Arac_No2) VALUES (?, 1, ?, ?)"),
                     {addHeader(live), tractor, trailer});
    }
    void addExpense(qint64 vehicle, bool live) {
        const qint64 n = addHeader(live);
        db().execute(QStringLiteral("INSERT INTO Masraf_H_Yd (Kayit_No, Sefer_No, Arac_No) VALUES (?, 1, ?)"), {n, vehicle});
        // Its money line, as every saved expense has one.
        db().execute(QStringLiteral("INSERT INTO Cari_H (Kayit_No, islem_Dvz, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2) VALUES (?, 'YTL', 10, 0, 0)"), {n});
    }

    // The card as the menu item opens it with full rights (cleared by "Yeni").
    ARACTANIM* openCard() {
        frame->ARAC->trigger();
        keys::settle();
        auto* w = ui::forms().find<ARACTANIM>();
        EXPECT_NE(w, nullptr);
        return w;
    }
    // The vehicle list opened by the card's "Liste", the focus in its grid.
    ARACLIST* openList(ARACTANIM* card) {
        keys::click(card->Command4);
        auto* list = ui::forms().find<ARACLIST>();
        EXPECT_NE(list, nullptr);
        if (list) keys::focus(list->GRID1);
        return list;
    }
    // A vehicle loaded into the card as the list loads it.
    void load(ARACTANIM* card, qint64 id) {
        ARACLIST* list = openList(card);
        ASSERT_NE(list, nullptr);
        for (int r = 1; r < list->GRID1->Rows(); ++r)
            if (list->GRID1->TextMatrix(r, 0) == QString::number(id)) {
                list->GRID1->setRow(r);
                break;
            }
        keys::press(Qt::Key_Return);
        keys::settle();
        ASSERT_EQ(card->KytNo->text(), QString::number(id));
    }

    static QStringList listOf(const ui::ComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->listCount(); ++i) out << c->list(i);
        return out;
    }
    static QStringList shownPickers(ARACTANIM* w) {
        QStringList out;
        for (ui::DatePicker* p : w->documentPickers())
            if (!p->isHidden()) out << p->objectName();
        return out;
    }
};
