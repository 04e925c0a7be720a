// The company store: plain round trips through a fresh company database and the configuration.
#include <gtest/gtest.h>

#include "company/store.h"
#include "company/store_invoicing.h"
#include "core/ledger.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "support/programfolder.h"

namespace store = company::store;

// GoogleTest builds a new fixture object for each test, so each has its own program folder and
// company "ABC", and rows one test deletes are not missed by the next.
class CompanyStore : public ::testing::Test {
protected:
    // The comma operator creates the company before folder.company() is asked for its connection.
    // Members are built in declaration order, so folder has to stay declared above c.
    CompanyStore() : c((folder.createCompany(QStringLiteral("ABC")), folder.company(QStringLiteral("ABC")))) {}
    int count(const QString& sql) { return c.scalar(sql).toInt(); }
    TestProgramFolder folder;
    db::Connection& c;
};

TEST_F(CompanyStore, TheCompanyRecordRoundTripsAndNullsAreTold)
{
    store::Company r;
    r.SIRKETCODE = QStringLiteral("ABC");
    r.SIRKETAD = QStringLiteral("Örnek Nakliyat");
    r.il = QStringLiteral("İZMİR");
    r.VD = QStringLiteral("Konak");
    r.VN = QStringLiteral("1");
    r.DONEM = QStringLiteral("2009");
    r.Web = QStringLiteral("x.com.tr");
    store::saveCompanyIdentity(c, r);
    // Set after the identity save, so the values read back for these three can only come from
    // saveDocumentData.
    r.U_Net = QStringLiteral("U7");
    r.Yetki_Tarihi = QDate(2011, 3, 4);
    r.icmal_Tur = 1;
    store::saveDocumentData(c, r);

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SIRKET")), 1);
    // The date is stored as ISO text: QDate(2011, 3, 4) becomes 2011-03-04, month and day padded
    // to two digits.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Yetki_Tarihi FROM SIRKET")).toString(), QStringLiteral("2011-03-04"));
    const auto back = store::readCompany(c, true);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->SIRKETAD, r.SIRKETAD);
    EXPECT_EQ(back->il, r.il);
    EXPECT_EQ(back->Web, r.Web);
    EXPECT_EQ(back->U_Net, r.U_Net);
    EXPECT_EQ(back->Yetki_Tarihi, r.Yetki_Tarihi);
    EXPECT_EQ(back->icmal_Tur, 1);
    EXPECT_EQ(store::workingYear(c), QStringLiteral("2009"));

    r.Yetki_Tarihi.reset();
    store::saveDocumentData(c, r);
    EXPECT_TRUE(db::isNull(c.scalar(QStringLiteral("SELECT Yetki_Tarihi FROM SIRKET"))));

    c.execute(QStringLiteral("UPDATE SIRKET SET VD = NULL"));
    EXPECT_TRUE(store::readCompany(c)) << "Null columns read as empty text";
    // Written as try and catch because both the exception's number and the column named in its
    // text are checked. ADD_FAILURE is reached when nothing was thrown.
    try {
        store::readCompany(c, true);
        ADD_FAILURE() << "a record without its tax office is no company to show";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, err::InvalidUseOfNull);
        EXPECT_TRUE(e.text.contains(QStringLiteral("VD")));
    }
    // With no record left, reading returns an empty optional, while saving the document data
    // throws: it needs an existing row.
    c.execute(QStringLiteral("DELETE FROM SIRKET"));
    EXPECT_FALSE(store::readCompany(c));
    EXPECT_THROW(store::saveDocumentData(c, r), AppError);
}

