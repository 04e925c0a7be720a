// Rules every registered window keeps, checked over all of them so that each
// window registered later is checked too:
//  - every visible control lies inside the client area, every caption of a
//    button, label, check or option box shows whole;
//  - a window with a read-only treatment, opened read-only, writes nothing to
//    either database whichever of its buttons is pressed.
// Each rule is also shown failing once, for a deliberately broken stand-in.
// With DRAVONIK_SCREENSHOT_DIR set (under xvfb-run with QT_QPA_PLATFORM=xcb), the
// dashboard, the layout editor, About and the user administration are saved there.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>

#include "company/filedialog.h"
#include "core/context.h"
#include "platform/db/db.h"
#include "platform/excel/output.h"
#include "platform/excel/templatesource.h"
#include "platform/forms/fit.h"
#include "platform/forms/forms.h"
#include "platform/registry/registry.h"
#include "../support/platform/keys.h"
#include "support/windows/contents.h"
#include "support/windows/windowtest.h"
#include "session/program.h"
#include "session/rights.h"
#include "shell/MAIN.h"
#include "shell/MDIForm1.h"
#include "shell/YENILIKLER.h"
#include "shell/rates.h"
#include "shell/shell.h"

namespace {

using Faults = std::map<QString, QStringList>;

std::string describe(const Faults& f) {
    std::string out;
    for (const auto& [code, lines] : f) out += code.toStdString() + ": " + lines.join(" | ").toStdString() + "\n";
    return out;
}

// A window that breaks both geometry rules: a button Qt sizes by its own wide
// margins with a caption longer than the button, a label whose caption cannot
// show even in the smallest font, and a box left of the window's edge.
class BrokenGeometry : public ui::Form {
public:
    ui::Label* Label1;
    ui::TextBox* Text1;
    BrokenGeometry() : Form(QStringLiteral("BOZUKPENCERE")) {
        setCaption(QStringLiteral("Bozuk"));
        setFormSize(4000, 2000);
        ui::place(this, {
            {Label1, "Label1", QStringLiteral("Kullanılacak Kdv Oranları"), 120, 120, 300, 255},
            {Text1, "Text1", QString(), -300, 600, 1000, 315},
        });
        auto* raw = new QPushButton(QStringLiteral("Kurları Yenile"), this);
        raw->setObjectName(QStringLiteral("Command1"));
        raw->setGeometry(ui::tw(120), ui::tw(1000), ui::tw(900), ui::tw(375));
    }
};

// A window that declares its save button as writing but forgets its delete
// button, which deletes a unit of the open company after asking.
class BrokenReadOnly : public ui::Form {
public:
    ui::Button *BtnKyt, *BtnSil;
    BrokenReadOnly() : Form(QStringLiteral("BOZUKSALTOKUNUR")) {
        setCaption(QStringLiteral("Bozuk"));
        setFormSize(4000, 2000);
        ui::place(this, {
            {BtnKyt, "BtnKyt", QStringLiteral("Kaydet"), 120, 120, 1200, 375},
            {BtnSil, "BtnSil", QStringLiteral("Sil"), 1440, 120, 1200, 375},
        });
        const auto remove = [] {
            if (ui::msgBox(QStringLiteral("Silinsin mi?"), ui::Buttons::YesNo) == ui::Answer::Yes)
                core::companyDb().execute(QStringLiteral("DELETE FROM BRM"));
        };
        BtnKyt->onClick = remove;
        BtnSil->onClick = remove;
        setWritingControls({BtnKyt});
    }
};

}  // namespace

class WindowRules : public WindowTest {
protected:
    // The administrator on TEST; every question answered Yes, every file dialog cancelled.
    WindowRules() {
        messages.agreeToAll();
        files.cancelAll();
        company::FileDialog::setChooser([](const company::FileDialog&) { return QString(); });   // cancelled
        setCompatibilityValues();
        // Update notes to show, so that their window stays open too.
        {
            QFile notes(folder.filePath(shell::NotesFileName));
            if (notes.open(QIODevice::WriteOnly)) notes.write("Yeni kur ekranı,\"Şablonlar, faturalar\"\n");
        }
        logIn({.company = QStringLiteral("TEST")});
        grantCompany(QStringLiteral("001"), QStringLiteral("TEST"));
        // The outputs' buttons find their templates on the update server; a
        // filled workbook is kept in the scratch folder, never opened.
        for (const QFileInfo& t : QDir(QStringLiteral(DRAVONIK_UPDATE_DIR "/templates")).entryInfoList({"*.tpl"}))
            serveTemplate(t.completeBaseName());
        catchWorkbooks();
        frame->resize(1280, 960);
        keys::settle();
    }
    ~WindowRules() override {
        ui::forms().unloadAll();
        for (const QString& code : broken_) ui::forms().unregisterWindow(code);
        company::FileDialog::setChooser({});
    }

