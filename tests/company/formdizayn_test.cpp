/*
 * Drives the print layout window through its own boxes and buttons and checks the result in the
 * company database and the template folder. A test chooses a layout in CmbDzyn, which fills GRID1,
 * picks a row into the entry boxes, changes it with StyleButon3 and writes the layout with KAYDET.
 * Changes wait in the grid until that save, so the database is queried after it. The inherited
 * errors list gathers reported failures through a test, while a MessageScript supplies answers and
 * records message texts. The later tests add a chosen workbook, whose copy and database row must
 * succeed or fail together with the layout's rows.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "../support/platform/keys.h"
#include "company/FORMDIZAYN.h"
#include "support/failureinjection.h"
#include "support/windows/windowtest.h"

// Fixture for the layout tests: a company ABC with its CMR and FATURA layouts, and a session
// logged in to it. The base SetUp runs first, and the company is created before the login that
// names it.
class Layouts : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        folder.createCompany(QStringLiteral("ABC"));
        logIn({.company = QStringLiteral("ABC")});
    }
    // Reaches the company's data past the window, both to check what a save stored and to make
    // changes the window does not know of.
    db::Connection& c() { return folder.company(QStringLiteral("ABC")); }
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
    // Row 0 is the heading, so the search starts at 1 and a result of 0 can stand for "not found".
    for (int r = 1; r < rows; ++r)
        if (w->GRID1->TextMatrix(r, 1) == QLatin1String("Plaka")) plaka = r;
    ASSERT_GT(plaka, 0);
    // Column 0 of the grid holds the row's ID and column 1 the field name; a position is split
    // over columns 2 and 3, so F14 shows as "F" and "14".
    EXPECT_EQ(w->GRID1->TextMatrix(plaka, 2), QStringLiteral("F"));
    EXPECT_EQ(w->GRID1->TextMatrix(plaka, 3), QStringLiteral("14"));
    w->GRID1->setRow(plaka);
    // Setting the row alone is not enough here: pickRow fills the entry boxes, including the name,
    // which this test leaves as picked.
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
    // One more row shows that the first click also ended its pick. Had Plaka still been picked,
    // this entry would have overwritten it and left the count unchanged.
    EXPECT_EQ(w->GRID1->Rows(), rows + 1);
    // A half-typed name in the box does not become the rows' layout.
    ui::AutoCompleteSkip = 1;   // as after Backspace: the grid is not reloaded
    w->CmbDzyn->setText(QStringLiteral("CM"));
    // The skip is a global, so it is put back at once; otherwise later text changes would run
    // under it too.
    ui::AutoCompleteSkip = 0;
    // The save goes by the layout whose rows were loaded, not by the box: the box now reads "CM",
    // the rows are still those of CMR.
    EXPECT_EQ(w->shownLayout(), QStringLiteral("CMR"));
    ui::MessageScript script;
    script.answer(ui::Answer::Ok);
    keys::click(w->KAYDET);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Kayıt İşlemi Tamamlandı.")});
    // Rows saved under the half-typed "CM" would be counted here.
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM Dzyn WHERE Dzyn_Adi<>'CMR' AND Dzyn_Adi<>'FATURA'")), 0);
    // The save joins the two position boxes again, "AA" and "5" to AA5, and the cleared print flag
    // is stored as 0.
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT Konum || '/' || Durum FROM Dzyn WHERE Alan_Adi='Plaka' AND Dzyn_Adi='CMR'")).toString(),
              QStringLiteral("AA5/0"));
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM Dzyn WHERE Alan_Adi='Ek_Alan' AND Konum='C9' AND Durum=1")), 1);
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM Dzyn WHERE TRIM(Alan_Adi)=''")), 0);
}

// A field the clerk did not touch keeps its stored form (blanks the grid
// trims, a Null print mark the grid shows as printed) when another field of
// the layout is moved and the layout saved.
TEST_F(Layouts, ASaveWritesOnlyTheFieldsTheClerkChanged)
{
    // The odd forms are stored before the window opens, so that the grid loads them as existing
    // data.
    c().execute(QStringLiteral("UPDATE Dzyn SET Alan_Adi = 'Plaka ', Konum = ' F14', Durum = NULL "
                               "WHERE Alan_Adi = 'Plaka' AND Dzyn_Adi = 'CMR'"));
    auto* w = static_cast<FORMDIZAYN*>(ui::forms().open(QStringLiteral("FORMDIZAYN")));
    ASSERT_TRUE(w);
    w->CmbDzyn->setText(QStringLiteral("CMR"));
    int moved = 0;
    // Stops at the first field other than Plaka. The name is trimmed so that the stored trailing
    // blank cannot make Plaka pass for another field.
    for (int r = 1; r < w->GRID1->Rows() && !moved; ++r)
        if (w->GRID1->TextMatrix(r, 1).trimmed() != QLatin1String("Plaka")) moved = r;
    ASSERT_GT(moved, 0);
    // The ID is noted because it still finds the row after its position has changed.
    const QString movedId = w->GRID1->TextMatrix(moved, 0);
    w->GRID1->setRow(moved);
    w->pickRow();
    w->CmbDky->setText(QStringLiteral("AA"));
    w->TxtYty->setText(QStringLiteral("5"));
    keys::click(w->StyleButon3);
    ui::MessageScript script;
    script.answer(ui::Answer::Ok);
    keys::click(w->KAYDET);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Kayıt İşlemi Tamamlandı.")});
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT Konum FROM Dzyn WHERE ID = ?"), {movedId.toLongLong()}).toString(),
              QStringLiteral("AA5"));
    // The three stored oddities are matched in one condition: had the save written the row back as
    // the grid shows it, with blanks trimmed or the mark filled in, the count would be 0.
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM Dzyn WHERE Alan_Adi = 'Plaka ' AND Konum = ' F14' "
                                        "AND Durum IS NULL AND Dzyn_Adi = 'CMR'")),
              1)
        << "the untouched field stays as stored";
}

// Deletion acts on the picked row at once, without KAYDET, and must leave no pick behind that a
// later entry could be applied to.
TEST_F(Layouts, DeleteClearsTheEntryAndThePick)
{
    auto* w = static_cast<FORMDIZAYN*>(ui::forms().open(QStringLiteral("FORMDIZAYN")));
    w->CmbDzyn->setText(QStringLiteral("FATURA"));
    const int before = count(c(), QStringLiteral("SELECT COUNT(*) FROM Dzyn WHERE Dzyn_Adi='FATURA'"));
    w->GRID1->setRow(1);
    w->pickRow();
    ASSERT_FALSE(w->TxtID->text().isEmpty());
    ui::MessageScript script;
    // Answers are given in the order the messages come: Yes to the question, then Ok to the notice
    // that follows.
    script.answer(ui::Answer::Yes).answer(ui::Answer::Ok);
    keys::click(w->Sil_);
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM Dzyn WHERE Dzyn_Adi='FATURA'")), before - 1);
    EXPECT_TRUE(w->TxtID->text().isEmpty());
    EXPECT_TRUE(w->TxtRow->text().isEmpty());
    EXPECT_TRUE(w->TxtAln->text().isEmpty());
}

// Picks a FATURA row, switches to CMR and saves there. If the old ID survived the switch, the save
// could carry that row into CMR.
TEST_F(Layouts, ALayoutChangeDropsThePickSoNoRowMovesIntoAnotherLayout)
{
    auto* w = static_cast<FORMDIZAYN*>(ui::forms().open(QStringLiteral("FORMDIZAYN")));
    w->CmbDzyn->setText(QStringLiteral("FATURA"));
    w->GRID1->setRow(3);
    w->pickRow();
    // Read before the switch, which empties the box; the ID is needed at the end to find the row
    // again.
    const QString id = w->TxtID->text();
    ASSERT_FALSE(id.isEmpty());
    const QString konum = c().scalar(QStringLiteral("SELECT Konum FROM Dzyn WHERE ID=?"), {id.toLongLong()}).toString();
    const int cmrRows = count(c(), QStringLiteral("SELECT COUNT(*) FROM Dzyn WHERE Dzyn_Adi='CMR'"));

    w->CmbDzyn->setText(QStringLiteral("CMR"));
    for (QWidget* box : std::initializer_list<QWidget*>{w->TxtRow, w->TxtID, w->TxtAln, w->TxtYty})
        EXPECT_TRUE(static_cast<ui::TextBox*>(box)->text().isEmpty()) << box->objectName().toStdString();
    EXPECT_TRUE(w->CmbDky->text().isEmpty());
    keys::click(w->StyleButon3);   // "Ekle" with nothing picked: one blank row at the end
    // The count is the stored CMR rows plus the heading and the added blank row: with 20 stored
    // fields the grid would have 22 rows.
    EXPECT_EQ(w->GRID1->Rows(), cmrRows + 2);
    ui::MessageScript script;
    script.answer(ui::Answer::Ok);
    keys::click(w->KAYDET);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    // Layout and position are joined so that one comparison shows the row neither changed its
    // layout nor moved.
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT Dzyn_Adi || '/' || Konum FROM Dzyn WHERE ID=?"), {id.toLongLong()}).toString(),
              QStringLiteral("FATURA/") + konum);
    // The blank row is no field.
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM Dzyn WHERE Dzyn_Adi='CMR'")), cmrRows);
    // TRIM of a Null name gives Null, which equals nothing; IFNULL turns it into '' so that such a
    // row is counted as well.
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM Dzyn WHERE IFNULL(TRIM(Alan_Adi),'')=''")), 0);

    // A layout without rows shows one blank row; saving it stores nothing.
    w->CmbDzyn->setText(QStringLiteral("IRSALIYE"));
    // The heading and one blank row.
    ASSERT_EQ(w->GRID1->Rows(), 2);
    ui::MessageScript again;
    again.answer(ui::Answer::Ok);
    keys::click(w->KAYDET);
    EXPECT_EQ(again.texts(), QStringList{QStringLiteral("Kayıt İşlemi Tamamlandı.")});
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM Dzyn WHERE Dzyn_Adi='IRSALIYE'")), 0);
}

// The clerk changes the first row while the conflict lies in the last, which the clerk never
// touched. A save that wrote row by row until it met the conflict would already have stored Z99.
TEST_F(Layouts, ARowMovedElsewhereMeanwhileFailsTheWholeSave)
{
    auto* w = static_cast<FORMDIZAYN*>(ui::forms().open(QStringLiteral("FORMDIZAYN")));
    w->CmbDzyn->setText(QStringLiteral("FATURA"));
    const int last = w->GRID1->Rows() - 1;
    // The ID is read while the row still belongs to FATURA; the other workstation's change must
    // come after the grid was loaded, or the window would simply not show the row.
    const qlonglong moved = w->GRID1->TextMatrix(last, 0).toLongLong();
    w->GRID1->setRow(1);
    w->pickRow();
    const qlonglong first = w->TxtID->text().toLongLong();
    const QString konum = c().scalar(QStringLiteral("SELECT Konum FROM Dzyn WHERE ID=?"), {first}).toString();
    w->CmbDky->setText(QStringLiteral("Z"));
    w->TxtYty->setText(QStringLiteral("99"));
    keys::click(w->StyleButon3);
    // Another workstation gives the last row to the other layout: the save is
    // refused, saying so, and writes nothing.
    c().execute(QStringLiteral("UPDATE Dzyn SET Dzyn_Adi='CMR' WHERE ID=?"), {moved});
    ui::MessageScript script;
    script.answer(ui::Answer::Ok);
    keys::click(w->KAYDET);
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Bu Dizayn Başka Bir İş İstasyonunda Değiştirilmiş. Kayıt "
                                                         "Yapılmadı. Lütfen Dizaynı Yeniden Açınız.")});
    // The refusal is a message to the clerk, not an error, so the errors list stays empty.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT Konum FROM Dzyn WHERE ID=?"), {first}).toString(), konum);
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT Dzyn_Adi FROM Dzyn WHERE ID=?"), {moved}).toString(), QStringLiteral("CMR"));
}

// Saves twice in one window, first with a file that is no workbook, then with a real one, so the
// second save also shows that the failed one left the window usable.
TEST_F(Layouts, TheTemplateIsRecordedForTheLayoutSavedAndOnlyAfterItsCopy)
{
    QTemporaryDir chosen;
    const QString good = chosen.filePath(QStringLiteral("Rapor.xlsx"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(DRAVONIK_BINARY_DIR "/update/CMRYD.xlsx"), good));
    const QString broken = chosen.filePath(QStringLiteral("Bozuk.xlsx"));
    {
        // The inner scope closes the file, so its content is on disk before the window reads it.
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no workbook");
    }
    auto* w = static_cast<FORMDIZAYN*>(ui::forms().open(QStringLiteral("FORMDIZAYN")));
    w->CmbDzyn->setText(QStringLiteral("CMR"));
    const QString sablon = folder.filePath(QStringLiteral("Sablon"));

    // A template that cannot be copied: no success message and nothing recorded.
    w->GRID1->setRow(1);
    w->pickRow();
    const qlonglong first = w->TxtID->text().toLongLong();
    const QString konum = c().scalar(QStringLiteral("SELECT Konum FROM Dzyn WHERE ID=?"), {first}).toString();
    // Only the number changes; the column letters stay as pickRow filled them. This pending move
    // shows later whether the failed template also held back the rows.
    w->TxtYty->setText(QStringLiteral("77"));
    keys::click(w->StyleButon3);
    w->TxtFtr->setText(broken);
    {
        // No answer is prepared because no message may come; the failure shows up in errors
        // instead.
        ui::MessageScript script;
        keys::click(w->KAYDET);
        EXPECT_EQ(script.count(), 0) << script.texts().join(u'|').toStdString();
    }
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(sablon + QStringLiteral("/Bozuk.xlsx")));
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM Sablonlar WHERE Dzyn_Adi='CMR'")), 0);
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT Konum FROM Dzyn WHERE ID=?"), {first}).toString(), konum);

    // A good one lands in Sablon under the layout's own row; the invoice's row stays.
    w->TxtFtr->setText(good);
    {
        ui::MessageScript script;
        script.answer(ui::Answer::Ok);
        keys::click(w->KAYDET);
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Kayıt İşlemi Tamamlandı.")});
    }
    // Still the one error of the first save: the list is not emptied between the two, so a second
    // failure would make it 2.
    EXPECT_EQ(errors.size(), 1) << errors.join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(sablon + QStringLiteral("/Rapor.xlsx")));
    // The name is stored without its folder and suffix: Rapor.xlsx becomes "Rapor".
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT Sablon FROM Sablonlar WHERE Dzyn_Adi='CMR'")).toString(), QStringLiteral("Rapor"));
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT Sablon FROM Sablonlar WHERE Dzyn_Adi='FATURA'")).toString(), QStringLiteral("FATURA"));
    // After the save the box points to the copy in Sablon, no longer to the file the clerk chose.
    EXPECT_EQ(w->TxtFtr->text(), sablon + QStringLiteral("/Rapor.xlsx"));
}

namespace {

// Stands in for the spreadsheet program on PATH while alive: its "conversion"
// first tries to take the company database's write lock as another workstation
// would (noting "free" or "busy"), then writes the workbook given.
class FakeOffice {
public:
    // Writes the script under the name soffice and puts its folder first on PATH, so it is found
    // before an installed one. The database, workbook and note paths reach it through environment
    // variables.
    FakeOffice(const QString& database, const QString& workbook)
    {
        const QString script = dir_.filePath(QStringLiteral("soffice"));
        QFile f(script);
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // BEGIN IMMEDIATE asks for the write lock at once and gives up after 0.2 seconds, so a
        // lock held by the save is noted as "busy" instead of hanging the conversion. The note is
        // appended to, one line per conversion. The source is never read; only its base name
        // decides the name of the result.
        f.write(R"(#!/usr/bin/env python3
import os, shutil, sqlite3, sys
args = sys.argv[1:]
out = args[args.index('--outdir') + 1]
source = args[-1]
try:
    c = sqlite3.connect(os.environ['FAKE_OFFICE_DB'], timeout=0.2, isolation_level=None)
    c.execute('BEGIN IMMEDIATE')
    c.execute('ROLLBACK')
    state = 'free'
except sqlite3.OperationalError:
    state = 'busy'
with open(os.environ['FAKE_OFFICE_NOTE'], 'a') as n:
    n.write(state + '\n')
base = os.path.splitext(os.path.basename(source))[0]
shutil.copy(os.environ['FAKE_OFFICE_XLSX'], os.path.join(out, base + '.xlsx'))
)");
        f.close();
        // Without the execute permission the script could not be started as a program.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        oldPath_ = qgetenv("PATH");
        qputenv("PATH", dir_.path().toLocal8Bit() + ':' + oldPath_);
        qputenv("FAKE_OFFICE_DB", database.toLocal8Bit());
        qputenv("FAKE_OFFICE_XLSX", workbook.toLocal8Bit());
        qputenv("FAKE_OFFICE_NOTE", note().toLocal8Bit());
    }
    // PATH is restored before dir_ is destroyed, so it never names a deleted folder.
    ~FakeOffice() { qputenv("PATH", oldPath_); }
    QString note() const { return dir_.filePath(QStringLiteral("note")); }
    // Gives an empty text when no note exists, so comparing with "free" also proves that a
    // conversion ran. Two runs would give two lines and fail the comparison.
    QString states() const
    {
        QFile f(note());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

private:
    QTemporaryDir dir_;
    QByteArray oldPath_;
};

}  // namespace

// The chosen workbook is converted before the save's write transaction: another
// workstation can save during the conversion. The template is replaced only
// together with the rows: a failed commit puts the old template back.
TEST_F(Layouts, AConversionHoldsNoLockAndAFailedCommitKeepsTheOldTemplate)
{
    const QString sablon = folder.filePath(QStringLiteral("Sablon"));
    FakeOffice office(folder.companyPath(QStringLiteral("ABC")), QStringLiteral(DRAVONIK_BINARY_DIR "/update/CMRYD.xlsx"));
    QTemporaryDir chosen;
    const QString xls = chosen.filePath(QStringLiteral("Rapor.xls"));
    {
        QFile f(xls);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The content does not matter, as the script copies a prepared workbook; the .xls suffix
        // is what calls for a conversion.
        f.write("an old workbook");
    }
    auto* w = static_cast<FORMDIZAYN*>(ui::forms().open(QStringLiteral("FORMDIZAYN")));
    w->CmbDzyn->setText(QStringLiteral("CMR"));
    w->TxtFtr->setText(xls);
    {
        ui::MessageScript script;
        script.answer(ui::Answer::Ok);
        keys::click(w->KAYDET);
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Kayıt İşlemi Tamamlandı.")});
    }
    EXPECT_EQ(office.states(), QStringLiteral("free"));
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT Sablon FROM Sablonlar WHERE Dzyn_Adi='CMR'")).toString(), QStringLiteral("Rapor"));
    // A file that cannot be opened reads as empty. The check for emptiness below is therefore
    // needed: two missing files would compare equal.
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray old = bytes(sablon + QStringLiteral("/Rapor.xlsx"));
    ASSERT_FALSE(old.isEmpty());

    // A field moved and the same workbook chosen again: the template's name
    // stands as stored, the moved row is what the save writes. Its commit
    // fails: the rows and the template stay as they were, and no scratch is
    // left in Sablon.
    ASSERT_GT(w->GRID1->Rows(), 1);
    const qint64 moved = w->GRID1->TextMatrix(1, 0).toLongLong();
    const QString konum = c().scalar(QStringLiteral("SELECT Konum FROM Dzyn WHERE ID = ?"), {moved}).toString();
    w->GRID1->setRow(1);
    w->pickRow();
    w->CmbDky->setText(QStringLiteral("AB"));
    w->TxtYty->setText(QStringLiteral("7"));
    keys::click(w->StyleButon3);
    // Made only now, so that the first save could commit; it stays in force until the test ends.
    const FailingCommits failing(c(), {"Sablonlar", "Dzyn"}, FailingWrites::Update);
    // The script reads this variable each time it runs, so the second conversion delivers another
    // workbook. The template can then equal the old bytes only if the old file was kept or put
    // back.
    qputenv("FAKE_OFFICE_XLSX", QByteArray(DRAVONIK_BINARY_DIR "/update/FATURA.xlsx"));
    w->TxtFtr->setText(xls);
    {
        ui::MessageScript script;
        keys::click(w->KAYDET);
        EXPECT_EQ(script.count(), 0) << script.texts().join(u'|').toStdString();
    }
    EXPECT_EQ(errors.size(), 1) << errors.join(u'|').toStdString();
    EXPECT_EQ(bytes(sablon + QStringLiteral("/Rapor.xlsx")), old);
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT Konum FROM Dzyn WHERE ID = ?"), {moved}).toString(), konum);
    // Hidden entries are included because a name starting with a dot would otherwise be left out
    // of the list and a leftover missed.
    EXPECT_EQ(QDir(sablon).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(QStringLiteral(".alim")),
              QStringList());
}
