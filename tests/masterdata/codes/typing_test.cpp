// The goods and unit windows typed at a person's pace: each key sent when the
// one before it has been handled, messages shown as real boxes that the next
// keys meet (support/platform/typist.h).
#include "goodswindows.h"
#include <QPointer>
#include <functional>

#include "masterdata/codes/BRMTANIM.h"
#include "masterdata/codes/MASRAFLIST.h"
#include "masterdata/codes/MASRAFTANIM.h"
#include "masterdata/codes/SEHIRLER.h"
#include "shell/MAIN.h"
#include "shell/MDIForm1.h"
#include "support/platform/typist.h"
#include "support/queryrows.h"

namespace {

class HumanTyping : public GoodsWindows {
protected:
    // The session ends as the person ends it: a window left half typed asks, "Evet".
    ~HumanTyping() override { messages.showBoxes(false).agreeToAll(); }
    QStringList rowsOf(const QString& sql) { return queryRows(c(), sql); }
};

// The goods window opens on its code; opened again half typed it asks before
// "Yeni" empties it: "Hayır" keeps it, and the clerk types on where they were.
TEST_F(HumanTyping, TheGoodsWindowOpensOnItsCodeAndAsksBeforeEmptyingAHalfTypedOne) {
    logIn();
    messages.showBoxes();
    keys::Typist t;
    t.then([this] { frame->MAL->trigger(); }).type("TKS01").press(Qt::Key_Return).type("Tekstil");
    t.then([this] { frame->MAL->trigger(); }).press(Qt::Key_Escape).type(" ürünleri").run();
    EXPECT_EQ(t.into(), "TxtMalKod=TKS01[Enter]|TxtMalBilg=Tekstil|message box=[Esc]|TxtMalBilg= ürünleri");
    auto* w = ui::forms().find<MALTANIM>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(messages.texts(), QStringList{ui::Form::NewRecordQuestion});
    EXPECT_EQ(w->TxtMalKod->text(), "TKS01");
    EXPECT_EQ(w->TxtMalBilg->toPlainText(), "Tekstil ürünleri");
    // Saved, the goods is stored as typed.
    keys::Typist save;
    save.click(w->BtnKyt).press(Qt::Key_Return).run();
    EXPECT_EQ(rowsOf("SELECT Mal_Kodu, Mal_Bilgisi FROM Mal_Tanim_Yd"), QStringList{"TKS01|Tekstil ürünleri"});
}

// A goods loaded and its description changed: Enter on its own code walks
// on, but another code typed with Enter, or another goods picked from
// "Liste", would put that goods over the typing, so the window asks first. "Hayır" keeps the typing under the code on
// screen; "Evet" loads the other goods, asked once; a goods just loaded closes
// without a question.
TEST_F(HumanTyping, TheGoodsWindowAsksBeforeAnotherGoodsReplacesATypedOne) {
    addGoods("A01", "Elma", "MEYVE", "KG");
    addGoods("B02", "Armut", "MEYVE", "KG");
    logIn();
    messages.showBoxes();
    MALTANIM* w = nullptr;
    keys::Typist t;
    t.then([&] { frame->MAL->trigger(); w = ui::forms().find<MALTANIM>(); });
    t.type("A01").press(Qt::Key_Return).press(Qt::Key_End).type(" kırmızı");
    // Enter on the code of the goods on screen walks on and keeps the typing.
    t.then([&] { keys::focus(w->TxtMalKod, Qt::MouseFocusReason); }).press(Qt::Key_Return);
    t.then([&] {
        EXPECT_EQ(w->TxtMalBilg->toPlainText(), "Elma kırmızı");
        EXPECT_EQ(keys::focused(), w->TxtMalBilg);
    });
    t.press(Qt::Key_End).then([&] { keys::focus(w->TxtMalKod, Qt::MouseFocusReason); });
    t.press(Qt::Key_A, Qt::ControlModifier).type("B02").press(Qt::Key_Return).press(Qt::Key_Escape).type(",");
    t.then([&] {
        EXPECT_EQ(w->TxtMalKod->text(), "A01");
        EXPECT_EQ(w->TxtMalBilg->toPlainText(), "Elma kırmızı,") << "the clerk types on in the description";
        keys::click(w->Command4);
        keys::settle();
    });
    t.then([&] { pickByClick(ui::forms().find<MALLIST>(), "B02"); }).press(Qt::Key_Escape).type("!");
    t.then([&] {
        EXPECT_EQ(w->TxtMalKod->text(), "A01");
        EXPECT_EQ(w->TxtMalBilg->toPlainText(), "Elma kırmızı,!") << "the clerk types on in the description";
        keys::click(w->Command4);
        keys::settle();
    });
    // "Evet", chosen: the question's default is "Hayır".
    t.then([&] { pickByClick(ui::forms().find<MALLIST>(), "B02"); });
    t.press(Qt::Key_Backtab, Qt::ShiftModifier).press(Qt::Key_Return);
    t.then([&] {
        EXPECT_EQ(w->TxtMalKod->text(), "B02");
        EXPECT_EQ(w->TxtMalBilg->toPlainText(), "Armut");
    });
    t.then([&] { keys::click(w->StyleButon1); }).run();
    EXPECT_EQ(messages.texts(), QStringList({codes::LoadQuestion, codes::LoadQuestion, codes::LoadQuestion}));
    EXPECT_FALSE(ui::forms().isLoaded<MALTANIM>());
    EXPECT_EQ(goodsRows(), QStringList({"A01|Elma|MEYVE|KG", "B02|Armut|MEYVE|KG"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// The units, the expense types and the cities alike: a record picked with
// nothing typed, and "Yeni" then, ask nothing; its name typed on, "Yeni",
// another record picked and "Çıkış" each ask, and "Hayır" keeps the typing,
// the clerk typing on in the name; saved, the window closes without a question.
TEST_F(HumanTyping, TheCodeTablesAskBeforeTypingIsDropped) {
    struct Case {
        const char* name;
        std::function<ui::Form*()> open;
        std::function<void(ui::Form*, int)> pick;   // the record of the n-th row (1 = first)
        std::function<ui::TextBox*(ui::Form*)> nameBox;
        std::function<QWidget*(ui::Form*)> fresh, save, exit;
        QString saved;
        QString stored;   // the name stored afterwards
    };
    const auto clickRow = [](ui::FlexGrid* g, int row) {
        g->setTopRow(row);
        keys::settle();
        keys::clickCell(g, row - 1, 1);
        keys::settle();
    };
    const QList<Case> cases = {
        {"units",
         [this] { frame->BrmTnm->trigger(); keys::settle(); return ui::forms().find<BRMTANIM>(); },
         [&](ui::Form* f, int row) { clickRow(static_cast<BRMTANIM*>(f)->GRID1, row); },
         [](ui::Form* f) { return static_cast<BRMTANIM*>(f)->TxtBrm; },
         [](ui::Form* f) { return static_cast<BRMTANIM*>(f)->BtnYeni; },
         [](ui::Form* f) { return static_cast<BRMTANIM*>(f)->BtnKyt; },
         [](ui::Form* f) { return static_cast<BRMTANIM*>(f)->Command2; }, "Kayıt Tamamlandı.",
         "SELECT Birim FROM BRM WHERE Birim LIKE 'KG%'"},
        {"expense types",
         [this] { frame->MASRAF->trigger(); keys::settle(); return ui::forms().find<MASRAFTANIM>(); },
         [&](ui::Form* f, int row) {
             keys::click(static_cast<MASRAFTANIM*>(f)->Command4);
             keys::settle();
             clickRow(ui::forms().find<MASRAFLIST>()->GRID1, row);
         },
         [](ui::Form* f) { return static_cast<MASRAFTANIM*>(f)->TxtMsrfBilg; },
         [](ui::Form* f) { return static_cast<MASRAFTANIM*>(f)->BtnYeni; },
         [](ui::Form* f) { return static_cast<MASRAFTANIM*>(f)->BtnKyt; },
         [](ui::Form* f) { return static_cast<MASRAFTANIM*>(f)->Command3; }, "Kayıt İşlemi Tamamlandı",
         "SELECT Masraf_Tanim FROM Masraf_Tanim_Yd WHERE Masraf_Tanim LIKE '%X123'"},
        {"cities",
         [this] {
             keys::click(ui::forms().show<MAIN>()->Command13);
             keys::settle();
             return ui::forms().find<SEHIRLER>();
         },
         [&](ui::Form* f, int row) { clickRow(static_cast<SEHIRLER*>(f)->GRID1, row); },
         [](ui::Form* f) { return static_cast<SEHIRLER*>(f)->TxtShr; },
         [](ui::Form* f) { return static_cast<SEHIRLER*>(f)->BtnDzn; },
         [](ui::Form* f) { return static_cast<SEHIRLER*>(f)->BtnKyt; },
         [](ui::Form* f) { return static_cast<SEHIRLER*>(f)->CIK; }, "Kayıt İşlemi Tamamlandı.",
         "SELECT il FROM Plk_Kod_Yi WHERE il LIKE '%X123'"},
    };
    logIn();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        messages.showBoxes(false);
        messages.clear();
        ui::Form* w = k.open();
        ASSERT_NE(w, nullptr);
        const QPointer<ui::Form> open(w);
        const QPointer<ui::TextBox> name = k.nameBox(w);   // a close unasked would take it away
        k.pick(w, 1);
        keys::click(k.fresh(w));
        keys::settle();
        EXPECT_EQ(name->text(), "") << "Yeni over a record as picked";
        k.pick(w, 1);
        const QString picked = name->text();
        ASSERT_FALSE(picked.isEmpty());
        k.pick(w, 2);
        ASSERT_NE(name->text(), picked);
        k.pick(w, 1);
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();

        messages.showBoxes();
        keys::Typist t;
        t.focus(name).press(Qt::Key_End).type("X");
        t.click(k.fresh(w)).press(Qt::Key_Escape).type("1");
        t.then([&] { k.pick(w, 2); }).press(Qt::Key_Escape).type("2");
        t.click(k.exit(w)).press(Qt::Key_Escape).type("3");
        t.then([&] {
            ASSERT_TRUE(name);
            EXPECT_EQ(name->text(), picked + "X123") << "after each Hayır the clerk types on in the name";
        });
        t.click(k.save(w)).press(Qt::Key_Return);
        t.click(k.exit(w)).run();
        EXPECT_EQ(messages.texts(), QStringList({ui::Form::NewRecordQuestion, codes::LoadQuestion,
                                                 ui::Form::DefaultCloseQuestion, k.saved}));
        EXPECT_TRUE(!open || !open->isLoaded());
        EXPECT_EQ(rowsOf(k.stored), QStringList{picked + "X123"});
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// Enter goes from the unit's name to its factor and on to "Kaydet"; a factor
// left empty is refused naming its box, and the keys typed on land there.
TEST_F(HumanTyping, TheUnitWindowWalksByEnterAndRefusesAnEmptyFactorInItsBox) {
    logIn();
    messages.showBoxes();
    frame->BrmTnm->trigger();
    keys::settle();
    auto* w = ui::forms().find<BRMTANIM>();
    ASSERT_NE(w, nullptr);
    keys::Typist u;
    u.focus(w->TxtBrm).type("KASA").press(Qt::Key_Return).press(Qt::Key_Return);
    // Leaving the empty factor says so and keeps the box: Enter closes the message.
    u.press(Qt::Key_Return).type("12,5").press(Qt::Key_Return).press(Qt::Key_Return).press(Qt::Key_Return).run();
    EXPECT_EQ(u.into(), "TxtBrm=[focus TxtBrm]KASA[Enter]|TxtKg=[Enter]|message box=[Enter]|TxtKg=12,5[Enter]|"
                        "BtnKyt=[Enter]|message box=[Enter]");
    EXPECT_EQ(messages.texts(), QStringList({"Lütfen Geçerli Değer Giriniz.", "Kayıt Tamamlandı."}));
    EXPECT_EQ(rowsOf("SELECT Birim, CARPAN FROM BRM WHERE Birim = 'KASA'"), QStringList{"KASA|12.5"});
}

// The unit window opened from the menu: the clerk's first keys go into the
// name, and Enter walks them on to their save.
TEST_F(HumanTyping, TheUnitWindowOpensWithTheCursorInTheName) {
    logIn();
    messages.showBoxes();
    keys::Typist t;
    t.then([this] { frame->BrmTnm->trigger(); }).type("KUTU").press(Qt::Key_Return).type("3").run();
    EXPECT_EQ(t.into(), "TxtBrm=KUTU[Enter]|TxtKg=3");
    auto* w = ui::forms().find<BRMTANIM>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TxtBrm->text(), "KUTU");
    EXPECT_EQ(w->TxtKg->text(), "3");
    // Enter on to "Kaydet", pressed by the next: the unit is stored as typed.
    keys::Typist save;
    save.press(Qt::Key_Return).press(Qt::Key_Return).press(Qt::Key_Return).run();
    EXPECT_EQ(save.into(), "TxtKg=[Enter]|BtnKyt=[Enter]|message box=[Enter]");
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt Tamamlandı."});
    EXPECT_EQ(rowsOf("SELECT Birim, CARPAN FROM BRM WHERE Birim = 'KUTU'"), QStringList{"KUTU|3"});
}

// The city window: "Yeni", then code, name and country each ended by Enter, as
// the screen stands, and Enter on "Kaydet": the city is stored under the typed
// code, and the clerk starts the next city in "Kod", stored beside it.
TEST_F(HumanTyping, TheCityWindowTakesATypedCodeAndWalksByEnter) {
    logIn();
    MAIN* dashboard = ui::forms().show<MAIN>();
    ASSERT_NE(dashboard, nullptr);
    keys::click(dashboard->Command13);
    keys::settle();
    auto* w = ui::forms().find<SEHIRLER>();
    ASSERT_NE(w, nullptr);
    messages.showBoxes();
    keys::Typist t;
    t.click(w->BtnDzn).type("M-80").press(Qt::Key_Return).type("MÜNİH").press(Qt::Key_Return).type("TÜRKİYE");
    t.press(Qt::Key_Return).press(Qt::Key_Return).press(Qt::Key_Return).type("D-34").run();
    EXPECT_EQ(t.into(), "BtnDzn=[click BtnDzn]|TxtKd=M-80[Enter]|TxtShr=MÜNİH[Enter]|CmbUlke=TÜRKİYE[Enter]|"
                        "BtnKyt=[Enter]|message box=[Enter]|TxtKd=D-34");
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
    EXPECT_EQ(rowsOf("SELECT Ulke_Kod, il, Plaka_Kod FROM Plk_Kod_Yi WHERE il = 'MÜNİH'"),
              QStringList{"0052|MÜNİH|M-80"});
    EXPECT_EQ(w->TxtKd->text(), "D-34");
    // The next city typed on from there is stored beside the first.
    keys::Typist next;
    next.press(Qt::Key_Return).type("DÜSSELDORF").press(Qt::Key_Return);
    next.press(Qt::Key_A, Qt::ControlModifier).type("TÜRKİYE").press(Qt::Key_Return);
    next.press(Qt::Key_Return).press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList({"Kayıt İşlemi Tamamlandı.", "Kayıt İşlemi Tamamlandı."}))
        << next.into().toStdString();
    EXPECT_EQ(rowsOf("SELECT Ulke_Kod, il, Plaka_Kod FROM Plk_Kod_Yi WHERE il IN ('MÜNİH', 'DÜSSELDORF') ORDER BY il"),
              QStringList({"0052|DÜSSELDORF|D-34", "0052|MÜNİH|M-80"}));
}

}  // namespace

// The expense types: "Yeni" proposes the next code in its locked box and
// leaves the clerk in the name, where the keys typed at once land, and are
// saved under that code.
TEST_F(HumanTyping, AfterYeniTheExpenseTypesNameIsTypedAtOnce) {
    logIn();
    messages.showBoxes();
    frame->MASRAF->trigger();
    keys::settle();
    auto* w = ui::forms().find<MASRAFTANIM>();
    ASSERT_NE(w, nullptr);
    keys::Typist t;
    t.then([&] { keys::click(w->BtnYeni); }).type("LASTİK").run();
    EXPECT_EQ(t.into(), "TxtMsrfBilg=LASTİK");
    EXPECT_EQ(w->TxtMsrfKod->text(), "9");
    EXPECT_EQ(w->TxtMsrfBilg->text(), "LASTİK");
    // Its class typed and "Kaydet": stored under the code proposed.
    keys::Typist save;
    save.focus(w->CmbSnf).type("Araç Gideri").click(w->BtnKyt).press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"}) << save.into().toStdString();
    EXPECT_EQ(rowsOf("SELECT Masraf_Kod, Masraf_Tanim, Gider_Bilgisi FROM Masraf_Tanim_Yd WHERE Masraf_Kod = 9"),
              QStringList{"9|LASTİK|Araç Gideri"});
}

// After "Kaydet" and its message the caret waits where the next record
// begins (the goods' code, the expense type's name, the unit's name), its text
// selected: the next code typed replaces the shown one and its Enter walks on,
// never pressing "Kaydet" again; saved, that next record is added beside the
// one saved before, never written over it. The same after "Sil".
TEST_F(HumanTyping, AfterKaydetTheNextRecordIsTypedWhereItBegins) {
    logIn();
    messages.showBoxes();
    keys::Typist goods;
    goods.then([this] { frame->MAL->trigger(); }).type("A01").press(Qt::Key_Return).type("Elma");
    goods.then([this] { keys::click(ui::forms().find<MALTANIM>()->BtnKyt); });
    goods.press(Qt::Key_Return).type("B02").press(Qt::Key_Return).type("Armut");
    goods.then([this] { keys::click(ui::forms().find<MALTANIM>()->BtnKyt); }).press(Qt::Key_Return).run();
    EXPECT_EQ(goods.into(), "TxtMalKod=A01[Enter]|TxtMalBilg=Elma|message box=[Enter]|TxtMalKod=B02[Enter]|"
                            "TxtMalBilg=Armut|message box=[Enter]");
    EXPECT_EQ(messages.texts(), QStringList({"Kayıt İşlemi Tamamlandı", "Kayıt İşlemi Tamamlandı"}));
    auto* g = ui::forms().find<MALTANIM>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->TxtMalKod->text(), "B02");
    EXPECT_EQ(rowsOf("SELECT Mal_Kodu, Mal_Bilgisi FROM Mal_Tanim_Yd ORDER BY Mal_Kodu"),
              QStringList({"A01|Elma", "B02|Armut"}));
    // The same code saved again corrects the goods just saved.
    messages.clear();
    keys::Typist again;
    again.focus(g->TxtMalBilg).type("Armut Deveci").click(g->BtnKyt).press(Qt::Key_Return).run();
    EXPECT_EQ(rowsOf("SELECT Mal_Kodu, Mal_Bilgisi FROM Mal_Tanim_Yd ORDER BY Mal_Kodu"),
              QStringList({"A01|Elma", "B02|Armut Deveci"}));

    messages.clear();
    frame->BrmTnm->trigger();
    keys::settle();
    auto* u = ui::forms().find<BRMTANIM>();
    ASSERT_NE(u, nullptr);
    keys::Typist units;
    units.focus(u->TxtBrm).type("KASA").press(Qt::Key_Return).type("12").press(Qt::Key_Return);
    units.press(Qt::Key_Return).press(Qt::Key_Return).type("KOLİ").press(Qt::Key_Return);
    units.then([&] { EXPECT_TRUE(u->TxtKg->hasFocus()); });
    units.type("24").press(Qt::Key_Return).press(Qt::Key_Return).press(Qt::Key_Return).run();
    EXPECT_EQ(units.into(), "TxtBrm=[focus TxtBrm]KASA[Enter]|TxtKg=12[Enter]|BtnKyt=[Enter]|message box=[Enter]|"
                            "TxtBrm=KOLİ[Enter]|TxtKg=24[Enter]|BtnKyt=[Enter]|message box=[Enter]");
    EXPECT_EQ(messages.texts(), QStringList({"Kayıt Tamamlandı.", "Kayıt Tamamlandı."}));
    EXPECT_EQ(rowsOf("SELECT Birim, CARPAN FROM BRM WHERE CARPAN IN (12, 24) ORDER BY ID"),
              QStringList({"KASA|12", "KOLİ|24"}));

    messages.clear();
    frame->MASRAF->trigger();
    keys::settle();
    auto* e = ui::forms().find<MASRAFTANIM>();
    ASSERT_NE(e, nullptr);
    keys::Typist types;
    types.then([&] { keys::click(e->BtnYeni); }).type("LASTİK").focus(e->CmbSnf).type("Araç Gideri");
    types.click(e->BtnKyt).press(Qt::Key_Return).type("YOL").focus(e->CmbSnf).press(Qt::Key_Down);
    types.click(e->BtnKyt).press(Qt::Key_Return).run();
    EXPECT_TRUE(types.into().startsWith("TxtMsrfBilg=LASTİK|CmbSnf=[focus CmbSnf]Araç Gideri|BtnKyt=[click BtnKyt]|"
                                        "message box=[Enter]|TxtMsrfBilg=YOL|"))
        << types.into().toStdString();
    EXPECT_EQ(messages.texts(), QStringList({"Kayıt İşlemi Tamamlandı", "Kayıt İşlemi Tamamlandı"}));
    EXPECT_EQ(rowsOf("SELECT Masraf_Kod, Masraf_Tanim FROM Masraf_Tanim_Yd WHERE Masraf_Kod >= 9 ORDER BY Masraf_Kod"),
              QStringList({"9|LASTİK", "10|YOL"}));

    // "Sil" carried out: the next code goes into the code box.
    messages.clear();
    keys::Typist removal;
    removal.then([&] { g->showWindow(); }).focus(g->TxtMalKod).press(Qt::Key_A, Qt::ControlModifier).type("A01");
    removal.press(Qt::Key_Return);
    removal.click(g->BtnSil).press(Qt::Key_Backtab, Qt::ShiftModifier).press(Qt::Key_Return).press(Qt::Key_Return);
    removal.type("C03").run();
    EXPECT_EQ(messages.texts(), QStringList({"Belirtilen Kayıt Silinecek. Devam Edilsin mi?", "Silme İşlemi Tamamlandı."}));
    EXPECT_EQ(g->TxtMalKod->text(), "C03");
    EXPECT_EQ(rowsOf("SELECT Mal_Kodu FROM Mal_Tanim_Yd"), QStringList{"B02"});
}
