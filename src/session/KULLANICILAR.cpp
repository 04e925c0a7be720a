#include "session/KULLANICILAR.h"

#include "core/doorrefusal.h"

#include <QDir>
#include <QPainter>

#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/fit.h"
#include "platform/forms/msgbox.h"
#include "session/store.h"

namespace {

namespace store = session::store;

QPixmap markPicture(bool granted)
{
    QPixmap p(14, 14);
    p.fill(Qt::white);
    QPainter painter(&p);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 13, 13);
    if (granted) {
        painter.setPen(QPen(Qt::darkGreen, 2));
        painter.drawLine(3, 7, 6, 10);
        painter.drawLine(6, 10, 11, 3);
    }
    return p;
}

db::Connection& config()
{
    return db::Connection::open(core::session().ConfigConnectionString);
}

}  // namespace

KULLANICILAR::KULLANICILAR() : Form(QStringLiteral("KULLANICILAR"))
{
    setCaption(QStringLiteral("Kullanıcı Tanımları"));
    setBackColor(ui::color(0x00B8E3E7));
    placeControls();
    styleControls();
    connectButtons();
    declareControls();
    connectGrids();
}

// The controls where the window shows them.
void KULLANICILAR::placeControls()
{
    ui::place(this, {
        {YENI, "YENI", QStringLiteral("Yeni"), 120, 120, 1200, 420},
        {KAYDET, "KAYDET", QStringLiteral("Kaydet"), 1440, 120, 1200, 420},
        {Sil_, "Sil_", QStringLiteral("Sil"), 2760, 120, 1200, 420},
        {CIK, "CIK", QStringLiteral("Çıkış"), 4080, 120, 1200, 420},
        {GRID1, "GRID1", QString(), 120, 720, 4200, 6000},
        {Text5, "Text5", QString(), 120, 6780, 4200, 315},
        {Label1, "Label1", QStringLiteral("Kullanıcı Kodu"), 4500, 720, 1500, 255},
        {Text1, "Text1", QString(), 6100, 720, 2600, 315},
        {Label2, "Label2", QStringLiteral("Kullanıcı Adı"), 4500, 1140, 1500, 255},
        {Text2, "Text2", QString(), 6100, 1140, 2600, 315},
        {Label7, "Label7", QStringLiteral("Adı Soyadı"), 4500, 1560, 1500, 255},
        {Text7, "Text7", QString(), 6100, 1560, 2600, 315},
        {Label3, "Label3", QStringLiteral("Şifre"), 4500, 1980, 1500, 255},
        {Text3, "Text3", QString(), 6100, 1980, 2600, 315},
        {Label4, "Label4", QStringLiteral("Şifre Onay"), 4500, 2400, 1500, 255},
        {Text4, "Text4", QString(), 6100, 2400, 2600, 315},
        {Label8, "Label8", QStringLiteral("E-mail Bilgisi"), 4500, 2820, 1500, 255},
        {Text8, "Text8", QString(), 6100, 2820, 2600, 315},
        {Label9, "Label9", QStringLiteral("Departman"), 4500, 3240, 1500, 255},
        {Combo1, "Combo1", QString(), 6100, 3240, 2600, 315},
        {Check3, "Check3", QStringLiteral("Admin Yetkisi"), 4500, 3720, 2000, 315},
        {Check1, "Check1", QStringLiteral("Aktiflik Durumu"), 6600, 3720, 2100, 315},
        {DC, "DC", QStringLiteral("Kullanıcıyı Sistemden Çıkar"), 4500, 4140, 4200, 420},
        {Label10, "Label10", QStringLiteral("İzin Verilen Şirket Hesapları"), 4500, 4680, 4200, 255},
        {SIRKETCOMBO, "SIRKETCOMBO", QString(), 4500, 4980, 2400, 315},
        {StyleButon4, "StyleButon4", QStringLiteral("Ekle"), 7000, 4980, 800, 315},
        {StyleButon5, "StyleButon5", QStringLiteral("Sil"), 7900, 4980, 800, 315},
        {SIRKETLER, "SIRKETLER", QString(), 4500, 5400, 4200, 1800},
        {Label11, "Label11", QStringLiteral("İzin Verilen Modüller"), 8900, 120, 3000, 255},
        {Check2, "Check2", QString(), 11940, 120, 255, 255},
        {Check4, "Check4", QString(), 12240, 120, 255, 255},
        {GRID2, "GRID2", QString(), 8900, 420, 3500, 6780},
        {connectedlist, "connectedlist", QString(), 12600, 420, 2600, 6000},
        {StyleButon3, "StyleButon3", QStringLiteral("Yenile"), 12600, 6540, 2600, 420},
        {Image1, "Image1", QString(), 0, 0, 210, 210},
        {Image2, "Image2", QString(), 0, 0, 210, 210},
        {Text6, "Text6", QString(), 0, 0, 100, 100},
    });
}

