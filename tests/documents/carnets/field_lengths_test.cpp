// A combo box takes any text set or pasted into it: every document window
// refuses one longer than its column before its store is asked, naming the
// field and putting the focus on it, and stores nothing.
#include "documentwindows.h"
#include "documents/carnets/AVIS.h"
#include "documents/carnets/KARNETANIM.h"
#include "documents/carnets/YDTASIMASOZLESMESI.h"
#include "documents/cmr/CMR.h"

namespace {

class FieldLengths : public DocumentWindows {
protected:
    // The text put into the box, "Kayıt" pressed: the message, the focus and the table's rows.
    void expectRefused(ui::ComboBox* box, ui::Button* save, const QString& message, const QString& table,
                       const QString& saved = QStringLiteral("Kayıt İşlemi Tamamlandı.")) {
        SCOPED_TRACE(box->objectName().toStdString());
        const int before = count(c(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        messages.clear();
        box->setText(QString(10000, u'A'));
        keys::click(save);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{message});
        EXPECT_EQ(keys::focusedName(), box->objectName());
        EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), before);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        // Cut to its column, the same text is stored.
        messages.clear();
        box->setText(QString(255, u'A'));
        keys::click(save);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{saved});
        EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), before + 1);
    }
};

TEST_F(FieldLengths, TheAvisNotice) {
    logInWith(QStringLiteral("AVIS"), 1, 1);
    pressOnDashboard(&MAIN::StyleButon7);
    AVIS* w = ui::forms().find<AVIS>();
    ASSERT_NE(w, nullptr);
    expectRefused(w->CmbFrm, w->BtnKyt, "GÖNDEREN En Fazla 255 Karakter Olabilir.", "Avis");
    keys::click(w->BtnYeni);
    expectRefused(w->CmbPrd, w->BtnKyt, "ÜRETİCİ En Fazla 255 Karakter Olabilir.", "Avis");
}

TEST_F(FieldLengths, TheTransportContract) {
    logInWith(QStringLiteral("YDTASIMASOZLESMESI"), 1, 1);
    pressOnDashboard(&MAIN::Command20);
    YDTASIMASOZLESMESI* w = ui::forms().find<YDTASIMASOZLESMESI>();
    ASSERT_NE(w, nullptr);
    w->TxtDok->setText("1");
    w->TxtRevNo->setText("0");
    w->CmbTo->setText("ALICI");
    w->CmbMl->setText("TEKSTİL");
    expectRefused(w->CmbFrm, w->BtnKyt, "FROM En Fazla 255 Karakter Olabilir.", "Tasima_Soz1",
                  "Kayıt İşlemi Tamamlnadı.");
}

TEST_F(FieldLengths, TheCarnetRegister) {
    logInWith(QStringLiteral("KARNETANIM"), 1, 1);
    pressOnDashboard(&MAIN::StyleButon8);
    KARNETANIM* w = ui::forms().find<KARNETANIM>();
    ASSERT_NE(w, nullptr);
    w->TxtKrn->setText("XT423456");
    expectRefused(w->CmbSfr, w->BtnKyt, "Şoför En Fazla 255 Karakter Olabilir.", "Karne_Tanim");
}

TEST_F(FieldLengths, TheCmrNote) {
    logInWith(QStringLiteral("CMR"), 1, 1);
    pressOnDashboard(&MAIN::StyleButon3);
    CMR* w = ui::forms().find<CMR>();
    ASSERT_NE(w, nullptr);
    expectRefused(w->CmbAlcAd, w->BtnKyt, "Alıcı Adı En Fazla 255 Karakter Olabilir.", "CMR");
    keys::click(w->BtnYeni);
    expectRefused(w->TxtSts, w->BtnKyt, "Satış Şekli En Fazla 255 Karakter Olabilir.", "CMR");
}

}  // namespace
