#include <QDir>
#include <QFile>

#include "../support/platform/keys.h"
#include "company/SIRKETAC.h"
#include "company/SIRKETBILGILERI.h"
#include "company/SIRKETLIST.h"
#include "support/windows/windowtest.h"
#include "../support/platform/files.h"

namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Two companies of their own with full records; ABC is the one logged in.
class SirketList : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        for (const char* code : {"ABC", "XYZ"})
            folder.createCompany(QLatin1String(code));
        folder.company(QStringLiteral("ABC")).execute(QStringLiteral(
            "UPDATE SIRKET SET SIRKETCODE='ABC', SIRKETAD='Açık Nakliyat', VD='Kadıköy', VN='111', DONEM='2009', "
            "il='İSTANBUL'"));
        folder.company(QStringLiteral("XYZ")).execute(
            QStringLiteral("UPDATE SIRKET SET SIRKETCODE='XYZ', SIRKETAD='Xanthos Taşımacılık', Adres='Liman Cad. 5', "
                           "VD='Konak', VN='222', DONEM='2010', il='İZMİR', Tel1='0232 1', Fax='0232 2', "
                           "Web='x.com.tr', email='a@x.com.tr', LOGO='C:\\logo.bmp', U_Net='U7', icmal_Belge='Tür', "
                           "icmal_Belge_No='İ9', Yetki_Belgesi='C2', Yetki_No='N5', Yetki_Tarihi='2011-03-04'"));
        logIn({.company = QStringLiteral("ABC")});
    }

    QString muhasebe(const QString& file) const { return QDir(folder.filePath(QStringLiteral("MUHASEBE"))).filePath(file); }

    SIRKETLIST* openList()
    {
        auto* w = static_cast<SIRKETLIST*>(ui::forms().open(QStringLiteral("SIRKETLIST")));
        keys::settle();
        return w;
    }

    // The data rows of the grid, one "code|name|year|file" text each.
    static QStringList rows(const SIRKETLIST* w)
    {
        QStringList out;
        for (int r = 1; r < w->GRID1->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << w->GRID1->TextMatrix(r, c);
            out << cells.join(u'|');
        }
        return out;
    }

    static int rowOf(const SIRKETLIST* w, const QString& file)
    {
        for (int r = 1; r < w->GRID1->Rows(); ++r)
            if (w->GRID1->TextMatrix(r, 3) == file)
                return r;
        return -1;
    }

    // Clicks the row of a file, as the user picks it.
    void pick(SIRKETLIST* w, const QString& file)
    {
        const int row = rowOf(w, file);
        ASSERT_GT(row, 0) << file.toStdString();
        keys::clickCell(w->GRID1, row - w->GRID1->FixedRows(), 1);   // the view counts without the header
        keys::settle();
    }
};

TEST_F(SirketList, ListsEveryCompanyDatabaseAndSkipsTheOnesItCannotRead)
{
    // A lower-case name is listed as the folder holds it; empty values show empty cells.
    QFile::rename(folder.companyPath(QStringLiteral("XYZ")), muhasebe(QStringLiteral("xyz.mdb")));
    folder.createCompany(QStringLiteral("BOS"));
    folder.company(QStringLiteral("BOS")).execute(QStringLiteral("UPDATE SIRKET SET SIRKETCODE='BOS', SIRKETAD=NULL, DONEM=''"));
    // A retired company and other files stay out.
    QFile::copy(folder.companyPath(QStringLiteral("ABC")), muhasebe(QStringLiteral("ESKI.SIL")));
    testfiles::write(muhasebe(QStringLiteral("notlar.txt")), "not a company");
    // Databases that cannot be read, between and after the good ones: garbage, a
    // copy cut short, a company without its record.
    testfiles::write(muhasebe(QStringLiteral("AAA.MDB")), QByteArray(8192, 'x'));
    testfiles::write(muhasebe(QStringLiteral("KIRIK.MDB")), contents(folder.companyPath(QStringLiteral("ABC"))).left(2048));
    folder.createCompany(QStringLiteral("KAYITSIZ"));
    folder.company(QStringLiteral("KAYITSIZ")).execute(QStringLiteral("DELETE FROM SIRKET"));
    db::Connection::closeAll();
    const QByteArray garbage = contents(muhasebe(QStringLiteral("AAA.MDB")));
    const QByteArray cut = contents(muhasebe(QStringLiteral("KIRIK.MDB")));

    SIRKETLIST* w = openList();
    ASSERT_TRUE(ui::forms().isLoaded<SIRKETLIST>());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->GRID1->Cols(), 4);
    EXPECT_EQ(w->GRID1->TextMatrix(0, 0), QStringLiteral("Şirket Kodu"));
    EXPECT_EQ(w->GRID1->TextMatrix(0, 2), QStringLiteral("Dönem/Yılı"));
    EXPECT_EQ(w->GRID1->TextMatrix(0, 3), QStringLiteral("Veri Tabanı"));
    EXPECT_EQ(rows(w), (QStringList{
                           QStringLiteral("ABC|Açık Nakliyat|2009|ABC.MDB"),
                           QStringLiteral("BOS|||BOS.MDB"),
                           QStringLiteral("XYZ|Xanthos Taşımacılık|2010|xyz.mdb"),
                       }));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    // The list only reads: the damaged files are left exactly as they were.
    EXPECT_EQ(contents(muhasebe(QStringLiteral("AAA.MDB"))), garbage);
    EXPECT_EQ(contents(muhasebe(QStringLiteral("KIRIK.MDB"))), cut);

    // The good rows after a damaged one can be picked: neither window is shown, so
    // the pick only closes the list.
    pick(w, QStringLiteral("xyz.mdb"));
    EXPECT_FALSE(ui::forms().isLoaded<SIRKETLIST>());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// Listing reads each company's row through a connection it closes at once:
