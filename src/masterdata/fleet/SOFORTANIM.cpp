#include "masterdata/fleet/SOFORTANIM.h"

#include "core/context.h"
#include "core/doorrefusal.h"
#include "core/places.h"
#include "masterdata/fleet/ARACTANIM.h"
#include "masterdata/fleet/SOFORLIST.h"
#include "masterdata/fleet/store.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/picktargets.h"
#include "platform/forms/trap.h"
#include "platform/text/format.h"
#include "core/clock.h"

struct SOFORTANIM::Rows {
    std::array<std::unique_ptr<fleet::DocumentRow>, 5> visas;
    std::unique_ptr<fleet::DocumentRow> adr, passport, insurance, licence, psychotechnical;
};

namespace {

// A premium rate as the regional conversion shows a number: decimal comma, no grouping.
QString premiumText(double v) { return QString::number(v, 'g', 15).replace(u'.', u','); }

}  // namespace

SOFORTANIM::SOFORTANIM() : Form(QStringLiteral("SOFORTANIM")), rows_(std::make_unique<Rows>())
{
    placeControls();
    styleControls();
    makeDocumentRows();
    chainEnter();
    connectHandlers();
}

// The controls where the card shows them, and what the window declares of them.
void SOFORTANIM::placeControls()
{
    setCaption(QStringLiteral("Şoför Tanımları"));
    setBackColor(ui::windowBackground());
    setFormSize(9615, 9150);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(9.75);
    setFont(arial);
    const QString tarihi = QStringLiteral("Tarihi");
    const QString none;
    ui::place(this, {
        {BtnKyt, "BtnKyt", QStringLiteral("Kaydet"), 120, 50, 1095, 375},
        {BtnYeni, "BtnYeni", QStringLiteral("Yeni"), 1320, 50, 1095, 375},
        {BtnSil, "BtnSil", QStringLiteral("Sil"), 2520, 50, 1095, 375},
        {Command4, "Command4", QStringLiteral("Liste"), 3720, 50, 1095, 375},
        {Command3, "Command3", QStringLiteral("Çıkış"), 4920, 50, 1095, 375},
        {Label1, "Label1", QStringLiteral("Ad Soyad"), 120, 480, 2475, 375},
        {TxtAdSyd, "TxtAdSyd", none, 2640, 480, 2895, 375},
        {KytNo, "KytNo", none, 3960, 480, 150, 315},
        {Label2, "Label2", QStringLiteral("Adres"), 120, 960, 2475, 375},
        {TxtAdr, "TxtAdr", none, 2640, 960, 3375, 375},
        {Label3, "Label3", QStringLiteral("Ev Tel.No."), 120, 1440, 2475, 375},
        {TxtEvTel, "TxtEvTel", none, 2640, 1440, 1695, 375},
        {Label4, "Label4", QStringLiteral("Cep Tel.No."), 120, 1920, 2475, 375},
        {TxtCpTel, "TxtCpTel", none, 2640, 1920, 1695, 375},
        {Label5, "Label5", QStringLiteral("Notlar"), 120, 2400, 2475, 375},
        {TxtNot, "TxtNot", none, 2640, 2400, 3375, 375},
        {Label6, "Label6", QStringLiteral("ADR Ehliyeti"), 120, 2880, 2475, 375},
        {TxtAdrE, "TxtAdrE", none, 2640, 2880, 3375, 375},
        {Label18, "Label18", tarihi, 6360, 2880, 690, 375},
        {Text2, "Text2", none, 7080, 2880, 1815, 375},
        {DtAdr, "DtAdr", none, 7080, 2880, 1815, 375},
        {Label7, "Label7", QStringLiteral("Pasaport No."), 120, 3360, 2475, 375},
        {TxtPas, "TxtPas", none, 2640, 3360, 3375, 375},
        {Label19, "Label19", tarihi, 6360, 3360, 690, 375},
        {Label30, "Label30", none, 7080, 3360, 1815, 375},
        {DtPas, "DtPas", none, 7080, 3360, 1815, 375},
        {Label8, "Label8", QStringLiteral("Vize 1"), 120, 3840, 2475, 375},
        {CmbUlke1, "CmbUlke1", none, 2640, 3840, 3375, 360},
        {Label20, "Label20", tarihi, 6360, 3840, 690, 375},
        {Label31, "Label31", none, 7080, 3840, 1815, 375},
        {Dtvz1, "Dtvz1", none, 7080, 3840, 1815, 375},
        {Label9, "Label9", QStringLiteral("Vize 2"), 120, 4320, 2475, 375},
        {CmbUlke2, "CmbUlke2", none, 2640, 4320, 3375, 360},
        {Label21, "Label21", tarihi, 6360, 4320, 690, 375},
        {Label32, "Label32", none, 7080, 4320, 1815, 375},
        {Dtvz2, "Dtvz2", none, 7080, 4320, 1815, 375},
        {Label10, "Label10", QStringLiteral("Vize 3"), 120, 4800, 2475, 375},
        {CmbUlke3, "CmbUlke3", none, 2640, 4800, 3375, 360},
        {Label22, "Label22", tarihi, 6360, 4800, 690, 375},
        {Label33, "Label33", none, 7080, 4800, 1815, 375},
        {Dtvz3, "Dtvz3", none, 7080, 4800, 1815, 375},
        {Label11, "Label11", QStringLiteral("Vize 4"), 120, 5280, 2475, 375},
        {CmbUlke4, "CmbUlke4", none, 2640, 5280, 3375, 360},
        {Label23, "Label23", tarihi, 6360, 5280, 690, 375},
        {Label34, "Label34", none, 7080, 5280, 1815, 375},
        {Dtvz4, "Dtvz4", none, 7080, 5280, 1815, 375},
        {Label12, "Label12", QStringLiteral("Vize 5"), 120, 5760, 2475, 375},
        {CmbUlke5, "CmbUlke5", none, 2640, 5760, 3375, 360},
        {Label24, "Label24", tarihi, 6360, 5760, 690, 375},
        {Label35, "Label35", none, 7080, 5760, 1815, 375},
        {Dtvz5, "Dtvz5", none, 7080, 5760, 1815, 375},
        {Label13, "Label13", QStringLiteral("Seyahat Sağ.Sig."), 120, 6240, 2475, 375},
        {TxtSag, "TxtSag", none, 2640, 6240, 3375, 375},
        {Label25, "Label25", tarihi, 6360, 6240, 690, 375},
        {Label36, "Label36", none, 7080, 6240, 1815, 375},
        {DtSag, "DtSag", none, 7080, 6240, 1815, 375},
        {Label14, "Label14", QStringLiteral("Beynelmilel Ehliyet"), 120, 6720, 2475, 375},
        {TxtB, "TxtB", none, 2640, 6720, 3375, 375},
        {Label26, "Label26", tarihi, 6360, 6720, 690, 375},
        {Label37, "Label37", none, 7080, 6720, 1815, 375},
        {Dtb, "Dtb", none, 7080, 6720, 1815, 375},
        {Label15, "Label15", QStringLiteral("Psikoteknik Değ.Belg.No."), 120, 7200, 2475, 375},
        {TxtPsk, "TxtPsk", none, 2640, 7200, 3375, 375},
        {Label27, "Label27", tarihi, 6360, 7200, 690, 375},
        {Label38, "Label38", none, 7080, 7200, 1815, 375},
        {DtPsk, "DtPsk", none, 7080, 7200, 1815, 375},
        {Label16, "Label16", QStringLiteral("Prim Oranı"), 120, 7680, 2475, 375},
        {TxtPrm, "TxtPrm", QStringLiteral("0"), 2640, 7680, 1455, 360},
        {Label17, "Label17", QStringLiteral("Cari Kd."), 120, 8160, 2475, 375},
        {TxtKd, "TxtKd", none, 2640, 8160, 1455, 360},
        {SoforImage, "SoforImage", none, 7080, 480, 1815, 1935},
        {Label28, "Label28", QStringLiteral("FOTO"), 7080, 2445, 1815, 255},
        {TxtFrm, "TxtFrm", none, 0, 0, 0, 0},
        {Rsm, "Rsm", none, 0, 0, 0, 0},
        {TxtVz1, "TxtVz1", none, 0, 0, 0, 0},
        {TxtVz2, "TxtVz2", none, 0, 0, 0, 0},
        {TxtVz3, "TxtVz3", none, 0, 0, 0, 0},
        {TxtVz4, "TxtVz4", none, 0, 0, 0, 0},
        {TxtVz5, "TxtVz5", none, 0, 0, 0, 0},
    });
    declare({.needs = core::companyOpen, .left = 0, .top = 0, .sendsBackdropBack = true,
             .writing = {BtnKyt, BtnSil, BtnYeni},
             .edits = {TxtAdSyd, TxtAdr, TxtEvTel, TxtCpTel, TxtNot, TxtAdrE, DtAdr, TxtPas, DtPas, CmbUlke1, Dtvz1,
                       CmbUlke2, Dtvz2, CmbUlke3, Dtvz3, CmbUlke4, Dtvz4, CmbUlke5, Dtvz5, TxtSag, DtSag, TxtB, Dtb,
                       TxtPsk, DtPsk, TxtPrm}});
}

