// The driver card as a person uses it: opening, typing a driver through the
// Enter chain, documents and their pickers, the visa combos, the personnel
// account, the loader, the clear, the photo, the delete and the hand-back of a
// name to the shipment entry window. Rows are checked in SQL.
#include <QApplication>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "drivercard.h"
#include "core/elsewhere.h"
#include "masterdata/fleet/SOFORLIST.h"
#include "shell/MDIForm1.h"
#include "shipment/entry/SEFERTANIM.h"
#include "core/clock.h"

namespace {

using Answer = ui::Answer;

QStringList listOf(const ui::ComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->listCount(); ++i) out << c->list(i);
    return out;
}

QList<ui::DatePicker*> pickers(SOFORTANIM* w) {
    return {w->DtAdr, w->DtPas, w->Dtvz1, w->Dtvz2, w->Dtvz3, w->Dtvz4, w->Dtvz5, w->DtSag, w->Dtb, w->DtPsk};
}

QStringList shownPickers(SOFORTANIM* w) {
    QStringList out;
    for (ui::DatePicker* p : pickers(w))
        if (!p->isHidden()) out << p->objectName();
    return out;
}

// Every field the user fills or the loader writes, by name.
QStringList fieldTexts(SOFORTANIM* w) {
    QStringList out;
    for (ui::TextBox* b : {w->TxtAdSyd, w->TxtAdr, w->TxtEvTel, w->TxtCpTel, w->TxtNot, w->TxtAdrE, w->TxtPas,
                           w->TxtSag, w->TxtB, w->TxtPsk, w->TxtPrm, w->TxtKd, w->KytNo, static_cast<ui::TextBox*>(w->Rsm)})
        out << b->text();
    for (ui::ComboBox* c : {w->CmbUlke1, w->CmbUlke2, w->CmbUlke3, w->CmbUlke4, w->CmbUlke5}) out << c->text();
    return out;
}

QVariantMap documentedDriver() {
    return {{"Ad_Soyad", "Ahmet Yılmaz"},       {"Adres", "Kadıköy"},
            {"Ev_Tel", "0216 1"},               {"Cep_Tel", "0532 2"},
            {"NOTLAR", "not"},                  {"Adr_Ehliyet", "ADR-7"},
            {"Adr_Trh", "2010-03-04"},          {"Pasaport_No", "P-1"},
            {"Pasaport_Trh", "2011-05-06"},     {"Vize1", "VN-1"},
            {"Vize1_Ulke", "ALMANYA"},          {"Vize1_Tarihi", "2009-07-08"},
            {"Vize2_Ulke", "FRANSA"},           {"Vize2_Tarihi", "2009-09-10"},
            {"Sag_Sigorta", "S-1"},             {"Sag_Tarihi", "2009-11-12"},
            {"Beynelmilel", "B-1"},             {"B_Tarihi", "2012-01-02"},
            {"PskDeg_No", "PSK-1"},             {"PskDeg_Tarihi", "2013-02-03"},
            {"Prim_Oran", 2.5},                 {"Foto_Path", ""}};
}

class DriverCard : public FleetTest {};

TEST_F(DriverCard, OpensFromTheMenuClearedAtTheCornerWithTheCountriesAndTheWorkingDates) {
    setRight(QStringLiteral("SOFORTANIM"), 1, 1);
    frame->SOFOR->trigger();
    keys::settle();
    auto* w = ui::forms().find<SOFORTANIM>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption(), "Şoför Tanımları");
    EXPECT_EQ(w->formLeftTwips(), 0);
    EXPECT_EQ(w->formTopTwips(), 0);
    EXPECT_EQ(w->formWidthTwips(), 9615);
    EXPECT_EQ(w->formHeightTwips(), 9150);
    EXPECT_EQ(QApplication::focusWidget(), w->TxtAdSyd);   // the opener pressed "Yeni", which leaves it in the name
    // Countries only (the shipped home country first), in the table's order, in all five lists.
    for (ui::ComboBox* c : {w->CmbUlke1, w->CmbUlke2, w->CmbUlke3, w->CmbUlke4, w->CmbUlke5})
        EXPECT_EQ(listOf(c).mid(1), (QStringList{"ALMANYA", "AVUSTURYA", "FRANSA"})) << c->objectName().toStdString();
    EXPECT_TRUE(shownPickers(w).isEmpty());
    for (ui::DatePicker* p : pickers(w)) EXPECT_EQ(p->value(), workDate()) << p->objectName().toStdString();
    for (ui::TextBox* t : {w->Text2, w->Label30, w->Label35, w->Label38}) {
        EXPECT_EQ(t->text(), "TANIMSIZ");
        EXPECT_TRUE(t->locked());
    }
    EXPECT_EQ(w->TxtPrm->text(), "0");
    EXPECT_TRUE(w->TxtKd->locked());
    // "Liste" opens the driver list.
    keys::click(w->Command4);
    EXPECT_TRUE(ui::forms().isLoaded<SOFORLIST>());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// "Ad Soyad" and the name box show whole: no other control is drawn over them.
