#include "masterdata/accounts/STOKLISTKISA.h"

#include <QFont>

#include "core/context.h"
#include "core/dialect.h"
#include "masterdata/accounts/HIZMETTANIM.h"
#include "masterdata/accounts/itemstore.h"
#include "platform/forms/basics.h"
#include "platform/forms/msgbox.h"
#include "platform/text/format.h"

namespace {

const QString kStockListHeader = QStringLiteral("Stok Kodu");

QList<ui::GridColumn> stockListColumns()
{
    return {{kStockListHeader, 1000, ui::align::CenterTop},
            {QStringLiteral("Stok Adı"), 3000, ui::align::LeftCenter},
            {QStringLiteral("Grup Kodu"), 1000, ui::align::CenterTop},
            {QStringLiteral("Grup Adı"), 1200, ui::align::LeftCenter},
            {QStringLiteral("Mevcut Stok"), 1200, ui::align::CenterTop},
            {QStringLiteral("Birim"), 600, ui::align::CenterTop}};
}

}  // namespace

STOKLISTKISA::STOKLISTKISA() : Form(QStringLiteral("STOKLISTKISA"))
{
    setCaption(QStringLiteral("Stok Kart Listesi"));
    setBackColor(ui::color(0x00C5E8EB));
    setFormSize(9825 + 90, 5385 + 375);
    ui::place(this, {
        {GRID1, "GRID1", QString(), 120, 120, 9495, 4695},
        {SQLTEXT, "SQLTEXT", QString(), 120, 4920, 9495, 360},
    });
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(9.75);
    SQLTEXT->setFont(arial);
    // Esc reaches the window before the grid, which would take it as a search key.
    setKeyPreview(true);
    declare({.needs = core::companyOpen, .sendsBackdropBack = true, .wheelPaging = true});
    picker_ = std::make_unique<ui::Picker>(
        GRID1, SQLTEXT, stockListColumns(),
        // A page at a time: the balances of a page are summed over its items' lines only.
        [](const QString& search, QVariant& cursor, int limit, const ui::Picker::AddRow& add) {
            const QVariantList at = cursor.toList();
            accounts::store::ItemListCursor c;
            if (at.size() == 2) c = {at[0].toInt(), at[1].toLongLong()};
            // An apostrophe is searched as a blank, as the card stores it; blanks
            // around the text are not searched for.
            const bool more = accounts::store::eachListedItemPage(
                core::companyDb(), core::SqlQuote(search).trimmed(), c, limit,
                [&](const accounts::store::ListedItem& i) {
                    add(i.Stok_Kodu, i.Stok_Adi, i.Stok_Grubu, i.Grupadi, text::format(QVariant(i.balance), {}),
                        i.Birim1);
                });
            cursor = QVariantList{c.half, c.after};
            return more;
        },
        [this](int row, ui::Picker::By by) {
            if (by == ui::Picker::By::Enter) return false;   // decided below, before the picker sees it
            switch (decide(row)) {
            case Decision::Handed: return true;
            case Decision::Refused: ui::msgBox(QStringLiteral("Kayıt Bulunamadı")); return false;
            case Decision::NotHandled: return false;
            }
            return false;
        });
    // Enter: a pick handed on closes the picker, a refusal is said and ends the
    // key; without the visible card the key searches again.
    GRID1->onKeyPress = [this, search = GRID1->onKeyPress](int& ascii) {
        if (ascii == ui::key::Return) {
            switch (decide(GRID1->Row())) {
            case Decision::Handed:
                ascii = 0;
                unload();
                return;
            case Decision::Refused:
                ascii = 0;
                ui::msgBox(QStringLiteral("Kayıt Bulunamadı"));
                return;
            case Decision::NotHandled:
                break;
            }
        }
        search(ascii);
    };
    // A click on the header row is refused while the card is there to take a pick.
    GRID1->onClick = [this, pick = GRID1->onClick] {
        if (GRID1->MouseRow() >= 1) {
            pick();
            return;
        }
        if (decide(0) == Decision::Refused) ui::msgBox(QStringLiteral("Kayıt Bulunamadı"));
    };
}

void STOKLISTKISA::onLoad()
{
    picker_->load();
    bringToFront();
}

void STOKLISTKISA::onActivate()
{
    bringToFront();
}

void STOKLISTKISA::FILTRELE()
{
    picker_->requery();
    DZN();
}

void STOKLISTKISA::DZN()
{
    GRID1->setColumns(stockListColumns());
}

void STOKLISTKISA::onKeyPress(int& keyAscii)
{
    if (keyAscii != ui::key::Escape) return;
    keyAscii = 0;
    unload();
}

STOKLISTKISA::Decision STOKLISTKISA::decide(int row)
{
    HIZMETTANIM* card = ui::forms().find<HIZMETTANIM>();
    if (!card || !card->isVisible()) return Decision::NotHandled;
    if (row < 1 || row >= GRID1->Rows() || GRID1->TextMatrix(row, 0) == kStockListHeader) return Decision::Refused;
    card->STOKKODTEXT->setText(GRID1->TextMatrix(row, 0));
    card->showWindow();
    card->STOKKODTEXT->setFocus(Qt::OtherFocusReason);
    ui::postKey(nullptr, Qt::Key_Return);
    return Decision::Handed;
}
