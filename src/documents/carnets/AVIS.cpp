#include "documents/carnets/AVIS.h"

#include <QPalette>
#include <optional>

#include "company/templates.h"
#include "core/context.h"
#include "core/doorrefusal.h"
#include "documents/cmr/datebox.h"
#include "documents/carnets/AVISLIST.h"
#include "documents/carnets/store_avis.h"
#include "documents/cmr/fieldlengths.h"
#include "masterdata/accounts/heldbox.h"
#include "masterdata/accounts/store.h"
#include "masterdata/fleet/store.h"
#include "platform/apperror.h"
#include "platform/excel/output.h"
#include "platform/excel/workbook.h"
#include "platform/forms/basics.h"
#include "platform/forms/combobox.h"
#include "platform/forms/msgbox.h"
#include "platform/text/input.h"
#include "core/clock.h"

namespace {

namespace cs = documents::carnets::store;

// TxtKyt as a number: a whole number, or none.
std::optional<qint64> noticeNumberOf(const QString& text) {
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

// A party cell: the full title, a line feed and the address; empty when either is Null.
std::optional<QString> partyCell(const std::optional<accounts::store::CardTitleAndAddress>& card) {
    if (!card) return std::nullopt;
    if (!card->TAMUNVAN || !card->Adres) return QString();
    return card->TAMUNVAN->trimmed() + QLatin1Char('\n') + card->Adres->trimmed();
}

}  // namespace

struct AVIS::PrintCards {
    std::optional<accounts::store::CardTitleAndAddress> sender, receiver;
};

AVIS::AVIS() : Form(QStringLiteral("AVIS"))
{
    setCaption(QStringLiteral("Avis Formu"));
    setBackColor(ui::windowBackground());
    setFormSize(10725, 9135);
    setEnterNavigation(false);
    // Rows in the tab order: the sender first, then the buttons, then the fields; the number last.
    constexpr int L = 120, F = 2400, W = 7900, R = 5400, RF = 7300;
    ui::place(this, {
        {Label2, "Label2", QStringLiteral("GÖNDEREN"), L, 1020, 2200, 255},
        {CmbFrm, "CmbFrm", QString(), F, 960, W, 315},
        {StyleButon2, "StyleButon2", QStringLiteral("Bul"), 1440, 120, 1215, 375},
        {StyleButon1, "StyleButon1", QStringLiteral("Excel"), 4080, 120, 1215, 375},
        {Command3, "Command3", QStringLiteral("Çıkış"), 6720, 120, 1215, 375},
        {BtnSil, "BtnSil", QStringLiteral("Sil"), 5400, 120, 1215, 375},
        {BtnYeni, "BtnYeni", QStringLiteral("Yeni"), 2760, 120, 1215, 375},
        {BtnKyt, "BtnKyt", QStringLiteral("Kayıt"), 120, 120, 1215, 375},
        {Label3, "Label3", QStringLiteral("ALICI"), L, 1420, 2200, 255},
        {CmbTo, "CmbTo", QString(), F, 1360, W, 315},
        {Label4, "Label4", QStringLiteral("BİLGİ"), L, 1800, 2200, 255},
        {TxtInf, "TxtInf", QString(), F, 1760, W, 735},
        {Label5, "Label5", QStringLiteral("BOŞALTMA ADRESİ"), L, 2595, 2200, 255},
        {TxtAbl, "TxtAbl", QString(), F, 2555, W, 735},
        {Label6, "Label6", QStringLiteral("GÜMRÜK"), L, 3390, 2200, 255},
        {TxtZl, "TxtZl", QString(), F, 3350, W, 735},
        {Label7, "Label7", QStringLiteral("ARAÇ NİTELİĞİ"), L, 4260, 2200, 255},
        {CmbPlk, "CmbPlk", QString(), F, 4200, 2800, 315},
        {Label8, "Label8", QStringLiteral("ÇIKIŞ TARİHİ"), L, 4660, 2200, 255},
        {DtDatum, "DtDatum", QString(), F, 4600, 1800, 315},
        {Label9, "Label9", QStringLiteral("ÇIKIŞ ŞEHRİ"), L, 5060, 2200, 255},
        {TxtStd, "TxtStd", QString(), F, 5000, 2800, 315},
        {Label10, "Label10", QStringLiteral("MİKTAR"), L, 5460, 2200, 255},
        {TxtAnz, "TxtAnz", QString(), F, 5400, 2800, 315},
        {Label11, "Label11", QStringLiteral("BRUT KG."), L, 5860, 2200, 255},
        {TxtBrt, "TxtBrt", QString(), F, 5800, 2800, 315},
        {Label12, "Label12", QStringLiteral("CBM"), L, 6260, 2200, 255},
        {TxtCbm, "TxtCbm", QString(), F, 6200, 2800, 315},
        {Label13, "Label13", QStringLiteral("TAŞIMA TÜRÜ"), L, 6660, 2200, 255},
        {CmbFr, "CmbFr", QString(), F, 6600, 2800, 315},
        {Label14, "Label14", QStringLiteral("MAL TUTARI"), L, 7060, 2200, 255},
        {TxtWr, "TxtWr", QString(), F, 7000, 2800, 315},
        {Label15, "Label15", QStringLiteral("TAŞIYICI FİRMA"), R, 4260, 1800, 255},
        {TxtTr, "TxtTr", QString(), RF, 4200, 3000, 315},
        {Label16, "Label16", QStringLiteral("BELGELER"), R, 4660, 1800, 255},
        {TxtDk, "TxtDk", QString(), RF, 4600, 3000, 315},
        {Label17, "Label17", QStringLiteral("ÜRETİCİ"), R, 5060, 1800, 255},
        {CmbPrd, "CmbPrd", QString(), RF, 5000, 3000, 315},
        {Label18, "Label18", QStringLiteral("BANKA"), R, 5460, 1800, 255},
        {TxtBnk, "TxtBnk", QString(), RF, 5400, 3000, 315},
        {Label19, "Label19", QStringLiteral("AÇIKLAMA"), R, 5860, 1800, 255},
        {TxtErk, "TxtErk", QString(), RF, 5800, 3000, 315},
        {Label1, "Label1", QStringLiteral("AVIS Kayıt No."), L, 660, 2200, 255},
        {TxtKyt, "TxtKyt", QString(), F, 600, 1500, 315},
    });
    declare({.needs = core::companyOpen, .left = 30, .top = 30, .sendsBackdropBack = true,
             .writing = {BtnKyt, BtnSil}});
    TxtKyt->setLocked(true);
    // The notice may leave its date out: a date typed by mistake is typed away.
    DtDatum->setMayBeEmpty(true);
    QPalette grey = TxtKyt->palette();
    grey.setColor(QPalette::Base, grey.color(QPalette::Button));
    TxtKyt->setPalette(grey);
    for (ui::MemoBox* m : {TxtInf, TxtAbl, TxtZl}) m->setMaxLength(cs::AvisMemoSize);
    for (ui::TextBox* b : {TxtStd, TxtAnz, TxtBrt, TxtCbm, TxtWr, TxtTr, TxtDk, TxtBnk, TxtErk})
        b->setMaxLength(cs::AvisLineSize);
    TxtWr->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    documents::watchRecord(this, this, TxtKyt);

    BtnKyt->onClick = [this] { save(); };
    BtnSil->onClick = [this] { remove(); };
    BtnYeni->onClick = [this] {
        if (mayDropUnsavedEdits(documents::NewQuestion)) newNotice();
    };
    StyleButon1->onClick = [this] { print(); };
    StyleButon2->onClick = [] { ui::forms().show<AVISLIST>(); };
    Command3->onClick = [this] { unload(); };
    TxtKyt->onKeyPress = [this](int& ascii) {
        if (ascii != ui::key::Return) return;
        ascii = 0;
        loadByNumber();
    };
    // Enter takes the completed sender and goes on to the receiver, and from
    // there to "BİLGİ", as the CMR window's names do. Only after the clerk's
    // typing: the Enter the openers send on opening lands in the sender, where
    // it does nothing (a shipment's notice writes the sender before it arrives).
    CmbFrm->setSuccessor(CmbTo, ui::EnterKey::PassOn);
    CmbTo->setSuccessor(TxtInf, ui::EnterKey::PassOn);
    CmbFrm->onKeyPress = [this](int& ascii) {
        if (ascii != ui::key::Return) keyInSender_ = true;
        else if (!senderTyped_ || CmbFrm->text().trimmed().isEmpty()) ascii = 0;
    };
    CmbFrm->onKeyUp = [this](int&, int) { keyInSender_ = false; };
    CmbFrm->onChange = [this] { senderTyped_ = keyInSender_; };
}

void AVIS::onLoad()
{
    db::Connection& c = core::companyDb();
    DtDatum->setValue(ui::WorkDate());
    accounts::store::eachLiveCardTitle(c, [this](const QString& title) {
        CmbTo->addItem(title);
        CmbFrm->addItem(title);
        CmbPrd->addItem(title);
    });
    fleet::store::eachLivePlate(c, [this](const QString& plate) { CmbPlk->addItem(plate); });
    cs::eachTransportTerm(c, [this](const QString& term) { CmbFr->addItem(term); });
    CmbFrm->setFocus(Qt::OtherFocusReason);
    markClean();
}

void AVIS::markClean()
{
    setUnsavedEdits(false);
    shownKey_ = TxtKyt->text();
}

void AVIS::save()
{
    // The combo boxes stop no typing: a text too long for its column is refused here.
    const int any = text::UndeclaredColumnSize;
    if (!documents::fieldsFit({{CmbFrm, QStringLiteral("GÖNDEREN"), any},
                               {CmbTo, QStringLiteral("ALICI"), any},
                               {CmbPlk, QStringLiteral("ARAÇ NİTELİĞİ"), any},
                               {CmbFr, QStringLiteral("TAŞIMA TÜRÜ"), any},
                               {CmbPrd, QStringLiteral("ÜRETİCİ"), any}}))
        return;
    cs::AvisNotice n;
    n.absender = CmbFrm->text();
    n.emppfanger = CmbTo->text();
    n.infarmation = TxtInf->text();
    n.abladeadrsse = TxtAbl->text();
    n.zollburo = TxtZl->text();
    n.lkwkennzeichen = CmbPlk->text();
    n.abfdatum = documents::dateShown(DtDatum);
    n.abfstadt = TxtStd->text();
    n.anzahl = TxtAnz->text();
    n.brutkg = TxtBrt->text();
    n.cbm = TxtCbm->text();
    n.frankartur = CmbFr->text();
    n.warenwert = TxtWr->text();
    n.transportfirma = TxtTr->text();
    n.dokumente = TxtDk->text();
    n.produktor = CmbPrd->text();
    n.bankverbindung = TxtBnk->text();
    n.erklearung = TxtErk->text();
    // The save stands on the notice as loaded: another workstation's change is
    // refused (said, the box focused, what was typed kept); one it deleted is
    // stored as a new notice, and the clerk told so.
    cs::SavedNotice saved;
    if (!core::saveShowingRefusals(
            this, [&] { saved = cs::saveNotice(core::companyDb(), noticeNumberOf(TxtKyt->text()), n, basis_); }))
        return;
    // The window now shows the stored notice: a second save rewrites it.
    TxtKyt->setText(QString::number(saved.ID));
    basis_ = saved.basis;   // taken once the save's commit stood
    markClean();
    ui::msgBox(saved.storedAnew ? documents::StoredAnewMessage : QStringLiteral("Kayıt İşlemi Tamamlandı."));
}

void AVIS::remove()
{
    if (TxtKyt->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Seçilen Kayıt Yok."));
        return;
    }
    if (ui::msgBox(QStringLiteral("Seçilen AVIS Silinecektir. Devam Edilsin mi?"), ui::Buttons::YesNo,
                   ui::Icon::Question)
        != ui::Answer::Yes)
        return;
    if (const std::optional<qint64> id = noticeNumberOf(TxtKyt->text())) {
        try {
            cs::deleteNotice(core::companyDb(), *id, basis_);
        } catch (const documents::RecordRefused& refused) {
            // Changed at another workstation: nothing deleted, the notice stays.
            // Deleted there: said so, and the window goes on to a new notice.
            core::showRefusal(this, refused.refusal);
            if (refused.deleted) newNotice();
            return;
        }
    }
    ui::msgBox(QStringLiteral("Silme İşlemi Tamamlandı."));
    newNotice();
}

void AVIS::newNotice()
{
    TxtKyt->setText(QString());
    for (ui::ComboBox* b : {CmbFrm, CmbTo, CmbPlk, CmbFr, CmbPrd}) b->setText(QString());
    for (ui::MemoBox* m : {TxtInf, TxtAbl, TxtZl}) m->setText(QString());
    for (ui::TextBox* b : {TxtStd, TxtAnz, TxtBrt, TxtCbm, TxtWr, TxtTr, TxtDk, TxtBnk, TxtErk}) b->setText(QString());
    DtDatum->setValue(ui::WorkDate());
    basis_ = {};
    markClean();
}

void AVIS::loadByNumber()
{
    if (TxtKyt->text().trimmed().isEmpty()) return;
    const std::optional<qint64> id = noticeNumberOf(TxtKyt->text());
    const std::optional<cs::LoadedNotice> loaded = id ? cs::loadNotice(core::companyDb(), *id) : std::nullopt;
    if (!loaded) {
        ui::msgBox(QStringLiteral("Kayıt Bulunamadı."));
        return;
    }
    if (!mayDropUnsavedEdits(documents::LoadQuestion)) {
        // The notice on screen stays, under its own number.
        TxtKyt->setText(shownKey_);
        return;
    }
    const cs::AvisNotice* n = &loaded->notice;
    CmbFrm->setText(n->absender);
    CmbTo->setText(n->emppfanger);
    TxtInf->setText(n->infarmation);
    TxtAbl->setText(n->abladeadrsse);
    TxtZl->setText(n->zollburo);
    CmbPlk->setText(n->lkwkennzeichen);
    documents::showDate(DtDatum, n->abfdatum);
    TxtStd->setText(n->abfstadt);
    TxtAnz->setText(n->anzahl);
    TxtBrt->setText(n->brutkg);
    TxtCbm->setText(n->cbm);
    CmbFr->setText(n->frankartur);
    TxtWr->setText(n->warenwert);
    TxtTr->setText(n->transportfirma);
    TxtDk->setText(n->dokumente);
    CmbPrd->setText(n->produktor);
    TxtBnk->setText(n->bankverbindung);
    TxtErk->setText(n->erklearung);
    basis_ = loaded->basis;
    markClean();
}

// ---- the print ----

void AVIS::print()
{
    const QString name = QStringLiteral("AVISYD.xls");
    EnsureTemplate(name);
    // The two card reads end before the book is opened: nothing of the database
    // is open while the book is written, saved or shown.
    PrintCards cards;
    db::Connection& c = core::companyDb();
    // The card a box holds (handed over by the shipment), else the one live
    // card of its title; a title several live cards have is never printed as
    // the first of them: refused naming their codes.
    const auto cardOf = [&](const ui::ComboBox* box, const QString& label,
                            std::optional<accounts::store::CardTitleAndAddress>& card) {
        if (const auto held = accounts::heldbox::held(box)) {
            card = accounts::store::liveCardAddressOf(c, *held);
            return true;
        }
        const std::vector<accounts::store::TitledCard> titled = accounts::store::liveCardsOfTitle(c, box->text().trimmed());
        if (titled.size() > 1) {
            ui::msgBox(accounts::store::sharedTitleRefusal(box->text(), titled, label));
            return false;
        }
        if (titled.size() == 1) card = accounts::store::liveCardAddressOf(c, titled.front().account.id);
        return true;
    };
    if (!cardOf(CmbFrm, QStringLiteral("GÖNDEREN"), cards.sender) || !cardOf(CmbTo, QStringLiteral("ALICI"), cards.receiver))
        return;
    excel::Workbook book = excel::Workbook::open(templatePath(name));
    fillPrint(book, cards);
    excel::showToUser(book, QStringLiteral("Avis"));
}

void AVIS::fillPrint(excel::Workbook& book, const PrintCards& cards) const
{
    excel::Sheet sheet = book.sheet(1);
    const auto put = [&](const char* cell, const QString& text) { sheet.setText(excel::CellAddress(QLatin1String(cell)), text); };
    // A multi-line box: each line break one line feed.
    const auto lines = [](const QString& text) { return text.trimmed().remove(QLatin1Char('\r')).trimmed(); };
    sheet.setDate(excel::CellAddress(QStringLiteral("E11")), core::today());
    if (const std::optional<QString> s = partyCell(cards.sender)) put("D22", *s);
    if (const std::optional<QString> r = partyCell(cards.receiver)) put("D23", *r);
    put("D24", lines(TxtInf->text()));
    put("D25", lines(TxtAbl->text()));
    put("D26", lines(TxtZl->text()));
    put("D27", CmbPlk->text().trimmed());
    put("D28", documents::dateText(DtDatum));
    put("D29", TxtStd->text().trimmed());
    put("D30", TxtAnz->text().trimmed());
    put("D31", TxtBrt->text().trimmed());
    put("D32", TxtCbm->text().trimmed());
    put("D33", CmbFr->text().trimmed());
    put("D34", TxtWr->text().trimmed());
    put("D35", TxtTr->text().trimmed());
    put("D36", TxtDk->text().trimmed());
    put("D37", CmbPrd->text().trimmed());
    put("D38", TxtBnk->text().trimmed());
    put("D39", TxtErk->text().trimmed());
}
