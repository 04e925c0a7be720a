#pragma once
// The CMR tests: the window-test fixture on company TEST (working year 2009),
// the CMR window opened as the program opens it, notes and accounts written and
// read back with plain SQL, and the person's gestures on its boxes.
#include <QLineEdit>
#include <QStringList>
#include <QVariant>

#include "documents/cmr/CMR.h"
#include "documents/cmr/store.h"
#include "platform/forms/forms.h"
#include "support/platform/keys.h"
#include "support/windows/windowtest.h"

class CmrTest : public WindowTest {
protected:
    CmrTest() { createCompany(QStringLiteral("TEST"), QStringLiteral("2009")); }
    // The session ends as the person ends it: a window left with typed edits
    // asks its close question, answered "Evet".
    ~CmrTest() override { messages.agreeToAll(); }

    db::Connection& c() { return company(QStringLiteral("TEST")); }
    // The rows of a query, each row's columns joined by "|" (Null as "<null>").
    QStringList rowsOf(const QString& sql, const QVariantList& params = {}) {
        QStringList out;
        c().each(sql, params, [&](const db::Row& r) {
            QStringList cells;
            for (int i = 0; i < r.fieldCount(); ++i) cells << (db::isNull(r[i]) ? QStringLiteral("<null>") : r.text(i));
            out << cells.join(u'|');
        });
        return out;
    }
    int notes() { return count(c(), QStringLiteral("SELECT COUNT(*) FROM CMR")); }

    // Logged in as the administrator, the window opened.
    CMR* open() {
        logIn();
        CMR* w = ui::forms().show<CMR>();
        keys::settle();
        return w;
    }
    // An account card: title, address, country code and city code (Null for an empty one).
    void addAccount(const QString& mid1, const QString& title, const QString& address, const QString& country,
                    const QString& city, int sil = 0) {
        const auto orNull = [](const QString& s) { return s.isEmpty() ? db::Null() : QVariant(s); };
        c().execute(QStringLiteral("INSERT INTO Hesaplar (MID1, MID2, UNVAN, TAMUNVAN, Adres, Ulke, Sehir, Ana_Hs, Sil) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, 120, ?)"),
                    {mid1, mid1, title, title, orNull(address), orNull(country), orNull(city), sil});
    }
    void addCountry(const QString& code, const QString& name, int customs = 0) {
        c().execute(QStringLiteral("INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES (?, ?, ?)"), {code, name, customs});
    }
    void addCity(const QString& countryCode, const QString& code, const QString& name) {
        c().execute(QStringLiteral("INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES (?, ?, ?)"),
                    {countryCode, name, code});
    }
    // A note with these columns set, the rest Null; returns its ID.
    qint64 addNote(const QVariantMap& columns) {
        QStringList names, marks;
        QVariantList values;
        for (auto it = columns.begin(); it != columns.end(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        if (names.isEmpty()) c().execute(QStringLiteral("INSERT INTO CMR DEFAULT VALUES"));
        else
            c().execute(QStringLiteral("INSERT INTO CMR (%1) VALUES (%2)").arg(names.join(u','), marks.join(u',')),
                        values);
        return c().lastInsertRowid();
    }

    // The key typed into TxtNo and Enter pressed, as the list hands a note back.
    static void enterKey(CMR* w, const QString& key) {
        keys::retype(w->TxtNo, key);
        keys::press(Qt::Key_Return);
        keys::settle();
    }
    // The edit field of a text or combo box.
    static QLineEdit* editOf(QWidget* box) {
        if (auto* e = qobject_cast<QLineEdit*>(box)) return e;
        if (auto* cb = qobject_cast<QComboBox*>(box)) return cb->lineEdit();
        return nullptr;
    }
    static QString textOf(QWidget* box) {
        QLineEdit* e = editOf(box);
        return e ? e->text() : QString();
    }
};
