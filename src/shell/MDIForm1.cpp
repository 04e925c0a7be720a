#include "shell/MDIForm1.h"

#include <QApplication>
#include <QScreen>
#include <QStatusBar>

#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"
#include "platform/process/process.h"
#include "session/login.h"
#include "session/program.h"
#include "session/rights.h"
#include "shell/About.h"
#include "shell/openers.h"
#include "shell/repair.h"

namespace {

using T = rights::Treatment;
using A = rights::Afterwards;

const QStringList Std{"BtnKyt", "BtnSil", "BtnYeni"};
const QStringList Upper{"KAYDET", "SIL", "YENI"};

std::function<void()> opens(rights::Opening o) {
    return [o = std::move(o)] { shell::openModule(o); };
}

std::function<void()> opens(const char* window, const char* module, T t, QStringList switched, A after) {
    return opens(shell::opening(window, module, t, std::move(switched), after));
}

// Windows opened without a rights check: shown as they are.
std::function<void()> shows(const char* window) {
    return [code = QString::fromLatin1(window)] { ui::forms().open(code); };
}

}  // namespace

MDIForm1::MDIForm1() {
    setWindowTitle(QStringLiteral("Kuvel Uluslararası Dravonik Yazılımı"));
    ui::setApplicationTitle(windowTitle());
    buildMenus();
    setPanelText(1, QStringLiteral("Aktif Kullanıcı Kodu"));
    setPanelText(3, QStringLiteral("Aktif Kullanıcı Adı"));
    setPanelText(5, QStringLiteral("DÖNEM"));
    KurNotu = new QLabel(this);
    KurNotu->setObjectName(QStringLiteral("KurNotu"));
    KurNotu->hide();
    statusBar()->addPermanentWidget(KurNotu);
    setShutdown(&MDIForm1::shutdown);
}

