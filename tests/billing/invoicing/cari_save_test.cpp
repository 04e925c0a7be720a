// Saving, opening and deleting an invoice: through the store without a window,
// and through the window's buttons. The rows are read back in SQL.
#include "billing/invoicing/refusals.h"
#include "billing/invoicing/store_lines.h"
#include "billing/invoicing/store_save.h"
#include "billing/statementbilling/store.h"
#include "core/posting.h"
#include "support/failureinjection.h"
#include "support/ledger.h"
#include "support/platform/statementcount.h"
#include "support/postedentry.h"
#include "support/windows/contents.h"
#include "invoicingfixture.h"

using namespace invoicingfixture;
namespace store = billing::invoicing::store;
namespace col = store::col;

namespace {

const core::PostingAccount kAbc{120, QStringLiteral("01"), QStringLiteral("0001")};
// The sale credits the service item sold: no class, its group and id.
const core::PostingAccount kTransport{0, QStringLiteral("01"), QStringLiteral("0101")};
const core::PostingAccount kVatCharged{391, QStringLiteral("01"), QStringLiteral("001")};

// What one posting of an invoice carries; a field left out is expected 0 or "".
struct InvoicePosting {
    int transactionType = 0;   // 2 the sale, 3 its VAT
    core::PostingAccount debit, credit;
    QString currency;
    double rate = 0, local = 0, usd = 0, euro = 0, unitPrice = 0, vatRate = 0;
    QString description;
};

void expectPosting(const testposted::PostedEntry& e, const InvoicePosting& x) {
    SCOPED_TRACE("entry " + std::to_string(e.entry));
    EXPECT_EQ(e.transactionType, x.transactionType);
    EXPECT_EQ(e.documentType, 1);   // an invoice
    EXPECT_EQ(e.debit, x.debit);
    EXPECT_EQ(e.credit, x.credit);
    EXPECT_EQ(e.currency, x.currency);
    EXPECT_EQ(e.rate, x.rate);
    EXPECT_EQ(e.local, x.local);
    EXPECT_EQ(e.usd, x.usd);
    EXPECT_EQ(e.euro, x.euro);
    EXPECT_EQ(e.unitPrice, x.unitPrice);
    EXPECT_EQ(e.vatRate, x.vatRate);
    EXPECT_EQ(e.description, x.description);
}

class InvoiceSave : public InvoiceOfTwoLines {
protected:
    QString stamps() {
        QStringList out;
        db().each(QStringLiteral("SELECT Kayit_No, Ftr, Ftr_No, Ftr_Tarih FROM Sefer_H_Yd ORDER BY Kayit_No"), {},
                  [&](const db::Row& r) {
                      out << QStringLiteral("%1:%2:%3:%4").arg(r.text(0), r.text(1), r.text(2), r.text(3));
                  });
        return out.join(' ');
    }
    // The live postings of a number with their money lines, by named fields.
    QList<testposted::PostedEntry> postings(const QString& number) {
        return testposted::livePostingsOfNumber(db(), number);
    }
    int rowsOf(const QString& table) { return count(db(), QStringLiteral("SELECT COUNT(*) FROM ") + table); }
};

}  // namespace

TEST_F(InvoiceSave, ANewInvoicePostsSaleAndVatStampsTheLinesAndMovesTheNumberOn) {
    const auto out = saveAsRead(db(), record(QStringLiteral(" 245 ")));
    ASSERT_FALSE(out.refusal);
    // The customer owes the gross: the net to the service sold, the VAT charged to 391.
    const auto posted = postings("245");
    ASSERT_EQ(posted.size(), 2);
    expectPosting(posted[0], {.transactionType = 2, .debit = kAbc, .credit = kTransport, .currency = "YTL",
                              .local = 1000, .unitPrice = 1000, .vatRate = 18, .description = " TEMMUZ "});
    expectPosting(posted[1], {.transactionType = 3, .debit = kAbc, .credit = kVatCharged, .currency = "YTL",
                              .local = 180, .vatRate = 18, .description = "TEMMUZ"});
    EXPECT_EQ(testledger::balance(db(), kAbc, core::Currency::YTL), 1180);
    EXPECT_EQ(testledger::balance(db(), kVatCharged, core::Currency::YTL), -180);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Stok_H WHERE Kayit_No = ? AND Stok_Kodu = '0101' AND Cikan1 = 1 "
                          "AND Giren1 = 0 AND Depo_Kodu = '01' AND Birim1 = 'ADET'",
                    {out.saved.saleEntry}),
              1);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Fatura WHERE Evrak_No = '245' AND Kdv_Dahil = 0"), 1);
    EXPECT_EQ(count(db(), "SELECT Ftr_Bas FROM SIRKET"), 246);
    EXPECT_EQ(stamps(), QStringLiteral("%1:1:245:2009-07-15 %2:0::2009-07-15").arg(a).arg(b));
    EXPECT_EQ(count(db(), "SELECT Kayit_No FROM Kayit WHERE Evrak_No = '245' AND islem_Kod = 3"), out.saved.vatEntry);
}