    // A deliberately broken window, registered for one test.
    template <class T>
    void registerBroken(const QString& code) {
        ui::forms().registerWindow<T>(code);
        broken_ << code;
    }

    // The geometry rules over every registered window, each opened as a menu opens it.
    Faults geometryFaults() {
        Faults faults;
        for (const QString& code : ui::forms().registeredCodes()) {
            ui::Form* f = ui::forms().open(code);
            keys::settle();
            if (!f || !f->isLoaded()) {
                faults[code] << QStringLiteral("did not load");
                continue;
            }
            const QStringList found = ui::layoutFaults(f);
            if (!found.isEmpty()) faults[code] = found;
            ui::forms().unloadAll();
            keys::settle();
        }
        return faults;
    }

    // Every window with a read-only treatment, opened read-only as the opener
    // does, every enabled button pressed (questions answered Yes, file dialogs
    // cancelled; a window that closes is opened again for the next button):
    // what either database then holds differently.
    Faults readOnlyWrites(QStringList* checked = nullptr) {
        Faults faults;
        for (const QString& code : ui::forms().registeredCodes()) {
            const auto openReadOnly = [&]() -> ui::Form* {
                ui::Form* f = ui::forms().load(code);
                if (!f) return nullptr;
                if (!f->hasReadOnlyTreatment()) return f;
                f->setReadOnly(true);
                f->showWindow();
                keys::settle();
                return f->isLoaded() ? f : nullptr;
            };
            const QStringList configBefore = contentsOf(folder.config());
            const QStringList companyBefore = contentsOf(folder.company(QStringLiteral("TEST")));
            ui::Form* f = openReadOnly();
            if (!f || !f->hasReadOnlyTreatment()) {
                ui::forms().unloadAll();
                keys::settle();
                continue;
            }
            if (checked) *checked << code;
            QStringList names;
            for (QAbstractButton* b : f->findChildren<QAbstractButton*>())
                if (b->isVisibleTo(f) && b->isEnabled() && !b->objectName().isEmpty()) names << b->objectName();
            for (const QString& name : names) {
                f = nullptr;
                for (ui::Form* w : ui::forms().loaded())
                    if (w->codeName() == code) f = w;
                if (!f) f = openReadOnly();
                if (!f) break;
                auto* b = f->findChild<QAbstractButton*>(name);
                if (b && b->isVisibleTo(f) && b->isEnabled()) b->click();
                keys::settle();
            }
            ui::forms().unloadAll();
            keys::settle();
            if (contentsOf(folder.config()) != configBefore) faults[code] << QStringLiteral("config.mdb changed");
            if (contentsOf(folder.company(QStringLiteral("TEST"))) != companyBefore)
                faults[code] << QStringLiteral("the company database changed");
        }
        return faults;
    }

    ui::FileDialogScript files;

private:
    QStringList broken_;
};

TEST_F(WindowRules, EveryRegisteredWindowKeepsItsControlsInsideAndItsCaptionsWhole) {
    const QStringList codes = ui::forms().registeredCodes();
    for (const char* known : {"About", "FORMDIZAYN", "KULLANICILAR", "MAIN", "SIRKETAC", "SIRKETBILGILERI"})
        EXPECT_TRUE(codes.contains(QLatin1String(known))) << known;
    const Faults faults = geometryFaults();
    EXPECT_TRUE(faults.empty()) << describe(faults);
}

TEST_F(WindowRules, TheGeometryCheckFindsAWindowThatBreaksEitherRule) {
    registerBroken<BrokenGeometry>(QStringLiteral("BOZUKPENCERE"));
    const Faults faults = geometryFaults();
    ASSERT_EQ(faults.size(), 1u) << describe(faults);
    ASSERT_EQ(faults.begin()->first, QStringLiteral("BOZUKPENCERE"));
    const QStringList& lines = faults.begin()->second;
    ASSERT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Label1 \"Kullanılacak Kdv Oranları\" is cut")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Text1 lies outside the client area")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Command1 \"Kurları Yenile\" is cut")));
}