// Bold captions, the photo's frame, the boxes' lengths and the locked boxes.
void SOFORTANIM::styleControls()
{
    QFont bold = font();
    bold.setBold(true);
    for (ui::Label* l : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11,
                         Label12, Label13, Label14, Label15, Label16, Label17, Label18, Label19, Label20, Label21,
                         Label22, Label23, Label24, Label25, Label26, Label27, Label28})
    {
        l->setFont(bold);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    Label28->setAlignment(Qt::AlignCenter);
    SoforImage->setStretch(true);
    SoforImage->setFrameShape(QFrame::Box);

    TxtAdSyd->setMaxLength(50);
    TxtAdr->setMaxLength(255);
    TxtEvTel->setMaxLength(17);
    TxtCpTel->setMaxLength(17);
    TxtNot->setMaxLength(255);
    TxtAdrE->setMaxLength(30);
    TxtPas->setMaxLength(30);
    for (ui::TextBox* b : {TxtSag, TxtB, TxtPsk, TxtPrm, TxtKd}) b->setMaxLength(50);
    for (ui::TextBox* b : {TxtAdrE, TxtPrm, TxtKd}) b->setSelectOnFocus(false);
    TxtKd->setLocked(true);
    KytNo->setLocked(true);
    KytNo->setSelectOnFocus(false);
    // The key box lies within the name box's area: it stays beneath it, so that
    // no box is drawn over the name (the list still hands its key over through it).
    KytNo->stackUnder(TxtAdSyd);
}