TEST_F(InvoiceSave, AmountsAndRatesFollowTheCurrency) {
    auto usd = record(QStringLiteral("300"));
    usd.currency = QStringLiteral("USD");
    usd.net = QStringLiteral("100,00");
    usd.vat = QStringLiteral("18,00");
    ASSERT_FALSE(saveAsRead(db(), usd).refusal);
    // A USD invoice carries its rate, the USD amounts and their value in YTL.
    const auto posted = postings("300");
    ASSERT_EQ(posted.size(), 2);
    expectPosting(posted[0], {.transactionType = 2, .debit = kAbc, .credit = kTransport, .currency = "USD",
                              .rate = 30, .local = 3000, .usd = 100, .unitPrice = 3000, .vatRate = 18,
                              .description = " TEMMUZ "});
    expectPosting(posted[1], {.transactionType = 3, .debit = kAbc, .credit = kVatCharged, .currency = "USD",
                              .rate = 30, .local = 540, .usd = 18, .vatRate = 18, .description = "TEMMUZ"});
    EXPECT_EQ(testledger::balance(db(), kAbc, core::Currency::USD), 118);
    // Rate "0": the VAT posting is written with nothing.
    auto zero = record(QStringLiteral("301"));
    zero.lines = {{b, true}};
    zero.vatRate = QStringLiteral("0");
    zero.vat = QStringLiteral("0,00");
    ASSERT_FALSE(saveAsRead(db(), zero).refusal);
    const auto zeroPosted = postings("301");
    ASSERT_EQ(zeroPosted.size(), 2);
    expectPosting(zeroPosted[1],
                  {.transactionType = 3, .debit = kAbc, .credit = kVatCharged, .currency = "YTL", .description = "TEMMUZ"});
}

// Each refusal says why and writes nothing.
TEST_F(InvoiceSave, RefusalsWriteNothing) {
    db().execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, Evrak_Kodu, Evrak_No, islem_Kod, Sil) "
                                "VALUES (900, '2009-07-01', 9, '500', 19, 0)"));   // a cash voucher
    const struct {
        const char* name;
        std::function<void(store::InvoiceRecord&)> change;
        QString message;
        QString field;   // the field named (billing::field), the window maps it to its box
    } cases[] = {
        {"no card", [](auto& r) { r.account = "ESKİ LTD"; }, "İlgili Hesap Bulunamadı", billing::field::Account},
        {"blank number", [](auto& r) { r.number = " "; }, "Lütfen Geçerli Değer Giriniz.", billing::field::Number},
        {"letters", [](auto& r) { r.number = "F12"; }, "Lütfen Geçerli Değer Giriniz.", billing::field::Number},
        {"zero", [](auto& r) { r.number = "0"; }, "Lütfen Geçerli Değer Giriniz.", billing::field::Number},
        {"currency", [](auto& r) { r.currency = "usd"; }, "Lütfen Geçerli Değer Giriniz.",
         billing::field::Currency},
        {"no line", [](auto& r) { r.lines.clear(); }, "Lütfen Sevkiyat Seçiniz.", ""},
        {"number in use", [](auto& r) { r.number = "500"; }, "Bu Fatura Noya ait zaten bir kayıt var",
         billing::field::Number},
        {"no service", [](auto& r) { r.service = "ESKİ HİZMET"; }, "Hizmet Tanımı Bulunamadı.",
         ""},
        {"stock item", [](auto& r) { r.service = "LASTİK"; }, "Seçilen Tanım Hizmet Tanımı Değil.",
         ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto r = record();
        k.change(r);
        const auto out = saveAsRead(db(), r);
        ASSERT_TRUE(out.refusal);
        EXPECT_EQ(out.refusal->message, k.message);
        EXPECT_EQ(out.refusal->field, k.field);
        EXPECT_EQ(rowsOf("Kayit"), 3);
        EXPECT_EQ(rowsOf("Fatura"), 0);
        EXPECT_EQ(stamps(), QStringLiteral("%1:0:: %2:0::").arg(a).arg(b));
    }
    // A rate box that holds no number is refused on the box, before anything is written.
    auto r = record();
    r.currency = QStringLiteral("USD");
    r.usdRate = QStringLiteral("x");
    const auto out = saveAsRead(db(), r);
    ASSERT_TRUE(out.refusal);
    EXPECT_EQ(out.refusal->field, billing::field::UsdRate);
    EXPECT_EQ(rowsOf("Fatura"), 0);
}

