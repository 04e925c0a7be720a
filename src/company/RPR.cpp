/*
 * Offers four notices as option buttons, runs the chosen one and closes. The procedures themselves
 * come from one shared NoticeProcedures object, which has to be filled before send() can start
 * anything.
 */
#include "company/RPR.h"

#include "core/context.h"

NoticeProcedures& noticeProcedures()
{
    // Built on the first call, so code that registers procedures during start-up can use it
    // whatever the order of initialisation. Every caller gets the same object.
    static NoticeProcedures p;
    return p;
}

RPR::RPR() : Form(QStringLiteral("RPR"))
{
    setCaption(QStringLiteral("Rapor Yöneticisi"));
    setBackColor(ui::windowBackground());
    setFormSize(2775, 2940);
    declare({.needs = core::companyOpen, .sendsBackdropBack = true});
    ui::place(this, {
        {Frame1, "Frame1", QString(), 120, 120, 2415, 1695},
        {StyleButon4, "StyleButon4", QStringLiteral("Gönder"), 120, 1980, 1155, 435},
        {StyleButon6, "StyleButon6", QStringLiteral("Çıkış"), 1380, 1980, 1155, 435},
    });
    ui::place(Frame1, {
        {OpTAvis, "OpTAvis", QStringLiteral("Toplu Avis"), 120, 240, 2175, 285},
        {OpAvis, "OpAvis", QStringLiteral("Avis"), 120, 600, 2175, 285},
        {OpCkihb, "OpCkihb", QStringLiteral("Çıkış İhbarnamesi"), 120, 960, 2175, 285},
        {OpVrihb, "OpVrihb", QStringLiteral("Varış İhbarnemesi"), 120, 1320, 2175, 285},
    });
    OpTAvis->setValue(true);
    StyleButon4->onClick = [this] { send(); };
    StyleButon6->onClick = [this] { unload(); };
}

void RPR::send()
{
    const NoticeProcedures& p = noticeProcedures();
    // A pointer is taken to avoid copying the function. It is non-null even when the procedure
    // behind it is empty, which is why both chosen and *chosen are tested below.
    const std::function<void()>* chosen = OpTAvis->value() ? &p.TOPLUAVIS
                                        : OpAvis->value()  ? &p.GONDAVIS
                                        : OpVrihb->value() ? &p.VRSIHB
                                        : OpCkihb->value() ? &p.CKSIHB
                                                           : nullptr;
    // The outputs report their own failures; the chooser closes either way.
    if (chosen && *chosen)
        ui::trap(*chosen);
    unload();
}
