#include "masterdata/fleet/ARACTANIM.h"

#include "core/doorrefusal.h"

#include "core/context.h"
#include "masterdata/fleet/ARACLIST.h"
#include "masterdata/fleet/SOFORTANIM.h"
#include "session/rights.h"
#include "masterdata/fleet/store.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/forms/basics.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/picktargets.h"
#include "platform/forms/trap.h"
#include "platform/text/format.h"

namespace {

// A tonnage as the regional conversion shows a number: decimal comma, no grouping.
QString tonnageText(double v) { return QString::number(v, 'g', 15).replace(u'.', u','); }

}  // namespace

ARACTANIM::ARACTANIM() : Form(QStringLiteral("ARACTANIM"))
{
    placeControls();
    styleControls();
    makeDocumentRows();
    connectFields();
    chainEnter();
    connectButtons();
}

// The controls where the card shows them, and what the window declares of them.
void ARACTANIM::placeControls()
{
    setCaption(QStringLiteral("Araç Tanımları"));
    setBackColor(ui::windowBackground());
    setFormSize(11160, 4875);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(9.75);
    setFont(arial);
    const QString none;
    const QString tarihi = QStringLiteral("Tarihi");
    // Left part: captions at 240, fields at 1560. Right part: caption at 3960,
    // number at 6120, "Tarihi" at 8160, the date cell at 9360.
    ui::place(this, {
        {BtnKyt, "BtnKyt", QStringLiteral("Kaydet"), 240, 120, 1215, 375},
        {BtnYeni, "BtnYeni", QStringLiteral("Yeni"), 1560, 120, 1215, 375},
        {BtnSil, "BtnSil", QStringLiteral("Sil"), 2880, 120, 1215, 375},
        {Command4, "Command4", QStringLiteral("Liste"), 4200, 120, 1215, 375},
        {Command3, "Command3", QStringLiteral("Çıkış"), 5520, 120, 1215, 375},
        {Label1, "Label1", QStringLiteral("Plaka"), 240, 720, 1275, 375},
        {TxtPlaka, "TxtPlaka", none, 1560, 720, 2295, 375},
        {Label2, "Label2", QStringLiteral("Marka"), 240, 1200, 1275, 375},
        {TxtMrk, "TxtMrk", none, 1560, 1200, 2295, 375},
        {Label3, "Label3", QStringLiteral("Model"), 240, 1680, 1275, 375},
        {TxtMdl, "TxtMdl", none, 1560, 1680, 2295, 375},
        {Label4, "Label4", QStringLiteral("Sahibi"), 240, 2160, 1275, 375},
        {CmbShb, "CmbShb", none, 1560, 2160, 2295, 360},
        {Label5, "Label5", QStringLiteral("Şoför"), 240, 2640, 1275, 375},
        {CmbSfr, "CmbSfr", none, 1560, 2640, 2295, 360},
        {Label6, "Label6", QStringLiteral("Tescil Tarihi"), 240, 3120, 1275, 375},
        {DtTes, "DtTes", none, 1560, 3120, 2295, 375},
        {OpCek, "OpCek", QStringLiteral("Çekici"), 240, 3600, 1455, 375},
        {OpDors, "OpDors", QStringLiteral("Dorse"), 1800, 3600, 1455, 375},
        {ChkSrktArc, "ChkSrktArc", QStringLiteral("Şirket Aracı"), 240, 4080, 2295, 375},

        {Label7, "Label7", QStringLiteral("Uygunluk Belgesi"), 3960, 720, 2115, 375},
        {TxtUyg, "TxtUyg", none, 6120, 720, 1695, 375},
        {Label20, "Label20", tarihi, 8160, 720, 1095, 375},
        {Text2, "Text2", none, 9360, 720, 1575, 375},
        {DtUyg, "DtUyg", none, 9360, 720, 1575, 375},
        {Label8, "Label8", QStringLiteral("Araç Vizesi"), 3960, 1200, 2115, 375},
        {TxtVz, "TxtVz", none, 6120, 1200, 1695, 375},
        {Label21, "Label21", tarihi, 8160, 1200, 1095, 375},
        {Label30, "Label30", none, 9360, 1200, 1575, 375},
        {DtVz, "DtVz", none, 9360, 1200, 1575, 375},
        {Label9, "Label9", QStringLiteral("Trafik Sigortası"), 3960, 1680, 2115, 375},
        {TxtTrf, "TxtTrf", none, 6120, 1680, 1695, 375},
        {Label22, "Label22", tarihi, 8160, 1680, 1095, 375},
        {Label31, "Label31", none, 9360, 1680, 1575, 375},
        {DtTrf, "DtTrf", none, 9360, 1680, 1575, 375},
        {Label10, "Label10", QStringLiteral("KASKO"), 3960, 2160, 2115, 375},
        {TxtKsk, "TxtKsk", none, 6120, 2160, 1695, 375},
        {Label23, "Label23", tarihi, 8160, 2160, 1095, 375},
        {Label32, "Label32", none, 9360, 2160, 1575, 375},
        {DtKsk, "DtKsk", none, 9360, 2160, 1575, 375},
        {Label11, "Label11", QStringLiteral("Yeşil Sigorta"), 3960, 2640, 2115, 375},
        {TxtYkart, "TxtYkart", none, 6120, 2640, 1695, 375},
        {Label24, "Label24", tarihi, 8160, 2640, 1095, 375},
        {Label33, "Label33", none, 9360, 2640, 1575, 375},
        {DtYkart, "DtYkart", none, 9360, 2640, 1575, 375},
        {Label12, "Label12", QStringLiteral("Yol Değerlilik Belgesi"), 3960, 3120, 2115, 375},
        {TxtRdr, "TxtRdr", none, 6120, 3120, 1695, 375},
        {Label25, "Label25", tarihi, 8160, 3120, 1095, 375},
        {Label34, "Label34", none, 9360, 3120, 1575, 375},
        {DtRdr, "DtRdr", none, 9360, 3120, 1575, 375},
        {Label13, "Label13", QStringLiteral("L Motor Belgesi"), 3960, 3600, 2115, 375},
        {Txte3, "Txte3", none, 6120, 3600, 1695, 375},
        {Label26, "Label26", tarihi, 8160, 3600, 1095, 375},
        {Label35, "Label35", none, 9360, 3600, 1575, 375},
        {Dte3, "Dte3", none, 9360, 3600, 1575, 375},
        {Label14, "Label14", QStringLiteral("Tako Tüv Belgesi"), 3960, 4080, 2115, 375},
        {TxtTk, "TxtTk", none, 6120, 4080, 1695, 375},
        {Label27, "Label27", tarihi, 8160, 4080, 1095, 375},
        {Label36, "Label36", none, 9360, 4080, 1575, 375},
        {DtTk, "DtTk", none, 9360, 4080, 1575, 375},

        {KytNo, "KytNo", none, 0, 0, 0, 0},
        {TxtSfrNo, "TxtSfrNo", none, 0, 0, 0, 0},
        {TxtFrm, "TxtFrm", none, 0, 0, 0, 0},
        {Label15, "Label15", QStringLiteral("Tonaj"), 0, 0, 0, 0},
        {TxtTon, "TxtTon", QStringLiteral("0"), 0, 0, 0, 0},
        {Label16, "Label16", QStringLiteral("Çıkış Karne No."), 0, 0, 0, 0},
        {TxtKrn, "TxtKrn", none, 0, 0, 0, 0},
        {DtKrn, "DtKrn", none, 0, 0, 0, 0},
        {Label17, "Label17", QStringLiteral("Dönüş Karne No."), 0, 0, 0, 0},
        {TxtKrnDon, "TxtKrnDon", none, 0, 0, 0, 0},
        {DtKrnDon, "DtKrnDon", none, 0, 0, 0, 0},
    });
    // What the clerk types or chooses on the card: "Yeni", "Çıkış" and a
    // vehicle picked from the list ask before they drop it.
    declare({.needs = core::companyOpen, .left = 0, .top = 0, .sendsBackdropBack = true,
             .writing = {BtnKyt, BtnSil, BtnYeni},
             .edits = {TxtPlaka, TxtMrk, TxtMdl, CmbShb, CmbSfr, ChkSrktArc, OpCek, OpDors, DtTes,
                       TxtUyg, TxtVz, TxtTrf, TxtKsk, TxtYkart, TxtRdr, Txte3, TxtTk,
                       DtUyg, DtVz, DtTrf, DtKsk, DtYkart, DtRdr, Dte3, DtTk}});
    for (QWidget* w : std::initializer_list<QWidget*>{Label15, Label16, Label17, DtKrn, DtKrnDon}) w->hide();
}

