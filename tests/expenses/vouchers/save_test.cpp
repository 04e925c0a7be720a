// "Kaydet", the reload from the list, "Yeni" and "Sil" as a person uses them,
// checked in Kayit, Cari_H, Masraf_H_Yd and Evr; the store's save, reload and
// delete without a window; and the mended faults.
#include "voucherwindows.h"

#include <cmath>
#include <ostream>

#include "core/clock.h"
#include "core/posting.h"
#include "expenses/vouchers/store.h"
#include "shipment/store_costs.h"
#include "support/ledger.h"
#include "support/postedentry.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace {

using core::PostingAccount;
using expenses::store::VoucherKind;

// The accounts the vouchers of these tests post to.
const PostingAccount FuelExpenses{770, "01", "001"}, InputVat{191, "01", "001"}, CashYtl{100, "01", "001"},
    CashUsd{100, "01", "002"}, CashEuro{100, "01", "003"}, AdaPetrol{320, "01", "320-01-001"};

// Amounts come back from SQLite as doubles, so they are compared with a tolerance: 100 and
// 100.0000001 count as equal, while 18 and 18.01 still differ. A NaN on either side compares
// unequal.
bool sameAmount(double a, double b) { return std::abs(a - b) < 5e-7; }

// The money line of a posting: live or cancelled, the amounts in YTL, USD and
// EURO, the currency it was entered in with its rate, and the VAT rate.
struct Money {
    // The defaults describe a live YTL line without foreign amounts or rates, so a test names only
    // what differs: {.local = 18, .vatRate = 18}. Designated initialisers have to follow the order
    // of these members, and posted() fills them by position, so a new or moved member must be
    // matched there.
    bool cancelled = false;
    double local = 0, usd = 0, euro = 0;
    QString currency = QStringLiteral("YTL");
    double rate = 0, vatRate = 0;
    // Written out instead of defaulted because the numbers need sameAmount(); the cancelled flag
    // and the currency have to match exactly.
    bool operator==(const Money& o) const {
        return cancelled == o.cancelled && sameAmount(local, o.local) && sameAmount(usd, o.usd) &&
               sameAmount(euro, o.euro) && currency == o.currency && sameAmount(rate, o.rate) &&
               sameAmount(vatRate, o.vatRate);
    }
};
// GoogleTest finds this by argument-dependent lookup when an expectation fails, so it has to stay
// in the namespace of Money. The one for Posting calls it for the money part.
void PrintTo(const Money& m, std::ostream* os) {
    *os << (m.cancelled ? "cancelled " : "live ") << m.local << " YTL, " << m.usd << " USD, " << m.euro
        << " EURO, entered in " << m.currency.toStdString() << " at " << m.rate << ", VAT rate " << m.vatRate;
}

// A voucher's posting as a test states it: the account debited and the one
// credited, the transaction and document types, the document number and the money.
struct Posting {
    // The order of the members matters: the tables of cases and posted() both fill a Posting by
    // position.
    PostingAccount debit, credit;
    int transactionType = 36;
    // The number at the front of the document type box's text: "22   Gider Faturası" is stored as
    // 22, "10   Tediye Fişi" as 10.
    int documentType = 22;
    QString document;
    Money money;
    // The defaulted comparison goes member by member and reaches the money through Money's own
    // operator, so the tolerance on amounts holds here too.
    bool operator==(const Posting&) const = default;
};
void PrintTo(const Posting& p, std::ostream* os) {
    // FuelExpenses prints as 770-01-001. Group and id go into one arg() call, so a percent sign
    // inside the group could not be taken for the next placeholder.
    const auto account = [](const PostingAccount& a) {
        return QStringLiteral("%1-%2-%3").arg(a.cls).arg(a.group, a.id).toStdString();
    };
    *os << account(p.debit) << " > " << account(p.credit) << " | " << p.transactionType << "/" << p.documentType
        << " " << p.document.toStdString() << " | ";
    PrintTo(p.money, os);
}

