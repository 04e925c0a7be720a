// The CMR window's record: save, load by ID, "Yeni", "Sil", as a person drives
// them, with the rows read back in SQL; and the mended faults (a key that is no
// ID, "Yeni" over numbers that are not whole numbers, Nulls on load).
#include <QDate>

#include "cmrtest.h"
#include "platform/forms/controls.h"
#include "core/clock.h"

namespace {

const QString kSaved = QStringLiteral("Kayıt İşlemi Tamamlandı.");
const QString kQuestion = QStringLiteral("Seçilen Kayıt Silinecektir. Devam Edilsin mi?");
const QString kDeleted = QStringLiteral("Silme İşlemi Tamamlandı.");

class CmrRecord : public CmrTest {
protected:
    struct Field {
        QWidget* box;
        QString column;
        QString typed;
        QString stored;
    };
    // Every typed box with a text of its own, blanks around it; what the row then holds.
    QList<Field> fields(CMR* w) {
        QList<Field> f;
        const auto trimmed = [&](QWidget* box, const QString& column, const QString& core) {
            f << Field{box, column, QStringLiteral(" ") + core + QStringLiteral(" "), core};
        };
        trimmed(w->TxtCmrNo, "No_", "41");
        trimmed(w->CmbGndAd, "Gond_Ad", "GÖNDEREN A.Ş.");
        trimmed(w->TxtGndAdr, "Gond_Adr", "Gönderen Sok. 1");
        trimmed(w->TxtGndIl, "Gond_Il", "İZMİR");
        trimmed(w->TxtGndUlke, "Gond_Ulke", "TÜRKİYE");
        trimmed(w->CmbAlcAd, "Alc_Ad", "ALICI GMBH");
        trimmed(w->TxtAlcAdr, "Alc_Adr", "Empfängerstr. 2");
        trimmed(w->TxtAlcIl, "Alc_Il", "MÜNİH");
        trimmed(w->TxtAlcUlke, "Alc_Ulke", "ALMANYA");
        trimmed(w->TxtYukYeri, "Yuk_Yeri", "Yükleme Yeri");
        trimmed(w->TxtBosYeri, "Bos_Yeri", "Boşaltma Yeri");
        trimmed(w->CmbFrm2, "Frm2", "İKİNCİ FİRMA");
        trimmed(w->TxtFrm2, "Frm2Adr", "İkinci Adres");
        trimmed(w->TxtFrm2Ulke, "Frm2_Ulke", "AVUSTURYA");
        trimmed(w->TxtFrm2Il, "Frm2_Il", "VİYANA");
        trimmed(w->TxtEk1, "Ek1", "Fatura");
        trimmed(w->TxtEk2, "Ek2", "Çeki Listesi");
        trimmed(w->TxtEk3, "Ek3", "Menşe");
        trimmed(w->CmbPlk, "Plaka", "34 ABC 12");
        trimmed(w->TxtAgr, "Yuklu_Agr", "12,5");
        const QList<QList<ui::TextBox*>> goods = {{w->TxtYuk1, w->TxtIst1, w->TxtBrt1, w->TxtHcm1},
                                                  {w->TxtYuk2, w->TxtIst2, w->TxtBrt2, w->TxtHcm2},
                                                  {w->TxtYuk3, w->TxtIst3, w->TxtBrt3, w->TxtHcm3},
                                                  {w->TxtYuk4, w->TxtIst4, w->TxtBrt4, w->TxtHcm4},
                                                  {w->TxtYuk5, w->TxtIst5, w->TxtBrt5, w->TxtHcm5}};
        for (int i = 0; i < 5; ++i) {
            const QString n = QString::number(i + 1);
            trimmed(goods[i][0], "Yuk" + n, "Koli " + n);
            trimmed(goods[i][1], "Yuk_Ist" + n, "870" + n);
            trimmed(goods[i][2], "Yuk_Agr" + n, "100" + n + " kg");
            trimmed(goods[i][3], "Yuk_Hcm" + n, n + ",5");
        }
        trimmed(w->TxtGndTal1, "Gon_Talimat1", "Talimat 1");
        trimmed(w->TxtGndTal2, "Gon_Talimat2", "Talimat 2");
        trimmed(w->TxtGndTal3, "Gon_Talimat3", "Talimat 3");
        trimmed(w->TxtGndTal4, "Gon_Talimat4", "Talimat 4");
        trimmed(w->TxtGndTal5, "Gon_Talimat5", "Talimat 5");
        // The terms keep their blanks.
        f << Field{w->TxtSts, "Sts", QStringLiteral(" FOB "), QStringLiteral(" FOB ")};
        trimmed(w->TxtDYeri, "Duz_Yeri", "İSTANBUL");
        trimmed(w->TxtKrn, "Karne_No", "XA123");
        return f;
    }
};

TEST_F(CmrRecord, ANewNoteSavedTwiceIsOneRowUnderItsId) {
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    keys::retype(w->CmbGndAd, "İLK");
    keys::click(w->BtnKyt);
    ASSERT_EQ(notes(), 1);
    const QString id = rowsOf("SELECT ID FROM CMR").value(0);
    EXPECT_EQ(w->TxtNo->text(), id);
    keys::retype(w->CmbGndAd, "İKİNCİ");
    keys::click(w->BtnKyt);
    EXPECT_EQ(rowsOf("SELECT ID, Gond_Ad FROM CMR"), QStringList{id + "|İKİNCİ"});
    EXPECT_EQ(messages.texts(), (QStringList{kSaved, kSaved}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// Every box goes into its column and comes back from it: trimmed but for the
// terms and the hidden total, the date as a date.
TEST_F(CmrRecord, EveryColumnRoundTripsThroughSaveAndLoad) {
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    const QList<Field> all = fields(w);
    for (const Field& f : all) keys::retype(f.box, f.typed);
    w->TxtTp->setText(QStringLiteral(" 1.250,00 "));
    keys::focus(w->DtDTrh);
    keys::type(QStringLiteral("15.03.2009"));
    keys::focus(w->TxtDYeri);
    keys::click(w->BtnKyt);
    ASSERT_EQ(messages.texts(), QStringList{kSaved});
    const QString id = w->TxtNo->text();

    for (const Field& f : all)
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT %1 FROM CMR WHERE ID = ?").arg(f.column), {id}).value(0), f.stored)
            << f.column.toStdString();
    EXPECT_EQ(rowsOf("SELECT TOPLAM, Duz_Tarihi, Sil FROM CMR").value(0), " 1.250,00 |2009-03-15|0");
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM CMR WHERE typeof(Duz_Tarihi) = 'text'"), 1);

    // "Yeni" empties the note; the key brings it back as stored.
    keys::click(w->BtnYeni);
    w->TxtTp->setText(QString());
    keys::focus(w->DtDTrh);
    keys::press(Qt::Key_Up);
    messages.answer(ui::Answer::Yes);   // the date changed by the user since "Yeni"
    enterKey(w, id);
    for (const Field& f : all) EXPECT_EQ(textOf(f.box), f.stored) << f.column.toStdString();
    EXPECT_EQ(w->TxtTp->text(), " 1.250,00 ");
    EXPECT_EQ(w->DtDTrh->value(), QDate(2009, 3, 15));
    EXPECT_EQ(w->TxtNo->text(), id);
    EXPECT_EQ(keys::focused(), w->TxtCmrNo);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(CmrRecord, DeleteAsksAndLeavesTheNoteToBeStoredAgain) {
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    // An empty key: nothing at all.
    keys::click(w->BtnSil);
    EXPECT_TRUE(messages.texts().isEmpty());

    keys::retype(w->CmbGndAd, "SİLİNECEK");
    keys::click(w->BtnKyt);
    const QString id = w->TxtNo->text();
    messages.clear();
    messages.answer(ui::Answer::No);
    keys::click(w->BtnSil);
    EXPECT_EQ(messages.texts(), QStringList{kQuestion});
    EXPECT_EQ(notes(), 1);

    messages.clear();
    messages.answer(ui::Answer::Yes);
    keys::click(w->BtnSil);
    EXPECT_EQ(messages.texts(), (QStringList{kQuestion, kDeleted}));
    EXPECT_EQ(notes(), 0);
    EXPECT_EQ(w->TxtNo->text(), id);
    EXPECT_EQ(w->CmbGndAd->text(), "SİLİNECEK");

    keys::click(w->BtnKyt);
    const QStringList rows = rowsOf("SELECT ID, Gond_Ad FROM CMR");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_NE(rows[0].section('|', 0, 0), id) << "a new row, not the deleted one's ID";
    EXPECT_EQ(rows[0].section('|', 1), "SİLİNECEK");
    EXPECT_EQ(w->TxtNo->text(), rows[0].section('|', 0, 0));

    // The note goes meanwhile (another workstation deleted it): the window says
    // so, not that it deleted it.
    c().execute("DELETE FROM CMR");
    messages.clear();
    messages.answer(ui::Answer::Yes);
    keys::click(w->BtnSil);
    EXPECT_EQ(messages.texts(), (QStringList{kQuestion, "Bu Kayıt Başka Bir İş İstasyonunda Silinmiş. Silme İşlemi Yapılmadı."}));
}

// Only a whole number is a key: anything else loads, overwrites and deletes
// nothing (a typed condition never reaches the database).
TEST_F(CmrRecord, AKeyThatIsNoIdTouchesNoRow) {
    const qint64 first = addNote({{"Gond_Ad", "BİRİNCİ"}});
    addNote({{"Gond_Ad", "İKİNCİ"}});
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    keys::retype(w->CmbGndAd, "EKRANDAKİ");
    for (const QString& key : {QStringLiteral("99"), QStringLiteral("0 or 1=1"), QStringLiteral("1;"),
                              QStringLiteral("-1"), QStringLiteral("abc")}) {
        SCOPED_TRACE(key.toStdString());
        enterKey(w, key);
        EXPECT_EQ(w->CmbGndAd->text(), "EKRANDAKİ");
        EXPECT_EQ(w->TxtNo->text(), key);
        const bool number = key == "99";
        if (number) messages.answer(ui::Answer::Yes);
        keys::click(w->BtnSil);
        // No note has that ID: nothing was deleted, and the window says so.
        EXPECT_EQ(messages.texts(), (number ? QStringList{kQuestion, "Kayıt Bulunamadı."} : QStringList{}));
        messages.clear();
        EXPECT_EQ(notes(), 2);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();

    // Saved under such a key the note is a new row; the others keep their names.
    enterKey(w, "0 or 1=1");
    keys::click(w->BtnKyt);
    EXPECT_EQ(rowsOf("SELECT Gond_Ad FROM CMR ORDER BY ID"), (QStringList{"BİRİNCİ", "İKİNCİ", "EKRANDAKİ"}));
    EXPECT_NE(w->TxtNo->text(), QString::number(first));
    // An ID with blanks around it is still that ID.
    enterKey(w, QStringLiteral(" %1 ").arg(first));
    EXPECT_EQ(w->CmbGndAd->text(), "BİRİNCİ");
}

TEST_F(CmrRecord, YeniProposesTheNextWholeNumberAndEmptiesTheNote) {
    struct Case {
        const char* name;
        QStringList stored;   // No_ values; "<null>" for Null
        QString proposed;
    };
    const QList<Case> cases = {
        {"empty table", {}, ""},
        {"40 and 41", {"40", "41"}, "42"},
        {"9 and 10, not text order", {"9", "10"}, "11"},
        {"a number that is no whole number passed over", {"41", "A-12", "9,5"}, "42"},
        {"only other numbers", {"A-12", "", "<null>"}, ""},
        {"leading zeros and blanks", {"007", " 12 "}, "13"},
    };
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c().execute("DELETE FROM CMR");
        for (const QString& no : k.stored) addNote({{"No_", no == "<null>" ? db::Null() : QVariant(no)}});
        keys::retype(w->TxtCmrNo, "5");
        messages.answer(ui::Answer::Yes);   // the typed number is dropped
        keys::click(w->BtnYeni);
        EXPECT_EQ(w->TxtCmrNo->text(), k.proposed);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(CmrRecord, YeniKeepsTheTermsTotalAndDate) {
    const qint64 id = addNote({{"Gond_Ad", "A"}, {"Gond_Il", "İL"}, {"Frm2", "F2"}, {"Frm2Adr", "F2 ADR"},
                               {"Frm2_Ulke", "F2 ÜLKE"}, {"Frm2_Il", "F2 İL"}, {"Yuk4", "Y4"}, {"Yuk5", "Y5"},
                               {"Gon_Talimat4", "T4"}, {"Gon_Talimat5", "T5"}, {"Sts", "CIF"}, {"TOPLAM", "100"},
                               {"Duz_Tarihi", "2009-05-06"}, {"Karne_No", "K1"}, {"Plaka", "P"}, {"Yuklu_Agr", "5"}});
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    enterKey(w, QString::number(id));
    ASSERT_EQ(w->TxtKrn->text(), "K1");
    keys::click(w->BtnYeni);
    const QList<QWidget*> emptied = {w->TxtNo, w->TxtKrn, w->CmbGndAd, w->TxtGndIl, w->CmbFrm2, w->TxtFrm2,
                                     w->TxtFrm2Ulke, w->TxtFrm2Il, w->TxtYuk4, w->TxtYuk5, w->TxtGndTal4,
                                     w->TxtGndTal5, w->CmbPlk, w->TxtAgr};
    for (QWidget* b : emptied) EXPECT_EQ(textOf(b), "") << b->objectName().toStdString();
    EXPECT_EQ(w->TxtSts->text(), "CIF");
    EXPECT_EQ(w->TxtTp->text(), "100");
    EXPECT_EQ(w->DtDTrh->value(), QDate(2009, 5, 6));
    EXPECT_TRUE(messages.texts().isEmpty());
}

// "Yeni" after a note stored without a date: the new note starts with the
// working day, as at the window's opening, and is saved with it.
TEST_F(CmrRecord, YeniAfterANoteWithoutADateStartsWithTheWorkingDay) {
    const qint64 dateless = addNote({{"Gond_Ad", "A"}});
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    enterKey(w, QString::number(dateless));
    ASSERT_EQ(static_cast<QAbstractSpinBox*>(w->DtDTrh)->text().trimmed(), "");
    keys::click(w->BtnYeni);
    EXPECT_EQ(w->DtDTrh->value(), ui::WorkDate());
    keys::retype(w->CmbGndAd, "YENİ GÖNDEREN");
    messages.answer(ui::Answer::Ok);
    keys::click(w->BtnKyt);
    EXPECT_EQ(c().scalar("SELECT Duz_Tarihi FROM CMR WHERE Gond_Ad = 'YENİ GÖNDEREN'").toString(),
              ui::WorkDate().toString(Qt::ISODate));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// A row with Nulls loads whole: every Null is an empty box, none stops the load
// half-way over the previous note.
TEST_F(CmrRecord, NullsLoadAsEmptyBoxes) {
    const qint64 empty = addNote({});
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    const QList<Field> all = fields(w);
    for (const Field& f : all) keys::retype(f.box, f.typed);
    keys::focus(w->TxtCmrNo);
    messages.answer(ui::Answer::Yes);   // the typed note is dropped for the stored one
    enterKey(w, QString::number(empty));
    for (const Field& f : all) EXPECT_EQ(textOf(f.box), "") << f.column.toStdString();
    EXPECT_EQ(static_cast<QAbstractSpinBox*>(w->DtDTrh)->text().trimmed(), "")
        << "a Null date shows none, not the date the picker held";
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(messages.texts(), QStringList{"Değişiklikleri Kaydetmeden Başka Bir Kayıt Açıyorsunuz. Kayıt Açılsın mı?"});
}

TEST_F(CmrRecord, OpeningSetsTheWorkDateAndFillsTheNameAndPlateLists) {
    addAccount("1001", "ZETA LTD", "", "", "");
    addAccount("1002", "ALFA AŞ", "", "", "");
    addAccount("1003", "SİLİNMİŞ", "", "", "", 1);
    c().execute("INSERT INTO Arac_Tanim_Yd (Plaka, Sil) VALUES ('34 AB 1', 0), ('34 AB 2', 1), ('06 CD 3', 0)");
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->DtDTrh->value().year(), 2009);
    EXPECT_EQ(w->DtDTrh->value().month(), core::today().month());
    EXPECT_EQ(w->formLeftTwips(), 30);
    EXPECT_EQ(w->formTopTwips(), 30);
    const auto items = [](ui::ComboBox* b) {
        QStringList l;
        for (int i = 0; i < b->listCount(); ++i) l << b->list(i);
        return l;
    };
    for (ui::ComboBox* b : {w->CmbGndAd, w->CmbAlcAd, static_cast<ui::ComboBox*>(w->CmbFrm2)}) {
        const QStringList l = items(b);
        EXPECT_TRUE(l.contains("ZETA LTD") && l.contains("ALFA AŞ")) << l.join(",").toStdString();
        EXPECT_FALSE(l.contains("SİLİNMİŞ"));
        EXPECT_LT(l.indexOf("ZETA LTD"), l.indexOf("ALFA AŞ")) << "in the table's order, unsorted";
    }
    EXPECT_EQ(items(w->CmbPlk), (QStringList{"34 AB 1", "06 CD 3"}));
    for (QWidget* b : {static_cast<QWidget*>(w->TxtCmrNo), static_cast<QWidget*>(w->TxtNo)}) EXPECT_EQ(textOf(b), "");
}

// "Çıkış" never writes: a note typed and not saved is dropped only when the
// user agrees to it; an untouched window closes without a question.
TEST_F(CmrRecord, ExitClosesWithoutSaving) {
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    keys::click(w->Command3);
    keys::settle();
    EXPECT_EQ(ui::forms().find<CMR>(), nullptr);
    EXPECT_TRUE(messages.texts().isEmpty());

    w = open();
    ASSERT_NE(w, nullptr);
    keys::retype(w->CmbGndAd, "KAYDEDİLMEDİ");
    messages.answer(ui::Answer::Yes);
    keys::click(w->Command3);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Değişiklikleri Kaydetmeden Çıkış İşlemi Yapıyorsunuz. Çıkış İşlemi "
                                            "Yapılsın mı?"});
    EXPECT_EQ(ui::forms().find<CMR>(), nullptr);
    EXPECT_EQ(notes(), 0);
}

// The store without a window.
TEST_F(CmrRecord, StoreSavesLoadsAndDeletesWithoutAWindow) {
    namespace s = documents::cmr::store;
    s::CmrNote n;
    n.No_ = "7";
    n.Gond_Ad = "O'NEIL";
    n.Sts = " EXW ";
    n.Duz_Tarihi = QDate(2009, 2, 28);
    const qint64 id = s::saveNote(c(), n, {}).ID;
    EXPECT_GT(id, 0);
    std::optional<s::LoadedNote> loaded = s::loadNote(c(), id);
    ASSERT_TRUE(loaded);
    std::optional<s::CmrNote> back = loaded->note;
    EXPECT_EQ(back->Gond_Ad, "O'NEIL");
    EXPECT_EQ(back->Sts, " EXW ");
    EXPECT_EQ(back->Duz_Tarihi, QDate(2009, 2, 28));
    EXPECT_EQ(back->ID, id);

    back->Alc_Ad = "B";
    const s::SavedNote saved = s::saveNote(c(), *back, loaded->basis);
    EXPECT_EQ(saved.ID, id);
    EXPECT_FALSE(saved.storedAnew);
    EXPECT_EQ(notes(), 1);
    EXPECT_EQ(s::nextNumber(c()), std::optional<qint64>(8));

    // Too long for its column: refused whole.
    s::CmrNote tooLong = *back;
    tooLong.Ek1 = QString(51, 'x');
    EXPECT_THROW(s::saveNote(c(), tooLong, saved.basis), AppError);
    EXPECT_EQ(s::loadNote(c(), id)->note.Ek1, "");

    EXPECT_TRUE(s::deleteNote(c(), id, saved.basis));
    EXPECT_FALSE(s::deleteNote(c(), id, {}));
    EXPECT_FALSE(s::loadNote(c(), id));
    // Saved under a key its own delete left: a new row with a new ID.
    const qint64 again = s::saveNote(c(), *back, {}).ID;
    EXPECT_GT(again, id);
    EXPECT_EQ(notes(), 1);
}

}  // namespace

namespace {

// The picture of the window for the documentation, taken only when asked for.
TEST_F(CmrRecord, Screenshot) {
    const QString dir = qEnvironmentVariable("DRAVONIK_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "DRAVONIK_SCREENSHOT_DIR not set";
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    w->TxtCmrNo->setText("41");
    w->TxtKrn->setText("XA1234567");
    w->CmbGndAd->setText("ANADOLU TEKSTİL A.Ş.");
    w->TxtGndAdr->setText("Organize Sanayi Bölgesi 5. Cadde No: 12");
    w->TxtGndIl->setText("BURSA");
    w->TxtGndUlke->setText("TÜRKİYE");
    w->CmbAlcAd->setText("MÜLLER HANDEL GMBH");
    w->TxtAlcAdr->setText("Industriestraße 40");
    w->TxtAlcIl->setText("MÜNİH");
    w->TxtAlcUlke->setText("ALMANYA");
    w->TxtYukYeri->setText("Organize Sanayi Bölgesi 5. Cadde No: 12");
    w->TxtBosYeri->setText("Industriestraße 40");
    w->TxtEk1->setText("Fatura 2009/118");
    w->TxtEk2->setText("Çeki Listesi");
    w->CmbPlk->setText("16 ABC 123");
    w->TxtAgr->setText("12450");
    w->TxtYuk1->setText("ATM 1-24 / 24 koli / karton / pamuklu kumaş");
    w->TxtIst1->setText("5208.52");
    w->TxtBrt1->setText("12450");
    w->TxtHcm1->setText("62,5");
    w->TxtGndTal1->setText("Gümrük işlemleri Münih'te");
    w->TxtSts->setText("FCA");
    w->TxtDYeri->setText("BURSA");
    keys::settle();
    w->subWindow()->grab().save(dir + QStringLiteral("/cmr-window.png"));
}

}  // namespace
