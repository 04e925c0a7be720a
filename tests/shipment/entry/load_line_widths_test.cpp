// The load-line grid at the program's size: a receiver's title and the goods
// longer than their columns show whole, when the columns beside them have room
// beyond their captions and cells, loaded or added through the editor.
#include <QHeaderView>
#include <gtest/gtest.h>

#include "shipment/columns.h"
#include "platform/forms/fit.h"
#include "support/windows/loadfixture.h"

using namespace shipment::columns;

namespace {

const QString kReceiver = QStringLiteral("ALICI LOJİSTİK AG");
const QString kGoods = QStringLiteral("TEKSTİL ÜRÜNLERİ");

class LoadLineWidths : public loadfixture::LoadTest {
protected:
    LoadLineWidths() {
        db().execute(QStringLiteral("UPDATE Hesaplar SET UNVAN = ? WHERE MID1 = 'A2'"), {kReceiver});
        db().execute(QStringLiteral("UPDATE Mal_Tanim_Yd SET Mal_Bilgisi = ? WHERE Mal_Kodu = '20001'"), {kGoods});
    }
};

TEST_F(LoadLineWidths, LongReceiverAndGoodsShowWhole) {
    const struct {
        const char* name;
        bool loaded;
    } ways[] = {{"loaded", true}, {"added", false}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        ui::FlexGrid* g = w->GRID1;
        const int wide = g->horizontalHeader()->length();
        if (way.loaded) {
            storeLine(baseLine(12));
            load(w, QStringLiteral("12"));
        } else {
            header(w);
            savefixture::Line l;
            l.receiver = kReceiver;
            l.goods = QStringLiteral("20001   ") + kGoods;
            addLine(w, l);
        }
        ASSERT_EQ(g->TextMatrix(1, grid1::Receiver), kReceiver);
        ASSERT_TRUE(g->TextMatrix(1, grid1::Goods).endsWith(kGoods)) << g->TextMatrix(1, grid1::Goods).toStdString();
        // The grid is wider than its view already: the room comes from the
        // columns beside, not from a wider grid.
        ASSERT_GT(wide, g->viewport()->width());
        // The parties and the goods whole; no other cell is cut for them (the
        // intermediary's column, last, keeps its width).
        for (int c = 0; c < g->Cols(); ++c) {
            const QString t = g->TextMatrix(1, c);
            if (c == grid1::Intermediary || g->ColWidth(c) <= 0 || t.isEmpty()) continue;
            EXPECT_LE(ui::figureWidth(g, t), g->columnWidth(c)) << t.toStdString();
        }
        EXPECT_LE(g->horizontalHeader()->length(), wide);
        for (int c = 0; c < g->Cols(); ++c) {
            if (g->ColWidth(c) <= 0) continue;
            EXPECT_LE(ui::headerWidth(g, g->TextMatrix(0, c)), g->columnWidth(c)) << g->TextMatrix(0, c).toStdString();
        }
        // The loaded shipment holds nothing unsaved; the added line's window stays to the end.
        if (way.loaded) ui::forms().unload<SEFERTANIM>();
    }
}

}  // namespace
