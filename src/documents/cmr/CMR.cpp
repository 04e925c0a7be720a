/*
 * Runs the window of the CMR notes: it places and limits the boxes, leads Enter through them and
 * moves a note between the screen and the store. note() reads the boxes and showNote() fills them;
 * saveNote() and loadByKey() pass the record through these two. basis_ holds what the next save or
 * delete stands on, and shownKey_ the key of the note on screen. Both have to change together with
 * the boxes, which is why a load, a save and "Yeni" set the basis and then call markClean().
 */
#include "documents/cmr/CMR.h"

#include <QMetaObject>
#include <algorithm>

#include "core/context.h"
#include "core/doorrefusal.h"
#include "documents/cmr/CMRLIST.h"
#include "documents/cmr/datebox.h"
#include "documents/cmr/fieldlengths.h"
#include "masterdata/accounts/store.h"
#include "masterdata/fleet/store.h"
#include "platform/forms/basics.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/numberkeys.h"
#include "platform/text/format.h"
#include "platform/text/input.h"

namespace cmrstore = documents::cmr::store;

CMR::CMR() : Form(QStringLiteral("CMR"))
{
    setCaption(QStringLiteral("Cmr Formu"));
    setBackColor(ui::windowBackground());
    setFormSize(12100, 8500);
    // Only the boxes of the Enter sequence move on with Enter.
    setEnterNavigation(false);
    // The controls come first: the calls and handlers below use the pointers to them.
    placeControls();
    // An open company is needed because onLoad, and each save, load or delete, works on
    // companyDb(). BtnKyt and BtnSil are the buttons that change stored notes; another button that
    // writes belongs in this list too.
    declare({.needs = core::companyOpen,
             .left = 30,
             .top = 30,
             .sendsBackdropBack = true,
             .writing = {BtnKyt, BtnSil}});
    setUpNavigation();
    setUpAssistance();
    documents::watchRecord(this, this, TxtNo);

    BtnYeni->onClick = [this] {
        if (mayDropUnsavedEdits(documents::NewQuestion)) newNote();
    };
    BtnKyt->onClick = [this] { saveNote(); };
    BtnSil->onClick = [this] { deleteNote(); };
    Command3->onClick = [this] { unload(); };
    StyleButon2->onClick = [] { ui::forms().show<CMRLIST>(); };
    StyleButon1->onClick = [this] { printNote(); };
    TxtNo->onKeyPress = [this](int& ascii) {
        // Enter is used up only when loadByKey() dealt with it; otherwise the character stays as
        // it was.
        if (ascii == ui::key::Return && loadByKey()) ascii = 0;
    };
}

// The controls are made in the order they take the focus: labels first,
// then the focusable controls in their tab order.
void CMR::placeControls()
{
    placeLabels();
    placeBoxes();
    limitBoxes();
}

