// Two workstations on one CMR note, desk B a process of its own under clerk
// 002: desk A loads a note and types; desk B loads the same note through the
// store as its window does and saves it (another plate, or unchanged) or
// deletes it; then desk A saves or deletes. A change of what the note shows is
// never saved over unseen; a note another desk deleted is stored anew, as the
// window always stored a note whose row was gone, and the clerk told so; an
// unchanged save at desk B refuses nothing, also on a note an earlier build
// stored with Nulls and blanks around its texts.
#include "cmrtest.h"
#include "core/basis.h"
#include "documents/cmr/store_standing.h"
#include "support/twodesks.h"
#include "support/windows/contents.h"

namespace cmrstore = documents::cmr::store;

// Desk B's note: the note of ID args[0] loaded as the CMR window loads it and,
// as args[1] says, saved with the plate "06 BB 2" ("plate"), saved as loaded
// ("unchanged"), or deleted ("delete").
DESK_B_ACTION(CmrNoteAtDeskB) {
    const qint64 id = args.at(0).toLongLong();
    const std::optional<cmrstore::LoadedNote> l = cmrstore::loadNote(b, id);
    if (!l) throw AppError(err::NoCurrentRecord, QStringLiteral("desk B found no note %1").arg(id));
    const QString what = args.at(1);
    if (what == QLatin1String("delete")) {
        if (!cmrstore::deleteNote(b, id, l->basis)) throw AppError(err::NoCurrentRecord, QStringLiteral("not deleted"));
        return;
    }
    // The boxes as the window hands them over: trimmed, but the terms and the total.
    cmrstore::CmrNote n = l->note;
    for (const cmrstore::TextColumn& t : cmrstore::textColumns())
        if (QLatin1String(t.name) != QLatin1String("Sts") && QLatin1String(t.name) != QLatin1String("TOPLAM"))
            n.*t.member = (n.*t.member).trimmed();
    if (what == QLatin1String("plate")) n.Plaka = QStringLiteral("06 BB 2");
    else if (what != QLatin1String("unchanged"))
        throw AppError(err::InvalidProcedureCall, QStringLiteral("desk B cannot %1").arg(what));
    cmrstore::saveNote(b, n, l->basis);
}

