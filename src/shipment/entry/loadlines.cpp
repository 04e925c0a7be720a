// The load lines of GRID1: "Ekle" (its steps in lineadding.cpp), picking a
// line back into the editor (a click on the grid) and removing one ("Sil").
#include <QSignalBlocker>
#include <cmath>

#include "core/context.h"
#include "core/doorrefusal.h"
#include "core/formats.h"
#include "core/money.h"
#include "core/transport.h"
#include "masterdata/codes/store.h"
#include "masterdata/codes/store_routes.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/forms/msgbox.h"
#include "platform/text/format.h"
#include "platform/text/input.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/entry/lineadding.h"
#include "shipment/entry/lineplaces.h"
#include "shipment/save/save.h"
#include "shipment/store_deletion.h"
#include "shipment/store_lines.h"
#include "shipment/columns.h"

using shipment::entry::LoadLines;

using namespace shipment::columns;

namespace lineadd = shipment::lineadd;

void LoadLines::connectLoadLines() {
    w.BtnEkle->onClick = [this] { BtnEkleClick(); };
    w.Command1->onClick = [this] { Command1Click(); };
    w.GRID1->onClick = [this] { GRID1Click(); };
    w.GRID1->onMouseUp = [this](int, int, int, int) { w.GRID1->setFlexSelectionMode(1); };
}

// ---- "Ekle" ---------------------------------------------------------------------------------

void LoadLines::BtnEkleClick() {
    if (!w.fullRights()) return;
    shipment::lineadd::LineAdding(w).run();
}

// ---- picking a line ---------------------------------------------------------------------------

void LoadLines::GRID1Click() {
    const int r = w.GRID1->Row();
    db::Connection& c = core::companyDb();
    const QString kayit = w.GRID1->TextMatrix(r, grid1::EntryNo);
    if (!kayit.isEmpty()) {
        // An invoiced line can be looked at, neither changed nor removed; a
        // line not yet saved leaves the buttons as they are.
        const auto flag = shipment::store::invoiceFlag(c, lineadd::wholeNumber(kayit, "kayıt numarası"));
        if (flag == 1) {
            w.BtnEkle->setEnabled(false);
            w.Command1->setEnabled(false);
        } else if (!w.readOnly()) {
            w.BtnEkle->setEnabled(true);
            w.Command1->setEnabled(true);
        }
    }
    if (w.GRID1->TextMatrix(r, grid1::Sender).isEmpty()) return;

    const auto cell = [&](int col) { return w.GRID1->TextMatrix(r, col); };
    w.CmbMl->setText(cell(grid1::Goods));
    w.CmbGon->setText(cell(grid1::Sender));
    w.CmbAl->setText(cell(grid1::Receiver));
    w.CmbYuk->setText(cell(grid1::LoadPlace));
    w.CmbYukIlce->setText(cell(grid1::LoadCity));
    w.CmbBos->setText(cell(grid1::UnloadPlace));
    w.CmbBosIlce->setText(cell(grid1::UnloadCity));
    w.TxtMsf->setText(cell(grid1::Distance));
    w.TxtMktr->setText(cell(grid1::Quantity));
    w.CmbBrm->setText(cell(grid1::Unit));
    w.TxtMktrKg->setText(cell(grid1::Weight));
    w.TxtBrmFyt->setText(cell(grid1::UnitPrice));
    w.TxtTutar->setText(cell(grid1::AmountYtl));
    w.setDateByProgram(w.DtIrs, lineadd::cellDate(w.GRID1, r, grid1::DispatchDate));
    // The line's own delivery date, set after the dispatch date.
    if (!cell(grid1::DeliveryDate).isEmpty()) {
        w.DtBos->setVisible(true);
        w.setDateByProgram(w.DtBos, lineadd::cellDate(w.GRID1, r, grid1::DeliveryDate));
        w.ChkBos->setValue(1);
    } else {
        w.DtBos->setVisible(false);
        w.ChkBos->setValue(0);
    }
    w.CmbGmrk1->setText(cell(grid1::ExitCustoms));
    w.CmbGmrkAdr1->setText(cell(grid1::ExitCustomsAddress));
    if (!cell(grid1::ExitCustomsDate).isEmpty()) w.setDateByProgram(w.DTC, lineadd::cellDate(w.GRID1, r, grid1::ExitCustomsDate));
    w.CmbGmrk2->setText(cell(grid1::ArrivalCustoms));
    w.CmbGmrkAdr2->setText(cell(grid1::ArrivalCustomsAddress));
    if (!cell(grid1::ArrivalCustomsDate).isEmpty()) w.setDateByProgram(w.DTV, lineadd::cellDate(w.GRID1, r, grid1::ArrivalCustomsDate));
    // The line comes back in its own currency: the grid's price stands in YTL
    // and goes back at the header's rate, the amount is the currency's column.
    const auto lineCurrency = core::currencyOf(cell(grid1::PriceCurrency).trimmed());
    const double lineRate =
        core::shownNumberIfAny((lineCurrency == core::Currency::USD ? w.TxtDvz1Kur : w.TxtDvz2Kur)->text()).value_or(0);
    if (lineCurrency && *lineCurrency != core::Currency::YTL && lineRate != 0) {
        const bool usd = *lineCurrency == core::Currency::USD;
        const core::NumberFormats& f = core::formats();
        if (const auto ytlPrice = text::parseNumber(cell(grid1::UnitPrice).trimmed()))
            w.TxtBrmFyt->setText(text::formatNumber(*ytlPrice / lineRate, usd ? f.Currency1PriceFormat
                                                                             : f.Currency2PriceFormat));
        w.TxtTutar->setText(cell(usd ? grid1::AmountUsd : grid1::AmountEuro));
        w.CmbPr->setText(core::currencyText(*lineCurrency));
    } else {
        w.CmbPr->setText(QStringLiteral("YTL"));
    }

    // The debtor; the option's own click step decides the intermediary box.
    ui::OptionButton* option = w.OpAr;
    if (cell(grid1::Debtor) == u"G")
        option = w.OpGon;
    else if (cell(grid1::Debtor) == u"A")
        option = w.OpAl;
    option->setValue(true);
    if (option == w.OpAr) w.CmbAraci->setText(cell(grid1::Intermediary));
    if (option->onClick) option->onClick();

    w.TxtRow->setText(QString::number(r));
    showLineAddress(cell(grid1::LoadAddress), w.TxtAdr1, w.TxtYukAdr);
    showLineAddress(cell(grid1::UnloadAddress), w.TxtAdr2, w.TxtBosAdr);
}

