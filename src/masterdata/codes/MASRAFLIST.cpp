#include "masterdata/codes/MASRAFLIST.h"

#include <QTimer>

#include "core/context.h"
#include "masterdata/codes/MASRAFTANIM.h"
#include "masterdata/codes/store_expenses.h"
#include "platform/forms/basics.h"

MASRAFLIST::MASRAFLIST() : Form(QStringLiteral("MASRAFLIST"))
{
    setCaption(QStringLiteral("Masraf Listesi"));
    setBackColor(ui::windowBackground());
    // The client area of 5070 x 3975 inside a fixed single border.
    setFormSize(5160, 4350);
    ui::place(this, {
        {GRID1, "GRID1", QString(), 120, 120, 4815, 3375},
        {TxtAra, "TxtAra", QString(), 120, 3480, 4815, 375},
    });
    declare({.needs = core::companyOpen, .sendsBackdropBack = true, .wheelPaging = true});
    picker_ = std::make_unique<ui::Picker>(
        GRID1, TxtAra,
        QList<ui::GridColumn>{{QStringLiteral("Kodu"), 1000, ui::align::LeftBottom},
                              {QStringLiteral("Masraf Tanımı"), 2000},
                              {QStringLiteral("Masraf Grubu"), 1200}},
        [this](const QString& search, const ui::Picker::AddRow& add) {
            listedRows_ = 0;
            codes::store::eachExpenseType(core::companyDb(), search, [&](const codes::store::ExpenseType& t) {
                ++listedRows_;
                add({QString::number(t.Masraf_Kod), t.Masraf_Tanim, t.Gider_Bilgisi});
            });
        },
        [this](int row, ui::Picker::By) { return pick(row); });
    // Every refill of the list drops the empty row again; a requery that failed
    // never comes back here (its error goes on to the trap).
    picker_->onRequeried = [this] { dropEmptyRow(); };
}

void MASRAFLIST::onLoad()
{
    picker_->load();
    dropEmptyRow();
}

void MASRAFLIST::dropEmptyRow()
{
    if (listedRows_ == 0) GRID1->setRows(1);
}

bool MASRAFLIST::pick(int row)
{
    const QString code = GRID1->TextMatrix(row, 0);
    auto* types = ui::forms().find<MASRAFTANIM>();
    // Its window closed while the list stayed open: nothing to hand the type to.
    if (code.isEmpty() || !types) return false;
    // Another type never takes the place of what the clerk typed unasked;
    // "Hayır" leaves the window as typed, and once the list has closed the
    // clerk types on where they were.
    if (!types->mayDropUnsavedEdits(codes::LoadQuestion)) {
        QTimer::singleShot(0, types, [types] { types->backToTyping(); });
        return true;
    }
    types->MsrfKod->setText(code);
    types->TxtMsrfKod->setText(code);
    types->TxtMsrfKod->setFocus(Qt::OtherFocusReason);
    // Sent to the code box itself: after a question the focus may not be back
    // in the window yet when the key comes.
    ui::postKey(types->TxtMsrfKod, Qt::Key_Return);
    return true;
}
