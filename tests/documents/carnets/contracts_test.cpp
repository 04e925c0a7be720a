// The transport contract window, its print and its list driven as a person:
// the required fields, the number test, "Yeni" and its proposed numbers, the
// delete, the load by key, the carbon-copy line, the rights of the dashboard's
// opener; the print read back; the list's three search rules and its keys; the
// store without a window; and the mended faults (the proposal from whole
// numbers, one transaction for the number test and the insert, read-only
// rights, keys and texts bound).
#include "documents/carnets/YDSOZLESMELIST.h"
#include "documents/carnets/YDTASIMASOZLESMESI.h"
#include "documents/carnets/store_contracts.h"
#include "documentwindows.h"
#include "support/platform/typist.h"
#include <QMdiArea>
#include <QMdiSubWindow>
#include "platform/apperror.h"
#include "platform/excel/output.h"
#include "platform/excel/templatesource.h"
#include "platform/excel/workbook.h"
#include "platform/forms/basics.h"
#include "support/platform/statementcount.h"
#include "support/platform/xlsxcheck.h"

namespace {

namespace cs = documents::carnets::store;

class Contracts : public DocumentWindows {
protected:
    Contracts() {
        serveTemplate(QStringLiteral("YdSozYD"));
        catchWorkbooks();
    }
    YDTASIMASOZLESMESI* open(const QVariant& read = 1, const QVariant& write = 1) {
        logInWith(QStringLiteral("YDTASIMASOZLESMESI"), read, write);
        pressOnDashboard(&MAIN::Command20);
        return ui::forms().find<YDTASIMASOZLESMESI>();
    }
    qint64 add(const QString& dok, const QString& rev, const QString& from = "GÖNDEREN", const QString& to = "ALICI") {
        c().execute("INSERT INTO Tasima_Soz1 (Dok_No, Rev_No, From_, \"To\", Malzeme, tarih) "
                    "VALUES (?, ?, ?, ?, 'MAL', '2009-04-05')",
                    {dok, rev, from, to});
        return c().lastInsertRowid();
    }
    // The five required fields filled as a person types them.
    static void fillRequired(YDTASIMASOZLESMESI* w, const QString& dok) {
        keys::retype(w->TxtDok, dok);
        keys::retype(w->TxtRevNo, "1");
        keys::retype(w->CmbTo, "ALICI AŞ");
        keys::retype(w->CmbFrm, "GÖNDEREN LTD");
        keys::retype(w->CmbMl, "TEKSTİL");
    }
    void save(YDTASIMASOZLESMESI* w) {
        messages.clear();
        keys::click(w->BtnKyt);
        keys::settle();
    }
    static void loadKey(YDTASIMASOZLESMESI* w, const QString& key) {
        w->KytId->setText(key);
        keys::focus(w->KytId);
        keys::press(Qt::Key_Return);
        keys::settle();
    }
    excel::Sheet lastPrint() {
        EXPECT_FALSE(opened.isEmpty());
        book_ = excel::Workbook::open(opened.last());
        return book_.sheet(1);
    }
    // Every written cell of a print as "A6=...".
    QStringList printedCells() {
        const excel::Sheet s = lastPrint();
        QStringList out;
        for (const char* a : {"A6", "C6", "E6", "F6", "B7", "B8", "B9", "B10", "E7", "E8", "E9", "E10", "A13", "A14",
                              "A15", "A12", "D18", "D19", "D20", "D21", "D22", "D23", "D24", "D25", "D26", "D27",
                              "B46"}) {
            const QVariant v = s.value(excel::CellAddress(a));
            out << QString::fromLatin1(a) + "=" +
                       (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime
                            ? v.toDate().toString(Qt::ISODate)
                            : v.toString());
        }
        return out;
    }

