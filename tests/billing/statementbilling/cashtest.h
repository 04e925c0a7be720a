#pragma once
// The cash window's fixture: company TEST (working year 2009) with a customer,
// a supplier and a customer whose title carries an apostrophe, the dashboard's
// rates, and helpers that post a cash transaction and read its posting back by
// named fields.
#include <QDate>
#include <QString>
#include <QStringList>
#include <ostream>

#include "billing/statementbilling/KASAISLEM.h"
#include "billing/statementbilling/store_cash.h"
#include "core/ledger.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "shell/MAIN.h"
#include "support/ledger.h"
#include "support/platform/keys.h"
#include "support/postedentry.h"
#include "support/windows/windowtest.h"

namespace cashtest {

namespace cs = billing::statementbilling::store;

inline const core::PostingAccount kCustomer{120, QStringLiteral("01"), QStringLiteral("0001")};
inline const core::PostingAccount kSupplier{320, QStringLiteral("01"), QStringLiteral("S001")};
inline const core::PostingAccount kYtlCash{100, QStringLiteral("01"), QStringLiteral("001")};
inline const core::PostingAccount kUsdCash{100, QStringLiteral("01"), QStringLiteral("002")};

// What a cash posting carries, by name; a field left out is expected 0 or "".
struct CashPosting {
    QString documentNumber;
    int transactionType = 0;   // 19 a collection, 20 a payment
    int documentType = 0;
    core::PostingAccount debit, credit;
    bool cancelled = false;
    QString currency;
    double rate = 0, local = 0, usd = 0, euro = 0;
    QString description;
};

// A new collection of the customer "ABC LTD" into the YTL till on `day`, as
// the cash window hands it over.
inline cs::CashTransaction collectionOf(const QDate& day, const QString& ytl) {
    cs::CashTransaction t;
    t.date = t.dueDate = day;
    t.type = QStringLiteral("Tahsilat");
    t.debit = QStringLiteral("YTL KASA");
    t.credit = QStringLiteral("ABC LTD");
    t.description = QStringLiteral("Nakit");
    t.currency = QStringLiteral("YTL");
    t.local = ytl;
    t.usd = t.euro = QStringLiteral("0,00");
    t.rate = QStringLiteral("0,00");
    return t;
}

// A save by the store as if the transaction of the key were read just now
// (what the window's load would have handed on), when the record carries no
// basis of its own.
inline cs::CashSaveOutcome saveAsRead(db::Connection& c, cs::CashTransaction t) {
    bool whole = false;
    const qint64 key = t.key.trimmed().toLongLong(&whole);
    if (t.basis.isEmpty() && whole) t.basis.notePosting(c, key);
    return cs::saveCashTransaction(c, t);
}

class CashTest : public WindowTest {
protected:
    CashTest() {
        logIn();
        db::Connection& c = db();
        c.execute(QStringLiteral(
            "INSERT INTO Hesaplar (MID1, MID2, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, Para_Birim, Sil) VALUES "
            "('0001', '120.01.001', 'ABC LTD', 'ABC LİMİTED ŞİRKETİ', 120, '01', 'YTL', 0), "
            "('0002', '120.01.002', 'O''NEIL LTD', 'O''NEIL LİMİTED', 120, '01', 'YTL', 0), "
            "('0003', '120.01.003', 'ESKİ LTD', 'ESKİ LİMİTED', 120, '01', 'YTL', 1), "
            "('S001', '320.01.001', 'TEDARİK AŞ', 'TEDARİK ANONİM ŞİRKETİ', 320, '01', 'YTL', 0)"));
    }
    // Windows a test leaves open with edits close at its end without asking.
    ~CashTest() override {
        for (ui::Form* f : ui::forms().loaded()) f->setUnsavedEdits(false);
    }
    // The dashboard's rates of the day.
    static void dashboardRates() {
        if (MAIN* m = ui::forms().get<MAIN>()) {
            m->TxtDvz1Kur->setText(QStringLiteral("1,5000"));
            m->TxtDvz2Kur->setText(QStringLiteral("2,0000"));
        }
    }
    db::Connection& db() { return company(QStringLiteral("TEST")); }