namespace {

class TwoDesks : public CmrTest {
protected:
    DeskBProcess deskB() { return DeskBProcess(folder.companyConnectionString(QStringLiteral("TEST"))); }
    qint64 aNote() {
        return addNote({{"No_", "41"}, {"Gond_Ad", "ANADOLU"}, {"Plaka", "34 AA 1"}, {"Yuk1", "KUMAŞ"},
                        {"Duz_Tarihi", "2009-03-04"}});
    }
    // Desk A: the window open on the note, the goods typed over.
    CMR* loadAndType(qint64 id) {
        CMR* w = open();
        if (w) loadAndType(w, id);
        return w;
    }
    void loadAndType(CMR* w, qint64 id) {
        messages.agreeToAll();   // the note on screen before, typed over, is dropped
        enterKey(w, QString::number(id));
        messages.clear();
        EXPECT_EQ(w->CmbPlk->text(), "34 AA 1");
        keys::retype(w->TxtYuk1, "İPLİK");
    }
    void press(ui::Button* b) {
        messages.clear();
        keys::click(b);
        keys::settle();
    }
    QString row(qint64 id) { return rowsOf("SELECT Plaka, Yuk1 FROM CMR WHERE ID = ?", {id}).value(0); }
};

class StillSaves : public TwoDesks {};

// Desk B sets the plate; desk A's save of the goods is refused naming the
// plate, nothing written, the goods typed stay on screen.
TEST_F(TwoDesks, ACmrNoteChangedElsewhereIsNotSavedOver) {
    const qint64 id = aNote();
    CMR* w = loadAndType(id);
    ASSERT_NE(w, nullptr);
    deskB().run("CmrNoteAtDeskB", "002", {QString::number(id), "plate"});
    const QStringList before = contentsOf(c());
    press(w->BtnKyt);
    EXPECT_EQ(messages.texts(), QStringList{"Bu Kayıt Başka Bir İş İstasyonunda Değiştirilmiş (Plaka No.). Kayıt "
                                            "Yapılmadı. Lütfen Kaydı Yeniden Açınız."});
    EXPECT_EQ(contentsOf(c()), before) << "desk A wrote over desk B";
    EXPECT_EQ(row(id), "06 BB 2|KUMAŞ");
    EXPECT_EQ(w->TxtYuk1->text(), "İPLİK") << "the clerk's typing stays on screen";
    EXPECT_EQ(w->CmbPlk->text(), "34 AA 1");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // Loaded again, the note shows desk B's plate and desk A's goods save.
    messages.agreeToAll();
    enterKey(w, QString::number(id));
    EXPECT_EQ(w->CmbPlk->text(), "06 BB 2");
    keys::retype(w->TxtYuk1, "İPLİK");
    press(w->BtnKyt);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
    EXPECT_EQ(row(id), "06 BB 2|İPLİK");
}

// Desk B deletes the note; desk A's save stores it as a new note, as the
// window stores a note whose row is gone, and says the note had been deleted.
TEST_F(TwoDesks, ACmrNoteDeletedElsewhereIsStoredAnewAndSaidSo) {
    const qint64 id = aNote();
    CMR* w = loadAndType(id);
    ASSERT_NE(w, nullptr);
    deskB().run("CmrNoteAtDeskB", "002", {QString::number(id), "delete"});
    press(w->BtnKyt);
    EXPECT_EQ(messages.texts(), QStringList{documents::StoredAnewMessage});
    ASSERT_EQ(notes(), 1);
    const qint64 anew = c().scalar("SELECT ID FROM CMR").toLongLong();
    EXPECT_NE(anew, id);
    EXPECT_EQ(w->TxtNo->text(), QString::number(anew));
    EXPECT_EQ(row(anew), "34 AA 1|İPLİK");
    // The window stands on the new note now: the next save rewrites it.
    keys::retype(w->TxtYuk1, "PAMUK");
    press(w->BtnKyt);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
    EXPECT_EQ(notes(), 1);
    EXPECT_EQ(row(anew), "34 AA 1|PAMUK");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// "Sil" over a note desk B changed deletes nothing and says so; over one desk
// B deleted it says the note was deleted, not that it deleted it.
TEST_F(TwoDesks, SilOverACmrNoteChangedOrDeletedElsewhere) {
    const struct {
        const char* deskBDoes;
        const char* message;
        int notesAfter;
    } cases[] = {{"plate",
                  "Bu Kayıt Başka Bir İş İstasyonunda Değiştirilmiş (Plaka No.). Silme İşlemi Yapılmadı. Lütfen Kaydı "
                  "Yeniden Açınız.",
                  1},
                 {"delete", "Bu Kayıt Başka Bir İş İstasyonunda Silinmiş. Silme İşlemi Yapılmadı.", 0}};
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.deskBDoes);
        c().execute("DELETE FROM CMR");
        const qint64 id = aNote();
        loadAndType(w, id);
        deskB().run("CmrNoteAtDeskB", "002", {QString::number(id), k.deskBDoes});
        messages.answer(ui::Answer::Yes);
        press(w->BtnSil);
        EXPECT_EQ(messages.texts(),
                  QStringList({"Seçilen Kayıt Silinecektir. Devam Edilsin mi?", QString::fromUtf8(k.message)}));
        EXPECT_EQ(notes(), k.notesAfter);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }
}

// An ID typed over the note on screen (no Enter) is another note's: the save
// does not write the note on screen over it.
TEST_F(TwoDesks, AnIdTypedOverAnotherNoteIsNotSavedOver) {
    const qint64 id = aNote();
    const qint64 other = addNote({{"No_", "99"}, {"Plaka", "35 ZZ 9"}});
    CMR* w = loadAndType(id);
    ASSERT_NE(w, nullptr);
    keys::retype(w->TxtNo, QString::number(other));
    const QStringList before = contentsOf(c());
    press(w->BtnKyt);
    EXPECT_EQ(messages.texts(), QStringList{"Bu Numara Ekrandaki Kayda Değil, Başka Bir Kayda Ait. Kayıt Yapılmadı. "
                                            "Lütfen O Kaydı Açmak İçin Numarada Enter'a Basınız."});
    EXPECT_EQ(contentsOf(c()), before);
}