void MDIForm1::buildMenus() {
    SRKTISLM = addMenu("SRKTISLM", "Şirket İşlemleri");
    SRKTDZNLE = addMenuItem(SRKTISLM, "SRKTDZNLE", "Şirket Açma",
                            opens("SIRKETAC", "SIRKETAC", T::Lock, Upper, A::Stays));
    FIRMABILG = addMenuItem(SRKTISLM, "FIRMABILG", "Şirket Bilgileri",
                            opens("SIRKETBILGILERI", "SIRKETBILGILERI", T::LockEnter, {"KAYDET"}, A::ToBack));

    TANM = addMenu("TANM", "Tanımlar");
    MUSTERI = addMenuItem(TANM, "MUSTERI", "Müşteri Tanımları",
                          opens("CARIKART", "CARIKART", T::LockNewRecord, Upper, A::ToBack));
    SOFOR = addMenuItem(TANM, "SOFOR", "Şoför Tanımları",
                        opens("SOFORTANIM", "SOFORTANIM", T::LockNewRecord, Std, A::ToBack));
    ARAC = addMenuItem(TANM, "ARAC", "Araç Tanımları",
                       opens("ARACTANIM", "ARACTANIM", T::LockNewRecord, Std, A::ToBack));
    MAL = addMenuItem(TANM, "MAL", "Mal Tanımları", opens("MALTANIM", "MALTANIM", T::LockNewRecord, Std, A::ToBack));
    MASRAF = addMenuItem(TANM, "MASRAF", "Masraf Tanımları",
                         opens("MASRAFTANIM", "MASRAFTANIM", T::LockNewRecord, Std, A::ToBack));
    BrmTnm = addMenuItem(TANM, "BrmTnm", "Birim Tanımları",
                         opens("BRMTANIM", "BRMTANIM", T::LockNewRecord, Std, A::ToBack));
    GUZERGAH = addMenuItem(TANM, "GUZERGAH", "Güzergah Tanımları",
                           opens("GUZERGAHTANIM", "GUZERGAHTANIM", T::LockEnter, {"BtnKyt", "BtnDzn"}, A::ToBack));
    USERS = addMenuItem(TANM, "USERS", "Kullanıcı Tanımları",
                        opens("KULLANICILAR", "KULLANICILAR", T::LockNewRecord, {"KAYDET", "Sil_", "YENI", "DC"},
                              A::ToBack));

    SEFER = addMenu("SEFER", "Sevkiyatlar");
    // A new shipment is opened under the same rights as the dashboard's shipment
    // entry, so a read-only user never gets a writable shipment window.
    YENISEFER = addMenuItem(SEFER, "YENISEFER", "Yeni Sevkiyat",
                            opens("SEFERTANIM", "SEFERTANIM", T::LockNewRecord, Std, A::Stays));
    SEFERS = addMenuItem(SEFER, "SEFERS", "Sevkiyat Listesi",
                         opens("SEFERLIST", "SEFERLIST", T::ShowEnter, {}, A::ToBack));

    SVKYTRAP = addBarItem("SVKYTRAP", "Cari",
                          opens(shell::closingAccountListOnRefusal(shell::opening(
                              "CARIHESAPEKSTRESI", "CARIHESAPEKSTRESI", T::ShowEnter, {}, A::ToBack))));

    GDR = addMenu("GDR", "Giderler");
    YKT = addMenuItem(GDR, "YKT", "Yakıt Alımı", opens("YAKITALIM", "YAKITALIM", T::LockNewRecord, Std, A::ToBack));
    ARGDR = addMenuItem(GDR, "ARGDR", "Araç Giderleri",
                        opens("ARACGIDER", "ARACGIDER", T::LockNewRecord, Std, A::ToBack));
    GGDR = addMenuItem(GDR, "GGDR", "Genel Giderler",
                       opens("GENELGIDER", "GENELGIDER", T::LockNewRecord, Std, A::ToBack));

    RPR = addMenu("RPR", "Raporlar");
    GGT = addMenuItem(RPR, "GGT", "Gelir-Gider Tablosu", opens("GELIRGIDER", "GELIRGIDER", T::ShowEnter, {}, A::ToBack));
    ICML = addMenuItem(RPR, "ICML", "İcmal", opens("ICMAL", "ICMAL", T::ShowEnter, {}, A::ToBack));

    arc = addMenu("arc", "Araçlar");
    frmekle = addMenuItem(arc, "frmekle", "Form Ekle", shows("FORMEKLE"));
    Ydk = addMenuItem(arc, "Ydk", "Yedekleme", &shell::startBackupTool);
    bkm = addMenuItem(arc, "bkm", "Veri Tabanını Onar", &shell::RepairDatabases);
    evrbs = addMenuItem(arc, "evrbs", "Evrak Başlangıç No.", shows("EVRAKBAS"));
    UZE = addMenuItem(arc, "UZE", "Uzaktan Erişim", &shell::startRemoteAccessTool);

    CIK = addBarItem("CIK", "Çıkış", [this] { close(); });

    HLP = addMenu("HLP", "Yardım");
    abt = addMenuItem(HLP, "abt", "Hakkımızda", [] { ui::forms().show<About>(); });
}

void MDIForm1::start() {
    setEnabled(false);
    // Without a window manager "maximised" means nothing; the screen's size still applies.
    if (QScreen* sc = screen()) setGeometry(sc->availableGeometry());
    showMaximized();
    // Before the login reads any file: what a repair stopped half-way left in
    // the program folder is mended and said.
    if (const QString left = shell::removeScratchOfStoppedRepair(session::programFolder()); !left.isEmpty())
        ui::msgBox(left, ui::Buttons::Ok, ui::Icon::Exclamation);
    // The login is a window of its own; it shows the dashboard and enables this window.
    ui::forms().open(QStringLiteral("GIRIS"));
}

// Runs once, after every child window has been unloaded (each released what it
// held, its report workbooks included): the user's session ends.
void MDIForm1::shutdown() {
    session::MarkSessionEnded();
    db::Connection::closeAll();
}

namespace shell {

namespace {

void startTool(const QString& program, const QStringList& firstFolders) {
    try {
        process::startDetached(program, {}, {}, firstFolders);
    } catch (const AppError& e) {
        // The layer's text names the program, which says more than the stored text of the number.
        ui::msgBox(e.text, ui::Buttons::Ok, ui::Icon::Exclamation);
    }
}

}  // namespace

void startBackupTool() {
    // By its bare name, the program's own folder searched first.
    startTool(QStringLiteral("KuvelYedek.exe"), {core::session().AppFolder});
}

void startRemoteAccessTool() {
    startTool(core::session().AppFolder + QStringLiteral("/Kuvel_Erisim.exe"), {});
}

}  // namespace shell