    excel::Workbook book_;
};

TEST_F(Contracts, OpensWithItsListsAndTheLetterLines) {
    c().execute("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES ('M1', 'TEKSTİL')");
    c().execute("INSERT INTO Arac_Tanim_Yd (Plaka, Sil) VALUES ('34 ABC 01', 0)");
    YDTASIMASOZLESMESI* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->formLeftTwips(), 30);
    EXPECT_EQ(keys::focusedName(), "DTYyn") << "the opener's Enter lands there and does nothing";
    EXPECT_EQ(w->TxtDok->text(), "");
    EXPECT_EQ(w->CmbMl->listCount(), 1);
    EXPECT_EQ(w->CmbPlk->list(0), "34 ABC 01");
    EXPECT_EQ(w->CmbTo->list(0), "PERAKENDE SATIŞLAR");
    EXPECT_TRUE(w->TxtAraNot1->text().startsWith(QString(11, '.') + " Tarihinde"));
    EXPECT_TRUE(w->TxtAraNot2->text().startsWith(QString(42, '.') + " yüklemesine"));
    EXPECT_EQ(w->DtTes->value(), ui::WorkDate());
}

TEST_F(Contracts, TheRequiredFieldsInOrderAndTheNumberTest) {
    add("12", "3");
    YDTASIMASOZLESMESI* w = open();
    ASSERT_NE(w, nullptr);
    const QList<std::pair<QWidget*, QString>> steps = {
        {w->TxtDok, "Lütfen Döküman No. Giriniz."},
        {w->TxtRevNo, "Lütfen Revizyon No. Giriniz."},
        {w->CmbTo, "Lütfen Alıcı Bilgisini Giriniz."},
        {w->CmbFrm, "Lütfen Gönderen Bilgisini Giriniz."},
        {w->CmbMl, "Lütfen Yük Bilgisini Giriniz."},
    };
    for (const auto& [field, message] : steps) {
        SCOPED_TRACE(message.toStdString());
        keys::retype(field, "   ");
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{message});
        keys::retype(field, "X");
    }
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Tasima_Soz1"), 1);

    // A used number refused for a new contract.
    fillRequired(w, "12");
    save(w);
    EXPECT_EQ(messages.texts(), QStringList{"Bu Döküman No. ile zaten bir kayıt yapılmış."});
    // A new number stored, blanks as the table says; saved again it is refused.
    keys::retype(w->TxtDok, " 13");
    keys::retype(w->TxtNvln, "  1.500 EUR ");
    keys::retype(w->TxtAtt, " Bay X ");
    keys::retype(w->TxtGmrk, " Kapıkule ");
    keys::retype(w->TxtCC, "KOPYA");
    save(w);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlnadı."});
    EXPECT_EQ(w->KytId->text(), "");
    EXPECT_EQ(rowsOf("SELECT Dok_No, Navlun, Attn, Gmrk, \"To\", tarih FROM Tasima_Soz1 WHERE Dok_No = ' 13'"),
              QStringList{" 13|1.500 EUR| Bay X |Kapıkule|ALICI AŞ|" + ui::WorkDate().toString(Qt::ISODate)});
    save(w);
    EXPECT_EQ(messages.texts(), QStringList{"Bu Döküman No. ile zaten bir kayıt yapılmış."});
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Tasima_Soz1"), 2);

    // A loaded contract saved under another contract's number is accepted; TxtCC survives the load.
    const QString id = rowsOf("SELECT ID FROM Tasima_Soz1 WHERE Dok_No = ' 13'").value(0);
    loadKey(w, id);
    EXPECT_EQ(w->TxtCC->text(), "KOPYA");
    EXPECT_EQ(w->TxtNvln->text(), "1.500 EUR");
    keys::retype(w->TxtDok, "12");
    save(w);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlnadı."});
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Tasima_Soz1 WHERE Dok_No = '12'"), 2);
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Tasima_Soz1"), 2);
}

