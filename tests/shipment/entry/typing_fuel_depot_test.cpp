// "Yakıt Takibi" typed at a person's pace: the warehouse the fuel's check
// put into "Depo" follows the fuel when the clerk corrects it (a fuel without
// a warehouse blanks the box, and "Ekle" asks for one); a warehouse the clerk
// chose stays whatever fuel follows.
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "shipment/columns.h"
#include "shipment/entry/SEFERTANIM.h"
#include "support/platform/keys.h"
#include "support/platform/typist.h"
#include "support/windows/savefixture.h"

using namespace shipment::columns;

namespace fueldepottyping {

class HumanTypingFuelDepot : public savefixture::SaveTest {
protected:
    HumanTypingFuelDepot() {
        db().execute(QStringLiteral("INSERT INTO Depo (Depo_Kodu, Depo_Adi, Ana_Hs, Tur, Sil) VALUES "
                                    "('02', 'YEDEK DEPO', 153, 0, 0), ('03', 'SONRAKİ', 153, 0, 0)"));
        db().execute(QStringLiteral("INSERT INTO Stok_Tanim (SID2, Stok_Kodu, Stok_Adi, Stok_Grubu, Birim1, Birim2, "
                                    "Birim_Carpan, KDV, A_Hs, Sil, Depo_Kodu) VALUES "
                                    "('Y4', 'Y4', 'BENZİN', '01', 'LT', 'KG', 1, 18, 153, 0, '01'), "
                                    "('Y7', 'Y7', 'DİZEL', '01', 'LT', 'KG', 1, 18, 153, 0, '02'), "
                                    "('Y5', 'Y5', 'ADBLUE', '06', 'LT', '', 1, 8, 0, 0, NULL)"));
    }
    ~HumanTypingFuelDepot() override {
        if (auto* w = ui::forms().find<SEFERTANIM>()) w->UnsavedChanges = 0;
    }
    // The fuel tab, "Depodan" chosen.
    SEFERTANIM* openTab() {
        SEFERTANIM* w = open();
        if (w) {
            w->TabKontrol1->setTab(3);
            keys::settle();
            keys::click(w->Option2);
            keys::settle();
        }
        return w;
    }
    // The fuel typed into its box over what it shows, then Enter (its check runs as the focus leaves).
    static void typeFuel(SEFERTANIM* w, const QString& fuel) {
        keys::Typist t;
        t.focus(w->CmbStk).type(fuel).press(Qt::Key_Return).run();
    }
    // The first fuel row saved with its shipment: its issue read back from
    // the stock ledger as item|warehouse|quantity, "" where nothing was issued.
    QString savedIssue(SEFERTANIM* w) {
        header(w);
        addLine(w);
        save(w);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        const QString issue = w->GRID4->TextMatrix(1, grid4::Issue);
        EXPECT_FALSE(issue.isEmpty()) << messages.texts().join('\n').toStdString();
        if (issue.isEmpty()) return {};
        return db().scalar(QStringLiteral("SELECT Stok_Kodu || '|' || Depo_Kodu || '|' || CAST(Cikan1 AS INTEGER) "
                                          "FROM Stok_H WHERE Kayit_No = ?"),
                           {issue})
            .toString();
    }
};

}  // namespace fueldepottyping

using namespace fueldepottyping;

