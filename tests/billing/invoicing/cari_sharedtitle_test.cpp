// Two live cards of one title ("ORTAK LTD", cards 0004 and 0005) each with an
// uninvoiced line: the title typed into "Hesap Adı" lists and invoices the card
// the clerk picks from the card list; unpicked, neither card's lines are
// listed and the save is refused naming both cards, nothing written.
#include "masterdata/accounts/CKARTLIST.h"
#include "support/windows/cardlist.h"
#include "support/windows/contents.h"
#include "invoicingfixture.h"

using namespace invoicingfixture;
namespace col = billing::invoicing::store::col;

namespace {

const QString kShared = QStringLiteral("ORTAK LTD");

class SharedTitle : public InvoicingTest {
protected:
    SharedTitle() {
        line4 = store(line("0004", kDay, 100));
        line5 = store(line("0005", kDay, 200));
    }

    CARI* typed() {
        CARI* w = open();
        if (!w) return nullptr;
        setRange(w, QDate(2009, 7, 1), QDate(2009, 7, 31));
        chooseAccount(w, kShared);
        return w;
    }

    static bool pickInList(const QString& code) { return cardlist::pickInList(code); }

    // Every listed line marked, a number and the service typed, "Fatura Kaydet".
    void markAndSave(CARI* w, const QString& number) {
        for (int row = 1; row < w->GRID1->Rows(); ++row) {
            if (w->GRID1->TextMatrix(row, col::KayitNo).isEmpty()) continue;
            keys::clickCell(w->GRID1, row, col::Mark);
            keys::settle();
        }
        w->TxtFtr->setText(number);
        w->DtFtr->setValue(kDay);
        w->Cmbİcr->setText(QStringLiteral("NAKLİYE HİZMETİ"));
        messages.clear();
        keys::click(w->BtnKyt);
        keys::settle();
    }

    // The debit of the live sale posting of an invoice number ("" for none).
    QString saleDebit(const QString& number) {
        QStringList out;
        db().each(QStringLiteral("SELECT B_Hs || '-' || B_MID FROM Kayit WHERE Evrak_No = ? AND islem_Kod = 2 "
                                 "AND Sil = 0"),
                  {number}, [&](const db::Row& r) { out << r.text(0); });
        return out.join('|');
    }
    // The invoice number a line is stamped with.
    QString stampOf(qint64 line) {
        QString out;
        db().each(QStringLiteral("SELECT Ftr_No FROM Sefer_H_Yd WHERE Kayit_No = ?"), {line},
                  [&](const db::Row& r) { out = r.text(0); });
        return out;
    }

    qint64 line4 = 0, line5 = 0;
};

}  // namespace

TEST_F(SharedTitle, AnUnpickedTitleListsNoCardsLinesAndIsRefusedNamingBoth) {
    CARI* w = typed();
    ASSERT_NE(w, nullptr);
    // Neither card's line is taken for the title; the list to choose from is open.
    EXPECT_EQ(column(w, col::KayitNo), QStringList({""}));
    EXPECT_TRUE(ui::forms().isLoaded<CKARTLIST>());
    if (ui::forms().isLoaded<CKARTLIST>()) ui::forms().unload<CKARTLIST>();
    keys::settle();
    const QStringList before = contentsOf(db());
    markAndSave(w, QStringLiteral("301"));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("\"ORTAK LTD\" Ünvanlı Birden Fazla Cari Hesap Var (120.01.004, 120.01.005). "
                                         "Lütfen Cari Hesabı Listeden Seçiniz. (Hesap Adı)")});
    EXPECT_EQ(contentsOf(db()), before);
    // Refused, the list is there again to choose from.
    EXPECT_TRUE(ui::forms().isLoaded<CKARTLIST>());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(SharedTitle, ThePickedCardsLinesAreListedAndInvoicedToIt) {
    const struct {
        const char *code, *number, *debit;
        bool fourth;   // the line listed is card 0004's (else 0005's)
    } cases[] = {{"120.01.005", "302", "120-0005", false}, {"120.01.004", "303", "120-0004", true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        CARI* w = typed();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(pickInList(QString::fromLatin1(k.code)));
        EXPECT_FALSE(ui::forms().isLoaded<CKARTLIST>());
        EXPECT_EQ(w->CmbHsp->text(), kShared);
        const qint64 own = k.fourth ? line4 : line5, other = k.fourth ? line5 : line4;
        EXPECT_EQ(column(w, col::KayitNo), QStringList({QString::number(own)}));
        // "Göster" lists the picked card again.
        keys::click(w->Fltr);
        keys::settle();
        EXPECT_EQ(column(w, col::KayitNo), QStringList({QString::number(own)}));
        markAndSave(w, QString::fromLatin1(k.number));
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_EQ(saleDebit(QString::fromLatin1(k.number)), QString::fromLatin1(k.debit));
        EXPECT_EQ(stampOf(own), QString::fromLatin1(k.number));
        EXPECT_NE(stampOf(other), QString::fromLatin1(k.number));
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        ui::forms().unloadAll();
    }
}
