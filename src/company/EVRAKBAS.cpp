/*
 * Shows and changes the stored number of seven document series in the company database. Loading
 * reads each series and keeps, in loaded_, both the raw value and the text its box then shows.
 * Saving uses the text to find the boxes the user changed and hands the raw value to
 * core::SetDocumentNumber as the number it expects to replace. All changed series go into one
 * transaction, so they are stored together or not at all. loadNumbers must therefore have run
 * before save.
 */
#include "company/EVRAKBAS.h"

#include "core/context.h"
#include "core/elsewhere.h"
#include "core/numbering.h"
#include "platform/db/db.h"
#include "platform/forms/msgbox.h"
#include "platform/text/format.h"

EVRAKBAS::EVRAKBAS() : Form(QStringLiteral("EVRAKBAS"))
{
    setCaption(QStringLiteral("Evrak Başlangıç No. Düzenleme"));
    setBackColor(ui::windowBackground());
    setFormSize(4500, 4890);
    setEnterNavigation(false);
    declare({.needs = core::companyOpen, .left = 30, .top = 30, .sendsBackdropBack = true});
    ui::place(this, {
        {KAYDET, "KAYDET", QStringLiteral("Kaydet"), 120, 120, 1215, 435},
        {CIK, "CIK", QStringLiteral("Çıkış"), 1335, 120, 1215, 435},
        {Label1, "Label1", QStringLiteral("Fatura Baş.No."), 120, 840, 1935, 285},
        {TxtFtr, "TxtFtr", QString(), 2160, 840, 1935, 315},
        {Label2, "Label2", QStringLiteral("İrsaliye Baş.No."), 120, 1260, 1935, 285},
        {TxtIrs, "TxtIrs", QString(), 2160, 1260, 1935, 315},
        {Label3, "Label3", QStringLiteral("Perakende Baş.No."), 120, 1680, 1935, 285},
        {TxtP, "TxtP", QString(), 2160, 1680, 1935, 315},
        {Label4, "Label4", QStringLiteral("Kasa Baş.No."), 120, 2100, 1935, 285},
        {TxtK, "TxtK", QString(), 2160, 2100, 1935, 315},
        {Label5, "Label5", QStringLiteral("Sat.Sip.Baş.No."), 120, 2520, 1935, 285},
        {TxtSSip, "TxtSSip", QString(), 2160, 2520, 1935, 315},
        {Label6, "Label6", QStringLiteral("Al.Sip.Baş.No."), 120, 2940, 1935, 285},
        {TxtASip, "TxtASip", QString(), 2160, 2940, 1935, 315},
        {Label7, "Label7", QStringLiteral("Çek Baş.No."), 120, 3360, 1935, 285},
        {TxtC, "TxtC", QString(), 2160, 3360, 1935, 315},
    });
    for (const auto& [letter, box] : series())
        box->setInvalidMessage(QStringLiteral("Lütfen Sayısal Değer Giriniz."));
    KAYDET->onClick = [this] { save(); };
    CIK->onClick = [this] { unload(); };
}

QList<QPair<QString, ui::NumberField*>> EVRAKBAS::series() const
{
    // The letter is the key of the stored number as well as of loaded_, so load and save must both
    // go through this list. When several boxes hold bad input, its order decides which one is
    // reported first.
    return {{QStringLiteral("F"), TxtFtr}, {QStringLiteral("I"), TxtIrs}, {QStringLiteral("P"), TxtP},
            {QStringLiteral("K"), TxtK},   {QStringLiteral("S"), TxtSSip}, {QStringLiteral("A"), TxtASip},
            {QStringLiteral("C"), TxtC}};
}

void EVRAKBAS::onLoad()
{
    loadNumbers();
}

void EVRAKBAS::loadNumbers()
{
    db::Connection& c = core::companyDb();
    loaded_.clear();
    for (const auto& [letter, box] : series()) {
        const QVariant n = core::StoredDocumentNumber(c, letter);
        // An empty value leaves the box blank, a database null shows as "0", and anything else
        // shows as its own text, so a stored 125 appears as "125".
        const QString shown = db::isEmpty(n) ? QString() : db::isNull(n) ? QStringLiteral("0") : n.toString();
        box->setText(shown);
        // The text is read back from the box instead of taken from shown, so that if the box
        // alters what it is given, an untouched series still compares equal in save.
        loaded_.insert(letter, {n, box->text()});
    }
}

void EVRAKBAS::save()
{
    // Only the series the user changed are written, each a whole number of at
    // least 1, or nothing is stored. A series another workstation moved on since
    // the load is never put back: then nothing is written and the numbers reload.
    QList<std::pair<QString, qint64>> changed;
    for (const auto& [letter, box] : series()) {
        if (box->text() == loaded_.value(letter).shown)
            continue;
        const auto n = text::parseNumber(box->text());
        // Blank or unreadable text, 0 and fractions are refused: 12.5 differs from its truncation
        // 12. The highest number accepted is 1e15 itself. Returning here is harmless to the data,
        // because nothing has been written yet.
        if (!n || *n < 1 || *n != qint64(*n) || *n > 1e15) {
            ui::msgBox(QStringLiteral("Lütfen 1 veya daha büyük bir tam sayı giriniz."));
            box->setFocus();
            return;
        }
        changed.append({letter, qint64(*n)});
    }
    db::Connection& c = core::companyDb();
    bool current = true;
    {
        // Leaving this block without commit undoes the writes. If F was set and K is then refused,
        // F goes back too. With no changed series the loop does not run, current stays true and
        // the save ends as a normal success.
        db::Transaction t(c);
        for (const auto& [letter, number] : changed)
            if (!(current = core::SetDocumentNumber(c, letter, loaded_.value(letter).stored, number)))
                break;
        if (current)
            t.commit();
    }
    if (!current) {
        // Nothing of the save was kept; the numbers as they stand now are shown.
        ui::msgBox(core::changedElsewhere(QStringLiteral("Evrak Numaraları"), QString(), core::Undone::Save,
                                          QStringLiteral("Güncel Numaralar Yüklendi, Lütfen Kontrol Edip Yeniden Kaydediniz.")));
        // This also replaces the raw values in loaded_, so the next save stands on the fresh
        // numbers. What the user had typed is overwritten and must be entered again.
        loadNumbers();
        return;
    }
    ui::msgBox(QStringLiteral("Kayıt İşlemi Tamamlandı."));
    unload();
}