// Bold captions and buttons, the options' first state and the boxes' lengths.
void ARACTANIM::styleControls()
{
    QFont bold = font();
    bold.setBold(true);
    for (ui::Label* l : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11,
                         Label12, Label13, Label14, Label20, Label21, Label22, Label23, Label24, Label25, Label26,
                         Label27})
    {
        l->setFont(bold);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{BtnKyt, BtnYeni, BtnSil, Command4, Command3, OpCek, OpDors,
                                                      ChkSrktArc})
        w->setFont(bold);
    OpCek->setValue(true);
    ChkSrktArc->setValue(1);

    TxtPlaka->setMaxLength(20);
    TxtMrk->setMaxLength(20);
    TxtMdl->setMaxLength(15);
    TxtTon->setMaxLength(10);
    for (ui::TextBox* b : documentNumbers()) b->setMaxLength(20);
    TxtTk->setSelectOnFocus(false);
}

// The eight documents: each number box with its picker and its "TANIMSIZ" box.
void ARACTANIM::makeDocumentRows()
{
    const auto numbers = documentNumbers();
    const auto pickers = documentPickers();
    const std::array<ui::TextBox*, 8> undefined{Text2, Label30, Label31, Label32, Label33, Label34, Label35, Label36};
    for (int i = 0; i < 8; ++i) {
        rows_[i] = std::make_unique<fleet::DocumentRow>(numbers[i], pickers[i], undefined[i]);
        fleet::DocumentRow* row = rows_[i].get();
        ui::DatePicker* picker = pickers[i];
        // Every change of a number that is not blank starts its date afresh.
        numbers[i]->onChange = [row, picker] {
            row->apply();
            if (row->shown()) picker->setValue(ui::WorkDate());
        };
        picker->hide();
    }
    // The tachograph row shows an empty cell while it has no number.
    Label36->hide();
}