// afterwards only the company logged in is open.
TEST_F(SirketList, ListingLeavesNoCompanyFileOpen)
{
    for (int i = 0; i < 8; ++i)
        folder.createCompany(QStringLiteral("K%1").arg(i));
    db::Connection::closeAll();
    logIn({.company = QStringLiteral("ABC")});
    const QString folderPath = QDir(folder.filePath(QStringLiteral("MUHASEBE"))).canonicalPath();
    auto openCompanyFiles = [&] {
        QStringList open;
        for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
            if (const QString target = fd.symLinkTarget(); target.startsWith(folderPath))
                open << QFileInfo(target).fileName();
        open.sort();
        return open;
    };
    const QStringList before = openCompanyFiles();
    SIRKETLIST* w = openList();
    EXPECT_EQ(w->GRID1->Rows(), 11);
    EXPECT_EQ(openCompanyFiles(), before);
    EXPECT_LE(before.size(), 1);
    w->unload();
}

TEST_F(SirketList, WithoutAnOpenCompanyTheListClosesAndAnEmptyListPicksNothing)
{
    logIn({.company = QString()});
    core::session().CompanyConnectionString.clear();
    openList();
    EXPECT_FALSE(ui::forms().isLoaded<SIRKETLIST>());

    logIn({.company = QStringLiteral("ABC")});
    for (const char* code : {"ABC", "XYZ"}) {
        db::Connection::close(folder.companyPath(QLatin1String(code)));
        QFile::rename(folder.companyPath(QLatin1String(code)), muhasebe(QLatin1String(code) + QStringLiteral(".SIL")));
    }
    SIRKETLIST* w = openList();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->GRID1->Rows(), 1);
    // Enter on an empty list says so and the list stays.
    keys::focus(w->GRID1);
    keys::press(Qt::Key_Return);
    keys::settle();
    EXPECT_EQ(errors.size(), 1) << errors.join(u'|').toStdString();
    EXPECT_TRUE(ui::forms().isLoaded<SIRKETLIST>());
    keys::click(w->xxx);
    EXPECT_FALSE(ui::forms().isLoaded<SIRKETLIST>());
}

TEST_F(SirketList, PickFillsTheCompanyWindowBeingTypedAndLeavesItsOwnState)
{
    auto* c = static_cast<SIRKETAC*>(ui::forms().open(QStringLiteral("SIRKETAC")));
    keys::settle();
    ASSERT_EQ(c->Text1->text(), QStringLiteral("ABC"));
    keys::click(c->YENI);   // a new company is being typed: the pick's values stay
    c->LOGOAC.FileName = QStringLiteral("önceki.bmp");
    // The settings window is shown too: the company window takes the pick.
    auto* s = static_cast<SIRKETBILGILERI*>(ui::forms().open(QStringLiteral("SIRKETBILGILERI")));
    keys::settle();
    ASSERT_EQ(s->ADTEXT->text(), QStringLiteral("Açık Nakliyat"));

    SIRKETLIST* w = openList();
    keys::focus(w->GRID1);
    const int row = rowOf(w, QStringLiteral("XYZ.MDB"));
    ASSERT_GT(row, 0);
    w->GRID1->setRow(row);
    keys::press(Qt::Key_Return);   // Enter picks as a click does
    keys::settle();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_FALSE(ui::forms().isLoaded<SIRKETLIST>());
    EXPECT_EQ(c->CODETEXT->text(), QStringLiteral("XYZ"));
    EXPECT_EQ(c->ADTEXT->text(), QStringLiteral("Xanthos Taşımacılık"));
    EXPECT_EQ(c->ADRTEXT->text(), QStringLiteral("Liman Cad. 5"));
    EXPECT_EQ(c->VDTEXT->text(), QStringLiteral("Konak"));
    EXPECT_EQ(c->VNTEXT->text(), QStringLiteral("222"));
    EXPECT_EQ(c->DONEMCOMBO->text(), QStringLiteral("2010"));
    EXPECT_EQ(c->ILCOMBO->text(), QStringLiteral("İZMİR"));
    EXPECT_EQ(c->TxtTel->text(), QStringLiteral("0232 1"));
    EXPECT_EQ(c->TxtFax->text(), QStringLiteral("0232 2"));
    EXPECT_EQ(c->TxtWeb->text(), QStringLiteral("x.com.tr"));
    EXPECT_EQ(c->TxtEmail->text(), QStringLiteral("a@x.com.tr"));
    EXPECT_EQ(c->LOGOAC.FileName, QStringLiteral("C:\\logo.bmp"));
    EXPECT_TRUE(c->Text1->text().isEmpty());
    EXPECT_EQ(s->ADTEXT->text(), QStringLiteral("Açık Nakliyat"));

    // A company without a logo leaves the dialog's file name as it was.
    keys::click(c->YENI);
    w = openList();
    pick(w, QStringLiteral("ABC.MDB"));
    EXPECT_EQ(c->CODETEXT->text(), QStringLiteral("ABC"));
    EXPECT_EQ(c->LOGOAC.FileName, QStringLiteral("C:\\logo.bmp"));
}

