#include "company/SIRKETAC.h"

#include <QAbstractButton>

#include <cstdio>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QMdiArea>

#include "company/store.h"
#include "company/store_files.h"
#include "core/context.h"
#include "core/doorrefusal.h"
#include "platform/db/db.h"
#include "platform/db/groupshare.h"
#include "platform/forms/mainframe.h"
#include "platform/forms/msgbox.h"
#include "core/clock.h"

namespace {

// Trimmed, cut to the column's length, trimmed again.
QString fit(const QString& s, int length) { return s.trimmed().left(length).trimmed(); }

// Copies the file "from" to "to", replacing a file there only once the copy is whole;
// throws AppError (file numbers) when the source is missing or cannot be copied.
void copyReplacing(const QString& from, const QString& to)
{
    if (!QFileInfo(from).isFile())
        throw AppError(err::FileNotFound, QStringLiteral("Logo dosyası bulunamadı: %1").arg(from));
    const QString part = to + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(from, part) ||
        std::rename(QFile::encodeName(part).constData(), QFile::encodeName(to).constData()) != 0) {
        QFile::remove(part);
        throw AppError(err::PathFileAccess, QStringLiteral("Logo kopyalanamadı: %1").arg(to));
    }
    db::shareWithGroup(to);   // the copy took the chosen file's mode
}

}  // namespace

SIRKETAC::SIRKETAC() : Form(QStringLiteral("SIRKETAC"))
{
    setCaption(QStringLiteral("Şirket Aç"));
    setFormSize(8115, 6810);
    // Enter moves to the next field (a value typed next must not join the one
    // before); the code box's Enter loads the record instead.
    ui::place(this, {
        {YENI, "YENI", QStringLiteral("Yeni"), 120, 120, 1215, 435},
        {KAYDET, "KAYDET", QStringLiteral("Kaydet"), 1335, 120, 1215, 435},
        {SIL, "SIL", QStringLiteral("Sil"), 2550, 120, 1215, 435},
        {CIK, "CIK", QStringLiteral("Çıkış"), 3765, 120, 1215, 435},
        {StyleButon2, "StyleButon2", QStringLiteral("Yardım"), 4980, 120, 1215, 435},
        {StyleButon1, "StyleButon1", QStringLiteral("Bul"), 6195, 120, 1215, 435},
        {Label1, "Label1", QStringLiteral("Şirket Logo"), 5640, 720, 2175, 255},
        {LOGO, "LOGO", QString(), 5640, 1000, 2175, 1695},
        {Label2, "Label2", QStringLiteral("Şirket Kodu"), 120, 720, 1575, 285},
        {CODETEXT, "CODETEXT", QString(), 1740, 720, 1815, 330},
        {Label3, "Label3", QStringLiteral("Şirket Adı"), 120, 1110, 1575, 285},
        {ADTEXT, "ADTEXT", QString(), 1740, 1110, 3735, 330},
        {Label4, "Label4", QStringLiteral("Adres"), 120, 1500, 1575, 285},
        {ADRTEXT, "ADRTEXT", QString(), 1740, 1500, 3735, 330},
        {Label5, "Label5", QStringLiteral("Şehir"), 120, 1890, 1575, 285},
        {ILCOMBO, "ILCOMBO", QString(), 1740, 1890, 2415, 330},
        {Label6, "Label6", QStringLiteral("Vergi Dairesi"), 120, 2280, 1575, 285},
        {VDTEXT, "VDTEXT", QString(), 1740, 2280, 2415, 330},
        {Label7, "Label7", QStringLiteral("Vergi No."), 120, 2670, 1575, 285},
        {VNTEXT, "VNTEXT", QString(), 1740, 2670, 2415, 330},
        {Label8, "Label8", QStringLiteral("Tel"), 120, 3060, 1575, 285},
        {TxtTel, "TxtTel", QString(), 1740, 3060, 2415, 330},
        {Label9, "Label9", QStringLiteral("Fax"), 120, 3450, 1575, 285},
        {TxtFax, "TxtFax", QString(), 1740, 3450, 2415, 330},
        {Label10, "Label10", QStringLiteral("E-mail"), 120, 3840, 1575, 285},
        {TxtEmail, "TxtEmail", QString(), 1740, 3840, 3735, 330},
        {Label11, "Label11", QStringLiteral("Web"), 120, 4230, 1575, 285},
        {TxtWeb, "TxtWeb", QString(), 1740, 4230, 3735, 330},
        {Label12, "Label12", QStringLiteral("Hesap Yılı"), 120, 4620, 1575, 285},
        {DONEMCOMBO, "DONEMCOMBO", QString(), 1740, 4620, 1215, 330},
        {Text1, "Text1", QString(), 0, 0, 0, 0},
    });
    StyleButon1->setVisible(false);
    LOGO->setStretch(true);
    LOGO->setFrameShape(QFrame::Box);
    CODETEXT->setMaxLength(20);
    ADTEXT->setMaxLength(50);
    ADRTEXT->setMaxLength(255);
    VDTEXT->setMaxLength(20);
    VNTEXT->setMaxLength(20);
    TxtTel->setMaxLength(17);
    TxtFax->setMaxLength(17);
    TxtEmail->setMaxLength(50);
    TxtWeb->setMaxLength(50);
    for (const char* y : {"2006", "2007", "2008", "2009", "2010"})
        DONEMCOMBO->addItem(QLatin1String(y));
    LOGOAC.DialogTitle = QStringLiteral("Lütfen Şirket Logosunu seçiniz");
    LOGOAC.Filter = QStringLiteral("Bitmap Resim Dosyaları | *.bmp");

    // Enter on the code of the open company's record shows that record again;
    // a new company's code (after "Yeni", or the first company) is kept. Either
    // way the clerk goes on to the name, so a name typed next never joins the code.
    CODETEXT->onKeyPress = [this](int& key) {
        if (key != ui::key::Return) return;
        key = 0;
        if (companyOpen() && !typingNewCompany_) loadRecord();
        if (isLoaded()) ADTEXT->setFocus(Qt::TabFocusReason);
    };
    LOGO->onClick = [this] {
        const QString chosen = LOGOAC.ShowOpen(this);
        ChosenLogoFile = chosen;
        if (!chosen.isEmpty())
            LOGO->loadPicture(chosen);
    };
    YENI->onClick = [this] { newCompany(); };
    KAYDET->onClick = [this] { save(); };
    SIL->onClick = [this] { retire(); };
    CIK->onClick = [this] {
        LOGO->clearPicture();
        unload();
    };
    StyleButon1->onClick = [] { ui::forms().open(QStringLiteral("SIRKETLIST")); };
    declare({.left = 30, .top = 30, .sendsBackdropBack = true, .writing = {YENI, KAYDET, SIL}});
}

