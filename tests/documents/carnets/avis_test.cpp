// The AVIS notice window, its print and its list driven as a person: saves of
// empty and loaded notices, the combos' lists, the delete, the load by number,
// the rights of the dashboard's opener; the print read back; the list's range
// and pick; the store without a window; and the mended faults (a second save
// rewrites, read-only disables "Sil" too, names reach SQL bound).
#include "documents/carnets/AVIS.h"
#include "documents/carnets/AVISLIST.h"
#include "documents/carnets/store_avis.h"
#include "documentwindows.h"
#include "platform/apperror.h"
#include "platform/excel/output.h"
#include "platform/excel/templatesource.h"
#include "platform/excel/workbook.h"
#include "platform/forms/basics.h"
#include "support/platform/typist.h"
#include "support/platform/xlsxcheck.h"
#include "core/clock.h"

namespace {

namespace cs = documents::carnets::store;

class AvisWindows : public DocumentWindows {
protected:
    AvisWindows() {
        serveTemplate(QStringLiteral("AVISYD"));
        catchWorkbooks();
    }
    AVIS* open(const QVariant& read = 1, const QVariant& write = 1) {
        logInWith(QStringLiteral("AVIS"), read, write);
        pressOnDashboard(&MAIN::StyleButon7);
        return ui::forms().find<AVIS>();
    }
    void addAccount(const QString& mid1, const QString& unvan, const QVariant& tam, const QVariant& adres, int sil = 0) {
        c().execute("INSERT INTO Hesaplar (MID1, UNVAN, TAMUNVAN, Adres, Ana_Hs, Grupkod, Sil) VALUES (?, ?, ?, ?, 120, "
                    "'01', ?)",
                    {mid1, unvan, tam, adres, sil});
    }
    qint64 addNotice(const QString& sender, const QVariant& date, const QVariant& terms = "CIF") {
        c().execute("INSERT INTO Avis (absender, emppfanger, lkwkennzeichen, abfdatum, frankartur, abfstadt) "
                    "VALUES (?, 'ALICI', '34 ESKİ 1', ?, ?, 'İSTANBUL')",
                    {sender, date, terms});
        return c().lastInsertRowid();
    }
    static void loadNumber(AVIS* w, const QString& number) {
        w->TxtKyt->setText(number);
        keys::focus(w->TxtKyt);
        keys::press(Qt::Key_Return);
        keys::settle();
    }
    static QStringList comboItems(ui::ComboBox* b) {
        QStringList out;
        for (int i = 0; i < b->listCount(); ++i) out << b->list(i);
        return out;
    }
    // The book the last print opened, read by our own layer.
    excel::Sheet lastPrint() {
        EXPECT_FALSE(opened.isEmpty());
        book_ = excel::Workbook::open(opened.last());
        return book_.sheet(1);
    }
    static QString cell(const excel::Sheet& s, const char* a) { return s.value(excel::CellAddress(a)).toString(); }

    excel::Workbook book_;
};

TEST_F(AvisWindows, AnEmptyNoticeIsStoredAsEmptyTextsAndASecondSaveRewritesIt) {
    AVIS* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->formLeftTwips(), 30);
    EXPECT_EQ(keys::focusedName(), "CmbFrm");
    EXPECT_TRUE(w->TxtKyt->locked());
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
    const QString empty17 = QString("|").repeated(17);
    EXPECT_EQ(rowsOf("SELECT absender, emppfanger, infarmation, abladeadrsse, zollburo, lkwkennzeichen, abfstadt, anzahl, "
                     "brutkg, cbm, frankartur, warenwert, transportfirma, dokumente, produktor, bankverbindung, "
                     "erklearung, abfdatum FROM Avis"),
              QStringList{empty17 + ui::WorkDate().toString(Qt::ISODate)});
    EXPECT_EQ(w->TxtKyt->text(), rowsOf("SELECT ID FROM Avis").value(0));
    // The mended fault: the number is shown, so the second save rewrites the notice.
    keys::retype(w->TxtStd, "  ANKARA ");
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(rowsOf("SELECT abfstadt FROM Avis"), QStringList{"ANKARA"});
    // "Yeni" starts a new notice again.
    keys::click(w->BtnYeni);
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Avis"), 2);
}