TEST_F(CompanyStore, SettingsAddWhatIsMissingAndUnitsCompareExactly)
{
    const QList<double> rates = store::vatRates(c);
    const QStringList units = store::units(c);
    store::Settings s;
    // The digits go by position: index 1, the 3, comes back as FIYATKURUS and index 6, the 1, as
    // MIKTARKSR.
    s.digits = {2, 3, 2, 4, 2, 4, 1};
    s.PARABIRIM = QStringLiteral("YTL");
    s.DVZ1BIRIM = QStringLiteral("USD");
    s.DVZ2BIRIM = QStringLiteral("EURO");
    s.documentData.U_Net = QStringLiteral("U1");
    s.vatRates = rates + QList<double>{25};
    s.units = units + QStringList{QStringLiteral("kg")};
    s.invoiceTemplate = QStringLiteral("FaturaYeni");
    // U_Net is read back from the company record below, so a row has to exist; the WHERE keeps an
    // existing one from being doubled.
    c.execute(QStringLiteral("INSERT INTO SIRKET (SIRKETCODE) SELECT 'ABC' WHERE NOT EXISTS (SELECT 1 FROM SIRKET)"));
    s.basis = store::readSettings(c).basis;   // what the window loaded
    store::saveSettings(c, s, &s.basis);
    store::saveSettings(c, s);   // twice: nothing doubles

    EXPECT_EQ(store::vatRates(c), rates + QList<double>{25});
    EXPECT_EQ(store::units(c).count(QStringLiteral("kg")), 1);
    EXPECT_EQ(store::units(c).size(), units.size() + (units.contains(QStringLiteral("kg")) ? 0 : 1));
    const auto back = store::readCurrencySettings(c);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->FIYATKURUS, QStringLiteral("3"));
    EXPECT_EQ(back->MIKTARKSR, QStringLiteral("1"));
    EXPECT_EQ(back->DVZ2BIRIM, QStringLiteral("EURO"));
    EXPECT_EQ(store::layoutTemplate(c, QStringLiteral("FATURA")), std::optional<QString>(QStringLiteral("FaturaYeni")));
    EXPECT_EQ(store::readCompany(c)->U_Net, QStringLiteral("U1"));

    store::deleteUnit(c, QStringLiteral("KG"));
    EXPECT_EQ(store::units(c).count(QStringLiteral("kg")), 1) << "\"KG\" is not \"kg\"";
    store::deleteUnit(c, QStringLiteral("kg"));
    EXPECT_FALSE(store::units(c).contains(QStringLiteral("kg")));
    store::deleteVatRate(c, 25);
    EXPECT_EQ(store::vatRates(c), rates);

    c.execute(QStringLiteral("DELETE FROM PARATANIM"));
    EXPECT_FALSE(store::readCurrencySettings(c));
}

// The company's name and year changed at another desk after the company
// window and the settings window loaded the record: a form no box can show
// (spaces around) refuses neither window's save, another name or year refuses
// both. The settings window shows them locked; it once read them untrimmed.
TEST_F(CompanyStore, TheNameAndYearReadAlikeInTheCompanyAndSettingsWindows)
{
    // One change made at another desk: elsewhere is the SET part of an UPDATE, and refused is what
    // both windows' checks are expected to do about it.
    struct Case {
        const char* what;
        const char* elsewhere;
        bool refused;
    };
    const Case cases[] = {
        {"the name with spaces around", "SIRKETAD = '  Örnek Nakliyat '", false},
        {"the year with a space before", "DONEM = ' 2009'", false},
        {"another name", "SIRKETAD = 'Başka Nakliyat'", true},
        {"another year", "DONEM = '2010'", true},
    };
    // Saving the identity in each pass puts name and year back, so the case after 'Başka Nakliyat'
    // starts from 'Örnek Nakliyat' and 2009 again.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        store::Company r;
        r.SIRKETCODE = QStringLiteral("ABC");
        r.SIRKETAD = QStringLiteral("Örnek Nakliyat");
        r.il = QStringLiteral("İZMİR");
        r.VD = QStringLiteral("Konak");
        r.VN = QStringLiteral("1");
        r.DONEM = QStringLiteral("2009");
        store::saveCompanyIdentity(c, r);
        // companyWindow and s.basis hold what the two windows loaded. Both are taken before the
        // UPDATE below; taken after it, they would already contain the change and nothing would be
        // refused.
        core::Basis companyWindow;
        ASSERT_TRUE(store::readCompany(c, true, &companyWindow));
        store::Settings s;
        s.digits = {2, 3, 2, 4, 2, 4, 1};
        s.PARABIRIM = QStringLiteral("YTL");
        s.DVZ1BIRIM = QStringLiteral("USD");
        s.DVZ2BIRIM = QStringLiteral("EURO");
        s.vatRates = store::vatRates(c);
        s.units = store::units(c);
        s.basis = store::readSettings(c).basis;

        c.execute(QStringLiteral("UPDATE SIRKET SET ") + QString::fromUtf8(k.elsewhere));
        // Separate try blocks let the second check run when the first refuses. An exception of
        // another type is not caught and fails the test.
        bool settingsRefused = false, companyRefused = false;
        try {
            store::saveSettings(c, s);
        } catch (const core::PostingRefused&) {
            settingsRefused = true;
        }
        try {
            store::requireCompanyIdentity(c, companyWindow);
        } catch (const core::PostingRefused&) {
            companyRefused = true;
        }
        EXPECT_EQ(settingsRefused, k.refused);
        EXPECT_EQ(companyRefused, k.refused);
    }
}