// A service name two live items share, typed anew, names neither: the save is
// refused, nothing written; the item the window read (held by its code) still
// posts as itself.
TEST_F(InvoiceSave, AServiceNameTwoItemsShareIsNotTakenForEither) {
    db().execute(QStringLiteral("INSERT INTO Stok_Tanim (SID2, Stok_Adi, Stok_Grubu, Birim1, A_Hs, KDV, Sil) VALUES "
                                "('0105', 'NAKLİYE HİZMETİ', '01', 'ADET', 0, 18, 0)"));
    auto r = record();
    r.service = QStringLiteral("NAKLİYE HİZMETİ");
    r.shownService = {};
    const int headers = rowsOf("Kayit");
    const auto out = saveAsRead(db(), r);
    ASSERT_TRUE(out.refusal);
    EXPECT_EQ(out.refusal->message, QStringLiteral("Hizmet Tanımı Bulunamadı."));
    EXPECT_EQ(rowsOf("Fatura"), 0);
    EXPECT_EQ(rowsOf("Kayit"), headers);

    r.shownService = {QStringLiteral("0105"), QStringLiteral("NAKLİYE HİZMETİ")};
    const auto held = saveAsRead(db(), r);
    ASSERT_FALSE(held.refusal) << held.refusal->message.toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT A_MID FROM Kayit WHERE islem_Kod = 2 AND Sil = 0")).toString(),
              QStringLiteral("0105"));
}

// An invoice posts to one account and invoices only that account's lines: a
// marked line billed to another account is refused naming the line and both
// accounts, nothing written, whether the card comes from the list read (the
// box changed since) or from the box's title.
TEST_F(InvoiceSave, AMarkedLineOfAnotherAccountIsRefused) {
    const struct {
        const char* name;
        QString shownCardId, shownTitle;
    } cases[] = {
        {"the list read for the line's account, the box changed since", "0001", "ABC LTD"},
        {"the card found by the box's title", "", ""},
    };
    const QStringList before = contentsOf(db());
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        store::InvoiceRecord r = record();
        r.account = QStringLiteral("ABD TIC");
        r.shownCardId = k.shownCardId;
        r.shownTitle = k.shownTitle;
        const auto out = saveAsRead(db(), r);
        ASSERT_TRUE(out.refusal);
        EXPECT_EQ(out.refusal->message,
                  "1 No.lu Seferin Sevkiyatı \"ABC LTD\" Hesabına Ait: \"ABD TIC\" Hesabına Faturalanamaz. "
                  "Kayıt Yapılmadı. Lütfen Sevkiyatın İşaretini Kaldırınız Ya Da Listeyi \"Göster\" İle "
                  "Yeniden Alınız.");
        EXPECT_EQ(out.refusal->field, billing::field::Account);
        EXPECT_EQ(contentsOf(db()), before);
    }
}

TEST_F(InvoiceSave, AStampRefusedByTheDatabaseRollsEverythingBack) {
    {
        FailingWrites refused(db(), {QStringLiteral("Sefer_H_Yd")}, 1,
                              {.kinds = FailingWrites::Update, .columns = QStringLiteral("Ftr")});
        EXPECT_THROW(saveAsRead(db(), record()), AppError);
    }
    EXPECT_EQ(rowsOf("Kayit"), 2);
    EXPECT_EQ(rowsOf("Cari_H"), 0);
    EXPECT_EQ(rowsOf("Fatura"), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM SIRKET WHERE Ftr_Bas = 246"), 0);
}

// The listed lines are stamped by one statement for each kind of change, not
// one a line: eight lines, every second one marked, take two statements, and
// each line reads as a line-by-line stamp would leave it.
TEST_F(InvoiceSave, TheLinesAreStampedByOneStatementForEachKindOfChange) {
    auto r = record();
    r.lines.clear();
    QList<qint64> keys{a, b};
    for (int i = 0; i < 6; ++i) keys << store(line("0001", kDay, 100 + i));
    for (qsizetype i = 0; i < keys.size(); ++i) r.lines << store::ListedLine{keys[i], i % 2 == 0};
    testsupport::StatementCount stamping(db(), QStringLiteral("UPDATE \"Sefer_H_Yd\""));
    const auto out = saveAsRead(db(), r);
    ASSERT_FALSE(out.refusal) << out.refusal->message.toStdString();
    EXPECT_EQ(stamping.count(), 2);
    QStringList expected;
    for (qsizetype i = 0; i < keys.size(); ++i)
        expected << (i % 2 == 0 ? QStringLiteral("%1:1:245:2009-07-15") : QStringLiteral("%1:0::2009-07-15")).arg(keys[i]);
    EXPECT_EQ(stamps(), expected.join(' '));
}

// Another workstation invoices a listed line meanwhile: a marked one makes the
// whole save fail, naming the line and the other invoice; an unmarked one
// keeps the other invoice's stamp.
TEST_F(InvoiceSave, ALineInvoicedElsewhereAfterTheListing) {
    auto other = db::Connection::openSeparate(db().path());
    other->execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 1, Ftr_No = '77' WHERE Kayit_No = ?"), {b});
    auto r = record();
    r.lines = {{a, false}, {b, true}};
    const auto refused = saveAsRead(db(), r);
    ASSERT_TRUE(refused.refusal);
    EXPECT_EQ(refused.refusal->message,
              "1 No.lu Seferin Sevkiyatı Başka Bir İş İstasyonunda 77 No.lu Faturaya Kaydedilmiş. Kayıt Yapılmadı. "
              "Lütfen Listeyi \"Göster\" İle Yeniden Alınız.");
    EXPECT_EQ(rowsOf("Fatura"), 0);
    EXPECT_EQ(rowsOf("Kayit"), 2);

    r.lines = {{a, true}, {b, false}};
    ASSERT_FALSE(saveAsRead(db(), r).refusal);
    EXPECT_EQ(stamps(), QStringLiteral("%1:1:245:2009-07-15 %2:1:77:").arg(a).arg(b));
}

// Saved again under its links: the same two entries, unmarked lines lose their stamp.
// Under another number: refused while live postings carry it, else renumbered in place.
TEST_F(InvoiceSave, AnOpenedInvoiceIsRewrittenInPlace) {
    const auto first = saveAsRead(db(), [&] {
        auto r = record();
        r.lines = {{a, true}, {b, true}};
        return r;
    }());
    ASSERT_FALSE(first.refusal);
    auto again = record();
    again.saleEntry = QString::number(first.saved.saleEntry);
    again.vatEntry = QString::number(first.saved.vatEntry);
    again.openedNumber = QStringLiteral("245");
    const auto second = saveAsRead(db(), again);
    ASSERT_FALSE(second.refusal);
    EXPECT_EQ(second.saved.saleEntry, first.saved.saleEntry);
    EXPECT_EQ(second.saved.vatEntry, first.saved.vatEntry);
    EXPECT_EQ(stamps(), QStringLiteral("%1:1:245:2009-07-15 %2:0::2009-07-15").arg(a).arg(b));

    db().execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, Evrak_Kodu, Evrak_No, islem_Kod, Sil) "
                                "VALUES (900, '2009-07-01', 9, '500', 19, 0)"));
    again.number = QStringLiteral("500");
    const auto merged = saveAsRead(db(), again);
    ASSERT_TRUE(merged.refusal);
    EXPECT_EQ(merged.refusal->message, "Bu Fatura Noya ait zaten bir kayıt var");
    again.number = QStringLiteral("246");
    ASSERT_FALSE(saveAsRead(db(), again).refusal);
    EXPECT_EQ(postings("246").size(), 2);
    EXPECT_TRUE(postings("245").isEmpty());
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Kayit WHERE Evrak_No = '246' AND Kayit_No IN (?, ?)",
                    {first.saved.saleEntry, first.saved.vatEntry}),
              2);
    EXPECT_EQ(stamps(), QStringLiteral("%1:1:246:2009-07-15 %2:0::2009-07-15").arg(a).arg(b));
}

