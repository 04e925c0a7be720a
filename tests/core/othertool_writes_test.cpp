// What another SQLite tool (Qt's own driver, which knows no TURKCE) can write
// in a company file: the money lines, whose indexes hold numbers only, go in
// without a word and the income/expense sums follow them through their
// triggers; the drivers, whose name is indexed by the collation, are refused.
#include <QSqlError>
#include <gtest/gtest.h>

#include "platform/db/db.h"
#include "support/othertool.h"
#include "support/programfolder.h"

namespace {

QString sums(db::Connection& c) {
    return c.scalar("SELECT group_concat(Cari_Satir || ':' || Tutar_Mikro) FROM Gider_Toplam_Yd").toString();
}

}  // namespace

TEST(OtherToolWrites, MoneyLinesGoInAndMoveTheSumsWhileAnIndexedNameIsRefused) {
    TestProgramFolder folder;
    folder.createCompany("TEST");
    {
        db::Connection& c = folder.company("TEST");
        c.execute("INSERT INTO Kayit (Kayit_No, Tarih, Sil) VALUES (1, '2009-03-05', 0)");
        c.execute("INSERT INTO Masraf_H_Yd (Kayit_No, Arac_No, tarih, Masraf_Kod) VALUES (1, 1, '2009-03-05', 1)");
        c.execute("INSERT INTO Cari_H (Kayit_No, Tutar_Ytl) VALUES (1, 10)");
        ASSERT_EQ(sums(c), "1:10000000");
    }
    db::Connection::closeAll();

    struct Case {
        const char* write;
        bool goesIn;
        QString sumsAfter;   // of the program's own reading, empty when refused
    };
    const Case cases[] = {
        {"INSERT INTO Cari_H (Kayit_No, Tutar_Ytl) VALUES (1, 5)", true, "2:15000000"},
        {"UPDATE Cari_H SET Tutar_Ytl = 7 WHERE Tutar_Ytl = 5", true, "2:17000000"},
        {"DELETE FROM Cari_H WHERE Tutar_Ytl = 7", true, "1:10000000"},
        {"INSERT INTO Cari_Sip (Kayit_No, Tutar_Ytl) VALUES (1, 3)", true, "1:10000000"},
        {"INSERT INTO Stok_Sip (Kayit_No, Giren1) VALUES (1, 2)", true, "1:10000000"},
        // The old row goes unseen by the triggers: its amount stays counted.
        {"INSERT OR REPLACE INTO Cari_H (ID, Kayit_No, Tutar_Ytl) SELECT ID, Kayit_No, 99 FROM Cari_H", true,
         "2:109000000"},
        {"INSERT INTO Sofor_Yd (Ad_Soyad) VALUES ('ALİ VELİ')", false, {}},
        {"UPDATE Kayit SET Evrak_No = 'X'", false, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.write);
        othertool::use(folder.companyPath("TEST"), [&](QSqlQuery& q) {
            const bool done = q.exec(QString::fromUtf8(k.write));
            EXPECT_EQ(done, k.goesIn) << q.lastError().text().toStdString();
            if (!done) { EXPECT_TRUE(q.lastError().text().contains("TURKCE")) << q.lastError().text().toStdString(); }
        });
        if (k.goesIn) { EXPECT_EQ(sums(folder.company("TEST")), k.sumsAfter); }
        db::Connection::closeAll();
    }
    EXPECT_EQ(folder.company("TEST").scalar("SELECT COUNT(*) FROM Sofor_Yd").toInt(), 0);
}
