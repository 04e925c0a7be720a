// The four grids of the shipment entry window show every header whole, after
// the window opens and after "Yeni" lays them out again.
#include <QHeaderView>
#include <gtest/gtest.h>

#include "platform/forms/fit.h"
#include "shipment/entry/SEFERTANIM.h"
#include "support/platform/keys.h"
#include "support/windows/shipments.h"
#include "support/windows/windowtest.h"

namespace {

class ShipmentGridHeaders : public WindowTest {
protected:
    ShipmentGridHeaders() { logIn(); }

    static void expectWholeHeaders(SEFERTANIM* w) {
        for (ui::FlexGrid* g : {w->GRID1, w->GRID2, w->GRID3, w->GRID4}) {
            SCOPED_TRACE(g->objectName().toStdString());
            for (int c = 0; c < g->Cols(); ++c) {
                if (g->ColWidth(c) <= 0) continue;
                const QString heading = g->TextMatrix(0, c);
                EXPECT_LE(ui::headerWidth(g, heading), g->horizontalHeader()->sectionSize(c)) << heading.toStdString();
            }
        }
    }
};

}  // namespace

TEST_F(ShipmentGridHeaders, EveryShownHeaderIsWhole) {
    SEFERTANIM* w = testshipments::openFromDashboard();
    ASSERT_NE(w, nullptr);
    expectWholeHeaders(w);
    // The widths the window reads back stay as it gave them.
    EXPECT_EQ(w->GRID1->ColWidth(9), 1000);   // "Miktar (Kg)"
    w->GRD1DZN();
    w->GRD2DZN();
    w->GRD3DZN();
    w->GRD4DZN();
    expectWholeHeaders(w);
}
