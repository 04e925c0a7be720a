// The statement invoicing's store without a window: the two lists, the save
// (postings, Fatura, the company's number, the "F" series, the stamps), its
// refusals and that a failure at any write leaves every table as it was.
#include "billing/invoicing/refusals.h"
#include "core/numbering.h"
#include "statementbillingtest.h"
#include "support/failureinjection.h"
#include "support/statementpostings.h"

using namespace statementbilling;
using testpostings::BookedEntry;
namespace sb = billing::statementbilling::store;
namespace col = sb::col;

namespace {

// The helpers come in pairs: list() and cellsOf() read what the store lists, invoice() builds a
// record that is valid as it stands, and stamp() and snapshot() read the tables back. Most tests
// change one thing in the record or in the rows and pass it through saveAsRead(), which notes the
// lines as they are at that moment, so a refusal here does not come from an outdated list.
class StatementStore : public StatementBillingTest {
protected:
    StatementStore() { postingGuard.allowSeparatePostings(); }

    // Returns the entry numbers in the order the store hands the rows over. The default period is
    // the whole of July 2009, both end days included.
    QStringList list(sb::Domain d, const QString& id = QStringLiteral("0001"),
                     const QDate& from = QDate(2009, 7, 1), const QDate& to = QDate(2009, 7, 31)) {
        QStringList keys;
        sb::eachUninvoicedLine(db(), d, {id, from, to}, [&](QStringList& cells) { keys << cells[col::KayitNo]; });
        return keys;
    }
    // Looks through all of 2009 for account 0001, so a line's day does not matter. A line that is
    // not listed gives an empty list, which is why callers check the size or read with value().
    QStringList cellsOf(sb::Domain d, qint64 key) {
        QStringList found;
        sb::eachUninvoicedLine(db(), d, {QStringLiteral("0001"), QDate(2009, 1, 1), QDate(2009, 12, 31)},
                               [&](QStringList& cells) {
                                   if (cells[col::KayitNo] == QString::number(key)) found = cells;
                               });
        return found;
    }

    // A USD invoice of net 100 and VAT 18 at 1,5 over the given lines, the first marked.
    sb::StatementInvoice invoice(const QList<qint64>& lines, const QString& number = QStringLiteral("40")) {
        sb::StatementInvoice r;
        r.group = QStringLiteral("01");
        r.account = QStringLiteral("0001");
        r.number = number;
        r.date = kDay;
        r.dueDate = kDay.addDays(30);
        r.description = QStringLiteral("TEMMUZ");
        r.currency = QStringLiteral("USD");
        r.vatRate = QStringLiteral("18");
        // The blanks around the name are meant: the item is stored without them, so every save
        // from this record also checks that the name is matched trimmed.
        r.service = QStringLiteral(" NAKLİYE HİZMETİ ");
        r.usdRate = QStringLiteral("1,5000");
        r.euroRate = QStringLiteral("2,0000");
        // Net and VAT are texts given to the store and are not worked out from the lines. The
        // record therefore stays at 100,00 and 18,00 whatever amounts the lines hold.
        r.net = QStringLiteral("100,00");
        r.vat = QStringLiteral("18,00");
        // Only the first line is marked. The others go along as listed but not chosen, and the
        // tests check what the save does to them too.
        for (int i = 0; i < lines.size(); ++i) r.lines << sb::ListedLine{lines[i], i == 0};
        return r;
    }

    // Gives flag, number and day as "1:40:2009-07-15". A Null number reads as empty text, so
    // "0::2009-07-15" does not tell Null from an empty string; a test that needs the difference
    // has to use quote() in its SQL.
    QString stamp(const QString& table, qint64 key) {
        QString out;
        db().each(QStringLiteral("SELECT Ftr, Ftr_No, Ftr_Tarih FROM %1 WHERE Kayit_No = ?").arg(table), {key},
                  [&](const db::Row& r) { out = r.text(0) + ':' + r.text(1) + ':' + r.text(2); });
        return out;
    }
    // Every row of the tables a save writes, as text: the same before and after a failed save.
    QString snapshot() {
        QString out;
        // A table the save starts to write has to be added here, or the tests on refusals and
        // failures would not notice a change left behind in it.
        for (const char* table : {"Kayit", "Cari_H", "Stok_H", "Fatura", "SIRKET", "Evr", "Sefer_H_Yd", "Sefer_H_Yi"})
            db().each(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QString::fromLatin1(table)), {},
                      [&](const db::Row& r) {
                          for (int i = 0; i < r.fieldCount(); ++i) out += r.text(i) + u'|';
                          out += u'\n';
                      });
        return out;
    }
};

}  // namespace

