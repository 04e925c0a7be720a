// The cash transaction's save, load and delete without a window: what they
// post, what they refuse before anything is written (no "K" number drawn), a
// key that names no transaction, accounts found by bound names, and a failed
// write that leaves nothing behind.
#include "cashtest.h"
#include "core/posting.h"
#include "platform/apperror.h"
#include "support/failureinjection.h"
#include "support/platform/statementcount.h"
#include "support/windows/contents.h"

namespace cashtest {
namespace {

// Runs cash transactions through save, load and delete against the test database and compares the
// returned outcome with the rows, balances and counter left behind. The usual path starts from
// collection(), changes the fields under test, saves through saveAsRead and reads the entry back
// with posted(). A save ends in one of three ways: an entry with its document number, a refusal
// carrying a message and a field, or a thrown AppError. The returned entry then serves as the key
// for a load, a second save or a delete. Tests share the K counter as a fixture value, and those
// that do not set it rely on it starting at 1.
class CashStore : public CashTest {};

// The counter holds the next number to give out, not the last one given: set to 57, the save takes
// K57 and moves the counter on to 58.
TEST_F(CashStore, ANewCollectionDrawsAKNumberAndPostsOneHeaderWithItsLine) {
    setCounterK(57);
    const cs::CashSaveOutcome out = saveAsRead(db(), collection());
    ASSERT_FALSE(out.refusal);
    EXPECT_EQ(out.documentNumber, "K57");
    EXPECT_EQ(counterK(), 58);
    // The till takes the money the customer pays; VAT and discount are no
    // part of a cash transaction: stored as 0.
    expectCashPosting(out.entry, {.documentNumber = "K57", .transactionType = 19, .documentType = 9,
                                  .debit = kYtlCash, .credit = kCustomer, .currency = "YTL", .local = 100,
                                  .description = "Nakit"});
    // One amount posts to both sides with opposite signs: the debited till rises by 100 and the
    // credited customer falls by 100, so the two balances sum to zero.
    EXPECT_EQ(testledger::balance(db(), kYtlCash, core::Currency::YTL), 100);
    EXPECT_EQ(testledger::balance(db(), kCustomer, core::Currency::YTL), -100);
    const testposted::PostedEntry e = posted(out.entry);
    EXPECT_EQ(e.date, day());
    EXPECT_EQ(e.dueDate, std::optional<QDate>(day()));
    EXPECT_EQ(e.userCode, "001");
    EXPECT_EQ(lines(), 1);
}

// A collection's save asks each thing once: the stamp of its posting (one
// statement for each of the ledger's five tables), read with the transaction
// as saved, is the next basis too; a card its title found live is not asked
// again by its key before the transaction (the saved one's title is read back).
TEST_F(CashStore, ASaveReadsItsPostingsStampAndItsCardOnce) {
    // Declared outside the counting block because the first save's basis and saved transaction are
    // compared further down, after the statement counter has gone out of scope.
    cs::CashSaveOutcome out;
    {
        testsupport::StatementCount stamps(db(), QStringLiteral("SELECT j.key AS basis_index"));
        out = saveAsRead(db(), collection());
        EXPECT_EQ(stamps.count(), 5);
    }
    ASSERT_FALSE(out.refusal);
    {
        // A separate save is counted here, so the title lookups of the first one do not add to the
        // expected single statement.
        testsupport::StatementCount titles(db(), QStringLiteral("SELECT UNVAN FROM Hesaplar WHERE Ana_Hs"));
        ASSERT_FALSE(saveAsRead(db(), collection()).refusal);
        EXPECT_EQ(titles.count(), 1);
    }
    ASSERT_TRUE(out.saved);
    EXPECT_TRUE(out.basis.holdsPosting(out.entry));
    // The basis handed back for the next save must carry the same stamp as the transaction read
    // back after this one. If they differed, the caller would hold a stamp that does not match
    // what it was shown.
    EXPECT_EQ(out.basis.postingStamp(out.entry), out.saved->basis.postingStamp(out.entry));
    EXPECT_EQ(out.saved->credit.name.value_or(QString()), QStringLiteral("ABC LTD"));
}

// Some cases carry two faults at once, which is how the order of the checks is pinned. The message
// that comes back shows which check ran first: amounts before the type, and the document type
// before the accounts.
TEST_F(CashStore, RefusalsComeInTheirOrderAndWriteNothing) {
    // Adds a type whose accounts are filled in but whose document code is 77. The case using it
    // expects kNoDocumentType, so 77 must stay a code for which the test data has no document
    // type.
    db().execute(QStringLiteral("INSERT INTO islem (islem_Kod, islem, B_Ana_Hs, A_Ana_Hs, Hesap_Tur, Evrak_Kodu) "
                                "VALUES (40, 'Belgesiz', '100', '120', 'K', 77)"));
    struct Case {
        const char* name;
        std::function<void(cs::CashTransaction&)> change;
        QString message;
    };
    const QList<Case> cases = {
        {"all amounts zero, even with a wrong type",
         [](cs::CashTransaction& t) {
             // Zeroing the YTL amount leaves the collection with no amount at all. Together with
             // the unknown type below, this must still answer kNoAmount rather than
             // kWrongTypeOrAccount.
             t.local = QStringLiteral("0,00");
             t.type = QStringLiteral("YOK");
         },
         cs::kNoAmount},
        {"unknown type", [](cs::CashTransaction& t) { t.type = QStringLiteral("YOK"); }, cs::kWrongTypeOrAccount},
        {"document type missing, before the accounts",
         [](cs::CashTransaction& t) {
             t.type = QStringLiteral("Belgesiz");
             // The unknown credit would give kWrongTypeOrAccount by itself; getting
             // kNoDocumentType shows that the accounts had not been judged yet.
             t.credit = QStringLiteral("YOK");
         },
         cs::kNoDocumentType},
        {"unknown credit", [](cs::CashTransaction& t) { t.credit = QStringLiteral("YOK"); }, cs::kWrongTypeOrAccount},
        {"deleted card", [](cs::CashTransaction& t) { t.credit = QStringLiteral("ESKİ LTD"); }, cs::kWrongTypeOrAccount},
        {"unknown debit", [](cs::CashTransaction& t) { t.debit = QStringLiteral("YOK"); }, cs::kWrongTypeOrAccount},
        {"a key naming no header", [](cs::CashTransaction& t) { t.key = QStringLiteral("999"); }, cs::kNotFound},
        {"a key that is no number", [](cs::CashTransaction& t) { t.key = QStringLiteral("1 OR 1=1"); }, cs::kNotFound},
    };
    setCounterK(57);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Every case starts from a fresh collection, so one case's change cannot cause the refusal
        // of the next.
        cs::CashTransaction t = collection();
        k.change(t);
        const cs::CashSaveOutcome out = saveAsRead(db(), t);
        ASSERT_TRUE(out.refusal);
        EXPECT_EQ(out.refusal->message, k.message);
        // Counter and tables are not reset between cases, so a number drawn or a row written by
        // one refused save shows up at that case, under its trace name.
        EXPECT_EQ(counterK(), 57);
        EXPECT_EQ(headers(), 0);
        EXPECT_EQ(lines(), 0);
    }
    // The corrected save posts K57 and leaves the counter at 58.
    const cs::CashSaveOutcome out = saveAsRead(db(), collection());
    EXPECT_EQ(out.documentNumber, "K57");
    EXPECT_EQ(counterK(), 58);
}

// Finding the header is not enough for a save by key. An entry without a money line gets the same
// kNotFound as a key that matches nothing, and the save must not add the missing line on its own.
TEST_F(CashStore, AKeyWhoseHeaderHasNoMoneyLineIsRefused) {
    core::Posting p;
    p.date = day();
    p.debit = kYtlCash;
    p.credit = kCustomer;
    p.documentType = 9;
    p.transactionType = 19;
    // Kind::Header posts the header alone, which gives the incomplete entry this test needs; the
    // transaction stored further down for the load test uses Kind::MoneyLine instead.
    const qint64 bare = core::post(db(), p, core::Kind::Header);
    cs::CashTransaction t = collection();
    t.key = QString::number(bare);
    const cs::CashSaveOutcome out = saveAsRead(db(), t);
    ASSERT_TRUE(out.refusal);
    EXPECT_EQ(out.refusal->message, cs::kNotFound);
    EXPECT_EQ(lines(), 0);
    // The bare header stays as it was: no number, live, still without a money line.
    const testposted::PostedEntry e = posted(bare);
    EXPECT_EQ(e.documentNumber, "");
    EXPECT_EQ(e.transactionType, 19);
    EXPECT_EQ(e.documentType, 9);
    EXPECT_EQ(e.debit, kYtlCash);
    EXPECT_EQ(e.credit, kCustomer);
    EXPECT_FALSE(e.cancelled);
    EXPECT_FALSE(e.moneyLine);
}

// A box holding only blanks counts as a number typed, not as a request for a K number. Three
// blanks post an empty number, "  A12  " posts A12, and the counter stays at 5 after both.
TEST_F(CashStore, DocumentNumbersOfBlanksPostEmptyAndTypedOnesTrimmed) {
    setCounterK(5);
    struct Case {
        QString typed, posted;
    };
    for (const Case& k : {Case{QStringLiteral("   "), QString()}, Case{QStringLiteral("  A12  "), QStringLiteral("A12")}}) {
        cs::CashTransaction t = collection();
        t.documentNumber = k.typed;
        const cs::CashSaveOutcome out = saveAsRead(db(), t);
        EXPECT_EQ(out.documentNumber, k.posted);
        EXPECT_EQ(posted(out.entry).documentNumber, k.posted);
    }
    EXPECT_EQ(counterK(), 5);
}

TEST_F(CashStore, ASecondSaveWithTheKeyRewritesTheSameTransaction) {
    cs::CashTransaction t = collection();
    const cs::CashSaveOutcome first = saveAsRead(db(), t);
    t.key = QString::number(first.entry);
    // The number drawn by the first save is handed back with the key, as a form showing the saved
    // transaction would hold it.
    t.documentNumber = first.documentNumber;
    t.local = QStringLiteral("120,00");
    const cs::CashSaveOutcome second = saveAsRead(db(), t);
    EXPECT_EQ(second.entry, first.entry);
    EXPECT_EQ(headers(), 1);
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(posted(first.entry).local, 120);
    // A rewrite replaces the old amount. The customer stands at -120; had the first 100 stayed
    // beside it, the balance would be -220.
    EXPECT_EQ(testledger::balance(db(), kCustomer, core::Currency::YTL), -120);
    // Two saves, one draw: the counter goes from 1 to 2 at the first save and the rewrite leaves
    // it there.
    EXPECT_EQ(counterK(), 2);
}

TEST_F(CashStore, AUsdTransactionPostsEveryAmountAsTheBoxesHoldIt) {
    cs::CashTransaction t = collection(QStringLiteral("200,00"));
    t.currency = QStringLiteral("USD");
    t.usd = QStringLiteral("100,00");
    t.rate = QStringLiteral("2,0000");
    t.debit = QStringLiteral("USD KASA");
    const cs::CashSaveOutcome out = saveAsRead(db(), t);
    // The USD till takes the dollars; the YTL column holds their value at the rate.
    expectCashPosting(out.entry, {.documentNumber = "K1", .transactionType = 19, .documentType = 9,
                                  .debit = kUsdCash, .credit = kCustomer, .currency = "USD", .rate = 2,
                                  .local = 200, .usd = 100, .description = "Nakit"});
    // The till's balance is asked in USD, so it shows the 100 dollars and not the 200 held in the
    // YTL column (100 x 2).
    EXPECT_EQ(testledger::balance(db(), kUsdCash, core::Currency::USD), 100);
    // A YTL transaction converts nothing: an empty rate box, or one that holds no number, posts 0.
    for (const char* rate : {"  ", "x"}) {
        // The same two rate texts are refused for a USD transaction in the next test. Here the
        // currency is YTL, so the rate is not needed and must not block the save.
        cs::CashTransaction ytl = collection();
        ytl.rate = QString::fromLatin1(rate);
        const cs::CashSaveOutcome blank = saveAsRead(db(), ytl);
        ASSERT_FALSE(blank.refusal) << rate;
        EXPECT_EQ(posted(blank.entry).rate, 0);
    }
}

// A USD or EURO transaction converts at its rate: one no currency has is
// refused on the rate box, as are amounts that cannot be; nothing is written
// and no number is drawn.
TEST_F(CashStore, RatesAndAmountsThatCannotBeOnPaperAreRefusedOnTheirBox) {
    // Builds a USD transaction whose amounts agree at a rate of 1,5 (100 x 1,5 = 150). With that
    // rate, the only fault in a case is the one field it changes.
    const auto usd = [](const QString& rate) {
        cs::CashTransaction t = collection(QStringLiteral("150,00"));
        t.currency = QStringLiteral("USD");
        t.usd = QStringLiteral("100,00");
        t.rate = rate;
        t.debit = QStringLiteral("USD KASA");
        return t;
    };
    struct Case {
        const char* name;
        cs::CashTransaction t;
        QString message, field;
    };
    const QString badRate = QStringLiteral("USD Kuru Geçersiz. Lütfen Kontrol Ediniz.");
    const QString badAmount = QStringLiteral("Tutar Geçersiz. Lütfen Kontrol Ediniz.");
    QList<Case> cases = {
        {"rate 0", usd(QStringLiteral("0,0000")), badRate, cs::field::Rate},
        {"rate below 0", usd(QStringLiteral("-150")), badRate, cs::field::Rate},
        {"rate beyond any", usd(QStringLiteral("1e25")), badRate, cs::field::Rate},
        {"rate empty", usd(QStringLiteral(" ")), badRate, cs::field::Rate},
        {"rate no number", usd(QStringLiteral("x")), badRate, cs::field::Rate},
        {"YTL box empty", collection(QString()), badAmount, cs::field::Local},
        {"USD box no number", usd(QStringLiteral("1,5")), badAmount, cs::field::Usd},
        {"YTL amount below 0", collection(QStringLiteral("-100,00")), badAmount, cs::field::Local},
        {"USD amount below 0", usd(QStringLiteral("1,5")), badAmount, cs::field::Usd},
        {"USD transaction without its amount", usd(QStringLiteral("1,5")), badAmount, cs::field::Usd},
        {"another amount below 0", collection(), badAmount, cs::field::Euro},
    };
    // These edits address the cases by position, counting from 0: 6 is "USD box no number", 8 "USD
    // amount below 0", 9 "USD transaction without its amount" and 10 "another amount below 0". A
    // case inserted or moved in the list above means these indexes must move too.
    cases[6].t.usd = QStringLiteral("abc");
    cases[8].t.usd = QStringLiteral("-100,00");
    // The YTL box still holds 150,00, so this is not the "no amount" refusal. A USD transaction
    // needs an amount in its own currency, and the message lands on the USD box.
    cases[9].t.usd = QStringLiteral("0,00");
    // The transaction is in YTL, yet a negative EURO amount is refused: boxes outside the
    // transaction's own currency are checked as well.
    cases[10].t.euro = QStringLiteral("-1,00");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const cs::CashSaveOutcome out = saveAsRead(db(), k.t);
        ASSERT_TRUE(out.refusal);
        EXPECT_EQ(out.refusal->message, k.message);
        EXPECT_EQ(out.refusal->field, k.field);
    }
    EXPECT_EQ(headers(), 0);
    EXPECT_EQ(counterK(), 1);
}

