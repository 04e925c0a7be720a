/*
 * Edits, saves, deletes and prints one transport contract, held in the window's own boxes. KytId
 * decides what a save does: a whole number addresses a stored contract, anything else makes a new
 * one. basis_ travels from a load or save into the next save or delete, so that the store can tell
 * whether the record has changed meanwhile. shownKey_ remembers the key that belongs to the boxes,
 * for when a load is declined. newContract and loadByKey replace the whole record and finish with
 * markClean, while printing reads the boxes alone.
 */
#include "documents/carnets/YDTASIMASOZLESMESI.h"

#include <optional>

#include "company/templates.h"
#include "core/context.h"
#include "core/doorrefusal.h"
#include "documents/cmr/datebox.h"
#include "documents/carnets/YDSOZLESMELIST.h"
#include "documents/carnets/store_contracts.h"
#include "documents/cmr/fieldlengths.h"
#include "masterdata/accounts/store.h"
#include "masterdata/codes/store.h"
#include "masterdata/fleet/store.h"
#include "platform/excel/output.h"
#include "platform/excel/workbook.h"
#include "platform/forms/basics.h"
#include "platform/forms/msgbox.h"
#include "platform/text/input.h"
#include "core/clock.h"

namespace {

namespace cs = documents::carnets::store;

// KytId as a key: a whole number, or none.
std::optional<qint64> contractKeyOf(const QString& text) {
    // Blanks around the number are dropped, so " 12 " gives 12, while "", "12a" and a number too
    // large for 64 bits give none. save() takes none as a new contract, remove() then calls no
    // delete, and loadByKey() reports that nothing was found.
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

}  // namespace

// The three standard lines of the letter, put in by styleControls for a fresh window and by
// newContract for each new contract. They are only a starting text: the clerk may change them, a
// save stores the lines as they then stand, and a load replaces them with those of the contract.
const QString YDTASIMASOZLESMESI::DefaultLine1 =
    QStringLiteral("........... Tarihinde yapmış olduğumuz görüşmeye istinaden, tarafımızdan istemiş olduğunuz");
const QString YDTASIMASOZLESMESI::DefaultLine2 =
    QStringLiteral(".......................................... yüklemesine ait taşıma sözleşmesi aşağıda bilginize");
const QString YDTASIMASOZLESMESI::DefaultLine3 = QStringLiteral(
    "sunulmuştur. Teyidinizi rica eder, değerli siparişlerinizin devamı dileği ile, iyi çalışmalar dileriz.");

YDTASIMASOZLESMESI::YDTASIMASOZLESMESI() : Form(QStringLiteral("YDTASIMASOZLESMESI"))
{
    setCaption(QStringLiteral("Taşıma Sözleşmesi"));
    setBackColor(ui::windowBackground());
    // Framed as every other window: borderless, it could be neither moved nor
    // closed but by "Çıkış", which a small screen cut off.
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setFormSize(14025, 10515);
    setEnterNavigation(false);
    // placeControls goes first, because the other two work through the control pointers it hands
    // to ui::place.
    placeControls();
    styleControls();
    connectHandlers();
}

// The controls where the contract shows them, and what the window declares of them.
void YDTASIMASOZLESMESI::placeControls()
{
    // Rows in the tab order; each label on the line of its field, to its left.
    ui::place(this, {
        {Label1, "Label1", QStringLiteral("Yayın Tarihi"), 120, 780, 1700, 255},
        {DTYyn, "DTYyn", QString(), 1920, 720, 1575, 375},
        {Label2, "Label2", QStringLiteral("Revizyon Tarihi"), 3600, 780, 1700, 255},
        {DTRev, "DTRev", QString(), 5400, 720, 1575, 375},
        {Label3, "Label3", QStringLiteral("Revizyon No."), 120, 1260, 1700, 255},
        {TxtRevNo, "TxtRevNo", QString(), 1920, 1200, 1455, 375},
        {Label4, "Label4", QStringLiteral("Döküman No."), 3600, 1260, 1700, 255},
        {TxtDok, "TxtDok", QString(), 5400, 1200, 1575, 375},
        {Label5, "Label5", QStringLiteral("TO :"), 120, 1740, 1700, 255},
        {CmbTo, "CmbTo", QString(), 1920, 1680, 3375, 375},
        {Label6, "Label6", QStringLiteral("FROM :"), 5400, 1740, 1100, 255},
        {CmbFrm, "CmbFrm", QString(), 6600, 1680, 3495, 375},
        {Label7, "Label7", QStringLiteral("ATTN :"), 120, 2220, 1700, 255},
        {TxtAtt, "TxtAtt", QString(), 1920, 2160, 2295, 375},
        {Label8, "Label8", QStringLiteral("PAGE :"), 5400, 2220, 1100, 255},
        {TxtPg, "TxtPg", QString(), 6600, 2160, 2415, 375},
        {Label9, "Label9", QStringLiteral("FAKS :"), 120, 2700, 1700, 255},
        {TxtFax, "TxtFax", QString(), 1920, 2640, 2295, 375},
        {Label10, "Label10", QStringLiteral("REF.NO. :"), 5400, 2700, 1100, 255},
        {TxtRefNo, "TxtRefNo", QString(), 6600, 2640, 2415, 375},
        {Label11, "Label11", QStringLiteral("SUBJ. :"), 120, 3180, 1700, 255},
        {TxtSub, "TxtSub", QString(), 1920, 3120, 2295, 375},
        {Label12, "Label12", QStringLiteral("C.C. :"), 5400, 3180, 1100, 255},
        {TxtCC, "TxtCC", QString(), 6600, 3120, 2415, 375},
        {Label13, "Label13", QStringLiteral("NAVLUN"), 120, 3660, 1700, 255},
        {TxtNvln, "TxtNvln", QString(), 1920, 3600, 2295, 375},
        {Label14, "Label14", QStringLiteral("YETKİLİ"), 120, 4140, 1700, 255},
        {TxtYetkili, "TxtYetkili", QString(), 1920, 4080, 2295, 375},
        {TxtAraNot1, "TxtAraNot1", QString(), 600, 4560, 9375, 375},
        {TxtAraNot2, "TxtAraNot2", QString(), 600, 4920, 9375, 375},
        {TxtAraNot3, "TxtAraNot3", QString(), 600, 5280, 9375, 375},
        {Label15, "Label15", QStringLiteral("Malzeme Cinsi"), 120, 5820, 2300, 255},
        {CmbMl, "CmbMl", QString(), 2520, 5760, 7455, 360},
        {Label16, "Label16", QStringLiteral("Aracın Plakası"), 120, 6180, 2300, 255},
        {CmbPlk, "CmbPlk", QString(), 2520, 6120, 2655, 360},
        {Label17, "Label17", QStringLiteral("Yükleme Yeri"), 120, 6540, 2300, 255},
        {TxtYukYeri, "TxtYukYeri", QString(), 2520, 6480, 3135, 375},
        {Label18, "Label18", QStringLiteral("Yükleme Tarihi"), 120, 6900, 2300, 255},
        {DtYuk, "DtYuk", QString(), 2520, 6840, 2055, 375},
        {Label19, "Label19", QStringLiteral("Teslim Tarihi"), 120, 7260, 2300, 255},
        {DtTes, "DtTes", QString(), 2520, 7200, 2055, 375},
        {Label20, "Label20", QStringLiteral("Brüt Ağırlık"), 120, 7620, 2300, 255},
        {TxtBrt, "TxtBrt", QString(), 2520, 7560, 2055, 375},
        {Label21, "Label21", QStringLiteral("Palet Adedi/Ebadı"), 120, 7980, 2300, 255},
        {TxtEbd, "TxtEbd", QString(), 2520, 7920, 2055, 375},
        {Label22, "Label22", QStringLiteral("Gümrük"), 120, 8340, 2300, 255},
        {TxtGmrk, "TxtGmrk", QString(), 2520, 8280, 2055, 375},
        {Label23, "Label23", QStringLiteral("Boşaltma Yeri"), 120, 8700, 2300, 255},
        {TxtBosYeri, "TxtBosYeri", QString(), 2520, 8640, 3135, 375},
        {Label24, "Label24", QStringLiteral("Ödeme"), 120, 9060, 2300, 255},
        {TxtOd, "TxtOd", QString(), 2520, 9000, 3135, 375},
        {BtnKyt, "BtnKyt", QStringLiteral("Kayıt"), 360, 120, 1335, 375},
        {StyleButon2, "StyleButon2", QStringLiteral("Bul"), 1800, 120, 1455, 375},
        {BtnYeni, "BtnYeni", QStringLiteral("Yeni"), 3360, 120, 1455, 375},
        {StyleButon1, "StyleButon1", QStringLiteral("Excel"), 4920, 120, 1455, 375},
        {BtnSil, "BtnSil", QStringLiteral("Sil"), 6480, 120, 1455, 375},
        {Command3, "Command3", QStringLiteral("Çıkış"), 8040, 120, 1455, 375},
        // The key box beside the document number, not over its text.
        {KytId, "KytId", QString(), 7080, 1275, 255, 225},
    });
    declare({.needs = core::companyOpen, .left = 30, .top = 30, .sendsBackdropBack = true,
             .writing = {BtnKyt, BtnSil}});
    // The contract may leave its dates out: a date typed by mistake is typed away.
    for (ui::DatePicker* d : {DTYyn, DTRev, DtYuk, DtTes}) d->setMayBeEmpty(true);
}

// The boxes' lengths, the letter lines with their default texts and the key box.
void YDTASIMASOZLESMESI::styleControls()
{
    // The limits come from the contract store's own constants, so box and column stay in step when
    // a size changes there. The combo boxes have no such limit here; save() checks their lengths
    // instead.
    for (ui::TextBox* b : {TxtRevNo, TxtDok}) b->setMaxLength(cs::ContractNumberSize);
    for (ui::TextBox* b : {TxtAtt, TxtPg, TxtFax, TxtSub, TxtCC, TxtNvln, TxtYetkili, TxtYukYeri, TxtBosYeri, TxtOd})
        b->setMaxLength(cs::ContractLineSize);
    for (ui::TextBox* b : {TxtAraNot1, TxtAraNot2, TxtAraNot3}) b->setFrame(false);
    KytId->setSelectOnFocus(false);
    QFont small = KytId->font();
    small.setPointSizeF(8.25);
    KytId->setFont(small);
    TxtAraNot1->setText(DefaultLine1);
    TxtAraNot2->setText(DefaultLine2);
    TxtAraNot3->setText(DefaultLine3);
    documents::watchRecord(this, this, KytId);
}

// The buttons and Enter in the key box.
void YDTASIMASOZLESMESI::connectHandlers()
{
    BtnKyt->onClick = [this] { save(); };
    BtnSil->onClick = [this] { remove(); };
    // The question about unsaved edits is asked here and not inside newContract, because remove()
    // calls newContract too, after the contract has gone, when there is nothing left to keep.
    BtnYeni->onClick = [this] {
        if (mayDropUnsavedEdits(documents::NewQuestion)) newContract();
    };
    StyleButon1->onClick = [this] { print(); };
    // The list gives no result back to this handler. Its pick writes the ID into KytId and sends
    // Enter there, which runs the key handler below.
    StyleButon2->onClick = [] { ui::forms().show<YDSOZLESMELIST>(); };
    Command3->onClick = [this] { unload(); };
    // A typed key and a pick from the contract list both arrive here, so they go through the same
    // load. Keys other than Enter pass unchanged; Enter is set to 0 before the load, so it does
    // not go on as a typed character.
    KytId->onKeyPress = [this](int& ascii) {
        if (ascii != ui::key::Return) return;
        ascii = 0;
        loadByKey();
    };
}

void YDTASIMASOZLESMESI::onLoad()
{
    // The day is read once, so the four dates of a fresh window agree with each other.
    const QDate day = ui::WorkDate();
    for (ui::DatePicker* d : {DTYyn, DTRev, DtYuk, DtTes}) d->setValue(day);
    db::Connection& c = core::companyDb();
    // One pass over the account titles fills both boxes, since an account may be the addressee of
    // one contract and the sender of another.
    accounts::store::eachLiveCardTitle(c, [this](const QString& title) {
        CmbTo->addItem(title);
        CmbFrm->addItem(title);
    });
    fleet::store::eachLivePlate(c, [this](const QString& plate) { CmbPlk->addItem(plate); });
    codes::store::eachGoods(c, QString(), [this](const codes::store::Goods& g) { CmbMl->addItem(g.Mal_Bilgisi); });
    DTYyn->setFocus(Qt::OtherFocusReason);
    // Comes last, so that filling the dates and lists above does not leave the window with unsaved
    // edits.
    markClean();
}

// Call it only once KytId holds its final text, because that text is copied as the key to fall
// back on. If 12 is on screen and 15 is loaded, shownKey_ turns from 12 to 15 here; run before
// KytId was set, it would keep a key that does not belong to the boxes.
void YDTASIMASOZLESMESI::markClean()
{
    setUnsavedEdits(false);
    shownKey_ = KytId->text();
}

// Works in stages, each of which can end the save with the boxes left as typed: required fields,
// text lengths, the store's refusal, and a document number already in use. Only after all of them
// are the key, the basis and the clean mark brought up to date.
void YDTASIMASOZLESMESI::save()
{
    // The order of the rows is the order of the checks: the first empty field gives its message
    // and ends the save, so the clerk sees one message at a time.
    const std::initializer_list<std::pair<QWidget*, const char*>> required = {
        {TxtDok, "Lütfen Döküman No. Giriniz."},
        {TxtRevNo, "Lütfen Revizyon No. Giriniz."},
        {CmbTo, "Lütfen Alıcı Bilgisini Giriniz."},
        {CmbFrm, "Lütfen Gönderen Bilgisini Giriniz."},
        {CmbMl, "Lütfen Yük Bilgisini Giriniz."},
    };
    for (const auto& [field, message] : required) {
        // The table holds plain widgets, so the cast must match the real type of the control. A
        // combo box added to the table has to be named in this condition as well, or it would be
        // cast to a text box. Text made up of blanks counts as empty.
        const QString text = field == CmbTo || field == CmbFrm || field == CmbMl
                                 ? static_cast<ui::ComboBox*>(field)->text()
                                 : static_cast<ui::TextBox*>(field)->text();
        if (text.trimmed().isEmpty()) {
            ui::msgBox(QString::fromUtf8(message));
            return;
        }
    }
    // The combo boxes stop no typing: a text too long for its column is refused here.
    const int any = text::UndeclaredColumnSize;
    // The plate is checked for length only; it is not among the required fields, so a contract can
    // be saved without one.
    if (!documents::fieldsFit({{CmbTo, QStringLiteral("TO"), any},
                               {CmbFrm, QStringLiteral("FROM"), any},
                               {CmbMl, QStringLiteral("Malzeme Cinsi"), any},
                               {CmbPlk, QStringLiteral("Aracın Plakası"), any}}))
        return;
    // The boxes are copied as they stand, without trimming; only the print trims. A date box left
    // empty gives no date, which the contract allows.
    cs::TransportContract k;
    k.Dok_No = TxtDok->text();
    k.Rev_No = TxtRevNo->text();
    k.tarih = documents::dateShown(DTYyn);
    k.Rev_Tarih = documents::dateShown(DTRev);
    k.To = CmbTo->text();
    k.Attn = TxtAtt->text();
    k.Fax = TxtFax->text();
    k.Subj = TxtSub->text();
    k.YETKILI = TxtYetkili->text();
    k.From_ = CmbFrm->text();
    k.Page = TxtPg->text();
    k.DateRefNo = TxtRefNo->text();
    k.Ara_Not1 = TxtAraNot1->text();
    k.Ara_Not2 = TxtAraNot2->text();
    k.Ara_Not3 = TxtAraNot3->text();
    k.Malzeme = CmbMl->text();
    k.Plaka = CmbPlk->text();
    k.Yuk_Yeri = TxtYukYeri->text();
    k.Yuk_Tarihi = documents::dateShown(DtYuk);
    k.Tes_Tarihi = documents::dateShown(DtTes);
    k.BrutAgr = TxtBrt->text();
    k.Ebat = TxtEbd->text();
    k.Gmrk = TxtGmrk->text();
    k.Bos_Yeri = TxtBosYeri->text();
    k.Odeme = TxtOd->text();
    k.Navlun = TxtNvln->text();
    // The save stands on the contract as loaded: another workstation's change
    // is refused (said, the box focused, what was typed kept); one it deleted
    // is stored as a new contract, and the clerk told so.
    const std::optional<qint64> key = contractKeyOf(KytId->text());
    // Two kinds of failure are kept apart. A refusal is shown by saveShowingRefusals, which then
    // returns false; a call that succeeds but leaves saved empty means that the document number is
    // taken, and that is reported below.
    std::optional<cs::SavedContract> saved;
    if (!core::saveShowingRefusals(this, [&] { saved = cs::saveContract(core::companyDb(), key, k, basis_); })) return;
    if (!saved) {
        ui::msgBox(QStringLiteral("Bu Döküman No. ile zaten bir kayıt yapılmış."));
        return;
    }
    // KytId is not given a new contract's key: the window stays on a new
    // contract, so saving it again is refused by the number test. A loaded
    // contract stays loaded: under its new key when it was stored anew.
    if (key) {
        // Suppose contract 12 was deleted elsewhere and is stored anew as 40: KytId becomes 40 and
        // basis_ that of 40, so the next save addresses the new record. This has to precede
        // markClean, which copies KytId. After an ordinary save the key stays 12 and only the
        // basis moves on, without which the next save would be measured against the state before
        // this one.
        if (saved->storedAnew) KytId->setText(QString::number(saved->ID));
        basis_ = saved->basis;   // taken once the save's commit stood
    }
    markClean();
    ui::msgBox(saved->storedAnew ? documents::StoredAnewMessage : QStringLiteral("Kayıt İşlemi Tamamlnadı."));
}

void YDTASIMASOZLESMESI::remove()
{
    if (ui::msgBox(QStringLiteral("Seçilen Sözleşme Silinecektir Devam Edilsin mi?"), ui::Buttons::YesNo,
                   ui::Icon::Question)
        != ui::Answer::Yes)
        return;
    if (const std::optional<qint64> id = contractKeyOf(KytId->text())) {
        // Only RecordRefused is handled here; any other exception leaves the function before the
        // success message and before the boxes are emptied. The return after a refusal keeps that
        // message from following it.
        try {
            cs::deleteContract(core::companyDb(), *id, basis_);
        } catch (const documents::RecordRefused& refused) {
            // Changed at another workstation: nothing deleted, the contract
            // stays. Deleted there: said so, and the window goes on to a new one.
            core::showRefusal(this, refused.refusal);
            if (refused.deleted) newContract();
            return;
        }
    }
    ui::msgBox(QStringLiteral("Silme İşlemi Tamamlandı."));
    newContract();
}

// Turns the window into a new contract without asking about unsaved edits, so a caller that may
// lose some must ask first. The proposed numbers are read before any box is changed.
void YDTASIMASOZLESMESI::newContract()
{
    const cs::ProposedNumbers next = cs::proposedNumbers(core::companyDb());
    TxtDok->setText(next.Dok_No);
    TxtRevNo->setText(next.Rev_No);
    for (ui::ComboBox* b : {CmbMl, CmbPlk, CmbTo, CmbFrm}) b->setText(QString());
    // KytId is among the boxes emptied, and that is what makes the next save add a contract: an
    // empty key box yields no key.
    for (ui::TextBox* b : {TxtYukYeri, TxtBrt, TxtEbd, TxtGmrk, TxtBosYeri, TxtOd, KytId, TxtAtt, TxtFax, TxtSub, TxtPg,
                           TxtRefNo, TxtCC, TxtYetkili, TxtNvln})
        b->setText(QString());
    TxtAraNot1->setText(DefaultLine1);
    TxtAraNot2->setText(DefaultLine2);
    TxtAraNot3->setText(DefaultLine3);
    for (ui::DatePicker* d : {DTYyn, DTRev, DtYuk, DtTes}) documents::keepForNew(d);
    // The basis belongs to the contract that was on screen. It is cleared together with the key,
    // so that the new contract does not stand on the old one's state.
    basis_ = {};
    markClean();
}

// Reads the record first and asks about unsaved edits afterwards, so a key that finds nothing
// brings up no needless question and changes no field. An empty box ends quietly, without the
// message.
void YDTASIMASOZLESMESI::loadByKey()
{
    if (KytId->text().trimmed().isEmpty()) return;
    const std::optional<qint64> id = contractKeyOf(KytId->text());
    const std::optional<cs::LoadedContract> loaded = id ? cs::loadContract(core::companyDb(), *id) : std::nullopt;
    if (!loaded) {
        ui::msgBox(QStringLiteral("Kayıt Bulunamadı."));
        return;
    }
    // By now KytId already holds the requested key, typed or put there by the list. If 12 is on
    // screen, 15 was asked for and the clerk declines, KytId goes back to 12; otherwise the next
    // save would write the boxes of 12 under key 15.
    if (!mayDropUnsavedEdits(documents::LoadQuestion)) {
        // The contract on screen stays, under its own key.
        KytId->setText(shownKey_);
        return;
    }
    const cs::TransportContract* k = &loaded->contract;
    CmbMl->setText(k->Malzeme);
    CmbPlk->setText(k->Plaka);
    TxtYukYeri->setText(k->Yuk_Yeri);
    documents::showDate(DtYuk, k->Yuk_Tarihi);
    documents::showDate(DtTes, k->Tes_Tarihi);
    TxtBrt->setText(k->BrutAgr);
    TxtEbd->setText(k->Ebat);
    TxtGmrk->setText(k->Gmrk);
    TxtBosYeri->setText(k->Bos_Yeri);
    TxtOd->setText(k->Odeme);
    documents::showDate(DTYyn, k->tarih);
    documents::showDate(DTRev, k->Rev_Tarih);
    TxtRevNo->setText(k->Rev_No);
    TxtDok->setText(k->Dok_No);
    CmbTo->setText(k->To);
    TxtAtt->setText(k->Attn);
    TxtFax->setText(k->Fax);
    TxtSub->setText(k->Subj);
    CmbFrm->setText(k->From_);
    TxtPg->setText(k->Page);
    TxtRefNo->setText(k->DateRefNo);
    TxtYetkili->setText(k->YETKILI);
    TxtAraNot1->setText(k->Ara_Not1);
    TxtAraNot2->setText(k->Ara_Not2);
    TxtAraNot3->setText(k->Ara_Not3);
    TxtNvln->setText(k->Navlun);
    // Contract and basis come from the same load, so they describe the same state of the record.
    // save() and remove() pass this basis on, and it must be replaced whenever the boxes are
    // filled from another record.
    basis_ = loaded->basis;
    markClean();
}

// ---- the print: the window only, nothing of the database ----

void YDTASIMASOZLESMESI::print()
{
    // Prints what the boxes show, saved or not. The template is ensured before the workbook is
    // opened from its path.
    const QString name = QStringLiteral("YdSozYD.xls");
    EnsureTemplate(name);
    excel::Workbook book = excel::Workbook::open(templatePath(name));
    fillPrint(book);
    excel::showToUser(book, QStringLiteral("Taşıma Sözleşmesi"));
}

// The cell addresses are tied to the layout of the template's first sheet, so moving a cell there
// means changing it here. Some cells, such as A6 and B46, take caption and value as one text;
// others, such as B7 and D18, take the bare value.
void YDTASIMASOZLESMESI::fillPrint(excel::Workbook& book) const
{
    excel::Sheet sheet = book.sheet(1);
    const auto put = [&](const char* cell, const QString& text) { sheet.setText(excel::CellAddress(cell), text); };
    const auto day = [](const ui::DatePicker* d) { return documents::dateText(d); };
    put("A6", QStringLiteral("YAYIN TARİHİ : ") + day(DTYyn));
    put("C6", QStringLiteral("REVİZYON TARİHİ : ") + day(DTRev));
    put("E6", QStringLiteral("REVİZYON NO.: ") + TxtRevNo->text().trimmed());
    put("F6", QStringLiteral("DÖKÜMAN NO.: ") + TxtDok->text().trimmed());
    put("B7", CmbTo->text().trimmed());
    put("B8", TxtAtt->text().trimmed());
    put("B9", TxtFax->text().trimmed());
    put("B10", TxtSub->text().trimmed());
    put("E7", CmbFrm->text().trimmed());
    put("E8", TxtPg->text().trimmed());
    put("E9", TxtRefNo->text().trimmed());
    put("E10", TxtCC->text().trimmed());
    put("A13", TxtAraNot1->text().trimmed());
    put("A14", TxtAraNot2->text().trimmed());
    put("A15", TxtAraNot3->text().trimmed());
    put("A12", QStringLiteral("Sn. ") + TxtYetkili->text().trimmed());
    put("D18", CmbMl->text().trimmed());
    put("D19", CmbPlk->text().trimmed());
    put("D20", TxtYukYeri->text().trimmed());
    // A date not stored prints as none.
    for (const auto& [cell, box] : {std::pair{"D21", DtYuk}, std::pair{"D22", DtTes}}) {
        // A date that is present goes in as a date value and not as text, unlike the two dates in
        // row 6, which are joined to their captions. Without a date the cell is given empty text,
        // so it does not keep what the template has there.
        if (const std::optional<QDate> d = documents::dateShown(box))
            sheet.setDate(excel::CellAddress(cell), *d);
        else
            put(cell, QString());
    }
    put("D23", TxtBrt->text().trimmed());
    put("D24", TxtEbd->text().trimmed());
    put("D25", TxtGmrk->text().trimmed());
    put("D26", TxtBosYeri->text().trimmed());
    put("D27", TxtOd->text().trimmed());
    put("B46", QStringLiteral("NAVLUN = ") + TxtNvln->text().trimmed());
}
