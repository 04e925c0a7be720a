#include "session/KULLANICILAR.h"

#include <QDir>
#include <QPainter>

#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/wheel.h"

namespace {

const QString AllUsers = QStringLiteral("SELECT * FROM USERS WHERE AKTIVE = 1 OR ADM = 1");
const QString LiveUsers = QStringLiteral("SELECT * FROM USERS WHERE AKTIVE = 1");
const QString FilteredUsers = QStringLiteral(
    "SELECT * FROM USERS WHERE (USERCODE = ? OR USERAD LIKE ? OR ADISOYADI LIKE ?) AND AKTIVE = 1");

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

QString text(const QVariant& v)
{
    return db::isNull(v) || db::isEmpty(v) ? QString() : v.toString();
}

db::Connection& config()
{
    return db::Connection::open(core::session().ConfigConnectionString);
}

}  // namespace

KULLANICILAR::KULLANICILAR() : Form(QStringLiteral("KULLANICILAR"))
{
    setCaption(QStringLiteral("Kullanıcı Tanımları"));
    setMovable(false);
    setBackColor(ui::color(0x00B8E3E7));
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

    YENI->onClick = [this] { NewUser(); };
    KAYDET->onClick = [this] { SaveUser(); };
    Sil_->onClick = [this] { DeleteUser(); };
    CIK->onClick = [this] { unload(); };
    DC->onClick = [this] { EndUserSession(); };
    StyleButon4->onClick = [this] { AddCompany(); };
    StyleButon5->onClick = [this] { RemoveCompany(); };
    StyleButon3->onClick = [this] { RefreshConnected(); };
    setWritingControls({YENI, KAYDET, Sil_, DC, StyleButon4, StyleButon5});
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
    const core::Session& s = core::session();
    if (s.WorkingYear.isEmpty() || s.ConfigConnectionString.isEmpty()) {
        unload();
        return;
    }
    ui::HookMouseWheel(this);
    SIRKETCOMBO->clearList();
    const QDir companies(s.AppFolder + QStringLiteral("/MUHASEBE"));
    for (const QFileInfo& fi : companies.entryInfoList({QStringLiteral("*.MDB")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        SIRKETCOMBO->addItem(fi.fileName().chopped(4));
    DC->setEnabled(false);
    setFormPosition(30, 30);
    setFormSize(15375, 7545);
    rights_->build();
    setUserQuery(AllUsers);
    GRID1YENILE();
    GRID1DZYN();
    bringToFront();
}

void KULLANICILAR::onActivate()
{
    ui::HookMouseWheel(this);
    Text2->setFocus();
}

// Opened read-only, the opener disabled "Kaydet": nothing in the window writes then.
bool KULLANICILAR::fullRights() const
{
    return KAYDET->isEnabled();
}

void KULLANICILAR::setUserQuery(const QString& sql, const QVariantList& params)
{
    userQuery_ = sql;
    userParams_ = params;
}

void KULLANICILAR::setFilterQuery()
{
    const QString filter = Text5->text();
    const QString like = QLatin1Char('%') + filter + QLatin1Char('%');
    setUserQuery(FilteredUsers, {filter, like, like});
}

void KULLANICILAR::GRID1YENILE()
{
    db::Recordset rs(config(), userQuery_, userParams_);
    GRID1->setCols(3);
    GRID1->setRows(rs.RecordCount() + 1);
    for (int row = 1; !rs.Eof(); rs.MoveNext(), ++row) {
        GRID1->setTextMatrix(row, 0, text(rs[QStringLiteral("USERCODE")]));
        GRID1->setTextMatrix(row, 1, text(rs[QStringLiteral("USERAD")]));
        GRID1->setTextMatrix(row, 2, text(rs[QStringLiteral("ADISOYADI")]));
        const QVariant lock = rs[QStringLiteral("LOCK")];
        const bool barred = !db::isNull(lock) && lock.toInt() == 0;
        GRID1->setRow(row);
        for (int col = 0; col < 3; ++col) {
            GRID1->setCol(col);
            GRID1->setCellBackColor(barred ? ui::color(0xC0C0C0) : QColor(Qt::white));
        }
    }
}

void KULLANICILAR::GRID1DZYN()
{
    const QStringList header = {QStringLiteral("Kod"), QStringLiteral("Kullanıcı Adı"), QStringLiteral("Adı Soyadı")};
    const int widths[] = {800, 1500, 1500};
    for (int col = 0; col < 3; ++col) {
        GRID1->setTextMatrix(0, col, header[col]);
        GRID1->setColWidth(col, widths[col]);
    }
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
    setFilterQuery();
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
    db::Recordset rs(c, QStringLiteral("SELECT * FROM USERS WHERE USERCODE = ?"), {code});
    if (rs.Eof()) {
        DC->setEnabled(false);
        for (ui::TextBox* t : {static_cast<ui::TextBox*>(Text2), static_cast<ui::TextBox*>(Text3),
                               static_cast<ui::TextBox*>(Text4), static_cast<ui::TextBox*>(Text6)})
            t->setText(QString());
        Check3->setValue(0);
    } else {
        Text2->setText(text(rs[QStringLiteral("USERAD")]));
        Text3->setText(text(rs[QStringLiteral("Password")]));
        Text4->setText(text(rs[QStringLiteral("Password")]));
        Text6->setText(text(rs[QStringLiteral("USERCODE")]));
        Text7->setText(text(rs[QStringLiteral("ADISOYADI")]));
        Text8->setText(text(rs[QStringLiteral("email")]));
        Combo1->setText(text(rs[QStringLiteral("Departman")]));
        Check3->setValue(rs[QStringLiteral("ADM")].toInt() == 1 ? 1 : 0);
        Check1->setValue(rs[QStringLiteral("LOCK")].toInt() == 1 ? 1 : 0);
        // Ending another user's session is a change: only with full rights.
        DC->setEnabled(fullRights());
    }
    rights_->loadRights(c, code);
    SIRKETLER->clear();
    db::Recordset companies(c, QStringLiteral("SELECT SIRKETCODE FROM SRKTUSERS WHERE USERCODE = ?"), {code});
    for (; !companies.Eof(); companies.MoveNext())
        SIRKETLER->addItem(text(companies[QStringLiteral("SIRKETCODE")]));
}

void KULLANICILAR::NewUser()
{
    for (ui::TextBox* t : {Text1, static_cast<ui::TextBox*>(Text2), static_cast<ui::TextBox*>(Text3),
                           static_cast<ui::TextBox*>(Text4), static_cast<ui::TextBox*>(Text6), Text7})
        t->setText(QString());
    DC->setEnabled(false);
    Check1->setValue(1);
    rights_->grantAll();
}

namespace {

// The highest numeric code + 1, three digits at least ("009" gives "010").
QString nextUserCode(db::Connection& c)
{
    const QVariant last =
        c.scalar(QStringLiteral("SELECT MAX(CAST(USERCODE AS INTEGER)) FROM USERS WHERE TRIM(USERCODE) <> ''"));
    const int next = (db::isNull(last) || db::isEmpty(last) ? 0 : last.toInt()) + 1;
    return QString::number(next).rightJustified(3, QLatin1Char('0'));
}

}  // namespace

void KULLANICILAR::SaveUser()
{
    if (!fullRights())
        return;
    db::Connection& c = config();
    if (Text1->text().trimmed().isEmpty())
        Text1->setText(nextUserCode(c));
    if (Text3->text() != Text4->text()) {
        ui::msgBox(QStringLiteral("GİRİLEN ŞİFRELER UYUŞMUYOR LÜTFEN TEKRAR GİRİNİZ"));
        return;
    }
    const QString key = Text6->text().trimmed();
    if (!key.isEmpty() && db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM USERS WHERE USERCODE = ?"), {key}))) {
        ui::msgBox(QStringLiteral("İLGİLİ KAYIDA ULAŞILAMADI"));
        return;
    }

    // The user row, its rights and its companies are stored together or not at
    // all. A new user's code is confirmed inside the write transaction, so a code
    // that another workstation took meanwhile is never given twice.
    db::Transaction t(c);
    // One login name, one user: the login could not tell two apart. Compared by
    // the column's Turkish letter rules, as the login compares it.
    const QVariant sameName =
        key.isEmpty() ? c.scalar(QStringLiteral("SELECT 1 FROM USERS WHERE USERAD = ?"), {Text2->text().trimmed()})
                      : c.scalar(QStringLiteral("SELECT 1 FROM USERS WHERE USERAD = ? AND USERCODE <> ?"),
                                 {Text2->text().trimmed(), key});
    if (!db::isEmpty(sameName)) {
        ui::msgBox(QStringLiteral("Bu kullanıcı adı başka bir kullanıcıya ait. Lütfen başka bir kullanıcı adı giriniz."));
        Text2->setFocus();
        return;
    }
    if (key.isEmpty()
        && !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM USERS WHERE USERCODE = ?"), {Text1->text().trimmed()})))
        Text1->setText(nextUserCode(c));
    const QString code = Text1->text().trimmed();
    const QVariantList values = {code,
                                 Text2->text().trimmed(),
                                 Text7->text().trimmed(),
                                 Text3->text().trimmed(),
                                 Check3->value() == 1 ? 1 : 0,
                                 Check1->value() == 1 ? 1 : 0,
                                 Text8->text(),
                                 Combo1->text().trimmed().left(15).trimmed()};
    if (!key.isEmpty()) {
        c.execute(QStringLiteral("UPDATE USERS SET USERCODE = ?, USERAD = ?, ADISOYADI = ?, Password = ?, ADM = ?, "
                                 "AKTIVE = 1, LOCK = ?, email = ?, Departman = ? WHERE USERCODE = ?"),
                  values + QVariantList{key});
        c.execute(QStringLiteral("DELETE FROM SRKTUSERS WHERE USERCODE = ?"), {key});
    } else {
        c.execute(QStringLiteral("INSERT INTO USERS (USERCODE, USERAD, ADISOYADI, Password, ADM, AKTIVE, LOCK, email, "
                                 "Departman) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?)"),
                  values);
    }
    rights_->storeRights(c, key, code);
    for (int i = 0; i < SIRKETLER->listCount(); ++i)
        c.execute(QStringLiteral("INSERT INTO SRKTUSERS (SIRKETCODE, USERCODE) VALUES (?, ?)"), {SIRKETLER->list(i), code});
    t.commit();

    // The saved user is now the loaded one: a second "Kaydet" rewrites it.
    Text6->setText(code);
    DC->setEnabled(true);
    ui::msgBox(QStringLiteral("KAYIT İŞLEMİ TAMAMLANDI"));
    setFilterQuery();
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
    config().execute(QStringLiteral("UPDATE USERS SET AKTIVE = 0 WHERE USERCODE = ?"), {Text6->text()});
    setUserQuery(LiveUsers);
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
    config().execute(QStringLiteral("UPDATE USERS SET CONNECTED = 0, LOCK = 0 WHERE USERCODE = ? AND AKTIVE = 1"),
                     {Text1->text()});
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
    db::Recordset rs(config(), QStringLiteral("SELECT USERCODE, USERAD, Departman FROM USERS WHERE CONNECTED = 1"));
    connectedlist->clear();
    for (; !rs.Eof(); rs.MoveNext())
        connectedlist->addItem(text(rs[QStringLiteral("USERCODE")]) + QLatin1Char(' ') + text(rs[QStringLiteral("USERAD")])
                               + QLatin1Char(' ') + text(rs[QStringLiteral("Departman")]));
}
