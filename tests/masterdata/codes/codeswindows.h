#pragma once
// The tests of the unit, expense-type and city windows: the window-test fixture
// logged in on TEST as user 002 with given rights, each window opened as its
// menu item or dashboard button opens it, rows read back with plain SQL, and
// the person's gestures (retyping a box, clicking a grid row or its header).
#include <QStringList>
#include <QVariant>

#include "masterdata/codes/BRMTANIM.h"
#include "masterdata/codes/MASRAFLIST.h"
#include "masterdata/codes/MASRAFTANIM.h"
#include "masterdata/codes/SEHIRLER.h"
#include "platform/forms/forms.h"
#include "shell/MAIN.h"
#include "support/platform/keys.h"
#include "support/windows/windowtest.h"
#include "support/queryrows.h"

class CodeTableWindows : public WindowTest {
protected:
    CodeTableWindows() { createCompany(QStringLiteral("TEST"), QStringLiteral("2009")); }
    // A window left with typed edits asks its close question at the end, answered "Evet".
    ~CodeTableWindows() override { messages.showBoxes(false).agreeToAll(); }

    db::Connection& c() { return company(QStringLiteral("TEST")); }
    // The rows of a query, each row's columns joined by "|".
    QStringList rowsOf(const QString& sql) { return queryRows(c(), sql); }

    // User 002 with these rights on a module, the window opened from its menu item.
    void logInWith(const QString& module, const QVariant& read, const QVariant& write) {
        logIn({.user = QStringLiteral("002"), .rights = {{module, read, write}}});
    }
    BRMTANIM* openUnits(const QVariant& read = 1, const QVariant& write = 1) {
        logInWith(QStringLiteral("BRMTANIM"), read, write);
        frame->BrmTnm->trigger();
        keys::settle();
        return ui::forms().find<BRMTANIM>();
    }
    MASRAFTANIM* openExpenseTypes(const QVariant& read = 1, const QVariant& write = 1) {
        logInWith(QStringLiteral("MASRAFTANIM"), read, write);
        frame->MASRAF->trigger();
        keys::settle();
        return ui::forms().find<MASRAFTANIM>();
    }
    // The city window is guarded by the shipment entry's rights and opened by the dashboard.
    SEHIRLER* openCities(const QVariant& read = 1, const QVariant& write = 1) {
        logInWith(QStringLiteral("SEFERTANIM"), read, write);
        MAIN* dashboard = ui::forms().show<MAIN>();
        if (!dashboard) return nullptr;
        keys::click(dashboard->Command13);
        keys::settle();
        return ui::forms().find<SEHIRLER>();
    }

    // Column `col` of every data row of a grid.
    static QStringList column(ui::FlexGrid* g, int col) {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r) out << g->TextMatrix(r, col);
        return out;
    }
    // A click on the data row (1 = first) of a grid, scrolled into view first as
    // a person scrolls to it, or with 0 on its header row.
    static void clickRow(ui::FlexGrid* g, int row, int col = 1) {
        if (row == 0) {
            keys::clickHeader(g, col);
        } else {
            g->setTopRow(row);
            keys::settle();
            keys::clickCell(g, row - 1, col);
        }
        keys::settle();
    }
    // The first data row whose column `col` reads `text`; 0 when none.
    static int rowOf(ui::FlexGrid* g, const QString& text, int col = 0) {
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, col) == text) return r;
        return 0;
    }
};