// Lines on 1 and 31 July are in, those on 30 June and 1 August are out. Each of the other lines
// lies within the period and breaks one condition only, so a line that slips through points at the
// condition that failed.
TEST_F(StatementStore, TheListHoldsTheAccountsUninvoicedLinesOfThePeriodOnly) {
    const qint64 first = store(line("0001", QDate(2009, 7, 1), 100));
    const qint64 last = store(line("0001", QDate(2009, 7, 31), 100));
    store(line("0001", QDate(2009, 6, 30), 100));
    store(line("0001", QDate(2009, 8, 1), 100));
    // Another card of the same title keeps its lines: the list is the posted account's.
    store(line("0002", kDay, 100));
    const qint64 invoiced = store(line("0001", kDay, 100));
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 1 WHERE Kayit_No = ?"), {invoiced});
    auto noVehicle = line("0001", kDay, 100);
    // No vehicle 99 is defined, and a line without its vehicle is left out altogether. The same
    // goes for the goods code 99999 below. An unknown place is treated differently: it empties its
    // cell and the line stays.
    noVehicle.Arac_No = 99;
    store(noVehicle);
    auto noGoods = line("0001", kDay, 100);
    noGoods.Mal_Kodu = QStringLiteral("99999");
    store(noGoods);
    store(line("0003", kDay, 100));   // a deleted card
    // Also checks the order: the line of 1 July comes before that of 31 July.
    EXPECT_EQ(list(sb::Domain::International), QStringList({QString::number(first), QString::number(last)}));
    EXPECT_EQ(list(sb::Domain::International, QStringLiteral("0003")), QStringList());

    // The domestic list is a separate query on Sefer_H_Yi, so the period and the deleted card are
    // checked again. The numbers are given by hand because these rows are inserted directly.
    domestic(501, "0001", QDate(2009, 7, 1), 10);
    domestic(502, "0001", QDate(2009, 8, 1), 10);
    domestic(503, "0003", kDay, 10);
    EXPECT_EQ(list(sb::Domain::Domestic), QStringList({"501"}));
}

// A line as another tool or an earlier build stored it reads as the shipment
// entry reads it: a goods code or debtor id with a blank after it is the
// code, and the invoice flag is a flag (anything but 0 is invoiced).
TEST_F(StatementStore, ALineStoredInAnotherFormIsListedAsTheShipmentReadsIt) {
    const qint64 paddedGoods = store(line("0001", kDay, 100));
    const qint64 paddedDebtor = store(line("0001", kDay, 100));
    const qint64 minusOne = store(line("0001", kDay, 100));
    const qint64 two = store(line("0001", kDay, 100));
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Mal_Kodu = '20001 ' WHERE Kayit_No = ?"), {paddedGoods});
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr_MID1 = '0001 ' WHERE Kayit_No = ?"), {paddedDebtor});
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = -1, Ftr_No = '9' WHERE Kayit_No = ?"), {minusOne});
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 2, Ftr_No = '9' WHERE Kayit_No = ?"), {two});
    // Both lines carry the same day, so the order between them is not part of what is checked.
    QStringList listed = list(sb::Domain::International);
    listed.sort();
    EXPECT_EQ(listed, QStringList({QString::number(paddedGoods), QString::number(paddedDebtor)}));
    EXPECT_EQ(cellsOf(sb::Domain::International, paddedGoods).value(col::Mal), QStringLiteral("TEKSTİL"));

    domestic(601, "0001 ", kDay, 10);
    // domestic() returns the number it was given, and it runs while the parameters are built, so
    // the row exists before the UPDATE looks for it.
    db().execute(QStringLiteral("UPDATE Sefer_H_Yi SET Mal_Kodu = 'Y1 ' WHERE Kayit_No = ?"), {domestic(602, "0001", kDay, 10)});
    db().execute(QStringLiteral("UPDATE Sefer_H_Yi SET Ftr = -1 WHERE Kayit_No = ?"), {domestic(603, "0001", kDay, 10)});
    EXPECT_EQ(list(sb::Domain::Domestic), QStringList({"601", "602"}));

    // Listed, so invoiced: the stamps go on the lines as they are stored.
    const auto out = saveAsRead(db(), invoice({paddedGoods, paddedDebtor}));
    // The first line is the marked one. The line with the padded debtor is only listed, so it has
    // to be in the list again afterwards.
    ASSERT_FALSE(out.refusal) << out.refusal->message.toStdString();
    EXPECT_EQ(stamp(QStringLiteral("Sefer_H_Yd"), paddedGoods), QStringLiteral("1:40:2009-07-15"));
    EXPECT_EQ(list(sb::Domain::International), QStringList({QString::number(paddedDebtor)}));
}

