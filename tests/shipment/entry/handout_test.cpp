// The carnet's hand-out (its tractor, dispatch date and driver in the carnet
// register) is what a shipment save changed: a save that changed none of the
// three leaves the register as it stands, and so keeps what the carnet window
// at another desk (a process of its own under clerk "002") wrote meanwhile.
#include <QDate>
#include <QString>

#include "support/twodesks.h"
#include "support/windows/loadfixture.h"

namespace handouttest {

// Desk B's carnet window hands the carnet args[0] on to the tractor args[1] and driver args[2].
DESK_B_ACTION(HandCarnetOn) {
    b.execute(QStringLiteral("UPDATE Karne_Tanim SET Plaka = ?, SOFOR = ? WHERE Karne_No = ?"),
              {args.value(1), args.value(2), args.value(0)});
}

class CarnetHandOut : public loadfixture::LoadTest {
protected:
    QString carnet() {
        return db().scalar(QStringLiteral("SELECT Plaka || '|' || IFNULL(Ver_Trh, '') || '|' || IFNULL(SOFOR, '') "
                                          "FROM Karne_Tanim WHERE Karne_No = ?"),
                           {savefixture::kCarnet})
            .toString();
    }
    void expectSaved(SEFERTANIM* w) {
        save(w);
        ASSERT_EQ(messages.count(), 1) << messages.texts().join('\n').toStdString();
        EXPECT_TRUE(messages.texts().first().endsWith(QStringLiteral("Kaydedilmiştir.")))
            << messages.texts().first().toStdString();
    }
};

TEST_F(CarnetHandOut, ASaveThatChangedNoneOfItLeavesTheRegisterAsItStands) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    const qint64 number = saveNew(w);
    ASSERT_GT(number, 0) << messages.texts().join('\n').toStdString();
    keys::click(w->BtnYeni);
    keys::settle();
    load(w, QString::number(number));

    DeskBProcess deskB(folder.companyConnectionString(QStringLiteral("TEST")));
    deskB.run(QStringLiteral("HandCarnetOn"), QStringLiteral("002"),
              {savefixture::kCarnet, QStringLiteral("06 KR 300"), QStringLiteral("VELİ ALİ")});
    const QString handedOn = carnet();
    ASSERT_TRUE(handedOn.startsWith(QStringLiteral("06 KR 300|"))) << handedOn.toStdString();

    w->TxtPozNo->setText(QStringLiteral("POZ-10"));
    w->UnsavedChanges = 1;
    expectSaved(w);
    EXPECT_EQ(carnet(), handedOn) << "an unchanged hand-out";
    // Saved again: what the save handed back is what the next one compares with.
    w->TxtPozNo->setText(QStringLiteral("POZ-11"));
    expectSaved(w);
    EXPECT_EQ(carnet(), handedOn);

    // Another dispatch date is a hand-out of its own: written.
    const QDate day(2009, 4, 7);
    w->setDateByProgram(w->DtIrs, day);
    expectSaved(w);
    EXPECT_EQ(carnet(), savefixture::kPlate + "|" + text::isoDate(day) + "|" + savefixture::kDriver);
    w->UnsavedChanges = 0;
}

}  // namespace handouttest