// Tests fill a window through fillFuel() or write through storeVoucher(), then read the result
// back with posted(), money() and voucherRow(). These read the tables and not the window, so what
// a window shows is checked separately.
class VoucherSave : public VoucherWindows {
public:
    // The fuel voucher of a person: plate, type, gross (left), optional VAT tick, supplier.
    void fillFuel(YAKITALIM* w, const QString& gross, bool vat, const QString& supplier = "GENEL GİDERLER") {
        // The texts are set directly, but the amount is typed and left so that the window handles
        // it as a clerk's entry. The tick comes last because the VAT is taken out of the gross
        // amount: 118 at 18 % becomes 100 of cost and 18 of VAT.
        w->CmbPlk->setText("34 ABC 01");
        w->CmbYkt->setText("MAZOT");
        w->TxtAlFrm->setText(supplier);
        keys::typeAndLeave(w->TxtTtr, gross, w->TxtAck);
        // False means that the tick is not touched, not that it is taken off: a window that
        // already stands ticked still saves a VAT posting.
        if (vat) {
            keys::click(w->Check2);
            keys::settle();
        }
    }
    // The entry of a number with its money line; nullopt when there is none.
    std::optional<Posting> posted(qint64 no) {
        // An entry that does not exist and an entry without a money line both give nullopt, so
        // comparing the result with an expected Posting fails instead of matching on zeros.
        const std::optional<testposted::PostedEntry> e = testposted::postedEntry(c(), no);
        if (!e || !e->moneyLine) return std::nullopt;
        return Posting{e->debit,
                       e->credit,
                       e->transactionType,
                       e->documentType,
                       e->documentNumber,
                       {e->cancelled, e->local, e->usd, e->euro, e->currency, e->rate, e->vatRate}};
    }
    // For checks where only the amounts matter; the accounts, types and document number are left
    // out of the comparison.
    std::optional<Money> money(qint64 no) {
        const std::optional<Posting> p = posted(no);
        return p ? std::optional(p->money) : std::nullopt;
    }
    // A save with VAT writes the expense first and the VAT next, so straight after it this is the
    // VAT's number and the expense has the one before. Without VAT it is the expense itself. An
    // empty table gives 0.
    qint64 lastEntry() { return c().scalar("SELECT MAX(Kayit_No) FROM Kayit").toLongLong(); }
    // The number the next drawn document will carry, so it has to be read before the save: with 7
    // here the voucher becomes K7 and the series then stands at 8.
    QString kSeries() { return c().scalar("SELECT Evr_No FROM Evr WHERE On_Taki = 'K'").toString(); }
    QString voucherRow(qint64 no) {
        // Tests cut this row at the bars by position: 0 is Sefer_No, 2 and 3 are Km and Miktar, 7
        // to 9 are Arac_No, Yer1 and Yer2, and 10 is Kdv_Kayit_No. A column put in between would
        // shift those cuts.
        const QStringList r = rowsOf("SELECT Sefer_No, Evrak_No, Km, Miktar, Alinan_Firma, Aciklama, Masraf_Kod, Arac_No, "
                                     "Yer1, Yer2, Kdv_Kayit_No FROM Masraf_H_Yd WHERE Kayit_No = ?",
                                     {no});
        return r.isEmpty() ? QString("(none)") : r.first();
    }
    // A voucher straight through the store (for the lists and reload tests).
    expenses::store::SaveOutcome storeVoucher(VoucherKind kind, const QString& gross, const QString& vat,
                                              const QString& rate, const QString& currency = "YTL",
                                              const QString& doc = {}) {
        // No window takes part, so no tick or rounding of a form is involved: gross, VAT and rate
        // are passed as the texts given. The outcome carries a refusal, or the numbers of the
        // expense and of its VAT, if there is one.
        return expenses::store::saveExpenseVoucher(core::companyDb(), voucher(kind, gross, vat, rate, currency, doc));
    }
};

TEST_F(VoucherSave, AFuelVoucherWithVatPostsTheExpenseTheRowAndTheVat) {
    auto* w = open<YAKITALIM>();
    ASSERT_NE(w, nullptr);
    const QString before = kSeries();
    fillFuel(w, "118", true);
    // The shipment the voucher names must exist: a load line with its live revenue header.
    core::Posting revenue;
    // This entry is posted before the save, so the voucher's two numbers are still the last ones
    // in Kayit.
    revenue.date = QDate(2009, 3, 10);
    revenue.debit = {100, "01", "001"};
    revenue.credit = {600, "01", "001"};
    revenue.transactionType = 36;
    revenue.amountLocal = 1;
    // The number returned ties the shipment line to its revenue entry; the shipment is found under
    // 57, the number typed into the window below.
    const qint64 line = core::post(c(), revenue, core::Kind::MoneyLine);
    c().execute("INSERT INTO Sefer_H_Yd (Kayit_No, Sefer_No) VALUES (?, 57)", {line});
    w->SfrNo->setText("57");
    w->TxtKm->setText("1250");
    w->TxtLt->setText("40");
    // The blanks around the text check that the fuel window trims its description: the row read
    // back holds "depo". The vehicle window keeps such blanks, as its own test shows.
    w->TxtAck->setText("  depo  ");
    w->CmbYer1->setText("TÜRKİYE");
    w->CmbYer2->setText("İSTANBUL");
    messages.clear();
    save(w);
    EXPECT_EQ(messages.texts(), QStringList({"Kayıt İşlemi Tamamlandı"}));
    const qint64 vat = lastEntry(), expense = vat - 1;
    const QString doc = "K" + before;
    // 118 gross at 18 % is split into 100 here and 18 on the VAT entry. Both credit YTL cash
    // because the supplier left in the box is "GENEL GİDERLER" and not a supplier's card.
    EXPECT_EQ(posted(expense), (Posting{FuelExpenses, CashYtl, 36, 22, doc, {.local = 100}}));
    EXPECT_EQ(posted(vat), (Posting{InputVat, CashYtl, 36, 22, doc, {.local = 18, .vatRate = 18}}));
    // The last column links the expense to its VAT entry; a reload and a later rewrite find the
    // VAT through it.
    EXPECT_EQ(voucherRow(expense), QString("57|%1|1250|40|GENEL GİDERLER|depo|1|1|TÜRKİYE|İSTANBUL|%2").arg(doc).arg(vat));
    EXPECT_EQ(kSeries().toInt(), before.toInt() + 1);
    // With both numbers gone, the next "Kaydet" makes a new voucher instead of rewriting this one.
    EXPECT_TRUE(w->KytNo->text().isEmpty());
    EXPECT_TRUE(w->TxtKdvKyt->text().isEmpty());
    // The plate stays, and its list shows the voucher just saved.
    EXPECT_EQ(w->GRID1->Rows(), 2);
    EXPECT_EQ(w->GRID1->TextMatrix(1, 0), doc);
}