// The dated documents: each number box with its picker and its "TANIMSIZ" box.
void SOFORTANIM::makeDocumentRows()
{
    rows_->adr = std::make_unique<fleet::DocumentRow>(TxtAdrE, DtAdr, Text2);
    rows_->passport = std::make_unique<fleet::DocumentRow>(TxtPas, DtPas, Label30);
    rows_->insurance = std::make_unique<fleet::DocumentRow>(TxtSag, DtSag, Label36);
    rows_->licence = std::make_unique<fleet::DocumentRow>(TxtB, Dtb, Label37);
    rows_->psychotechnical = std::make_unique<fleet::DocumentRow>(TxtPsk, DtPsk, Label38);
    const std::array<ui::ComboBox*, 5> combos{CmbUlke1, CmbUlke2, CmbUlke3, CmbUlke4, CmbUlke5};
    const std::array<ui::DatePicker*, 5> visaPickers{Dtvz1, Dtvz2, Dtvz3, Dtvz4, Dtvz5};
    const std::array<ui::TextBox*, 5> visaUndefined{Label31, Label32, Label33, Label34, Label35};
    for (int i = 0; i < 5; ++i) {
        rows_->visas[i] = std::make_unique<fleet::DocumentRow>(combos[i], visaPickers[i], visaUndefined[i]);
        fleet::DocumentRow* row = rows_->visas[i].get();
        ui::ComboBox* combo = combos[i];
        // Typing reaches the rule only while completion runs and the text is not
        // empty; leaving the combo applies it in every case.
        combo->onChange = [row, combo] {
            if (ui::AutoCompleteSkip == 1 || combo->text().isEmpty()) return;
            row->apply();
        };
        combo->onLostFocus = [row] { row->apply(); };
    }
    // Only the first list shows its picker as soon as a country is picked from it.
    CmbUlke1->onClick = [this] { rows_->visas[0]->apply(); };
    for (ui::DatePicker* p : {DtAdr, DtPas, Dtvz1, Dtvz2, Dtvz3, Dtvz4, Dtvz5, DtSag, Dtb, DtPsk}) p->hide();
}

