// The goods window driven as a person: opening under the rights, saving a new
// goods, renaming after a pick, deleting, loading by code, the key box through
// each event, and the four mended faults (the key box after a load by code, one
// goods per code, goods on live load lines, apostrophes), each checked in SQL.
#include "goodswindows.h"
#include "core/elsewhere.h"

namespace {

using GoodsWindow = GoodsWindows;

const QString kSaved = QStringLiteral("Kayıt İşlemi Tamamlandı");
const QString kQuestion = QStringLiteral("Belirtilen Kayıt Silinecek. Devam Edilsin mi?");
const QString kDeleted = QStringLiteral("Silme İşlemi Tamamlandı.");
const QString kNotFound = QStringLiteral("Kayıt Bulunamadı.");

// Full rights and read-only: what can be pressed, and that "Liste", Enter in the
// code box and "Çıkış" work either way.
TEST_F(GoodsWindow, OpensEmptyAtTheCornerAndReadOnlyKeepsListEnterAndExit) {
    struct Case {
        const char* name;
        int write;
        bool writingEnabled;
    };
    for (const Case& k : {Case{"full rights", 1, true}, Case{"read only", 0, false}}) {
        SCOPED_TRACE(k.name);
        MALTANIM* w = openGoods(1, k.write);
        ASSERT_NE(w, nullptr);
        if (goodsRows().isEmpty()) addGoods("10001", "Tekstil", "TEKSTİL", "KG");
        EXPECT_EQ(w->caption(), "Mal Tanımları");
        EXPECT_EQ(w->formLeftTwips(), 0);
        EXPECT_EQ(w->formTopTwips(), 0);
        EXPECT_EQ(boxes(w), QStringList({"", "", "", ""}));
        EXPECT_EQ(w->MalKod->text(), "");
        EXPECT_FALSE(w->MalKod->isVisible());
        EXPECT_EQ(w->BtnKyt->isEnabled(), k.writingEnabled);
        EXPECT_EQ(w->BtnSil->isEnabled(), k.writingEnabled);
        EXPECT_EQ(w->BtnYeni->isEnabled(), k.writingEnabled);
        EXPECT_TRUE(w->Command4->isEnabled());
        EXPECT_TRUE(w->StyleButon1->isEnabled());

        loadByCode(w, "10001");
        EXPECT_EQ(boxes(w), QStringList({"10001", "Tekstil", "TEKSTİL", "KG"}));

        keys::click(w->Command4);
        keys::settle();
        MALLIST* p = ui::forms().find<MALLIST>();
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->isVisible());
        EXPECT_EQ(p->TxtFrm->text(), "MLT");
        p->unload();

        keys::click(w->StyleButon1);
        keys::settle();
        EXPECT_FALSE(ui::forms().isLoaded<MALTANIM>());
        EXPECT_TRUE(messages.texts().isEmpty());
    }
}

// The code, description and group boxes select their text on focus; the unit box does not.
TEST_F(GoodsWindow, ThreeBoxesSelectTheirTextOnFocus) {
    addGoods("80001", "Çay", "GIDA", "KG");
    MALTANIM* w = openGoods();
    loadByCode(w, "80001");
    keys::focus(w->TxtMalBilg);
    EXPECT_EQ(w->TxtMalBilg->textCursor().selectedText(), "Çay");
    keys::focus(w->TxtGrub);
    EXPECT_EQ(w->TxtGrub->selectedText(), "GIDA");
    keys::focus(w->TxtBrm);
    EXPECT_EQ(w->TxtBrm->selectedText(), "");
    keys::focus(w->TxtMalKod);
    EXPECT_EQ(w->TxtMalKod->selectedText(), "80001");
}