// BENZİN fills its warehouse 01; corrected to DİZEL, the box takes DİZEL's
// 02 (it kept 01, and DİZEL was issued from 01); corrected to a fuel without
// a warehouse, the box is blank and "Ekle" asks for a depot, the focus there;
// the depot typed there is the one the saved shipment issues the fuel from.
TEST_F(HumanTypingFuelDepot, TheWarehouseTheProgramFilledFollowsTheFuel) {
    SEFERTANIM* w = openTab();
    ASSERT_NE(w, nullptr);
    typeFuel(w, QStringLiteral("BENZİN"));
    EXPECT_EQ(w->CmbStk->text(), QStringLiteral("BENZİN"));
    EXPECT_EQ(w->CmbDp->text(), QStringLiteral("01 MERKEZ DEPO"));
    typeFuel(w, QStringLiteral("DİZEL"));
    EXPECT_EQ(w->CmbStk->text(), QStringLiteral("DİZEL"));
    EXPECT_EQ(w->CmbDp->text(), QStringLiteral("02 YEDEK DEPO"));
    typeFuel(w, QStringLiteral("ADBLUE"));
    EXPECT_EQ(w->CmbStk->text(), QStringLiteral("ADBLUE"));
    EXPECT_EQ(w->CmbDp->text().trimmed(), QString());

    keys::Typist t;
    t.focus(w->TxtMktr1).type(QStringLiteral("100")).focus(w->TxtPetBf).type(QStringLiteral("3"))
        .focus(w->TxtPetTtr).type(QStringLiteral("300")).click(w->StyleButon9).run();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Lütfen Depo Giriniz.")});
    EXPECT_EQ(keys::focused(), static_cast<QWidget*>(w->CmbDp));
    EXPECT_EQ(w->GRID4->TextMatrix(1, grid4::Date), QString());

    // The depot typed where the focus waits, "Ekle" again, and the shipment
    // saved: the fuel is issued from that depot.
    messages.clear();
    keys::Typist depot;
    depot.type(QStringLiteral("03")).press(Qt::Key_Return).click(w->StyleButon9).run();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    ASSERT_EQ(w->GRID4->TextMatrix(1, grid4::Item), QStringLiteral("ADBLUE"));
    EXPECT_EQ(savedIssue(w), "Y5|03|100");
    messages.clear();
    w->TabKontrol1->setTab(3);
    keys::settle();

    // A fuel the check does not know takes the warehouse it filled away too.
    typeFuel(w, QStringLiteral("BENZİN"));
    EXPECT_EQ(w->CmbDp->text(), QStringLiteral("01 MERKEZ DEPO"));
    messages.clear();
    typeFuel(w, QStringLiteral("YOK"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Stok Tanımı Bulunamadı.")});
    EXPECT_EQ(w->CmbDp->text(), QString());
}

// A warehouse the clerk typed into "Depo" (before the fuel or after it) stays
// through every correction of the fuel, and is the line's, the one the saved
// shipment issues the fuel from; after "Ekle" the next fuel fills the emptied
// box again.
TEST_F(HumanTypingFuelDepot, TheWarehouseTheClerkChoseStays) {
    SEFERTANIM* w = openTab();
    ASSERT_NE(w, nullptr);
    typeFuel(w, QStringLiteral("BENZİN"));
    ASSERT_EQ(w->CmbDp->text(), QStringLiteral("01 MERKEZ DEPO"));
    keys::retype(w->CmbDp, QStringLiteral("03"));
    keys::Typist t;
    t.press(Qt::Key_Return).run();
    const QString chosen = w->CmbDp->text();
    EXPECT_TRUE(chosen.startsWith(QStringLiteral("03"))) << chosen.toStdString();
    for (const char* fuel : {"DİZEL", "ADBLUE", "BENZİN"}) {
        SCOPED_TRACE(fuel);
        typeFuel(w, QString::fromUtf8(fuel));
        EXPECT_EQ(w->CmbStk->text(), QString::fromUtf8(fuel));
        EXPECT_EQ(w->CmbDp->text(), chosen);
    }
    t.focus(w->TxtMktr1).type(QStringLiteral("100")).focus(w->TxtPetBf).type(QStringLiteral("3"))
        .focus(w->TxtPetTtr).type(QStringLiteral("300")).click(w->StyleButon9).run();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(w->GRID4->TextMatrix(1, grid4::Item), QStringLiteral("BENZİN"));
    EXPECT_EQ(w->GRID4->TextMatrix(1, grid4::Warehouse), chosen.trimmed());

    // Saved with its shipment, the fuel is issued from the warehouse chosen.
    EXPECT_EQ(savedIssue(w), "Y4|03|100");

    typeFuel(w, QStringLiteral("DİZEL"));
    EXPECT_EQ(w->CmbDp->text(), QStringLiteral("02 YEDEK DEPO"));
}