// As text, "2009-07-31 12:30:00" sorts after "2009-07-31", so a plain comparison with the last day
// would lose the line. The period has to go by the day: anything on 31 July is in and "2009-08-01
// 00:00:00" is already out.
TEST_F(StatementStore, ALineDatedWithATimeOnTheLastDayStaysInAndTheNextDayStaysOut) {
    // Rows written elsewhere may carry a time after the day.
    const auto dated = [&](const char* table, qint64 key, const char* when) {
        // The day is bound as text so that the column holds exactly the form given, with or
        // without a time. The table name cannot be a bound parameter, so it is put into the SQL.
        db().execute(QStringLiteral("UPDATE %1 SET tarih = ? WHERE Kayit_No = ?").arg(QLatin1String(table)),
                     {QString::fromLatin1(when), key});
        return QString::number(key);
    };
    const QString first = dated("Sefer_H_Yd", store(line("0001", kDay, 100)), "2009-07-01 00:00:00");
    const QString lastNoon = dated("Sefer_H_Yd", store(line("0001", kDay, 100)), "2009-07-31 12:30:00");
    const QString lastDay = dated("Sefer_H_Yd", store(line("0001", kDay, 100)), "2009-07-31");
    dated("Sefer_H_Yd", store(line("0001", kDay, 100)), "2009-08-01");
    dated("Sefer_H_Yd", store(line("0001", kDay, 100)), "2009-08-01 00:00:01");
    dated("Sefer_H_Yd", store(line("0001", kDay, 100)), "2009-06-30 23:59:59");
    QStringList listed = list(sb::Domain::International);
    listed.sort();
    QStringList expected{first, lastNoon, lastDay};
    expected.sort();
    EXPECT_EQ(listed, expected);

    // The last second of the period and the first moment after it, for the domestic query.
    dated("Sefer_H_Yi", domestic(701, "0001", kDay, 10), "2009-07-31 23:59:59");
    dated("Sefer_H_Yi", domestic(702, "0001", kDay, 10), "2009-08-01 00:00:00");
    EXPECT_EQ(list(sb::Domain::Domestic), QStringList({"701"}));
    // A one-day period holds that day's lines only.
    EXPECT_EQ(list(sb::Domain::Domestic, QStringLiteral("0001"), QDate(2009, 7, 31), QDate(2009, 7, 31)),
              QStringList({"701"}));
}

TEST_F(StatementStore, ARowCarriesTheEighteenCellsAndAnUnknownPlaceEmptiesItsColumn) {
    // An amount with a fraction and a thousand shows the formats: 1234.5 YTL reads "1.234,50", the
    // USD cell holds half of it, "617,25", and the unit price has five decimals, "123,45000".
    auto l = line("0001", kDay, 1234.5);
    // Place 77 has no row, so the loading cell has to be empty while the rest of the line is
    // filled as usual.
    l.Yuk_Yeri = QStringLiteral("77");   // no such place
    const qint64 key = store(l);
    const QStringList cells = cellsOf(sb::Domain::International, key);
    ASSERT_EQ(cells.size(), col::Count);
    EXPECT_EQ(cells[col::Tarih], "15.Temmuz.2009");
    EXPECT_EQ(cells[col::Plaka], "34 AB 100");
    EXPECT_EQ(cells[col::Gonderen], "ABC LTD");
    EXPECT_EQ(cells[col::YuklemeYeri], "");
    EXPECT_EQ(cells[col::BosaltmaYeri], "ALMANYA KÖLN");
    EXPECT_EQ(cells[col::Mal], "TEKSTİL");
    EXPECT_EQ(cells[col::Fiyat], "123,45000");
    EXPECT_EQ(cells[col::TutarYtl], "1.234,50");
    EXPECT_EQ(cells[col::TutarUsd], "617,25");
    EXPECT_EQ(cells[col::Mark], "0");

    // A domestic place is put together from the province of the plate code and the stored
    // district: 06 gives ANKARA, and with ÇANKAYA it reads "ANKARA ÇANKAYA".
    domestic(601, "0001", kDay, 10);
    const QStringList d = cellsOf(sb::Domain::Domestic, 601);
    ASSERT_EQ(d.size(), col::Count);
    EXPECT_EQ(d[col::Plaka], "06 YI 21");
    EXPECT_EQ(d[col::YuklemeYeri], "ANKARA ÇANKAYA");
    EXPECT_EQ(d[col::Mal], "ÇİMENTO");
}