// "Yeni": the numbers proposed from the whole numbers (the mended fault), the
// fields emptied, the letter lines reset, the dates kept.
TEST_F(Contracts, YeniProposesTheNextWholeNumbers) {
    YDTASIMASOZLESMESI* w = open();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* name;
        QList<std::pair<QString, QString>> stored;
        QString dok, rev;
    };
    const QList<Case> cases = {
        {"empty table", {}, "", ""},
        {"9 and 10", {{"9", "1"}, {"10", "4"}}, "11", "5"},
        {"leading zeros", {{"0012", "02"}}, "13", "3"},
        {"a number that is no whole number", {{"A-7", "1"}, {"5", "R2"}}, "6", ""},
        {"no whole number at all", {{"A-7", "1"}}, "", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c().execute("DELETE FROM Tasima_Soz1");
        for (const auto& [dok, rev] : k.stored) add(dok, rev);
        keys::retype(w->CmbTo, "ESKİ");
        keys::retype(w->TxtCC, "ESKİ");
        keys::retype(w->TxtAraNot1, "değişti");
        w->DtYuk->setValue(QDate(2009, 7, 8));
        messages.answer(ui::Answer::Yes);   // what was typed is dropped
        keys::click(w->BtnYeni);
        keys::settle();
        EXPECT_EQ(w->TxtDok->text(), k.dok);
        EXPECT_EQ(w->TxtRevNo->text(), k.rev);
        EXPECT_EQ(w->CmbTo->text(), "");
        EXPECT_EQ(w->TxtCC->text(), "");
        EXPECT_EQ(w->TxtAraNot1->text(), YDTASIMASOZLESMESI::DefaultLine1);
        EXPECT_EQ(w->DtYuk->value(), QDate(2009, 7, 8));
    }
    EXPECT_TRUE(reportedNumbers().isEmpty());
}

// "Yeni" after a contract stored with only its issue date: the three dates it
// lacks start at the working day, as at the window's opening; the one it has stays.
TEST_F(Contracts, YeniAfterAContractWithoutDatesStartsThemAtTheWorkingDay) {
    const qint64 id = add("1", "1");
    YDTASIMASOZLESMESI* w = open();
    ASSERT_NE(w, nullptr);
    loadKey(w, QString::number(id));
    ASSERT_EQ(w->DTYyn->value(), QDate(2009, 4, 5));
    keys::click(w->BtnYeni);
    keys::settle();
    EXPECT_EQ(w->DTYyn->value(), QDate(2009, 4, 5));
    for (ui::DatePicker* d : {w->DTRev, w->DtYuk, w->DtTes}) EXPECT_EQ(d->value(), ui::WorkDate()) << d->objectName().toStdString();
    fillRequired(w, "2");
    messages.answer(ui::Answer::Ok);
    save(w);
    const QString day = ui::WorkDate().toString(Qt::ISODate);
    EXPECT_EQ(rowsOf("SELECT tarih, Rev_Tarih, Yuk_Tarihi, Tes_Tarihi FROM Tasima_Soz1 WHERE Dok_No = '2'"),
              QStringList{"2009-04-05|" + day + "|" + day + "|" + day});
}

TEST_F(Contracts, TheDeleteAndTheLoadByKey) {
    const qint64 id = add("1", "1");
    YDTASIMASOZLESMESI* w = open();
    ASSERT_NE(w, nullptr);
    // Without a contract: the question, nothing removed, the success message, a new contract.
    messages.answer(ui::Answer::Yes);
    keys::click(w->BtnSil);
    keys::settle();
    EXPECT_EQ(messages.texts(),
              QStringList({"Seçilen Sözleşme Silinecektir Devam Edilsin mi?", "Silme İşlemi Tamamlandı."}));
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Tasima_Soz1"), 1);
    EXPECT_EQ(w->TxtDok->text(), "2");

    // Unknown and malformed keys load nothing (the mended fault: read as a whole number).
    for (const QString& key : {QStringLiteral("999"), QStringLiteral("1 OR 1=1")}) {
        messages.clear();
        loadKey(w, key);
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt Bulunamadı."}) << key.toStdString();
        EXPECT_EQ(w->TxtDok->text(), "2");
    }
    messages.clear();
    messages.answer(ui::Answer::Yes);
    keys::click(w->BtnSil);
    keys::settle();
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Tasima_Soz1"), 1);

    loadKey(w, QString::number(id));
    EXPECT_EQ(w->CmbFrm->text(), "GÖNDEREN");
    EXPECT_EQ(w->DTYyn->value(), QDate(2009, 4, 5));
    messages.clear();
    messages.answer(ui::Answer::No);
    keys::click(w->BtnSil);
    keys::settle();
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Tasima_Soz1"), 1);
    EXPECT_EQ(w->KytId->text(), QString::number(id));
    messages.clear();
    messages.answer(ui::Answer::Yes);
    keys::click(w->BtnSil);
    keys::settle();
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Tasima_Soz1"), 0);
    EXPECT_EQ(w->KytId->text(), "");
    EXPECT_EQ(w->CmbFrm->text(), "");
}

