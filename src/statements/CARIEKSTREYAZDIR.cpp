/*
 * Builds the export's options window and gives its boxes their starting values. The constructor
 * has ui::place set up the controls from one table, so fonts, visibility and click handlers come
 * after it. onLoad then sets the choices, which exportStatement reads back from the same controls
 * when "Gönder" is clicked.
 */
#include "statements/CARIEKSTREYAZDIR.h"

#include <QFont>

#include "core/context.h"
#include "platform/forms/basics.h"

CARIEKSTREYAZDIR::CARIEKSTREYAZDIR() : Form(QStringLiteral("CARIEKSTREYAZDIR"))
{
    setCaption(QStringLiteral("Cari Ekstre Yazdır"));
    setBackColor(ui::windowBackground());
    setFormSize(5295, 3630);
    // The captions share the name "Label1", so code tells them apart by their index in the array.
    ui::place(this, {
        {StyleButon1, "StyleButon1", QStringLiteral("Gönder"), 120, 150, 1575, 495},
        {StyleButon2, "StyleButon2", QStringLiteral("Çıkış"), 1800, 150, 1575, 495},
        {xxx, "xxx", QStringLiteral("X"), 4680, -360, 375, 255},
        {OpYtlStn, "OpYtlStn", QString(), 120, 960, 375, 255},
        {Label1[0], "Label1", QStringLiteral("YTL Sütunu"), 600, 960, 1560, 255},
        {OpUsd, "OpUsd", QString(), 120, 1320, 375, 255},
        {Label1[1], "Label1", QStringLiteral("USD Sütunu"), 600, 1320, 1560, 255},
        {OpEuro, "OpEuro", QString(), 120, 1680, 375, 255},
        {Label1[2], "Label1", QStringLiteral("Euro Sütunu"), 600, 1680, 1560, 255},
        {OpYtlKum, "OpYtlKum", QString(), 2280, 960, 375, 255},
        {Label1[3], "Label1", QStringLiteral("YTL Kümülatif"), 2760, 960, 2280, 255},
        {OpUsdKum, "OpUsdKum", QString(), 2280, 1320, 375, 255},
        {Label1[4], "Label1", QStringLiteral("USD Kümülatif"), 2760, 1320, 2280, 255},
        {OpEuKum, "OpEuKum", QString(), 2280, 1680, 375, 255},
        {Label1[5], "Label1", QStringLiteral("Euro Kümülatif"), 2760, 1680, 2280, 255},
        {Opyty, "Opyty", QString(), 120, 2400, 255, 255},
        {Label1[6], "Label1", QStringLiteral("Yatay"), 480, 2400, 1200, 255},
        {Opdky, "Opdky", QString(), 2280, 2400, 255, 255},
        {Label1[7], "Label1", QStringLiteral("Dikey"), 2640, 2400, 1200, 255},
    });
    declare({.needs = core::companyOpen, .left = 30, .top = 30, .sendsBackdropBack = true});
    // Buttons and labels in Arial 9.75 pt bold; the "X" above the client area is never seen.
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    for (QWidget* w : {static_cast<QWidget*>(StyleButon1), static_cast<QWidget*>(StyleButon2)}) w->setFont(bold);
    for (ui::Label* l : Label1) l->setFont(bold);
    xxx->setVisible(false);

    StyleButon1->onClick = [this] { exportStatement(); };
    StyleButon2->onClick = [this] { unload(); };
    xxx->onClick = [this] { unload(); };
    // The YTL amounts are always part of the statement: a change is taken back at once.
    OpYtlStn->onClick = [this] {
        // The export has no removal for this column, so the box must keep showing 1 to match the
        // book.
        if (OpYtlStn->value() != 1) OpYtlStn->setValue(1);
    };
}

// A column box with any value but 1 has its column removed. With these values the USD amounts in G
// go first, which moves the EURO amounts from H to G, where their header is searched first.
void CARIEKSTREYAZDIR::onLoad()
{
    OpYtlStn->setValue(1);
    OpUsd->setValue(0);
    OpEuro->setValue(0);
    OpYtlKum->setValue(1);
    OpUsdKum->setValue(0);
    OpEuKum->setValue(0);
    // The export reads this button alone: true takes "Cekstreyty.xls", false "Cekstredky.xls".
    Opyty->setValue(true);
    bringToFront();
}

