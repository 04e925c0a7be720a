#pragma once
// The account windows' tests: the window-test fixture logged in on TEST, with
// countries, cities, classes, groups and account cards put in with plain SQL,
// the card opened from its menu item under given rights, and the helpers that
// act on it as a person does.
#include <QStringList>

#include "masterdata/accounts/CARIKART.h"
#include "masterdata/accounts/CKARTLIST.h"
#include "platform/forms/combobox.h"
#include "platform/forms/forms.h"
#include "support/platform/keys.h"
#include "support/windows/windowtest.h"

class AccountWindows : public WindowTest {
protected:
    AccountWindows() { createCompany(QStringLiteral("TEST"), QStringLiteral("2009")); }
    // The session ends as the person ends it: a card left with typed edits asks
    // its close question, answered "Evet".
    ~AccountWindows() override { messages.agreeToAll(); }

    db::Connection& c() { return company(QStringLiteral("TEST")); }

    void addCountry(const QString& code, const QString& name, int customs = 0) {
        c().execute(QStringLiteral("INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES (?, ?, ?)"), {code, name, customs});
    }
    void addCity(const QString& country, const QString& name, const QString& code) {
        c().execute(QStringLiteral("INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES (?, ?, ?)"),
                    {country, name, code});
    }
    void addClass(int anaHs, const QString& name, int active) {
        c().execute(QStringLiteral("INSERT INTO Ana_Hesaplar (Ana_Hs, Hesap_Adi, AKTIVE) VALUES (?, ?, ?)"),
                    {anaHs, name, active});
    }
    void addGroup(int anaHs, const QString& code, const QString& name) {
        c().execute(QStringLiteral("INSERT INTO Gruplar (Ana_Hs, Grup, Grupadi) VALUES (?, ?, ?)"), {anaHs, code, name});
    }
    void addAccount(const QString& mid1, const QString& mid2, const QString& fullTitle, const QString& title,
                    int deleted = 0) {
        c().execute(QStringLiteral("INSERT INTO Hesaplar (Sira_No, MID1, MID2, TAMUNVAN, UNVAN, Ana_Hs, Grupkod, "
                                   "Para_Birim, Sil) VALUES (?, ?, ?, ?, ?, 120, '01', 'YTL', ?)"),
                    {mid1.toInt(), mid1, mid2, fullTitle, title, deleted});
    }
    // The company's decimals of local, USD and EURO amounts.
    void setAmountDecimals(int local, int usd, int euro) {
        c().execute(QStringLiteral("UPDATE PARATANIM SET TUTARKURUS = ?, DVZ1TUTARKURUS = ?, DVZ2TUTARKURUS = ?"),
                    {local, usd, euro});
    }

    // User 002 with these rights on the card's module, the card opened from its menu item.
    CARIKART* openCard(const QVariant& read = 1, const QVariant& write = 1) {
        logIn({.user = QStringLiteral("002"), .rights = {{QStringLiteral("CARIKART"), read, write}}});
        frame->MUSTERI->trigger();
        keys::settle();
        return ui::forms().find<CARIKART>();
    }

    static QStringList items(const ui::ComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->listCount(); ++i) out << box->list(i);
        return out;
    }
    // Leaves the focused box for another control of the card, as Tab or a click does.
    static void leaveTo(QWidget* next) {
        keys::focus(next);
        keys::settle();
    }
    // What the picker lists, the code column of every data row.
    static QStringList listed(CKARTLIST* p) {
        QStringList out;
        for (int r = 1; r < p->GRID1->Rows(); ++r) out << p->GRID1->TextMatrix(r, 0);
        return out;
    }
    static int rowOf(CKARTLIST* p, const QString& code) {
        for (int r = 1; r < p->GRID1->Rows(); ++r)
            if (p->GRID1->TextMatrix(r, 0) == code) return r;
        return -1;
    }
    // Picks the row of a code as a person: by Enter (the grid focused, the arrow
    // keys down to the row) or by a click on its title.
    static void pickByEnter(CKARTLIST* p, const QString& code) {
        const int row = rowOf(p, code);
        ASSERT_GT(row, 0) << code.toStdString();
        keys::focus(p->GRID1);
        for (int guard = 0; p->GRID1->Row() != row && guard < 100; ++guard)
            keys::press(p->GRID1->Row() < row ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(p->GRID1->Row(), row);
        keys::press(Qt::Key_Return);
        keys::settle();
    }
    static void pickByClick(CKARTLIST* p, const QString& code) {
        const int row = rowOf(p, code);
        ASSERT_GT(row, 0) << code.toStdString();
        keys::clickCell(p->GRID1, row - 1, 1);
        keys::settle();
    }
};