// "Kaydet" starts a new voucher: the window keeps nothing of the one saved, so
// the save reads none of its rows back for a basis (the voucher clicked in the
// list again is read with its own).
TEST_F(VoucherSave, KaydetReadsNoBasisTheWindowWouldDiscard) {
    auto* w = open<YAKITALIM>();
    ASSERT_NE(w, nullptr);
    fillFuel(w, "118", true);
    messages.clear();
    // Every read of a basis (a group's rows, a record's row) names the key's index so.
    const QVariant handle = c().sql().driver()->handle();
    // Qt hands out the driver's handle as a QVariant holding a sqlite3*, so data() points at that
    // pointer and has to be dereferenced once. The trace hears only this connection, so it must be
    // the one the window saves through.
    sqlite3* h = *static_cast<sqlite3* const*>(handle.data());
    int basisReads = 0;
    // SQLite takes a plain function pointer, so the lambda captures nothing and the counter
    // travels as the context argument. The event fires as a statement starts to run, and the alias
    // in its SQL marks a basis read; if that alias changes in the store, it has to change here
    // too.
    sqlite3_trace_v2(h, SQLITE_TRACE_STMT, [](unsigned, void* count, void* stmt, void*) {
        if (QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))).contains(" AS basis_index")) ++*static_cast<int*>(count);
        return 0;
    }, &basisReads);
    save(w);
    // The trace is taken off before the first assertion can leave the test: the callback writes to
    // basisReads through a pointer, and a statement run later would write to a variable that is
    // gone.
    sqlite3_trace_v2(h, 0, nullptr, nullptr);
    // A refused save would read no basis either, so the count of 0 means something only once the
    // save is known to have gone through.
    ASSERT_EQ(messages.texts(), QStringList({"Kayıt İşlemi Tamamlandı"}));
    EXPECT_EQ(basisReads, 0);
    EXPECT_TRUE(w->KytNo->text().isEmpty());
}