void LoadLines::showLineAddress(const QString& idText, ui::TextBox* idBox, ui::TextBox* shown) {
    // A line without an address shows none, so the line picked before does
    // not lend it its own.
    const auto address =
        idText.isEmpty() ? std::nullopt : shipment::lines::addressById(core::companyDb(), idText);
    idBox->setText(address ? idText : QStringLiteral("0"));
    shown->setText(address ? address->Adr_Kd : QString());
    shown->setToolTip(address ? address->Adres : QString());
}

// ---- "Sil" ------------------------------------------------------------------------------------

void LoadLines::Command1Click() {
    if (!w.fullRights()) return;
    const int r = w.GRID1->Row();
    // A row without a line has nothing to remove: nothing asked, nothing said.
    if (r < 1 || r >= w.GRID1->Rows() || w.GRID1->TextMatrix(r, grid1::Sender).isEmpty()) return;
    if (ui::msgBox(QStringLiteral("Seçili Yük Sefer Hareketinden Silinecek. Devam Edilsin mi?"), ui::Buttons::YesNo)
        != ui::Answer::Yes)
        return;
    db::Connection& c = core::companyDb();
    std::optional<qint64> kayitNo, seferNo;
    if (!w.GRID1->TextMatrix(r, grid1::EntryNo).isEmpty())
        kayitNo = lineadd::wholeNumber(w.GRID1->TextMatrix(r, grid1::EntryNo), "kayıt numarası");
    // The groupage reset goes to the shipment the stored line belongs to, not
    // to whatever number the box holds; a line never saved changes no stored flag.
    if (kayitNo)
        if (const auto stored = shipment::store::loadLine(c, *kayitNo)) seferNo = stored->Sefer_No;
    // The goods of the lines that remain, in grid order.
    QStringList goods;
    for (int row = 1; row < w.GRID1->Rows(); ++row)
        if (row != r) goods << w.GRID1->TextMatrix(row, grid1::Goods);
    // A line another workstation removed meanwhile says it was gone; one it
    // changed is refused with the message; nothing is removed either way.
    // The basis changes only with a committed removal.
    auto removal = shipment::store::LineDeletion::Removed;
    core::Basis after = w.ShownBasis;
    if (!core::saveShowingRefusals(&w, [&] {
            removal = shipment::store::deleteLoadLine(c, kayitNo, seferNo, shipment::store::isGroupage(goods),
                                                      &w.ShownBasis, &after);
        }))
        return;
    w.ShownBasis = after;
    if (removal == shipment::store::LineDeletion::Invoiced) {
        ui::msgBox(QStringLiteral("Kayıtlar Faturalandırılmış İptal Edilemez"));
        return;
    }
    if (removal == shipment::store::LineDeletion::Gone) {
        ui::msgBox(shipment::store::kLoadLineAlreadyDeleted);
        return;
    }
    w.GRID1->RemoveItem(r);
    w.TxtRow->setText(QString());
    w.TPLMHSP();
    ui::msgBox(QStringLiteral("Silme İşlemi Tamamlandı."));
}
