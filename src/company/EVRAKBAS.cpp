#include "company/EVRAKBAS.h"

#include "core/context.h"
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
    return {{QStringLiteral("F"), TxtFtr}, {QStringLiteral("I"), TxtIrs}, {QStringLiteral("P"), TxtP},
            {QStringLiteral("K"), TxtK},   {QStringLiteral("S"), TxtSSip}, {QStringLiteral("A"), TxtASip},
            {QStringLiteral("C"), TxtC}};
}

void EVRAKBAS::onLoad()
{
    db::Recordset rs(core::companyDb(), QStringLiteral("Select * from Evr"));
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString letter = rs[QStringLiteral("On_Taki")].toString();
        for (const auto& [l, box] : series()) {
            if (l == letter) {
                const QVariant n = rs[QStringLiteral("Evr_No")];
                box->setText(db::isNull(n) ? QStringLiteral("0") : n.toString());
            }
        }
    }
}

void EVRAKBAS::save()
{
    // Every series gets a whole number of at least 1, or nothing is stored.
    QList<qint64> numbers;
    for (const auto& [letter, box] : series()) {
        const auto n = text::parseNumber(box->text());
        if (!n || *n < 1 || *n != qint64(*n) || *n > 1e15) {
            ui::msgBox(QStringLiteral("Lütfen 1 veya daha büyük bir tam sayı giriniz."));
            box->setFocus();
            return;
        }
        numbers << qint64(*n);
    }
    db::Connection& c = core::companyDb();
    db::Transaction t(c);
    const auto all = series();
    for (int i = 0; i < all.size(); ++i) {
        if (c.execute(QStringLiteral("UPDATE Evr SET Evr_No=? WHERE On_Taki=?"), {numbers[i], all[i].first}) == 0)
            c.execute(QStringLiteral("INSERT INTO Evr (On_Taki, Evr_No) VALUES (?, ?)"), {all[i].first, numbers[i]});
    }
    t.commit();
    ui::msgBox(QStringLiteral("Kayıt İşlemi Tamamlandı."));
    unload();
}