void SOFORTANIM::chainEnter()
{
    // Enter moves through the fields and ends on "Kaydet".
    const QList<QWidget*> chain{TxtAdSyd, TxtAdr, TxtEvTel, TxtCpTel, TxtNot, TxtAdrE, TxtPas, CmbUlke1, CmbUlke2,
                                CmbUlke3, CmbUlke4, CmbUlke5, TxtSag, TxtB, TxtPsk, TxtPrm, TxtKd, BtnKyt};
    for (int i = 0; i + 1 < chain.size(); ++i) ui::controlOf(chain[i])->setSuccessor(chain[i + 1]);
}

void SOFORTANIM::connectHandlers()
{
    KytNo->onKeyPress = [this](int& ascii) { KytNo_KeyPress(ascii); };
    TxtAdSyd->onLostFocus = [this] { lookUpAccountByName(); };
    SoforImage->onDblClick = [this] { choosePhoto(); };
    BtnKyt->onClick = [this] { save(); };
    // "Yeni" (pressed by the dashboard and the menu too) asks before it drops
    // what is typed, and leaves the clerk in the name box; "Hayır" puts the
    // caret back where the clerk was typing, so the keys typed on land there.
    BtnYeni->onClick = [this] {
        const ui::KeptCaret kept = caret_.keep();
        if (mayDropUnsavedEdits(NewRecordQuestion)) {
            ClearDriverCard();
        } else if (kept.widget) {
            ui::restoreCaret(kept);
            return;
        }
        TxtAdSyd->setFocus(Qt::OtherFocusReason);
    };
    BtnSil->onClick = [this] { remove(); };
    Command4->onClick = [] { ui::forms().show<SOFORLIST>(); };
    Command3->onClick = [this] { unload(); };
}

SOFORTANIM::~SOFORTANIM() = default;

std::array<fleet::DocumentRow*, 5> SOFORTANIM::visaRows() const
{
    return {rows_->visas[0].get(), rows_->visas[1].get(), rows_->visas[2].get(), rows_->visas[3].get(),
            rows_->visas[4].get()};
}

std::array<fleet::DocumentRow*, 5> SOFORTANIM::numberRows() const
{
    return {rows_->adr.get(), rows_->passport.get(), rows_->insurance.get(), rows_->licence.get(),
            rows_->psychotechnical.get()};
}

void SOFORTANIM::onLoad()
{
    for (ui::ComboBox* c : {CmbUlke1, CmbUlke2, CmbUlke3, CmbUlke4, CmbUlke5}) c->clearList();
    core::eachPlaceName(core::companyDb(), false, [this](const QString& name) {
        if (name.isEmpty()) return;
        for (ui::ComboBox* c : {CmbUlke1, CmbUlke2, CmbUlke3, CmbUlke4, CmbUlke5}) c->addItem(name);
    });
    const QDate workDate = ui::WorkDate();
    for (ui::DatePicker* p : {DtAdr, DtPas, Dtvz1, Dtvz2, Dtvz3, Dtvz4, Dtvz5, DtSag, Dtb, DtPsk}) {
        p->setValue(workDate);
        p->hide();
    }
}

void SOFORTANIM::showPhoto(const fleet::store::Driver& d)
{
    QString file;
    ui::ignoreErrors([&] {
        if (!d.Foto_Path.isEmpty()) file = fleet::store::findPhoto(photoFolder(), d);
    });
    if (file.isEmpty()) return;   // no photo, or none in the folder: nothing to show
    bool shown = false;
    ui::ignoreErrors([&] {
        SoforImage->loadPicture(file);
        shown = true;
    });
    // The file is there and gives no picture: the clerk is told which file,
    // and why when it is the file's permissions (another user's group).
    if (!shown) ui::msgBox(fleet::store::unreadablePhotoText(file));
}

QString SOFORTANIM::photoFolder() const
{
    const core::Session& s = core::session();
    const QString base = s.PhotoBaseFolder.isEmpty() ? s.AppFolder : s.PhotoBaseFolder;
    return base + QStringLiteral("/images");
}