// The number after the last invoice saved by number moves on in the save's
// own transaction; an invoice saved again under its number leaves the
// company record unwritten, and what another desk changed there stays.
TEST_F(InvoiceSave, TheCounterMovesOnWithTheNumberAndAReSaveLeavesTheCompanyRecordAlone) {
    db().execute(QStringLiteral("CREATE TABLE Yazilan (Ne TEXT)"));
    db().execute(QStringLiteral("CREATE TRIGGER Sirket_Yazildi AFTER UPDATE ON SIRKET BEGIN "
                                "INSERT INTO Yazilan VALUES ('SIRKET'); END"));
    const auto first = saveAsRead(db(), record());
    ASSERT_FALSE(first.refusal);
    EXPECT_EQ(count(db(), "SELECT Ftr_Bas FROM SIRKET"), 246);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Yazilan"), 1);

    db().execute(QStringLiteral("UPDATE SIRKET SET SIRKETAD = 'Başka Masa'"));   // another desk
    db().execute(QStringLiteral("DELETE FROM Yazilan"));
    auto again = record();
    again.saleEntry = QString::number(first.saved.saleEntry);
    again.vatEntry = QString::number(first.saved.vatEntry);
    again.openedNumber = QStringLiteral("245");
    ASSERT_FALSE(saveAsRead(db(), again).refusal);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Yazilan"), 0) << "the counter already read 246";
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SIRKETAD || '|' || Ftr_Bas FROM SIRKET")).toString(),
              QStringLiteral("Başka Masa|246"));
}

