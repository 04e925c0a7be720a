#pragma once
// What the driver card and driver list tests share: a company with countries
// and a customs area, the photo folder, drivers written straight into the table,
// and the card's loader called as the driver list calls it.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "core/context.h"
#include "masterdata/fleet/SOFORTANIM.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "support/platform/keys.h"
#include "support/windows/shipments.h"
#include "support/windows/windowtest.h"
#include "core/clock.h"

class FleetTest : public WindowTest {
protected:
    FleetTest() {
        logIn();
        core::session().PhotoBaseFolder = folder.path();
        testshipments::addPlace(db(), QStringLiteral("49"), QStringLiteral("ALMANYA"), 0);
        testshipments::addPlace(db(), QStringLiteral("43"), QStringLiteral("AVUSTURYA"), 0);
        testshipments::addPlace(db(), QStringLiteral("9001"), QStringLiteral("KAPIKULE GÜMRÜK"), 1);
        testshipments::addPlace(db(), QStringLiteral("33"), QStringLiteral("FRANSA"), 0);
    }

    // A card left with typed edits asks its close question at the end, answered "Evet".
    ~FleetTest() override { messages.agreeToAll(); }
    db::Connection& db() { return company(QStringLiteral("TEST")); }
    int rows(const QString& sql, const QVariantList& params = {}) { return count(db(), sql, params); }
    QVariant value(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params); }

    // A driver row as another workstation wrote it: the named columns only.
    qint64 addDriver(const QVariantMap& columns) {
        QStringList names, marks;
        QVariantList values;
        for (auto it = columns.begin(); it != columns.end(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        db().execute(QStringLiteral("INSERT INTO Sofor_Yd (%1) VALUES (%2)").arg(names.join(", "), marks.join(", ")),
                     values);
        return db().lastInsertRowid();
    }
    void addAccount(qint64 id, int cls, const QString& code, const QString& name) {
        db().execute(QStringLiteral("INSERT INTO Diger_Hs (ID, Ana_Hs, Grup_Kodu, Hesap_Kodu, Hesap_Adi, Hesap_Tur) "
                                    "VALUES (?, ?, '01', ?, ?, 'KC')"),
                     {id, cls, code, name});
    }

    SOFORTANIM* open() {
        SOFORTANIM* w = ui::forms().show<SOFORTANIM>();
        EXPECT_NE(w, nullptr);
        keys::settle();
        return w;
    }
    // As the driver list hands a driver over.
    static void load(SOFORTANIM* w, const QString& key) {
        w->KytNo->setText(key);
        int enter = 13;
        w->KytNo_KeyPress(enter);
    }
    static void load(SOFORTANIM* w, qint64 id) { load(w, QString::number(id)); }

    QString images() const { return folder.filePath(QStringLiteral("images")); }
    // A small picture file of a colour in the given format.
    QString picture(const QString& path, const char* format, Qt::GlobalColor colour) const {
        QImage img(8, 6, QImage::Format_RGB32);
        img.fill(colour);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(img.save(path, format));
        return path;
    }
    static QByteArray bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Today's day and month in the fixture's working year, as the windows set their dates.
    static QDate workDate() { return ui::workDate(QStringLiteral("2009"), core::today()); }
};
