#include "masterdata/codes/MALLIST.h"

#include <QTimer>

#include "core/context.h"
#include "masterdata/codes/MALTANIM.h"
#include "masterdata/codes/store.h"
#include "platform/apperror.h"
#include "platform/forms/basics.h"
#include "platform/forms/combobox.h"
#include "platform/forms/picktargets.h"

namespace {

// The goods field of a window reached by code: written, then focused (its
// window brought forward first when asked).
void writeGoodsField(ui::Form* target, ui::ComboBox* field, const QString& text, bool activate) {
    if (!field) throw AppError(err::ObjectRequired, QStringLiteral("%1.CmbMl bulunamadı").arg(target->codeName()));
    field->setText(text);
    if (activate) target->showWindow();
    field->setFocus(Qt::OtherFocusReason);
}

}  // namespace

MALLIST::MALLIST() : Form(QStringLiteral("MALLIST"))
{
    setCaption(QStringLiteral("Mal Listesi"));
    setBackColor(ui::windowBackground());
    setFormSize(7470, 4320);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    ui::place(this, {
        {GRID1, "GRID1", QString(), 120, 120, 7095, 3375},
        {TxtAra, "TxtAra", QString(), 120, 3480, 7095, 315},
        {TxtFrm, "TxtFrm", QString(), 0, 0, 0, 0},
    });
    declare({.needs = core::companyOpen, .sendsBackdropBack = true, .wheelPaging = true});
    picker_ = std::make_unique<ui::Picker>(
        GRID1, TxtAra,
        QList<ui::GridColumn>{{"Mal Kodu", 1000}, {"Mal Bilgisi", 2500}, {"Birim", 800}, {"Grubu", 2500}},
        ui::Picker::byKey([](const QString& search, db::KeyPage& page, const ui::Picker::AddRow& add) {
            return codes::store::eachGoodsPage(core::companyDb(), search, page, [&](const codes::store::Goods& g) {
                add({g.Mal_Kodu, g.Mal_Bilgisi, g.Birim, g.Grubu});
            });
        }),
        [this](int row, ui::Picker::By by) { return pick(row, by); });
}

void MALLIST::onLoad()
{
    picker_->load();
}

QString MALLIST::paddedText(const QString& code, const QString& description)
{
    const QString c = code.trimmed();
    if (c.size() > 7)
        throw AppError(err::InvalidProcedureCall,
                       QStringLiteral("Mal kodu yedi karakterden uzun, yük alanına yazılamaz: %1").arg(c));
    return c + QString(7 - c.size(), u' ') + description.trimmed();
}

bool MALLIST::pick(int row, ui::Picker::By by)
{
    const QString tag = TxtFrm->text();
    const QString code = GRID1->TextMatrix(row, 0);
    if (tag == QLatin1String("MLT")) {
        auto* goods = ui::forms().find<MALTANIM>();
        if (!goods) return false;
        // Another goods never takes the place of what the clerk typed unasked;
        // "Hayır" leaves the window as typed, and once the list has closed the
        // clerk types on where they were.
        if (!goods->mayOpenAnother()) {
            QTimer::singleShot(0, goods, [goods] { goods->backToTyping(); });
            return true;
        }
        goods->setUnsavedEdits(false);
        goods->TxtMalKod->setText(code);
        goods->MalKod->setText(code);
        goods->TxtMalKod->setFocus(Qt::OtherFocusReason);
        // Sent to the code box itself: after a question the focus may not be
        // back in the window yet when the key comes.
        ui::postKey(goods->TxtMalKod, Qt::Key_Return);
        return true;
    }
    // A caller's tag (the shipment's "SFT"): cells {code, description, unit, group}.
    switch (ui::deliverPick(codeName(), tag, ui::gridRowCells(GRID1, row), by == ui::Picker::By::Click)) {
    case ui::Delivery::Delivered: return true;
    case ui::Delivery::NoWindow: return false;
    case ui::Delivery::UnknownTag: break;
    }
    if (tag == QLatin1String("SFLST")) {
        // The shipment list is reached by code and its goods filter by name.
        ui::Form* list = ui::forms().findLoaded(QStringLiteral("SEFERLIST"));
        if (!list) return false;
        writeGoodsField(list, list->findChild<ui::ComboBox*>(QStringLiteral("CmbMl")),
                        paddedText(code, GRID1->TextMatrix(row, 1)), false);
        return true;
    }
    return false;
}