void CMR::placeLabels()
{
    // The numbers are left, top, width and height, in the unit of setFormSize. A label beside a
    // box starts 60 lower than the box, 660 against 600 for the sender's name, which brings the
    // two texts level.
    ui::place(this, {
        {Label1, "Label1", QStringLiteral("CMR No."), 7440, 180, 850, 255},
        {Label2, "Label2", QStringLiteral("Karne No."), 9680, 180, 930, 255},
        {Label3, "Label3", QStringLiteral("Gönderen Adı"), 120, 660, 1500, 255},
        {Label4, "Label4", QStringLiteral("Gönderen Adresi"), 120, 1060, 1500, 255},
        {Label5, "Label5", QStringLiteral("Şehir"), 120, 1460, 1500, 255},
        {Label6, "Label6", QStringLiteral("Ülke"), 3480, 1460, 500, 255},
        {Label7, "Label7", QStringLiteral("Yükleme Adresi"), 120, 1860, 1500, 255},
        {Label8, "Label8", QStringLiteral("Ek Belge - 1"), 120, 2260, 1500, 255},
        {Label9, "Label9", QStringLiteral("Ek Belge - 2"), 120, 2660, 1500, 255},
        {Label10, "Label10", QStringLiteral("Ek Belge - 3"), 120, 3060, 1500, 255},
        {Label11, "Label11", QStringLiteral("Plaka No."), 120, 3460, 1500, 255},
        {Label12, "Label12", QStringLiteral("Yüklü Ağırlık"), 3480, 3460, 1100, 255},
        {Label13, "Label13", QStringLiteral("Alıcı Adı"), 5880, 660, 1300, 255},
        {Label14, "Label14", QStringLiteral("Alıcı Adresi"), 5880, 1060, 1300, 255},
        {Label15, "Label15", QStringLiteral("Şehir"), 5880, 1460, 1300, 255},
        {Label16, "Label16", QStringLiteral("Ülke"), 9100, 1460, 550, 255},
        {Label17, "Label17", QStringLiteral("Boş.Adresi"), 5880, 1860, 1300, 255},
        {Label18, "Label18", QStringLiteral("2.Firma Adı"), 5880, 2260, 1300, 255},
        {Label19, "Label19", QStringLiteral("Adresi"), 5880, 2660, 1300, 255},
        {Label20, "Label20", QStringLiteral("Şehir"), 5880, 3060, 1300, 255},
        {Label21, "Label21", QStringLiteral("Ülke"), 9100, 3060, 550, 255},
        {Label22, "Label22", QStringLiteral("Yük Bilgileri "), 120, 4260, 1500, 255},
        {Label23, "Label23", QStringLiteral("Markaj ve No. / Koli Adedi / Ambalaj Şekli / Malın Cinsi"), 1680, 3900,
         5000, 255},
        {Label24, "Label24", QStringLiteral("İstatistik No."), 6780, 3900, 1500, 255},
        {Label25, "Label25", QStringLiteral("Bürüt Kg."), 8380, 3900, 1500, 255},
        {Label26, "Label26", QStringLiteral("Hacmi"), 9980, 3900, 1500, 255},
        {Label27, "Label27", QStringLiteral("Gön.Talimatları"), 120, 6180, 1500, 255},
        {Label28, "Label28", QStringLiteral("Satış Şekli"), 6780, 6180, 1500, 255},
        {Label29, "Label29", QStringLiteral("Düz.Yeri/Tarihi"), 6780, 6600, 1500, 255},
        {Label30, "Label30", QStringLiteral("Toplam Tutar"), 6780, 7020, 1500, 255},
    });
}

