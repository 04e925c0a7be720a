// The load lines of GRID1: "Ekle" (its steps in lineadding.cpp), picking a
// line back into the editor (a click on the grid) and removing one ("Sil").
#include <QLineEdit>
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
#include "shipment/entry/cardkeys.h"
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
    ctl.BtnEkle->onClick = [this] { BtnEkleClick(); };
    ctl.Command1->onClick = [this] { Command1Click(); };
    ctl.GRID1->onClick = [this] { GRID1Click(); };
    ctl.GRID1->onMouseUp = [this](int, int, int, int) { ctl.GRID1->setFlexSelectionMode(1); };
    watchEditorTyping();
    shipment::entry::cardkeys::followRows(w);
}

// ---- a line typed and not added -------------------------------------------------------------

void LoadLines::watchEditorTyping() {
    // Only the clerk's keys and list choices: the program's own writes raise neither.
    const auto typed = [this] { editorTyped_ = true; };
    for (ui::ComboBox* box : {ctl.CmbGon, ctl.CmbYuk, ctl.CmbYukIlce, ctl.CmbAl, ctl.CmbBos, ctl.CmbBosIlce,
                              ctl.CmbGmrk1, ctl.CmbGmrk2, ctl.CmbMl}) {
        if (QLineEdit* edit = box->lineEdit()) QObject::connect(edit, &QLineEdit::textEdited, edit, typed);
        QObject::connect(box, &QComboBox::activated, box, typed);
    }
    for (ui::TextBox* box : {ctl.CmbGmrkAdr1, ctl.CmbGmrkAdr2, ctl.TxtMktr, ctl.TxtMktrKg, ctl.TxtBrmFyt, ctl.TxtTutar})
        QObject::connect(box, &QLineEdit::textEdited, box, typed);
}

QStringList LoadLines::editorReads() const {
    QStringList reads;
    for (const ui::ComboBox* box : {ctl.CmbGon, ctl.CmbYuk, ctl.CmbYukIlce, ctl.CmbAl, ctl.CmbBos, ctl.CmbBosIlce,
                                    ctl.CmbGmrk1, ctl.CmbGmrk2, ctl.CmbMl})
        reads << box->text().trimmed();
    for (const ui::TextBox* box : {ctl.CmbGmrkAdr1, ctl.CmbGmrkAdr2}) reads << box->text().trimmed();
    // A figure as the number it reads: an empty box and the 0 its step leaves are one.
    for (const ui::TextBox* box : {ctl.TxtMktr, ctl.TxtMktrKg, ctl.TxtBrmFyt, ctl.TxtTutar}) {
        const QString t = box->text().trimmed();
        const std::optional<double> n = t.isEmpty() ? std::optional<double>(0) : text::parseNumber(t);
        reads << (n ? QString::number(*n, 'g', 15) : t);
    }
    return reads;
}

void LoadLines::noteEditorShown() {
    shownEditor_ = editorReads();
    editorTyped_ = false;
}

bool LoadLines::editorHoldsTyping() const { return editorTyped_ && editorReads() != shownEditor_; }

// ---- "Ekle" ---------------------------------------------------------------------------------

void LoadLines::BtnEkleClick() {
    if (!w.fullRights()) return;
    shipment::lineadd::LineAdding(w).run();
}

// ---- picking a line ---------------------------------------------------------------------------

