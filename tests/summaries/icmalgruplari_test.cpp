// The summary groups view on its own, as the shipment list drives it: loaded
// through the registry by its code, its grid found by object name, cleared,
// filled and laid out from outside, shown; "Çıkış" unloads it and the next
// opening starts from an empty grid.
#include <QAbstractItemModel>

#include "summaries/ICMALGRUPLARI.h"
#include "summarydata.h"
#include "support/windows/contents.h"

namespace {

class GroupsView : public SummaryData {
protected:
    // What the list's button does with the window: by code and object name only.
    ui::Form* fill(const QList<QStringList>& rows) {
        ui::Form* f = ui::forms().load(QStringLiteral("ICMALGRUPLARI"));
        if (!f) return nullptr;
        auto* grid = f->findChild<ui::FlexGrid*>(QStringLiteral("GRID1"));
        if (!grid) return nullptr;
        grid->Clear();
        grid->setCols(11);
        grid->setRows(2);
        for (const QStringList& r : rows) {
            const int row = grid->Rows() - 1;
            for (int col = 0; col < r.size(); ++col) grid->setTextMatrix(row, col, r[col]);
            grid->setRows(grid->Rows() + 1);
        }
        const int top = ui::align::CenterTop, left = ui::align::LeftCenter, amounts = ui::align::Numbers;
        grid->setColumns({{"Sfr.No.", 800, top},       {"Yk.Kd.", 800, top},       {"Yük Bilgisi", 2500, left},
                          {"Ülke Kd.", 1200, top},     {"Çıkış Şehir", 1500, left}, {"Ülke Kd.", 1200, top},
                          {"Varış Şehir", 1500, left}, {"Mesafe(Km.)", 1200, top}, {"Miktar(Ton)", 1200, amounts},
                          {"Tutar YTL", 1200, amounts}, {"Tutar USD", 1200, amounts}});
        for (int col : {4, 6, 8, 9, 10}) grid->setColAlignmentFixed(col, top);
        return ui::forms().open(QStringLiteral("ICMALGRUPLARI"));
    }
};

TEST_F(GroupsView, TheListFillsItByCodeAndObjectName) {
    ui::Form* f = fill({{"12", "100", "TEKSTİL", "0052", "İSTANBUL", "49", "KÖLN", "1500", "12,5", "1.250,00", "500,00"},
                        {"13", "", "Grupaj", "0052", "TÜRKİYE", "33", "PARİS", "900", "1", "10,00", "5,00"}});
    ASSERT_NE(f, nullptr);
    auto* w = dynamic_cast<ICMALGRUPLARI*>(f);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->caption(), QStringLiteral("İcmal Grupları"));
    EXPECT_EQ(w->borderStyle(), ui::BorderStyle::None);
    EXPECT_EQ(w->GRID1->Rows(), 4);   // two shipments, one empty row below
    EXPECT_EQ(w->GRID1->TextMatrix(2, 2), QStringLiteral("Grupaj"));
    EXPECT_EQ(w->GRID1->TextMatrix(3, 0), QString());
    // Amount columns under -1 show right-aligned; their captions centred.
    const QAbstractItemModel* m = w->GRID1->model();
    for (int col : {8, 9, 10}) {
        EXPECT_EQ(m->data(m->index(0, col), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
                  int(Qt::AlignRight))
            << col;
        EXPECT_EQ(w->GRID1->ColAlignment(col), ui::align::Numbers);
    }
    EXPECT_FALSE(w->hasReadOnlyTreatment());
    EXPECT_TRUE(w->traits().sendsBackdropBack);
    EXPECT_TRUE(w->traits().wheelPaging);
    EXPECT_EQ(w->formLeftTwips(), 30);
    EXPECT_EQ(w->formTopTwips(), 30);
}

TEST_F(GroupsView, CikisUnloadsItAndTheNextOpeningStartsEmpty) {
    const QStringList before = contentsOf(c());
    auto* w = dynamic_cast<ICMALGRUPLARI*>(fill({{"12", "100", "TEKSTİL"}}));
    ASSERT_NE(w, nullptr);
    keys::click(w->BtnCik);
    keys::settle();
    EXPECT_EQ(ui::forms().find<ICMALGRUPLARI>(), nullptr);
    auto* again = dynamic_cast<ICMALGRUPLARI*>(ui::forms().load(QStringLiteral("ICMALGRUPLARI")));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GRID1->TextMatrix(1, 0), QString());
    EXPECT_EQ(contentsOf(c()), before);
}

}  // namespace