void ARACTANIM::connectFields()
{
    // The owner combo has the key conventions; the driver combo only reads the
    // shared flag that the other combos set.
    CmbShb->setKeys(ui::ComboKeys::Convention);
    CmbSfr->setKeys(ui::ComboKeys::None);
    CmbSfr->onLostFocus = [this] { lookUpDriver(); };
    TxtTon->onLostFocus = [this] { TxtTon_LostFocus(); };
}

void ARACTANIM::chainEnter()
{
    // Enter moves through the fields and ends on "Kaydet".
    const QList<QWidget*> chain{TxtPlaka, TxtMrk, TxtMdl, CmbShb, CmbSfr, TxtUyg, TxtVz, TxtTrf,
                                TxtKsk,   TxtYkart, TxtRdr, Txte3, TxtTk, BtnKyt};
    for (int i = 0; i + 1 < chain.size(); ++i) ui::controlOf(chain[i])->setSuccessor(chain[i + 1]);
    for (QWidget* w : std::initializer_list<QWidget*>{DtTes, OpCek, OpDors, ChkSrktArc})
        ui::controlOf(w)->setEnterMoves(false);
}

void ARACTANIM::connectButtons()
{
    BtnKyt->onClick = [this] { save(); };
    // "Yeni" (the dashboard and the menu press it too) asks before it drops
    // what is typed, and leaves the clerk in the plate box; "Hayır" leaves
    // the clerk typing on where they were.
    BtnYeni->onClick = [this] {
        if (!mayDropUnsavedEdits(NewRecordQuestion)) return typingSpot_.restore();
        NewVehicle();
        TxtPlaka->setFocus(Qt::OtherFocusReason);
    };
    BtnSil->onClick = [this] { remove(); };
    Command4->onClick = [] { ui::forms().show<ARACLIST>(); };
    // Kept open ("Hayır" to the close question), the clerk types on where they were.
    Command3->onClick = [this] {
        if (!unload()) typingSpot_.restore();
    };
}

ARACTANIM::~ARACTANIM() = default;

std::array<ui::TextBox*, 8> ARACTANIM::documentNumbers() const
{
    return {TxtUyg, TxtVz, TxtTrf, TxtKsk, TxtYkart, TxtRdr, Txte3, TxtTk};
}

std::array<ui::DatePicker*, 8> ARACTANIM::documentPickers() const
{
    return {DtUyg, DtVz, DtTrf, DtKsk, DtYkart, DtRdr, Dte3, DtTk};
}