TEST_F(VoucherSave, CurrenciesSuppliersNumbersAndTypes) {
    // The expected postings are written before the document number is known, so they carry "DOC",
    // which the loop replaces with the number stored. seriesMoves tells whether that number was
    // drawn from the K series or typed.
    struct Case {
        const char* name;
        std::function<void(YAKITALIM*)> fill;
        Posting expense;                 // the document number as DOC
        std::optional<Posting> vat;      // nullopt: none
        bool seriesMoves;
    };
    // In the foreign cases the rate and currency are set before the amount, which is then an
    // amount in that currency. 118 USD splits into 100 and 18 USD, stored at 1,5 as 150 and 27
    // YTL; 59 EURO splits into 50 and 9, stored at 2 as 100 and 18 YTL. The cash account credited
    // follows the currency.
    const QList<Case> cases = {
        {"USD at 1,5, cash in USD",
         [this](YAKITALIM* w) { w->TxtDvz1Kur->setText("1,5"); w->CmbPrBrm->setText("USD"); fillFuel(w, "118", true); },
         {FuelExpenses, CashUsd, 36, 22, "DOC", {.local = 150, .usd = 100, .currency = "USD", .rate = 1.5}},
         Posting{InputVat, CashUsd, 36, 22, "DOC", {.local = 27, .usd = 18, .currency = "USD", .rate = 1.5, .vatRate = 18}},
         true},
        {"EURO at 2, cash in EURO",
         [this](YAKITALIM* w) { w->TxtDvz2Kur->setText("2"); w->CmbPrBrm->setText("EURO"); fillFuel(w, "59", true); },
         {FuelExpenses, CashEuro, 36, 22, "DOC", {.local = 100, .euro = 50, .currency = "EURO", .rate = 2}},
         Posting{InputVat, CashEuro, 36, 22, "DOC", {.local = 18, .euro = 9, .currency = "EURO", .rate = 2, .vatRate = 18}},
         true},
        // The fuel window's rate box opens at 18: with the tick untouched and no VAT, no VAT is posted
        // (a VAT of 0 at 18 % used to be).
        {"a supplier card credited, a typed number used",
         [this](YAKITALIM* w) { fillFuel(w, "50", false, "ADA PETROL"); w->TxtEvr->setText("FT-9"); },
         {FuelExpenses, AdaPetrol, 36, 22, "FT-9", {.local = 50}}, std::nullopt, false},
        {"an empty supplier pays cash; another document type; the rate 0",
         [this](YAKITALIM* w) {
             // The empty name is passed explicitly because fillFuel() would otherwise put "GENEL
             // GİDERLER" in the box; both end on the same cash account.
             fillFuel(w, "50", false, "");
             w->CmbEvrTur->setText("10   Tediye Fişi");
             w->CmbKdv->setText("0");
         },
         {FuelExpenses, CashYtl, 36, 10, "DOC", {.local = 50}}, std::nullopt, true},
        // (A ticked VAT of 0 at 18 % is refused: VoucherDoor.)
        {"a negative rate posts no VAT",
         [this](YAKITALIM* w) { fillFuel(w, "50", true); w->CmbKdv->setText("-5"); w->TxtKdvTtr->setText("0"); },
         {FuelExpenses, CashYtl, 36, 22, "DOC", {.local = 50}}, std::nullopt, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case gets a fresh window, because a currency, tick or rate left by the case before
        // would change what is posted.
        closeAll();
        keys::settle();
        auto* w = open<YAKITALIM>();
        ASSERT_NE(w, nullptr);
        // Both marks are taken before the fill and the save, since the checks count from them: the
        // expense must be last + 1 and the VAT, if there is one, last + 2.
        const qint64 last = lastEntry();
        const int series = kSeries().toInt();
        k.fill(w);
        messages.clear();
        save(w);
        EXPECT_EQ(messages.texts().value(0), "Kayıt İşlemi Tamamlandı");
        const QString doc = rowsOf("SELECT Evrak_No FROM Kayit WHERE Kayit_No = ?", {last + 1}).value(0);
        // A typed number such as FT-9 is stored as typed and uses up no number of the series.
        EXPECT_EQ(doc.startsWith("K"), k.seriesMoves);
        EXPECT_EQ(kSeries().toInt(), k.seriesMoves ? series + 1 : series);
        // The posting is taken by value, so the table of cases keeps its "DOC".
        const auto withDocument = [&](Posting p) {
            p.document.replace("DOC", doc);
            return p;
        };
        EXPECT_EQ(posted(last + 1), withDocument(k.expense));
        // Besides finding the VAT, this shows that no further entry was written: without VAT the
        // expense has to be the last one.
        EXPECT_EQ(lastEntry(), k.vat ? last + 2 : last + 1);
        if (k.vat) { EXPECT_EQ(posted(last + 2), withDocument(*k.vat)); }
        // The voucher's row must agree with the entries: it holds the VAT's number, or 0 when none
        // was posted.
        EXPECT_EQ(rowsOf("SELECT Kdv_Kayit_No FROM Masraf_H_Yd WHERE Kayit_No = ?", {last + 1}).value(0),
                  k.vat ? QString::number(last + 2) : "0");
    }
}

TEST_F(VoucherSave, TheRowsEachWindowWrites) {
    auto* a = open<ARACGIDER>();
    ASSERT_NE(a, nullptr);
    a->CmbPlk->setText("34 ABC 01");
    a->CmbYkt->setText("LASTİK");
    a->CmbAlFrm->setText("BORA SERVİS");
    a->TxtAck->setText(" lastik ");
    a->CmbYer1->setText("TÜRKİYE");
    // The tick is left alone, so the whole 100 is the expense.
    keys::typeAndLeave(a->TxtTtr, "100", a->TxtAck);
    messages.clear();
    save(a);
    EXPECT_EQ(messages.texts(), QStringList({"Kayıt İşlemi Tamamlandı"}));
    const qint64 vehicleExpense = c().scalar("SELECT Kayit_No FROM Masraf_H_Yd WHERE Masraf_Kod = 3").toLongLong();
    // Fields 0 to 9 leave out the VAT key at the end. The description keeps its blanks here, and
    // the bar that closes the expected text stands before an empty second place.
    EXPECT_EQ(voucherRow(vehicleExpense).section('|', 0, 9), QString("0|%1|0|0|BORA SERVİS| lastik |3|1|TÜRKİYE|")
                                           .arg(rowsOf("SELECT Evrak_No FROM Kayit WHERE Kayit_No = ?", {vehicleExpense}).value(0)));
    EXPECT_EQ(a->CmbPlk->text(), "34 ABC 01");   // the next voucher is often the same vehicle's
    closeAll();

    // The other window: VAT by its tick, no vehicle, no places.
    auto* g = open<GENELGIDER>();
    ASSERT_NE(g, nullptr);
    g->CmbYkt->setText("HARCIRAH");
    keys::typeAndLeave(g->TxtTtr, "118", g->TxtAck);
    keys::click(g->Check2);
    keys::settle();
    messages.clear();
    save(g);
    EXPECT_EQ(messages.texts(), QStringList({"Kayıt İşlemi Tamamlandı"}));
    const qint64 vat = lastEntry();
    const std::optional<Posting> vatPosting = posted(vat);
    ASSERT_TRUE(vatPosting);
    EXPECT_EQ(vatPosting->debit, InputVat);
    // The cancelled flag is copied from the posting itself, so this line compares the amounts,
    // currency and rates and says nothing about the flag.
    EXPECT_EQ(vatPosting->money, (Money{.cancelled = vatPosting->money.cancelled, .local = 18, .vatRate = 18}));
    // The three cuts are joined without a bar: "0" for the shipment, "0|0" for Km and Miktar and
    // "0||" for no vehicle and two empty places give "00|00||".
    EXPECT_EQ(voucherRow(vat - 1).section('|', 0, 0) + voucherRow(vat - 1).section('|', 2, 3) + voucherRow(vat - 1).section('|', 7, 9),
              "00|00||") << voucherRow(vat - 1).toStdString();
    EXPECT_EQ(g->GRID1->TextMatrix(1, 1), "HARCIRAH") << "the other list shows its range again";
}

TEST_F(VoucherSave, RequiredFieldsAndTheCurrencyAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        int window;
        std::function<void(expenses::ExpenseVoucherForm*)> fill;
        QString message;
    };
    // Fills what a save needs, so that each case can spoil one box and its message can come from
    // that box alone. CmbPlk is null in the window without a vehicle, and the first type of the
    // list is taken because the lists differ by window.
    const auto full = [this](expenses::ExpenseVoucherForm* w) {
        if (w->CmbPlk) w->CmbPlk->setText("34 ABC 01");
        w->CmbYkt->setText(items(w->CmbYkt).value(0));
        keys::typeAndLeave(w->TxtTtr, "10", w->TxtAck);
    };
    // Blanks alone count as empty in the vehicle window's plate and type boxes. The last case has
    // all its fields filled but names "TL", which is refused as a currency.
    const QList<Case> cases = {
        {0, [&](auto* w) { full(w); w->CmbPlk->setText(""); }, "Lütfen Araç Seçimini Yapınız"},
        {0, [&](auto* w) { full(w); w->CmbYkt->setText(""); }, "Lütfen Yakıt Seçimini Yapınız"},
        {0, [&](auto* w) { full(w); w->TxtTtr->setText(""); }, "Lütfen Tutar Girişi Yapınız"},
        {1, [&](auto* w) { full(w); w->CmbPlk->setText("  "); }, "Lütfen Araç Seçimini Yapınız"},
        {1, [&](auto* w) { full(w); w->CmbYkt->setText(" "); }, "Lütfen Yapılan İşlemi Giriniz"},
        {1, [&](auto* w) { full(w); w->TxtTtr->setText(""); }, "Lütfen Tutarı Giriniz"},
        {2, [&](auto* w) { full(w); w->CmbYkt->setText(""); }, "Lütfen Masraf Türünü Giriniz"},
        {2, [&](auto* w) { full(w); w->TxtTtr->setText(""); }, "Lütfen Tutarı Giriniz"},
        {0, [&](auto* w) { full(w); w->CmbPrBrm->setText("TL"); }, "Lütfen Geçerli Değer Giriniz."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message.toStdString());
        closeAll();
        keys::settle();
        // The open calls return different pointer types, and a conditional expression needs one in
        // common, hence the casts to the base form.
        expenses::ExpenseVoucherForm* w = k.window == 0   ? static_cast<expenses::ExpenseVoucherForm*>(open<YAKITALIM>())
                                          : k.window == 1 ? static_cast<expenses::ExpenseVoucherForm*>(open<ARACGIDER>())
                                                          : open<GENELGIDER>();
        ASSERT_NE(w, nullptr);
        k.fill(w);
        // Read after the fill, so the comparison below covers the save alone.
        const QString series = kSeries();
        messages.clear();
        save(w);
        EXPECT_EQ(messages.texts(), QStringList({k.message}));
        // This counts the whole table, so it holds only while no case and no setup step leaves an
        // entry behind.
        EXPECT_EQ(countOf("SELECT COUNT(*) FROM Kayit"), 0);
        EXPECT_EQ(kSeries(), series);
        EXPECT_TRUE(w->TxtEvr->text().isEmpty()) << "no number drawn";
    }
}