// The save writes of each listed line only the invoice columns whose value
// it changes: a marked line 1, the number and the date; a line listed but not
// marked 0, "" and the date. What already reads so stays as stored, in the
// form an earlier build or another tool left it (a Null number, a date with a
// time of day), and an opened invoice saved again with the same number and
// date writes nothing into its lines.
TEST_F(InvoiceSave, OnlyTheInvoiceColumnsTheSaveChangesAreWritten) {
    const auto stored = [&](qint64 key) {
        return db().scalar(QStringLiteral("SELECT Ftr || '|' || quote(Ftr_No) || '|' || quote(Ftr_Tarih) "
                                          "FROM Sefer_H_Yd WHERE Kayit_No = ?"),
                           {key})
            .toString();
    };
    const struct {
        const char* what;
        const char* number;   // SQL literal
        const char* day;      // SQL literal
        const char* after;    // the unmarked line afterwards
    } cases[] = {
        {"left with a Null number and the day with a time", "NULL", "'2009-07-15 00:00:00'",
         "0|NULL|'2009-07-15 00:00:00'"},
        {"listed by an invoice of another day", "''", "'2009-07-01'", "0|''|'2009-07-15'"},
        {"taken off an invoice deleted since", "'244'", "'2009-07-10'", "0|''|'2009-07-15'"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        db().execute(QStringLiteral("UPDATE Kayit SET Sil = 1 WHERE Evrak_No = '245'"));
        db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 0, Ftr_No = '', Ftr_Tarih = NULL WHERE Kayit_No = ?"),
                     {a});
        db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 0, Ftr_No = %1, Ftr_Tarih = %2 WHERE Kayit_No = ?")
                         .arg(QLatin1String(k.number), QLatin1String(k.day)),
                     {b});
        const auto out = saveAsRead(db(), record());
        ASSERT_FALSE(out.refusal) << out.refusal->message.toStdString();
        EXPECT_EQ(stored(a), "1|'245'|'2009-07-15'");
        EXPECT_EQ(stored(b), QString::fromLatin1(k.after));
    }

    // The marked line's date as another tool stored it, then the invoice
    // opened and saved again with another description: its lines untouched.
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr_Tarih = '2009-07-15 00:00:00' WHERE Kayit_No = ?"), {a});
    const auto opened = store::openInvoice(db(), QStringLiteral("245"));
    ASSERT_TRUE(opened);
    auto again = record();
    again.description = QStringLiteral("TEMMUZ SEFERLERİ");
    again.lines = {{a, true}};
    again.saleEntry = QString::number(opened->sale.Kayit_No);
    again.vatEntry = opened->vatEntry ? QString::number(*opened->vatEntry) : QString();
    again.openedNumber = opened->number;
    again.basis = opened->basis;
    again.shown = opened->shown;
    const auto resaved = store::saveInvoice(db(), again);
    ASSERT_FALSE(resaved.refusal) << resaved.refusal->message.toStdString();
    EXPECT_EQ(stored(a), "1|'245'|'2009-07-15 00:00:00'");
}

TEST_F(InvoiceSave, NoLeftOverOfAnEarlierPostingReachesTheInvoice) {
    core::PostingRecord& left = core::posting();
    left.PostUnit2 = QStringLiteral("LT");
    left.PostQtyOut2 = 40;
    left.PostLineText1 = QStringLiteral("YAKIT");
    const auto out = saveAsRead(db(), record());
    ASSERT_FALSE(out.refusal);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Stok_H WHERE Kayit_No = ? AND COALESCE(Birim2, '') = '' "
                          "AND COALESCE(Cikan2, 0) = 0 AND COALESCE(Aciklama1, '') = ''",
                    {out.saved.saleEntry}),
              1);
}

TEST_F(InvoiceSave, DeleteCancelsPostingsAndInstalmentsAndReturnsTheLines) {
    ASSERT_FALSE(saveAsRead(db(), record()).refusal);
    db().execute(QStringLiteral("INSERT INTO Taksit_H (Evrak_No, Sil) VALUES ('245', 0), ('246', 0)"));
    db().execute(QStringLiteral("INSERT INTO Sefer_H_Yi (Kayit_No, Ftr, Ftr_No) VALUES (1, 1, '245'), (2, 1, '')"));
    store::deleteInvoice(db(), QStringLiteral(" "), QStringLiteral("002"));   // blank: nothing
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Kayit WHERE Sil = 1"), 0);
    store::deleteInvoice(db(), QStringLiteral(" 245 "), QStringLiteral("002"));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Kayit WHERE Evrak_No = '245' AND Sil = 1 AND User_Code = '002'"), 2);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Taksit_H WHERE Sil = 1"), 1);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Sefer_H_Yi WHERE Ftr = 1"), 1);
    EXPECT_EQ(stamps(), QStringLiteral("%1:0:245:2009-07-15 %2:0::2009-07-15").arg(a).arg(b));
    EXPECT_EQ(rowsOf("Fatura"), 1);
    EXPECT_EQ(count(db(), "SELECT Ftr_Bas FROM SIRKET"), 246);
    // A number matching nothing is no error.
    store::deleteInvoice(db(), QStringLiteral("999"), QStringLiteral("002"));
}

