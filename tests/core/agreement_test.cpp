// The check every window test ends with: documents and their postings agree.
// Each case leaves one disagreement a save could leave (the faults two desks
// caused before the stamps) and the check must name it; the same rows agreeing
// must give nothing.
#include "../support/companyfixture.h"
#include "../support/ledger.h"
#include "platform/db/db.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds one small ledger in which documents and postings agree, then lets each test disturb it
// with plain SQL through x and read the result through faults, which returns the messages of
// testledger::agreementFaults. gtest makes a new fixture for each test, so both start from the
// rows of SetUp. The entry numbers given there come back in the cases' SQL and at the end of the
// expected messages, so the three have to be changed together.
class Agreement : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Shipment 5: a load line (entry 1), a trip expense (2) with its VAT
        // (3) and cash payment (4), an advance (5), fuel charged to it (6); an
        // invoice (7, 8) of the load line; a card with its opening (9) and an
        // item with its opening stock (10).
        x("INSERT INTO Hesaplar (Sira_No, MID1, MID2, UNVAN, Ana_Hs, Grupkod, Sil) VALUES "
          "(1, '0001', '0001', 'MÜŞTERİ', 120, '01', 0)");
        x("INSERT INTO Stok_Tanim (SID1, SID2, Stok_Kodu, Stok_Adi, A_Hs, Sil) VALUES (7, '0007', 'MAZOT', 'MAZOT', 153, 0)");
        // Entries 2 and 3 credit account 320/01/0003 and entry 4 has that account on its B side,
        // so the payment settles the expense and its VAT together.
        x("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, Evrak_No, islem_Kod, Sil) VALUES "
          "(1, '2009-03-15', 120, '01', '0001', 600, '01', '001', 0, '', 0, 0), "
          "(2, '2009-03-15', 740, '01', '001', 320, '01', '0003', 22, 'M1', 36, 0), "
          "(3, '2009-03-15', 191, '01', '001', 320, '01', '0003', 22, 'M1', 36, 0), "
          "(4, '2009-03-15', 320, '01', '0003', 100, '01', '001', 10, 'M1', 36, 0), "
          "(5, '2009-03-15', 195, '01', '001', 100, '01', '001', 23, 'K1', 63, 0), "
          "(6, '2009-03-15', 740, '01', '001', 153, '01', '0007', 16, '57YD5', 25, 0), "
          "(7, '2009-03-20', 120, '01', '0001', 600, '01', '0009', 1, '245', 2, 0), "
          "(8, '2009-03-20', 120, '01', '0001', 391, '01', '001', 1, '245', 3, 0), "
          "(9, '2009-01-01', 120, '01', '0001', 500, '01', '001', 0, '', 1, 0), "
          "(10, '2009-01-01', 153, '01', '0007', 500, '01', '001', 0, '', 1, 0)");
        // The amounts have to fit each other: payment 4 is expense 2 plus VAT 3, 100 + 18 = 118.
        // Entry 1 has no money line on purpose of the agreeing state: a load line's header without
        // one must give no fault.
        x("INSERT INTO Cari_H (Kayit_No, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2) VALUES "
          "(2, 100, 0, 0), (3, 18, 0, 0), (4, 118, 0, 0), (5, 500, 0, 0), (6, 60, 0, 0), (7, 1000, 0, 0), "
          "(8, 180, 0, 0), (9, 250, 0, 0), (10, 40, 0, 0)");
        // Stock lines name the item by '0007', its SID2, and not by the Stok_Kodu 'MAZOT' of its
        // card.
        x("INSERT INTO Stok_H (Kayit_No, Stok_Kodu, Cikan1) VALUES (6, '0007', 60)");
        x("INSERT INTO Stok_H (Kayit_No, Stok_Kodu, Giren1) VALUES (10, '0007', 20)");
        // The line is tied to its invoice by number: '245' is the Evrak_No of entries 7 and 8.
        x("INSERT INTO Sefer_H_Yd (Kayit_No, Sefer_No, Ftr, Ftr_No) VALUES (1, 5, 1, '245')");
        // The row of expense 2 points to its VAT and payment by entry number, which is why a fault
        // in entry 3 or 4 is reported under 2.
        x("INSERT INTO Masraf_H_Yd (Kayit_No, Sefer_No, Kdv_Kayit_No, Odeme_Kayit_No) VALUES (2, 5, 3, 4)");
        // The 500 stands here and in the money line of entry 5; two of the cases change one side
        // only.
        x("INSERT INTO Avans_YD (Sefer_No, Tutar, P_Birim, Durum, Kayit_No) VALUES (5, 500, 'YTL', 'B', 5)");
    }
    // The literals hold Turkish letters, so they are decoded as UTF-8.
    void x(const char* sql) { company.db().execute(QString::fromUtf8(sql)); }
    QStringList faults() { return testledger::agreementFaults(company.db()); }

    CompanyFixture company;
};

// The fault is compared as a whole message, entry number included.
struct Break {
    const char* what;
    const char* sql;
    const char* fault;   // the fault the check names
};

}  // namespace