TEST_F(VoucherSave, AReloadedVoucherIsRewrittenInPlace) {
    auto* w = open<YAKITALIM>();
    ASSERT_NE(w, nullptr);
    fillFuel(w, "118", true);
    save(w);
    const qint64 vat = lastEntry(), expense = vat - 1;
    // Picked from the list of its vehicle.
    w->CmbPlk->setText("34 ABC 01");
    // The list is read again when the start of its range changes. The later reloads in this test
    // therefore use the 2nd and the 3rd of January: setting the same day again would be no change.
    w->DtBas->setValue(QDate(2000, 1, 1));
    keys::settle();
    VoucherWindows::clickRow(w->GRID1, 1);
    // Both numbers have to come back into the window, as they make the next save rewrite these
    // entries instead of adding new ones.
    EXPECT_EQ(w->KytNo->text(), QString::number(expense));
    EXPECT_EQ(w->TxtKdvKyt->text(), QString::number(vat));
    // The window shows the gross again, put together from the stored 100 and 18.
    EXPECT_EQ(w->TxtTtr->text(), "118,00");
    EXPECT_EQ(w->TxtKdvTtr->text(), "18,00");
    EXPECT_EQ(w->CmbKdv->text(), "18,00");
    EXPECT_EQ(w->Check2->value(), 1);
    EXPECT_EQ(w->CmbYkt->text(), "MAZOT");
    EXPECT_EQ(w->CmbEvrTur->text(), "22   Gider Faturası");
    // Saved again with another amount: same numbers, VAT rewritten.
    const QString series = kSeries();
    keys::typeAndLeave(w->TxtTtr, "236", w->TxtAck);
    save(w);
    // 236 is split into 200 and 36 on the same two entries, so the highest number does not move
    // and no new document number is drawn.
    EXPECT_EQ(lastEntry(), vat);
    EXPECT_EQ(money(expense), (Money{.local = 200}));
    EXPECT_EQ(money(vat), (Money{.local = 36, .vatRate = 18}));
    EXPECT_EQ(kSeries(), series);
    // Reloaded and saved with the rate 0: the VAT posting cancelled, its line kept, the key 0.
    w->CmbPlk->setText("34 ABC 01");
    w->DtBas->setValue(QDate(2000, 1, 2));
    keys::settle();
    VoucherWindows::clickRow(w->GRID1, 1);
    w->CmbKdv->setEnabled(true);
    w->CmbKdv->setText("0");
    w->TxtKdvTtr->setText("0");
    save(w);
    // The VAT entry is cancelled by its flag and keeps its money line, while the voucher's link to
    // it becomes 0. The expense then takes the whole 236.
    EXPECT_EQ(rowsOf("SELECT Sil FROM Kayit WHERE Kayit_No = ?", {vat}), QStringList({"1"}));
    EXPECT_EQ(countOf("SELECT COUNT(*) FROM Cari_H WHERE Kayit_No = ?", {vat}), 1);
    EXPECT_EQ(rowsOf("SELECT Kdv_Kayit_No FROM Masraf_H_Yd WHERE Kayit_No = ?", {expense}), QStringList({"0"}));
    EXPECT_EQ(money(expense), (Money{.local = 236}));
    // Reloaded without VAT: unticked, zeros, no key; saved with a rate: a new VAT posting.
    w->CmbPlk->setText("34 ABC 01");
    w->DtBas->setValue(QDate(2000, 1, 3));
    keys::settle();
    VoucherWindows::clickRow(w->GRID1, 1);
    EXPECT_EQ(w->Check2->value(), 0);
    EXPECT_EQ(w->TxtKdvKyt->text(), "");
    EXPECT_EQ(w->TxtKdvTtr->text(), "0,00");
    EXPECT_EQ(w->CmbKdv->text(), "0,00");
    // The tick works the VAT out of the 236 shown, which gives 36 at 18 % again.
    keys::click(w->Check2);
    keys::settle();
    save(w);
    // The cancelled VAT entry is not revived: the voucher's row held 0 for it, so the VAT gets the
    // next free number.
    EXPECT_EQ(lastEntry(), vat + 1);
    EXPECT_EQ(money(vat + 1), (Money{.local = 36, .vatRate = 18}));
    EXPECT_EQ(rowsOf("SELECT Kdv_Kayit_No FROM Masraf_H_Yd WHERE Kayit_No = ?", {expense}), QStringList({QString::number(vat + 1)}));
}