void LoadLines::GRID1Click() {
    const int r = ctl.GRID1->Row();
    db::Connection& c = core::companyDb();
    const QString kayit = ctl.GRID1->TextMatrix(r, grid1::EntryNo);
    if (!kayit.isEmpty()) {
        // An invoiced line can be looked at, neither changed nor removed; a
        // line not yet saved leaves the buttons as they are.
        const auto flag = shipment::store::invoiceFlag(c, lineadd::wholeNumber(kayit, "kayıt numarası"));
        if (flag == 1) {
            ctl.BtnEkle->setEnabled(false);
            ctl.Command1->setEnabled(false);
        } else if (!w.readOnly()) {
            ctl.BtnEkle->setEnabled(true);
            ctl.Command1->setEnabled(true);
        }
    }
    if (ctl.GRID1->TextMatrix(r, grid1::Sender).isEmpty()) return;

    const auto cell = [&](int col) { return ctl.GRID1->TextMatrix(r, col); };
    ctl.CmbMl->setText(cell(grid1::Goods));
    ctl.CmbGon->setText(cell(grid1::Sender));
    ctl.CmbAl->setText(cell(grid1::Receiver));
    ctl.CmbYuk->setText(cell(grid1::LoadPlace));
    ctl.CmbYukIlce->setText(cell(grid1::LoadCity));
    ctl.CmbBos->setText(cell(grid1::UnloadPlace));
    ctl.CmbBosIlce->setText(cell(grid1::UnloadCity));
    ctl.TxtMsf->setText(cell(grid1::Distance));
    ctl.TxtMktr->setText(cell(grid1::Quantity));
    ctl.CmbBrm->setText(cell(grid1::Unit));
    ctl.TxtMktrKg->setText(cell(grid1::Weight));
    ctl.TxtBrmFyt->setText(cell(grid1::UnitPrice));
    ctl.TxtTutar->setText(cell(grid1::AmountYtl));
    w.setDateByProgram(w.DtIrs, lineadd::cellDate(ctl.GRID1, r, grid1::DispatchDate));
    // The line's own delivery date, set after the dispatch date.
    if (!cell(grid1::DeliveryDate).isEmpty()) {
        ctl.DtBos->setVisible(true);
        w.setDateByProgram(ctl.DtBos, lineadd::cellDate(ctl.GRID1, r, grid1::DeliveryDate));
        ctl.ChkBos->setValue(1);
    } else {
        ctl.DtBos->setVisible(false);
        ctl.ChkBos->setValue(0);
    }
    ctl.CmbGmrk1->setText(cell(grid1::ExitCustoms));
    ctl.CmbGmrkAdr1->setText(cell(grid1::ExitCustomsAddress));
    if (!cell(grid1::ExitCustomsDate).isEmpty()) w.setDateByProgram(ctl.DTC, lineadd::cellDate(ctl.GRID1, r, grid1::ExitCustomsDate));
    ctl.CmbGmrk2->setText(cell(grid1::ArrivalCustoms));
    ctl.CmbGmrkAdr2->setText(cell(grid1::ArrivalCustomsAddress));
    if (!cell(grid1::ArrivalCustomsDate).isEmpty()) w.setDateByProgram(ctl.DTV, lineadd::cellDate(ctl.GRID1, r, grid1::ArrivalCustomsDate));
    // The line comes back in its own currency: the grid's price stands in YTL
    // and goes back at the header's rate, the amount is the currency's column.
    const auto lineCurrency = core::currencyOf(cell(grid1::PriceCurrency).trimmed());
    const double lineRate =
        core::shownNumberIfAny((lineCurrency == core::Currency::USD ? w.TxtDvz1Kur : w.TxtDvz2Kur)->text()).value_or(0);
    if (lineCurrency && *lineCurrency != core::Currency::YTL && lineRate != 0) {
        const bool usd = *lineCurrency == core::Currency::USD;
        const core::NumberFormats& f = core::formats();
        if (const auto ytlPrice = text::parseNumber(cell(grid1::UnitPrice).trimmed()))
            ctl.TxtBrmFyt->setText(text::formatNumber(*ytlPrice / lineRate, usd ? f.Currency1PriceFormat
                                                                             : f.Currency2PriceFormat));
        ctl.TxtTutar->setText(cell(usd ? grid1::AmountUsd : grid1::AmountEuro));
        ctl.CmbPr->setText(core::currencyText(*lineCurrency));
    } else {
        ctl.CmbPr->setText(QStringLiteral("YTL"));
    }

    // The debtor; the option's own click step decides the intermediary box.
    ui::OptionButton* option = ctl.OpAr;
    if (cell(grid1::Debtor) == u"G")
        option = ctl.OpGon;
    else if (cell(grid1::Debtor) == u"A")
        option = ctl.OpAl;
    option->setValue(true);
    if (option == ctl.OpAr) ctl.CmbAraci->setText(cell(grid1::Intermediary));
    if (option->onClick) option->onClick();
    // The parties come back with the cards the line holds.
    namespace cardkeys = shipment::entry::cardkeys;
    cardkeys::cellToBox(w, ctl.GRID1, r, grid1::Sender, ctl.CmbGon);
    cardkeys::cellToBox(w, ctl.GRID1, r, grid1::Receiver, ctl.CmbAl);
    if (option == ctl.OpAr) cardkeys::cellToBox(w, ctl.GRID1, r, grid1::Intermediary, ctl.CmbAraci);
    // And with the country codes it holds.
    cardkeys::cellToBox(w, ctl.GRID1, r, grid1::LoadPlace, ctl.CmbYuk);
    cardkeys::cellToBox(w, ctl.GRID1, r, grid1::UnloadPlace, ctl.CmbBos);

    ctl.TxtRow->setText(QString::number(r));
    showLineAddress(cell(grid1::LoadAddress), ctl.TxtAdr1, ctl.TxtYukAdr);
    showLineAddress(cell(grid1::UnloadAddress), ctl.TxtAdr2, ctl.TxtBosAdr);
    noteEditorShown();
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
    const int r = ctl.GRID1->Row();
    // A row without a line has nothing to remove: nothing asked, nothing said.
    if (r < 1 || r >= ctl.GRID1->Rows() || ctl.GRID1->TextMatrix(r, grid1::Sender).isEmpty()) return;
    if (ui::msgBox(QStringLiteral("Seçili Yük Sefer Hareketinden Silinecek. Devam Edilsin mi?"), ui::Buttons::YesNo)
        != ui::Answer::Yes)
        return;
    db::Connection& c = core::companyDb();
    std::optional<qint64> kayitNo, seferNo;
    if (!ctl.GRID1->TextMatrix(r, grid1::EntryNo).isEmpty())
        kayitNo = lineadd::wholeNumber(ctl.GRID1->TextMatrix(r, grid1::EntryNo), "kayıt numarası");
    // The groupage reset goes to the shipment the stored line belongs to, not
    // to whatever number the box holds; a line never saved changes no stored flag.
    if (kayitNo)
        if (const auto stored = shipment::store::loadLine(c, *kayitNo)) seferNo = stored->Sefer_No;
    // The goods of the lines that remain, in grid order.
    QStringList goods;
    for (int row = 1; row < ctl.GRID1->Rows(); ++row)
        if (row != r) goods << ctl.GRID1->TextMatrix(row, grid1::Goods);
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
    ctl.GRID1->RemoveItem(r);
    ctl.TxtRow->setText(QString());
    w.TPLMHSP();
    ui::msgBox(QStringLiteral("Silme İşlemi Tamamlandı."));
}
