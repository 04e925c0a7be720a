// A combo box takes any text set or pasted into it: every document window
// refuses one longer than its column before its store is asked, naming the
// field and putting the focus on it, and stores nothing.
#include "documentwindows.h"
#include "documents/carnets/AVIS.h"
#include "documents/carnets/KARNETANIM.h"
#include "documents/carnets/YDTASIMASOZLESMESI.h"
#include "documents/carnets/store.h"
#include "documents/carnets/store_avis.h"
#include "documents/carnets/store_contracts.h"
#include "documents/cmr/CMR.h"
#include "documents/cmr/store.h"
#include "platform/apperror.h"

namespace {

// Each window test logs in with read and write rights, opens its window from the dashboard, fills
// what else the save needs and hands one box at a time to expectRefused. That helper presses the
// same save button twice, first with an overlong text and then with one that fits, so a passing
// call leaves one new row in the table and a stored record in the window. The last test skips the
// windows and calls the store functions directly.
class FieldLengths : public DocumentWindows {
protected:
    // The text put into the box, "Kayıt" pressed: the message, the focus and the table's rows.
    void expectRefused(ui::ComboBox* box, ui::Button* save, const QString& message, const QString& table,
                       const QString& saved = QStringLiteral("Kayıt İşlemi Tamamlandı.")) {
        // The helper runs more than once in some tests; the trace adds the box's name to a failure
        // so it is clear which call broke.
        SCOPED_TRACE(box->objectName().toStdString());
        const int before = count(c(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        messages.clear();
        box->setText(QString(10000, u'A'));
        keys::click(save);
        keys::settle();
        // The whole list is compared, so a second message, such as a complaint about another
        // field, fails the test as well.
        EXPECT_EQ(messages.texts(), QStringList{message});
        EXPECT_EQ(keys::focusedName(), box->objectName());
        EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), before);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        // Cut to its column, the same text is stored.
        messages.clear();
        // 255 is the longest text the message still allows, so this checks the limit itself as
        // well as that the window can save after a refusal.
        box->setText(QString(255, u'A'));
        keys::click(save);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{saved});
        // One row more than at the start, so the window must be on a new record when the helper is
        // called; rewriting a stored one would leave the count at before.
        EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), before + 1);
    }
};

TEST_F(FieldLengths, TheAvisNotice) {
    logInWith(QStringLiteral("AVIS"), 1, 1);
    pressOnDashboard(&MAIN::StyleButon7);
    AVIS* w = ui::forms().find<AVIS>();
    // An ASSERT inside pressOnDashboard leaves only that helper, so the pointer is checked here
    // before its boxes are used.
    ASSERT_NE(w, nullptr);
    expectRefused(w->CmbFrm, w->BtnKyt, "GÖNDEREN En Fazla 255 Karakter Olabilir.", "Avis");
    // The first call left its stored notice in the window. A new record is started so that the
    // second call's save adds a row.
    keys::click(w->BtnYeni);
    expectRefused(w->CmbPrd, w->BtnKyt, "ÜRETİCİ En Fazla 255 Karakter Olabilir.", "Avis");
}

TEST_F(FieldLengths, TheTransportContract) {
    logInWith(QStringLiteral("YDTASIMASOZLESMESI"), 1, 1);
    pressOnDashboard(&MAIN::Command20);
    YDTASIMASOZLESMESI* w = ui::forms().find<YDTASIMASOZLESMESI>();
    ASSERT_NE(w, nullptr);
    // The other boxes are filled first, so that FROM is the only field in question when the helper
    // compares messages.
    w->TxtDok->setText("1");
    w->TxtRevNo->setText("0");
    w->CmbTo->setText("ALICI");
    w->CmbMl->setText("TEKSTİL");
    // The completion text is compared letter by letter and this window words its own, so it is
    // passed in place of the default.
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
    // TxtSts is passed as a ui::ComboBox despite its prefix, so it takes the same path as the Cmb
    // boxes.
    expectRefused(w->TxtSts, w->BtnKyt, "Satış Şekli En Fazla 255 Karakter Olabilir.", "CMR");
}

// The stores refuse what no window lets through the same way, naming the field
// by its caption in Turkish (never a table's name, never UTF-8 read as Latin-1),
// and write nothing.
TEST_F(FieldLengths, TheStoresNameTheFieldTooLong) {
    namespace cs = documents::carnets::store;
    // 300 characters exceed both limits met below, 255 for three of the fields and 50 for NAVLUN.
    const QString tooLong(300, u'A');
    const struct {
        const char* what;
        std::function<void()> save;
        const char* message;
        const char* table;
    } cases[] = {
        {"carnet",
         [&] {
             cs::Carnet k;
             k.Karne_No = QStringLiteral("K-1");
             k.SOFOR = tooLong;
             cs::saveCarnet(c(), std::nullopt, k, {});
         },
         "Şoför En Fazla 255 Karakter Olabilir.", "Karne_Tanim"},
        {"notice",
         [&] {
             cs::AvisNotice n;
             n.produktor = tooLong;
             cs::saveNotice(c(), std::nullopt, n, {});
         },
         "ÜRETİCİ En Fazla 255 Karakter Olabilir.", "Avis"},
        {"contract",
         [&] {
             cs::TransportContract k;
             k.Dok_No = QStringLiteral("1");
             k.Navlun = tooLong;
             cs::saveContract(c(), std::nullopt, k, {});
         },
         "NAVLUN En Fazla 50 Karakter Olabilir.", "Tasima_Soz1"},
        {"note",
         [&] {
             documents::cmr::store::CmrNote n;
             n.Plaka = tooLong;
             documents::cmr::store::saveNote(c(), n, {});
         },
         "Plaka No. En Fazla 255 Karakter Olabilir.", "CMR"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const int before = count(c(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(k.table)));
        // ADD_FAILURE does not stop the test, so a save that wrongly succeeds is still followed by
        // the row count and the remaining cases. Only AppError is caught; another exception ends
        // the test.
        try {
            k.save();
            ADD_FAILURE() << "saved";
        } catch (const AppError& e) {
            EXPECT_EQ(e.text, QString::fromUtf8(k.message));
        }
        EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(k.table))), before);
    }
}

}  // namespace