    static QDate day() { return QDate(2009, 7, 15); }

    // A new collection of the customer as the window would hand it over.
    static cs::CashTransaction collection(const QString& ytl = QStringLiteral("100,00")) {
        return collectionOf(day(), ytl);
    }
    static cs::CashTransaction payment() {
        cs::CashTransaction t = collection(QStringLiteral("40,00"));
        t.type = QStringLiteral("Tediye");
        t.debit = QStringLiteral("TEDARİK AŞ");
        t.credit = QStringLiteral("YTL KASA");
        return t;
    }

    qint64 counterK() { return count(db(), QStringLiteral("SELECT Evr_No FROM Evr WHERE On_Taki = 'K'")); }
    void setCounterK(int n) { db().execute(QStringLiteral("UPDATE Evr SET Evr_No = ? WHERE On_Taki = 'K'"), {n}); }
    int headers() { return count(db(), QStringLiteral("SELECT COUNT(*) FROM Kayit")); }
    int lines() { return count(db(), QStringLiteral("SELECT COUNT(*) FROM Cari_H")); }

    // The entry of a key read back with named fields; an empty one (entry 0) when there is none.
    testposted::PostedEntry posted(qint64 entry) {
        const auto e = testposted::postedEntry(db(), entry);
        if (!e) ADD_FAILURE() << "no entry " << entry;
        return e.value_or(testposted::PostedEntry{});
    }
    // A cash transaction's posting: the header and its money line, which
    // carries neither VAT nor discount.
    void expectCashPosting(qint64 entry, const CashPosting& x) {
        SCOPED_TRACE("entry " + std::to_string(entry));
        const testposted::PostedEntry e = posted(entry);
        EXPECT_EQ(e.documentNumber, x.documentNumber);
        EXPECT_EQ(e.transactionType, x.transactionType);
        EXPECT_EQ(e.documentType, x.documentType);
        EXPECT_EQ(e.debit, x.debit);
        EXPECT_EQ(e.credit, x.credit);
        EXPECT_EQ(e.cancelled, x.cancelled);
        ASSERT_TRUE(e.moneyLine);
        EXPECT_EQ(e.currency, x.currency);
        EXPECT_EQ(e.rate, x.rate);
        EXPECT_EQ(e.local, x.local);
        EXPECT_EQ(e.usd, x.usd);
        EXPECT_EQ(e.euro, x.euro);
        EXPECT_EQ(e.vatRate, 0);
        EXPECT_EQ(e.discountRate, 0);
        EXPECT_EQ(e.discount, 0);
        EXPECT_EQ(e.description, x.description);
    }

    // The cash window opened as the statement opens it (full rights).
    KASAISLEM* cash() {
        ui::Form* f = ui::forms().open(QStringLiteral("KASAISLEM"));
        keys::settle();
        dashboardRates();
        return dynamic_cast<KASAISLEM*>(f);
    }
    // The window's fields a new collection from the statement writes.
    static void prepare(KASAISLEM* w, const QString& type = QStringLiteral("Tahsilat"),
                        const QString& credit = QStringLiteral("ABC LTD"), const QString& debit = QStringLiteral("YTL KASA")) {
        w->CmbIslm->setText(type);
        w->CmbAlcHsp->setText(credit);
        w->CmbBrcHsp->setText(debit);
    }
    // The key written into KytNo and Enter, as the statement's drill-down does.
    static void loadNumber(KASAISLEM* w, const QString& key) {
        w->KytNo->setText(key);
        keys::focus(w->KytNo);
        keys::press(Qt::Key_Return);
        keys::settle();
    }
    static QStringList amounts(KASAISLEM* w) {
        return {w->TxtYtl->text(), w->TxtUsd->text(), w->TxtEuro->text(), w->TxtKur->text()};
    }
    static QStringList items(ui::ComboBox* b) {
        QStringList out;
        for (int i = 0; i < b->listCount(); ++i) out << b->list(i);
        return out;
    }
};

}  // namespace cashtest
