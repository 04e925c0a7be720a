// Two live cards of one title (two branches of a firm): a collection the
// statement opens for one of them is posted to that card; a title written
// without its card is posted to the card the clerk picks from the card list,
// or refused naming both cards; never to the first of them without a word.
#include "cashtest.h"
#include "masterdata/accounts/CKARTLIST.h"
#include "support/windows/cardlist.h"
#include "statements/CARIEKSTRE.h"

namespace cashtest {
namespace {

const core::PostingAccount kBranch6{120, QStringLiteral("01"), QStringLiteral("A6")};
const core::PostingAccount kBranch7{120, QStringLiteral("01"), QStringLiteral("A7")};

class CashSharedTitle : public CashTest {
protected:
    CashSharedTitle() {
        registerStandIn<1>(QStringLiteral("CARIHESAPEKSTRESI"));
        db().execute(QStringLiteral(
            "INSERT INTO Hesaplar (MID1, MID2, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, Para_Birim, Sil) VALUES "
            "('A6', '120.01.006', 'ORTAK LTD', 'ORTAK LTD İSTANBUL', 120, '01', 'YTL', 0), "
            "('A7', '120.01.007', 'ORTAK LTD', 'ORTAK LTD İZMİR', 120, '01', 'YTL', 0)"));
    }

    // "Tahsilat" on the statement of the card `id`.
    KASAISLEM* collectionFromStatement(const QString& id) {
        CARIEKSTRE* s = ui::forms().get<CARIEKSTRE>();
        if (!s) return nullptr;
        s->TxtAhs->setText(QStringLiteral("120"));
        s->TxtGrp->setText(QStringLiteral("01"));
        s->TxtHsp->setText(id);
        s->TxtHspAd->setText(QStringLiteral("ORTAK LTD"));
        s->showWindow();
        keys::settle();
        keys::click(s->StyleButon10);
        keys::settle();
        return ui::forms().find<KASAISLEM>();
    }

    // The sides written by a writer that hands over no card, the title alone.
    KASAISLEM* titleWrittenAlone() {
        auto* w = dynamic_cast<KASAISLEM*>(ui::forms().open(QStringLiteral("KASAISLEM")));
        keys::settle();
        if (!w) return nullptr;
        w->CmbIslm->setText(QStringLiteral("Tahsilat"));
        w->CmbAlcHsp->setText(QStringLiteral("ORTAK LTD"));
        w->CmbBrcHsp->setText(QStringLiteral("YTL KASA"));
        keys::settle();
        return w;
    }

    static bool pickInList(const QString& code) { return cardlist::pickInList(code); }

    // 100 typed into "Tutar YTL", then "Kaydet".
    void typeAmountAndSave(KASAISLEM* w) {
        w->showWindow();
        keys::settle();
        keys::focus(w->TxtYtl);
        keys::press(Qt::Key_A, Qt::ControlModifier);
        keys::type(QStringLiteral("100"));
        messages.clear();
        keys::click(w->KAYDET);
        keys::settle();
    }
};

}  // namespace

TEST_F(CashSharedTitle, TheStatementsCollectionIsPostedToTheStatementsCard) {
    const struct {
        const char* id;
        core::PostingAccount card;
    } cases[] = {{"A7", kBranch7}, {"A6", kBranch6}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.id);
        KASAISLEM* w = collectionFromStatement(QString::fromLatin1(k.id));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->TxtCari->text(), "ORTAK LTD");
        // The statement said whose it is: nothing to choose.
        EXPECT_FALSE(ui::forms().isLoaded<CKARTLIST>());
        typeAmountAndSave(w);
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        const qint64 entry = w->KytNo->text().toLongLong();
        ASSERT_GT(entry, 0);
        EXPECT_EQ(posted(entry).credit, k.card);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        ui::forms().unloadAll();
    }
}

TEST_F(CashSharedTitle, AnUnchosenTitleOfTwoCardsIsRefusedNamingBothAndWritesNothing) {
    KASAISLEM* w = titleWrittenAlone();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TxtCari->text(), "ORTAK LTD");
    // The list to choose from opens over the window; the clerk closes it unpicked.
    EXPECT_TRUE(ui::forms().isLoaded<CKARTLIST>());
    if (ui::forms().isLoaded<CKARTLIST>()) ui::forms().unload<CKARTLIST>();
    keys::settle();
    typeAmountAndSave(w);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("\"ORTAK LTD\" Ünvanlı Birden Fazla Cari Hesap Var (120.01.006, 120.01.007). "
                                         "Lütfen Cari Hesabı Listeden Seçiniz. (Cari Hesap)")});
    EXPECT_EQ(headers(), 0);
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(w->KytNo->text(), "");
    // Refused, the list is there again to choose from; closed, a double click
    // on "Cari Hesap" opens it, and the card picked there is the one credited.
    EXPECT_TRUE(ui::forms().isLoaded<CKARTLIST>());
    if (ui::forms().isLoaded<CKARTLIST>()) ui::forms().unload<CKARTLIST>();
    keys::settle();
    keys::doubleClick(w->TxtCari);
    keys::settle();
    ASSERT_TRUE(pickInList(QStringLiteral("120.01.007")));
    messages.clear();
    keys::click(w->KAYDET);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    const qint64 entry = w->KytNo->text().toLongLong();
    ASSERT_GT(entry, 0);
    EXPECT_EQ(posted(entry).credit, kBranch7);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(CashSharedTitle, TheCardPickedFromTheListIsTheOneCredited) {
    const struct {
        const char* code;
        core::PostingAccount card;
    } cases[] = {{"120.01.007", kBranch7}, {"120.01.006", kBranch6}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        KASAISLEM* w = titleWrittenAlone();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(pickInList(QString::fromLatin1(k.code)));
        EXPECT_FALSE(ui::forms().isLoaded<CKARTLIST>());
        EXPECT_EQ(w->TxtCari->text(), "ORTAK LTD");
        typeAmountAndSave(w);
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        const qint64 entry = w->KytNo->text().toLongLong();
        ASSERT_GT(entry, 0);
        EXPECT_EQ(posted(entry).credit, k.card);
        EXPECT_EQ(posted(entry).debit, kYtlCash);
        // Saved again unchanged, it stays on the card picked.
        messages.clear();
        keys::click(w->KAYDET);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_EQ(posted(entry).credit, k.card);
        // Loaded again by its number, it shows the title and stays there too.
        keys::click(w->YENI);
        keys::settle();
        w->KytNo->setText(QString::number(entry));
        keys::focus(w->KytNo);
        keys::press(Qt::Key_Return);
        keys::settle();
        EXPECT_FALSE(ui::forms().isLoaded<CKARTLIST>());
        EXPECT_EQ(w->TxtCari->text(), "ORTAK LTD");
        messages.clear();
        keys::click(w->KAYDET);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_EQ(posted(entry).credit, k.card);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        ui::forms().unloadAll();
    }
}

}  // namespace cashtest