TEST_F(CompanyStore, LayoutRowsAreAddedUpdatedWithinTheirLayoutOrNotAtAll)
{
    // A row with ID 0 is a new one; a row with an ID updates that stored row, as the saves further
    // down do.
    store::saveLayout(c, QStringLiteral("IRS"), {{0, QStringLiteral("Tarih"), QStringLiteral("B3"), 1},
                                                  {0, QStringLiteral("Ad"), QStringLiteral("AA12"), 0}});
    EXPECT_TRUE(store::layoutNames(c).contains(QStringLiteral("IRS")));
    QList<store::LayoutLine> lines = store::layoutLines(c, QStringLiteral("IRS"));
    ASSERT_EQ(lines.size(), 2);
    // "Ad" comes first although it was saved second, so lines[1] is "Tarih", the row whose ID is
    // used below.
    EXPECT_EQ(lines[0].Alan_Adi, QStringLiteral("Ad"));
    // The place splits after its first letter: "AA12" becomes "A" and "A12", and joining the two
    // gives the stored place again.
    EXPECT_EQ(lines[0].letter, QStringLiteral("A"));
    EXPECT_EQ(lines[0].row, QStringLiteral("A12"));
    EXPECT_EQ(lines[1].Durum, QStringLiteral("1"));

    const qint64 id = lines[1].ID.toLongLong();
    const qint64 otherLayout = c.scalar(QStringLiteral("SELECT ID FROM Dzyn WHERE Dzyn_Adi = 'FATURA' LIMIT 1")).toLongLong();
    // The first row alone would be a valid update. The second belongs to FATURA, so the save
    // throws and the first must not be kept either: "Tarih" is still there afterwards.
    EXPECT_THROW(store::saveLayout(c, QStringLiteral("IRS"), {{id, QStringLiteral("Gün"), QStringLiteral("C3"), 1},
                                                             {otherLayout, QStringLiteral("x"), QStringLiteral("A1"), 0}}),
                 AppError);
    EXPECT_EQ(store::layoutLines(c, QStringLiteral("IRS"))[1].Alan_Adi, QStringLiteral("Tarih")) << "nothing kept";
    // A save touches the rows it is given: "Ad" is not in this list and stays, which is why one
    // line is left after the deletion below.
    store::saveLayout(c, QStringLiteral("IRS"), {{id, QStringLiteral("Gün"), QStringLiteral("C3"), 1}});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Dzyn WHERE Alan_Adi = 'Gün' AND Konum = 'C3'")), 1);
    store::deleteLayoutRow(c, id);
    EXPECT_EQ(store::layoutLines(c, QStringLiteral("IRS")).size(), 1);

    EXPECT_FALSE(store::layoutTemplate(c, QStringLiteral("IRS")));
    store::setLayoutTemplate(c, QStringLiteral("IRS"), QStringLiteral("Irsaliye"));
    store::setLayoutTemplate(c, QStringLiteral("IRS"), QStringLiteral("Irsaliye2"));
    EXPECT_EQ(store::layoutTemplate(c, QStringLiteral("IRS")), std::optional<QString>(QStringLiteral("Irsaliye2")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Sablonlar WHERE Dzyn_Adi = 'IRS'")), 1);
}

TEST_F(CompanyStore, FirmDataAndTheConfigurationLists)
{
    store::Firm f = store::readFirm(c);
    f.UNVAN = QStringLiteral("Kuvel");
    f.Gen_Mud = QStringLiteral(" Ali ");
    f.Yetki_Tarihi = QDate(2010, 6, 30);
    store::saveFirm(c, f);
    const store::Firm back = store::readFirm(c);
    EXPECT_EQ(back.UNVAN, QStringLiteral("Kuvel"));
    EXPECT_EQ(back.Gen_Mud, QStringLiteral(" Ali "));
    EXPECT_EQ(back.Yetki_Tarihi, f.Yetki_Tarihi);
    // Unlike readCompany, readFirm throws when its row is gone, and saveFirm throws too instead of
    // adding one.
    c.execute(QStringLiteral("DELETE FROM Firma_Bilgileri"));
    EXPECT_THROW(store::readFirm(c), AppError);
    EXPECT_THROW(store::saveFirm(c, f), AppError);

    db::Connection& config = folder.config();
    const int forms = config.scalar(QStringLiteral("SELECT COUNT(*) FROM FORMLAR")).toInt();
    store::addForm(config, QStringLiteral("YENIFORM"));
    // Adding a form that is already listed changes nothing, so two calls raise the count by one.
    store::addForm(config, QStringLiteral("YENIFORM"));
    EXPECT_EQ(config.scalar(QStringLiteral("SELECT COUNT(*) FROM FORMLAR")).toInt(), forms + 1);
    EXPECT_FALSE(store::cities(config).isEmpty());
}

TEST_F(CompanyStore, AUnitsFactorIsFoundByTurkishLetterRules)
{
    c.execute(QStringLiteral("DELETE FROM BRM"));   // the units a company starts with aside
    c.execute(QStringLiteral("INSERT INTO BRM (Birim, CARPAN) VALUES ('KOLİ', 25), ('PALET', NULL), ('KG''LIK', 1)"));
    // In Turkish, small i has the capital İ and small ı the capital I, so "koli" matches KOLİ
    // while "KOLI" does not. Plain upper-casing would turn "koli" into "KOLI" and miss it.
    EXPECT_EQ(store::unitFactor(c, QStringLiteral("koli")), std::optional<double>(25));
    EXPECT_EQ(store::unitFactor(c, QStringLiteral("KG'LIK")), std::optional<double>(1));
    EXPECT_FALSE(store::unitFactor(c, QStringLiteral("PALET")));   // no factor
    EXPECT_FALSE(store::unitFactor(c, QStringLiteral("KOLI")));    // I is not İ
    // An unknown unit and a known one without a factor both give an empty optional, so a caller
    // cannot tell them apart by this result.
    EXPECT_FALSE(store::unitFactor(c, QStringLiteral("TON")));
}

// A unit or a statement switch saved as its window shows it writes nothing: a
// factor stored as '' and a switch never stored stay so until changed.
TEST_F(CompanyStore, AUnitOrSwitchSavedAsShownKeepsItsStoredForm)
{
    c.execute(QStringLiteral("INSERT INTO BRM (Birim, CARPAN) VALUES ('KOLİ', '')"));
    const qint64 id = c.lastInsertRowid();
    c.execute(QStringLiteral("UPDATE PARATANIM SET Shw_Dvz1 = NULL"));
    core::Basis basis;
    std::optional<store::UnitRow> unit = store::unitRow(c, id, basis);
    ASSERT_TRUE(unit);
    store::saveUnitRow(c, *unit, basis);
    store::saveStatementColumn(c, QStringLiteral("Shw_Dvz1"), false);
    // quote() shows how a value is stored: '' for empty text, NULL for Null. Read as plain text
    // the two would look alike.
    const QString forms = QStringLiteral("SELECT (SELECT quote(CARPAN) FROM BRM WHERE ID = %1) || '|' || "
                                         "(SELECT quote(Shw_Dvz1) FROM PARATANIM)")
                              .arg(id);
    EXPECT_EQ(c.scalar(forms).toString(), QStringLiteral("''|NULL"));

    // Now both values differ from the stored ones and are written as numbers: a real prints as 4.0
    // and an integer as 1, where stored text would show its quotes.
    unit->CARPAN = 4;
    store::saveUnitRow(c, *unit, basis);
    store::saveStatementColumn(c, QStringLiteral("Shw_Dvz1"), true);
    EXPECT_EQ(c.scalar(forms).toString(), QStringLiteral("4.0|1"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Birim FROM BRM WHERE ID = ?"), {id}).toString(), QStringLiteral("KOLİ"));
}

// What the program keeps in the company record and the layouts' templates
// beside their windows (the code a rename gives the file, the invoice counter
// an invoice saved by number moves on, a layout's template): each writes its
// column only when it changes, so a save that changes nothing writes nothing
// and what another desk changed meanwhile in the row stays.
TEST_F(CompanyStore, TheOwnCodeTheInvoiceCounterAndATemplateWriteOnlyWhatChanged)
{
    c.execute(QStringLiteral("UPDATE SIRKET SET SIRKETCODE = 'ABC', SIRKETAD = 'Örnek', Ftr_Bas = 246"));
    // Every write of a row leaves a line: the table and the columns named by the statement.
    c.execute(QStringLiteral("CREATE TABLE Yazilan (Ne TEXT)"));
    // SQLite fires AFTER UPDATE for a row even when the new values equal the old ones, so a
    // needless write is seen here too.
    c.execute(QStringLiteral("CREATE TRIGGER Sirket_Yazildi AFTER UPDATE ON SIRKET BEGIN "
                             "INSERT INTO Yazilan VALUES ('SIRKET'); END"));
    // UPDATE OF fires when the statement names the column, changed or not. A save that wrote the
    // whole record would therefore leave "SIRKETAD" as well.
    c.execute(QStringLiteral("CREATE TRIGGER Sirket_Adi AFTER UPDATE OF SIRKETAD ON SIRKET BEGIN "
                             "INSERT INTO Yazilan VALUES ('SIRKETAD'); END"));
    c.execute(QStringLiteral("CREATE TRIGGER Sablon_Yazildi AFTER UPDATE ON Sablonlar BEGIN "
                             "INSERT INTO Yazilan VALUES ('Sablonlar'); END"));
    c.execute(QStringLiteral("CREATE TRIGGER Sablon_Eklendi AFTER INSERT ON Sablonlar BEGIN "
                             "INSERT INTO Yazilan VALUES ('Sablonlar+'); END"));
    // Gives the lines in the order of the writes and empties the table, so each call tells what
    // happened since the one before.
    const auto written = [&] {
        QStringList out;
        c.each(QStringLiteral("SELECT Ne FROM Yazilan ORDER BY rowid"), {}, [&](const db::Row& r) { out << r.text(0); });
        c.execute(QStringLiteral("DELETE FROM Yazilan"));
        return out;
    };
    ASSERT_EQ(store::layoutTemplate(c, QStringLiteral("FATURA")), std::optional<QString>(QStringLiteral("FATURA")));

    // As they stand: nothing written.
    store::storeOwnCode(c, QStringLiteral("ABC"));
    store::setNextInvoiceNumber(c, 246);
    // The layout is found although spelled in small letters. Taken for a new one, it would be
    // inserted and leave "Sablonlar+".
    store::setLayoutTemplate(c, QStringLiteral("fatura"), QStringLiteral("FATURA"));
    EXPECT_EQ(written(), QStringList());

    // Another desk names the company otherwise meanwhile: kept by both writes.
    c.execute(QStringLiteral("UPDATE SIRKET SET SIRKETAD = 'Başka Masa'"));
    // Called for its clearing: the UPDATE above has itself left "SIRKET" and "SIRKETAD", which
    // would be counted with the calls below.
    written();
    store::storeOwnCode(c, QStringLiteral("abc"));   // a rename of the letter case alone
    store::setNextInvoiceNumber(c, 247);
    store::setLayoutTemplate(c, QStringLiteral("FATURA"), QStringLiteral("FaturaYeni"));
    store::setLayoutTemplate(c, QStringLiteral("IRS"), QStringLiteral("Irsaliye"));
    // In order: the code, the counter, FATURA's template changed, IRS's template added. No
    // "SIRKETAD" among them means that neither write named the other desk's column.
    EXPECT_EQ(written(), QStringList({"SIRKET", "SIRKET", "Sablonlar", "Sablonlar+"}));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT SIRKETCODE || '|' || SIRKETAD || '|' || Ftr_Bas FROM SIRKET")).toString(),
              QStringLiteral("abc|Başka Masa|247"));
    EXPECT_EQ(store::layoutTemplate(c, QStringLiteral("FATURA")), std::optional<QString>(QStringLiteral("FaturaYeni")));
    EXPECT_EQ(store::layoutTemplate(c, QStringLiteral("IRS")), std::optional<QString>(QStringLiteral("Irsaliye")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Sablonlar")), 2);
}