qint64 SOFORTANIM::key() const
{
    const QString text = KytNo->text().trimmed();
    if (text.isEmpty()) return 0;
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    if (!ok || id <= 0) throw AppError(err::TypeMismatch, QStringLiteral("Geçersiz şoför kayıt numarası: ") + text);
    return id;
}

// ---- loading ----------------------------------------------------------------------

void SOFORTANIM::KytNo_KeyPress(int& keyAscii)
{
    if (keyAscii != ui::key::Return) {
        ui::msgBox(QStringLiteral("Lütfen Geçerli bir Kayıt Seçiniz"));
        keyAscii = 0;   // the box holds only what the list writes
        return;
    }
    keyAscii = 0;
    // The photo on screen goes, and with it a photo chosen and not saved: the
    // next save must not give it to the driver loaded now.
    SoforImage->clearPicture();
    Rsm->setText(QString());

    std::optional<fleet::store::Driver> d;
    // A number that names no driver loads nothing, as an unknown one.
    qint64 id = 0;
    ui::ignoreErrors([&] { id = key(); });
    try {
        d = fleet::store::driver(core::companyDb(), id);
    } catch (const AppError&) {
        // A row with a value the card cannot read (error 13 naming the table,
        // column and value) is refused, not shown half: the card is left empty,
        // so no save writes another driver's boxes over it or stands on nothing.
        ClearDriverCard();
        core::afterLoad();
        throw;
    }
    basis_ = d ? d->basis : core::Basis();
    core::afterLoad();
    if (d) {
        const QDate today = core::today();
        ui::ignoreErrors([&] {
            TxtAdSyd->setText(d->Ad_Soyad);
            TxtAdr->setText(d->Adres);
            TxtEvTel->setText(d->Ev_Tel);
            TxtCpTel->setText(d->Cep_Tel);
            TxtNot->setText(d->NOTLAR);
        });
        showPhoto(*d);
        ui::ignoreErrors([&] {
            TxtPas->setText(d->Pasaport_No);
            rows_->passport->setDate(d->Pasaport_Trh, today);
        });
        ui::ignoreErrors([&] {
            for (int i = 0; i < 5; ++i) (std::array<ui::HiddenBox*, 5>{TxtVz1, TxtVz2, TxtVz3, TxtVz4, TxtVz5})[i]
                                            ->setText(d->Vize[i]);
        });
        const std::array<ui::ComboBox*, 5> combos{CmbUlke1, CmbUlke2, CmbUlke3, CmbUlke4, CmbUlke5};
        for (int i = 0; i < 5; ++i) ui::ignoreErrors([&] { combos[i]->setText(d->Vize_Ulke[i]); });
        for (int i = 0; i < 5; ++i) ui::ignoreErrors([&] { rows_->visas[i]->setDate(d->Vize_Tarihi[i], today); });
        ui::ignoreErrors([&] {
            TxtSag->setText(d->Sag_Sigorta);
            rows_->insurance->setDate(d->Sag_Tarihi, today);
            TxtB->setText(d->Beynelmilel);
            rows_->licence->setDate(d->B_Tarihi, today);
            TxtPsk->setText(d->PskDeg_No);
            rows_->psychotechnical->setDate(d->PskDeg_Tarihi, today);
            TxtPrm->setText(premiumText(d->Prim_Oran.value_or(0)));
            TxtAdrE->setText(d->Adr_Ehliyet);
            rows_->adr->setDate(d->Adr_Trh, today);
        });
    }
    // Each picker shows exactly while its document is filled in (the number
    // boxes' Change did so as their texts were set; a text set again unchanged
    // raises none).
    for (fleet::DocumentRow* r : visaRows()) r->apply();
    for (fleet::DocumentRow* r : numberRows()) r->apply();
    // The personnel account of the name shown (also when no driver was found).
    ui::ignoreErrors([&] {
        const std::optional<QString> code = fleet::store::personnelCode(core::companyDb(), TxtAdSyd->text());
        TxtKd->setText(code.value_or(QString()));
    });
    // What a save would write of the card as loaded: it writes only what differs.
    loaded_ = d ? fleet::store::driverValues(shown()) : core::Values();
    setUnsavedEdits(false);
}

