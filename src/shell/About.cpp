/*
 * Shows the program's version, the address and a drawn picture. The constructor lays out the
 * controls and paints the picture, onLoad fills in the version, and the button or a key press
 * closes the window.
 */
#include "shell/About.h"

#include <QPainter>

#include "core/context.h"

About::About() : Form("About") {
    setCaption(QStringLiteral("Hakkımızda"));
    setFormSize(5325, 2850);
    setBackColor(ui::windowBackground());
    setKeyPreview(true);
    declare({.left = 4000, .top = 3000});
    ui::place(this, {
        {Image2, "Image2", "", 120, 360, 1215, 975},
        {LblVer, "LblVer", "Versiyon Bilgisi : ", 1560, 360, 3495, 255},
        {Label1, "Label1", "ADRES :", 1560, 720, 3495, 255},
        {Label2, "Label2", "Organize Sanayi Bölgesi 4. Cadde No: 12", 1560, 960, 3495, 255},
        {Label3, "Label3", "34555 Hadımköy / İSTANBUL", 1560, 1200, 3495, 255},
        {Label4, "Label4", "TEL :", 1560, 1560, 720, 255},
        {Label6, "Label6", "(0212) 555 40 40 - 41", 2280, 1560, 2775, 255},
        {Label5, "Label5", "FAX :", 1560, 1800, 720, 255},
        {Label7, "Label7", "(0212) 555 40 42", 2280, 1800, 2775, 255},
        {StyleButon1, "StyleButon1", "Çıkış", 1560, 2160, 2055, 375},
    });
    const QColor red(255, 0, 0);
    Label6->setForeColor(red);
    Label7->setForeColor(red);

    // The maker's mark: a lorry's silhouette in the window's colours, drawn rather than shipped as a file.
    QPixmap mark(81, 65);
    // The 81 by 65 pixels are Image2's 1215 by 975 divided by 15, so stretching keeps the
    // proportions. A new pixmap holds undefined content until it is filled.
    mark.fill(ui::windowBackground());
    QPainter p(&mark);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(128, 128, 128));
    p.setPen(Qt::NoPen);
    p.drawRect(4, 14, 48, 30);
    p.drawRect(54, 24, 22, 20);
    p.setBrush(QColor(60, 60, 60));
    for (int x : {14, 40, 64}) p.drawEllipse(QPoint(x, 48), 7, 7);
    // Painting has to end before the pixmap is handed on, as p would otherwise still be active on
    // it.
    p.end();
    Image2->setStretch(true);
    Image2->setPicture(mark);

    StyleButon1->onClick = [this] { unload(); };
}

void About::onLoad() {
    // Replaces the bare label text set in the constructor.
    LblVer->setCaption(QStringLiteral("Versiyon Bilgisi : ") + core::session().ProgramVersion);
}

// Neither argument is looked at, so whichever key reaches the form closes it.
void About::onKeyDown(int& /*keyCode*/, int /*shift*/) { unload(); }
