/*
 * Sizes and places the two statement windows in twips. The statement is laid out as a chain: Tb1
 * from the form, the grids from Tb1, the euro column from the grid and Tb1, then the dollar and
 * local columns each from the column on its right. Later steps read back what earlier ones set, so
 * their order matters.
 */
#include "statements/statementfit.h"

#include "platform/forms/form.h"
#include "platform/forms/mainfit.h"
#include "platform/forms/trap.h"

void FitAccountListToWindow(ui::Form& w) {
    ui::trap([&] { ui::fitGridWindow(w, 1400, 2700, false); });
}

void FitStatementToWindow(ui::Form& w) {
    ui::trap([&] {
        ui::placeInMain(w, 250, 1300);
        ui::FitPart tb1(w, "Tb1");
        // A form 15000 wide and 9000 high gives Tb1 14500 by 7200 and GRID1 14250 by 4200. Below
        // 4800 of form height the grid's height would come out negative.
        tb1.setWidth(w.formWidthTwips() - 500);
        tb1.setHeight(w.formHeightTwips() - 1800);
        ui::FitPart frames2(w, "Frames2");
        frames2.setHeight(tb1.height());
        frames2.setWidth(tb1.width());
        ui::FitPart grid1(w, "GRID1");
        grid1.setHeight(tb1.height() - 3000);
        grid1.setWidth(tb1.width() - 250);
        ui::FitPart grid6(w, "GRID6");
        grid6.setHeight(grid1.height());
        grid6.setWidth(grid1.width());
        ui::FitPart(w, "TxtDrm").setWidth(tb1.width() - 7220);

        // The balance block: three lines by three columns (YTL, USD, EURO), 1400 apart.
        ui::FitPart euro(w, "LblEuro");
        euro.setLeft(grid1.width() - 3200);
        euro.setTop(grid1.top() + grid1.height() + 100);
        ui::FitPart e1(w, "TxtDvz2Dvr"), e2(w, "TxtDvz2Dnm"), e3(w, "TxtDvz2Tplm");
        e1.setLeft(tb1.width() - 3200);
        e1.setTop(euro.top() + 280);
        e2.setLeft(tb1.width() - 3200);
        e2.setTop(e1.top() + 350);
        e3.setLeft(tb1.width() - 3200);
        e3.setTop(e2.top() + 350);
        ui::FitPart usd(w, "LblUsd");
        usd.setLeft(euro.left() - 1400);
        usd.setTop(euro.top());
        ui::FitPart u1(w, "TxtDvz1Dvr"), u2(w, "TxtDvz1Dnm"), u3(w, "TxtDvz1Tplm");
        // The box on the right must already be placed, as its position is read here. With Tb1
        // 14500 wide the first row runs from 11300 (euro) to 9900 (dollar) and 8500 (local), and
        // its caption stands at 6500.
        const auto beside = [](ui::FitPart& box, const ui::FitPart& right) {
            box.setLeft(right.left() - 1400);
            box.setTop(right.top());
        };
        beside(u1, e1);
        beside(u2, e2);
        beside(u3, e3);
        ui::FitPart ytl(w, "LblYtl");
        ytl.setLeft(usd.left() - 1400);
        ytl.setTop(euro.top());
        ui::FitPart y1(w, "TxtYtlDvr"), y2(w, "TxtYtlDnm"), y3(w, "TxtYtlTplm");
        beside(y1, u1);
        beside(y2, u2);
        beside(y3, u3);
        const auto caption = [&w](const char* name, const ui::FitPart& box) {
            ui::FitPart label(w, name);
            label.setLeft(box.left() - 2000);
            label.setTop(box.top() + 120);
        };
        caption("LblDvrBky", y1);
        caption("LblDonBky", y2);
        caption("LblGenBky", y3);
    });
}