// The amounts follow from the record: 100 USD at 1,5 is 150 YTL and the VAT of 18 USD is 27 YTL.
// Both entries debit the customer. The blanks around the number are trimmed, so it is stored as
// "40".
TEST_F(StatementStore, AUsdInvoicePostsSaleAndVatRaisesTheNumbersAndStampsTheLines) {
    const qint64 a = store(line("0001", kDay, 100));
    const qint64 b = store(line("0001", kDay, 200));
    // The series stands below the invoice number, so the save has to raise it to 41, the number
    // after 40.
    db().execute(QStringLiteral("INSERT OR REPLACE INTO Evr (On_Taki, Evr_No) VALUES ('F', 30)"));
    const auto out = saveAsRead(db(), invoice({a, b}, QStringLiteral(" 40 ")));
    ASSERT_FALSE(out.refusal) << out.refusal->message.toStdString();
    // The sale credits the service item (class 0), the VAT the VAT account; USD at 1,5.
    EXPECT_EQ(testpostings::bookedEntries(db(), "40"),
              (QList<BookedEntry>{{.type = testpostings::Sale, .debit = "120.01.0001", .credit = "0.01.0101",
                                   .currency = "USD", .rate = 1.5, .ytl = 150, .usd = 100, .unitPrice = 150,
                                   .vatRate = 18, .documentType = 1},
                                  {.type = testpostings::Vat, .debit = "120.01.0001", .credit = "391.01.001",
                                   .currency = "USD", .rate = 1.5, .ytl = 27, .usd = 18, .vatRate = 18,
                                   .documentType = 1}}));
    // The entry number returned by the save has to be the sale's, as the stock movement hangs on
    // it. A service leaves the lot empty.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stok_H WHERE Kayit_No = ? AND Stok_Kodu = '0101' AND Cikan1 = 1 AND "
                   "Birim1 = 'ADET' AND Birim2 = 'SEFER' AND Depo_Kodu = '01' AND Lot_No IS NULL",
                   {out.saleEntry}),
              1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Fatura WHERE Evrak_No = '40' AND Kdv_Dahil = 0"), 1);
    EXPECT_EQ(rows("SELECT Ftr_Bas FROM SIRKET"), 41);
    EXPECT_EQ(rows("SELECT Evr_No FROM Evr WHERE On_Taki = 'F'"), 41);
    EXPECT_EQ(stamp("Sefer_H_Yd", a), "1:40:2009-07-15");
    // An unmarked line is written as well: it stays not invoiced and without a number, but takes
    // the invoice's day.
    EXPECT_EQ(stamp("Sefer_H_Yd", b), "0::2009-07-15");
}