TEST_F(VoucherSave, YeniAfterAReloadStartsANewVoucherAndLeavesTheOldVat) {
    ASSERT_NE(open<YAKITALIM>(), nullptr);
    auto* w = ui::forms().find<YAKITALIM>();
    fillFuel(w, "118", true);
    save(w);
    const qint64 oldVat = lastEntry();
    // The whole entry is kept as text, so a change to any part of it that the text shows would
    // fail the comparison after the second save.
    const std::string oldLine = testledger::entryText(c(), oldVat);
    w->CmbPlk->setText("34 ABC 01");
    w->DtBas->setValue(QDate(2000, 1, 1));
    keys::settle();
    VoucherWindows::clickRow(w->GRID1, 1);
    keys::click(w->BtnYeni);
    keys::settle();
    // If these numbers outlived "Yeni", the save below would overwrite the old voucher.
    EXPECT_TRUE(w->KytNo->text().isEmpty());
    EXPECT_TRUE(w->TxtKdvKyt->text().isEmpty());
    fillFuel(w, "59", false);   // the tick and rate were kept by the clear
    save(w);
    EXPECT_EQ(testledger::entryText(c(), oldVat), oldLine);
    // The new expense and its VAT take the next two numbers. There is a VAT entry although
    // fillFuel() was told not to tick, because the reloaded voucher's tick is still on.
    EXPECT_EQ(lastEntry(), oldVat + 2);
}