// Typed texts keep no control characters and fit their columns.
TEST_F(CashStore, TheDocumentNumberAndDescriptionFollowTheInputRules) {
    cs::CashTransaction t = collection();
    // Characters 0 and 27 are dropped wherever they stand, in the middle or at the end, and the
    // text around them closes up: A1, NUL, 2, ESC becomes A12.
    t.documentNumber = QStringLiteral("A1") + QChar(0) + QStringLiteral("2") + QChar(27);
    t.description = QStringLiteral("Na") + QChar(13) + QStringLiteral("kit") + QChar(0);
    const cs::CashSaveOutcome out = saveAsRead(db(), t);
    ASSERT_FALSE(out.refusal);
    EXPECT_EQ(out.documentNumber, "A12");
    EXPECT_EQ(posted(out.entry).documentNumber, "A12");
    EXPECT_EQ(posted(out.entry).description, "Nakit");

    const struct {
        const char* name;
        // A pointer to member lets one loop fill a different text field per row; l.*k.field below
        // picks the field in the fresh transaction.
        QString cs::CashTransaction::*field;
        QString message, box;
    } tooLong[] = {
        {"document number", &cs::CashTransaction::documentNumber, "Evrak No. En Fazla 255 Karakter Olabilir.", cs::field::DocumentNumber},
        {"description", &cs::CashTransaction::description, "Açıklama En Fazla 255 Karakter Olabilir.", cs::field::Description},
    };
    for (const auto& k : tooLong) {
        SCOPED_TRACE(k.name);
        cs::CashTransaction l = collection();
        // Far above the limit of 255, the text is refused whole. Nothing is cut to fit, so the
        // clerk never finds a shortened text stored.
        l.*k.field = QString(10000, u'X');
        const cs::CashSaveOutcome refused = saveAsRead(db(), l);
        ASSERT_TRUE(refused.refusal);
        EXPECT_EQ(refused.refusal->message, k.message);
        EXPECT_EQ(refused.refusal->field, k.box);
    }
    // The one header is from the accepted save at the top of the test; neither refused text added
    // another.
    EXPECT_EQ(headers(), 1);
}

