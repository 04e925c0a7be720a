#include "shelltest.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/context.h"
#include "platform/db/db.h"
#include "session/ADMINONAYI.h"
#include "shell/MAIN.h"
#include "shell/MDIForm1.h"
#include "support/platform/keys.h"

// The base fixture is complete before this body runs, and userCode is already initialised as a
// member, so it can be handed to the login.
ShellTest::ShellTest() {
    logIn({.user = userCode});
    const QStringList std{"BtnKyt", "BtnSil", "BtnYeni"};
    registerStandIn<1>(QStringLiteral("SOFORTANIM"), std);
    registerStandIn<2>(QStringLiteral("SEFERTANIM"), std);
    registerStandIn<3>(QStringLiteral("SEHIRLER"), {"BtnKyt", "BtnDzn"});
    registerStandIn<4>(QStringLiteral("CARIHESAPEKSTRESI"));
    registerStandIn<5>(QStringLiteral("SIRKETAC"), {"KAYDET", "SIL", "YENI"});
    registerStandIn<6>(QStringLiteral("MALTANIM"), std);
    registerStandIn<7>(QStringLiteral("BELGEKONTROL"));
    registerStandIn<8>(QStringLiteral("CMR"));
    registerStandIn<9>(QStringLiteral("HIZMETTANIM"), {"KAYDET", "SIL", "YENI"});
    registerStandIn<10>(QStringLiteral("GUZERGAHTANIM"), {"BtnKyt", "BtnDzn"});
}

void ShellTest::setRateBoxes(const QString& usd, const QString& euro) {
    MAIN* m = ui::forms().get<MAIN>();
    m->TxtDvz1Kur->setText(usd);
    m->TxtDvz2Kur->setText(euro);
}

namespace {

using rights::Afterwards;
using rights::Treatment;

// True for the treatments that turn buttons off without write rights. Show and ShowEnter leave the
// buttons alone, so their rows expect them enabled even when read only.
bool switchesButtons(Treatment t) {
    return t == Treatment::LockNewRecord || t == Treatment::Lock || t == Treatment::LockEnter;
}

// The buttons of a stand-in: the switched ones, else the usual editing buttons;
// and a close button that no opener switches.
QStringList standInButtons(const OpeningRow& r) {
    QStringList b = switchesButtons(r.treatment) ? r.switched : QStringList{"BtnKyt", "BtnSil", "BtnYeni"};
    b << QStringLiteral("BtnKapat");
    return b;
}

}  // namespace

