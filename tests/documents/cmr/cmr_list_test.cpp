// The CMR list: every note by date, narrowed as the user types into the grid,
// and a picked note loaded into the CMR window (also after that window was
// closed); the list and a print leave both databases as they were.
#include <QDir>

#include "cmrtest.h"
#include "documents/cmr/CMRLIST.h"
#include "platform/excel/output.h"
#include "platform/excel/templatesource.h"
#include "platform/forms/flexgrid.h"
#include "support/windows/contents.h"
#include "core/clock.h"

namespace {

class CmrList : public CmrTest {
protected:
    qint64 note(const QString& date, const QString& sender, const QString& senderCountry, const QString& receiver,
                const QString& receiverCountry, const QString& number = {}) {
        return addNote({{"Duz_Tarihi", date}, {"Gond_Ad", sender}, {"Gond_Ulke", senderCountry}, {"Alc_Ad", receiver},
                        {"Alc_Ulke", receiverCountry}, {"No_", number}});
    }
    CMRLIST* openList(CMR* w) {
        keys::click(w->StyleButon2);
        keys::settle();
        return ui::forms().find<CMRLIST>();
    }
    // The senders listed, in the grid's order.
    static QStringList senders(CMRLIST* l) {
        QStringList out;
        for (int r = 1; r < l->GRID1->Rows(); ++r) out << l->GRID1->TextMatrix(r, 3);
        return out;
    }
    static void typeInGrid(CMRLIST* l, const QString& text) {
        keys::focus(l->GRID1);
        keys::type(text);
        keys::settle();
    }
    static void clickRow(ui::FlexGrid* g, int row) {
        g->setTopRow(row);
        keys::settle();
        keys::clickCell(g, row - 1, 1);
        keys::settle();
    }
};

TEST_F(CmrList, ListsEveryNoteByDateThenIdAndNarrowsAsTyped) {
    const qint64 late = note("2009-03-02", "ALFA NAKLİYAT", "TÜRKİYE", "BETA GMBH", "ALMANYA", "41");
    note("2009-03-01", "GAMMA SPA", "İTALYA", "DELTA SA", "FRANSA");
    note("2009-03-02", "O'REILLY LTD", "İRLANDA", "EPSİLON", "YUNANİSTAN");
    note("2009-02-27", "ZETA", "TÜRKİYE", "ETA", "MISIR");
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    CMRLIST* l = openList(w);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->caption(), "CMR Listesi");
    EXPECT_EQ(l->formWidthTwips(), 8790);
    EXPECT_EQ(l->formHeightTwips(), 5055);
    QStringList headings;
    for (int col = 0; col < l->GRID1->Cols(); ++col) headings << l->GRID1->TextMatrix(0, col);
    EXPECT_EQ(headings, (QStringList{"ID", "Evrak No.", "Tarih", "Gönderen", "Ülkesi", "Alıcı", "Ülkesi"}));
    EXPECT_EQ(l->GRID1->ColWidth(0), 0);
    EXPECT_EQ(senders(l), (QStringList{"ZETA", "GAMMA SPA", "ALFA NAKLİYAT", "O'REILLY LTD"}));
    const int alfa = 3;
    EXPECT_EQ(l->GRID1->TextMatrix(alfa, 0), QString::number(late));
    EXPECT_EQ(l->GRID1->TextMatrix(alfa, 1), "41");
    EXPECT_EQ(l->GRID1->TextMatrix(alfa, 2), "02.03.2009");
    EXPECT_EQ(l->GRID1->TextMatrix(alfa, 6), "ALMANYA");