// The opener: full rights enabled, read-only disabling "Kayıt" and "Sil" (the
// mended fault) and writing nothing, without a rights row the approval.
TEST_F(Contracts, TheDashboardsRights) {
    const qint64 id = add("1", "1");
    YDTASIMASOZLESMESI* w = open(1, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->BtnKyt->isEnabled());
    EXPECT_FALSE(w->BtnSil->isEnabled());
    EXPECT_TRUE(w->BtnYeni->isEnabled());
    loadKey(w, QString::number(id));
    const QStringList before = contentsOf(c());
    keys::retype(w->CmbFrm, "DEĞİŞTİ");
    keys::click(w->BtnKyt);
    keys::click(w->BtnSil);
    keys::settle();
    EXPECT_EQ(contentsOf(c()), before);
    w->unload();
    keys::settle();

    w = open(1, 1);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->BtnKyt->isEnabled());
    EXPECT_TRUE(w->BtnSil->isEnabled());
    w->unload();
    keys::settle();

    for (ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        folder.config().execute("DELETE FROM SECRET WHERE FORMADI = 'YDTASIMASOZLESMESI'");
        messages.clear();
        messages.answer(answer);
        pressOnDashboard(&MAIN::Command20);
        EXPECT_EQ(messages.texts(), QStringList{"İşlem Yönetici Onayı Gerektiriyor. Devam Edilsin mi?"});
        EXPECT_FALSE(ui::forms().isLoaded<YDTASIMASOZLESMESI>());
        EXPECT_EQ(ui::forms().findLoaded("ADMINONAYI") != nullptr, answer == ui::Answer::Yes);
    }
}