TEST_F(VoucherSave, ReloadShowsForeignVatWithTwoDecimalsAndIgnoresTheHeaderAndTheEmptyRow) {
    // The setting is put to 0 so that the two decimals in the amounts checked below cannot come
    // from it.
    c().execute("UPDATE PARATANIM SET DVZ1TUTARKURUS = 0");
    logIn({.user = "002", .rights = {{"YAKITALIM", 1, 1}}});
    ASSERT_FALSE(storeVoucher(VoucherKind::Fuel, "1180", "180", "18", "USD").refusal);
    auto* w = open<YAKITALIM>();
    ASSERT_NE(w, nullptr);
    // An empty list: clicks open nothing.
    w->DtBas->setValue(QDate(2009, 3, 1));
    // No plate is chosen yet, so the list holds its header alone and the click on row 1 meets no
    // voucher.
    w->DtBit->setValue(QDate(2009, 3, 31));
    keys::settle();
    VoucherWindows::clickRow(w->GRID1, 1);
    EXPECT_TRUE(w->KytNo->text().isEmpty());
    w->CmbPlk->setText("34 ABC 01");
    // Moving the start by one day makes the list read again, now for the plate just set.
    w->DtBas->setValue(QDate(2009, 3, 2));
    keys::settle();
    VoucherWindows::clickRow(w->GRID1, 0);
    EXPECT_TRUE(w->KytNo->text().isEmpty()) << "the header row";
    VoucherWindows::clickRow(w->GRID1, 1);
    EXPECT_FALSE(w->KytNo->text().isEmpty());
    EXPECT_EQ(w->CmbPrBrm->text(), "USD");
    EXPECT_EQ(w->TxtTtr->text(), "1.180,00");
    EXPECT_EQ(w->TxtKdvTtr->text(), "180,00");
    // The rate is the one stored with the voucher, shown with four decimals where the amounts have
    // two.
    EXPECT_EQ(w->TxtDvz1Kur->text(), "1,5000");
}

TEST_F(VoucherSave, TheVehicleWindowUnticksAZeroVatButKeepsItsKey) {
    logIn({.user = "002", .rights = {{"ARACGIDER", 1, 1}}});
    // A VAT posting of 0 at 18 % as an earlier build stored it.
    const auto out = storeVoucher(VoucherKind::Vehicle, "100", "15,25", "18");
    ASSERT_FALSE(out.refusal);
    ASSERT_TRUE(out.vatEntry);
    c().execute("UPDATE Cari_H SET Tutar_Ytl = 0 WHERE Kayit_No = ?", {*out.vatEntry});
    c().execute("UPDATE Cari_H SET Tutar_Ytl = 100 WHERE Kayit_No = ?", {out.entry});
    auto* w = open<ARACGIDER>();
    ASSERT_NE(w, nullptr);
    w->DtBas->setValue(QDate(2009, 3, 1));
    w->DtBit->setValue(QDate(2009, 3, 31));
    keys::typeAndLeave(w->CmbPlk, "34 ABC 01", w->TxtAck);
    VoucherWindows::clickRow(w->GRID1, 1);
    EXPECT_EQ(w->KytNo->text(), QString::number(out.entry));
    // The tick follows the amount and the key follows the link: the VAT entry still belongs to the
    // voucher even though it holds 0.
    EXPECT_EQ(w->TxtKdvKyt->text(), QString::number(*out.vatEntry));
    EXPECT_EQ(w->Check2->value(), 0);
    // This window writes a plain "0" here, where the fuel window shows "0,00" for a voucher
    // without VAT.
    EXPECT_EQ(w->CmbKdv->text(), "0");
}

TEST_F(VoucherSave, ClearAndDeletePerWindow) {
    // Fuel: the clear keeps document type, dates, currency, tick, rate and places; the VAT amount
    // goes with the amount.
    auto* y = open<YAKITALIM>();
    ASSERT_NE(y, nullptr);
    fillFuel(y, "118", true);
    y->CmbEvrTur->setText("22   Gider Faturası");
    y->CmbYer1->setText("TÜRKİYE");
    y->SfrNo->setText("5");
    // The answer has to be waiting before the click, since the question comes up while "Yeni" is
    // being handled.
    messages.answer(ui::Answer::Yes);   // the typed amount is dropped
    keys::click(y->BtnYeni);
    keys::settle();
    EXPECT_EQ(QStringList({y->CmbPlk->text(), y->TxtAlFrm->text(), y->CmbYkt->text(), y->SfrNo->text(), y->TxtTtr->text()}),
              QStringList({"", "", "", "", ""}));
    EXPECT_EQ(y->CmbEvrTur->text(), "22   Gider Faturası");
    // Emptied here, whereas the vehicle window below puts "0,00" in the same box.
    EXPECT_EQ(y->TxtKdvTtr->text(), "");
    EXPECT_EQ(y->CmbYer1->text(), "TÜRKİYE");
    EXPECT_EQ(y->Check2->value(), 1);
    closeAll();

    // Vehicle: also the type and the vehicle data; the VAT amount zero in the currency's pattern.
    auto* a = open<ARACGIDER>();
    ASSERT_NE(a, nullptr);
    a->CmbEvrTur->setText("22   Gider Faturası");
    a->TxtMrk->setText("X");
    a->TxtKdvTtr->setText("5");
    a->CmbAlFrm->setText("ADA PETROL");
    keys::click(a->BtnYeni);
    keys::settle();
    EXPECT_EQ(QStringList({a->CmbEvrTur->text(), a->TxtMrk->text(), a->CmbAlFrm->text(), a->TxtKdvTtr->text()}),
              QStringList({"", "", "", "0,00"}));
    closeAll();

    // Other: the supplier is kept.
    auto* g = open<GENELGIDER>();
    ASSERT_NE(g, nullptr);
    // The fuel and vehicle windows empty their supplier on "Yeni"; this one is the exception.
    g->CmbAlFrm->setText("ADA PETROL");
    g->TxtAck->setText("x");
    keys::click(g->BtnYeni);
    keys::settle();
    EXPECT_EQ(g->CmbAlFrm->text(), "ADA PETROL");
    EXPECT_EQ(g->TxtAck->text(), "");
}