    struct Case {
        QString typed;   // a key sequence; "\b" is Backspace, "\x1b" Escape
        QString search;
        QStringList listed;
    };
    const QList<Case> cases = {
        {"al", "al", {"GAMMA SPA", "ALFA NAKLİYAT"}},   // İTALYA, ALFA/ALMANYA
        {"m", "alm", {"ALFA NAKLİYAT"}},
        {"\b\b", "a", {"ZETA", "GAMMA SPA", "ALFA NAKLİYAT", "O'REILLY LTD"}},
        {"\x1b", "a", {"ZETA", "GAMMA SPA", "ALFA NAKLİYAT", "O'REILLY LTD"}},
        {"\b'r", "'r", {"O'REILLY LTD"}},                // an apostrophe is only text
        {"\b\bm_s", "m_s", {"ZETA"}},                     // "_" stands for any one letter: MISIR
        {"\b\b\b%ya", "%ya", {"GAMMA SPA", "ALFA NAKLİYAT"}},   // İTALYA, NAKLİYAT
        {"\b\b\bxyz", "xyz", {""}},
    };
    keys::focus(l->GRID1);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        for (const QChar ch : k.typed) {
            if (ch == '\b') keys::press(Qt::Key_Backspace);
            else if (ch == QChar(0x1b)) keys::press(Qt::Key_Escape);
            else keys::type(QString(ch));
        }
        keys::settle();
        EXPECT_EQ(l->TxtAra->text(), k.search);
        EXPECT_EQ(senders(l), k.listed);
    }
    EXPECT_TRUE(ui::forms().isLoaded<CMRLIST>()) << "Escape does not close the list";
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(CmrList, AnEmptyListOffersNothingToPick) {
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    CMRLIST* l = openList(w);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GRID1->Rows(), 2);
    EXPECT_EQ(l->GRID1->TextMatrix(0, 3), "Gönderen");
    EXPECT_EQ(l->GRID1->TextMatrix(1, 0), "");
    clickRow(l->GRID1, 1);
    EXPECT_TRUE(ui::forms().isLoaded<CMRLIST>());
    // Enter on the empty row only reads again: a note saved meanwhile appears.
    note("2009-03-01", "YENİ", "", "", "");
    keys::focus(l->GRID1);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_TRUE(ui::forms().isLoaded<CMRLIST>());
    EXPECT_EQ(senders(l), QStringList{"YENİ"});
    EXPECT_EQ(w->TxtNo->text(), "");
}

TEST_F(CmrList, APickLoadsTheNoteIntoTheCmrWindow) {
    // The note saved below takes the work date: after the listed ones.
    core::ClockAt june(QDate(2027, 6, 15));
    note("2009-03-01", "BİRİNCİ", "", "", "");
    const qint64 second = note("2009-03-02", "İKİNCİ", "", "ALICI", "", "77");
    CMR* w = open();
    ASSERT_NE(w, nullptr);
    CMRLIST* l = openList(w);
    ASSERT_NE(l, nullptr);
    // A note saved while the list is open appears at the next key.
    keys::click(w->BtnKyt);
    messages.clear();
    typeInGrid(l, "\x1b");
    ASSERT_EQ(l->GRID1->Rows(), 4);

    clickRow(l->GRID1, 2);
    EXPECT_FALSE(ui::forms().isLoaded<CMRLIST>());
    EXPECT_EQ(w->TxtNo->text(), QString::number(second));
    EXPECT_EQ(w->CmbGndAd->text(), "İKİNCİ");
    EXPECT_EQ(w->TxtCmrNo->text(), "77");
    EXPECT_EQ(keys::focused(), w->TxtCmrNo);

    // With the CMR window closed meanwhile, Enter opens it afresh with the note.
    l = openList(w);
    ASSERT_NE(l, nullptr);
    w->unload();
    keys::settle();
    ASSERT_FALSE(ui::forms().isLoaded<CMR>());
    keys::focus(l->GRID1);
    l->GRID1->setRow(1);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<CMRLIST>());
    w = ui::forms().find<CMR>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->CmbGndAd->text(), "BİRİNCİ");
    EXPECT_EQ(w->DtDTrh->value().year(), 2009) << "its load ran";
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// Reading the list, printing and closing both windows write nothing.
TEST_F(CmrList, TheListAndAPrintLeaveBothDatabasesAsTheyWere) {
    serveTemplate(QStringLiteral("CMRYD"));
    catchWorkbooks();
    const qint64 id = note("2009-03-01", "ALFA", "TÜRKİYE", "BETA", "ALMANYA");
    logIn();
    const QStringList configBefore = contentsOf(config());
    const QStringList companyBefore = contentsOf(c());

    CMR* w = ui::forms().show<CMR>();
    ASSERT_NE(w, nullptr);
    CMRLIST* l = openList(w);
    ASSERT_NE(l, nullptr);
    typeInGrid(l, "alf");
    clickRow(l->GRID1, 1);
    EXPECT_EQ(w->TxtNo->text(), QString::number(id));
    keys::click(w->StyleButon1);
    keys::settle();
    EXPECT_EQ(opened.size(), 1);
    keys::click(w->Command3);
    keys::settle();
    EXPECT_FALSE(ui::forms().isLoaded<CMR>());

    EXPECT_EQ(contentsOf(config()), configBefore);
    EXPECT_EQ(contentsOf(c()), companyBefore);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

}  // namespace