// An unknown currency is no refusal with a box to return to: the save throws. "TL" is close to
// "YTL" but is not accepted in its place.
TEST_F(CashStore, ACurrencyOutsideTheThreeFailsBeforeWriting) {
    cs::CashTransaction t = collection();
    t.currency = QStringLiteral("TL");
    EXPECT_THROW(saveAsRead(db(), t), AppError);
    EXPECT_EQ(headers(), 0);
    EXPECT_EQ(counterK(), 1);
}

TEST_F(CashStore, ATitleOfSeveralAccountsTakesTheCardFirstAndALoadKeepsItsAccount) {
    // Gives a second account, 136-01-009, the title the customer's card already has, so the title
    // alone no longer identifies one account.
    db().execute(QStringLiteral("INSERT INTO Diger_Hs (ID, Ana_Hs, Grup_Kodu, Hesap_Kodu, Hesap_Adi, Hesap_Tur) "
                                "VALUES (50, 136, '01', '009', 'ABC LTD', 'K')"));
    const cs::CashSaveOutcome byName = saveAsRead(db(), collection());
    EXPECT_EQ(posted(byName.entry).credit, kCustomer);

    // A transaction stored on the other account of the same title stays there
    // through a load and a save.
    core::Posting p;
    p.date = day();
    p.debit = kYtlCash;
    p.credit = {136, QStringLiteral("01"), QStringLiteral("009")};
    p.documentType = 9;
    p.documentNumber = QStringLiteral("K9");
    p.transactionType = 19;
    p.amountLocal = 10;
    const qint64 other = core::post(db(), p, core::Kind::MoneyLine);
    const auto l = cs::loadCashTransaction(db(), QString::number(other));
    ASSERT_TRUE(l);
    ASSERT_EQ(l->credit.name, std::optional<QString>(QStringLiteral("ABC LTD")));
    cs::CashTransaction t = collection(QStringLiteral("10,00"));
    t.key = QString::number(other);
    t.documentNumber = QStringLiteral("K9");
    // The loaded account travels with the title it was loaded under. While the credit title still
    // equals loadedCreditName, the save keeps loadedCredit, here 136-01-009. Without the pair,
    // "ABC LTD" would be looked up again and the entry would move to the customer's card.
    t.loadedCredit = l->credit.account;
    t.loadedCreditName = *l->credit.name;
    t.loadedDebit = l->debit.account;
    t.loadedDebitName = l->debit.name.value_or(QString());
    saveAsRead(db(), t);
    EXPECT_EQ(posted(other).credit, core::PostingAccount({136, QStringLiteral("01"), QStringLiteral("009")}));
    // A name changed since the load is looked up again.
    t.credit = QStringLiteral("O'NEIL LTD");
    saveAsRead(db(), t);
    // "O'NEIL LTD" differs from the loaded title, so the remembered 136 account is passed over and
    // the lookup gives 120-01-0002. The apostrophe also passes through that lookup unharmed.
    EXPECT_EQ(posted(other).credit, core::PostingAccount({120, QStringLiteral("01"), QStringLiteral("0002")}));
}

