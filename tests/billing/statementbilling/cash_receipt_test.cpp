// The cash window's receipt read back from the book it shows: a collection and
// a payment with the amount in words, a currency outside the three, a type
// other than collection and payment, a Null full title, and a payee that is
// no card.
#include <QDir>

#include "cashtest.h"
#include "core/words.h"
#include "masterdata/accounts/CKARTLIST.h"
#include "support/windows/cardlist.h"
#include "platform/excel/output.h"
#include "platform/excel/templatesource.h"
#include "platform/excel/workbook.h"
#include "support/platform/xlsxcheck.h"

namespace cashtest {
namespace {

class CashReceipt : public CashTest {
protected:
    CashReceipt() {
        serveTemplate(QStringLiteral("Tahsilat"));
        catchWorkbooks();
        db().execute(QStringLiteral(
            "UPDATE SIRKET SET SIRKETAD = 'DRAVONIK LOJİSTİK', Adres = 'Liman Cad. 1', il = 'İSTANBUL', Tel1 = '212 1', "
            "Fax = '212 2', Web = 'www.dravonik.com', email = 'bilgi@dravonik.com', VD = 'BOĞAZİÇİ', VN = '1234567890'"));
    }
    // The window holding a transaction, printed.
    KASAISLEM* print(const QString& type, const QString& credit, const QString& debit, const QString& currency,
                     const QString& amount) {
        KASAISLEM* w = cash();
        if (!w) return nullptr;
        prepare(w, type, credit, debit);
        w->TxtAck->setText(QStringLiteral("Temmuz"));
        w->CmbPrBrm->setText(currency);
        w->TxtYtl->setText(QStringLiteral("999,00"));   // never printed for a foreign currency
        (currency == u"USD" ? w->TxtUsd : currency == u"EURO" ? w->TxtEuro : w->TxtYtl)->setText(amount);
        w->DtTrh->setValue(day());
        keys::click(w->StyleButon3);
        keys::settle();
        return w;
    }
    // Cells of the last book shown, by address.
    QStringList cells(const QStringList& addresses) {
        QStringList out;
        if (opened.isEmpty()) return out;
        excel::Workbook book = excel::Workbook::open(opened.last());
        excel::Sheet s = book.sheet(1);
        for (const QString& a : addresses) out << s.text(a);
        return out;
    }
    static QStringList company() {
        return {"DRAVONIK LOJİSTİK", "Liman Cad. 1 İSTANBUL", "Tel : 212 1 Fax : 212 2",
                "Web : www.dravonik.com E-mail : bilgi@dravonik.com", "BOĞAZİÇİ / 1234567890", "15.07.2009"};
    }
    const QStringList kCompanyCells{"A1", "A2", "A3", "A4", "A5", "I2"};
};

TEST_F(CashReceipt, ACollectionAndAPaymentPrintTheirTitleSentenceAndAmount) {
    ASSERT_NE(print("Tahsilat", "ABC LTD", "YTL KASA", "YTL", "250,00"), nullptr);
    EXPECT_EQ(cells(kCompanyCells), company());
    EXPECT_EQ(cells({"A6", "A7", "A10"}),
              QStringList({"TAHSİLAT MAKBUZU", "250,00 YTL",
                           "  Sayın ABC LİMİTED ŞİRKETİ den Temmuz mahsuben  " + core::AmountInWords(250, "YTL") +
                               "  alınmıştır."}));
    const xlsxcheck::Dump d = xlsxcheck::dump(opened.last());
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    EXPECT_EQ(d.cell(1, "A6"), "s:TAHSİLAT MAKBUZU");
    EXPECT_EQ(d.cell(1, "I2"), "d:2009-07-15T00:00:00");

    // A payment in USD prints the USD box, never the YTL one; the title's apostrophe is no trouble.
    db().execute(QStringLiteral("UPDATE Hesaplar SET Ana_Hs = 320 WHERE MID1 = '0002'"));
    print("Tediye", "USD KASA", "O'NEIL LTD", "USD", "10,50");
    EXPECT_EQ(cells({"A6", "A7", "A10"}),
              QStringList({"TEDİYE MAKBUZU", "10,50 USD",
                           "  Sayın O'NEIL LİMİTED e Temmuz mahsuben  " + core::AmountInWords(10.5, "USD") +
                               " ödenmiştir."}));
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// Two branches titled "ORTAK LTD": the receipt names the full title of the
// branch picked from the card list, not the first card's of the title.
TEST_F(CashReceipt, TheReceiptNamesTheCardPickedAmongOneTitlesCards) {
    db().execute(QStringLiteral(
        "INSERT INTO Hesaplar (MID1, MID2, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, Para_Birim, Sil) VALUES "
        "('A6', '120.01.006', 'ORTAK LTD', 'ORTAK LTD İSTANBUL', 120, '01', 'YTL', 0), "
        "('A7', '120.01.007', 'ORTAK LTD', 'ORTAK LTD İZMİR', 120, '01', 'YTL', 0)"));
    const struct {
        const char *code, *fullTitle;
    } cases[] = {{"120.01.007", "ORTAK LTD İZMİR"}, {"120.01.006", "ORTAK LTD İSTANBUL"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        KASAISLEM* w = cash();
        ASSERT_NE(w, nullptr);
        prepare(w, QStringLiteral("Tahsilat"), QStringLiteral("ORTAK LTD"));
        keys::settle();
        ASSERT_TRUE(cardlist::pickInList(QString::fromLatin1(k.code)));
        w->TxtAck->setText(QStringLiteral("Temmuz"));
        w->TxtYtl->setText(QStringLiteral("250,00"));
        keys::click(w->StyleButon3);
        keys::settle();
        EXPECT_EQ(cells({"A10"}), QStringList{QStringLiteral("  Sayın %1 den Temmuz mahsuben  ")
                                                  .arg(QString::fromUtf8(k.fullTitle)) +
                                              core::AmountInWords(250, "YTL") + "  alınmıştır."});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        ui::forms().unloadAll();
    }
}

TEST_F(CashReceipt, WhatTheReceiptLeavesOut) {
    // A currency outside the three: no amount, A7 as the template has it.
    print("Tahsilat", "ABC LTD", "YTL KASA", "TL", "5,00");
    EXPECT_EQ(cells({"A6", "A7", "A10"}),
              QStringList({"TAHSİLAT MAKBUZU", "", "  Sayın ABC LİMİTED ŞİRKETİ den Temmuz mahsuben   alınmıştır."}));

    // A type other than collection and payment: the company and the date only.
    print("İndirilecek KDV", "ABC LTD", "YTL KASA", "YTL", "5,00");
    EXPECT_EQ(cells(kCompanyCells), company());
    EXPECT_EQ(cells({"A6", "A7", "A10"}), QStringList({"", "", ""}));

    // A Null full title empties the opening clause; a Null fax the whole line of the telephone.
    db().execute(QStringLiteral("UPDATE Hesaplar SET TAMUNVAN = NULL WHERE MID1 = '0001'"));
    db().execute(QStringLiteral("UPDATE SIRKET SET Fax = NULL"));
    print("Tahsilat", "ABC LTD", "YTL KASA", "YTL", "1,00");
    EXPECT_EQ(cells({"A10"}), QStringList({" " + core::AmountInWords(1, "YTL") + "  alınmıştır."}));
    QStringList firm = company();
    firm[2] = QString();
    EXPECT_EQ(cells(kCompanyCells), firm);
    EXPECT_EQ(opened.size(), 3);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(CashReceipt, APayeeThatIsNoCardOrAnEmptyTypeEndsInTheReporter) {
    print("Tediye", "TEDARİK AŞ", "YTL KASA", "YTL", "5,00");
    EXPECT_EQ(errors.size(), 1);
    KASAISLEM* w = ui::forms().find<KASAISLEM>();
    ASSERT_NE(w, nullptr);
    keys::click(w->YENI);
    keys::click(w->StyleButon3);
    keys::settle();
    EXPECT_EQ(errors.size(), 2);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty());
}

}  // namespace
}  // namespace cashtest