TEST_F(VoucherSave, DeletingAVoucher) {
    // rowsRemoved means that the expense disappears from all three tables; otherwise its rows stay
    // and its header is marked with Sil = 1. fieldsKept tells whether the amount still stands in
    // the window after the delete.
    struct Case {
        int window;
        QString done;
        bool rowsRemoved;
        bool fieldsKept;
    };
    const QList<Case> cases = {{0, "Silme İşlemi Tamamlandı.", true, true},
                               {1, "İşlem Tamamlandı.", false, false},
                               {2, "İşlem Tamamlandı.", true, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.window);
        closeAll();
        keys::settle();
        // The window number is cast straight to the kind, so the kinds have to keep the order
        // fuel, vehicle, other from 0.
        const VoucherKind kind = VoucherKind(k.window);
        const QString code = k.window == 0 ? "YAKITALIM" : k.window == 1 ? "ARACGIDER" : "GENELGIDER";
        logIn({.user = "002", .rights = {{code, 1, 1}}});
        const auto out = storeVoucher(kind, "118", "18", "18");
        ASSERT_FALSE(out.refusal);
        // Opened on June's list, so that setting March's range below reads it on every day.
        expenses::ExpenseVoucherForm* w = [&]() -> expenses::ExpenseVoucherForm* {
            // The clock is held only until the lambda returns, so the window opens on June while
            // the steps after it run at the usual time.
            core::ClockAt opening(QDate(2027, 6, 15));
            if (k.window == 0) return open<YAKITALIM>();
            if (k.window == 1) return open<ARACGIDER>();
            return open<GENELGIDER>();
        }();
        ASSERT_NE(w, nullptr);
        // "Sil" with nothing loaded asks first, then says there is nothing.
        messages.clear();
        messages.answer(ui::Answer::Yes);
        keys::click(w->BtnSil);
        keys::settle();
        // The question comes even with no voucher loaded; the check for one follows the Yes.
        EXPECT_EQ(messages.texts(), QStringList({"Seçilen Kayıt Silinecektir. Devam Edilsin mi?", "Kayıt Bulunamadı"}));
        messages.clear();
        if (w->CmbPlk) w->CmbPlk->setText("34 ABC 01");
        w->DtBas->setValue(QDate(2009, 3, 1));
        w->DtBit->setValue(QDate(2009, 3, 31));
        keys::settle();
        messages.clear();
        VoucherWindows::clickRow(w->GRID1, 1);
        ASSERT_EQ(w->KytNo->text(), QString::number(out.entry));
        // No changes nothing.
        messages.answer(ui::Answer::No);
        keys::click(w->BtnSil);
        keys::settle();
        // The expense and its VAT are both still live after the No.
        EXPECT_EQ(countOf("SELECT COUNT(*) FROM Kayit WHERE Sil = 0"), 2);
        EXPECT_EQ(w->KytNo->text(), QString::number(out.entry));
        messages.clear();
        messages.answer(ui::Answer::Yes);
        keys::click(w->BtnSil);
        keys::settle();
        // Message 0 is the question, so the result of the delete is message 1.
        EXPECT_EQ(messages.texts().value(1), k.done);
        EXPECT_EQ(countOf("SELECT COUNT(*) FROM Masraf_H_Yd WHERE Kayit_No = ?", {out.entry}), k.rowsRemoved ? 0 : 1);
        EXPECT_EQ(countOf("SELECT COUNT(*) FROM Cari_H WHERE Kayit_No = ?", {out.entry}), k.rowsRemoved ? 0 : 1);
        EXPECT_EQ(rowsOf("SELECT Sil FROM Kayit WHERE Kayit_No = ?", {out.entry}), k.rowsRemoved ? QStringList() : QStringList({"1"}));
        // In all three windows the VAT entry is only cancelled, even where the rows of its expense
        // are removed.
        EXPECT_EQ(rowsOf("SELECT Sil FROM Kayit WHERE Kayit_No = ?", {*out.vatEntry}), QStringList({"1"}));
        EXPECT_TRUE(w->KytNo->text().isEmpty());
        EXPECT_EQ(w->TxtTtr->text().isEmpty(), !k.fieldsKept);
        if (k.window == 1) { EXPECT_EQ(keys::focused(), w->CmbPlk); }   // "Yeni" leaves the clerk in the plate
        // The checks above count live entries over the whole of Kayit, so what this case left,
        // such as the cancelled VAT entry, is cleared before the next one.
        c().execute("DELETE FROM Masraf_H_Yd");
        c().execute("DELETE FROM Cari_H");
        c().execute("DELETE FROM Kayit");
    }
}

}  // namespace
