// The carnet register's grid on a 1366x768 screen: a carnet number, plate or
// driver's name longer than the column the window gives shows whole in its
// cell (it read "XT4512…" beside the grid's empty right half).
#include <QHeaderView>

#include "documents/carnets/KARNETANIM.h"
#include "documentwindows.h"
#include "platform/forms/fit.h"

namespace {

class CarnetGridCells : public DocumentWindows {};

TEST_F(CarnetGridCells, ShowTheirTextsWholeAt1366x768) {
    frame->resize(1366, 768);
    keys::settle();
    c().execute("INSERT INTO Karne_Tanim (Karne_No, Bas_Trh, Bit_Trh, Ver_Trh, Plaka, Dorse_Plaka, Teslim, SOFOR, "
                "Gidis) VALUES ('XT45123456', '2009-01-02', '2009-12-31', '2009-02-03', '34 ABC 1234', "
                "'34 DRS 45678', 0, 'MEHMET ALİ KARAOSMANOĞLU', 1), ('K1', '2009-01-02', '2009-12-31', "
                "'2009-02-03', '06 A 1', '', 1, 'ALİ', 1)");
    logInWith(QStringLiteral("KARNETANIM"), 1, 1);
    pressOnDashboard(&MAIN::StyleButon8);
    auto* w = ui::forms().find<KARNETANIM>();
    ASSERT_NE(w, nullptr);
    w->OpAll->setValue(1);
    w->FILTRELE();
    keys::settle();
    const ui::FlexGrid* g = w->GRID1;
    ASSERT_GE(g->Rows(), 3);
    QStringList cut;
    for (int col = 1; col < g->Cols() - 1; ++col) {
        if (g->columnWidth(col) <= 0) continue;
        for (int r = 1; r < g->Rows(); ++r)
            if (ui::figureWidth(g, g->TextMatrix(r, col)) > g->columnWidth(col))
                cut << QStringLiteral("%1 (%2 in %3)")
                           .arg(g->TextMatrix(r, col))
                           .arg(ui::figureWidth(g, g->TextMatrix(r, col)))
                           .arg(g->columnWidth(col));
    }
    EXPECT_EQ(cut, QStringList());
    // Still within the grid: no cell is pushed out of sight.
    EXPECT_LE(g->horizontalHeader()->length(), g->viewport()->width());
}

}  // namespace