void SIRKETAC::onLoad()
{
    ILCOMBO->clearList();
    for (const QString& city : company::store::cities(db::Connection::open(core::session().ConfigConnectionString)))
        ILCOMBO->addItem(city);
    ChosenLogoFile.clear();
    showDefaultPicture();
    ILCOMBO->setText(QString());
    DONEMCOMBO->setText(QString());
    // With no company at all the login opened it for the first one: its year is
    // this year, as "Yeni" gives it.
    firstCompany_ = !companyOpen();
    if (firstCompany_)
        DONEMCOMBO->setText(QString::number(core::today().year()));
    bringToFront();
}

void SIRKETAC::onUnload(bool&)
{
    // Leaving the first company's window without a company leaves nothing to
    // work with: the program ends, queued so that this handler is out first.
    // A main window gone meanwhile takes the ending with it.
    if (firstCompany_ && !handedBack_) {
        QMdiArea* area = ui::forms().mdiArea();
        QObject* context = area ? static_cast<QObject*>(area->window()) : QCoreApplication::instance();
        QMetaObject::invokeMethod(context, [] { programEnd()(); }, Qt::QueuedConnection);
    }
}

std::function<void()>& SIRKETAC::programEnd()
{
    static std::function<void()> end = [] {
        if (QMdiArea* area = ui::forms().mdiArea())
            area->window()->close();
    };
    return end;
}

void SIRKETAC::onActivate()
{
    // Without an open company there is no record to show: what is typed is a
    // new company, as after "Yeni".
    if (typingNewCompany_ || !companyOpen()) {
        // The first company's window opens for typing, on its code; coming
        // back to it keeps the field the clerk was in.
        if (QWidget* f = activeControl(); !f || qobject_cast<QAbstractButton*>(f)) CODETEXT->setFocus();
        return;
    }
    if (CODETEXT->text().trimmed().isEmpty())
        CODETEXT->setText(core::session().CompanyName);
    if (!CODETEXT->text().isEmpty()) {
        CODETEXT->setFocus();
        loadRecord();
    }
}

void SIRKETAC::showDefaultPicture()
{
    // A program folder without its default picture shows an empty frame.
    ui::ignoreErrors([this] { LOGO->loadPicture(core::session().AppFolder + QStringLiteral("/LOGO.BMP")); });
}