TEST_F(Agreement, DocumentsAndPostingsThatAgreeGiveNothing)
{
    EXPECT_EQ(faults(), QStringList());
    // A shipment deleted whole: its lines gone, every posting cancelled.
    x("DELETE FROM Sefer_H_Yd");
    // Entries 9 and 10 stay live because they belong to the card and the item, not to the
    // shipment. The expense and advance rows also remain, and pointing to cancelled postings is no
    // fault.
    x("UPDATE Kayit SET Sil = 1 WHERE Kayit_No BETWEEN 1 AND 8");
    x("UPDATE Sefer_H_Yd SET Ftr = 0");
    EXPECT_EQ(faults(), QStringList());
}

TEST_F(Agreement, EachDisagreementIsNamed)
{
    // The two payment cases leave 118 paid against 150 + 18 = 168 and against 100 + 28 = 128.
    const Break breaks[] = {
        {"a load line whose revenue header another desk cancelled", "UPDATE Kayit SET Sil = 1 WHERE Kayit_No = 1",
         "yük satırının gelir kaydı canlı değil: 1"},
        {"a revenue header left live without its line", "DELETE FROM Sefer_H_Yd WHERE Kayit_No = 1",
         "canlı gelir kaydının yük satırı yok: 1"},
        {"an expense cancelled while its VAT and payment stay live", "UPDATE Kayit SET Sil = 1 WHERE Kayit_No = 2",
         "silinmiş masrafın KDV ya da ödeme kaydı canlı: 2"},
        {"a live expense whose VAT was cancelled", "UPDATE Kayit SET Sil = 1 WHERE Kayit_No = 3",
         "canlı masrafın KDV kaydı canlı değil: 2"},
        {"a live expense whose payment was cancelled", "UPDATE Kayit SET Sil = 1 WHERE Kayit_No = 4",
         "canlı masrafın ödeme kaydı canlı değil: 2"},
        {"a live expense without its money line", "DELETE FROM Cari_H WHERE Kayit_No = 2",
         "masraf satırının kaydında tutar satırı yok: 2"},
        {"a trip expense posting without its row", "DELETE FROM Masraf_H_Yd",
         "canlı sefer masrafı kaydının masraf satırı yok: 2"},
        {"an advance posting without its row", "DELETE FROM Avans_YD", "canlı avans kaydının avans satırı yok: 5"},
        {"an advance row without its money line", "DELETE FROM Cari_H WHERE Kayit_No = 5",
         "avans satırının kaydında tutar satırı yok: 5"},
        {"an advance row whose amount another desk changed apart from its posting",
         "UPDATE Avans_YD SET Tutar = 400", "avans satırının tutarı kaydından farklı: 5"},
        {"an advance posting whose amount changed apart from its row", "UPDATE Cari_H SET Tutar_Ytl = 600 WHERE Kayit_No = 5",
         "avans satırının tutarı kaydından farklı: 5"},
        {"an expense re-priced while its payment kept the old amount", "UPDATE Cari_H SET Tutar_Ytl = 150 WHERE Kayit_No = 2",
         "masrafın ödeme tutarı masraf ve KDV tutarından farklı: 2"},
        {"an expense's VAT changed while its payment kept the old amount", "UPDATE Cari_H SET Tutar_Ytl = 28 WHERE Kayit_No = 3",
         "masrafın ödeme tutarı masraf ve KDV tutarından farklı: 2"},
        {"an invoiced line whose invoice was cancelled", "UPDATE Kayit SET Sil = 1 WHERE Kayit_No IN (7, 8)",
         "faturalı yük satırının canlı faturası yok: 1"},
        {"an opening of a deleted card", "UPDATE Hesaplar SET Sil = 1", "canlı devir kaydının canlı cari kartı yok: 9"},
        {"an opening stock of a deleted item", "UPDATE Stok_Tanim SET Sil = 1",
         "canlı açılış stoku kaydının canlı stok kartı yok: 10"},
    };
    for (const Break& b : breaks) {
        SCOPED_TRACE(b.what);
        // The check reads through the same connection, so it sees the uncommitted change.
        db::Transaction t(company.db());   // never committed: each case starts from the agreeing rows
        x(b.sql);
        // Looks for the named fault among those found, since one change may cause several; the
        // full list is printed on failure.
        EXPECT_TRUE(faults().contains(QString::fromUtf8(b.fault))) << faults().join(u'\n').toStdString();
    }
    // A shipment deleted while its costs stay live (the lines gone, the rest not cancelled).
    x("DELETE FROM Sefer_H_Yd");
    // This change runs outside a transaction and stays, so it has to follow the loop. Unlike the
    // agreeing test, which cancels entries 1 to 8, only the revenue header is cancelled here, and
    // entries 2, 5 and 6 are left live.
    x("UPDATE Kayit SET Sil = 1 WHERE Kayit_No = 1");
    const QStringList left = faults();
    for (const char* fault : {"silinmiş seferin masrafı canlı: 2", "silinmiş seferin avansı canlı: 5",
                              "silinmiş seferin yakıt kaydı canlı: 6"})
        EXPECT_TRUE(left.contains(QString::fromUtf8(fault))) << fault << "\n" << left.join(u'\n').toStdString();
}