TEST_F(AvisWindows, ALoadedNoticeShowsItsStoredTextsAndIsRewritten) {
    addAccount("120.01.001", "ABC LTD", "ABC LİMİTED ŞİRKETİ", "Atatürk Cad. 1");
    const qint64 id = addNotice("ESKİ GÖNDEREN", QVariant(), "EXW");
    c().execute("UPDATE Avis SET infarmation = ? WHERE ID = ?", {"satır 1\nsatır 2", id});
    AVIS* w = open();
    ASSERT_NE(w, nullptr);
    // Every live card, the retail-sales account too.
    EXPECT_EQ(comboItems(w->CmbFrm), QStringList({"PERAKENDE SATIŞLAR", "ABC LTD"}));
    loadNumber(w, QString::number(id));
    EXPECT_EQ(w->CmbFrm->text(), "ESKİ GÖNDEREN");
    EXPECT_EQ(w->CmbPlk->text(), "34 ESKİ 1");
    EXPECT_EQ(w->CmbFr->text(), "EXW");
    EXPECT_EQ(w->TxtInf->text(), "satır 1\nsatır 2");
    // A date not stored shows an empty box and is saved as none (never today's).
    EXPECT_EQ(static_cast<QAbstractSpinBox*>(w->DtDatum)->text().trimmed(), "") << "a Null date shows none";
    // A multi-line box keeps its inner line breaks, trimmed around them.
    keys::focus(w->TxtAbl);
    keys::type("  Depo 3");
    keys::press(Qt::Key_Return);
    keys::type("Köln  ");
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Avis"), 1);
    EXPECT_EQ(rowsOf("SELECT absender, abladeadrsse, infarmation, quote(abfdatum) FROM Avis"),
              QStringList{"ESKİ GÖNDEREN|Depo 3\nKöln|satır 1\nsatır 2|NULL"});
    // Unknown numbers and an empty box.
    messages.clear();
    loadNumber(w, "999");
    loadNumber(w, "");
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt Bulunamadı."});
    EXPECT_EQ(w->CmbFrm->text(), "ESKİ GÖNDEREN");
}

// The terms: an empty one once as an empty entry, Null skipped, new ones only after reopening.
TEST_F(AvisWindows, TheTermsListOfTheStoredNotices) {
    addNotice("A", "2009-01-01", "CIF");
    addNotice("B", "2009-01-01", "");
    addNotice("C", "2009-01-01", "");
    addNotice("D", "2009-01-01", QVariant());
    addNotice("E", "2009-01-01", "CIF");
    AVIS* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(comboItems(w->CmbFr), QStringList({"CIF", ""}));
    keys::retype(w->CmbFr, "FOB");
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(comboItems(w->CmbFr), QStringList({"CIF", ""}));
    w->unload();
    w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(comboItems(w->CmbFr), QStringList({"CIF", "", "FOB"}));
}