void CMR::placeBoxes()
{
    const QString none;
    ui::place(this, {
        {TxtCmrNo, "TxtCmrNo", none, 8340, 120, 1300, 315},
        {CmbGndAd, "CmbGndAd", none, 1680, 600, 3900, 315},
        {TxtGndAdr, "TxtGndAdr", none, 1680, 1000, 3900, 315},
        {CmbAlcAd, "CmbAlcAd", none, 7200, 600, 4600, 315},
        {TxtAlcAdr, "TxtAlcAdr", none, 7200, 1000, 4600, 315},
        {TxtYukYeri, "TxtYukYeri", none, 1680, 1800, 3900, 315},
        {TxtBosYeri, "TxtBosYeri", none, 7200, 1800, 4600, 315},
        {TxtEk1, "TxtEk1", none, 1680, 2200, 3900, 315},
        {TxtEk2, "TxtEk2", none, 1680, 2600, 3900, 315},
        {TxtEk3, "TxtEk3", none, 1680, 3000, 3900, 315},
        {CmbPlk, "CmbPlk", none, 1680, 3400, 1700, 315},
        {TxtAgr, "TxtAgr", none, 4600, 3400, 980, 315},
        {TxtYuk1, "TxtYuk1", none, 1680, 4200, 5000, 315},
        {TxtIst1, "TxtIst1", none, 6780, 4200, 1500, 315},
        {TxtBrt1, "TxtBrt1", none, 8380, 4200, 1500, 315},
        {TxtHcm1, "TxtHcm1", none, 9980, 4200, 1500, 315},
        {TxtYuk2, "TxtYuk2", none, 1680, 4560, 5000, 315},
        {TxtIst2, "TxtIst2", none, 6780, 4560, 1500, 315},
        {TxtBrt2, "TxtBrt2", none, 8380, 4560, 1500, 315},
        {TxtHcm2, "TxtHcm2", none, 9980, 4560, 1500, 315},
        {TxtYuk3, "TxtYuk3", none, 1680, 4920, 5000, 315},
        {TxtIst3, "TxtIst3", none, 6780, 4920, 1500, 315},
        {TxtBrt3, "TxtBrt3", none, 8380, 4920, 1500, 315},
        {TxtHcm3, "TxtHcm3", none, 9980, 4920, 1500, 315},
        {TxtGndTal1, "TxtGndTal1", none, 1680, 6120, 5000, 315},
        {TxtGndTal2, "TxtGndTal2", none, 1680, 6480, 5000, 315},
        {TxtGndTal3, "TxtGndTal3", none, 1680, 6840, 5000, 315},
        {TxtDYeri, "TxtDYeri", none, 8380, 6540, 1700, 315},
        {DtDTrh, "DtDTrh", none, 10180, 6540, 1400, 315},
        // The buttons give the record number beside them room for five digits
        // and more; their short captions lose nothing.
        {BtnKyt, "BtnKyt", QStringLiteral("Kayıt"), 120, 120, 1000, 375},
        {StyleButon2, "StyleButon2", QStringLiteral("Bul"), 1225, 120, 1000, 375},
        {BtnYeni, "BtnYeni", QStringLiteral("Yeni"), 2330, 120, 1000, 375},
        {StyleButon1, "StyleButon1", QStringLiteral("Excel"), 3435, 120, 1000, 375},
        {BtnSil, "BtnSil", QStringLiteral("Sil"), 4540, 120, 1000, 375},
        {Command3, "Command3", QStringLiteral("Çıkış"), 5645, 120, 1000, 375},
        // The key box sits before the CMR number's label, not over its text.
        {TxtNo, "TxtNo", none, 6690, 127, 730, 300},
        {TxtGndTal4, "TxtGndTal4", none, 1680, 7200, 5000, 315},
        {TxtGndTal5, "TxtGndTal5", none, 1680, 7560, 5000, 315},
        {TxtHcm5, "TxtHcm5", none, 9980, 5640, 1500, 315},
        {TxtBrt5, "TxtBrt5", none, 8380, 5640, 1500, 315},
        {TxtIst5, "TxtIst5", none, 6780, 5640, 1500, 315},
        {TxtYuk5, "TxtYuk5", none, 1680, 5640, 5000, 315},
        {TxtHcm4, "TxtHcm4", none, 9980, 5280, 1500, 315},
        {TxtBrt4, "TxtBrt4", none, 8380, 5280, 1500, 315},
        {TxtIst4, "TxtIst4", none, 6780, 5280, 1500, 315},
        {TxtYuk4, "TxtYuk4", none, 1680, 5280, 5000, 315},
        {TxtKrn, "TxtKrn", none, 10650, 120, 1150, 315},
        {TxtSts, "TxtSts", none, 8380, 6120, 3200, 315},
        {TxtFrm2, "TxtFrm2", none, 7200, 2600, 4600, 315},
        {CmbFrm2, "CmbFrm2", none, 7200, 2200, 4600, 315},
        {TxtGndIl, "TxtGndIl", none, 1680, 1400, 1700, 315},
        {TxtGndUlke, "TxtGndUlke", none, 4000, 1400, 1580, 315},
        {TxtAlcIl, "TxtAlcIl", none, 7200, 1400, 1800, 315},
        {TxtAlcUlke, "TxtAlcUlke", none, 9700, 1400, 2100, 315},
        {TxtFrm2Il, "TxtFrm2Il", none, 7200, 3000, 1800, 315},
        {TxtFrm2Ulke, "TxtFrm2Ulke", none, 9700, 3000, 2100, 315},
        {TxtTp, "TxtTp", none, 8380, 6960, 1700, 315},
    });
    // The total is hidden with its label and takes no focus, but showNote() still fills it and
    // note() still reads it, so a stored TOPLAM passes through a load and a save unseen.
    TxtTp->setVisible(false);
    Label30->setVisible(false);
    TxtTp->setFocusPolicy(Qt::NoFocus);
}

