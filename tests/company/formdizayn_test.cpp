#include "../support/platform/keys.h"
#include "company/FORMDIZAYN.h"
#include "companytest.h"

class Layouts : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        folder->createCompany(QStringLiteral("ABC"));
        logIn(QStringLiteral("ABC"));
    }
    db::Connection& c() { return folder->company(QStringLiteral("ABC")); }
};

TEST_F(Layouts, SaveWritesTheShownLayoutOnlyAndSkipsBlankRows)
{
    auto* w = static_cast<FORMDIZAYN*>(ui::forms().open(QStringLiteral("FORMDIZAYN")));
    ASSERT_TRUE(w);
    w->CmbDzyn->setText(QStringLiteral("CMR"));
    const int rows = w->GRID1->Rows();
    ASSERT_GT(rows, 2);
    // Pick "Plaka" (F14), move it to AA5 and clear its print flag.
    int plaka = 0;
    for (int r = 1; r < rows; ++r)
        if (w->GRID1->TextMatrix(r, 1) == QLatin1String("Plaka")) plaka = r;
    ASSERT_GT(plaka, 0);
    EXPECT_EQ(w->GRID1->TextMatrix(plaka, 2), QStringLiteral("F"));
    EXPECT_EQ(w->GRID1->TextMatrix(plaka, 3), QStringLiteral("14"));
    w->GRID1->setRow(plaka);
    w->pickRow();
    w->CmbDky->setText(QStringLiteral("AA"));
    w->TxtYty->setText(QStringLiteral("5"));
    w->ChkAct->setValue(0);
    keys::click(w->StyleButon3);
    EXPECT_EQ(w->GRID1->Rows(), rows);   // only the picked row changed
    // A new entry lands in one added row.
    w->TxtAln->setText(QStringLiteral("Ek_Alan"));
    w->CmbDky->setText(QStringLiteral("C"));
    w->TxtYty->setText(QStringLiteral("9"));
    w->ChkAct->setValue(1);
    keys::click(w->StyleButon3);
    EXPECT_EQ(w->GRID1->Rows(), rows + 1);
    // A half-typed name in the box does not become the rows' layout.
    ui::AutoCompleteSkip = 1;   // as after Backspace: the grid is not reloaded
    w->CmbDzyn->setText(QStringLiteral("CM"));
    ui::AutoCompleteSkip = 0;
    EXPECT_EQ(w->shownLayout(), QStringLiteral("CMR"));
    ui::MessageScript script;
    script.answer(ui::Answer::Ok);
    keys::click(w->KAYDET);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Kayıt İşlemi Tamamlandı.")});
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM Dzyn WHERE Dzyn_Adi<>'CMR' AND Dzyn_Adi<>'FATURA'")), 0);
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT Konum || '/' || Durum FROM Dzyn WHERE Alan_Adi='Plaka' AND Dzyn_Adi='CMR'")).toString(),
              QStringLiteral("AA5/0"));
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM Dzyn WHERE Alan_Adi='Ek_Alan' AND Konum='C9' AND Durum=1")), 1);
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM Dzyn WHERE TRIM(Alan_Adi)=''")), 0);
}

TEST_F(Layouts, DeleteClearsTheEntryAndThePick)
{
    auto* w = static_cast<FORMDIZAYN*>(ui::forms().open(QStringLiteral("FORMDIZAYN")));
    w->CmbDzyn->setText(QStringLiteral("FATURA"));
    const int before = count(c(), QStringLiteral("SELECT COUNT(*) FROM Dzyn WHERE Dzyn_Adi='FATURA'"));
    w->GRID1->setRow(1);
    w->pickRow();
    ASSERT_FALSE(w->TxtID->text().isEmpty());
    ui::MessageScript script;
    script.answer(ui::Answer::Yes).answer(ui::Answer::Ok);
    keys::click(w->Sil_);
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM Dzyn WHERE Dzyn_Adi='FATURA'")), before - 1);
    EXPECT_TRUE(w->TxtID->text().isEmpty());
    EXPECT_TRUE(w->TxtRow->text().isEmpty());
    EXPECT_TRUE(w->TxtAln->text().isEmpty());
}