TEST_F(GoodsWindow, ANewGoodsIsSavedAndFurtherSavesOverwriteIt) {
    MALTANIM* w = openGoods();
    keys::focus(w->TxtMalKod);
    keys::type("10001ABCDEF");   // eleven characters: the last cannot be typed
    keys::focus(w->TxtMalBilg);
    keys::type("Tekstil");
    keys::press(Qt::Key_Return);   // the description spans lines
    keys::type("koli");
    keys::focus(w->TxtGrub);
    keys::type("TEKSTİL");
    keys::focus(w->TxtBrm);
    keys::type("KGTONLU");   // six characters at most
    keys::click(w->BtnKyt);
    EXPECT_EQ(goodsRows(), QStringList{"10001ABCDE|Tekstil\nkoli|TEKSTİL|KGTONL"});
    EXPECT_EQ(w->MalKod->text(), "10001ABCDE");

    keys::retype(w->TxtGrub, "GİYİM");
    keys::click(w->BtnKyt);
    EXPECT_EQ(goodsRows(), QStringList{"10001ABCDE|Tekstil\nkoli|GİYİM|KGTONL"});
    EXPECT_EQ(messages.texts(), QStringList({kSaved, kSaved}));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GoodsWindow, ABlankCodeIsAskedForAndNothingIsSaved) {
    MALTANIM* w = openGoods();
    keys::focus(w->TxtMalBilg);
    keys::type("kodsuz");
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Lütfen Mal Kodu Giriniz."});
    EXPECT_EQ(keys::focused(), w->TxtMalKod);
    EXPECT_TRUE(goodsRows().isEmpty());
}

TEST_F(GoodsWindow, AfterAPickAChangedCodeRenamesThePickedGoods) {
    addGoods("20001", "Cam", "CAM", "KG");
    addGoods("20002", "Demir", "METAL", "TON");
    MALTANIM* w = openGoods();
    keys::click(w->Command4);
    keys::settle();
    pickByEnter(ui::forms().find<MALLIST>(), "20002");
    EXPECT_EQ(boxes(w), QStringList({"20002", "Demir", "METAL", "TON"}));
    EXPECT_EQ(w->MalKod->text(), "20002");

    keys::retype(w->TxtMalKod, "20003");
    keys::retype(w->TxtMalBilg, "Demir çubuk");
    keys::click(w->BtnKyt);
    EXPECT_EQ(goodsRows(), QStringList({"20001|Cam|CAM|KG", "20003|Demir çubuk|METAL|TON"}));
    EXPECT_EQ(w->MalKod->text(), "20003");
    EXPECT_EQ(messages.texts(), QStringList{kSaved});
}

