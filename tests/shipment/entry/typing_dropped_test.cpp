// "Sevkiyat Girişi" typed at a person's pace: what the clerk typed is not
// dropped unasked by a number loaded with Enter, by "Çıkış" or "Yeni Yük" — the dispatch
// date and the rates as the header's boxes, and a load line typed into the
// editor and not added; what the program itself wrote asks nothing.
#include <QDate>

#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "shipment/entry/SEFERTANIM.h"
#include "support/platform/keys.h"
#include "support/platform/typist.h"
#include "support/windows/shipments.h"
#include "support/windows/windowtest.h"

namespace droppedtyping {

class HumanTypingDropped : public WindowTest {
protected:
    HumanTypingDropped() {
        logIn();
        // A stored shipment 7: its line's vehicle, goods and driver on file.
        db().execute(QStringLiteral("INSERT OR IGNORE INTO Sofor_Yd (ID, Ad_Soyad, Sil) VALUES (31, 'MEHMET ÇELİK', 0)"));
        db().execute(QStringLiteral("INSERT OR IGNORE INTO Arac_Tanim_Yd (ID, Plaka, Sirket_Araci, Sil) "
                                    "VALUES (11, '06 FRM 1', 1, 0)"));
        db().execute(QStringLiteral("INSERT OR IGNORE INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi, Birim) "
                                    "VALUES ('20001', 'TEKSTİL', 'KG')"));
        shipment::store::LoadLine line = testshipments::billedLine(QStringLiteral("0001"), QDate(2009, 3, 2), 100);
        line.Sefer_No = 7;
        line.Sofor_Kod = 31;
        testshipments::writeLoadLine(db(), line);
    }
    ~HumanTypingDropped() override {
        messages.showBoxes(false).agreeToAll();
        if (auto* w = ui::forms().find<SEFERTANIM>()) w->UnsavedChanges = 0;
    }
    db::Connection& db() { return company(QStringLiteral("TEST")); }
};

// The dispatch date or a rate typed, then a shipment's number with Enter in
// "Sevk.No.": the window asks before it drops the typing; "Hayır" keeps it
// and loads nothing.
TEST_F(HumanTypingDropped, ADateOrRateTypedAsksBeforeANumberTypedLoadsAnother) {
    const struct {
        const char* name;
        QWidget* (*box)(SEFERTANIM*);
        const char* typed;
        QString (*shown)(SEFERTANIM*);
    } cases[] = {
        {"Sevk.Tarihi", [](SEFERTANIM* w) -> QWidget* { return w->DtIrs; }, "05.03.2009",
         [](SEFERTANIM* w) { return w->DtIrs->text(); }},
        {"USD", [](SEFERTANIM* w) -> QWidget* { return w->TxtDvz1Kur; }, "1,9999",
         [](SEFERTANIM* w) { return w->TxtDvz1Kur->text(); }},
        {"EURO", [](SEFERTANIM* w) -> QWidget* { return w->TxtDvz2Kur; }, "2,5",
         [](SEFERTANIM* w) { return w->TxtDvz2Kur->text(); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        SEFERTANIM* w = testshipments::openFromDashboard();
        ASSERT_NE(w, nullptr);
        messages.clear();
        messages.answer(ui::Answer::No);
        QWidget* box = k.box(w);
        keys::Typist t;
        t.focus(box).press(Qt::Key_A, Qt::ControlModifier).type(QString::fromUtf8(k.typed));
        t.focus(w->TxtSfrNo).type("7").press(Qt::Key_Return).run();
        EXPECT_EQ(messages.texts(), QStringList{SEFERTANIM::LoadQuestion});
        const QString typed = QString::fromUtf8(k.typed);
        EXPECT_TRUE(k.shown(w).startsWith(typed)) << k.shown(w).toStdString();
        EXPECT_EQ(w->SfrNo->text(), "");
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
}

// A load line typed into the editor (goods, quantity) and not added: "Çıkış"
// asks; "Hayır" keeps the window and the line as typed, "Evet" closes it.
TEST_F(HumanTypingDropped, ALoadLineTypedAndNotAddedAsksBeforeÇıkışDropsIt) {
    SEFERTANIM* w = testshipments::openFromDashboard();
    ASSERT_NE(w, nullptr);
    messages.clear();
    messages.answer(ui::Answer::No);
    keys::Typist t;
    t.focus(w->CmbMl).type("MOBİLYA").press(Qt::Key_Return).type("100").click(w->Command3).run();
    EXPECT_EQ(messages.texts(), QStringList{SEFERTANIM::CloseQuestion});
    ASSERT_TRUE(ui::forms().isLoaded<SEFERTANIM>());
    EXPECT_EQ(w->CmbMl->text(), "MOBİLYA");
    EXPECT_EQ(w->TxtMktr->text(), "100");

    messages.clear();
    messages.answer(ui::Answer::Yes);
    keys::Typist again;
    again.click(w->Command3).run();
    EXPECT_EQ(messages.texts(), QStringList{SEFERTANIM::CloseQuestion});
    EXPECT_FALSE(ui::forms().isLoaded<SEFERTANIM>());
}

// "Yeni Yük" over a load line typed and not added (sender, goods, quantity):
// it asks; "Hayır" keeps the line as typed, "Evet" empties the editor. An
// editor the clerk has not typed into empties unasked.
TEST_F(HumanTypingDropped, ALoadLineTypedAndNotAddedAsksBeforeYeniYükDropsIt) {
    SEFERTANIM* w = testshipments::openFromDashboard();
    ASSERT_NE(w, nullptr);
    messages.clear();
    keys::Typist untouched;
    untouched.click(w->Command6).run();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();

    messages.answer(ui::Answer::No);
    keys::Typist t;
    t.focus(w->CmbMl).type("MOBİLYA").press(Qt::Key_Return).type("100").click(w->Command6).run();
    EXPECT_EQ(messages.texts(), QStringList{SEFERTANIM::NewLineQuestion});
    EXPECT_EQ(w->CmbMl->text(), "MOBİLYA");
    EXPECT_EQ(w->TxtMktr->text(), "100");

    messages.clear();
    messages.answer(ui::Answer::Yes);
    keys::Typist again;
    again.click(w->Command6).run();
    EXPECT_EQ(messages.texts(), QStringList{SEFERTANIM::NewLineQuestion});
    EXPECT_EQ(w->CmbMl->text(), "");
    EXPECT_EQ(w->TxtMktr->text(), "");
    // Emptied, the editor holds nothing the close would ask about.
    messages.clear();
    keys::Typist close;
    close.click(w->Command3).run();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();
    EXPECT_FALSE(ui::forms().isLoaded<SEFERTANIM>());
}

// What the program wrote is no typing: a shipment loaded and its line picked
// into the editor (the header's date following the line) closes unasked, and
// a number loaded over an untouched window asks nothing.
TEST_F(HumanTypingDropped, ALoadedShipmentAndAPickedLineCloseUnasked) {
    SEFERTANIM* w = testshipments::openFromDashboard();
    ASSERT_NE(w, nullptr);
    messages.clear();
    keys::Typist t;
    t.focus(w->TxtSfrNo).type("7").press(Qt::Key_Return).run();
    ASSERT_EQ(w->SfrNo->text(), "7");
    keys::clickCell(w->GRID1, 0, 1);
    keys::settle();
    ASSERT_FALSE(w->CmbGon->text().isEmpty());
    keys::Typist close;
    close.click(w->Command3).run();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join('\n').toStdString();
    EXPECT_FALSE(ui::forms().isLoaded<SEFERTANIM>());
}

// A stored line picked into the editor and changed: "Yeni Yük" asks whether
// the change is dropped (not the line deleted); "Hayır" puts the clerk back
// in the box typed in, where the keys typed next land; "Evet" drops the
// change and the stored line stays as it was.
TEST_F(HumanTypingDropped, YeniYükOverAChangedPickedLineAsksToDropTheChangeAndNoKeepsTheCaret) {
    SEFERTANIM* w = testshipments::openFromDashboard();
    ASSERT_NE(w, nullptr);
    messages.clear();
    keys::Typist t;
    t.focus(w->TxtSfrNo).type("7").press(Qt::Key_Return).run();
    ASSERT_EQ(w->SfrNo->text(), "7");
    keys::clickCell(w->GRID1, 0, 1);
    keys::settle();
    const QString stored = w->TxtMktr->text();
    ASSERT_FALSE(stored.isEmpty());
    const auto storedLines = [this] {
        return db().scalar(QStringLiteral("SELECT group_concat(Miktar, '|') FROM Sefer_H_Yd WHERE Sefer_No = 7")).toString();
    };
    const QString before = storedLines();
    const QString row = w->GRID1->TextMatrix(1, 1);
    ASSERT_FALSE(row.isEmpty());
    messages.showBoxes();
    keys::Typist no;
    no.focus(w->TxtMktr).press(Qt::Key_End).type("5").click(w->Command6).press(Qt::Key_Escape).type("0").run();
    EXPECT_EQ(messages.texts(), QStringList{SEFERTANIM::LineChangeQuestion});
    EXPECT_TRUE(no.into().endsWith("message box=[Esc]|TxtMktr=0")) << no.into().toStdString();
    EXPECT_EQ(w->TxtMktr->text(), stored + "50");

    messages.clear();
    keys::Typist yes;
    yes.click(w->Command6).press(Qt::Key_Backtab, Qt::ShiftModifier).press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList{SEFERTANIM::LineChangeQuestion});
    EXPECT_EQ(w->TxtMktr->text(), "");
    EXPECT_EQ(w->GRID1->TextMatrix(1, 1), row) << "the line stays";
    EXPECT_EQ(storedLines(), before);
}

}  // namespace droppedtyping