// The record still holds both rates, 1,5000 and 2,0000. The entries must carry neither a rate nor
// USD or EURO amounts, which is why those fields are absent from the expected values.
TEST_F(StatementStore, AYtlInvoicePostsNoForeignAmountsAndNoRate) {
    const qint64 a = store(line("0001", kDay, 100));
    auto r = invoice({a});
    r.currency = QStringLiteral("YTL");
    r.net = QStringLiteral("1.000,00");
    r.vat = QStringLiteral("180,00");
    // The flag is stored on the Fatura row and does not change the amounts: 1.000,00 and 180,00
    // are posted as given.
    r.vatIncluded = true;
    ASSERT_FALSE(saveAsRead(db(), r).refusal);
    EXPECT_EQ(testpostings::bookedEntries(db(), "40"),
              (QList<BookedEntry>{{.type = testpostings::Sale, .debit = "120.01.0001", .credit = "0.01.0101",
                                   .currency = "YTL", .ytl = 1000, .unitPrice = 1000, .vatRate = 18,
                                   .documentType = 1},
                                  {.type = testpostings::Vat, .debit = "120.01.0001", .credit = "391.01.001",
                                   .currency = "YTL", .ytl = 180, .vatRate = 18, .documentType = 1}}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Fatura WHERE Evrak_No = '40' AND Kdv_Dahil = 1"), 1);
}

// Invoice 40 makes 41 the next number. A series at 50 or 41 is left alone and one at 30 goes up to
// 41. The company's own number is checked in each round and comes to 41 whatever the series holds.
TEST_F(StatementStore, TheFSeriesIsOnlyRaisedAndNeverMade) {
    const struct {
        int stored, after;
    } cases[] = {{50, 50}, {41, 41}, {30, 41}};
    for (const auto& k : cases) {
        db().execute(QStringLiteral("DELETE FROM Evr"));
        db().execute(QStringLiteral("INSERT OR REPLACE INTO Evr (On_Taki, Evr_No) VALUES ('F', ?)"), {k.stored});
        // Each round saves under number 40 again. For that the earlier lines are set free and the
        // earlier headers marked deleted, or the second round would be refused for a used number.
        db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 0"));
        db().execute(QStringLiteral("UPDATE Kayit SET Sil = 1 WHERE Evrak_No = '40'"));
        const qint64 a = store(line("0001", kDay, 100));
        ASSERT_FALSE(saveAsRead(db(), invoice({a})).refusal);
        EXPECT_EQ(rows("SELECT Evr_No FROM Evr WHERE On_Taki = 'F'"), k.after) << k.stored;
        EXPECT_EQ(rows("SELECT Ftr_Bas FROM SIRKET"), 41);
    }
    // With no F row the save still succeeds and must not insert one.
    db().execute(QStringLiteral("DELETE FROM Evr"));
    db().execute(QStringLiteral("UPDATE Kayit SET Sil = 1 WHERE Evrak_No = '40'"));
    const qint64 a = store(line("0001", kDay, 100));
    ASSERT_FALSE(saveAsRead(db(), invoice({a})).refusal);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Evr WHERE On_Taki = 'F'"), 0);
}

// Each case starts from a record the store would accept and changes what its name says. The
// message, the field and the tables are all checked, so a refusal that comes too late, after a
// first write, fails here as well.
TEST_F(StatementStore, RefusalsWriteNothing) {
    const qint64 a = store(line("0001", kDay, 100));
    const qint64 taken = store(line("0001", kDay, 100));
    // Stored only for its revenue header. It is the newest row in Kayit, and the UPDATE below
    // gives it number 77, so the number is used by a posting that is not an invoice.
    testshipments::writeLoadLine(db(), line("0001", kDay, 5));
    // A live posting of any kind under 77 makes the number used.
    db().execute(QStringLiteral("UPDATE Kayit SET Evrak_No = '77' WHERE Kayit_No = (SELECT MAX(Kayit_No) FROM Kayit)"));
    struct Case {
        const char* what;
        std::function<void(sb::StatementInvoice&)> change;
        QString message;
        QString field;   // the field named (billing::field), the panel maps it to its box
    };
    // The item checks differ by domain. An international invoice refuses only an unknown item,
    // while a domestic one refuses a stock item and an unknown or empty name with one and the same
    // message. Numbers are compared by value, so "0077" and "+77" meet the stored 77. The rate
    // checked is that of the invoice's currency.
    const Case cases[] = {
        {"empty number", [](auto& r) { r.number = QStringLiteral(" "); }, "Lütfen Geçerli Değer Giriniz.", billing::field::Number},
        {"no whole number", [](auto& r) { r.number = QStringLiteral("4a"); }, "Lütfen Geçerli Değer Giriniz.", billing::field::Number},
        {"zero", [](auto& r) { r.number = QStringLiteral("0"); }, "Lütfen Geçerli Değer Giriniz.", billing::field::Number},
        {"currency", [](auto& r) { r.currency = QStringLiteral("usd"); }, "Lütfen Geçerli Değer Giriniz.", billing::field::Currency},
        {"nothing marked", [](auto& r) { r.lines[0].marked = false; }, "Lütfen Sevkiyat Seçiniz.", ""},
        {"used number", [](auto& r) { r.number = QStringLiteral(" 77 "); }, "Bu Fatura Noya ait zaten bir kayıt var", billing::field::Number},
        {"unknown item", [](auto& r) { r.service = QStringLiteral("YOK"); }, "Seçilen Hizmet Tanımı Hatalı.", billing::field::Service},
        {"stock item, domestic", [&](auto& r) { r.domain = sb::Domain::Domestic; r.service = QStringLiteral("LASTİK"); },
         "Seçilen Tanım Hizmet Tanımı Değil.", billing::field::Service},
        {"unknown item, domestic", [&](auto& r) { r.domain = sb::Domain::Domestic; r.service = QString(); },
         "Seçilen Tanım Hizmet Tanımı Değil.", billing::field::Service},
        {"a marked line taken meanwhile", [&](auto& r) { r.lines[0].Kayit_No = taken; },
         "1 No.lu Seferin Sevkiyatı Başka Bir İş İstasyonunda 9 No.lu Faturaya Kaydedilmiş. Kayıt Yapılmadı. "
         "Lütfen Listeyi \"Ara\" İle Yeniden Alınız.",
         billing::field::Number},
        {"a used number spelled with zeros", [](auto& r) { r.number = QStringLiteral("0077"); },
         "Bu Fatura Noya ait zaten bir kayıt var", billing::field::Number},
        {"a used number spelled with a plus", [](auto& r) { r.number = QStringLiteral("+77"); },
         "Bu Fatura Noya ait zaten bir kayıt var", billing::field::Number},
        {"a sign alone", [](auto& r) { r.number = QStringLiteral("+"); }, "Lütfen Geçerli Değer Giriniz.", billing::field::Number},
        {"an account id without a card", [](auto& r) { r.account = QStringLiteral("0099"); }, "İlgili Hesap Bulunamadı",
         billing::field::Account},
        {"a deleted card", [](auto& r) { r.account = QStringLiteral("0003"); }, "İlgili Hesap Bulunamadı",
         billing::field::Account},
        {"USD rate 0", [](auto& r) { r.usdRate = QStringLiteral("0"); }, "USD Kuru Geçersiz. Lütfen Kontrol Ediniz.",
         billing::field::UsdRate},
        {"USD rate below 0", [](auto& r) { r.usdRate = QStringLiteral("-45.000"); },
         "USD Kuru Geçersiz. Lütfen Kontrol Ediniz.", billing::field::UsdRate},
        {"USD rate beyond any", [](auto& r) { r.usdRate = QStringLiteral("3e25"); },
         "USD Kuru Geçersiz. Lütfen Kontrol Ediniz.", billing::field::UsdRate},
        {"EURO rate empty", [](auto& r) { r.currency = QStringLiteral("EURO"); r.euroRate = QString(); },
         "EURO Kuru Geçersiz. Lütfen Kontrol Ediniz.", billing::field::EuroRate},
        {"net 0", [](auto& r) { r.net = QStringLiteral("0,00"); }, "Tutar Geçersiz. Lütfen Kontrol Ediniz.", billing::field::net(core::Currency::USD)},
        {"net below 0", [](auto& r) { r.net = QStringLiteral("-100,00"); }, "Tutar Geçersiz. Lütfen Kontrol Ediniz.",
         billing::field::net(core::Currency::USD)},
        {"net no number", [](auto& r) { r.net = QStringLiteral("yüz"); }, "Tutar Geçersiz. Lütfen Kontrol Ediniz.",
         billing::field::net(core::Currency::USD)},
        {"VAT below 0", [](auto& r) { r.vat = QStringLiteral("-18,00"); }, "KDV Tutarı Geçersiz. Lütfen Kontrol Ediniz.",
         billing::field::vat(core::Currency::USD)},
        {"VAT rate above 100", [](auto& r) { r.vatRate = QStringLiteral("118"); },
         "KDV Oranı Geçersiz. Lütfen Kontrol Ediniz.", billing::field::VatRate},
        {"VAT rate -100", [](auto& r) { r.vatRate = QStringLiteral("-100"); }, "KDV Oranı Geçersiz. Lütfen Kontrol Ediniz.",
         billing::field::VatRate},
        {"a description longer than its column", [](auto& r) { r.description = QString(256, u'A'); },
         "Açıklama En Fazla 255 Karakter Olabilir.", billing::field::Description},
        // The net and VAT boxes named are the invoice currency's.
        {"EURO net 0", [](auto& r) { r.currency = QStringLiteral("EURO"); r.net = QStringLiteral("0,00"); },
         "Tutar Geçersiz. Lütfen Kontrol Ediniz.", billing::field::net(core::Currency::EURO)},
        {"YTL VAT below 0", [](auto& r) { r.currency = QStringLiteral("YTL"); r.vat = QStringLiteral("-18,00"); },
         "KDV Tutarı Geçersiz. Lütfen Kontrol Ediniz.", billing::field::vat(core::Currency::YTL)},
    };
    // Has to come before the snapshot, since it is part of the starting state. The 9 set here is
    // the invoice number the refusal quotes.
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 1, Ftr_No = '9' WHERE Kayit_No = ?"), {taken});
    const QString before = snapshot();
    for (const Case& k : cases) {
        // Built anew for each case, so a change does not carry over into the next.
        auto r = invoice({a});
        k.change(r);
        // The lines are read at this moment, so the taken line is noted as already invoiced. The
        // save has to refuse it for that state itself, not because it differs from what was
        // listed.
        const auto out = saveAsRead(db(), r);
        ASSERT_TRUE(out.refusal) << k.what;
        EXPECT_EQ(out.refusal->message, k.message) << k.what;
        EXPECT_EQ(out.refusal->field, k.field) << k.what;
        EXPECT_EQ(snapshot(), before) << k.what;
    }
}

// One number is one invoice: "0900" and "+900" are stored as 900, and a YTL
// invoice reads neither rate box; the debtor is the statement's card as it stands.
TEST_F(StatementStore, ANumberIsStoredInDigitsAndAYtlInvoiceReadsNoRate) {
    const qint64 a = store(line("0001", kDay, 100));
    const qint64 b = store(line("0001", kDay, 100));
    auto r = invoice({a}, QStringLiteral("0900"));
    r.currency = QStringLiteral("YTL");
    // Both rates are empty here. A USD or EURO invoice with an empty rate of its own would be
    // refused, so the accepted save shows that neither was looked at.
    r.usdRate = QString();
    r.euroRate = QString();
    // No card is in group 99. The debit 120.01.0001 checked below shows that the group is taken
    // from the card and not from the record.
    r.group = QStringLiteral("99");
    // The characters 0, 27 and 13 are dropped from the description, which leaves "TEMMUZ" on both
    // the sale and the VAT entry.
    r.description = QStringLiteral("TEM") + QChar(0) + QStringLiteral("MUZ") + QChar(27) + QChar(13);
    const auto out = saveAsRead(db(), r);
    ASSERT_FALSE(out.refusal) << out.refusal->message.toStdString();
    const QList<BookedEntry> booked = testpostings::bookedEntries(db(), "900");
    ASSERT_EQ(booked.size(), 2);
    EXPECT_EQ(booked[0].debit, "120.01.0001");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Fatura WHERE Evrak_No = '900'"), 1);
    EXPECT_EQ(stamp("Sefer_H_Yd", a), "1:900:2009-07-15");
    EXPECT_EQ(rows("SELECT Ftr_Bas FROM SIRKET"), 901);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Cari_H WHERE Aciklama = 'TEMMUZ'"), 2);
    // Line b is free, so the number is the only reason left for a refusal.
    for (const char* again : {"900", "00900", "+900"}) {
        auto second = invoice({b}, QString::fromLatin1(again));
        const auto refused = saveAsRead(db(), second);
        ASSERT_TRUE(refused.refusal) << again;
        EXPECT_EQ(refused.refusal->message, "Bu Fatura Noya ait zaten bir kayıt var");
    }
    // The two headers are the sale and the VAT of the one invoice. The three refused saves added
    // none.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit WHERE Sil = 0 AND Evrak_Kodu = 1"), 2);
}

// A number counts as used only while a live header carries it. Here the single header in Kayit,
// that of the line itself, is given number 40 and marked deleted, so 40 is free again.
TEST_F(StatementStore, ANumberOnlyDeletedHeadersCarryIsTakenAndAStockItemGetsItsClassAndLot) {
    const qint64 a = store(line("0001", kDay, 100));
    db().execute(QStringLiteral("UPDATE Kayit SET Evrak_No = '40', Sil = 1"));
    // A row left over from the deleted invoice, with the other VAT flag. The save has to take it
    // over: one row for number 40, its flag now 0.
    db().execute(QStringLiteral("INSERT INTO Fatura (Evrak_No, Kdv_Dahil) VALUES ('40', 1)"));
    auto r = invoice({a});
    // The item belongs to group 02 and is no service, so the credit is 600.02.0104 where a service
    // has 0 in front, and the stock movement gets a lot.
    r.service = QStringLiteral("LASTİK");
    const auto out = saveAsRead(db(), r);
    ASSERT_FALSE(out.refusal);
    EXPECT_EQ(testpostings::bookedEntries(db(), "40").value(0).credit, "600.02.0104");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stok_H WHERE Kayit_No = ? AND Lot_No IS NOT NULL", {out.saleEntry}), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Fatura WHERE Evrak_No = '40'"), 1);
    EXPECT_EQ(rows("SELECT Kdv_Dahil FROM Fatura WHERE Evrak_No = '40'"), 0);
}