TEST_F(CashStore, LoadReadsTheTransactionItsNamesAndTheTypesLists) {
    // This account is also in class 100 but must not appear among the debit names, so belonging to
    // the class is not enough to be offered.
    db().execute(QStringLiteral("INSERT INTO Diger_Hs (ID, Ana_Hs, Grup_Kodu, Hesap_Kodu, Hesap_Adi, Hesap_Tur) "
                                "VALUES (60, 100, '01', '009', 'KASA DIŞI', '')"));
    cs::CashTransaction t = collection();
    t.credit = QStringLiteral("O'NEIL LTD");
    const cs::CashSaveOutcome saved = saveAsRead(db(), t);
    // Changes the stored row directly, to values the save did not write. With Vade Null the load
    // must fall back to the transaction's date, and the rate of 1.5 must come from the row.
    db().execute(QStringLiteral("UPDATE Cari_H SET Vade = NULL, Doviz_Kuru = 1.5"));
    // The blanks around the number are deliberate: a load accepts a key with spaces on either
    // side.
    const auto l = cs::loadCashTransaction(db(), QStringLiteral(" %1 ").arg(saved.entry));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->dueDate, day());
    EXPECT_EQ(l->rate, 1.5);
    EXPECT_EQ(l->type, "Tahsilat");
    EXPECT_EQ(l->debit.name, std::optional<QString>(QStringLiteral("YTL KASA")));
    EXPECT_EQ(l->credit.name, std::optional<QString>(QStringLiteral("O'NEIL LTD")));
    EXPECT_TRUE(l->typeNamed);
    // Debit class 100: the cash accounts the window offers (not "KASA DIŞI");
    // credit class 120: the live cards.
    EXPECT_EQ(l->debitNames, QStringList({"YTL KASA", "USD KASA", "EURO KASA"}));
    EXPECT_EQ(l->creditNames, QStringList({"PERAKENDE SATIŞLAR", "ABC LTD", "O'NEIL LTD"}));
    EXPECT_EQ(l->creditNulls, 0);

    // A Null card title is counted, not listed.
    db().execute(QStringLiteral("INSERT INTO Hesaplar (MID1, UNVAN, Ana_Hs, Grupkod, Sil) VALUES ('0009', NULL, 120, '01', 0)"));
    EXPECT_EQ(cs::loadCashTransaction(db(), QString::number(saved.entry))->creditNulls, 1);

    // A key that is unknown, not a number or empty gives an empty result, not an exception, so
    // callers have to test the result before using it.
    for (const QString& key : {QStringLiteral("999"), QStringLiteral("1 OR 1=1"), QStringLiteral("abc"), QString()})
        EXPECT_FALSE(cs::loadCashTransaction(db(), key)) << key.toStdString();
}