TEST_F(DriverCard, NothingIsDrawnOverTheNameOrItsCaption) {
    SOFORTANIM* w = open();
    for (QWidget* shown : std::initializer_list<QWidget*>{w->Label1, w->TxtAdSyd}) {
        SCOPED_TRACE(shown->objectName().toStdString());
        const QRect r = shown->geometry();
        for (int x = r.left() + 1; x < r.right(); x += 3)
            for (int y : {r.top() + 2, r.center().y(), r.bottom() - 2}) {
                QWidget* top = w->childAt(shown->parentWidget()->mapTo(w, QPoint(x, y)));
                ASSERT_TRUE(top == shown || shown->isAncestorOf(top))
                    << "at " << x << "," << y << ": " << (top ? top->objectName().toStdString() : "nothing");
            }
    }
}

TEST_F(DriverCard, ReadOnlyItWritesNothingAndEnterInTheCodeBoxKeepsTheFocus) {
    logIn({.user = QStringLiteral("002"), .rights = {{QStringLiteral("SOFORTANIM"), 1, 0}}});
    frame->SOFOR->trigger();
    keys::settle();
    auto* w = ui::forms().find<SOFORTANIM>();
    ASSERT_NE(w, nullptr);
    for (ui::Button* b : {w->BtnKyt, w->BtnSil, w->BtnYeni}) EXPECT_FALSE(b->isEnabled()) << b->name().toStdString();
    EXPECT_TRUE(w->Command4->isEnabled());
    keys::focus(w->TxtKd);
    keys::press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->TxtKd);
    keys::click(w->Command3);
    EXPECT_FALSE(ui::forms().isLoaded<SOFORTANIM>());
}