TEST_F(StatementStore, AnUnmarkedLineAnotherInvoiceTookKeepsItsStampAndDomesticLinesAreStamped) {
    const qint64 a = store(line("0001", kDay, 100));
    const qint64 b = store(line("0001", kDay, 100));
    // Line b belongs to invoice 9 but is not marked, so the save goes through. Writing the
    // unmarked form over it would release a line that is already invoiced.
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 1, Ftr_No = '9', Ftr_Tarih = '2009-07-01' WHERE Kayit_No = ?"), {b});
    ASSERT_FALSE(saveAsRead(db(), invoice({a, b})).refusal);
    EXPECT_EQ(stamp("Sefer_H_Yd", b), "1:9:2009-07-01");

    domestic(701, "0001", kDay, 10);
    domestic(702, "0001", kDay, 10);
    // Number 40 was used by the international save above, and the two domains share their numbers
    // in Kayit, so this one takes 41.
    auto r = invoice({701, 702}, QStringLiteral("41"));
    r.domain = sb::Domain::Domestic;
    ASSERT_FALSE(saveAsRead(db(), r).refusal);
    EXPECT_EQ(stamp("Sefer_H_Yi", 701), "1:41:2009-07-15");
    EXPECT_EQ(stamp("Sefer_H_Yi", 702), "0::2009-07-15");
}