TEST_F(SirketList, PickFillsTheSettingsWindowFromTheChosenCompany)
{
    db::Connection& xyz = folder.company(QStringLiteral("XYZ"));
    xyz.execute(QStringLiteral("DELETE FROM PARATANIM"));
    xyz.execute(QStringLiteral("DELETE FROM KDVTANIM WHERE ORAN <> 18"));
    xyz.execute(QStringLiteral("INSERT INTO BRM (Birim) VALUES ('ÇUVAL')"));
    // Its file name is not its code: the save target follows the code.
    db::Connection::close(folder.companyPath(QStringLiteral("XYZ")));
    QFile::rename(folder.companyPath(QStringLiteral("XYZ")), muhasebe(QStringLiteral("Yedek.MDB")));

    auto* s = static_cast<SIRKETBILGILERI*>(ui::forms().open(QStringLiteral("SIRKETBILGILERI")));
    keys::settle();
    ASSERT_EQ(s->TUTARKRSTEXT->text(), QStringLiteral("2"));
    s->TUTARKRSTEXT->setText(QStringLiteral("4"));   // the empty PARATANIM leaves this as it is
    s->KDVTEXT->setText(QStringLiteral("ya"));

    SIRKETLIST* w = openList();
    const int row = rowOf(w, QStringLiteral("Yedek.MDB"));
    ASSERT_GT(row, 0);
    ui::MessageScript script;
    script.answer(ui::Answer::Ok);
    keys::clickCell(w->GRID1, row - w->GRID1->FixedRows(), 0);
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Dikkat! Cari Parametreler Tanımlanmamış")});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_FALSE(ui::forms().isLoaded<SIRKETLIST>());
    // What the pick wrote, before the settings window is active again.
    EXPECT_EQ(s->CODETEXT->text(), QStringLiteral("XYZ"));
    EXPECT_EQ(s->ADTEXT->text(), QStringLiteral("Xanthos Taşımacılık"));
    EXPECT_EQ(s->DONEM->text(), QStringLiteral("2010"));
    EXPECT_EQ(s->DATAYOL->text(), QStringLiteral("XYZ.MDB"));
    EXPECT_EQ(s->TUTARKRSTEXT->text(), QStringLiteral("4"));
    EXPECT_EQ(s->KDVLER->listCount(), 1);
    EXPECT_EQ(s->KDVLER->list(0), QStringLiteral("18"));
    EXPECT_EQ(s->BRMLER->list(s->BRMLER->listCount() - 1), QStringLiteral("ÇUVAL"));
    EXPECT_EQ(s->TxtUnet->text(), QStringLiteral("U7"));
    EXPECT_EQ(s->TxtIcmTur->text(), QStringLiteral("Tür"));
    EXPECT_EQ(s->TxtBelNo->text(), QStringLiteral("İ9"));
    EXPECT_EQ(s->TxtFirmBel->text(), QStringLiteral("C2"));
    EXPECT_EQ(s->TxtYetNo->text(), QStringLiteral("N5"));
    EXPECT_EQ(s->DtYet->value(), QDate(2011, 3, 4));
    EXPECT_EQ(s->KDVTEXT->text(), QStringLiteral("ya"));   // the entry box is not touched

    // The list closing makes the settings window active, and it shows (and so
    // saves into) the open company again: it never edits one company with
    // another's values.
    keys::settle();
    EXPECT_EQ(s->CODETEXT->text(), QStringLiteral("ABC"));
    EXPECT_EQ(s->DATAYOL->text(), QStringLiteral("ABC.MDB"));
    EXPECT_EQ(s->KDVLER->listCount(), 4);
}