// The marks of the rights grid, the boxes' lengths and habits, and the rights grid itself.
void KULLANICILAR::styleControls()
{
    Image1->setPicture(markPicture(true));
    Image2->setPicture(markPicture(false));
    Image1->hide();
    Image2->hide();
    Text5->setEnabled(false);
    Text1->setLocked(true);
    Text1->setEnterMoves(false);
    Text2->setMaxLength(20);
    Text7->setMaxLength(30);
    Text3->setMaxLength(20);
    Text4->setMaxLength(20);
    Text8->setMaxLength(30);
    Check1->setValue(1);
    rights_ = std::make_unique<session::RightsGrid>(GRID2, Image1->picture(), Image2->picture());
}

// The buttons.
void KULLANICILAR::connectButtons()
{
    // "Yeni" (the menu and the dashboard press it too) leaves the clerk in
    // the first box he types into, the login name (the code is made).
    YENI->onClick = [this] {
        NewUser();
        Text2->setFocus(Qt::OtherFocusReason);
    };
    KAYDET->onClick = [this] { SaveUser(); };
    Sil_->onClick = [this] { DeleteUser(); };
    CIK->onClick = [this] { unload(); };
    DC->onClick = [this] { EndUserSession(); };
    StyleButon4->onClick = [this] { AddCompany(); };
    StyleButon5->onClick = [this] { RemoveCompany(); };
    StyleButon3->onClick = [this] { RefreshConnected(); };
}

// What the window declares of its controls.
void KULLANICILAR::declareControls()
{
    declare({.needs = core::loggedIn, .left = 30, .top = 30, .wheelPaging = true, .movable = false,
             .writing = {YENI, KAYDET, Sil_, DC, StyleButon4, StyleButon5}});
}

// Enter in the code, the user list and the rights grid with its two column switches.
void KULLANICILAR::connectGrids()
{
    Text1->onKeyDown = [this](int& keyCode, int) {
        if (keyCode == ui::key::Return)
            LoadUser();
    };
    GRID1->onKeyPress = [this](int& keyAscii) {
        const int k = keyAscii;
        ui::ignoreErrors([&] { filterKey(k); });
    };
    GRID1->onDblClick = [this] { loadCurrentRow(); };
    GRID2->onClick = [this] { rights_->markClick(); };
    GRID2->onMouseUp = [this](int, int, int, int) { rights_->headingClick(); };
    Check2->onClick = [this] { rights_->setColumn(session::RightsGrid::ReadCol, Check2->value() == 1); };
    Check4->onClick = [this] {
        rights_->setColumn(session::RightsGrid::WriteCol, Check4->value() == 1);
        GRID2->setRow(1);
        GRID2->setCol(1);
    };
}

KULLANICILAR::~KULLANICILAR() = default;

