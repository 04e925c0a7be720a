#include "documents/carnets/KARNETANIM.h"

#include <optional>

#include "core/context.h"
#include "core/doorrefusal.h"
#include "documents/cmr/datebox.h"
#include "documents/carnets/KARNELIST.h"
#include "documents/carnets/carnetfit.h"
#include "documents/carnets/store.h"
#include "documents/cmr/fieldlengths.h"
#include "masterdata/fleet/store.h"
#include "platform/forms/basics.h"
#include "platform/forms/fit.h"
#include "platform/forms/msgbox.h"
#include "platform/text/input.h"
#include "core/clock.h"

namespace {

namespace cs = documents::carnets::store;

constexpr int ReturnedColumn = 10;

// TxtId as a key: a whole number, or none for any other text.
std::optional<qint64> carnetKeyOf(const QString& text) {
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

}  // namespace

KARNETANIM::KARNETANIM() : Form(QStringLiteral("KARNETANIM"))
{
    setCaption(QStringLiteral("Karne Tanımları"));
    setBackColor(ui::windowBackground());
    setFormSizeResizable(13875, 8940);
    setEnterNavigation(false);
    ui::place(this, {
        {BtnKyt, "BtnKyt", QStringLiteral("Kaydet"), 240, 120, 1215, 375},
        {BtnYeni, "BtnYeni", QStringLiteral("Yeni"), 1560, 120, 1215, 375},
        {BtnSil, "BtnSil", QStringLiteral("Sil"), 2880, 120, 1215, 375},
        {Command4, "Command4", QStringLiteral("Liste"), 4200, 120, 1215, 375},
        {Command3, "Command3", QStringLiteral("Çıkış"), 5520, 120, 1215, 375},
        {Frame1, "Frame1", QString(), 240, 600, 13455, 2295},
        {Label9, "Label9", QStringLiteral("Karne No."), 360, 3120, 1100, 255},
        {TxtNoAra, "TxtNoAra", QString(), 1560, 3040, 2055, 360},
        {OpAll, "OpAll", QStringLiteral("Tümünü Göster"), 3840, 3120, 2055, 255},
        {Fltr, "Fltr", QStringLiteral("Göster"), 6120, 3045, 1215, 375},
        {GRID1, "GRID1", QString(), 240, 3495, 13455, 5160},
    });
    ui::place(Frame1, {
        {Label1, "Label1", QStringLiteral("Karne No."), 120, 360, 1800, 255},
        {TxtKrn, "TxtKrn", QString(), 2040, 240, 2055, 360},
        // The key box beside the carnet number, not over its text.
        {TxtId, "TxtId", QString(), 4200, 330, 975, 255},
        {Label6, "Label6", QStringLiteral("Araç Plakası"), 120, 720, 1800, 255},
        {CmbPlk, "CmbPlk", QString(), 2040, 600, 2535, 360},
        {Label7, "Label7", QStringLiteral("Dorse Plakası"), 120, 1080, 1800, 255},
        {CmbDrs, "CmbDrs", QString(), 2040, 960, 2535, 360},
        {Label8, "Label8", QStringLiteral("Şoför"), 120, 1440, 1800, 255},
        {CmbSfr, "CmbSfr", QString(), 2040, 1320, 2535, 360},
        {OpGd, "OpGd", QStringLiteral("Gidiş"), 120, 1920, 1455, 255},
        {OpDn, "OpDn", QStringLiteral("Dönüş"), 2040, 1920, 1455, 255},
        {Label2, "Label2", QStringLiteral("Başlangıç Tarihi"), 5280, 360, 1800, 255},
        {DTBas, "DTBas", QString(), 7200, 240, 2055, 360},
        {Label3, "Label3", QStringLiteral("Bitiş Tarihi"), 5280, 720, 1800, 255},
        {DtBit, "DtBit", QString(), 7200, 600, 2055, 360},
        {Label4, "Label4", QStringLiteral("Veriliş Tarihi"), 5280, 1080, 1800, 255},
        {DtVer, "DtVer", QString(), 7200, 960, 2055, 360},
        {Label5, "Label5", QStringLiteral("İade Tarihi"), 5280, 1440, 1300, 255},
        {Check2, "Check2", QString(), 6600, 1440, 255, 255},
        {Dtiade, "Dtiade", QString(), 7200, 1320, 2055, 360},
        {Image1, "Image1", QString(), 6360, 1920, 240, 240},
        {Image2, "Image2", QString(), 6720, 1920, 240, 240},
    });
    declare({.needs = core::companyOpen, .sendsBackdropBack = true, .wheelPaging = true,
             .writing = {BtnKyt, BtnSil, BtnYeni}});
    TxtKrn->setMaxLength(documents::carnets::store::CarnetTextSize);
    // The carnet may leave its dates out: a date typed by mistake is typed away.
    for (ui::DatePicker* d : {DTBas, DtBit, DtVer, Dtiade}) d->setMayBeEmpty(true);
    OpGd->setValue(true);
    Dtiade->setVisible(false);
    Image1->setPicture(ui::tickBoxPicture(true));
    Image2->setPicture(ui::tickBoxPicture(false));
    Image1->setVisible(false);
    Image2->setVisible(false);

    BtnKyt->onClick = [this] { save(); };
    BtnYeni->onClick = [this] {
        if (mayDropUnsavedEdits(documents::NewQuestion)) newCarnet();
    };
    BtnSil->onClick = [this] { remove(); };
    Command4->onClick = [] {
        if (auto* list = ui::forms().show<KARNELIST>()) list->TxtFrm->setText(KARNELIST::RegisterTag);
    };
    Command3->onClick = [this] { unload(); };
    // Unticked, "Göster" lists the carnets no vehicle holds; when there is none
    // such it shows every carnet, ticked, rather than an empty list.
    Fltr->onClick = [this] {
        FILTRELE();
        if (OpAll->value() != 1 && GRID1->TextMatrix(1, 0).isEmpty()) {
            OpAll->setValue(1);
            FILTRELE();
        }
    };
    Check2->onClick = [this] {
        Dtiade->setVisible(Check2->value() == 1);
        // Ticked on a carnet with no return date: the working day, as on a new carnet.
        if (Check2->value() == 1 && !documents::dateShown(Dtiade)) Dtiade->setValue(ui::WorkDate());
    };
    TxtId->onKeyPress = [this](int& ascii) {
        if (ascii != ui::key::Return) return;
        ascii = 0;
        loadByKey();
    };
    GRID1->onClick = [this] { rowClick(); };
    // Enter walks the carnet as it stands on screen, down to "Kaydet".
    TxtKrn->setSuccessor(CmbPlk);
    CmbPlk->setSuccessor(CmbDrs);
    CmbDrs->setSuccessor(CmbSfr);
    CmbSfr->setSuccessor(DTBas);
    DTBas->setSuccessor(DtBit);
    DtBit->setSuccessor(DtVer);
    DtVer->setSuccessor(BtnKyt);
    documents::watchRecord(this, Frame1, TxtId);
}

void KARNETANIM::onLoad()
{
    FitCarnetFormToWindow(*this);
    db::Connection& c = core::companyDb();
    fleet::store::eachLivePlateWithDorse(c, [this](const QString& plate, std::optional<int> dorse) {
        (dorse && *dorse == 0 ? CmbPlk : CmbDrs)->addItem(plate);
    });
    fleet::store::eachLiveDriverName(c, [this](const QString& name) { CmbSfr->addItem(name); });
    FILTRELE();
    const QDate day = ui::WorkDate();
    for (ui::DatePicker* d : {DTBas, DtBit, DtVer, Dtiade}) d->setValue(day);
    markClean();
}

void KARNETANIM::markClean()
{
    setUnsavedEdits(false);
    shownKey_ = TxtId->text();
}

void KARNETANIM::FILTRELE()
{
    GRID1->setCols(11);   // the fill keeps as many cells as the grid has columns
    GRID1->fill([&](const ui::FlexGrid::RowSink& add) {
        cs::eachCarnet(core::companyDb(), OpAll->value() == 1, TxtNoAra->text(), [&](const cs::CarnetRow& k) {
            add({k.ID, k.Karne_No, k.Bas_Trh, k.Bit_Trh, k.Ver_Trh, k.iade_Trh, k.Plaka, k.Dorse_Plaka, k.SOFOR,
                 k.Gidis, k.Teslim});
        });
    });
    if (GRID1->Rows() < 2) GRID1->setRows(2);
    GRD1DZN();
}

bool KARNETANIM::listed(qint64 id) const
{
    for (int r = 1; r < GRID1->Rows(); ++r)
        if (GRID1->TextMatrix(r, 0) == QString::number(id)) return true;
    return false;
}

void KARNETANIM::GRD1DZN()
{
    using ui::align::CenterTop;
    GRID1->setColumns({{QStringLiteral("Id"), 0, CenterTop},
                       {QStringLiteral("Karne No."), 1200, CenterTop},
                       {QStringLiteral("Baş.Tarihi"), 1200, CenterTop},
                       {QStringLiteral("Bit.Tarihi"), 1200, CenterTop},
                       {QStringLiteral("Veriliş Tarihi"), 1200, CenterTop},
                       {QStringLiteral("İade Tarihi"), 1200, CenterTop},
                       {QStringLiteral("Plaka"), 1500, CenterTop},
                       {QStringLiteral("Dorse"), 1500, CenterTop},
                       {QStringLiteral("Şoför"), 2000, ui::align::LeftCenter},
                       {QStringLiteral("Gidiş"), 0, CenterTop},
                       {QStringLiteral("İ"), 240, CenterTop}});
    widenToTheirCells();
    const int row = GRID1->Row(), col = GRID1->Col();
    GRID1->setCol(ReturnedColumn);
    for (int r = 1; r < GRID1->Rows(); ++r) {
        GRID1->setRow(r);
        const bool returned = GRID1->Text() == QLatin1String("1");
        GRID1->setText(returned ? QStringLiteral(".") : QString());
        GRID1->setCellPicture(returned ? Image1->pixmap() : Image2->pixmap());
        GRID1->setCellForeColor(Qt::white);
    }
    GRID1->setRow(std::min(row, GRID1->Rows() - 1));
    GRID1->setCol(col);
}

void KARNETANIM::widenToTheirCells()
{
    // A carnet number, a plate or a driver's name longer than its column's
    // width shows whole: its column grows (never shrinks) to the widest cell.
    for (int col = 1; col < ReturnedColumn; ++col) {
        if (GRID1->ColWidth(col) <= 0) continue;
        int widest = 0;
        for (int r = GRID1->FixedRows(); r < GRID1->Rows(); ++r)
            widest = std::max(widest, ui::figureWidth(GRID1, GRID1->TextMatrix(r, col)));
        if (ui::toTwips(widest) > GRID1->ColWidth(col)) GRID1->setColWidth(col, ui::toTwips(widest));
    }
}

void KARNETANIM::save()
{
    if (TxtKrn->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Lütfen Karne No. Giriniz."));
        return;
    }
    // The driver's combo stops no typing (the plates are cut to their column).
    if (!documents::fieldsFit({{CmbSfr, QStringLiteral("Şoför"), text::UndeclaredColumnSize}})) return;
    cs::Carnet k;
    k.Karne_No = TxtKrn->text();
    k.Bas_Trh = documents::dateShown(DTBas);
    k.Bit_Trh = documents::dateShown(DtBit);
    k.Ver_Trh = documents::dateShown(DtVer);
    k.Teslim = Check2->value() == 1;
    if (k.Teslim) k.iade_Trh = documents::dateShown(Dtiade);
    k.Plaka = CmbPlk->text();
    k.Dorse_Plaka = CmbDrs->text();
    k.SOFOR = CmbSfr->text();
    k.Gidis = OpGd->value();
    std::optional<qint64> id;
    // A number typed anew over the carnet just saved is the next carnet: it is
    // added, and the saved one keeps its number.
    const bool next = savedHold_.startsNext(k.Karne_No.trimmed());
    if (!next && !TxtId->text().trimmed().isEmpty()) {
        id = carnetKeyOf(TxtId->text());
        if (!id) throw AppError(err::NoCurrentRecord, QStringLiteral("Karne bulunamadı: %1").arg(TxtId->text()));
    }
    // The save stands on the carnet as loaded: another workstation's change or
    // delete is refused (said, the box focused, what was typed kept).
    cs::SavedCarnet saved;
    if (!core::saveShowingRefusals(
            this, [&] { saved = cs::saveCarnet(core::companyDb(), id, k, next ? documents::RecordBasis() : basis_); }))
        return;
    const qint64 stored = saved.ID;
    // The window now shows the stored carnet: a second save of the same number rewrites it.
    TxtId->setText(QString::number(stored));
    basis_ = saved.basis;   // taken once the save's commit stood
    savedHold_.saved(k.Karne_No.trimmed());
    markClean();
    // The caret waits where the next carnet begins, its number, never on
    // "Kaydet" (whose Enter would save this carnet again).
    TxtKrn->setFocus(Qt::OtherFocusReason);
    ui::msgBox(QStringLiteral("Kayıt İşlemi Tamamlandı."));
    FILTRELE();
    // The carnet just saved is in the list: one the filter would hide (it has a
    // vehicle, or another number is searched) shows with every carnet.
    if (!listed(stored)) {
        OpAll->setValue(1);
        TxtNoAra->setText(QString());
        FILTRELE();
    }
    if (auto* list = ui::forms().find<KARNELIST>()) list->FILTRELE();
}

void KARNETANIM::remove()
{
    if (ui::msgBox(QStringLiteral("Seçilen Kayıt Silinecektir. Devam Edilsin mi?"), ui::Buttons::YesNo,
                   ui::Icon::Question)
        != ui::Answer::Yes)
        return;
    const std::optional<qint64> id = carnetKeyOf(TxtId->text());
    if (!id) {
        ui::msgBox(QStringLiteral("Kayıt Bulunamadı."));
        return;
    }
    // A carnet another workstation changed or deleted since it was loaded is
    // refused and said so.
    if (!core::saveShowingRefusals(this, [&] { cs::deleteCarnet(core::companyDb(), *id, basis_); })) return;
    // The carnet stays on screen under its ID, standing on nothing now.
    basis_ = {};
    savedHold_.release();
}

void KARNETANIM::newCarnet()
{
    for (ui::TextBox* b : {TxtId, TxtKrn}) b->setText(QString());
    for (ui::ComboBox* b : {CmbPlk, CmbDrs, CmbSfr}) b->setText(QString());
    const QDate day = ui::WorkDate();
    for (ui::DatePicker* d : {DTBas, DtBit, DtVer, Dtiade}) d->setValue(day);
    basis_ = {};
    savedHold_.release();
    markClean();
    // "Yeni" (the dashboard presses it when it opens the register) leaves the clerk in the number.
    if (isVisible()) TxtKrn->setFocus(Qt::OtherFocusReason);
}

void KARNETANIM::loadByKey()
{
    const std::optional<qint64> id = carnetKeyOf(TxtId->text());
    if (!id) return;
    const std::optional<cs::LoadedCarnet> loaded = cs::loadCarnet(core::companyDb(), *id);
    if (!loaded) return;
    const cs::Carnet* k = &loaded->carnet;
    if (!mayDropUnsavedEdits(documents::LoadQuestion)) {
        // The carnet on screen stays, under its own key.
        TxtId->setText(shownKey_);
        return;
    }
    TxtKrn->setText(k->Karne_No);
    // A date not stored shows none and stays none until the clerk types one.
    documents::showDate(DTBas, k->Bas_Trh);
    documents::showDate(DtBit, k->Bit_Trh);
    documents::showDate(DtVer, k->Ver_Trh);
    documents::showDate(Dtiade, k->iade_Trh);
    CmbPlk->setText(k->Plaka);
    CmbDrs->setText(k->Dorse_Plaka);
    Check2->setValue(k->Teslim ? 1 : 0);
    Dtiade->setVisible(k->Teslim);
    CmbSfr->setText(k->SOFOR);
    (k->Gidis ? OpGd : OpDn)->setValue(true);
    basis_ = loaded->basis;
    savedHold_.release();
    markClean();
}

void KARNETANIM::rowClick()
{
    const int row = GRID1->Row();
    const QString id = row > 0 && row < GRID1->Rows() ? GRID1->TextMatrix(row, 0).trimmed() : QString();
    if (id.isEmpty()) {
        ui::msgBox(QStringLiteral("Kayıt Bulunamadı."));
        return;
    }
    TxtId->setText(id);
    loadByKey();
}