// The 27 cells of a filled contract, an empty one, and the same sheet before and after "Kayıt".
TEST_F(Contracts, ThePrint) {
    YDTASIMASOZLESMESI* w = open();
    ASSERT_NE(w, nullptr);
    const QStringList before = contentsOf(c());
    const QStringList config = contentsOf(folder.config());
    for (ui::TextBox* t : {w->TxtAraNot1, w->TxtAraNot2, w->TxtAraNot3}) keys::retype(t, "");
    keys::click(w->StyleButon1);
    keys::settle();
    ASSERT_EQ(opened.size(), 1) << errors.join('\n').toStdString();
    const QString d = ui::WorkDate().toString("dd.MM.yyyy");
    const QString iso = ui::WorkDate().toString(Qt::ISODate);
    EXPECT_EQ(printedCells(),
              QStringList({"A6=YAYIN TARİHİ : " + d, "C6=REVİZYON TARİHİ : " + d, "E6=REVİZYON NO.: ",
                           "F6=DÖKÜMAN NO.: ", "B7=", "B8=", "B9=", "B10=", "E7=", "E8=", "E9=", "E10=", "A13=",
                           "A14=", "A15=", "A12=Sn. ", "D18=", "D19=", "D20=", "D21=" + iso, "D22=" + iso, "D23=",
                           "D24=", "D25=", "D26=", "D27=", "B46=NAVLUN = "}));

    fillRequired(w, " 7 ");
    keys::retype(w->TxtAtt, "Bay A");
    keys::retype(w->TxtFax, "0212");
    keys::retype(w->TxtSub, "Konu");
    keys::retype(w->TxtPg, "1/1");
    keys::retype(w->TxtRefNo, "R-9");
    keys::retype(w->TxtCC, "Muhasebe");
    keys::retype(w->TxtAraNot1, "Satır 1");
    keys::retype(w->TxtAraNot2, "Satır 2");
    keys::retype(w->TxtAraNot3, "Satır 3");
    keys::retype(w->TxtYetkili, "Ali Bey");
    keys::retype(w->CmbPlk, "34 ABC 01");
    keys::retype(w->TxtYukYeri, "İstanbul");
    w->DtYuk->setValue(QDate(2009, 3, 1));
    w->DtTes->setValue(QDate(2009, 3, 9));
    keys::retype(w->TxtBrt, "20 ton");
    keys::retype(w->TxtEbd, "33 / 80x120");
    keys::retype(w->TxtGmrk, "Kapıkule");
    keys::retype(w->TxtBosYeri, "Köln");
    keys::retype(w->TxtOd, "Peşin");
    keys::retype(w->TxtNvln, "2.000 EUR");
    keys::click(w->StyleButon1);
    keys::settle();
    const QStringList filled = printedCells();
    EXPECT_EQ(filled, QStringList({"A6=YAYIN TARİHİ : " + d, "C6=REVİZYON TARİHİ : " + d, "E6=REVİZYON NO.: 1",
                                   "F6=DÖKÜMAN NO.: 7", "B7=ALICI AŞ", "B8=Bay A", "B9=0212", "B10=Konu",
                                   "E7=GÖNDEREN LTD", "E8=1/1", "E9=R-9", "E10=Muhasebe", "A13=Satır 1",
                                   "A14=Satır 2", "A15=Satır 3", "A12=Sn. Ali Bey", "D18=TEKSTİL", "D19=34 ABC 01",
                                   "D20=İstanbul", "D21=2009-03-01", "D22=2009-03-09", "D23=20 ton",
                                   "D24=33 / 80x120", "D25=Kapıkule", "D26=Köln", "D27=Peşin", "B46=NAVLUN = 2.000 EUR"}));
    EXPECT_EQ(contentsOf(c()), before);
    EXPECT_EQ(contentsOf(folder.config()), config);
    save(w);
    keys::click(w->StyleButon1);
    keys::settle();
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(printedCells(), filled);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    if (xlsxcheck::python().isEmpty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const xlsxcheck::Dump dump = xlsxcheck::dump(opened[1]);
    ASSERT_TRUE(dump.ok()) << dump.error.toStdString();
    EXPECT_EQ(dump.cell(1, "D21"), "d:2009-03-01T00:00:00");
    EXPECT_EQ(dump.cell(1, "A12"), "s:Sn. Ali Bey");
    EXPECT_EQ(dump.cell(1, "A1"), "s:ULUSLARARASI TAŞIMA SÖZLEŞMESİ");
}

TEST_F(Contracts, TheList) {
    YDTASIMASOZLESMESI* w = open();
    ASSERT_NE(w, nullptr);
    keys::click(w->StyleButon2);
    keys::settle();
    YDSOZLESMELIST* l = ui::forms().find<YDSOZLESMELIST>();
    ASSERT_NE(l, nullptr);
    // No contracts: the heading and one empty row; click and Enter do nothing.
    EXPECT_EQ(column(l->GRID1, 0), QStringList{""});
    clickRow(l->GRID1, 1);
    keys::focus(l->GRID1);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_TRUE(ui::forms().isLoaded<YDSOZLESMELIST>());
    ui::forms().unload<YDSOZLESMELIST>();

    add("AB", "1", "X", "Y");              // number equal
    add("2", "1", "Kabuk AŞ", "Y");        // sender containing
    add("3", "1", "X", "ab");              // addressee whole
    add("4", "1", "X", "abc");             // addressee containing only
    add("O'5", "1", "X", "Y");
    const QStringList company = contentsOf(c());
    const QStringList config = contentsOf(folder.config());
    keys::click(w->StyleButon2);
    keys::settle();
    l = ui::forms().find<YDSOZLESMELIST>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(column(l->GRID1, 2), QStringList({"AB", "2", "3", "4", "O'5"}));
    EXPECT_EQ(l->GRID1->TextMatrix(1, 1), "05.04.2009");
    const auto search = [&](const QString& typed) {
        l->picker().setSearchText(QString());
        keys::focus(l->GRID1);
        keys::type(typed);
        keys::settle();
        return column(l->GRID1, 2);
    };
    EXPECT_EQ(search("ab"), QStringList({"AB", "2", "3"}));
    EXPECT_EQ(search("AB"), QStringList({"AB", "2", "3"}));
    EXPECT_EQ(search("ab "), QStringList({"AB", "2", "3"})) << "a blank at the end changes nothing";
    EXPECT_EQ(search("   ").size(), 5);
    EXPECT_EQ(search("%").size(), 5);
    EXPECT_EQ(search("O'5"), QStringList{"O'5"});
    // Esc only lists again.
    keys::press(Qt::Key_Escape);
    keys::settle();
    EXPECT_TRUE(ui::forms().isLoaded<YDSOZLESMELIST>());
    EXPECT_EQ(l->TxtAra->text(), "O'5");
    // Enter picks the current row without joining the search.
    search("Kabuk");
    l->GRID1->setRow(1);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<YDSOZLESMELIST>());
    EXPECT_EQ(w->TxtDok->text(), "2");
    EXPECT_EQ(w->CmbFrm->text(), "Kabuk AŞ");
    EXPECT_EQ(contentsOf(c()), company);
    EXPECT_EQ(contentsOf(folder.config()), config);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(Contracts, TheStoreWithoutAWindow) {
    cs::TransportContract k;
    k.Dok_No = "D-1";
    k.Rev_No = "1";
    k.To = " ALICI ";
    k.Ara_Not1 = "  satır ";
    k.tarih = QDate(2009, 1, 2);
    const std::optional<cs::SavedContract> first = cs::saveContract(c(), std::nullopt, k, {});
    ASSERT_TRUE(first);
    const std::optional<qint64> id = first->ID;
    std::optional<cs::TransportContract> back = cs::contract(c(), *id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->To, " ALICI ");
    EXPECT_EQ(back->Ara_Not1, "satır");
    EXPECT_EQ(back->tarih, QDate(2009, 1, 2));
    EXPECT_FALSE(back->Yuk_Tarihi);
    EXPECT_FALSE(cs::saveContract(c(), std::nullopt, k, {})) << "the number is taken";
    k.Odeme = "Peşin";
    const std::optional<cs::SavedContract> saved = cs::saveContract(c(), id, k, cs::loadContract(c(), *id)->basis);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->ID, *id);
    EXPECT_EQ(cs::contract(c(), *id)->Odeme, "Peşin");
    EXPECT_TRUE(cs::deleteContract(c(), *id, saved->basis));
    EXPECT_FALSE(cs::deleteContract(c(), *id, {}));
    // Saved under a key its own delete left: a new row.
    EXPECT_TRUE(cs::saveContract(c(), id, k, {}));
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Tasima_Soz1"), 1);
}