TEST_F(AvisWindows, TheDelete) {
    const qint64 id = addNotice("A", "2009-01-01");
    AVIS* w = open();
    ASSERT_NE(w, nullptr);
    keys::click(w->BtnSil);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Seçilen Kayıt Yok."});

    loadNumber(w, QString::number(id));
    messages.clear();
    messages.answer(ui::Answer::No);
    keys::click(w->BtnSil);
    keys::settle();
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Avis"), 1);
    EXPECT_EQ(w->CmbFrm->text(), "A");

    messages.clear();
    messages.answer(ui::Answer::Yes);
    keys::click(w->BtnSil);
    keys::settle();
    EXPECT_EQ(messages.texts(),
              QStringList({"Seçilen AVIS Silinecektir. Devam Edilsin mi?", "Silme İşlemi Tamamlandı."}));
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Avis"), 0);
    EXPECT_EQ(w->TxtKyt->text(), "");
    EXPECT_EQ(w->CmbFrm->text(), "");

    // A number deleted meanwhile (by another workstation): said so, and the clear.
    const qint64 other = addNotice("B", "2009-01-01");
    loadNumber(w, QString::number(other));
    c().execute("DELETE FROM Avis");
    messages.clear();
    messages.answer(ui::Answer::Yes);
    keys::click(w->BtnSil);
    keys::settle();
    EXPECT_EQ(messages.texts().value(1), "Bu Kayıt Başka Bir İş İstasyonunda Silinmiş. Silme İşlemi Yapılmadı.");
    EXPECT_EQ(w->CmbFrm->text(), "");
}

// The opener: full rights enabled and one Enter landing on CmbFrm; read-only
// disables "Kayıt" and "Sil" (the mended fault) and writes nothing; without a
// rights row the approval is asked for.
TEST_F(AvisWindows, TheDashboardsRights) {
    const qint64 id = addNotice("A", "2009-01-01");
    AVIS* w = open(1, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->BtnKyt->isEnabled());
    EXPECT_FALSE(w->BtnSil->isEnabled());
    loadNumber(w, QString::number(id));
    EXPECT_EQ(w->CmbFrm->text(), "A");
    const QStringList before = contentsOf(c());
    keys::click(w->BtnKyt);
    keys::click(w->BtnSil);
    keys::settle();
    EXPECT_EQ(contentsOf(c()), before);
    EXPECT_TRUE(messages.texts().filter("Kayıt Bulunamadı").isEmpty());
    w->unload();
    keys::settle();

    w = open(1, 1);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->BtnKyt->isEnabled());
    EXPECT_TRUE(w->BtnSil->isEnabled());
    EXPECT_EQ(keys::focusedName(), "CmbFrm");
    EXPECT_EQ(w->CmbFrm->text(), "");
    w->unload();
    keys::settle();

    for (ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        folder.config().execute("DELETE FROM SECRET WHERE FORMADI = 'AVIS'");
        messages.clear();
        messages.answer(answer);
        pressOnDashboard(&MAIN::StyleButon7);
        EXPECT_EQ(messages.texts(), QStringList{"İşlem Yönetici Onayı Gerektiriyor. Devam Edilsin mi?"});
        EXPECT_FALSE(ui::forms().isLoaded<AVIS>());
        EXPECT_EQ(ui::forms().findLoaded("ADMINONAYI") != nullptr, answer == ui::Answer::Yes);
    }
}

// The dashboard's button pressed again while the notice is open: its Enter
// presses none of the window's buttons, whichever has the focus.
TEST_F(AvisWindows, OpeningAnOpenNoticeAgainPressesNoButton) {
    AVIS* w = open();
    ASSERT_NE(w, nullptr);
    keys::retype(w->TxtStd, "ANKARA");
    for (ui::Button* b : {w->BtnKyt, w->BtnYeni, w->StyleButon1}) {
        SCOPED_TRACE(b->objectName().toStdString());
        keys::focus(b);
        pressOnDashboard(&MAIN::StyleButon7);
        EXPECT_EQ(ui::forms().find<AVIS>(), w);
        EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Avis"), 0);
        EXPECT_EQ(w->TxtStd->text(), "ANKARA");
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    }
}

