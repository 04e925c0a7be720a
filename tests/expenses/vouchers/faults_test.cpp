// The mended faults of the voucher save, reload and delete: one transaction
// that writes all or nothing (failure injection), VAT postings linked by key,
// a reload that fills nothing when it fails, a delete of a voucher gone
// meanwhile, trip expenses left to the shipment window, and the store's
// round trips without a window.
#include "voucherwindows.h"

#include "core/clock.h"
#include "core/posting.h"
#include "expenses/vouchers/store.h"
#include "shipment/store_costs.h"
#include "support/failureinjection.h"

namespace {

using expenses::store::VoucherKind;

// The lists below are of March 2009: their windows open on June's list, so
// that setting the range to March is a change, and a read, on every day.
const QDate kOpeningDay(2027, 6, 15);

class VoucherFaults : public VoucherWindows {
public:
    // A trip expense as the shipment save leaves it: its posting debits 740-01-001.
    qint64 tripExpense(const QString& doc, const QDate& day, double amount, std::optional<qint64> vatKey) {
        db::Connection& db = core::companyDb();
        core::Posting p;
        p.date = day;
        p.debit = {740, "01", "001"};
        p.credit = {100, "01", "001"};
        p.documentType = 22;
        p.documentNumber = doc;
        p.transactionType = 36;
        p.amountLocal = amount;
        const qint64 e = core::post(db, p, core::Kind::MoneyLine);
        shipment::store::Expense x;
        x.Kayit_No = e;
        x.Sefer_No = 57;
        x.tarih = day;
        x.Evrak_No = doc;
        x.Masraf_Kod = 1;
        x.Arac_No = 1;
        x.Kdv_Kayit_No = vatKey;
        shipment::store::saveExpense(db, x);
        return e;
    }
    qint64 vatPosting(const QString& doc, const QDate& day, double amount) {
        core::Posting p;
        p.date = day;
        p.debit = {191, "01", "001"};
        p.credit = {100, "01", "001"};
        p.documentType = 22;
        p.documentNumber = doc;
        p.transactionType = 36;
        p.amountLocal = amount;
        p.vat = 18;
        return core::post(core::companyDb(), p, core::Kind::MoneyLine);
    }
};

TEST_F(VoucherFaults, AFailingWriteAnywhereLeavesEveryTableAsItWas) {
    struct Case {
        const char* name;
        bool reloaded;
        QString rate;   // of the save: "18" rewrites or posts the VAT, "0" cancels it
    };
    const QList<Case> cases = {{"new voucher with VAT", false, "18"},
                               {"reloaded, VAT rewritten", true, "18"},
                               {"reloaded, VAT cancelled", true, "0"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        closeAll();
        keys::settle();
        auto* w = open<YAKITALIM>();
        ASSERT_NE(w, nullptr);
        std::optional<expenses::store::SaveOutcome> stored;
        if (k.reloaded) {
            stored = expenses::store::saveExpenseVoucher(core::companyDb(), voucher(VoucherKind::Fuel, "118", "18", "18"));
            // Picked from the list: the save rewrites only what it was read with.
            w->CmbPlk->setText("34 ABC 01");
            w->DtBas->setValue(QDate(2009, 1, 1));
            keys::settle();
            w->DtBas->setValue(QDate(2009, 3, 1));
            w->DtBit->setValue(QDate(2009, 3, 31));
            keys::settle();
            // The row of the stored voucher: the first case's voucher may list
            // in the same month (its date follows the clock's day).
            for (int row = 1; row < w->GRID1->Rows() && w->KytNo->text() != QString::number(stored->entry); ++row)
                VoucherWindows::clickRow(w->GRID1, row);
            ASSERT_EQ(w->KytNo->text(), QString::number(stored->entry));
        }
        // Saved again under another clerk: besides the lines that changed, the
        // headers take his code, a write that may fail as well.
        const QString clerk = core::session().UserCode;
        if (k.reloaded) core::session().UserCode = clerk == QLatin1String("002") ? QStringLiteral("003") : QStringLiteral("002");
        int failures = 0;
        for (int n = 1; n < 40; ++n) {
            SCOPED_TRACE(n);
            w->CmbPlk->setText("34 ABC 01");
            w->CmbYkt->setText("MAZOT");
            w->TxtTtr->setText("236");
            w->TxtKdvTtr->setText(k.rate == "0" ? "0" : "36");
            w->CmbKdv->setText(k.rate);
            w->TxtEvr->setText(k.reloaded ? stored->documentNumber : QString());
            w->KytNo->setText(k.reloaded ? QString::number(stored->entry) : QString());
            w->TxtKdvKyt->setText(k.reloaded ? QString::number(*stored->vatEntry) : QString());
            const QStringList before = ledger();
            errors.clear();
            messages.clear();
            {
                // The n-th write into the ledger, the rows or the counters fails.
                FailingWrites failing(core::companyDb(), {"Kayit", "Cari_H", "Masraf_H_Yd", "Evr"}, n);
                keys::click(w->BtnKyt);
                keys::settle();
            }
            if (messages.texts().value(0) == "Kayıt İşlemi Tamamlandı") break;   // n passed the last write
            ++failures;
            EXPECT_EQ(errors.size(), 1) << errors.join(u'|').toStdString();
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
            EXPECT_EQ(ledger(), before);
            EXPECT_EQ(w->TxtEvr->text(), k.reloaded ? stored->documentNumber : QString()) << "no number shown";
            EXPECT_EQ(w->KytNo->text(), k.reloaded ? QString::number(stored->entry) : QString()) << "keys kept";
        }
        core::session().UserCode = clerk;
        EXPECT_GE(failures, 3) << "the save writes at least the header, its line and the row";
    }
}

TEST_F(VoucherFaults, VatPostingsAreLinkedByKey) {
    logIn();
    db::Connection& db = core::companyDb();
    // Two vouchers of one number and date each keep their own VAT.
    const auto a = expenses::store::saveExpenseVoucher(db, voucher(VoucherKind::Fuel, "118", "18", "18", "YTL", "F-1"));
    const auto b = expenses::store::saveExpenseVoucher(db, voucher(VoucherKind::Fuel, "59", "9", "18", "YTL", "F-1"));
    ASSERT_TRUE(a.vatEntry && b.vatEntry);
    EXPECT_EQ(expenses::store::readExpenseVoucher(db, VoucherKind::Fuel, a.entry)->vat->entry, *a.vatEntry);
    EXPECT_EQ(expenses::store::readExpenseVoucher(db, VoucherKind::Fuel, b.entry)->vat->entry, *b.vatEntry);
    // A Null key falls back to the lookup, passing over postings another row names.
    c().execute("UPDATE Masraf_H_Yd SET Kdv_Kayit_No = NULL WHERE Kayit_No = ?", {b.entry});
    EXPECT_EQ(expenses::store::readExpenseVoucher(db, VoucherKind::Fuel, b.entry)->vat->entry, *b.vatEntry);
    // 0: none, whatever the lookup would find.
    c().execute("UPDATE Masraf_H_Yd SET Kdv_Kayit_No = 0 WHERE Kayit_No = ?", {b.entry});
    EXPECT_FALSE(expenses::store::readExpenseVoucher(db, VoucherKind::Fuel, b.entry)->vat);
    // A Null-keyed voucher and a Null-keyed trip expense of one number and date:
    // the trip's VAT named by nobody is the first found; a keyed trip expense keeps its own.
    const QDate day(2009, 3, 10);
    // The trip expense's shipment 57: a load line with its live revenue header.
    core::Posting revenue;
    revenue.date = day;
    revenue.debit = {100, "01", "001"};
    revenue.credit = {600, "01", "001"};
    revenue.transactionType = 36;
    revenue.amountLocal = 1;
    c().execute("INSERT INTO Sefer_H_Yd (Kayit_No, Sefer_No) VALUES (?, 57)",
                {core::post(db, revenue, core::Kind::MoneyLine)});
    db::Transaction t(db);
    const qint64 tripVat = vatPosting("F-2", day, 5);
    tripExpense("F-2", day, 100, tripVat);
    t.commit();
    const auto v = expenses::store::saveExpenseVoucher(db, voucher(VoucherKind::Fuel, "118", "18", "18", "YTL", "F-2"));
    c().execute("UPDATE Masraf_H_Yd SET Kdv_Kayit_No = NULL WHERE Kayit_No = ?", {v.entry});
    EXPECT_EQ(expenses::store::readExpenseVoucher(db, VoucherKind::Fuel, v.entry)->vat->entry, *v.vatEntry)
        << "the trip expense's VAT is named by its row and passed over";
}

TEST_F(VoucherFaults, AFailingReloadFillsNothing) {
    auto* w = open<YAKITALIM>();
    ASSERT_NE(w, nullptr);
    const auto out = expenses::store::saveExpenseVoucher(core::companyDb(), voucher(VoucherKind::Fuel, "118", "18", "18"));
    ASSERT_TRUE(out.vatEntry);
    // All VAT, as a save no longer takes it but older rows may hold: no net,
    // the rate cannot be worked back.
    c().execute("UPDATE Cari_H SET Tutar_Ytl = 0 WHERE Kayit_No = ?", {out.entry});
    w->TxtAck->setText("önceki");
    w->CmbPlk->setText("34 ABC 01");
    w->DtBas->setValue(QDate(2009, 3, 1));
    w->DtBit->setValue(QDate(2009, 3, 31));
    keys::settle();
    messages.clear();
    VoucherWindows::clickRow(w->GRID1, 1);
    EXPECT_EQ(reportedNumbers(), QList<int>({11}));
    EXPECT_EQ(w->TxtAck->text(), "önceki");
    EXPECT_TRUE(w->KytNo->text().isEmpty());
    EXPECT_TRUE(w->TxtKdvKyt->text().isEmpty());
}

TEST_F(VoucherFaults, DeletingAVoucherGoneMeanwhileSaysSo) {
    auto* w = [&] {
        core::ClockAt opening(kOpeningDay);
        return open<GENELGIDER>();
    }();
    ASSERT_NE(w, nullptr);
    const auto out = expenses::store::saveExpenseVoucher(core::companyDb(), voucher(VoucherKind::Other, "118", "18", "18"));
    w->DtBas->setValue(QDate(2009, 3, 1));
    w->DtBit->setValue(QDate(2009, 3, 31));
    keys::settle();
    VoucherWindows::clickRow(w->GRID1, 1);
    ASSERT_EQ(w->KytNo->text(), QString::number(out.entry));
    // Another workstation removes it.
    ASSERT_TRUE(expenses::store::deleteExpenseVoucher(c(), VoucherKind::Other, out.entry, out.vatEntry));
    messages.clear();
    messages.answer(ui::Answer::Yes);
    keys::click(w->BtnSil);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({"Seçilen Kayıt Silinecektir. Devam Edilsin mi?", "Kayıt Bulunamadı"}));
}

TEST_F(VoucherFaults, TripExpensesAreLeftToTheShipmentWindow) {
    auto* w = [&] {
        core::ClockAt opening(kOpeningDay);
        return open<YAKITALIM>();
    }();
    ASSERT_NE(w, nullptr);
    const QDate day(2009, 3, 12);
    db::Transaction t(core::companyDb());   // as the shipment save writes them: together
    const qint64 vat = vatPosting("S57", day, 18);
    const qint64 trip = tripExpense("S57", day, 100, vat);
    t.commit();
    const QStringList before = ledger();
    // Listed like a voucher, with its own VAT; a click fills nothing and says whose it is.
    w->CmbPlk->setText("34 ABC 01");
    w->DtBas->setValue(QDate(2009, 3, 1));
    w->DtBit->setValue(QDate(2009, 3, 31));
    keys::settle();
    ASSERT_EQ(w->GRID1->TextMatrix(1, 7), QString::number(trip));
    EXPECT_EQ(w->GRID1->TextMatrix(1, 4), "118,00");
    messages.clear();
    VoucherWindows::clickRow(w->GRID1, 1);
    EXPECT_EQ(messages.texts(), QStringList({"Seçilen Masraf Sevkiyat Girişine Aittir."}));
    EXPECT_TRUE(w->KytNo->text().isEmpty());
    // Its key handed to the store's save and delete: refused, nothing written.
    auto v = voucher(VoucherKind::Fuel, "50", "0", "0");
    v.key = trip;
    EXPECT_THROW(expenses::store::saveExpenseVoucher(core::companyDb(), v), expenses::store::TripExpenseKey);
    v.key.reset();
    v.vatKey = trip;
    EXPECT_THROW(expenses::store::saveExpenseVoucher(core::companyDb(), v), expenses::store::TripExpenseKey);
    EXPECT_THROW(expenses::store::deleteExpenseVoucher(core::companyDb(), VoucherKind::Fuel, trip, vat),
                 expenses::store::TripExpenseKey);
    EXPECT_EQ(ledger(), before);
}

TEST_F(VoucherFaults, TheStoreRoundTripsWithoutAWindow) {
    logIn();
    db::Connection& db = core::companyDb();
    auto v = voucher(VoucherKind::Vehicle, "236", "36", "18", "YTL", "V-1");
    v.supplier = "BORA SERVİS";
    v.km = "1.250";
    v.country = "TÜRKİYE";
    v.description = "fren";
    const auto out = expenses::store::saveExpenseVoucher(db, v);
    ASSERT_FALSE(out.refusal);
    EXPECT_EQ(out.documentNumber, "V-1");
    auto l = expenses::store::readExpenseVoucher(db, VoucherKind::Vehicle, out.entry);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->plate, "34 ABC 01");
    EXPECT_EQ(l->supplier, "BORA SERVİS");
    EXPECT_EQ(l->km, 1250);
    EXPECT_EQ(l->local, 200);
    EXPECT_EQ(l->expenseType, "LASTİK");
    EXPECT_EQ(l->documentType, "22   Gider Faturası");
    ASSERT_TRUE(l->vat);
    EXPECT_EQ(l->vat->local, 36);
    // Edited: the same entries.
    v.key = out.entry;
    v.vatKey = out.vatEntry;
    v.basis = l->basis;
    v.gross = "118";
    v.vatAmount = "18";
    const auto again = expenses::store::saveExpenseVoucher(db, v);
    EXPECT_EQ(again.entry, out.entry);
    EXPECT_EQ(again.vatEntry, out.vatEntry);
    EXPECT_EQ(expenses::store::readExpenseVoucher(db, VoucherKind::Vehicle, out.entry)->local, 100);
    // A supplier, type or plate that names nothing: refused naming its box, nothing written.
    const QStringList before = ledger();
    const std::pair<QString expenses::store::ExpenseVoucher::*, QString> bads[] = {
        {&expenses::store::ExpenseVoucher::supplier, expenses::store::field::Supplier},
        {&expenses::store::ExpenseVoucher::expenseType, expenses::store::field::ExpenseType},
        {&expenses::store::ExpenseVoucher::plate, expenses::store::field::Plate}};
    for (const auto& [bad, field] : bads) {
        auto b = voucher(VoucherKind::Vehicle, "10", "0", "0");
        b.*bad = "YOK";
        const auto refused = expenses::store::saveExpenseVoucher(db, b);
        ASSERT_TRUE(refused.refusal) << field.toStdString();
        EXPECT_EQ(refused.refusal->field, field);
    }
    EXPECT_EQ(ledger(), before);
    // Deleted in the vehicle way: the header marked, row and line kept; then gone for the store.
    EXPECT_TRUE(expenses::store::deleteExpenseVoucher(db, VoucherKind::Vehicle, out.entry, out.vatEntry));
    EXPECT_FALSE(expenses::store::readExpenseVoucher(db, VoucherKind::Vehicle, out.entry));
    EXPECT_FALSE(expenses::store::deleteExpenseVoucher(db, VoucherKind::Vehicle, out.entry, out.vatEntry));
    EXPECT_EQ(countOf("SELECT COUNT(*) FROM Masraf_H_Yd WHERE Kayit_No = ?", {out.entry}), 1);
}

}  // namespace
