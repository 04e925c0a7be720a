#pragma once
// The tests of the carnet register, its picker, the watch list, the AVIS
// notices and the transport contracts: the window-test fixture on TEST, the
// windows opened as the dashboard opens them, rows read back with plain SQL,
// and the person's gestures.
#include <QStringList>
#include <QVariant>
#include <ostream>

#include "platform/forms/forms.h"
#include "shell/MAIN.h"
#include "support/platform/keys.h"
#include "support/windows/contents.h"
#include "support/windows/windowtest.h"

class DocumentWindows : public WindowTest {
protected:
    DocumentWindows() { createCompany(QStringLiteral("TEST"), QStringLiteral("2009")); }
    // The session ends as the person ends it: a window left with typed edits
    // asks its close question, answered "Evet".
    ~DocumentWindows() override { messages.agreeToAll(); }

    db::Connection& c() { return company(QStringLiteral("TEST")); }
    // The rows of a query, each row's columns joined by "|".
    QStringList rowsOf(const QString& sql, const QVariantList& params = {}) {
        QStringList out;
        c().each(sql, params, [&](const db::Row& r) {
            QStringList cells;
            for (int i = 0; i < r.fieldCount(); ++i) cells << r.text(i);
            out << cells.join(u'|');
        });
        return out;
    }
    // User 002 with these rights on a module, logged in on TEST.
    void logInWith(const QString& module, const QVariant& read, const QVariant& write) {
        logIn({.user = QStringLiteral("002"), .rights = {{module, read, write}}});
    }
    // A dashboard button pressed as a person presses it.
    void pressOnDashboard(ui::Button* MAIN::*button) {
        MAIN* dashboard = ui::forms().show<MAIN>();
        ASSERT_NE(dashboard, nullptr);
        keys::click(dashboard->*button);
        keys::settle();
    }

    // Column `col` of every data row of a grid.
    static QStringList column(ui::FlexGrid* g, int col) {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r) out << g->TextMatrix(r, col);
        return out;
    }
    // A click on a data row (1 = first), scrolled into view first.
    static void clickRow(ui::FlexGrid* g, int row, int col = 1) {
        g->setTopRow(row);
        keys::settle();
        keys::clickCell(g, row - 1, col);
        keys::settle();
    }
    // The first data row whose column `col` reads `text`; 0 when none.
    static int rowOf(ui::FlexGrid* g, const QString& text, int col = 0) {
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, col) == text) return r;
        return 0;
    }
};