void SOFORTANIM::ClearDriverCard()
{
    for (ui::TextBox* b : {TxtKd, TxtAdSyd, TxtAdr, TxtEvTel, TxtCpTel, TxtNot}) b->setText(QString());
    SoforImage->clearPicture();
    for (ui::TextBox* b : {static_cast<ui::TextBox*>(KytNo), static_cast<ui::TextBox*>(Rsm),
                           static_cast<ui::TextBox*>(TxtVz1), static_cast<ui::TextBox*>(TxtVz2),
                           static_cast<ui::TextBox*>(TxtVz3), static_cast<ui::TextBox*>(TxtVz4),
                           static_cast<ui::TextBox*>(TxtVz5)})
        b->setText(QString());
    for (ui::ComboBox* c : {CmbUlke1, CmbUlke2, CmbUlke3, CmbUlke4, CmbUlke5}) c->setText(QString());
    for (ui::TextBox* b : {TxtSag, TxtB, TxtPas, TxtPsk}) b->setText(QString());
    TxtPrm->setText(QStringLiteral("0"));
    TxtAdrE->setText(QString());
    for (fleet::DocumentRow* r : numberRows()) r->hide();
    for (fleet::DocumentRow* r : visaRows()) r->hide();
    basis_.clear();
    loaded_.clear();
    setUnsavedEdits(false);
}

void SOFORTANIM::takeHandOver(const QString& name, const QString& tag)
{
    ClearDriverCard();
    TxtAdSyd->setText(name.trimmed());
    TxtFrm->setText(tag);
    // The card opens under the clerk's typing: the keys that follow walk its
    // fields from the name, as after "Yeni", and never meet "Kaydet" first.
    TxtAdSyd->setFocus(Qt::OtherFocusReason);
}

// ---- fields -----------------------------------------------------------------------

void SOFORTANIM::lookUpAccountByName()
{
    if (!TxtKd->text().isEmpty()) return;
    const QString name = TxtAdSyd->text().trimmed();
    TxtAdSyd->setText(name);
    const std::optional<QString> code = fleet::store::personnelCode(core::companyDb(), name);
    if (code && !code->isEmpty()) TxtKd->setText(*code);
}

void SOFORTANIM::choosePhoto()
{
    const QString path = ui::openFileDialog(QStringLiteral("Lütfen Şoför Resmini seçiniz"),
                                            QStringLiteral("Bitmap,Jpeg Resim Dosyaları|"
                                                           "*.BMP;*.bmp;*.JPG;*.jpg;*.JPEG;*.jpeg"));
    if (path.isEmpty()) return;
    SoforImage->loadPicture(path);   // a file that is no picture ends here, Rsm unchanged
    Rsm->setText(path);
}

// ---- buttons ----------------------------------------------------------------------

void SOFORTANIM::save()
{
    if (TxtPrm->text().isEmpty()) TxtPrm->setText(QStringLiteral("0"));
    if (TxtAdSyd->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Lütfen Ad,Soyad bilgilerini doğru giriniz"));
        TxtAdSyd->setFocus();
        return;
    }
    // A rate, checked before anything is asked or written.
    const std::optional<double> premium = text::parseNumber(TxtPrm->text().trimmed());
    if (!premium || *premium < 0 || *premium > 100) {
        ui::msgBox(QStringLiteral("Lütfen Geçerli Bir Prim Oranı Giriniz (0 - 100)"));
        TxtPrm->setFocus();
        return;
    }
    fleet::store::Driver d = shown();
    d.ID = key();
    d.Prim_Oran = *premium;
    d.loaded = loaded_;

    // A driver another workstation deleted or changed since the load is
    // refused before the personnel account is asked for.
    if (d.ID != 0 && !core::saveShowingRefusals(
                         this, [&] { fleet::store::requireDriverAsLoaded(core::companyDb(), basis_, d.ID); }))
        return;
    fleet::store::SaveOptions options;
    options.personnelAccount =
        TxtKd->text().isEmpty() &&
        ui::msgBox(QStringLiteral("Personel Kaydı Yapılsın mı?"), ui::Buttons::YesNo) == ui::Answer::Yes;
    options.photoSource = Rsm->text();
    options.photoFolder = photoFolder();
    d.basis = basis_;
    fleet::store::SaveResult saved;
    // A driver another workstation deleted or changed since the load is
    // refused, nothing written; what the clerk typed stays on the card.
    if (!core::saveShowingRefusals(this, [&] { saved = fleet::store::saveDriver(core::companyDb(), d, options); }))
        return;
    basis_ = saved.basis;
    loaded_ = fleet::store::driverValues(d);
    if (!saved.personnelCode.isEmpty()) TxtKd->setText(saved.personnelCode);
    setUnsavedEdits(false);

    if (handBack(TxtFrm->text(), d.Ad_Soyad.trimmed())) return;
    ui::msgBox(QStringLiteral("Kayıt İşlemi Tamamlandı"));
    ClearDriverCard();
    // The card is emptied for the next driver: the caret waits in his name,
    // as after "Yeni", so the next keys never press "Kaydet" on an empty card.
    if (isVisible()) TxtAdSyd->setFocus(Qt::OtherFocusReason);
}