void CMR::limitBoxes()
{
    // The box limits of the columns.
    TxtCmrNo->setMaxLength(10);
    TxtKrn->setMaxLength(10);
    // 255 for the addresses, 50 for the short texts and 70 for the goods lines. The boxes stop the
    // typing at these lengths, so saveNote() does not measure them again.
    for (ui::TextBox* b : {TxtGndAdr, TxtAlcAdr, TxtYukYeri, TxtBosYeri, TxtFrm2}) b->setMaxLength(255);
    for (ui::TextBox* b : {TxtEk1, TxtEk2, TxtEk3, TxtIst1, TxtIst2, TxtIst3, TxtIst4, TxtIst5, TxtBrt1, TxtBrt2,
                           TxtBrt3, TxtBrt4, TxtBrt5, TxtGndTal1, TxtGndTal2, TxtGndTal3, TxtGndTal4, TxtGndTal5,
                           TxtTp, TxtDYeri})
        b->setMaxLength(50);
    for (ui::TextBox* b : {TxtYuk1, TxtYuk2, TxtYuk3, TxtYuk4, TxtYuk5}) b->setMaxLength(70);
    // Weights and volumes stand at the right edge, so the digits of the five goods lines line up
    // below each other.
    for (ui::TextBox* b : {TxtBrt1, TxtBrt2, TxtBrt3, TxtBrt4, TxtBrt5, TxtHcm1, TxtHcm2, TxtHcm3, TxtHcm4, TxtHcm5})
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void CMR::setUpNavigation()
{
    using ui::EnterKey;
    // One step of the Enter path: the box it leaves, the box it goes to, and whether the key ends
    // there or is passed on.
    struct Step {
        ui::Control* box;
        QWidget* next;
        EnterKey how;
    };
    const Step steps[] = {
        {TxtCmrNo, CmbGndAd, EnterKey::Swallow},     {CmbGndAd, TxtGndAdr, EnterKey::PassOn},
        {TxtGndAdr, TxtGndUlke, EnterKey::Swallow},  {TxtGndUlke, CmbAlcAd, EnterKey::Swallow},
        {CmbAlcAd, TxtAlcAdr, EnterKey::PassOn},     {TxtAlcAdr, TxtAlcUlke, EnterKey::PassOn},
        {TxtAlcUlke, TxtYukYeri, EnterKey::PassOn},  {TxtYukYeri, TxtBosYeri, EnterKey::Swallow},
        {TxtBosYeri, TxtEk1, EnterKey::PassOn},      {TxtEk1, TxtEk2, EnterKey::Swallow},
        {TxtEk2, TxtEk3, EnterKey::Swallow},         {TxtEk3, CmbPlk, EnterKey::Swallow},
        {CmbPlk, TxtAgr, EnterKey::PassOn},          {TxtAgr, TxtYuk1, EnterKey::PassOn},
        {TxtYuk1, TxtIst1, EnterKey::Swallow},       {TxtIst1, TxtBrt1, EnterKey::Swallow},
        {TxtBrt1, TxtHcm1, EnterKey::PassOn},        {TxtHcm1, TxtYuk2, EnterKey::Swallow},
        {TxtYuk2, TxtIst2, EnterKey::Swallow},       {TxtIst2, TxtBrt2, EnterKey::Swallow},
        {TxtBrt2, TxtHcm2, EnterKey::PassOn},        {TxtHcm2, TxtYuk3, EnterKey::Swallow},
        {TxtYuk3, TxtIst3, EnterKey::Swallow},       {TxtIst3, TxtBrt3, EnterKey::Swallow},
        {TxtBrt3, TxtHcm3, EnterKey::PassOn},        {TxtHcm3, TxtGndTal1, EnterKey::Swallow},
        {TxtGndTal1, TxtGndTal2, EnterKey::Swallow}, {TxtGndTal2, TxtGndTal3, EnterKey::Swallow},
        {TxtGndTal3, TxtDYeri, EnterKey::Swallow},   {TxtDYeri, DtDTrh, EnterKey::Swallow},
    };
    for (const Step& s : steps) s.box->setSuccessor(s.next, s.how);
    // A note may leave its date out: a date typed by mistake is typed away.
    DtDTrh->setMayBeEmpty(true);

    // These leave the selection as the click or the key left it.
    for (ui::TextBox* b : {TxtKrn, TxtFrm2, TxtNo}) b->setSelectOnFocus(false);
    // The casts give the list a single element type, which a loop over braces needs.
    for (ui::ComboBox* b : {static_cast<ui::ComboBox*>(CmbFrm2), static_cast<ui::ComboBox*>(TxtFrm2Il)})
        b->setSelectOnFocus(false);

    // The number boxes refuse other characters as they are typed: a message on
    // leaving would meet the words typed on into the next field and lose them.
    for (ui::TextBox* b : {TxtAgr, TxtHcm1, TxtHcm2, TxtHcm3, TxtHcm4, TxtHcm5}) ui::acceptNumberKeysOnly(b);
    // Unlike a volume, a weight left empty goes straight to checkNumber() and so becomes 0.
    TxtAgr->onLostFocus = [this] { checkNumber(TxtAgr, QStringLiteral("Lütfen Geçerli Değer Giriniz.")); };
    // Each volume box checks itself on leaving; an empty one stays empty, as a
    // goods line without goods has no volume.
    for (ui::TextBox* b : {TxtHcm1, TxtHcm2, TxtHcm3, TxtHcm4, TxtHcm5})
        b->onLostFocus = [this, b] {
            // Caught before checkNumber(), which would turn the empty box into 0. The box is
            // captured by value, so each handler keeps its own after the loop has moved on.
            if (b->text().trimmed().isEmpty()) markNumber(b, QString());
            else checkNumber(b, QStringLiteral("Lütfen Sayısal Değer Giriniz."));
        };
    // A marked box loses its mark once it holds a number again or nothing (a
    // correction, "Yeni", a loaded note).
    for (ui::TextBox* b : {TxtAgr, TxtHcm1, TxtHcm2, TxtHcm3, TxtHcm4, TxtHcm5})
        b->onChange = [b] {
            // The tooltip doubles as the sign that a box is marked: an unmarked box is passed over
            // without parsing its text, and a marked one is tested again at each change.
            const QString t = b->text().trimmed();
            if (!b->toolTip().isEmpty() && (t.isEmpty() || text::parseNumber(t))) markNumber(b, QString());
        };
}

void CMR::checkNumber(ui::TextBox* box, const QString& message)
{
    const QString shown = box->text().trimmed();
    // A number is written back in the form text::format gives it, so the box may show other
    // characters than were typed, but the same value. This runs when a box is left; the save has
    // its own test in numbersValid().
    if (const std::optional<double> n = text::parseNumber(shown)) {
        box->setText(text::format(QVariant(*n), {}));
        markNumber(box, QString());
        return;
    }
    // An empty weight reads 0; nothing was typed that would be lost.
    if (shown.isEmpty()) {
        box->setText(QStringLiteral("0"));
        markNumber(box, QString());
        return;
    }
    // Typed text that is still no number ("12.500.5", "80-") stays as typed,
    // marked; the save refuses it in its box. A message now would take the
    // keys typed on into the next field, and 0 would hide what was typed.
    markNumber(box, message);
}

void CMR::markNumber(ui::TextBox* box, const QString& message)
{
    // Tooltip and colour are set together, since onChange takes the tooltip as the sign of a mark.
    // An empty message clears both, and the empty style sheet gives the box its usual look back.
    box->setToolTip(message);
    box->setStyleSheet(message.isEmpty() ? QString() : QStringLiteral("color: #c00000;"));
}

bool CMR::numbersValid()
{
    // The texts are tested and not the marks, because a box can hold a bad text before its check
    // on leaving has run. The gross weights TxtBrt1 to TxtBrt5 are not in the list and take free
    // text.
    const struct {
        ui::TextBox* box;
        const char* message;
    } boxes[] = {
        {TxtAgr, "Lütfen Geçerli Değer Giriniz."},  {TxtHcm1, "Lütfen Sayısal Değer Giriniz."},
        {TxtHcm2, "Lütfen Sayısal Değer Giriniz."}, {TxtHcm3, "Lütfen Sayısal Değer Giriniz."},
        {TxtHcm4, "Lütfen Sayısal Değer Giriniz."}, {TxtHcm5, "Lütfen Sayısal Değer Giriniz."},
    };
    for (const auto& b : boxes) {
        const QString t = b.box->text().trimmed();
        // An empty box passes, the weight included, so a note may be saved without these numbers.
        if (t.isEmpty() || text::parseNumber(t)) continue;
        // Stops at the first bad box in the order of the list, so the clerk gets one message for
        // each try and lands in the box it speaks of.
        ui::msgBox(QString::fromUtf8(b.message));
        b.box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void CMR::onLoad()
{
    // A fresh window proposes the work date; "Yeni" later leaves the date as it stands.
    DtDTrh->setValue(ui::WorkDate());
    db::Connection& c = core::companyDb();
    QStringList titles;
    // Read once and shared by the sender, the receiver and the second firm, instead of one query
    // for each box.
    accounts::store::eachLiveFullTitle(c, [&](const QString& t) { titles << t; });
    for (ui::ComboBox* b : {CmbGndAd, CmbAlcAd, static_cast<ui::ComboBox*>(CmbFrm2)}) b->addItems(titles);
    QStringList plates;
    fleet::store::eachLivePlate(c, [&](const QString& p) { plates << p; });
    CmbPlk->addItems(plates);
    // Comes last, so that the date and the lists just filled in do not count as the clerk's edits.
    markClean();
}

void CMR::markClean()
{
    setUnsavedEdits(false);
    // Taken from the key box, so call this only when TxtNo holds the key of the note in the boxes.
    // loadByKey() puts this text back when the clerk declines a load.
    shownKey_ = TxtNo->text();
}

std::optional<qint64> CMR::key() const
{
    // " 17 " gives 17; an empty box, "abc", "0" and "-3" give nothing. Without a key a save adds a
    // note, a delete does nothing and a load is not tried.
    bool ok = false;
    const qint64 id = TxtNo->text().trimmed().toLongLong(&ok);
    if (!ok || id <= 0) return std::nullopt;
    return id;
}

// The counterpart of showNote(): a field has to appear in both. One left out here would reach the
// store empty although its box shows a text, and one left out there would be saved with the text
// of the note shown before.
cmrstore::CmrNote CMR::note() const
{
    const auto t = [](const QString& s) { return s.trimmed(); };
    cmrstore::CmrNote n;
    // 0 stands for no key and cannot be mistaken for one, as key() accepts only numbers above it.
    n.ID = key().value_or(0);
    n.No_ = t(TxtCmrNo->text());
    n.Gond_Ad = t(CmbGndAd->text());
    n.Gond_Adr = t(TxtGndAdr->text());
    n.Gond_Il = t(TxtGndIl->text());
    n.Gond_Ulke = t(TxtGndUlke->text());
    n.Alc_Ad = t(CmbAlcAd->text());
    n.Alc_Adr = t(TxtAlcAdr->text());
    n.Alc_Il = t(TxtAlcIl->text());
    n.Alc_Ulke = t(TxtAlcUlke->text());
    n.Yuk_Yeri = t(TxtYukYeri->text());
    n.Bos_Yeri = t(TxtBosYeri->text());
    n.Frm2 = t(CmbFrm2->text());
    n.Frm2Adr = t(TxtFrm2->text());
    n.Frm2_Ulke = t(TxtFrm2Ulke->text());
    n.Frm2_Il = t(TxtFrm2Il->text());
    n.Ek1 = t(TxtEk1->text());
    n.Ek2 = t(TxtEk2->text());
    n.Ek3 = t(TxtEk3->text());
    n.Yuk1 = t(TxtYuk1->text());
    n.Yuk2 = t(TxtYuk2->text());
    n.Yuk3 = t(TxtYuk3->text());
    n.Yuk4 = t(TxtYuk4->text());
    n.Yuk5 = t(TxtYuk5->text());
    n.Plaka = t(CmbPlk->text());
    n.Yuklu_Agr = t(TxtAgr->text());
    n.Yuk_Ist1 = t(TxtIst1->text());
    n.Yuk_Ist2 = t(TxtIst2->text());
    n.Yuk_Ist3 = t(TxtIst3->text());
    n.Yuk_Ist4 = t(TxtIst4->text());
    n.Yuk_Ist5 = t(TxtIst5->text());
    n.Yuk_Agr1 = t(TxtBrt1->text());
    n.Yuk_Agr2 = t(TxtBrt2->text());
    n.Yuk_Agr3 = t(TxtBrt3->text());
    n.Yuk_Agr4 = t(TxtBrt4->text());
    n.Yuk_Agr5 = t(TxtBrt5->text());
    n.Yuk_Hcm1 = t(TxtHcm1->text());
    n.Yuk_Hcm2 = t(TxtHcm2->text());
    n.Yuk_Hcm3 = t(TxtHcm3->text());
    n.Yuk_Hcm4 = t(TxtHcm4->text());
    n.Yuk_Hcm5 = t(TxtHcm5->text());
    n.Gon_Talimat1 = t(TxtGndTal1->text());
    n.Gon_Talimat2 = t(TxtGndTal2->text());
    n.Gon_Talimat3 = t(TxtGndTal3->text());
    n.Gon_Talimat4 = t(TxtGndTal4->text());
    n.Gon_Talimat5 = t(TxtGndTal5->text());
    // The terms and the total keep their blanks.
    n.Sts = TxtSts->text();
    n.TOPLAM = TxtTp->text();
    n.Duz_Yeri = t(TxtDYeri->text());
    // Goes with showDate() in showNote(): a date box left empty is a note without a date, not an
    // error.
    n.Duz_Tarihi = documents::dateShown(DtDTrh);
    n.Karne_No = t(TxtKrn->text());
    return n;
}

// Fills the boxes only. TxtNo and basis_ are not touched, so the caller has to set the basis and
// call markClean() afterwards, as loadByKey() does.
void CMR::showNote(const cmrstore::CmrNote& n)
{
    TxtCmrNo->setText(n.No_);
    CmbGndAd->setText(n.Gond_Ad);
    TxtGndAdr->setText(n.Gond_Adr);
    TxtGndIl->setText(n.Gond_Il);
    TxtAlcIl->setText(n.Alc_Il);
    TxtGndUlke->setText(n.Gond_Ulke);
    CmbAlcAd->setText(n.Alc_Ad);
    TxtAlcAdr->setText(n.Alc_Adr);
    TxtAlcUlke->setText(n.Alc_Ulke);
    TxtYukYeri->setText(n.Yuk_Yeri);
    TxtBosYeri->setText(n.Bos_Yeri);
    CmbFrm2->setText(n.Frm2);
    TxtFrm2->setText(n.Frm2Adr);
    TxtFrm2Ulke->setText(n.Frm2_Ulke);
    TxtFrm2Il->setText(n.Frm2_Il);
    TxtEk1->setText(n.Ek1);
    TxtEk2->setText(n.Ek2);
    TxtEk3->setText(n.Ek3);
    TxtYuk1->setText(n.Yuk1);
    TxtYuk2->setText(n.Yuk2);
    TxtYuk3->setText(n.Yuk3);
    TxtYuk4->setText(n.Yuk4);
    TxtYuk5->setText(n.Yuk5);
    CmbPlk->setText(n.Plaka);
    TxtAgr->setText(n.Yuklu_Agr);
    TxtIst1->setText(n.Yuk_Ist1);
    TxtIst2->setText(n.Yuk_Ist2);
    TxtIst3->setText(n.Yuk_Ist3);
    TxtIst4->setText(n.Yuk_Ist4);
    TxtIst5->setText(n.Yuk_Ist5);
    TxtBrt1->setText(n.Yuk_Agr1);
    TxtBrt2->setText(n.Yuk_Agr2);
    TxtBrt3->setText(n.Yuk_Agr3);
    TxtBrt4->setText(n.Yuk_Agr4);
    TxtBrt5->setText(n.Yuk_Agr5);
    TxtHcm1->setText(n.Yuk_Hcm1);
    TxtHcm2->setText(n.Yuk_Hcm2);
    TxtHcm3->setText(n.Yuk_Hcm3);
    TxtHcm4->setText(n.Yuk_Hcm4);
    TxtHcm5->setText(n.Yuk_Hcm5);
    TxtGndTal1->setText(n.Gon_Talimat1);
    TxtGndTal2->setText(n.Gon_Talimat2);
    TxtGndTal3->setText(n.Gon_Talimat3);
    TxtGndTal4->setText(n.Gon_Talimat4);
    TxtGndTal5->setText(n.Gon_Talimat5);
    TxtTp->setText(n.TOPLAM);
    TxtSts->setText(n.Sts);
    TxtDYeri->setText(n.Duz_Yeri);
    // A note stored without a date shows none (never the note shown before).
    documents::showDate(DtDTrh, n.Duz_Tarihi);
    TxtKrn->setText(n.Karne_No);
}

void CMR::newNote()
{
    // The CMR number is only proposed and can be typed over. It is not the record's ID: TxtNo is
    // emptied below, and the ID comes from the save, so the next "Kayıt" adds a row and leaves the
    // note shown before as it was.
    const std::optional<qint64> next = cmrstore::nextNumber(core::companyDb());
    TxtCmrNo->setText(next ? QString::number(*next) : QString());
    // The terms, the hidden total and the date stay for the next note.
    for (ui::TextBox* b : {TxtKrn, TxtNo, TxtGndAdr, TxtAlcAdr, TxtYukYeri, TxtBosYeri, TxtFrm2, TxtEk1, TxtEk2, TxtEk3,
                           TxtAgr, TxtYuk1, TxtYuk2, TxtYuk3, TxtYuk4, TxtYuk5, TxtIst1, TxtIst2, TxtIst3, TxtIst4,
                           TxtIst5, TxtBrt1, TxtBrt2, TxtBrt3, TxtBrt4, TxtBrt5, TxtHcm1, TxtHcm2, TxtHcm3, TxtHcm4,
                           TxtHcm5, TxtGndTal1, TxtGndTal2, TxtGndTal3, TxtGndTal4, TxtGndTal5, TxtDYeri})
        b->setText(QString());
    // The city and country boxes are combo boxes despite their Txt names, so they are cleared here
    // and not in the loop above.
    for (ui::ComboBox* b : {CmbGndAd, CmbAlcAd, CmbPlk, static_cast<ui::ComboBox*>(TxtGndUlke),
                            static_cast<ui::ComboBox*>(TxtGndIl), static_cast<ui::ComboBox*>(TxtAlcUlke),
                            static_cast<ui::ComboBox*>(TxtAlcIl), static_cast<ui::ComboBox*>(CmbFrm2),
                            static_cast<ui::ComboBox*>(TxtFrm2Ulke), static_cast<ui::ComboBox*>(TxtFrm2Il)})
        b->setText(QString());
    documents::keepForNew(DtDTrh);
    basis_ = {};
    // After the clearing, since it copies the key box, by now empty, into shownKey_. Called
    // earlier, it would keep the old key, and the cleared boxes could count as edits.
    markClean();
}

// Lengths and numbers are checked first and the store comes last. Each refusal returns before
// TxtNo, basis_ or the clean mark change, so the clerk can correct the box and press "Kayıt" again
// with the same note still loaded.
void CMR::saveNote()
{
    // The combo boxes stop no typing: a text too long for its column is refused here.
    const int any = text::UndeclaredColumnSize;
    if (!documents::fieldsFit({{CmbGndAd, QStringLiteral("Gönderen Adı"), any},
                               {TxtGndIl, QStringLiteral("Şehir"), any},
                               {TxtGndUlke, QStringLiteral("Ülke"), any},
                               {CmbAlcAd, QStringLiteral("Alıcı Adı"), any},
                               {TxtAlcIl, QStringLiteral("Şehir"), any},
                               {TxtAlcUlke, QStringLiteral("Ülke"), any},
                               {CmbFrm2, QStringLiteral("2.Firma Adı"), any},
                               {TxtFrm2Il, QStringLiteral("Şehir"), any},
                               {TxtFrm2Ulke, QStringLiteral("Ülke"), any},
                               {CmbPlk, QStringLiteral("Plaka No."), any},
                               {TxtSts, QStringLiteral("Satış Şekli"), any, false, false}}))
        return;
    if (!numbersValid()) return;
    // A key that is no ID stands for no row: the note is added as a new one.
    // The save stands on the note as loaded: another workstation's change is
    // refused (said, the box focused, what was typed kept).
    cmrstore::SavedNote saved;
    // False means that the save was refused and the clerk has been told. `saved` then holds
    // nothing of use, and the old basis_ has to stay: replacing it would drop what the next try is
    // compared with.
    if (!core::saveShowingRefusals(this, [&] { saved = cmrstore::saveNote(core::companyDb(), note(), basis_); }))
        return;
    // A new note gets its ID on screen here, and a note stored anew its new one. Without it a
    // second "Kayıt" would add the note once more. It has to stand in the box before markClean()
    // copies it.
    TxtNo->setText(QString::number(saved.ID));
    basis_ = saved.basis;   // taken once the save's commit stood
    markClean();
    ui::msgBox(saved.storedAnew ? documents::StoredAnewMessage : QStringLiteral("Kayıt İşlemi Tamamlandı."));
}

void CMR::deleteNote()
{
    const std::optional<qint64> id = key();
    // Without a valid key there is nothing to delete, so the question is not asked either.
    if (!id) return;
    if (ui::msgBox(QStringLiteral("Seçilen Kayıt Silinecektir. Devam Edilsin mi?"), ui::Buttons::YesNo) !=
        ui::Answer::Yes)
        return;
    // A note another workstation changed or deleted since it was loaded is
    // refused and said so; an ID of no note finds nothing.
    bool deleted = false;
    // Two outcomes are kept apart: false from the wrapper is a refusal already shown, while
    // `deleted` still false after it returned true means that no row had this ID.
    if (!core::saveShowingRefusals(this, [&] { deleted = cmrstore::deleteNote(core::companyDb(), *id, basis_); }))
        return;
    if (!deleted) {
        ui::msgBox(QStringLiteral("Kayıt Bulunamadı."));
        return;
    }
    // The note stays on screen with its ID: "Kayıt" stores it again as a new row.
    basis_ = {};
    ui::msgBox(QStringLiteral("Silme İşlemi Tamamlandı."));
}

// Tells whether the Enter was dealt with, not whether a note was loaded: true after a load and
// also after a load the clerk declined, false when the box holds no valid ID or no note has it.
bool CMR::loadByKey()
{
    const std::optional<qint64> id = key();
    if (!id) return false;
    // Read before the question, so the clerk is asked about losing edits only when there is a note
    // to show in their place.
    const std::optional<cmrstore::LoadedNote> n = cmrstore::loadNote(core::companyDb(), *id);
    if (!n) return false;
    // By now the clerk has typed the other note's number into TxtNo. Left there after a "no", it
    // would be taken as the key of the note still on screen at the next save or delete.
    if (!mayDropUnsavedEdits(documents::LoadQuestion)) {
        // The note on screen stays, under its own key.
        TxtNo->setText(shownKey_);
        return true;
    }
    // Boxes, basis and clean mark change together. A basis left over from the note before would
    // make the next save compare this note with the wrong row.
    showNote(n->note);
    basis_ = n->basis;
    markClean();
    // Straight to the number: the note shows as stored, no account lookup on the way.
    TxtCmrNo->setFocus(Qt::OtherFocusReason);
    return true;
}