void KULLANICILAR::onLoad()
{
    SIRKETCOMBO->clearList();
    const QDir companies(core::session().AppFolder + QStringLiteral("/MUHASEBE"));
    for (const QFileInfo& fi : companies.entryInfoList({QStringLiteral("*.MDB")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        SIRKETCOMBO->addItem(fi.fileName().chopped(4));
    DC->setEnabled(false);
    setFormSize(15375, 7545);
    rights_->build();
    listed_ = store::UserList::LiveOrAdmin;
    GRID1YENILE();
    GRID1DZYN();
    bringToFront();
}

void KULLANICILAR::onActivate()
{
    Text2->setFocus();
}

// Opened read-only, the opener disabled "Kaydet": nothing in the window writes then.
bool KULLANICILAR::fullRights() const
{
    return KAYDET->isEnabled();
}

void KULLANICILAR::GRID1YENILE()
{
    GRID1->setCols(3);
    GRID1->setRows(1);
    store::eachUser(config(), listed_, Text5->text(), [this](const store::User& u) {
        const int row = GRID1->addRow({u.USERCODE, u.USERAD, u.ADISOYADI});
        GRID1->setRow(row);
        for (int col = 0; col < 3; ++col) {
            GRID1->setCol(col);
            GRID1->setCellBackColor(u.LOCK == 0 ? ui::color(0xC0C0C0) : QColor(Qt::white));
        }
    });
}

void KULLANICILAR::GRID1DZYN()
{
    GRID1->setColumns({{"Kod", 800}, {"Kullanıcı Adı", 1500}, {"Adı Soyadı", 1500}});
    // A long name ("SİSTEM YÖNETİCİSİ") takes the width the list has beside
    // its columns rather than being cut.
    ui::fitColumnsToCells(GRID1);
}

void KULLANICILAR::filterKey(int keyAscii)
{
    QString filter = Text5->text();
    if (keyAscii == ui::key::Back && !filter.isEmpty()) {
        filter.chop(1);
        Text5->setText(filter);
    } else if (keyAscii == ui::key::Return) {
        // The user is loaded and the emptied filter shows every live user again.
        if (GRID1->Rows() > 1 && GRID1->TextMatrix(GRID1->Row(), 0) != QStringLiteral("Kod"))
            loadCurrentRow();
    } else if (keyAscii > 31) {
        Text5->setText(filter + QChar(keyAscii));
    }
    listed_ = store::UserList::LiveMatching;
    GRID1YENILE();
    GRID1DZYN();
}

void KULLANICILAR::loadCurrentRow()
{
    if (GRID1->Rows() < 2 || GRID1->Row() < 1)
        return;
    Text1->setText(GRID1->TextMatrix(GRID1->Row(), 0));
    Text5->setText(QString());
    Text1->setFocus();
    ui::postKey(Text1, Qt::Key_Return);
}

void KULLANICILAR::LoadUser()
{
    db::Connection& c = config();
    const QString code = Text1->text();
    // The user, his rights and companies with what the window stands on, in one snapshot.
    store::LoadedUser loaded = store::loadUser(c, code, session::rightsGridModules());
    core::afterLoad();
    basis_ = std::move(loaded.basis);
    savedHold_.release();
    loadedDeleted_ = loaded.user && loaded.user->AKTIVE != 1;
    if (const std::optional<store::User>& u = loaded.user) {
        Text2->setText(u->USERAD);
        Text3->setText(u->Password.value_or(QString()));
        Text4->setText(u->Password.value_or(QString()));
        Text6->setText(u->USERCODE);
        Text7->setText(u->ADISOYADI);
        Text8->setText(u->email);
        Combo1->setText(u->Departman);
        Check3->setValue(u->ADM == 1 ? 1 : 0);
        Check1->setValue(u->LOCK == 1 ? 1 : 0);
        loaded_ = store::userValues(shownUser());
        // Ending another user's session is a change: only with full rights.
        DC->setEnabled(fullRights());
    } else {
        DC->setEnabled(false);
        for (ui::TextBox* t : {static_cast<ui::TextBox*>(Text2), static_cast<ui::TextBox*>(Text3),
                               static_cast<ui::TextBox*>(Text4), static_cast<ui::TextBox*>(Text6)})
            t->setText(QString());
        Check3->setValue(0);
        loaded_.clear();
    }
    rights_->showRights(loaded.rights);
    SIRKETLER->clear();
    for (const QString& company : loaded.companies)
        SIRKETLER->addItem(company);
}

void KULLANICILAR::NewUser()
{
    for (ui::TextBox* t : {Text1, static_cast<ui::TextBox*>(Text2), static_cast<ui::TextBox*>(Text3),
                           static_cast<ui::TextBox*>(Text4), static_cast<ui::TextBox*>(Text6), Text7})
        t->setText(QString());
    DC->setEnabled(false);
    Check1->setValue(1);
    rights_->grantAll();
    basis_.clear();
    loaded_.clear();
    loadedDeleted_ = false;
    savedHold_.release();
}

store::User KULLANICILAR::shownUser() const
{
    store::User u;
    u.USERCODE = Text1->text().trimmed();
    u.USERAD = Text2->text().trimmed();
    u.ADISOYADI = Text7->text().trimmed();
    u.Password = Text3->text().trimmed();
    u.ADM = Check3->value() == 1 ? 1 : 0;
    u.LOCK = Check1->value() == 1 ? 1 : 0;
    u.email = Text8->text();
    u.Departman = Combo1->text().trimmed().left(15).trimmed();
    return u;
}

void KULLANICILAR::SaveUser()
{
    if (!fullRights())
        return;
    db::Connection& c = config();
    if (Text1->text().trimmed().isEmpty())
        Text1->setText(store::nextUserCode(c));
    if (Text3->text() != Text4->text()) {
        ui::msgBox(QStringLiteral("GİRİLEN ŞİFRELER UYUŞMUYOR LÜTFEN TEKRAR GİRİNİZ"));
        return;
    }
    store::UserRecord r;
    r.key = Text6->text().trimmed();
    // A login name typed anew over the user just saved is the next user: he is
    // added under the next code, and the saved one stays as he was.
    if (!r.key.isEmpty() && savedHold_.startsNext(Text2->text().trimmed())) {
        r.key.clear();
        Text1->setText(store::nextUserCode(c));
    }
    if (!r.key.isEmpty() && !store::userByCode(c, r.key)) {
        ui::msgBox(QStringLiteral("İLGİLİ KAYIDA ULAŞILAMADI"));
        return;
    }
    r.user = shownUser();
    if (!r.key.isEmpty()) r.loaded = loaded_;
    r.basis = r.key.isEmpty() ? core::Basis() : basis_;
    r.rights = rights_->rights();
    // One login name, one user: the login could not tell two apart. Compared by
    // the column's Turkish letter rules, as the login compares it.
    if (store::loginNameTaken(c, r.user.USERAD, r.key)) {
        ui::msgBox(QStringLiteral("Bu kullanıcı adı başka bir kullanıcıya ait. Lütfen başka bir kullanıcı adı giriniz."));
        Text2->setFocus();
        return;
    }
    for (int i = 0; i < SIRKETLER->listCount(); ++i)
        r.companies << SIRKETLER->list(i);
    r.bringsBack = !r.key.isEmpty() && loadedDeleted_;
    // A user another workstation deleted or changed since the load is refused
    // with the message, nothing written and the boxes kept.
    QString code;
    core::Basis saved;
    if (!core::saveShowingRefusals(this, [&] { code = store::saveUser(c, r, &saved); }))
        return;
    basis_ = std::move(saved);
    loadedDeleted_ = false;
    r.user.USERCODE = code;
    loaded_ = store::userValues(r.user);

    // The saved user is now the loaded one: a second "Kaydet" rewrites it.
    Text1->setText(code);
    Text6->setText(code);
    savedHold_.saved(r.user.USERAD);
    DC->setEnabled(true);
    // The caret waits where the next user begins, his login name, never on
    // "Kaydet" (whose Enter or space would save this user again).
    Text2->setFocus(Qt::OtherFocusReason);
    ui::msgBox(QStringLiteral("KAYIT İŞLEMİ TAMAMLANDI"));
    listed_ = store::UserList::LiveMatching;
    GRID1YENILE();
    Text5->setText(QString());
}

void KULLANICILAR::DeleteUser()
{
    if (!fullRights())
        return;
    if (ui::msgBox(QStringLiteral("Dikkat Kayıt Silinexektir"), ui::Buttons::OkCancel, ui::Icon::None,
                   QStringLiteral("Onay"))
        != ui::Answer::Ok)
        return;
    // A user another workstation changed since the load is refused with the
    // message, nothing deleted; one it deleted is gone from the list read again.
    if (!core::saveShowingRefusals(this, [&] {
            store::deactivateUser(config(), Text6->text(), basis_.isEmpty() ? nullptr : &basis_,
                                  session::rightsGridModules());
        }))
        return;
    listed_ = store::UserList::Live;
    GRID1YENILE();
    if (GRID1->Rows() > 1) {
        Text1->setText(GRID1->TextMatrix(1, 0));
        Text1->setFocus();
        ui::postKey(Text1, Qt::Key_Return);
    }
}

void KULLANICILAR::EndUserSession()
{
    if (!fullRights())
        return;
    if (ui::msgBox(QStringLiteral("Seçilen Kullanıcı Sistemden Çıkarılacaktır Eminmisiniz?"), ui::Buttons::YesNo,
                   ui::Icon::Question)
        != ui::Answer::Yes)
        return;
    const bool shown = Text1->text() == Text6->text();
    store::endUserSession(config(), Text1->text(), shown ? &basis_ : nullptr);
    // The tick keeps what it showed; stored now is a user not active, so a
    // save with the tick set makes him active again.
    if (shown && !loaded_.isEmpty()) loaded_.insert(QStringLiteral("LOCK"), 0);
}

void KULLANICILAR::AddCompany()
{
    const QString company = SIRKETCOMBO->text();
    for (int i = 0; i < SIRKETLER->listCount(); ++i) {
        if (SIRKETLER->list(i) == company) {
            ui::msgBox(QStringLiteral("Belirtilen Şirket Zaten Tanımlı"));
            return;
        }
    }
    SIRKETLER->addItem(company);
}

void KULLANICILAR::RemoveCompany()
{
    if (SIRKETLER->listCount() == 0) {
        ui::msgBox(QStringLiteral("Kayıt Bulunamadı"));
        return;
    }
    // Nothing selected removes nothing.
    if (SIRKETLER->listIndex() >= 0)
        SIRKETLER->removeItem(SIRKETLER->listIndex());
}

void KULLANICILAR::RefreshConnected()
{
    connectedlist->clear();
    for (const store::User& u : store::users(config(), store::UserList::Connected))
        connectedlist->addItem(u.USERCODE + QLatin1Char(' ') + u.USERAD + QLatin1Char(' ') + u.Departman);
}