// The print of an empty window, a sender that is a live account (with an
// apostrophe: bound, the mended fault) and a receiver typed by hand.
TEST_F(AvisWindows, ThePrint) {
    addAccount("120.01.001", "O'NEIL LTD", "O'NEIL LİMİTED", "  Hafenstr. 4\nHamburg ");
    addAccount("120.01.002", "NO ADDRESS", "NO ADDRESS AŞ", QVariant());
    AVIS* w = open();
    ASSERT_NE(w, nullptr);
    const QStringList before = contentsOf(c());
    const QStringList config = contentsOf(folder.config());
    keys::click(w->StyleButon1);
    keys::settle();
    ASSERT_EQ(opened.size(), 1) << errors.join('\n').toStdString();
    {
        const excel::Sheet s = lastPrint();
        EXPECT_EQ(s.value(excel::CellAddress("E11")).toDate(), core::today());
        EXPECT_EQ(cell(s, "D28"), ui::WorkDate().toString("dd.MM.yyyy"));
        EXPECT_EQ(cell(s, "D22"), "");
        EXPECT_EQ(cell(s, "D23"), "");
        for (const char* a : {"D24", "D27", "D33", "D39"}) EXPECT_EQ(cell(s, a), "") << a;
    }
    keys::retype(w->CmbFrm, "O'NEIL LTD");
    keys::retype(w->CmbTo, "ELLE YAZILAN");
    keys::focus(w->TxtAbl);
    keys::type(" Depo  3");
    keys::press(Qt::Key_Return);
    keys::type("Köln ");
    keys::retype(w->TxtBrt, " 12.500 ");
    keys::click(w->StyleButon1);
    keys::settle();
    ASSERT_EQ(opened.size(), 2) << errors.join('\n').toStdString();
    {
        const excel::Sheet s = lastPrint();
        EXPECT_EQ(cell(s, "D22"), "O'NEIL LİMİTED\nHafenstr. 4\nHamburg");
        EXPECT_EQ(cell(s, "D23"), "");
        EXPECT_EQ(cell(s, "D25"), "Depo  3\nKöln");
        EXPECT_EQ(cell(s, "D31"), "12.500");
    }
    // A card without an address empties its cell.
    keys::retype(w->CmbTo, "NO ADDRESS");
    keys::click(w->StyleButon1);
    keys::settle();
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(cell(lastPrint(), "D23"), "");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(contentsOf(c()), before);
    EXPECT_EQ(contentsOf(folder.config()), config);

    if (xlsxcheck::python().isEmpty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const xlsxcheck::Dump d = xlsxcheck::dump(opened[1]);
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    EXPECT_TRUE(d.cell(1, "E11").startsWith("d:" + core::today().toString(Qt::ISODate)));
    EXPECT_EQ(d.cell(1, "D22"), "s:O'NEIL LİMİTED\nHafenstr. 4\nHamburg");
    EXPECT_EQ(d.cell(1, "C2"), "s:AVIS");
}

TEST_F(AvisWindows, TheList) {
    AVIS* w = open();
    ASSERT_NE(w, nullptr);
    const QDate day = ui::WorkDate();
    const qint64 onFirst = addNotice("İLK", day.toString(Qt::ISODate));
    const qint64 onLast = addNotice("SON", day.addDays(3).toString(Qt::ISODate));
    addNotice("DIŞARIDA", day.addDays(4).toString(Qt::ISODate));
    const QStringList company = contentsOf(c());
    const QStringList config = contentsOf(folder.config());

    keys::click(w->StyleButon2);
    keys::settle();
    AVISLIST* l = ui::forms().find<AVISLIST>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->DtBas->value(), day);
    EXPECT_EQ(column(l->Grid1, 2), QStringList{"İLK"});
    EXPECT_EQ(l->Grid1->TextMatrix(0, 1), "LKWKENNZEICHEN");

    // A range without notices: the heading and one empty row; a click does nothing.
    l->DtBas->setValue(day.addDays(-10));
    l->DtBit->setValue(day.addDays(-5));
    keys::click(l->StyleButon1);
    keys::settle();
    EXPECT_EQ(column(l->Grid1, 0), QStringList{""});
    clickRow(l->Grid1, 1);
    EXPECT_TRUE(ui::forms().isLoaded<AVISLIST>());

    // The number: rewritten on leaving, letters refused; outside the range it lists nothing.
    keys::retype(l->TxtId, "007");
    keys::press(Qt::Key_Tab);
    EXPECT_EQ(l->TxtId->text(), "7");
    keys::retype(l->TxtId, "1 OR 1=1");
    keys::press(Qt::Key_Tab);
    EXPECT_EQ(messages.texts().last(), "Avis Kayıt No. Sayısal Değerler içermelidir.");
    EXPECT_EQ(l->TxtId->text(), "");
    keys::retype(l->TxtId, QString::number(onLast));
    keys::press(Qt::Key_Tab);
    keys::click(l->StyleButon1);
    keys::settle();
    EXPECT_EQ(column(l->Grid1, 0), QStringList{""});
    // The last day of the range is listed.
    l->DtBit->setValue(day.addDays(3));
    keys::click(l->StyleButon1);
    keys::settle();
    EXPECT_EQ(column(l->Grid1, 0), QStringList{QString::number(onLast)});
    keys::retype(l->TxtId, "");
    keys::press(Qt::Key_Tab);
    keys::click(l->StyleButon1);
    keys::settle();
    EXPECT_EQ(column(l->Grid1, 2), QStringList({"İLK", "SON"}));
    EXPECT_EQ(contentsOf(c()), company);
    EXPECT_EQ(contentsOf(folder.config()), config);

    // A pick loads the notice and closes the list.
    clickRow(l->Grid1, rowOf(l->Grid1, QString::number(onFirst)));
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<AVISLIST>());
    EXPECT_EQ(w->TxtKyt->text(), QString::number(onFirst));
    EXPECT_EQ(w->CmbFrm->text(), "İLK");
    EXPECT_EQ(w->TxtStd->text(), "İSTANBUL");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(AvisWindows, TheStoreWithoutAWindow) {
    cs::AvisNotice n;
    n.absender = "  GÖNDEREN ";
    n.infarmation = " a\nb ";
    n.abfdatum = QDate(2009, 5, 6);
    const qint64 id = cs::saveNotice(c(), std::nullopt, n, {}).ID;
    std::optional<cs::AvisNotice> back = cs::notice(c(), id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->absender, "GÖNDEREN");
    EXPECT_EQ(back->infarmation, "a\nb");
    EXPECT_EQ(back->abfdatum, QDate(2009, 5, 6));
    n.cbm = "12";
    const cs::SavedNotice saved = cs::saveNotice(c(), id, n, cs::loadNotice(c(), id)->basis);
    EXPECT_EQ(saved.ID, id);
    EXPECT_EQ(cs::notice(c(), id)->cbm, "12");
    EXPECT_TRUE(cs::deleteNotice(c(), id, saved.basis));
    EXPECT_FALSE(cs::notice(c(), id));
    // Saved under a number its own delete left: a new notice.
    const qint64 again = cs::saveNotice(c(), id, n, {}).ID;
    EXPECT_NE(again, 0);
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Avis"), 1);
    n.anzahl = QString(51, 'x');
    try {
        cs::saveNotice(c(), std::nullopt, n, {});
        ADD_FAILURE() << "a text longer than its box";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, err::ValidationRule);
    }
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Avis"), 1);
}

// A notice may leave its date out: typed away (Backspace to nothing, Tab on),
// it is said nowhere and saved as none.
TEST_F(AvisWindows, ADateTypedAwayIsSavedAsNone) {
    AVIS* w = open();
    ASSERT_NE(w, nullptr);
    messages.clear();
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->DtDatum);
    for (int i = 0; i < 10; ++i) t.press(Qt::Key_Backspace);
    t.press(Qt::Key_Tab).click(w->BtnKyt).press(Qt::Key_Return).run();
    messages.showBoxes(false);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."}) << t.into().toStdString();
    EXPECT_EQ(rowsOf("SELECT abfdatum IS NULL FROM Avis"), QStringList{"1"});
}

}  // namespace