// "Sil": the question first; No changes nothing, Yes with nothing picked or
// saved finds nothing, Yes on a goods deletes it and empties every box.
TEST_F(GoodsWindow, DeleteAsksFirstAndNeedsAGoodsOnScreen) {
    struct Case {
        const char* name;
        bool load;
        ui::Answer answer;
        QStringList said;
        QStringList rowsAfter;
        QStringList boxesAfter;
    };
    const QList<Case> cases = {
        {"answered No", true, ui::Answer::No, {kQuestion}, {"30001|Kum|İNŞAAT|TON"}, {"30001", "Kum", "İNŞAAT", "TON"}},
        {"nothing on screen", false, ui::Answer::Yes, {kQuestion, kNotFound}, {"30001|Kum|İNŞAAT|TON"},
         {"30001", "", "", ""}},
        {"answered Yes", true, ui::Answer::Yes, {kQuestion, kDeleted}, {}, {"", "", "", ""}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c().execute(QStringLiteral("DELETE FROM Mal_Tanim_Yd"));
        addGoods("30001", "Kum", "İNŞAAT", "TON");
        MALTANIM* w = openGoods();
        if (k.load) loadByCode(w, "30001");
        else keys::retype(w->TxtMalKod, "30001");
        messages.clear();
        messages.answer(k.answer);
        keys::click(w->BtnSil);
        keys::settle();
        EXPECT_EQ(messages.texts(), k.said);
        EXPECT_EQ(goodsRows(), k.rowsAfter);
        EXPECT_EQ(boxes(w), k.boxesAfter);
        // A code typed and not saved: closing asks, "Evet".
        if (w->hasUnsavedEdits()) messages.answer(ui::Answer::Yes);
        w->unload();
    }
}

// Enter in the code box: an empty box empties the values, an unknown code
// changes nothing and says nothing, a goods without group and unit shows them
// empty, and a goods found becomes the one on screen; the focus moves on.
TEST_F(GoodsWindow, EnterInTheCodeBoxLoadsTheGoodsOfThatCode) {
    addGoods("40001", "Un", "GIDA", "ÇUVAL");
    c().execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES ('40002', 'Şeker')"));
    MALTANIM* w = openGoods();
    struct Case {
        QString code;
        QStringList boxesAfter;
        QString keyAfter;
    };
    const QList<Case> cases = {
        {"40001", {"40001", "Un", "GIDA", "ÇUVAL"}, "40001"},
        {"49999", {"49999", "Un", "GIDA", "ÇUVAL"}, "40001"},
        {"40002", {"40002", "Şeker", "", ""}, "40002"},
        {"", {"", "", "", ""}, "40002"},
        {"40001", {"40001", "Un", "GIDA", "ÇUVAL"}, "40001"},
    };
    for (const Case& k : cases) {
        loadByCode(w, k.code);
        EXPECT_EQ(boxes(w), k.boxesAfter) << k.code.toStdString();
        EXPECT_EQ(w->MalKod->text(), k.keyAfter) << k.code.toStdString();
    }
    EXPECT_EQ(keys::focused(), w->TxtMalBilg) << "Enter moves on to the description";
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// The key box after each event, the load by code included: a load that finds a
// goods makes it the one that "Kaydet" and "Sil" act on.
TEST_F(GoodsWindow, TheKeyBoxFollowsEveryEvent) {
    addGoods("50001", "Bir");
    addGoods("50002", "İki");
    MALTANIM* w = openGoods();
    struct Step {
        const char* event;
        std::function<void()> act;
        QString key;
    };
    const QList<Step> steps = {
        {"opened with full rights", [] {}, ""},
        {"a new goods saved", [&] { keys::retype(w->TxtMalKod, "50003"); keys::click(w->BtnKyt); }, "50003"},
        {"Yeni", [&] { keys::click(w->BtnYeni); }, ""},
        {"loaded by code", [&] { loadByCode(w, "50001"); }, "50001"},
        {"an unknown code", [&] { loadByCode(w, "5999"); }, "50001"},
        {"picked", [&] {
             keys::click(w->Command4);
             keys::settle();
             pickByClick(ui::forms().find<MALLIST>(), "50002");
         }, "50002"},
        {"saved with its code", [&] { keys::click(w->BtnKyt); }, "50002"},
        {"Sil carried out", [&] {
             messages.answer(ui::Answer::Yes);
             keys::click(w->BtnSil);
         }, ""},
    };
    for (const Step& s : steps) {
        s.act();
        keys::settle();
        EXPECT_EQ(w->MalKod->text(), s.key) << s.event;
    }
    EXPECT_EQ(goodsRows(), QStringList({"50001|Bir||", "50003|||"}));
    EXPECT_TRUE(errors.isEmpty());
}

// Mended: a load by code sets the key box, so "Kaydet" rewrites the goods on
// screen, never the one saved or picked before, nor a second row of its code.
TEST_F(GoodsWindow, ASaveAfterALoadByCodeRewritesTheGoodsOnScreen) {
    addGoods("60001", "Elma");
    addGoods("60002", "Armut");
    MALTANIM* w = openGoods();
    // After "Yeni": a load, a change, a save.
    loadByCode(w, "60001");
    keys::retype(w->TxtMalBilg, "Yeşil elma");
    keys::click(w->BtnKyt);
    // After a save of another goods.
    keys::click(w->BtnYeni);
    keys::retype(w->TxtMalKod, "60003");
    keys::retype(w->TxtMalBilg, "Kiraz");
    keys::click(w->BtnKyt);
    loadByCode(w, "60002");
    keys::retype(w->TxtMalBilg, "Ankara armudu");
    keys::click(w->BtnKyt);
    EXPECT_EQ(goodsRows(), QStringList({"60001|Yeşil elma||", "60002|Ankara armudu||", "60003|Kiraz||"}));
    EXPECT_EQ(messages.texts(), QStringList({kSaved, kSaved, kSaved}));
}

// Mended: one goods per code, letter case ignored; the refusal goes to the
// error reporter (3022), nothing is written, and the key box still names the
// goods on screen.
TEST_F(GoodsWindow, ASecondGoodsWithTheSameCodeIsRefused) {
    addGoods("İPLİK", "İplik");
    addGoods("KUMAŞ", "Kumaş");
    MALTANIM* w = openGoods();
    struct Case {
        const char* name;
        QString load;   // the goods on screen first ("" after Yeni)
        QString code;
    };
    const QList<Case> cases = {
        {"a new goods with a taken code", "", "iplik"},
        {"a rename onto another goods", "KUMAŞ", "İplik"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The refused goods before is still typed: "Yeni" asks, "Evet".
        if (w->hasUnsavedEdits()) messages.answer(ui::Answer::Yes);
        keys::click(w->BtnYeni);
        if (!k.load.isEmpty()) loadByCode(w, k.load);
        keys::retype(w->TxtMalKod, k.code);
        keys::retype(w->TxtMalBilg, "ikinci");
        keys::click(w->BtnKyt);
        keys::settle();
        EXPECT_EQ(goodsRows(), QStringList({"İPLİK|İplik||", "KUMAŞ|Kumaş||"}));
        EXPECT_EQ(w->MalKod->text(), k.load);
    }
    EXPECT_EQ(reportedNumbers(), QList<int>({err::DuplicateKey, err::DuplicateKey}));
    EXPECT_EQ(messages.texts(), QStringList{ui::Form::NewRecordQuestion});
}

// Mended: a goods that live load lines carry is neither deleted nor renamed;
// lines under a deleted header do not hold a goods, nor does nothing.
TEST_F(GoodsWindow, GoodsOnLiveLoadLinesKeepTheirRowAndCode) {
    addGoods("ELMA1", "Elma");
    addGoods("ARMUT", "Armut");
    addGoods("KIRAZ", "Kiraz");
    loadLine("ELMA1", true);
    loadLine("ELMA1", false);
    loadLine("ARMUT", false);
    MALTANIM* w = openGoods();
    const QString cannotDelete = QStringLiteral("Bu Mala Sevkiyat verisi işlenmiş.Silinemez.");
    const QString cannotRename = QStringLiteral("Bu Mala Sevkiyat verisi işlenmiş.Mal Kodu Değiştirilemez.");
    struct Case {
        const char* name;
        QString code;
        QString renameTo;   // empty: "Sil" answered Yes
        QStringList said;
        QStringList rowsAfter;
    };
    const QList<Case> cases = {
        {"delete, live line", "ELMA1", "", {kQuestion, cannotDelete}, {"ELMA1|Elma||", "ARMUT|Armut||", "KIRAZ|Kiraz||"}},
        {"rename, live line", "ELMA1", "ELMA2", {cannotRename}, {"ELMA1|Elma||", "ARMUT|Armut||", "KIRAZ|Kiraz||"}},
        {"new text, same code, live line", "ELMA1", "elma1", {kSaved}, {"elma1|Elma||", "ARMUT|Armut||", "KIRAZ|Kiraz||"}},
        {"delete, deleted header only", "ARMUT", "", {kQuestion, kDeleted}, {"elma1|Elma||", "KIRAZ|Kiraz||"}},
        {"rename, unused", "KIRAZ", "VİŞNE", {kSaved}, {"elma1|Elma||", "VİŞNE|Kiraz||"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        messages.clear();
        loadByCode(w, k.code);
        if (k.renameTo.isEmpty()) {
            messages.answer(ui::Answer::Yes);
            keys::click(w->BtnSil);
        } else {
            keys::retype(w->TxtMalKod, k.renameTo);
            keys::click(w->BtnKyt);
        }
        keys::settle();
        EXPECT_EQ(messages.texts(), k.said);
        EXPECT_EQ(goodsRows(), k.rowsAfter);
    }
    EXPECT_TRUE(errors.isEmpty());
    // A refused delete leaves the goods on screen.
    loadByCode(w, "ELMA1");
    messages.answer(ui::Answer::Yes);
    keys::click(w->BtnSil);
    EXPECT_EQ(boxes(w), QStringList({"ELMA1", "Elma", "", ""}));
    EXPECT_EQ(w->MalKod->text(), "elma1") << "the key box holds the code as stored";
    // Lines under a deleted header stand for what an earlier build left; the
    // program removes a deleted shipment's lines, and the ledger check at the
    // end holds it to that.
    c().execute("DELETE FROM Sefer_H_Yd WHERE Kayit_No NOT IN (SELECT Kayit_No FROM Kayit WHERE Sil = 0)");
}

// Mended: codes reach SQL bound, so an apostrophe is saved, loaded and deleted
// like any character.
TEST_F(GoodsWindow, AnApostropheInACodeIsData) {
    MALTANIM* w = openGoods();
    keys::retype(w->TxtMalKod, "O'NE");
    keys::retype(w->TxtMalBilg, "Ali'nin malı");
    keys::click(w->BtnKyt);
    keys::click(w->BtnYeni);
    loadByCode(w, "O'NE");
    EXPECT_EQ(boxes(w), QStringList({"O'NE", "Ali'nin malı", "", ""}));
    keys::retype(w->TxtMalKod, "O'NEİL");
    keys::click(w->BtnKyt);
    EXPECT_EQ(goodsRows(), QStringList{"O'NEİL|Ali'nin malı||"});
    messages.answer(ui::Answer::Yes);
    keys::click(w->BtnSil);
    EXPECT_TRUE(goodsRows().isEmpty());
    EXPECT_EQ(messages.texts(), QStringList({kSaved, kSaved, kQuestion, kDeleted}));
    EXPECT_TRUE(errors.isEmpty());
}

// A goods deleted by another workstation meanwhile: the save is refused with
// the message that says so, writes nothing and the boxes keep their texts.
TEST_F(GoodsWindow, ASaveOverAGoodsDeletedMeanwhileIsReported) {
    addGoods("70001", "Tuz");
    MALTANIM* w = openGoods();
    loadByCode(w, "70001");
    c().execute(QStringLiteral("DELETE FROM Mal_Tanim_Yd"));
    keys::retype(w->TxtMalBilg, "Kaya tuzu");
    keys::click(w->BtnKyt);
    EXPECT_TRUE(reportedNumbers().isEmpty());
    EXPECT_TRUE(goodsRows().isEmpty());
    EXPECT_EQ(boxes(w), QStringList({"70001", "Kaya tuzu", "", ""}));
    EXPECT_EQ(messages.texts(),
              QStringList{core::deletedElsewhere("Bu Kayıt", core::Undone::Save, core::enterAnew())});
}

}  // namespace

namespace {

// Enter moves to the next field: a new code typed with Enter, then the
// description, each stays in its own box; the code's Enter still loads.
TEST_F(GoodsWindow, EnterMovesOnSoTypedValuesStayInTheirBoxes) {
    MALTANIM* w = openGoods();
    ASSERT_NE(w, nullptr);
    keys::focus(w->TxtMalKod);
    keys::type("TKS01");
    keys::press(Qt::Key_Return);
    keys::type("Tekst");
    keys::settle();
    EXPECT_EQ(w->TxtMalKod->text(), "TKS01");
    EXPECT_EQ(w->TxtMalBilg->text(), "Tekst");
    keys::focus(w->TxtGrub);
    keys::type("TEKSTİL");
    keys::press(Qt::Key_Return);
    keys::type("KG");
    keys::settle();
    EXPECT_EQ(w->TxtGrub->text(), "TEKSTİL");
    EXPECT_EQ(w->TxtBrm->text(), "KG");
    EXPECT_TRUE(errors.isEmpty());
}

}  // namespace