bool SIRKETAC::companyOpen() { return !core::session().CompanyConnectionString.isEmpty(); }

void SIRKETAC::loadRecord()
{
    if (!companyOpen())
        return;
    basis_.clear();
    const auto record = company::store::readCompany(core::companyDb(), true, &basis_);
    if (!record) {
        ui::msgBox(QStringLiteral("Şirket Bilgilerine Ulaşılamıyor."));
        unload();
        return;
    }
    typingNewCompany_ = false;
    showRecord(*record);
    loaded_ = shownRecord();
    Text1->setText(CODETEXT->text());
    const QString logo = core::session().AppFolder + QStringLiteral("/images/") + Text1->text() + QStringLiteral(".jpg");
    ui::ignoreErrors([&] {
        const QString found = company::findFile(QFileInfo(logo).path(), QFileInfo(logo).fileName());
        LOGO->loadPicture(found.isEmpty() ? logo : found);
    });
    CODETEXT->setFocus();
}

void SIRKETAC::showRecord(const company::store::Company& r)
{
    const QList<QPair<ui::TextBox*, QString>> boxes = {{CODETEXT, r.SIRKETCODE}, {ADTEXT, r.SIRKETAD},
                                                       {ADRTEXT, r.Adres},       {VDTEXT, r.VD},
                                                       {VNTEXT, r.VN},           {TxtTel, r.Tel1},
                                                       {TxtFax, r.Fax},          {TxtWeb, r.Web},
                                                       {TxtEmail, r.email}};
    for (const auto& [box, value] : boxes)
        box->setText(value);
    DONEMCOMBO->setText(r.DONEM);
    ILCOMBO->setText(r.il);
}

company::store::Company SIRKETAC::shownRecord() const
{
    company::store::Company record;
    record.SIRKETCODE = CODETEXT->text().trimmed();
    record.il = fit(ILCOMBO->text(), 40);
    record.SIRKETAD = fit(ADTEXT->text(), 250);
    record.Adres = fit(ADRTEXT->text(), 250);
    record.VD = fit(VDTEXT->text(), 30);
    record.VN = fit(VNTEXT->text(), 30);
    record.DONEM = DONEMCOMBO->text().trimmed();
    record.Tel1 = fit(TxtTel->text(), 17);
    record.Fax = fit(TxtFax->text(), 17);
    record.Web = fit(TxtWeb->text(), 50);
    record.email = fit(TxtEmail->text(), 50);
    return record;
}

void SIRKETAC::newCompany()
{
    ChosenLogoFile.clear();
    showDefaultPicture();
    for (ui::TextBox* box : {static_cast<ui::TextBox*>(Text1), ADRTEXT, CODETEXT, ADTEXT, VDTEXT, VNTEXT, TxtTel,
                             TxtFax, TxtEmail, TxtWeb})
        box->setText(QString());
    ILCOMBO->setText(QString());
    DONEMCOMBO->setText(QString::number(core::today().year()));
    typingNewCompany_ = true;
    loaded_.reset();
    // The clerk types the new company's code at once, not into the button.
    CODETEXT->setFocus(Qt::OtherFocusReason);
}