void ARACTANIM::onLoad()
{
    db::Connection& c = core::companyDb();
    CmbSfr->clearList();
    fleet::store::eachDriver(c, QString(), [this](const fleet::store::ListRow& r) { CmbSfr->addItem(r.Ad_Soyad); });
    CmbShb->clearList();
    fleet::store::eachOwner(c, [this](const QString& owner) { CmbShb->addItem(owner); });
    const QDate workDate = ui::WorkDate();
    DtKrn->setValue(workDate);
    for (ui::DatePicker* p : documentPickers()) p->setValue(workDate);
    DtTes->setValue(workDate);
}

qint64 ARACTANIM::key() const
{
    const QString text = KytNo->text().trimmed();
    if (text.isEmpty()) return 0;
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    if (!ok || id <= 0) throw AppError(err::TypeMismatch, QStringLiteral("Geçersiz araç kayıt numarası: ") + text);
    return id;
}

// ---- new, hand-over ------------------------------------------------------------------

void ARACTANIM::NewVehicle()
{
    for (ui::TextBox* b : {static_cast<ui::TextBox*>(KytNo), TxtPlaka, TxtMrk, static_cast<ui::TextBox*>(TxtTon)})
        b->setText(QString());
    CmbShb->setText(QString());
    CmbSfr->setText(QString());
    TxtMdl->setText(QString());
    TxtKrn->setText(QString());
    for (ui::TextBox* b : documentNumbers()) b->setText(QString());
    // The previous vehicle's driver goes with it: a new vehicle takes none unseen.
    TxtSfrNo->setText(QString());
    savedHold_.release();
    basis_.clear();
    loaded_.clear();
    const QDate workDate = ui::WorkDate();
    for (ui::DatePicker* p : {DtKrn, DtKrnDon}) p->setValue(workDate);
    for (ui::DatePicker* p : documentPickers()) p->setValue(workDate);
    DtTes->setValue(workDate);
    setUnsavedEdits(false);
}

void ARACTANIM::takeHandOver(const QString& plate, const QString& tag)
{
    NewVehicle();
    TxtPlaka->setText(plate.trimmed());
    TxtFrm->setText(tag);
}

// ---- fields -------------------------------------------------------------------------

void ARACTANIM::lookUpDriver()
{
    const QString typed = CmbSfr->text();
    const QString name = typed.trimmed();
    db::Connection& c = core::companyDb();
    // Names are not unique: while the text still names the driver held, he stays.
    bool heldOk = false;
    const qint64 held = TxtSfrNo->text().trimmed().toLongLong(&heldOk);
    if (heldOk && held > 0 && !name.isEmpty() && fleet::store::isLiveDriverNamed(c, held, name)) return;
    const std::optional<qint64> id = name.isEmpty() ? std::nullopt : fleet::store::liveDriverNamed(c, name);
    if (id) {
        TxtSfrNo->setText(QString::number(*id));
        return;
    }
    TxtSfrNo->setText(QString());
    // The driver card takes its own rights check: the vehicle card's rights
    // (read-only ones too) say nothing of what this user may do with drivers.
    rights::Opening o;
    o.windowCode = o.moduleCode = QStringLiteral("SOFORTANIM");
    o.treatment = rights::Treatment::Show;
    if (auto* card = dynamic_cast<SOFORTANIM*>(OpenWithRights(o))) card->takeHandOver(typed, QStringLiteral("ArcTnm"));
}

void ARACTANIM::TxtTon_LostFocus()
{
    if (const std::optional<double> n = text::parseNumber(TxtTon->text().trimmed())) {
        TxtTon->setText(tonnageText(*n));
        return;
    }
    ui::msgBox(QStringLiteral("Lütfen Geçerli Kayıt Giriniz"));
    TxtTon->setText(QStringLiteral("0"));
}

// ---- buttons ------------------------------------------------------------------------