// An invoice the statement posted to the second card of a shared title stays
// on that card when it is opened and saved again, and no other card's title
// typed over it takes its line.
TEST_F(InvoiceSave, AReSaveKeepsTheCardTheInvoicePostsTo) {
    const qint64 line5 = store(line("0005", kDay, 300));
    namespace sb = billing::statementbilling::store;
    sb::StatementInvoice s;
    s.group = QStringLiteral("01");
    s.account = QStringLiteral("0005");
    s.number = QStringLiteral("600");
    s.date = s.dueDate = kDay;
    s.currency = QStringLiteral("YTL");
    s.vatRate = QStringLiteral("18");
    s.service = QStringLiteral("NAKLİYE HİZMETİ");
    s.net = QStringLiteral("300,00");
    s.vat = QStringLiteral("54,00");
    s.lines = {{line5, true}};
    s.shown.noteAll(sb::linesNow(db(), s.domain, {line5}));
    const auto posted = sb::saveStatementInvoice(db(), s);
    ASSERT_FALSE(posted.refusal) << posted.refusal->message.toStdString();

    CARI* w = open();
    ASSERT_NE(w, nullptr);
    w->FTRAC(QStringLiteral("600"));
    EXPECT_EQ(w->CmbHsp->text(), "ORTAK LTD");
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Kayit WHERE Evrak_No = '600' AND Sil = 0 AND B_MID = '0005' "
                          "AND Kayit_No IN (?, ?)",
                    {posted.saleEntry, posted.vatEntry}),
              2);

    // Typed over with another card's title: the invoice's line is billed to
    // the first card, so the other cannot take it; nothing is written.
    auto moved = record(QStringLiteral("600"));
    moved.account = QStringLiteral("ABC LTD");
    moved.lines = {{line5, true}};
    moved.saleEntry = QString::number(posted.saleEntry);
    moved.vatEntry = QString::number(posted.vatEntry);
    moved.openedNumber = QStringLiteral("600");
    const QStringList before = contentsOf(db());
    const auto refused = saveAsRead(db(), moved);
    ASSERT_TRUE(refused.refusal);
    EXPECT_EQ(refused.refusal->message, "1 No.lu Seferin Sevkiyatı \"ORTAK LTD\" Hesabına Ait: \"ABC LTD\" Hesabına "
                                        "Faturalanamaz. Kayıt Yapılmadı. Lütfen Sevkiyatın İşaretini Kaldırınız Ya "
                                        "Da Listeyi \"Göster\" İle Yeniden Alınız.");
    EXPECT_EQ(contentsOf(db()), before);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Kayit WHERE Evrak_No = '600' AND Sil = 0 AND B_MID = '0005'"), 2);
}

// Another workstation deletes the invoice this one has open: the re-save says
// so and writes nothing (no stamps, no revived postings).
TEST_F(InvoiceSave, AReSaveOfAnInvoiceDeletedElsewhereIsRefused) {
    auto r = record();
    r.lines = {{a, true}, {b, true}};
    const auto first = saveAsRead(db(), r);
    ASSERT_FALSE(first.refusal);
    auto other = db::Connection::openSeparate(db().path());
    store::deleteInvoice(*other, QStringLiteral("245"), QStringLiteral("002"));
    other.reset();
    const QStringList before = contentsOf(db());
    auto again = r;
    again.saleEntry = QString::number(first.saved.saleEntry);
    again.vatEntry = QString::number(first.saved.vatEntry);
    again.openedNumber = QStringLiteral("245");
    const auto out = saveAsRead(db(), again);
    ASSERT_TRUE(out.refusal);
    EXPECT_EQ(out.refusal->message, store::invoiceDeletedElsewhere());
    EXPECT_EQ(contentsOf(db()), before);
    EXPECT_EQ(stamps(), QStringLiteral("%1:0:245:2009-07-15 %2:0:245:2009-07-15").arg(a).arg(b));
}

// "Sil" of invoice 1001 leaves alone a shipment whose carnet number is 1001 and
// a cash voucher of that number: only the invoice's sale and VAT go.
TEST_F(InvoiceSave, DeleteCancelsOnlyTheInvoicesOwnPostings) {
    const auto saved = saveAsRead(db(), record(QStringLiteral("1001")));
    ASSERT_FALSE(saved.refusal);
    // Documents of other kinds under the same number: a shipment's revenue
    // under its carnet number, a cash voucher.
    auto carnet = line("0001", kDay, 700);
    carnet.irs_No = QStringLiteral("1001");
    const qint64 shipped = store(carnet);
    db().execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, Evrak_Kodu, Evrak_No, islem_Kod, Sil) "
                                "VALUES (900, '2009-07-01', 9, '1001', 19, 0)"));
    store::deleteInvoice(db(), QStringLiteral("1001"), QStringLiteral("002"));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Kayit WHERE Sil = 1 AND Kayit_No IN (?, ?)",
                    {saved.saved.saleEntry, saved.saved.vatEntry}),
              2);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Kayit WHERE Sil = 0 AND Kayit_No IN (900, ?)", {shipped}), 2);
}

// ---- through the window ----

