#pragma once
// The goods windows' tests: the window-test fixture logged in on TEST, goods
// rows put in and read back with plain SQL, the goods window opened from its
// menu item under given rights, and a stand-in for the shipment list (a window
// of a later subsystem, reached by code) with its goods combo CmbMl; the
// shipment entry window opened from the dashboard.
#include <QStringList>

#include "masterdata/codes/MALLIST.h"
#include "masterdata/codes/MALTANIM.h"
#include "platform/forms/combobox.h"
#include "platform/forms/forms.h"
#include "shipment/entry/SEFERTANIM.h"
#include "support/platform/keys.h"
#include "support/windows/shipments.h"
#include "support/windows/windowtest.h"

class ShipmentListStandIn : public ui::Form {
public:
    ui::TextBox* TxtSfrNo;
    ui::ComboBox* CmbMl;
    ShipmentListStandIn() : Form(QStringLiteral("SEFERLIST")) {
        setCaption(QStringLiteral("Sevkiyat Listesi"));
        setFormSize(6000, 2000);
        ui::place(this, {
            {TxtSfrNo, "TxtSfrNo", QString(), 120, 120, 1500, 315},
            {CmbMl, "CmbMl", QString(), 120, 600, 4000, 315},
        });
    }
};

class GoodsWindows : public WindowTest {
protected:
    GoodsWindows() { createCompany(QStringLiteral("TEST"), QStringLiteral("2009")); }
    // A window left with typed edits asks its close question at the end, answered "Evet".
    ~GoodsWindows() override {
        messages.agreeToAll();
        ui::forms().unregisterWindow(QStringLiteral("SEFERLIST"));
    }

    db::Connection& c() { return company(QStringLiteral("TEST")); }
    void addGoods(const QString& code, const QString& info = {}, const QString& group = {},
                  const QString& unit = {}) {
        c().execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi, Grubu, Birim) VALUES (?, ?, ?, ?)"),
                    {code, info, group, unit});
    }
    // Every goods as "code|description|group|unit", in the table's order.
    QStringList goodsRows() {
        QStringList out;
        c().each(QStringLiteral("SELECT Mal_Kodu, Mal_Bilgisi, Grubu, Birim FROM Mal_Tanim_Yd ORDER BY rowid"), {},
                 [&](const db::Row& r) { out << QStringList{r.text(0), r.text(1), r.text(2), r.text(3)}.join(u'|'); });
        return out;
    }
    // A saved load line carrying a goods, under a revenue header that is live or deleted.
    void loadLine(const QString& goods, bool liveHeader) {
        shipment::store::LoadLine line;
        line.Sefer_No = 1;
        line.Mal_Kodu = goods;
        testshipments::writeLoadLine(c(), line, liveHeader);
    }

    // User 002 with these rights on the goods module, the window opened from its menu item.
    MALTANIM* openGoods(const QVariant& read = 1, const QVariant& write = 1) {
        logIn({.user = QStringLiteral("002"), .rights = {{QStringLiteral("MALTANIM"), read, write}}});
        frame->MAL->trigger();
        keys::settle();
        return ui::forms().find<MALTANIM>();
    }
    // The goods picker as a caller opens it: shown, then the tag written.
    MALLIST* openPicker(const QString& tag) {
        MALLIST* p = ui::forms().show<MALLIST>();
        if (p) p->TxtFrm->setText(tag);
        keys::settle();
        return p;
    }
    ShipmentListStandIn* openShipmentList() {
        ui::forms().registerWindow<ShipmentListStandIn>(QStringLiteral("SEFERLIST"));
        ui::forms().open(QStringLiteral("SEFERLIST"));
        keys::settle();
        return ui::forms().find<ShipmentListStandIn>();
    }
    // What the picker lists, column 0 of every data row.
    static QStringList listed(MALLIST* p) {
        QStringList out;
        for (int r = 1; r < p->GRID1->Rows(); ++r) out << p->GRID1->TextMatrix(r, 0);
        return out;
    }
    // Enter in the code box after typing a code.
    static void loadByCode(MALTANIM* w, const QString& code) {
        keys::retype(w->TxtMalKod, code);
        keys::press(Qt::Key_Return);
        keys::settle();
    }
    static QStringList boxes(MALTANIM* w) {
        return {w->TxtMalKod->text(), w->TxtMalBilg->text(), w->TxtGrub->text(), w->TxtBrm->text()};
    }
    // Picks the data row of a code in the picker by Enter, as a person: the grid
    // focused, the arrow keys down to the row, Enter.
    static void pickByEnter(MALLIST* p, const QString& code) {
        keys::focus(p->GRID1);
        int row = 1;
        while (row < p->GRID1->Rows() && p->GRID1->TextMatrix(row, 0) != code) ++row;
        ASSERT_LT(row, p->GRID1->Rows()) << code.toStdString();
        for (int r = 1; r < row; ++r) keys::press(Qt::Key_Down);
        keys::press(Qt::Key_Return);
        keys::settle();
    }
    static void pickByClick(MALLIST* p, const QString& code) {
        int row = 1;
        while (row < p->GRID1->Rows() && p->GRID1->TextMatrix(row, 0) != code) ++row;
        ASSERT_LT(row, p->GRID1->Rows()) << code.toStdString();
        keys::clickCell(p->GRID1, row - 1, 1);
        keys::settle();
    }
};