// Deleting only marks the header as cancelled. The money line stays in its table, and the balance
// returns to 0 because cancelled entries are not counted in it.
TEST_F(CashStore, DeleteMarksTheHeaderOnceAndAGoneNumberFails) {
    const cs::CashSaveOutcome saved = saveAsRead(db(), collection());
    EXPECT_TRUE(cs::deleteCashTransaction(db(), saved.entry));
    EXPECT_TRUE(posted(saved.entry).cancelled);
    EXPECT_EQ(testledger::balance(db(), kCustomer, core::Currency::YTL), 0);
    EXPECT_EQ(lines(), 1);
    // A snapshot of the database contents after the first delete. The second delete and the later
    // refused save are both compared with it, which catches a change in places the single checks
    // do not look at.
    const QStringList deleted = contentsOf(db());
    EXPECT_FALSE(cs::deleteCashTransaction(db(), saved.entry));   // nothing live: says so
    EXPECT_EQ(contentsOf(db()), deleted);
    // An entry already deleted returns false, while a number that never existed throws; callers
    // must handle the two differently.
    EXPECT_THROW(cs::deleteCashTransaction(db(), 999), AppError);

    // A deleted transaction still loads; saved again, it is refused and stays
    // as it was, on no account.
    const auto loaded = cs::loadCashTransaction(db(), QString::number(saved.entry));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->deleted);
    // The amount differs from the 100 stored, so a save that got through would show in the
    // snapshot comparison.
    cs::CashTransaction t = collection(QStringLiteral("55,00"));
    t.key = QString::number(saved.entry);
    t.shownAs = loaded;
    const cs::CashSaveOutcome again = saveAsRead(db(), t);
    ASSERT_TRUE(again.refusal);
    EXPECT_EQ(again.refusal->message, "Bu İşlem Silinmiş. Kayıt Yapılmadı. Lütfen Kaydı \"Yeni\" İle Yeniden Giriniz.");
    EXPECT_EQ(again.refusal->field, cs::field::Key);
    EXPECT_EQ(contentsOf(db()), deleted);
    EXPECT_EQ(testledger::balance(db(), kCustomer, core::Currency::YTL), 0);
}