// Of each listed line only the invoice columns that change are written: an
// unmarked line that already reads not invoiced, with no number and the
// invoice's day, keeps the form it was stored in (a Null number, the day with
// a time), in both domains. The domestic stamps on their own leave a marked
// line another invoice holds as it is and name it.
TEST_F(StatementStore, TheStampsWriteOnlyTheInvoiceColumnsThatChange) {
    // quote() writes Null as NULL and text in quotation marks, so this shows a Null number turned
    // into an empty string or a time cut off the day. stamp() would not show the first.
    const auto stored = [&](const char* table, qint64 key) {
        return db().scalar(QStringLiteral("SELECT Ftr || '|' || quote(Ftr_No) || '|' || quote(Ftr_Tarih) FROM %1 "
                                          "WHERE Kayit_No = ?")
                               .arg(QLatin1String(table)),
                           {key})
            .toString();
    };
    const qint64 a = store(line("0001", kDay, 100));
    const qint64 b = store(line("0001", kDay, 100));
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr_No = NULL, Ftr_Tarih = '2009-07-15 00:00:00' "
                                "WHERE Kayit_No = ?"),
                 {b});
    // Line b already reads as an unmarked line of this invoice, day included, so none of its three
    // columns may be written.
    ASSERT_FALSE(saveAsRead(db(), invoice({a, b})).refusal);
    EXPECT_EQ(stored("Sefer_H_Yd", a), "1|'40'|'2009-07-15'");
    EXPECT_EQ(stored("Sefer_H_Yd", b), "0|NULL|'2009-07-15 00:00:00'");

    domestic(701, "0001", kDay, 10);
    domestic(702, "0001", kDay, 10);
    db().execute(QStringLiteral("UPDATE Sefer_H_Yi SET Ftr_Tarih = '2009-07-15 00:00:00' WHERE Kayit_No = 702"));
    auto r = invoice({701, 702}, QStringLiteral("41"));
    r.domain = sb::Domain::Domestic;
    ASSERT_FALSE(saveAsRead(db(), r).refusal);
    EXPECT_EQ(stored("Sefer_H_Yi", 701), "1|'41'|'2009-07-15'");
    EXPECT_EQ(stored("Sefer_H_Yi", 702), "0|NULL|'2009-07-15 00:00:00'");

    // 701 is invoice 41's now: marked again, it is named and left alone.
    domestic(703, "0001", kDay, 10);
    const QList<qint64> taken = sb::stampDomesticLines(db(), {{701, true}, {703, false}}, QStringLiteral("42"),
                                                       QDate(2009, 7, 20));
    EXPECT_EQ(taken, QList<qint64>{701});
    EXPECT_EQ(stored("Sefer_H_Yi", 701), "1|'41'|'2009-07-15'");
    EXPECT_EQ(stored("Sefer_H_Yi", 703), "0|NULL|'2009-07-20'");
}