// Desk B, another clerk, saves the note as it loads it: desk A's save goes
// through. The note is one an earlier build stored: Nulls where the window
// shows empty boxes, blanks around texts the window trims, which desk B's
// unchanged save leaves as stored; desk A shows the same note, so it saves.
TEST_F(StillSaves, ACmrNoteAnEarlierBuildStoredAfterAnUnchangedSaveAtAnotherDesk) {
    const qint64 id = addNote({{"No_", "41"}, {"Gond_Ad", " ANADOLU "}, {"Plaka", "34 AA 1"}, {"Yuk1", "KUMAŞ"},
                               {"Sts", " EXW "}, {"Duz_Tarihi", "2009-03-04"}});
    ASSERT_EQ(rowsOf("SELECT quote(Gond_Il), quote(Frm2), quote(Yuk4) FROM CMR WHERE ID = ?", {id}),
              QStringList{"NULL|NULL|NULL"});
    CMR* w = loadAndType(id);
    ASSERT_NE(w, nullptr);
    deskB().run("CmrNoteAtDeskB", "002", {QString::number(id), "unchanged"});
    ASSERT_EQ(rowsOf("SELECT quote(Gond_Il), Gond_Ad FROM CMR WHERE ID = ?", {id}), QStringList{"NULL| ANADOLU "})
        << "an unchanged save writes nothing";
    press(w->BtnKyt);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
    EXPECT_EQ(row(id), "34 AA 1|İPLİK");
    EXPECT_EQ(notes(), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A date stored with a time of day, or as an empty text, is kept by a save
// that changes another box: only what the clerk changed is written.
TEST_F(StillSaves, ACmrDateStoredInAnotherFormIsKeptBySavesOfOtherBoxes) {
    for (const char* form : {"2009-03-04 10:30:00", ""}) {
        SCOPED_TRACE(form);
        const qint64 id = addNote({{"No_", "41"}, {"Plaka", "34 AA 1"}, {"Yuk1", "KUMAŞ"}, {"Duz_Tarihi", form}});
        CMR* w = loadAndType(id);
        ASSERT_NE(w, nullptr);
        press(w->BtnKyt);
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
        EXPECT_EQ(rowsOf("SELECT quote(Duz_Tarihi), Yuk1 FROM CMR WHERE ID = ?", {id}),
                  QStringList{"'" + QString::fromLatin1(form) + "'|İPLİK"});
        w->unload();
        keys::settle();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The note on screen saved twice and deleted at desk A alone: each save stands
// on the one before it, and "Sil" then "Kayıt" stores it again as a new row.
TEST_F(StillSaves, ACmrNoteSavedAgainAndAfterItsOwnDelete) {
    const qint64 id = aNote();
    CMR* w = loadAndType(id);
    ASSERT_NE(w, nullptr);
    press(w->BtnKyt);
    keys::retype(w->CmbPlk, "06 CC 3");
    press(w->BtnKyt);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
    EXPECT_EQ(row(id), "06 CC 3|İPLİK");
    messages.answer(ui::Answer::Yes);
    press(w->BtnSil);
    EXPECT_EQ(messages.texts(), QStringList({"Seçilen Kayıt Silinecektir. Devam Edilsin mi?", "Silme İşlemi Tamamlandı."}));
    press(w->BtnKyt);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
    EXPECT_EQ(notes(), 1);
    EXPECT_GT(w->TxtNo->text().toLongLong(), id);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A note stored without a date, opened after a note with one: its date box
// shows none (not the date of the note shown before). Desk B, another clerk,
// saves it as loaded; desk A's save of the goods goes through and writes no
// date nobody typed. Then desk B changes the plate: desk A is told of the
// plate, never of the date.
TEST_F(StillSaves, ACmrNoteWithoutADateKeepsItNotStored) {
    const qint64 dated = aNote();
    const qint64 id = addNote({{"No_", "42"}, {"Plaka", "34 AA 1"}, {"Yuk1", "KUMAŞ"}});
    ASSERT_EQ(rowsOf("SELECT quote(Duz_Tarihi) FROM CMR WHERE ID = ?", {id}), QStringList{"NULL"});
    CMR* w = loadAndType(dated);
    ASSERT_NE(w, nullptr);
    loadAndType(w, id);
    EXPECT_EQ(static_cast<QAbstractSpinBox*>(w->DtDTrh)->text().trimmed(), "") << "a date not stored shows none";
    deskB().run("CmrNoteAtDeskB", "002", {QString::number(id), "unchanged"});
    press(w->BtnKyt);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
    EXPECT_EQ(rowsOf("SELECT quote(Duz_Tarihi), Yuk1 FROM CMR WHERE ID = ?", {id}), QStringList{"NULL|İPLİK"})
        << "a date written that nobody typed";

    deskB().run("CmrNoteAtDeskB", "002", {QString::number(id), "plate"});
    keys::retype(w->TxtYuk1, "PAMUK");
    press(w->BtnKyt);
    EXPECT_EQ(messages.texts(), QStringList{"Bu Kayıt Başka Bir İş İstasyonunda Değiştirilmiş (Plaka No.). Kayıt "
                                            "Yapılmadı. Lütfen Kaydı Yeniden Açınız."});
    EXPECT_EQ(rowsOf("SELECT quote(Duz_Tarihi), Plaka, Yuk1 FROM CMR WHERE ID = ?", {id}), QStringList{"NULL|06 BB 2|İPLİK"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

}  // namespace
