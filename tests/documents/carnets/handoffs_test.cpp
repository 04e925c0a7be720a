// The shipment window's hand-offs, driven as a person: a stored shipment
// loaded by its number, a load line clicked, "CMR" pressed or the chooser's
// "Avis" sent, the rights questions answered, then the CMR and AVIS windows
// read as the user sees them. Also the mended faults: a window that showed a
// stored record gets a new one, read-only rights store nothing, names with an
// apostrophe reach their cards.
#include "documents/carnets/AVIS.h"
#include "documents/cmr/CMR.h"
#include "session/ADMINONAYI.h"
#include "shipmentpapers.h"

namespace {

using namespace papers;
using shipmentdata::kCarnet;
using shipmentdata::kPlate;

class Handoffs : public ShipmentPapers {
protected:
    // A load line clicked in the goods grid (1 = first).
    static void pick(SEFERTANIM* w, int row) { clickRow(w->GRID1, row, g1::Goods); }
    void pressCmr(SEFERTANIM* w) {
        messages.clear();
        keys::click(w->StyleButon3);
        keys::settle();
    }
    static QStringList cmrBoxes(const CMR* m) {
        return {m->TxtGndAdr->text(), m->TxtYukYeri->text(), m->TxtAlcAdr->text(), m->TxtBosYeri->text(),
                m->TxtKrn->text(),    m->CmbGndAd->text(),   m->CmbAlcAd->text(),  m->TxtGndIl->text(),
                m->TxtAlcIl->text(),  m->TxtGndUlke->text(), m->TxtAlcUlke->text(), m->CmbPlk->text(),
                m->TxtAgr->text(),    m->DtDTrh->value().toString(Qt::ISODate)};
    }
    static QStringList avisBoxes(const AVIS* a) {
        return {a->TxtAbl->text(), a->TxtZl->text(),  a->CmbFrm->text(), a->CmbTo->text(),
                a->DtDatum->value().toString(Qt::ISODate), a->TxtBrt->text(), a->CmbPlk->text(),
                a->TxtWr->text(),  a->TxtStd->text()};
    }
};

TEST_F(Handoffs, CmrWithoutASelectedLineAsksNoRights) {
    prepare();   // no row for "CMR": a rights check would ask for approval
    SEFERTANIM* w = onScreen({line()});
    ASSERT_NE(w, nullptr);
    pressCmr(w);
    EXPECT_EQ(messages.texts(), QStringList{"Lütfen Önce bir yükleme işlemi seçiniz."});
    EXPECT_EQ(ui::forms().find<CMR>(), nullptr);
    EXPECT_EQ(ui::forms().find<ADMINONAYI>(), nullptr);
}

// Answers 0, 1 and 2 of the rights check on "CMR".
TEST_F(Handoffs, CmrOpensByTheRightsAnswer) {
    prepare({{QStringLiteral("CMR"), 0, 0}});
    SEFERTANIM* w = onScreen({line()});
    ASSERT_NE(w, nullptr);
    pick(w, 1);
    struct Case {
        int read, write;
        QStringList said;
        bool opens, writes;
    } cases[] = {
        {0, 0, {"Bu modüle Giriş Yetkiniz Yoktur."}, false, false},
        {1, 1, {}, true, true},
        {1, 0, {}, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.read * 10 + k.write);
        ui::forms().unload<CMR>();
        setRight(QStringLiteral("CMR"), k.read, k.write);
        pressCmr(w);
        EXPECT_EQ(messages.texts(), k.said);
        CMR* m = ui::forms().find<CMR>();
        ASSERT_EQ(m != nullptr, k.opens);
        if (!m) continue;
        EXPECT_EQ(m->CmbGndAd->text(), "GÖNDEREN A.Ş.");
        EXPECT_EQ(m->BtnKyt->isEnabled(), k.writes);
        EXPECT_EQ(m->BtnSil->isEnabled(), k.writes);
        EXPECT_TRUE(m->BtnYeni->isEnabled());
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Answer 3: No opens nothing and fills nothing; Yes hands "CMR" to the approval.
TEST_F(Handoffs, CmrNeedingApproval) {
    prepare();
    SEFERTANIM* w = onScreen({line()});
    ASSERT_NE(w, nullptr);
    pick(w, 1);
    messages.answer(ui::Answer::No);
    pressCmr(w);
    EXPECT_EQ(messages.texts(), QStringList{"İşlem Yönetici Onayı Gerektiriyor. Devam Edilsin mi?"});
    EXPECT_EQ(ui::forms().find<CMR>(), nullptr);
    EXPECT_EQ(ui::forms().find<ADMINONAYI>(), nullptr);

    messages.answer(ui::Answer::Yes);
    pressCmr(w);
    EXPECT_EQ(ui::forms().find<CMR>(), nullptr);
    ADMINONAYI* approval = ui::forms().find<ADMINONAYI>();
    ASSERT_NE(approval, nullptr);
    EXPECT_EQ(approval->TxtFrm->text(), "CMR");
}

// The fourteen boxes: the account addresses, a chosen delivery address in place
// of the account's, a loading address "0" keeping the account's; a receiver's
// name that begins another card's full title is not completed.
TEST_F(Handoffs, TheCmrBoxesAfterTheHandOff) {
    prepare({{QStringLiteral("CMR"), 1, 1}});
    SEFERTANIM* w = onScreen({line({}, {}, "0", "8"), line({}, {}, "7", "0")});
    ASSERT_NE(w, nullptr);
    pick(w, 1);
    const QString weight = w->TxtMktrKg->text();
    EXPECT_FALSE(weight.isEmpty());
    pressCmr(w);
    CMR* m = ui::forms().find<CMR>();
    ASSERT_NE(m, nullptr);
    const QString day = kDay.toString(Qt::ISODate);
    EXPECT_EQ(cmrBoxes(m), (QStringList{"Büyükdere Cad. 1", "Büyükdere Cad. 1", "Hafenstr. 4", "Lager 3 Köln", kCarnet,
                                        "GÖNDEREN A.Ş.", "ALICI GMBH", "İSTANBUL", "KÖLN", "TÜRKİYE", "ALMANYA", kPlate,
                                        weight, day}));
    EXPECT_TRUE(m->TxtNo->text().isEmpty());

    // The second line into the window still open: the chosen loading address wins.
    pick(w, 2);
    pressCmr(w);
    EXPECT_EQ(cmrBoxes(m), (QStringList{"Büyükdere Cad. 1", "Depo 1 Tuzla", "Hafenstr. 4", "Hafenstr. 4", kCarnet,
                                        "GÖNDEREN A.Ş.", "ALICI GMBH", "İSTANBUL", "KÖLN", "TÜRKİYE", "ALMANYA", kPlate,
                                        weight, day}));

    // A sender typed by hand: no card, so the address boxes stay as they were.
    m->TxtGndAdr->setText(QStringLiteral("elle yazılan adres"));
    m->TxtYukYeri->setText(QStringLiteral("elle yazılan yer"));
    pick(w, 1);
    w->CmbGon->setText(QStringLiteral("KAYITSIZ FİRMA"));
    pressCmr(w);
    EXPECT_EQ(m->TxtGndAdr->text(), "elle yazılan adres");
    EXPECT_EQ(m->TxtYukYeri->text(), "elle yazılan yer");
    EXPECT_EQ(m->CmbGndAd->text(), "KAYITSIZ FİRMA");
    EXPECT_EQ(m->TxtBosYeri->text(), "Lager 3 Köln");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Mended: the CMR window showed a stored note; the hand-off starts a new one,
// so "Kayıt" adds a note and the stored one keeps its shipment.
TEST_F(Handoffs, AHandOffNeverOverwritesTheStoredCmrNote) {
    prepare({{QStringLiteral("CMR"), 1, 1}});
    SEFERTANIM* w = onScreenWithTwoReceivers();
    ASSERT_NE(w, nullptr);
    pick(w, 1);
    pressCmr(w);
    CMR* m = ui::forms().find<CMR>();
    ASSERT_NE(m, nullptr);
    keys::click(m->BtnKyt);
    keys::settle();
    const QString firstId = m->TxtNo->text();
    ASSERT_FALSE(firstId.isEmpty());

    pick(w, 2);
    pressCmr(w);
    EXPECT_TRUE(m->TxtNo->text().isEmpty());
    EXPECT_EQ(m->CmbAlcAd->text(), "DİĞER ALICI");
    keys::click(m->BtnKyt);
    keys::settle();
    EXPECT_EQ(rowsOf("SELECT ID, Alc_Ad FROM CMR ORDER BY ID"),
              (QStringList{firstId + "|ALICI GMBH", m->TxtNo->text() + "|DİĞER ALICI"}));
}

// Mended: read-only rights show and fill the note, and "Kayıt" stores nothing.
TEST_F(Handoffs, AReadOnlyCmrIsFilledButStoresNothing) {
    prepare({{QStringLiteral("CMR"), 1, 0}});
    SEFERTANIM* w = onScreen({line()});
    ASSERT_NE(w, nullptr);
    pick(w, 1);
    pressCmr(w);
    CMR* m = ui::forms().find<CMR>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->CmbAlcAd->text(), "ALICI GMBH");
    const QStringList before = contentsOf(c());
    keys::click(m->BtnKyt);
    m->BtnKyt->press();
    keys::settle();
    EXPECT_EQ(contentsOf(c()), before);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Mended: an apostrophe in a title is a character: the card's address arrives
// and every other box is written.
TEST_F(Handoffs, ANameWithAnApostropheFindsItsCard) {
    prepare({{QStringLiteral("CMR"), 1, 1}, {QStringLiteral("AVIS"), 1, 1}});
    c().execute("INSERT INTO Hesaplar (MID1, UNVAN, TAMUNVAN, Adres, Ana_Hs, Grupkod, Sil) "
                "VALUES ('A8', 'O''NEIL LTD', 'O''NEIL LİMİTED', 'Dock 5 Dublin', 120, '01', 0)");
    QStringList l = line({}, {}, "0", "0");
    l[g1::Sender] = QStringLiteral("O'NEIL LTD");
    SEFERTANIM* w = onScreen({l});
    ASSERT_NE(w, nullptr);
    pick(w, 1);
    pressCmr(w);
    CMR* m = ui::forms().find<CMR>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->TxtGndAdr->text(), "Dock 5 Dublin");
    EXPECT_EQ(m->CmbGndAd->text(), "O'NEIL LTD");
    EXPECT_EQ(m->CmbPlk->text(), kPlate);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// "Avis" of the chooser on a fresh AVIS window with full rights: the nine boxes
// written and kept after the Enter the opener posts.
TEST_F(Handoffs, AvisFromTheChooserKeepsItsPrefilledValues) {
    prepare({{QStringLiteral("AVIS"), 1, 1}});
    SEFERTANIM* w = onScreen({line("KAPIKULE", "KÖLN GÜMRÜK", "7", "8")});
    ASSERT_NE(w, nullptr);
    pick(w, 1);
    sendNotice(w, &RPR::OpAvis);
    AVIS* a = ui::forms().find<AVIS>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(keys::focusedName(), "CmbFrm");
    EXPECT_EQ(avisBoxes(a), (QStringList{"Lager 3 Köln", "KAPIKULE Kapıkule Gümrüğü", "GÖNDEREN A.Ş.", "ALICI GMBH",
                                         kDay.toString(Qt::ISODate), w->TxtTpKg->text().trimmed(), kPlate,
                                         w->TxtTpTtr->text().trimmed(), "İSTANBUL"}));
    EXPECT_FALSE(w->TxtTpTtr->text().trimmed().isEmpty());
    EXPECT_TRUE(a->BtnKyt->isEnabled());
    EXPECT_TRUE(a->TxtKyt->text().isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The line's sender is branch A7 of "ORTAK LTD": handed to the AVIS window,
// its print names A7 (title and address), not A6, the first card of the
// title. The title typed anew into the sender box names no card: the print
// is refused naming both codes.
TEST_F(Handoffs, TheAvisPrintNamesTheCardTheShipmentHeld) {
    prepare({{QStringLiteral("AVIS"), 1, 1}});
    serveTemplate(QStringLiteral("AVISYD"));
    twoBranches();
    SEFERTANIM* w = onScreenSentByA7();
    ASSERT_NE(w, nullptr);
    pick(w, 1);
    sendNotice(w, &RPR::OpAvis);
    AVIS* a = ui::forms().find<AVIS>();
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->CmbFrm->text(), QStringLiteral("ORTAK LTD"));
    keys::click(a->StyleButon1);
    keys::settle();
    ASSERT_EQ(opened.size(), 1) << errors.join('\n').toStdString();
    EXPECT_EQ(text(lastOutput(), "D22"), QStringLiteral("ORTAK LİMİTED İZMİR\nKordon 7"));

    keys::retype(a->CmbFrm, QStringLiteral("ORTAK LTD"));
    messages.clear();
    keys::click(a->StyleButon1);
    keys::settle();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("\"ORTAK LTD\" Ünvanlı Birden Fazla Cari Hesap Var (120.01.006, 120.01.007). "
                                         "Lütfen Cari Hesabı Listeden Seçiniz. (GÖNDEREN)")});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// With no load line in the editor: empty parties, a customs text of one blank,
// the header and totals as shown; the unloading address box as it was.
TEST_F(Handoffs, AvisWithoutALoadLineInTheEditor) {
    prepare({{QStringLiteral("AVIS"), 1, 1}});
    SEFERTANIM* w = onScreen({line("KAPIKULE", {}, "0", "8")});
    ASSERT_NE(w, nullptr);
    sendNotice(w, &RPR::OpAvis);
    AVIS* a = ui::forms().find<AVIS>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(avisBoxes(a), (QStringList{"", " ", "", "", kDay.toString(Qt::ISODate), w->TxtTpKg->text().trimmed(),
                                         kPlate, w->TxtTpTtr->text().trimmed(), ""}));
}

// The rights of "AVIS": 0 refuses, No to the approval opens nothing, read-only
// fills a window whose "Kayıt" and "Sil" store nothing.
TEST_F(Handoffs, AvisByTheRightsAnswer) {
    prepare();
    SEFERTANIM* w = onScreen({line()});
    ASSERT_NE(w, nullptr);
    pick(w, 1);
    messages.answer(ui::Answer::No);
    sendNotice(w, &RPR::OpAvis);
    EXPECT_EQ(messages.texts(), QStringList{"İşlem Yönetici Onayı Gerektiriyor. Devam Edilsin mi?"});
    EXPECT_EQ(ui::forms().find<AVIS>(), nullptr);

    setRight(QStringLiteral("AVIS"), 0, 0);
    messages.clear();
    sendNotice(w, &RPR::OpAvis);
    EXPECT_EQ(messages.texts(), QStringList{"Bu modüle Giriş Yetkiniz Yoktur."});
    EXPECT_EQ(ui::forms().find<AVIS>(), nullptr);

    setRight(QStringLiteral("AVIS"), 1, 0);
    messages.clear();
    sendNotice(w, &RPR::OpAvis);
    AVIS* a = ui::forms().find<AVIS>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->CmbFrm->text(), "GÖNDEREN A.Ş.");
    EXPECT_FALSE(a->BtnKyt->isEnabled());
    EXPECT_FALSE(a->BtnSil->isEnabled());
    const QStringList before = contentsOf(c());
    a->BtnKyt->press();
    keys::settle();
    EXPECT_EQ(contentsOf(c()), before);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Mended: an AVIS window showing a stored notice starts a new one first.
TEST_F(Handoffs, AHandOffNeverOverwritesTheStoredAvisNotice) {
    prepare({{QStringLiteral("AVIS"), 1, 1}});
    SEFERTANIM* w = onScreen({line()});
    ASSERT_NE(w, nullptr);
    pick(w, 1);
    sendNotice(w, &RPR::OpAvis);
    AVIS* a = ui::forms().find<AVIS>();
    ASSERT_NE(a, nullptr);
    keys::click(a->BtnKyt);
    keys::settle();
    ASSERT_FALSE(a->TxtKyt->text().isEmpty());
    const QStringList stored = rowsOf("SELECT * FROM Avis");
    ASSERT_EQ(stored.size(), 1);
    // The person goes back into the notice: the opener's Enter lands on the sender.
    keys::focus(a->CmbFrm);

    w->CmbAl->setText(QStringLiteral("BAŞKA ALICI"));
    sendNotice(w, &RPR::OpAvis);
    EXPECT_TRUE(a->TxtKyt->text().isEmpty());
    EXPECT_EQ(a->CmbTo->text(), "BAŞKA ALICI");
    keys::click(a->BtnKyt);
    keys::settle();
    const QStringList after = rowsOf("SELECT * FROM Avis ORDER BY rowid");
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after[0], stored[0]);
}

}  // namespace

namespace {

using namespace papers;

const QString kNewQuestion =
    QStringLiteral("Değişiklikleri Kaydetmeden Yeni Kayıt İşlemi Yapıyorsunuz. Yeni Kayıt İşlemi Yapılsın mı?");

class KeptEdits : public ShipmentPapers {};

// Mended: "Hayır" to the new-record question of an edited stored note stops the
// hand-off; the note keeps the edit and its key, and "Kayıt" rewrites its own row.
TEST_F(KeptEdits, TheCmrNoteStaysAsEdited) {
    prepare({{QStringLiteral("CMR"), 1, 1}});
    SEFERTANIM* w = onScreenWithTwoReceivers();
    ASSERT_NE(w, nullptr);
    clickRow(w->GRID1, 1, g1::Goods);
    keys::click(w->StyleButon3);
    keys::settle();
    CMR* m = ui::forms().find<CMR>();
    ASSERT_NE(m, nullptr);
    keys::click(m->BtnKyt);
    keys::settle();
    const QString id = m->TxtNo->text();
    ASSERT_FALSE(id.isEmpty());
    keys::retype(m->TxtEk1, "DÜZELTİLDİ");
    const QStringList before = contentsOf(c());

    clickRow(w->GRID1, 2, g1::Goods);
    messages.clear();
    messages.answer(ui::Answer::No);
    keys::click(w->StyleButon3);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{kNewQuestion});
    EXPECT_EQ(m->TxtNo->text(), id);
    EXPECT_EQ(m->CmbAlcAd->text(), "ALICI GMBH");
    EXPECT_EQ(m->TxtEk1->text(), "DÜZELTİLDİ");
    EXPECT_EQ(contentsOf(c()), before);

    keys::click(m->BtnKyt);
    keys::settle();
    EXPECT_EQ(rowsOf("SELECT ID, Alc_Ad, Ek1 FROM CMR"), QStringList{id + "|ALICI GMBH|DÜZELTİLDİ"});
}

TEST_F(KeptEdits, TheAvisNoticeStaysAsEdited) {
    prepare({{QStringLiteral("AVIS"), 1, 1}});
    SEFERTANIM* w = onScreen({line()});
    ASSERT_NE(w, nullptr);
    clickRow(w->GRID1, 1, g1::Goods);
    sendNotice(w, &RPR::OpAvis);
    AVIS* a = ui::forms().find<AVIS>();
    ASSERT_NE(a, nullptr);
    keys::click(a->BtnKyt);
    keys::settle();
    const QString id = a->TxtKyt->text();
    ASSERT_FALSE(id.isEmpty());
    keys::retype(a->TxtStd, "DÜZELTİLDİ");
    const QStringList before = contentsOf(c());

    w->CmbAl->setText(QStringLiteral("BAŞKA ALICI"));
    messages.clear();
    messages.answer(ui::Answer::No);
    sendNotice(w, &RPR::OpAvis);
    EXPECT_EQ(messages.texts(), QStringList{kNewQuestion});
    EXPECT_EQ(a->TxtKyt->text(), id);
    EXPECT_EQ(a->CmbTo->text(), "ALICI GMBH");
    EXPECT_EQ(a->TxtStd->text(), "DÜZELTİLDİ");
    EXPECT_EQ(contentsOf(c()), before);
}

}  // namespace