TEST_F(InvoiceSave, TheWindowSavesWhatItShowsAndIsBackToANewInvoice) {
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    setRange(w, QDate(2009, 7, 1), QDate(2009, 7, 31));
    chooseAccount(w, QStringLiteral("ABC LTD"));
    ASSERT_EQ(w->GRID1->Rows(), 3);
    keys::clickCell(w->GRID1, 0, col::Mark);
    keys::settle();
    w->TxtFtr->setText(QStringLiteral("245"));
    w->DtFtr->setValue(kDay);
    w->Cmbİcr->setText(QStringLiteral("NAKLİYE HİZMETİ"));
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    EXPECT_EQ(postings("245").size(), 2);
    EXPECT_EQ(stamps(), QStringLiteral("%1:1:245:2009-07-15 %2:0::2009-07-15").arg(a).arg(b));
    EXPECT_EQ(w->TxtFtr->text(), "");
    EXPECT_EQ(w->CmbHsp->text(), "");
    EXPECT_EQ(w->TxtKytNo->text(), "");
    EXPECT_EQ(w->GRID1->Rows(), 2);
    EXPECT_EQ(w->TxtTplm->text(), "1.000,00");   // the totals stay

    // A refusal focuses its field and keeps the links.
    messages.clear();
    chooseAccount(w, QStringLiteral("ABC LTD"));
    w->TxtKytNo->setText(QString());
    w->TxtFtr->setText(QStringLiteral("12A"));
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Lütfen Geçerli Değer Giriniz."});
    EXPECT_EQ(keys::focusedName(), "TxtFtr");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(InvoiceSave, OpeningShowsTheInvoiceWithItsRatesOptionAndLines) {
    auto r = record();
    r.currency = QStringLiteral("USD");
    r.net = QStringLiteral("750,00");
    r.vat = QStringLiteral("135,00");
    r.lines = {{a, true}, {b, true}};
    r.vatIncluded = false;
    const auto saved = saveAsRead(db(), r);
    ASSERT_FALSE(saved.refusal);
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    w->OpKdvD->setValue(true);
    w->FTRAC(QStringLiteral("245"));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(w->TxtFtr->text(), "245");
    EXPECT_EQ(w->CmbPr->text(), "USD");
    EXPECT_EQ(w->TxtDvzKur->text(), "30");
    EXPECT_EQ(w->TxtDvz2Kur->text(), "40,1234");
    EXPECT_EQ(w->DtVade->value(), kDay.addDays(30));
    EXPECT_EQ(w->CmbHsp->text(), "ABC LTD");
    EXPECT_EQ(w->Cmbİcr->text(), "NAKLİYE HİZMETİ");
    EXPECT_EQ(w->CmbKdv->text(), "18");
    EXPECT_TRUE(w->OpKdvH->value());
    EXPECT_EQ(w->TxtKytNo->text(), QString::number(saved.saved.saleEntry));
    EXPECT_EQ(w->TxtKdvKyt->text(), QString::number(saved.saved.vatEntry));
    EXPECT_EQ(column(w, col::Mark), QStringList({".", "."}));
    EXPECT_EQ(w->TxtTplmUsd->text(), "750,00");   // half of each line's YTL amount, summed

    // An activation keeps the opened invoice's rate.
    if (MAIN* m = ui::forms().find<MAIN>()) {
        m->showWindow();
        keys::settle();
        w->showWindow();
        keys::settle();
    }
    EXPECT_EQ(w->TxtDvzKur->text(), "30");

    // Deleted: "Kayıt Bulunamadı", the window as it was.
    store::deleteInvoice(db(), QStringLiteral("245"), QStringLiteral("001"));
    w->FTRAC(QStringLiteral("245"));
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt Bulunamadı"});
    EXPECT_EQ(w->TxtKytNo->text(), QString::number(saved.saved.saleEntry));
    EXPECT_TRUE(errors.isEmpty());
}

// A number deleted and used again opens only the new invoice's lines; an invoice
// without its VAT posting drops the link of the one opened before.
TEST_F(InvoiceSave, OpeningAReusedNumberAndAnInvoiceWithoutVat) {
    ASSERT_FALSE(saveAsRead(db(), record()).refusal);   // a marked
    store::deleteInvoice(db(), QStringLiteral("245"), QStringLiteral("001"));
    auto reused = record();
    reused.lines = {{b, true}};
    const auto second = saveAsRead(db(), reused);
    ASSERT_FALSE(second.refusal);
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    w->TxtKdvKyt->setText(QStringLiteral("999"));
    db().execute(QStringLiteral("UPDATE Kayit SET Sil = 1 WHERE Kayit_No = ?"), {second.saved.vatEntry});
    w->FTRAC(QStringLiteral("245"));
    EXPECT_EQ(messages.texts(), QStringList{"Dikkat Seçilen Faturanın Kdv Kaydı işlenmemiş."});
    EXPECT_EQ(w->TxtKdvKyt->text(), "");
    EXPECT_EQ(column(w, col::KayitNo), QStringList({QString::number(b)}));

    // No line left: the grid empties and so does the sale link; a save is then refused as used.
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 0"));
    w->FTRAC(QStringLiteral("245"));
    EXPECT_EQ(w->GRID1->Rows(), 2);
    EXPECT_EQ(w->TxtKytNo->text(), "");
}

TEST_F(InvoiceSave, SilAsksDeletesAndLeavesABlankNumberAlone) {
    ASSERT_FALSE(saveAsRead(db(), record()).refusal);
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    w->TxtFtr->setText(QStringLiteral("  "));
    keys::click(w->StyleButon1);
    keys::settle();
    EXPECT_TRUE(messages.texts().isEmpty());

    w->TxtFtr->setText(QStringLiteral(" 245 "));
    messages.answer(ui::Answer::No);
    keys::click(w->StyleButon1);
    keys::settle();
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Kayit WHERE Sil = 1"), 0);

    messages.clear();
    messages.answer(ui::Answer::Yes);
    keys::click(w->StyleButon1);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({"Belirtilen No.lu Fatura Silinecektir. Devam Edilsin mi?",
                                             "Silme İşlemi Tamamlandı."}));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Kayit WHERE Evrak_No = '245' AND Sil = 1 AND User_Code = '001'"), 2);
    EXPECT_EQ(w->TxtFtr->text(), "");
    // The lines are the account's to invoice again.
    setRange(w, QDate(2009, 7, 1), QDate(2009, 7, 31));
    chooseAccount(w, QStringLiteral("ABC LTD"));
    EXPECT_EQ(w->GRID1->Rows(), 3);
}