// Each point lets one write on one table fail, and the save must then undo everything it did
// before that, including the number drawn. The second save's points check this with an earlier
// transaction present, which has to survive.
TEST_F(CashStore, AWriteThatFailsLeavesNoRowAndTheCounterUnmoved) {
    struct Point {
        const char* table;
        int nth;   // the write that fails: 1 the first save's, 2 the second's
    };
    for (const Point& k : {Point{"Kayit", 1}, Point{"Kayit", 2}, Point{"Cari_H", 1}, Point{"Cari_H", 2},
                           Point{"Evr", 1}, Point{"Evr", 2}}) {
        SCOPED_TRACE(std::string(k.table) + " " + std::to_string(k.nth));
        // All points run in the same database, so rows and counter are put back first. This comes
        // before FailingWrites is set up, which keeps the clearing out of its count.
        db().execute(QStringLiteral("DELETE FROM Cari_H"));
        db().execute(QStringLiteral("DELETE FROM Kayit"));
        setCounterK(1);
        // With afterTheWrite the failure comes once the write has been made, so there is a real
        // row or counter change to take back. Only inserts and updates count towards nth.
        FailingWrites failing(db(), {QString::fromLatin1(k.table)}, k.nth,
                              {.kinds = FailingWrites::Insert | FailingWrites::Update, .afterTheWrite = true});
        // For nth 2 a first save has to succeed and use up write 1. With {"Kayit", 2} it posts K1,
        // and the save below then fails on its own Kayit write.
        if (k.nth == 2) { ASSERT_FALSE(saveAsRead(db(), collection()).refusal); }
        // Taken after the optional first save: 0 headers and counter 1 for nth 1, 1 header and
        // counter 2 for nth 2.
        const int before = headers();
        const qint64 counter = counterK();
        EXPECT_THROW(saveAsRead(db(), collection()), AppError);
        EXPECT_EQ(headers(), before);
        // Compared with the header count on purpose: each saved transaction has one header and one
        // line, so both tables must hold the same number of rows.
        EXPECT_EQ(lines(), before);
        EXPECT_EQ(counterK(), counter);
    }
}

}  // namespace
}  // namespace cashtest