void ARACTANIM::save()
{
    if (TxtPlaka->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Lütfen Plaka No. bilgisini giriniz"));
        return;
    }
    if (TxtSfrNo->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Lütfen Şoför bilgisini giriniz"));
        return;
    }
    if (TxtTon->text().trimmed().isEmpty()) TxtTon->setText(QStringLiteral("0"));

    if (!text::parseNumber(TxtTon->text().trimmed()))
        throw AppError(err::TypeMismatch, QStringLiteral("Tonaj bir sayı değil: ") + TxtTon->text());
    bool ok = false;
    const qint64 driverNo = TxtSfrNo->text().trimmed().toLongLong(&ok);
    if (!ok) throw AppError(err::TypeMismatch, QStringLiteral("Geçersiz şoför numarası: ") + TxtSfrNo->text());
    fleet::store::Vehicle v = shown();
    v.Sofor_No = driverNo;
    // A plate typed anew over the vehicle just saved is the next vehicle: it is
    // added, and the saved one keeps its plate. Only a vehicle the list opened
    // is renamed by a changed plate.
    if (!savedHold_.startsNext(v.Plaka.trimmed())) {
        v.ID = key();
        v.loaded = loaded_;
        v.basis = basis_;
    }
    qint64 id = 0;
    core::Basis saved;
    // A vehicle another workstation deleted or changed since the load is
    // refused, nothing written; what the clerk typed stays on the card.
    if (!core::saveShowingRefusals(this, [&] { id = fleet::store::saveVehicle(core::companyDb(), v, &saved); }))
        return;
    basis_ = std::move(saved);
    loaded_ = fleet::store::vehicleValues(v);
    setUnsavedEdits(false);
    // The card now holds the stored vehicle: a second "Kaydet" of the same
    // plate changes it.
    KytNo->setText(QString::number(id));
    savedHold_.saved(v.Plaka.trimmed());
    if (handBack(TxtFrm->text(), v.Plaka.trimmed())) return;
    // The clerk goes on in the plate, not on "Kaydet" (a space in a plate would save again).
    TxtPlaka->setFocus(Qt::OtherFocusReason);
    ui::msgBox(QStringLiteral("Kayıt İşlemi Tamamlandı"));
}

fleet::store::Vehicle ARACTANIM::shown() const
{
    fleet::store::Vehicle v;
    v.Plaka = TxtPlaka->text();
    v.Marka = TxtMrk->text();
    v.Model = TxtMdl->text();
    v.Tonaj = text::parseNumber(TxtTon->text().trimmed()).value_or(0);
    v.Sahibi = CmbShb->text();
    v.Sofor_No = TxtSfrNo->text().trimmed().toLongLong();
    v.Sirket_Araci = ChkSrktArc->value() == 1;
    const auto numbers = documentNumbers();
    for (int i = 0; i < fleet::store::VehicleDocumentCount; ++i) v.documents[i] = {numbers[i]->text(), rows_[i]->date()};
    v.Tescil_Tarihi = DtTes->isHidden() ? std::nullopt : std::optional<QDate>(DtTes->value());
    v.Dorse = OpDors->value();
    return v;
}

void ARACTANIM::holdBasis(core::Basis basis)
{
    basis_ = std::move(basis);
    savedHold_.release();
    loaded_ = fleet::store::vehicleValues(shown());
    setUnsavedEdits(false);
}

bool ARACTANIM::handBack(const QString& tag, const QString& plate)
{
    // A caller's tag (the shipment's "SfrArc", "SfrArc2"): values {plate}.
    if (ui::deliverPick(codeName(), tag, {plate}) != ui::Delivery::Delivered) return false;
    unload();
    return true;
}

void ARACTANIM::remove()
{
    if (ui::msgBox(QStringLiteral("Belirtilen Kayıt Silinecek. Devam Edilsin mi?"), ui::Buttons::YesNo) !=
        ui::Answer::Yes)
        return;
    if (KytNo->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Kayıt Bulunamadı."));
        return;
    }
    try {
        // A vehicle another workstation changed since the load is refused, nothing deleted.
        bool deleted = false;
        if (!core::saveShowingRefusals(this, [&] {
                deleted = fleet::store::deleteVehicle(core::companyDb(), key(), basis_.isEmpty() ? nullptr : &basis_);
            }))
            return;
        if (!deleted) {
            ui::msgBox(QStringLiteral("Kayıt Bulunamadı."));
            return;
        }
    } catch (const fleet::store::VehicleInUse& e) {
        ui::msgBox(e.text);
        return;
    }
    for (ui::TextBox* b : {static_cast<ui::TextBox*>(KytNo), TxtPlaka, TxtMrk, static_cast<ui::TextBox*>(TxtTon)})
        b->setText(QString());
    CmbShb->setText(QString());
    CmbSfr->setText(QString());
    TxtMdl->setText(QString());
    TxtSfrNo->setText(QString());
    savedHold_.release();
    basis_.clear();
    loaded_.clear();
    // What was typed on a vehicle that is gone has nothing left to be saved into.
    setUnsavedEdits(false);
    TxtPlaka->setFocus(Qt::OtherFocusReason);
    ui::msgBox(QStringLiteral("Silme İşlemi Tamamlandı."));
}