void ShellTest::expectOpenings(const QList<OpeningRow>& rows) {
    const QString background = QStringLiteral("ARKAPLAN");
    QList<StandInShape> shapes{{background, {}}};
    QStringList codes{background};
    // A window named by several rows is registered once, with the buttons of its first row; rows
    // that share a window therefore need the same switched buttons.
    for (const OpeningRow& r : rows) {
        if (codes.contains(r.window) || r.window == QLatin1String("About")) continue;   // About is the real window
        codes << r.window;
        shapes << StandInShape{r.window, standInButtons(r)};
    }
    registerStandIns(shapes);
    MAIN* dashboard = ui::forms().show<MAIN>();
    ui::Form* filler = ui::forms().open(background);
    ASSERT_NE(dashboard, nullptr);
    ASSERT_NE(filler, nullptr);

    // Only the dashboard and a background window stay open, the dashboard in front
    // of it, no rights rows: each step starts from there.
    const auto reset = [&](const QString& keep = {}) {
        // With a code in keep, that window survives the reset and the next step acts on an open
        // window; without one, only the dashboard and the filler remain.
        for (ui::Form* f : ui::forms().loaded())
            if (f != dashboard && f != filler && (keep.isEmpty() || f->codeName() != keep)) f->unload();
        keys::settle();
        // As a person would: the background window, then the dashboard activated.
        filler->showWindow();
        dashboard->showWindow();
        keys::settle();
        messages.clear();
        folder.config().execute(QStringLiteral("DELETE FROM SECRET WHERE USERCODE = ?"), {userCode});
    };
    const auto opened = [&] {
        QStringList open;
        for (ui::Form* f : ui::forms().loaded())
            if (f != dashboard && f != filler) open << f->codeName();
        // Sorted so that the comparison doesn't depend on the order of loading. The dashboard and
        // the filler are left out, so an empty list means that the action opened nothing.
        open.sort();
        return open;
    };
    // Qt lists the subwindows from bottom to top here: the first entry is at the very back, the
    // last one in front.
    const auto stacking = [&] { return frame->mdiArea()->subWindowList(QMdiArea::StackingOrder); };
    const char* step = "";
    const auto expectDashboard = [&](bool atBack) {
        const auto order = stacking();
        // At the back means index 0, below even the filler. Keeping its place only means standing
        // above the filler, as reset left it, so a module window may lie on top of both.
        const qsizetype d = order.indexOf(dashboard->subWindow());
        if (atBack)
            EXPECT_EQ(d, 0) << step << ": the dashboard goes to the back";
        else
            EXPECT_GT(d, order.indexOf(filler->subWindow())) << step << ": the dashboard keeps its place";
    };
    const auto expectButtons = [&](StandInWindow* w, const std::function<bool(const QString&)>& enabled) {
        // Goes through the close button as well, so a treatment that switched off more than its
        // own buttons would fail here.
        for (ui::Button* b : w->findChildren<ui::Button*>())
            EXPECT_EQ(b->isEnabled(), enabled(b->objectName())) << b->objectName().toStdString();
    };
    const QString approval = QStringLiteral("İşlem Yönetici Onayı Gerektiriyor. Devam Edilsin mi?");
    const QString refusal = QStringLiteral("Bu modüle Giriş Yetkiniz Yoktur.");

    for (const OpeningRow& r : rows) {
        SCOPED_TRACE(r.what);
        const bool toBack = r.afterwards == Afterwards::ToBack;
        const bool locks = switchesButtons(r.treatment);
        reset();
        // The rates matter only to the gated rows.
        setRateBoxes(QStringLiteral("0,0000"), QStringLiteral("0,0000"));

        if (r.module.isEmpty()) {
            // No rights rows at all, and still no question: no rights check.
            step = "no rights check";
            r.act();
            keys::settle();
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
            EXPECT_EQ(opened(), QStringList{r.window});
            if (StandInWindow* w = standIn(r.window)) {
                expectButtons(w, [](const QString&) { return true; });
                EXPECT_EQ(w->enterPresses, 0);
            }
            expectDashboard(false);
            continue;
        }

        // Both boxes still hold 0,0000, so the gate has to stop the action with its message before
        // any rights question. The valid rates set afterwards stay for the rest of the row,
        // because reset doesn't touch them.
        if (r.rateGate) {
            step = "rate gate";
            r.act();
            keys::settle();
            EXPECT_EQ(messages.texts(), QStringList{"Lütfen Kur Bilgilerinizi Kontrol Ediniz."});
            EXPECT_TRUE(opened().isEmpty());
            expectDashboard(false);
            reset();
            setRateBoxes(QStringLiteral("1,5000"), QStringLiteral("2,0000"));
        }

        // No rights row: the approval question. No opens nothing.
        step = "approval, No";
        // The answer is queued before the action, since the question comes up while the action
        // runs.
        messages.answer(ui::Answer::No);
        r.act();
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{approval});
        EXPECT_TRUE(opened().isEmpty()) << opened().join(" ").toStdString();
        // A row that sends the dashboard to the back does so even when the question is answered
        // No; after Yes, below, it is expected to keep its place.
        expectDashboard(toBack);

        // Yes shows the approval window holding the module asked for; the module stays shut.
        step = "approval, Yes";
        reset();
        messages.answer(ui::Answer::Yes);
        r.act();
        keys::settle();
        EXPECT_EQ(opened(), QStringList{"ADMINONAYI"});
        if (ADMINONAYI* a = ui::forms().find<ADMINONAYI>()) {
            // The approval window must carry the module, not the window code: the city window, for
            // example, asks for SEFERTANIM.
            EXPECT_EQ(a->TxtFrm->text(), r.module);
        }
        expectDashboard(false);

        // Read only: the switched buttons off, nothing pressed.
        step = "read only";
        reset();
        setRight(r.module, 1, 0);
        r.act();
        keys::settle();
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
        StandInWindow* w = standIn(r.window);
        EXPECT_EQ(opened(), QStringList{r.window});
        if (!w) continue;   // the rest of the row needs the window
        EXPECT_TRUE(w->isVisible());
        // For the city window this expects BtnKyt and BtnDzn off and BtnKapat on.
        expectButtons(w, [&](const QString& name) { return !(locks && r.switched.contains(name)); });
        EXPECT_EQ(w->enterPresses, 0);
        EXPECT_EQ(w->newRecordPresses, 0);
        EXPECT_EQ(stacking().last(), w->subWindow()) << "the window comes to the front";
        expectDashboard(toBack);

        // Full rights, on the window still open: every button on, the treatment's keys.
        step = "full rights";
        // The window stays loaded but reset puts the dashboard in front again, so the check for
        // the front below proves that the action raised it anew.
        reset(r.window);
        setRight(r.module, 1, 1);
        r.act();
        keys::settle();
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
        EXPECT_EQ(opened(), QStringList{r.window});
        // Checked again before w is used: had the window been closed meanwhile, the pointer from
        // the read-only step would dangle.
        if (!standIn(r.window)) continue;
        expectButtons(w, [](const QString&) { return true; });
        const bool newRecord = r.treatment == Treatment::LockNewRecord;
        // LockNewRecord expects one new-record press and one Enter, LockEnter and ShowEnter one
        // Enter only, Lock and Show neither. The counts are exact because the read-only step left
        // both counters at 0.
        const bool enter = newRecord || r.treatment == Treatment::LockEnter || r.treatment == Treatment::ShowEnter;
        EXPECT_EQ(w->newRecordPresses, newRecord ? 1 : 0);
        EXPECT_EQ(w->enterPresses, enter ? 1 : 0);
        EXPECT_EQ(stacking().last(), w->subWindow()) << "the window comes to the front";
        expectDashboard(toBack);

        // Refused: the message; only the account list is closed first.
        step = "refused";
        reset(r.window);
        setRight(r.module, 0, 0);
        r.act();
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{refusal});
        // A refused window that was already open stays open, unless the row says that it is closed
        // before the refusal.
        EXPECT_EQ(opened(), r.closesOnRefusal ? QStringList{} : QStringList{r.window});
        expectDashboard(false);
    }
    // Checked once after the last row, so an error reported in any step fails the run.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}