TEST_F(DriverCard, WithoutAnOpenCompanyItClosesAtOnceWithoutAMessage) {
    logIn({.company = QString()});
    EXPECT_EQ(ui::forms().show<SOFORTANIM>(), nullptr);
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(DriverCard, AnEmptyNameIsRefusedAndAnEmptyPremiumBecomesZero) {
    SOFORTANIM* w = open();
    w->TxtAdSyd->setText(QStringLiteral("   "));
    w->TxtPrm->setText(QString());
    keys::click(w->BtnKyt);
    EXPECT_EQ(messages.texts(), QStringList{"Lütfen Ad,Soyad bilgilerini doğru giriniz"});
    EXPECT_EQ(w->TxtPrm->text(), "0");
    EXPECT_EQ(QApplication::focusWidget(), w->TxtAdSyd);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sofor_Yd"), 0);
}

// Enter moves through every field in the card's order and ends on "Kaydet",
// which Enter then presses.
TEST_F(DriverCard, ADriverTypedThroughTheEnterChainIsStoredAndTheCardCleared) {
    SOFORTANIM* w = open();
    keys::focus(w->TxtAdSyd);
    QStringList path;
    const QStringList typed{"Veli Kaya", "Bağcılar", "0212 1", "0533 2", "gece", "", "P-9", "fr", "", "", "", "",
                            "S-3", "", "", "2,5", ""};
    for (const QString& t : typed) {
        path << keys::focusedName();
        if (!t.isEmpty()) {
            if (keys::focusedName() == "TxtPrm") keys::press(Qt::Key_Backspace);
            keys::type(t);
        }
        keys::press(Qt::Key_Return);
    }
    EXPECT_EQ(path, (QStringList{"TxtAdSyd", "TxtAdr", "TxtEvTel", "TxtCpTel", "TxtNot", "TxtAdrE", "TxtPas",
                                 "CmbUlke1", "CmbUlke2", "CmbUlke3", "CmbUlke4", "CmbUlke5", "TxtSag", "TxtB",
                                 "TxtPsk", "TxtPrm", "TxtKd"}));
    EXPECT_EQ(w->CmbUlke1->text(), "FRANSA");
    EXPECT_EQ(shownPickers(w), (QStringList{"DtPas", "Dtvz1", "DtSag"}));
    EXPECT_EQ(keys::focusedName(), "BtnKyt");
    messages.answer(Answer::No);
    keys::press(Qt::Key_Return);
    EXPECT_EQ(messages.texts(), (QStringList{"Personel Kaydı Yapılsın mı?", "Kayıt İşlemi Tamamlandı"}));
    EXPECT_EQ((rows("SELECT COUNT(*) FROM Sofor_Yd WHERE Ad_Soyad = 'Veli Kaya' AND Adres = 'Bağcılar' AND "
                   "Ev_Tel = '0212 1' AND Cep_Tel = '0533 2' AND NOTLAR = 'gece' AND Adr_Ehliyet = '' AND "
                   "Adr_Trh IS NULL AND Pasaport_No = 'P-9' AND Pasaport_Trh = ? AND Vize1_Ulke = 'FRANSA' AND "
                   "Vize1_Tarihi = ? AND Vize2_Ulke = '' AND Vize2_Tarihi IS NULL AND Sag_Sigorta = 'S-3' AND "
                   "Sag_Tarihi = ? AND B_Tarihi IS NULL AND PskDeg_Tarihi IS NULL AND Prim_Oran = 2.5 AND "
                   "Foto_Path IS NULL AND Sil = 0",
                   {workDate(), workDate(), workDate()})),
              1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Diger_Hs WHERE Ana_Hs = 791"), 0);
    // Cleared for the next driver; saving again needs a name again.
    EXPECT_EQ(fieldTexts(w), (QStringList{"", "", "", "", "", "", "", "", "", "", "0", "", "", "", "", "", "", "", ""}));
    EXPECT_TRUE(shownPickers(w).isEmpty());
    keys::click(w->BtnKyt);
    EXPECT_EQ(messages.texts().last(), "Lütfen Ad,Soyad bilgilerini doğru giriniz");
}

// A premium that is no rate is named with the focus on its box, before the
// personnel question; nothing is stored.
TEST_F(DriverCard, APremiumThatIsNoRateIsNamedAndStoresNothing) {
    SOFORTANIM* w = open();
    for (const char* premium : {"yüzde beş", "1e23", "-3", "100,5"}) {
        SCOPED_TRACE(premium);
        messages.clear();
        w->TxtAdSyd->setText(QStringLiteral("Ali"));
        w->TxtPrm->setText(QString::fromUtf8(premium));
        keys::click(w->BtnKyt);
        EXPECT_TRUE(reportedNumbers().isEmpty());
        EXPECT_EQ(messages.texts(), QStringList{"Lütfen Geçerli Bir Prim Oranı Giriniz (0 - 100)"});
        EXPECT_EQ(keys::focusedName(), "TxtPrm");
        EXPECT_EQ(rows("SELECT COUNT(*) FROM Sofor_Yd"), 0);
    }
}

// Yes to the personnel question adds the account with the next code; the code
// follows the ID of the personnel row added last.
TEST_F(DriverCard, ThePersonnelQuestionAnsweredYesAddsTheAccountWithTheNextCode) {
    struct Case {
        const char* name;
        qint64 lastPersonnelId;   // 0: none
        QString expected;
    } cases[] = {
        {"first personnel account", 0, "0001"},
        {"after ID 8", 8, "0009"},
        {"after ID 99", 99, "0100"},
        {"after ID 9999", 9999, "10000"},
    };
    SOFORTANIM* w = open();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        db().execute(QStringLiteral("DELETE FROM Diger_Hs WHERE ID > 3"));
        if (k.lastPersonnelId) addAccount(k.lastPersonnelId, 791, QStringLiteral("X%1").arg(k.lastPersonnelId), "X");
        const QString name = QStringLiteral("Şoför %1").arg(k.lastPersonnelId);
        w->TxtAdSyd->setText(name);
        messages.answer(Answer::Yes);
        keys::click(w->BtnKyt);
        EXPECT_EQ(value("SELECT Hesap_Kodu FROM Diger_Hs WHERE Ana_Hs = 791 AND Grup_Kodu = '01' AND Hesap_Tur = 'KC' "
                        "AND Hesap_Adi = ?",
                        {name})
                      .toString(),
                  k.expected);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM Sofor_Yd WHERE Ad_Soyad = ?", {name}), 1);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(DriverCard, AnsweredNoTheQuestionComesAgainAtTheNextSaveOfThatDriver) {
    const qint64 id = addDriver({{"Ad_Soyad", "Ali Can"}});
    SOFORTANIM* w = open();
    load(w, id);
    EXPECT_EQ(w->TxtKd->text(), "");
    messages.answer(Answer::No);
    keys::click(w->BtnKyt);
    load(w, id);
    messages.answer(Answer::Yes);
    keys::click(w->BtnKyt);
    EXPECT_EQ(messages.texts(), (QStringList{"Personel Kaydı Yapılsın mı?", "Kayıt İşlemi Tamamlandı",
                                             "Personel Kaydı Yapılsın mı?", "Kayıt İşlemi Tamamlandı"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sofor_Yd"), 1);
    load(w, id);
    EXPECT_EQ(w->TxtKd->text(), "0001");
    // With his code on the card the question is not asked.
    messages.clear();
    keys::click(w->BtnKyt);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Diger_Hs WHERE Ana_Hs = 791"), 1);
}

TEST_F(DriverCard, ALoadedDriverShowsHisDocumentsAndEmptiedOnesLoseTheirDates) {
    const qint64 id = addDriver(documentedDriver());
    addAccount(20, 791, QStringLiteral("0017"), QStringLiteral("Ahmet Yılmaz"));
    SOFORTANIM* w = open();
    load(w, id);
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_EQ(fieldTexts(w), (QStringList{"Ahmet Yılmaz", "Kadıköy", "0216 1", "0532 2", "not", "ADR-7", "P-1", "S-1",
                                          "B-1", "PSK-1", "2,5", "0017", QString::number(id), "", "ALMANYA", "FRANSA",
                                          "", "", ""}));
    EXPECT_EQ(w->TxtVz1->text(), "VN-1");
    EXPECT_EQ(shownPickers(w), (QStringList{"DtAdr", "DtPas", "Dtvz1", "Dtvz2", "DtSag", "Dtb", "DtPsk"}));
    EXPECT_EQ(w->DtAdr->value(), QDate(2010, 3, 4));
    EXPECT_EQ(w->Dtvz2->value(), QDate(2009, 9, 10));
    EXPECT_EQ(w->DtPsk->value(), QDate(2013, 2, 3));

    // The passport number emptied by hand hides its picker at once; a visa
    // country emptied with Backspace keeps it until the focus leaves.
    keys::focus(w->TxtPas);
    keys::press(Qt::Key_Delete);
    EXPECT_TRUE(w->DtPas->isHidden());
    keys::focus(w->CmbUlke2);
    for (int i = 0; i < 6; ++i) keys::press(Qt::Key_Backspace);
    EXPECT_EQ(w->CmbUlke2->text(), "");
    EXPECT_FALSE(w->Dtvz2->isHidden());
    keys::focus(w->TxtNot);
    EXPECT_TRUE(w->Dtvz2->isHidden());
    // Blanks only are no document.
    keys::focus(w->TxtB);
    keys::type(QStringLiteral("   "));
    EXPECT_TRUE(w->Dtb->isHidden());

    keys::click(w->BtnKyt);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sofor_Yd"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sofor_Yd WHERE ID = ? AND Pasaport_No = '' AND Pasaport_Trh IS NULL AND "
                   "Vize2_Ulke = '' AND Vize2_Tarihi IS NULL AND Beynelmilel = '' AND B_Tarihi IS NULL AND "
                   "Vize1 = 'VN-1' AND Vize1_Tarihi = '2009-07-08' AND Adr_Trh = '2010-03-04' AND "
                   "PskDeg_Tarihi = '2013-02-03' AND Prim_Oran = 2.5 AND Foto_Path = ''",
                   {id}),
              1);
}

TEST_F(DriverCard, TheLoaderShowsNullsAsTheCardExpectsThem) {
    const qint64 id = addDriver({{"Ad_Soyad", "Null Ali"}, {"Sag_Sigorta", "S-2"}, {"Vize3_Ulke", "AVUSTURYA"}});
    SOFORTANIM* w = open();
    w->TxtAdr->setText(QStringLiteral("önceki"));
    load(w, id);
    EXPECT_EQ(w->TxtAdr->text(), "");
    EXPECT_EQ(w->TxtPrm->text(), "0");
    // A document with a number and no date shows its picker with today's date.
    EXPECT_EQ(shownPickers(w), (QStringList{"Dtvz3", "DtSag"}));
    EXPECT_EQ(w->DtSag->value(), core::today());
    EXPECT_EQ(w->Dtvz3->value(), core::today());
}

// A key that names no live driver loads nothing and says nothing: the fields
// keep what they showed, the photo goes, and the account code follows the name shown.
TEST_F(DriverCard, AnUnknownOrDeletedKeyLoadsNothingAndSaysNothing) {
    const qint64 deleted = addDriver({{"Ad_Soyad", "Silinmiş"}, {"Sil", 1}});
    addAccount(30, 791, QStringLiteral("0030"), QStringLiteral("Ekrandaki"));
    SOFORTANIM* w = open();
    for (const QString& key : {QString::number(deleted), QStringLiteral("9999"), QStringLiteral("abc"), QString()}) {
        SCOPED_TRACE(key.toStdString());
        w->TxtAdSyd->setText(QStringLiteral("Ekrandaki"));
        w->TxtKd->setText(QStringLiteral("eski"));
        w->TxtPas->setText(QStringLiteral("P"));
        w->SoforImage->setPicture(QPixmap(4, 4));
        load(w, key);
        EXPECT_EQ(w->TxtAdSyd->text(), "Ekrandaki");
        EXPECT_EQ(w->TxtPas->text(), "P");
        EXPECT_FALSE(w->DtPas->isHidden());
        EXPECT_TRUE(w->SoforImage->picture().isNull());
        EXPECT_EQ(w->TxtKd->text(), "0030");
    }
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(DriverCard, KeysTypedIntoTheKeyBoxAreRefusedAndNotTyped) {
    SOFORTANIM* w = open();
    keys::focus(w->KytNo);
    keys::type(QStringLiteral("7"));
    EXPECT_EQ(messages.texts(), QStringList{"Lütfen Geçerli bir Kayıt Seçiniz"});
    EXPECT_EQ(w->KytNo->text(), "");
}

// The photo is the copy under the driver's name, found whatever the letter case
// and read by its content; Foto_Path only says whether there is one.
TEST_F(DriverCard, ThePhotoShowsOnlyWhenMarkedAndFound) {
    picture(QDir(images()).filePath(QStringLiteral("FOTOLU ALİ.JPG")), "BMP", Qt::green);   // a BMP under .JPG
    picture(QDir(images()).filePath(QStringLiteral("İşaretsiz Veli.Jpg")), "JPG", Qt::green);
    struct Case {
        const char* name;
        QVariantMap row;
        bool shown;
    } cases[] = {
        {"marked, file in other letter case", {{"Ad_Soyad", "Fotolu Ali"}, {"Foto_Path", "/x/a.bmp"}}, true},
        {"marked, file missing", {{"Ad_Soyad", "Dosyasız Can"}, {"Foto_Path", "/x/b.jpg"}}, false},
        {"file present, Foto_Path empty", {{"Ad_Soyad", "İşaretsiz Veli"}, {"Foto_Path", ""}}, false},
        {"file present, Foto_Path Null", {{"Ad_Soyad", "İşaretsiz Veli"}}, false},
    };
    SOFORTANIM* w = open();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        load(w, addDriver(k.row));
        EXPECT_EQ(!w->SoforImage->picture().isNull(), k.shown);
    }
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(DriverCard, AChosenPhotoIsShownRememberedAndCopiedAtTheSave) {
    const QString chosen = picture(folder.filePath(QStringLiteral("secilen.bmp")), "BMP", Qt::red);
    const QString notAPicture = folder.filePath(QStringLiteral("yazi.jpg"));
    {
        QFile f(notAPicture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("metin");
    }
    SOFORTANIM* w = open();
    ui::FileDialogScript dialogs;
    dialogs.choose(QString()).choose(notAPicture).choose(chosen);
    keys::doubleClick(w->SoforImage);   // cancelled
    EXPECT_TRUE(w->SoforImage->picture().isNull());
    keys::doubleClick(w->SoforImage);   // no picture
    EXPECT_EQ(reportedNumbers(), QList<int>{err::FileNotFound});
    EXPECT_EQ(w->Rsm->text(), "");
    keys::doubleClick(w->SoforImage);
    EXPECT_FALSE(w->SoforImage->picture().isNull());
    EXPECT_EQ(w->Rsm->text(), chosen);
    ASSERT_EQ(dialogs.requests().size(), 3);
    EXPECT_EQ(dialogs.requests()[0].title, "Lütfen Şoför Resmini seçiniz");
    for (const char* pattern : {"*.BMP", "*.bmp", "*.JPG", "*.jpg"})
        EXPECT_TRUE(dialogs.requests()[0].filter.contains(pattern)) << pattern;

    w->TxtAdSyd->setText(QStringLiteral(" Resimli Şoför "));
    messages.answer(Answer::No);
    keys::click(w->BtnKyt);
    const QString file = value("SELECT Foto_Dosya FROM Sofor_Yd WHERE Ad_Soyad = 'Resimli Şoför'").toString();
    EXPECT_TRUE(file.startsWith("Sofor-")) << file.toStdString();
    EXPECT_EQ(bytes(QDir(images()).filePath(file)), bytes(chosen));
    EXPECT_EQ(value("SELECT Foto_Path FROM Sofor_Yd WHERE Ad_Soyad = 'Resimli Şoför'").toString(), chosen);
    EXPECT_EQ(w->Rsm->text(), "");   // forgotten with the clear
}

// A photo saved into an images folder without the set-group bit takes the
// folder's group (as the company's databases do), not the saving clerk's
// primary group, so that every member of the folder's group sees it; and a
// photo the card finds and cannot read is named to the clerk, not left out
// in silence.
TEST_F(DriverCard, APhotoTakesTheFolderGroupAndOneThatCannotBeReadIsNamed) {
    QDir().mkpath(images());
    const QByteArray folderName = QFile::encodeName(images());
    struct stat own {};
    ASSERT_EQ(::stat(folderName.constData(), &own), 0);
    // A group that is not the process's own: the folder shared with it, without the set-group bit.
    const gid_t shared = own.st_gid == 1 ? 2 : 1;
    if (::chown(folderName.constData(), uid_t(-1), shared) != 0) GTEST_SKIP() << "the folder's group cannot be set here";
    ASSERT_EQ(::chmod(folderName.constData(), 0770), 0);

    const QString chosen = picture(folder.filePath(QStringLiteral("secilen.bmp")), "BMP", Qt::red);
    SOFORTANIM* w = open();
    ui::FileDialogScript dialogs;
    dialogs.choose(chosen);
    keys::doubleClick(w->SoforImage);
    w->TxtAdSyd->setText(QStringLiteral("Gruplu Şoför"));
    messages.answer(Answer::No);
    keys::click(w->BtnKyt);
    const QString file = value("SELECT Foto_Dosya FROM Sofor_Yd WHERE Ad_Soyad = 'Gruplu Şoför'").toString();
    ASSERT_FALSE(file.isEmpty());
    struct stat photo {};
    ASSERT_EQ(::stat(QFile::encodeName(QDir(images()).filePath(file)).constData(), &photo), 0);
    EXPECT_EQ(photo.st_gid, shared);
    EXPECT_EQ(photo.st_mode & 0060, 0060u) << "the group reads and writes it";

    // A photo file the card finds and cannot make a picture of: the clerk is told which.
    const QString broken = QDir(images()).filePath(QStringLiteral("Bozuk Resim.Jpg"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("okunamayan");
    }
    messages.clear();
    load(w, addDriver({{"Ad_Soyad", "Bozuk Resim"}, {"Foto_Path", "/x/bozuk.jpg"}}));
    EXPECT_TRUE(w->SoforImage->picture().isNull());
    ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join('|').toStdString();
    EXPECT_TRUE(messages.texts().at(0).contains(broken)) << messages.texts().at(0).toStdString();
    EXPECT_TRUE(messages.texts().at(0).startsWith("Şoför Resmi Okunamadı")) << messages.texts().at(0).toStdString();
    EXPECT_EQ(w->TxtAdSyd->text(), "Bozuk Resim") << "the rest of the card is shown";
}

// A photo chosen and not saved is forgotten when another driver is loaded, so
// his save cannot put a picture over his photo that the card never showed for him.
TEST_F(DriverCard, APhotoChosenAndNotSavedIsForgottenWhenADriverIsLoaded) {
    const QString own = picture(QDir(images()).filePath(QStringLiteral("Kayıtlı.Jpg")), "JPG", Qt::blue);
    const QByteArray before = bytes(own);
    const qint64 id = addDriver({{"Ad_Soyad", "Kayıtlı"}, {"Foto_Path", "/eski/foto.jpg"}});
    const QString chosen = picture(folder.filePath(QStringLiteral("baska.bmp")), "BMP", Qt::red);
    SOFORTANIM* w = open();
    ui::FileDialogScript dialogs;
    dialogs.choose(chosen);
    keys::doubleClick(w->SoforImage);
    EXPECT_EQ(w->Rsm->text(), chosen);
    load(w, id);
    EXPECT_EQ(w->Rsm->text(), "");
    messages.answer(Answer::No);
    keys::click(w->BtnKyt);
    EXPECT_EQ(bytes(own), before);
    EXPECT_EQ(value("SELECT Foto_Path FROM Sofor_Yd WHERE ID = ?", {id}).toString(), "/eski/foto.jpg");
}

TEST_F(DriverCard, YeniClearsEverythingButThePickersDatesAndTheTag) {
    const qint64 id = addDriver(documentedDriver());
    addAccount(20, 791, QStringLiteral("0017"), QStringLiteral("Ahmet Yılmaz"));
    SOFORTANIM* w = open();
    w->TxtFrm->setText(QStringLiteral("SfrSfr"));
    load(w, id);
    keys::click(w->BtnYeni);
    EXPECT_EQ(fieldTexts(w), (QStringList{"", "", "", "", "", "", "", "", "", "", "0", "", "", "", "", "", "", "", ""}));
    for (ui::HiddenBox* b : {w->TxtVz1, w->TxtVz2, w->TxtVz3, w->TxtVz4, w->TxtVz5}) EXPECT_EQ(b->text(), "");
    EXPECT_TRUE(shownPickers(w).isEmpty());
    EXPECT_TRUE(w->SoforImage->picture().isNull());
    EXPECT_EQ(w->DtAdr->value(), QDate(2010, 3, 4));
    EXPECT_EQ(w->TxtFrm->text(), "SfrSfr");
    EXPECT_EQ(w->CmbUlke1->listCount(), 4);
}

TEST_F(DriverCard, TheVisaCombosCompleteAndShowTheirPickersAsTheRulesSay) {
    SOFORTANIM* w = open();
    // Typing completes from the list and shows the picker.
    keys::focus(w->CmbUlke1);
    keys::type(QStringLiteral("av"));
    EXPECT_EQ(w->CmbUlke1->text(), "AVUSTURYA");
    EXPECT_EQ(w->CmbUlke1->selText(), "USTURYA");
    EXPECT_FALSE(w->Dtvz1->isHidden());
    // Backspace deletes one character and pauses the completion.
    keys::press(Qt::Key_Backspace);
    EXPECT_EQ(w->CmbUlke1->text(), "AVUSTURY");
    EXPECT_EQ(ui::AutoCompleteSkip, 1);
    // Right arrow moves on like Enter.
    keys::press(Qt::Key_Right);
    keys::settle();
    EXPECT_EQ(keys::focusedName(), "CmbUlke2");
    EXPECT_EQ(ui::AutoCompleteSkip, 0);
    // Any text is accepted.
    keys::type(QStringLiteral("Mars"));
    EXPECT_EQ(w->CmbUlke2->text(), "Mars");
    EXPECT_FALSE(w->Dtvz2->isHidden());

    // A country picked from the list: the first combo shows its picker at once,
    // the others when the focus leaves.
    keys::focus(w->CmbUlke3);
    w->CmbUlke3->setListIndex(2);
    EXPECT_EQ(w->CmbUlke3->text(), "AVUSTURYA");
    EXPECT_TRUE(w->Dtvz3->isHidden());
    keys::focus(w->CmbUlke4);
    EXPECT_FALSE(w->Dtvz3->isHidden());
    w->CmbUlke1->setText(QString());
    keys::focus(w->CmbUlke1);
    keys::focus(w->CmbUlke5);
    EXPECT_TRUE(w->Dtvz1->isHidden());
    w->CmbUlke1->setListIndex(3);
    EXPECT_FALSE(w->Dtvz1->isHidden());
    // The same with the arrow keys, as a person goes down the list.
    keys::focus(w->CmbUlke5);
    keys::press(Qt::Key_Down);
    EXPECT_NE(w->CmbUlke5->text(), "");
    EXPECT_TRUE(w->Dtvz5->isHidden());
    keys::focus(w->TxtSag);
    EXPECT_FALSE(w->Dtvz5->isHidden());

    // A country written by the program is not completed, but its picker follows it.
    const qint64 id = addDriver({{"Ad_Soyad", "Vizeli"}, {"Vize4_Ulke", "AL"}, {"Vize4_Tarihi", "2009-04-04"}});
    load(w, id);
    EXPECT_EQ(w->CmbUlke4->text(), "AL");
    EXPECT_FALSE(w->Dtvz4->isHidden());
    EXPECT_EQ(w->Dtvz4->value(), QDate(2009, 4, 4));
    EXPECT_TRUE(w->Dtvz1->isHidden());
}

// Leaving the name box finds the personnel account of that name (class 791
// only) while the card has no code; with a code it changes nothing.
TEST_F(DriverCard, LeavingTheNameBoxLooksUpThePersonnelAccount) {
    addAccount(40, 791, QStringLiteral("0042"), QStringLiteral("Veli Kaya"));
    addAccount(41, 320, QStringLiteral("320-7"), QStringLiteral("Ali Can"));
    SOFORTANIM* w = open();
    keys::focus(w->TxtAdSyd);
    keys::type(QStringLiteral(" Veli Kaya "));
    keys::press(Qt::Key_Return);
    EXPECT_EQ(w->TxtAdSyd->text(), "Veli Kaya");
    EXPECT_EQ(w->TxtKd->text(), "0042");
    // With the code known, the save asks nothing and adds no account.
    keys::click(w->BtnKyt);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Diger_Hs WHERE Hesap_Adi = 'Veli Kaya'"), 1);

    // An account of another class is not his.
    keys::focus(w->TxtAdSyd);
    keys::type(QStringLiteral("Ali Can"));
    keys::press(Qt::Key_Return);
    EXPECT_EQ(w->TxtKd->text(), "");
    // A filled code box: leaving changes nothing, not even the blanks.
    w->TxtKd->setText(QStringLiteral("0099"));
    keys::focus(w->TxtAdSyd);
    w->TxtAdSyd->setText(QStringLiteral(" Veli Kaya "));
    keys::press(Qt::Key_Return);
    EXPECT_EQ(w->TxtAdSyd->text(), " Veli Kaya ");
    EXPECT_EQ(w->TxtKd->text(), "0099");
}

TEST_F(DriverCard, TheDeleteAsksMarksTheDriverAndSaysWhenThereIsNone) {
    const qint64 id = addDriver({{"Ad_Soyad", "Silinecek"}});
    SOFORTANIM* w = open();
    // No: nothing happens.
    load(w, id);
    messages.answer(Answer::No);
    keys::click(w->BtnSil);
    EXPECT_EQ(value("SELECT Sil FROM Sofor_Yd WHERE ID = ?", {id}).toInt(), 0);
    EXPECT_EQ(w->KytNo->text(), QString::number(id));
    // Yes: marked, said, cleared.
    messages.answer(Answer::Yes);
    keys::click(w->BtnSil);
    EXPECT_EQ(value("SELECT Sil FROM Sofor_Yd WHERE ID = ?", {id}).toInt(), 1);
    EXPECT_EQ(w->KytNo->text(), "");
    EXPECT_EQ(w->TxtAdSyd->text(), "");
    // An empty key box: asked first, then "Kayıt Bulunamadı".
    messages.answer(Answer::Yes);
    keys::click(w->BtnSil);
    const QString question = "Belirtilen Şoför Bilgisi Silinecektir. Devam Edilsin mi?";
    EXPECT_EQ(messages.texts(), (QStringList{question, question, "Silme İşlemi Tamamlandı", question, "Kayıt Bulunamadı"}));
    EXPECT_EQ(messages.messages()[0].buttons, ui::Buttons::YesNo);

    // A driver deleted meanwhile by another workstation: "Kayıt Bulunamadı", the card as it was.
    const qint64 other = addDriver({{"Ad_Soyad", "Başkası Sildi"}});
    load(w, other);
    db().execute(QStringLiteral("UPDATE Sofor_Yd SET Sil = 1 WHERE ID = ?"), {other});
    messages.clear();
    messages.answer(Answer::Yes);
    keys::click(w->BtnSil);
    EXPECT_EQ(messages.texts(), (QStringList{question, "Kayıt Bulunamadı"}));
    EXPECT_EQ(w->TxtAdSyd->text(), "Başkası Sildi");
}

TEST_F(DriverCard, ALoadedDriverDeletedMeanwhileCannotBeSaved) {
    const qint64 id = addDriver({{"Ad_Soyad", "Eski"}});
    SOFORTANIM* w = open();
    load(w, id);
    db().execute(QStringLiteral("UPDATE Sofor_Yd SET Sil = 1 WHERE ID = ?"), {id});
    w->TxtAdSyd->setText(QStringLiteral("Yeni Ad"));
    messages.clear();
    keys::click(w->BtnKyt);   // no question comes before the refusal
    // Refused with the message that says so, not an error report.
    EXPECT_TRUE(reportedNumbers().isEmpty());
    // Refused before the personnel account is asked for: there is nothing to enter it for.
    EXPECT_EQ(messages.texts(),
              QStringList{core::deletedElsewhere("Bu Kart", core::Undone::Save, core::enterAnew())});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sofor_Yd WHERE Ad_Soyad = 'Yeni Ad'"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Diger_Hs WHERE Ana_Hs = 791"), 0);
    EXPECT_EQ(w->TxtAdSyd->text(), "Yeni Ad");
}

// A name handed over by the shipment entry window comes back into its driver
// combo and the card closes without a message; the hand-over first clears the
// card, so a driver loaded before keeps his row.
TEST_F(DriverCard, ANameHandedOverByTheShipmentWindowIsHandedBackAndTheCardCloses) {
    SEFERTANIM* shipment = testshipments::openFromDashboard();
    ASSERT_NE(shipment, nullptr);
    const qint64 loaded = addDriver({{"Ad_Soyad", "Yüklü Şoför"}, {"Pasaport_No", "P-5"}});
    SOFORTANIM* w = open();
    load(w, loaded);
    w->takeHandOver(QStringLiteral("  Yeni Şoför "), QStringLiteral("SfrSfr"));
    EXPECT_EQ(w->KytNo->text(), "");
    EXPECT_EQ(w->TxtAdSyd->text(), "Yeni Şoför");
    EXPECT_EQ(w->TxtPas->text(), "");
    messages.answer(Answer::No);
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Personel Kaydı Yapılsın mı?"});
    EXPECT_FALSE(ui::forms().isLoaded<SOFORTANIM>());
    EXPECT_EQ(shipment->CmbSfr->text(), "Yeni Şoför");
    EXPECT_TRUE(listOf(shipment->CmbSfr).contains("Yeni Şoför"));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sofor_Yd"), 2);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sofor_Yd WHERE ID = ? AND Ad_Soyad = 'Yüklü Şoför' AND Pasaport_No = 'P-5'",
                   {loaded}),
              1);
}

TEST_F(DriverCard, WithTheOpenerClosedTheSaveEndsAsWithoutATag) {
    SOFORTANIM* w = open();
    w->takeHandOver(QStringLiteral("Yalnız Şoför"), QStringLiteral("SfrSfr"));
    messages.answer(Answer::No);
    keys::click(w->BtnKyt);
    EXPECT_EQ(messages.texts(), (QStringList{"Personel Kaydı Yapılsın mı?", "Kayıt İşlemi Tamamlandı"}));
    EXPECT_TRUE(ui::forms().isLoaded<SOFORTANIM>());
    EXPECT_EQ(w->TxtAdSyd->text(), "");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sofor_Yd WHERE Ad_Soyad = 'Yalnız Şoför'"), 1);
}

}  // namespace

namespace {

// Both windows keep the layout rules; with DRAVONIK_SCREENSHOT_DIR set (under a
// virtual display, QT_QPA_PLATFORM=xcb) the card with a loaded driver is saved
// there as driver-card.png.
TEST_F(DriverCard, TheWindowsKeepTheLayoutRulesAndTheCardCanBePictured) {
    picture(QDir(images()).filePath(QStringLiteral("Ahmet Yılmaz.Jpg")), "JPG", Qt::darkCyan);
    QVariantMap row = documentedDriver();
    row["Foto_Path"] = QStringLiteral("/home/ofis/ahmet.jpg");
    const qint64 id = addDriver(row);
    addAccount(20, 791, QStringLiteral("0017"), QStringLiteral("Ahmet Yılmaz"));
    SOFORTANIM* w = open();
    load(w, id);
    keys::settle();
    EXPECT_EQ(ui::layoutFaults(w), QStringList{});
    keys::click(w->Command4);
    auto* list = ui::forms().find<SOFORLIST>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ui::layoutFaults(list), QStringList{});
    list->unload();
    const QString dir = qEnvironmentVariable("DRAVONIK_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    frame->showMaximized();
    w->bringToFront();
    keys::settle();
    EXPECT_TRUE(w->subWindow()->grab().save(dir + QStringLiteral("/driver-card.png")));
}

}  // namespace