void SIRKETAC::save()
{
    struct Check { QString value; const char* message; QWidget* field; };
    const Check checks[] = {
        {CODETEXT->text(), "Lütfen Şirket Kodunu Seçiniz.", CODETEXT},
        {ADTEXT->text(), "Lütfen Şirket Adını Giriniz.", ADTEXT},
        {VDTEXT->text(), "Lütfen Vergi Dairesini Giriniz.", VDTEXT},
        {VNTEXT->text(), "Lütfen Vergi No Giriniz.", VNTEXT},
        {DONEMCOMBO->text(), "Lütfen Dönem Bilgisi Giriniz", DONEMCOMBO},
    };
    for (const Check& c : checks) {
        if (c.value.trimmed().isEmpty()) {
            ui::msgBox(QString::fromUtf8(c.message));
            c.field->setFocus();
            return;
        }
    }
    const QString code = CODETEXT->text().trimmed();
    if (const QString problem = company::codeProblem(code); !problem.isEmpty()) {
        ui::msgBox(problem);
        CODETEXT->setFocus();
        return;
    }
    CODETEXT->setText(code);
    const core::Session& s = core::session();
    QDir().mkpath(company::companyFolder());

    const QString oldCode = Text1->text();
    const bool creating = oldCode.isEmpty();
    if (company::companyExists(code, creating ? QString() : oldCode)) {
        ui::msgBox(QStringLiteral("Bu Kod ile zaten bir şirket tanımlanmış."));
        Text1->setText(oldCode);
        // A new company keeps the code typed, to be mended in its box; a
        // renamed one shows its own code again.
        if (!creating) CODETEXT->setText(oldCode);
        CODETEXT->setFocus();
        return;
    }
    const bool codeChanged = !creating && code != oldCode;

    const company::store::Company record = shownRecord();
    // A company shown from its record stands on it and writes what the clerk
    // changed in its boxes; a new one stands on nothing and is written whole.
    const core::Basis* shown = creating || typingNewCompany_ || basis_.isEmpty() ? nullptr : &basis_;
    const company::store::Company* loaded = shown && loaded_ ? &*loaded_ : nullptr;
    const auto writeRows = [&](db::Connection& c) { company::store::saveCompanyIdentity(c, record, shown, loaded); };

    if (creating) {
        // The remembered logo's copy comes before the database, and goes again
        // when the company cannot be made: a failure leaves no half company.
        // The file, its rows and the access row are one unit (store_files.h).
        const bool withBmp = !LOGOAC.FileName.isEmpty();
        const QString bmp = QDir(company::companyFolder()).filePath(code + QStringLiteral(".bmp"));
        if (withBmp)
            copyReplacing(LOGOAC.FileName, bmp);
        try {
            company::createCompany(code, s.UserCode, writeRows);
        } catch (...) {
            if (withBmp)
                QFile::remove(bmp);
            throw;
        }
        Text1->setText(code);
    } else {
        // What another workstation changed since the record was shown is
        // refused before the file is moved, and again inside the write.
        if (shown && !core::saveShowingRefusals(this, [&] { company::store::requireCompanyIdentity(core::companyDb(), *shown); }))
            return;
        // The file and its access rows move together; the rows of the file follow.
        if (codeChanged) {
            company::renameCompany(oldCode, code);
            Text1->setText(code);
        }
        if (!core::saveShowingRefusals(
                this, [&] { writeRows(db::Connection::open(db::connectionString(company::companyDatabasePath(code)))); }))
            return;
    }

    if (!ChosenLogoFile.isEmpty()) {
        const QString images = s.AppFolder + QStringLiteral("/images");
        QDir().mkpath(images);
        const QString existing = company::findFile(images, code + QStringLiteral(".JPG"));
        const QString target = existing.isEmpty() ? images + QStringLiteral("/") + code + QStringLiteral(".JPG") : existing;
        QFile::remove(target);
        if (!QFile::copy(ChosenLogoFile, target))
            throw AppError(err::PathFileAccess, QStringLiteral("Logo kopyalanamadı: %1").arg(ChosenLogoFile));
        db::shareWithGroup(target);
    }
    returnToLogin();
}

void SIRKETAC::returnToLogin()
{
    if (!core::session().CompanyName.isEmpty())
        ui::msgBox(QStringLiteral("Kayıt İşlemi Tamamlandı."));
    if (firstCompany_) {
        // Nobody is logged in until the login runs again.
        core::Session& s = core::session();
        s.UserCode.clear();
        s.UserName.clear();
        if (ui::MainFrame* frame = ui::mainFrame()) {
            frame->setPanelText(2, QString());
            frame->setPanelText(4, QString());
        }
    }
    handedBack_ = true;
    ui::enableMainFrame(false);
    ui::forms().unload(QStringLiteral("MAIN"));
    ui::forms().unload(QStringLiteral("GIRIS"));
    unload();
    ui::forms().open(QStringLiteral("GIRIS"));
}

void SIRKETAC::retire()
{
    const core::Session& s = core::session();
    if (ui::msgBox(QStringLiteral("Seçilen Şirket silinecektir. Devam Edilsin mi?"), ui::Buttons::YesNo,
                   ui::Icon::Question) != ui::Answer::Yes)
        return;
    const QString code = CODETEXT->text().trimmed();
    if (code.isEmpty())
        return;
    if (const QString problem = company::codeProblem(code); !problem.isEmpty()) {
        ui::msgBox(problem);
        return;
    }
    // The session works on the open company's file; it is retired from another company.
    if (!s.CompanyName.isEmpty() && company::sameCode(code, s.CompanyName)) {
        ui::msgBox(QStringLiteral("Açık olan şirket silinemez. Lütfen önce başka bir şirkete giriş yapınız."));
        return;
    }
    // The access rows go only together with the file.
    company::retireCompany(code);
    ui::msgBox(QStringLiteral("Silme İşlemi Tamamlandı."));
    newCompany();
}