TEST_F(WindowRules, AWindowOpenedReadOnlyWritesNothingWhicheverButtonIsPressed) {
    QStringList checked;
    const Faults faults = readOnlyWrites(&checked);
    EXPECT_TRUE(faults.empty()) << describe(faults);
    for (const char* code : {"FORMDIZAYN", "KULLANICILAR", "SABLONYENILE", "SIRKETAC", "SIRKETBILGILERI"})
        EXPECT_TRUE(checked.contains(QLatin1String(code))) << code;
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(WindowRules, TheReadOnlyCheckFindsAWindowThatWritesThroughAButtonItForgot) {
    registerBroken<BrokenReadOnly>(QStringLiteral("BOZUKSALTOKUNUR"));
    const Faults faults = readOnlyWrites();
    ASSERT_EQ(faults.size(), 1u) << describe(faults);
    EXPECT_EQ(faults.begin()->first, QStringLiteral("BOZUKSALTOKUNUR"));
    EXPECT_EQ(faults.begin()->second, QStringList{QStringLiteral("the company database changed")});
}

// The opener sets the state from the rights: the VAT and unit deletes of the
// company settings are disabled and do nothing read-only, and work with full rights.
TEST_F(WindowRules, TheOpenerOpensTheCompanySettingsReadOnlyUnderReadOnlyRights) {
    db::Connection& config = folder.config();
    config.execute(QStringLiteral("INSERT INTO USERS (USERCODE, USERAD, Password, ADM, CONNECTED) VALUES ('002', 'OKUR', 'x', 0, 1)"));
    config.execute(QStringLiteral("INSERT INTO SECRET (USERCODE, FORMADI, OKUMA, YAZMA) VALUES ('002', 'SIRKETBILGILERI', 1, 0)"));
    core::session().UserCode = QStringLiteral("002");
    ui::Form* f = OpenWithRights(QStringLiteral("SIRKETBILGILERI"), QStringLiteral("SIRKETBILGILERI"),
                                 rights::Treatment::LockEnter, {QStringLiteral("KAYDET")});
    keys::settle();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->readOnly());
    const int units = folder.company(QStringLiteral("TEST")).scalar(QStringLiteral("SELECT COUNT(*) FROM BRM")).toInt();
    ASSERT_GT(units, 0);
    for (const char* name : {"KAYDET", "XPButon1", "XPButon2", "XPButon3", "XPButon4"}) {
        auto* b = f->findChild<ui::Button*>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_FALSE(b->isEnabled()) << name;
        b->setEnabled(true);   // whatever enables it, it stays off
        EXPECT_FALSE(b->isEnabled()) << name;
        b->press();
    }
    keys::settle();
    EXPECT_EQ(folder.company(QStringLiteral("TEST")).scalar(QStringLiteral("SELECT COUNT(*) FROM BRM")).toInt(), units);
    f->unload();
    keys::settle();

    config.execute(QStringLiteral("UPDATE SECRET SET YAZMA = 1 WHERE USERCODE = '002'"));
    f = OpenWithRights(QStringLiteral("SIRKETBILGILERI"), QStringLiteral("SIRKETBILGILERI"),
                       rights::Treatment::LockEnter, {QStringLiteral("KAYDET")});
    keys::settle();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->readOnly());
    for (const char* name : {"KAYDET", "XPButon1", "XPButon2", "XPButon3", "XPButon4"})
        EXPECT_TRUE(f->findChild<ui::Button*>(QLatin1String(name))->isEnabled()) << name;
}

// Pictures for the documentation, taken only when asked for.
TEST_F(WindowRules, Screenshots) {
    const QString dir = qEnvironmentVariable("DRAVONIK_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "DRAVONIK_SCREENSHOT_DIR not set";
    frame->showMaximized();
    keys::settle();
    MAIN* dashboard = ui::forms().show<MAIN>();
    ASSERT_NE(dashboard, nullptr);
    keys::settle();
    frame->grab().save(dir + QStringLiteral("/shell-main-window.png"));
    const struct { const char* code; const char* file; } shots[] = {
        {"FORMDIZAYN", "layout-editor.png"}, {"About", "about.png"}, {"KULLANICILAR", "user-administration.png"}};
    for (const auto& shot : shots) {
        ui::Form* f = ui::forms().open(QLatin1String(shot.code));
        ASSERT_NE(f, nullptr) << shot.code;
        keys::settle();
        QWidget* framed = f->subWindow() ? static_cast<QWidget*>(f->subWindow()) : f;
        framed->grab().save(dir + u'/' + QLatin1String(shot.file));
        f->unload();
        keys::settle();
    }
}
