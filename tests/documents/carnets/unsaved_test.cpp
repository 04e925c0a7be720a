// Every document window asks before it drops what was typed and not saved:
// on "Çıkış", on "Yeni" and on loading another record; "Hayır" keeps the
// window as it was, its key included, so a later save stores what is shown
// where it belongs. An untouched or just saved window asks nothing.
#include <functional>

#include "documentwindows.h"
#include "documents/carnets/AVIS.h"
#include "documents/carnets/KARNETANIM.h"
#include "documents/carnets/YDTASIMASOZLESMESI.h"
#include "documents/cmr/CMR.h"

namespace {

const QString CloseQuestion =
    QStringLiteral("Değişiklikleri Kaydetmeden Çıkış İşlemi Yapıyorsunuz. Çıkış İşlemi Yapılsın mı?");
const QString NewQuestion =
    QStringLiteral("Değişiklikleri Kaydetmeden Yeni Kayıt İşlemi Yapıyorsunuz. Yeni Kayıt İşlemi Yapılsın mı?");
const QString LoadQuestion =
    QStringLiteral("Değişiklikleri Kaydetmeden Başka Bir Kayıt Açıyorsunuz. Kayıt Açılsın mı?");

class UnsavedWork : public DocumentWindows {
protected:
    // One window as the person meets it.
    struct Window {
        ui::Form* form;
        QWidget* field;        // a box of the record
        ui::TextBox* key;      // the key box a list writes
        ui::Button *yeni, *exit;
        QString stored;        // the key of a stored record
        QString storedText;    // what that record shows in `field`
    };
    static QString textOf(QWidget* box) {
        if (auto* c = qobject_cast<QComboBox*>(box)) return c->currentText();
        if (auto* e = qobject_cast<QLineEdit*>(box)) return e->text();
        return {};
    }
    static void loadByKey(const Window& w) {
        w.key->setText(w.stored);
        keys::focus(w.key);
        keys::press(Qt::Key_Return);
        keys::settle();
    }
    void ask(ui::Answer a, const std::function<void()>& gesture, const QString& question) {
        messages.clear();
        messages.answer(a);
        gesture();
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{question});
    }

    void expectAsks(const Window& w) {
        const QString code = w.form->codeName();
        SCOPED_TRACE(code.toStdString());
        // Untouched: "Yeni" asks nothing.
        messages.clear();
        keys::click(w.yeni);
        keys::settle();
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();

        keys::retype(w.field, "YAZILDI");
        ask(ui::Answer::No, [&] { keys::click(w.exit); }, CloseQuestion);
        EXPECT_TRUE(w.form->isLoaded());
        ask(ui::Answer::No, [&] { keys::click(w.yeni); }, NewQuestion);
        EXPECT_EQ(textOf(w.field), "YAZILDI");
        ask(ui::Answer::No, [&] { loadByKey(w); }, LoadQuestion);
        EXPECT_EQ(textOf(w.field), "YAZILDI");
        EXPECT_EQ(w.key->text(), "") << "the key of the unsaved record stays";

        // Agreed: the stored record shows, and being clean asks nothing more.
        ask(ui::Answer::Yes, [&] { loadByKey(w); }, LoadQuestion);
        EXPECT_EQ(textOf(w.field), w.storedText);
        EXPECT_EQ(w.key->text(), w.stored);
        messages.clear();
        keys::click(w.yeni);
        keys::settle();
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();

        keys::retype(w.field, "YENİ KAYIT");
        ask(ui::Answer::Yes, [&] { keys::click(w.yeni); }, NewQuestion);
        EXPECT_EQ(textOf(w.field), "");
        keys::retype(w.field, "BIRAKILDI");
        ask(ui::Answer::Yes, [&] { keys::click(w.exit); }, CloseQuestion);
        EXPECT_EQ(ui::forms().findLoaded(code), nullptr);
    }
};

TEST_F(UnsavedWork, TheCmrNote) {
    c().execute("INSERT INTO CMR (Gond_Ad, Ek1) VALUES ('GÖNDEREN', 'FATURA')");
    logInWith(QStringLiteral("CMR"), 1, 1);
    pressOnDashboard(&MAIN::StyleButon3);
    CMR* w = ui::forms().find<CMR>();
    ASSERT_NE(w, nullptr);
    expectAsks({w, w->TxtEk1, w->TxtNo, w->BtnYeni, w->Command3, rowsOf("SELECT ID FROM CMR").value(0), "FATURA"});
}

TEST_F(UnsavedWork, TheAvisNotice) {
    c().execute("INSERT INTO Avis (absender, abfstadt) VALUES ('GÖNDEREN', 'ANKARA')");
    logInWith(QStringLiteral("AVIS"), 1, 1);
    pressOnDashboard(&MAIN::StyleButon7);
    AVIS* w = ui::forms().find<AVIS>();
    ASSERT_NE(w, nullptr);
    expectAsks({w, w->TxtStd, w->TxtKyt, w->BtnYeni, w->Command3, rowsOf("SELECT ID FROM Avis").value(0), "ANKARA"});
}

TEST_F(UnsavedWork, TheTransportContract) {
    c().execute("INSERT INTO Tasima_Soz1 (Dok_No, Rev_No, From_, \"To\", Malzeme, Attn) "
                "VALUES ('7', '0', 'GÖNDEREN', 'ALICI', 'TEKSTİL', 'BAY X')");
    logInWith(QStringLiteral("YDTASIMASOZLESMESI"), 1, 1);
    pressOnDashboard(&MAIN::Command20);
    YDTASIMASOZLESMESI* w = ui::forms().find<YDTASIMASOZLESMESI>();
    ASSERT_NE(w, nullptr);
    expectAsks({w, w->TxtAtt, w->KytId, w->BtnYeni, w->Command3, rowsOf("SELECT ID FROM Tasima_Soz1").value(0),
                "BAY X"});
}

TEST_F(UnsavedWork, TheCarnetRegister) {
    c().execute("INSERT INTO Karne_Tanim (Karne_No) VALUES ('XT423456')");
    logInWith(QStringLiteral("KARNETANIM"), 1, 1);
    pressOnDashboard(&MAIN::StyleButon8);
    KARNETANIM* w = ui::forms().find<KARNETANIM>();
    ASSERT_NE(w, nullptr);
    expectAsks({w, w->TxtKrn, w->TxtId, w->BtnYeni, w->Command3, rowsOf("SELECT ID FROM Karne_Tanim").value(0),
                "XT423456"});
}

}  // namespace