// A contract saved without a key stays a new contract in the window, which
// keeps no basis of it: its row is not read back. One saved under its key (or
// stored anew under a key a delete left) is, and the next save stands on it.
TEST_F(Contracts, OnlyAContractSavedUnderAKeyIsReadBackForItsNextSave) {
    cs::TransportContract k;
    k.Dok_No = "N-1";
    k.Rev_No = "1";
    std::optional<cs::SavedContract> first;
    {
        const testsupport::StatementCount notes(c(), QStringLiteral("SELECT 0 AS basis_index"));
        first = cs::saveContract(c(), std::nullopt, k, {});
        ASSERT_TRUE(first);
        EXPECT_EQ(notes.count(), 0);
    }
    const std::optional<qint64> id = first->ID;
    k.Odeme = "Vadeli";
    std::optional<cs::SavedContract> saved;
    {
        const testsupport::StatementCount notes(c(), QStringLiteral("SELECT 0 AS basis_index"));
        saved = cs::saveContract(c(), id, k, cs::loadContract(c(), *id)->basis);
        ASSERT_TRUE(saved);
        EXPECT_GE(notes.count(), 1);
    }
    // The basis handed back is what the next save stands on: it saves, and a
    // change at another workstation since still refuses.
    k.Odeme = "Peşin";
    saved = cs::saveContract(c(), id, k, saved->basis);
    ASSERT_TRUE(saved);
    EXPECT_EQ(cs::contract(c(), *id)->Odeme, "Peşin");
    c().execute(QStringLiteral("UPDATE Tasima_Soz1 SET Odeme = 'Başka' WHERE ID = ?"), {*id});
    k.Odeme = "Havale";
    EXPECT_THROW(cs::saveContract(c(), id, k, saved->basis), documents::RecordRefused);
    EXPECT_EQ(cs::contract(c(), *id)->Odeme, "Başka");
}