fleet::store::Driver SOFORTANIM::shown() const
{
    fleet::store::Driver d;
    d.Ad_Soyad = TxtAdSyd->text();
    d.Adres = TxtAdr->text();
    d.Ev_Tel = TxtEvTel->text();
    d.Cep_Tel = TxtCpTel->text();
    d.NOTLAR = TxtNot->text();
    d.Adr_Ehliyet = TxtAdrE->text();
    d.Adr_Trh = rows_->adr->date();
    d.Pasaport_No = TxtPas->text();
    d.Pasaport_Trh = rows_->passport->date();
    const std::array<ui::HiddenBox*, 5> numbers{TxtVz1, TxtVz2, TxtVz3, TxtVz4, TxtVz5};
    const std::array<ui::ComboBox*, 5> combos{CmbUlke1, CmbUlke2, CmbUlke3, CmbUlke4, CmbUlke5};
    for (int i = 0; i < 5; ++i) {
        d.Vize[i] = numbers[i]->text();
        d.Vize_Ulke[i] = combos[i]->text();
        d.Vize_Tarihi[i] = rows_->visas[i]->date();
    }
    d.Sag_Sigorta = TxtSag->text();
    d.Sag_Tarihi = rows_->insurance->date();
    d.Beynelmilel = TxtB->text();
    d.B_Tarihi = rows_->licence->date();
    d.PskDeg_No = TxtPsk->text();
    d.PskDeg_Tarihi = rows_->psychotechnical->date();
    d.Prim_Oran = text::parseNumber(TxtPrm->text().trimmed());
    return d;
}

bool SOFORTANIM::handBack(const QString& tag, const QString& name)
{
    // A caller's tag (the shipment's "SfrSfr"): values {name}.
    switch (ui::deliverPick(codeName(), tag, {name})) {
    case ui::Delivery::Delivered: unload(); return true;
    case ui::Delivery::NoWindow: return false;
    case ui::Delivery::UnknownTag: break;
    }
    if (tag == QLatin1String("ArcTnm")) {
        ARACTANIM* vehicle = ui::forms().find<ARACTANIM>();
        if (!vehicle) return false;
        vehicle->CmbSfr->setText(name);
        vehicle->CmbSfr->addItem(name);
        unload();
        vehicle->showWindow();
        vehicle->CmbSfr->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

void SOFORTANIM::remove()
{
    if (ui::msgBox(QStringLiteral("Belirtilen Şoför Bilgisi Silinecektir. Devam Edilsin mi?"), ui::Buttons::YesNo) !=
        ui::Answer::Yes)
        return;
    // A driver another workstation changed since the load is refused, nothing deleted.
    bool deleted = false;
    if (!KytNo->text().trimmed().isEmpty() &&
        !core::saveShowingRefusals(this, [&] {
            deleted = fleet::store::deleteDriver(core::companyDb(), key(), basis_.isEmpty() ? nullptr : &basis_);
        }))
        return;
    if (!deleted) {
        ui::msgBox(QStringLiteral("Kayıt Bulunamadı"));
        return;
    }
    ui::msgBox(QStringLiteral("Silme İşlemi Tamamlandı"));
    ClearDriverCard();
}