// The two saves run one after the other on separate connections. The second has to see the headers
// the first has committed, so the check for a used number must read the database and not something
// kept per connection.
TEST_F(StatementStore, TwoConnectionsSavingOneNumberOneSucceeds) {
    const qint64 a = store(line("0001", kDay, 100));
    // Each save has a line of its own, so the second is refused for the number and not for a taken
    // line.
    const qint64 b = store(line("0001", kDay, 100));
    const auto other = db::Connection::openSeparate(db().path());
    const auto first = saveAsRead(*other, invoice({a}));
    const auto second = saveAsRead(db(), invoice({b}));
    EXPECT_FALSE(first.refusal);
    ASSERT_TRUE(second.refusal);
    EXPECT_EQ(second.refusal->message, "Bu Fatura Noya ait zaten bir kayıt var");
    // Two headers are one invoice, its sale and its VAT.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit WHERE Evrak_No = '40' AND Sil = 0"), 2);
}

// The points follow the save through the tables it writes, from the first header to the stamps on
// the lines. Wherever it breaks off, the writes already made have to be undone together, which
// holds only while they all share one transaction.
TEST_F(StatementStore, AFailureAtAnyWriteLeavesEveryTableAsItWas) {
    const qint64 a = store(line("0001", kDay, 100));
    const qint64 b = store(line("0001", kDay, 100));
    domestic(801, "0001", kDay, 10);
    // The series has to stand below 41, or the save would leave it alone and the failure planned
    // for Evr would never be reached.
    db().execute(QStringLiteral("INSERT OR REPLACE INTO Evr (On_Taki, Evr_No) VALUES ('F', 1)"));
    constexpr auto Insert = FailingWrites::Insert, Update = FailingWrites::Update;
    constexpr auto International = sb::Domain::International;
    // nth counts the writes of that kind on the table. The second insert in Kayit or Cari_H is the
    // VAT entry, so the sale is already written when it fails. The second update of Sefer_H_Yd is
    // the stamp on the second line.
    const struct {
        const char* table;
        FailingWrites::Op op;
        int nth;
        sb::Domain domain;
    } points[] = {
        {"Kayit", Insert, 1, International},      {"Kayit", Insert, 2, International},
        {"Cari_H", Insert, 2, International},     {"Stok_H", Insert, 1, International},
        {"Fatura", Insert, 1, International},     {"SIRKET", Update, 1, International},
        {"Evr", Update, 1, International},        {"Sefer_H_Yd", Update, 2, International},
        {"Sefer_H_Yi", Update, 1, sb::Domain::Domestic},
    };
    const QString before = snapshot();
    for (const auto& p : points) {
        // The international points need two lines, as one of them fails at the second stamp. The
        // domestic point fails at its first, so one line is enough.
        auto r = p.domain == sb::Domain::Domestic ? invoice({801}) : invoice({a, b});
        r.domain = p.domain;
        {
            // The failure comes after the write has been made, so there is something to undo even
            // at the very first point. The inner block ends the injection before the tables are
            // compared and the next point is set up.
            FailingWrites failing(db(), {QLatin1String(p.table)}, p.nth, {.kinds = p.op, .afterTheWrite = true});
            EXPECT_ANY_THROW(saveAsRead(db(), r)) << p.table;
        }
        EXPECT_EQ(snapshot(), before) << p.table << " " << p.nth;
    }
    // The next save works.
    EXPECT_FALSE(saveAsRead(db(), invoice({a, b})).refusal);
}