// The mended fault: the number test and the insert are one write transaction,
// so of two workstations adding one number, one succeeds.
TEST_F(Contracts, TwoWorkstationsAddingOneNumber) {
    std::unique_ptr<db::Connection> first = db::Connection::openSeparate(c().path());
    std::unique_ptr<db::Connection> second = db::Connection::openSeparate(c().path());
    cs::TransportContract k;
    k.Dok_No = "100";
    k.Rev_No = "1";
    const int wait = db::writeLockWait();
    db::setWriteLockWait(50);
    {
        db::Transaction held(*first);
        ASSERT_TRUE(cs::saveContract(*first, std::nullopt, k, {}));
        // The other workstation's number test waits for the write lock, it does not read past it.
        try {
            cs::saveContract(*second, std::nullopt, k, {});
            ADD_FAILURE() << "the second save ran beside the first";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number, err::RecordLocked);
        }
        held.commit();
    }
    db::setWriteLockWait(wait);
    EXPECT_FALSE(cs::saveContract(*second, std::nullopt, k, {}));
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Tasima_Soz1 WHERE Dok_No = '100'"), 1);
}

// On a 1366x768 screen the contract opens framed as every other window: a title
// bar inside the area, to move the window and to close it (asking, as "Çıkış"
// does, when something was typed), its buttons in view.
TEST_F(Contracts, OpensWithATitleBarOnASmallScreen) {
    frame->resize(1366, 768);
    keys::settle();
    YDTASIMASOZLESMESI* w = open();
    ASSERT_NE(w, nullptr);
    QMdiSubWindow* sub = w->subWindow();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(w->borderStyle(), ui::BorderStyle::FixedSingle);
    EXPECT_FALSE(sub->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(sub->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_GT(w->mapTo(sub, QPoint(0, 0)).y(), 0) << "a title bar above the contract";
    EXPECT_GE(sub->y(), 0);
    EXPECT_EQ(sub->windowTitle(), "Taşıma Sözleşmesi");
    const QRect area = ui::forms().mdiArea()->viewport()->rect();
    for (QWidget* b : {static_cast<QWidget*>(w->BtnKyt), static_cast<QWidget*>(w->Command3)})
        EXPECT_TRUE(area.contains(QRect(b->mapTo(ui::forms().mdiArea()->viewport(), QPoint(0, 0)), b->size())))
            << b->objectName().toStdString();

    keys::retype(w->TxtDok, "S-1");
    messages.answer(ui::Answer::No);
    sub->close();
    keys::settle();
    EXPECT_EQ(messages.texts().size(), 1) << "the close asks before it drops the typing";
    EXPECT_TRUE(ui::forms().isLoaded<YDTASIMASOZLESMESI>());
}

// The contract may leave its loading date out: typed away (Backspace to
// nothing, Tab on), it is said nowhere and saved as none.
TEST_F(Contracts, ALoadingDateTypedAwayIsSavedAsNone) {
    YDTASIMASOZLESMESI* w = open();
    ASSERT_NE(w, nullptr);
    fillRequired(w, "21");
    messages.clear();
    messages.showBoxes();
    keys::Typist t;
    t.focus(w->DtYuk);
    for (int i = 0; i < 10; ++i) t.press(Qt::Key_Backspace);
    t.press(Qt::Key_Tab).click(w->BtnKyt).press(Qt::Key_Return).run();
    messages.showBoxes(false);
    ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(u'|').toStdString() << t.into().toStdString();
    EXPECT_EQ(rowsOf("SELECT Dok_No, Yuk_Tarihi IS NULL, tarih IS NULL FROM Tasima_Soz1"), QStringList{"21|1|0"});
}

}  // namespace