TEST_F(InvoiceSave, ReadOnlyHandlersWriteNothing) {
    ASSERT_FALSE(saveAsRead(db(), record()).refusal);
    CARI* w = ui::forms().get<CARI>();
    ASSERT_NE(w, nullptr);
    w->setReadOnly(true);
    w->showWindow();
    keys::settle();
    w->TxtFtr->setText(QStringLiteral("245"));
    w->deleteInvoice();
    w->TxtFtr->setText(QStringLiteral("246"));
    w->FTR();
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Kayit WHERE Sil = 1"), 0);
    EXPECT_EQ(rowsOf("Fatura"), 1);
    EXPECT_TRUE(messages.texts().isEmpty());
}

// Without a Fatura row the option stays; without a money line the currency is
// "YTL", the description empty and both rates the dashboard's.
TEST_F(InvoiceSave, OpeningAnInvoiceWithoutExtrasOrMoneyLine) {
    auto r = record();
    r.currency = QStringLiteral("USD");
    const auto saved = saveAsRead(db(), r);
    ASSERT_FALSE(saved.refusal);
    db().execute(QStringLiteral("DELETE FROM Fatura"));
    db().execute(QStringLiteral("DELETE FROM Cari_H WHERE Kayit_No = ?"), {saved.saved.saleEntry});
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    w->OpKdvD->setValue(true);
    w->TxtAck->setText(QStringLiteral("ESKİ"));
    w->FTRAC(QStringLiteral("245"));
    EXPECT_TRUE(w->OpKdvD->value());
    EXPECT_EQ(w->CmbPr->text(), "YTL");
    EXPECT_EQ(w->TxtAck->text(), "");
    EXPECT_EQ(w->TxtDvzKur->text(), "34,5000");
    EXPECT_EQ(w->TxtDvz2Kur->text(), "40,1234");
    // A goods line without its money line is no ledger this system leaves.
    db().execute(QStringLiteral("DELETE FROM Stok_H WHERE Kayit_No = ?"), {saved.saved.saleEntry});
}

TEST_F(InvoiceSave, FaturaAcOpensTheInvoiceListByCode) {
    registerStandIn<1>(QStringLiteral("FATURALIST"));
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    keys::click(w->Command3);
    keys::settle();
    EXPECT_EQ(standInLoads(QStringLiteral("FATURALIST")), 1);
}

// "Sil" reads the number as the save does: "0245", "+245" and " 245 " are
// invoice 245; a number with no live invoice is said so and changes nothing.
TEST_F(InvoiceSave, SilReadsTheNumberAsTheSaveDoesAndRefusesWhenNothingIsLive) {
    for (const char* spelling : {"0245", "+245", " 245 "}) {
        SCOPED_TRACE(spelling);
        ASSERT_FALSE(saveAsRead(db(), record()).refusal);
        EXPECT_TRUE(store::deleteInvoice(db(), QString::fromUtf8(spelling), QStringLiteral("002")));
        EXPECT_TRUE(postings("245").isEmpty());
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Sefer_H_Yd WHERE Ftr = 1"), 0);
        db().execute(QStringLiteral("DELETE FROM Fatura"));
        db().execute(QStringLiteral("UPDATE SIRKET SET Ftr_Bas = 245"));
    }
    const QStringList before = contentsOf(db());
    for (const char* none : {"245", "999", "abc", ""}) EXPECT_FALSE(store::deleteInvoice(db(), none, "002")) << none;
    EXPECT_EQ(contentsOf(db()), before);

    CARI* w = open();
    ASSERT_NE(w, nullptr);
    w->TxtFtr->setText(QStringLiteral("0999"));
    messages.answer(ui::Answer::Yes);
    keys::click(w->StyleButon1);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({"Belirtilen No.lu Fatura Silinecektir. Devam Edilsin mi?",
                                             "Belirtilen No.lu Fatura Bulunamadı. Silme İşlemi Yapılmadı."}));
    EXPECT_EQ(contentsOf(db()), before);
    EXPECT_EQ(w->TxtFtr->text(), "0999");
}
