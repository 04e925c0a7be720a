// The trip expenses of a shipment save: each expense line's expense, VAT and
// payment postings and its Masraf_H_Yd row, read back from the ledger, on a
// first save and on the re-saves that change a line; "Kaydet" writes the
// numbers back into the expense grid.
#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <ostream>
#include <string>
#include <vector>

#include "core/posting.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "support/windows/savefixture.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/save/load.h"
#include "shipment/save/save.h"
#include "shipment/store_costs.h"
#include "support/windows/shipmentdata.h"
#include "support/ledger.h"
#include "shipment/columns.h"

using namespace shipment::columns;

namespace expenses_test {

using shipment::save::SaveOutcome;
using shipment::save::ShipmentSnapshot;
using shipment::save::Tab;

const QString SupplierTitle = QStringLiteral("PETROL OFİSİ");   // card 320-01-A3
const QString ExpenseType = QStringLiteral("12     -   Otoyol Ücreti");

// An expense line as the expense editor writes it into GRID2.
struct ExpenseLine {
    QString date = QStringLiteral("15.03.2009");
    QString type = ExpenseType;
    QString supplier;
    QString quantity = QStringLiteral("1");
    QString document = QStringLiteral("K15");
    QString gross = QStringLiteral("118,00");
    QString currency = QStringLiteral("YTL");
    QString documentType = QStringLiteral("22   Gider Faturası");
    QString due;
    QString vatRate = QStringLiteral("18");
    QString vat = QStringLiteral("18,00");
    QString place1 = QStringLiteral(" Türkiye ");
    QString place2 = QStringLiteral("Edirne");
    QString km = QStringLiteral("120500");
    QString mode = QStringLiteral("KASA");

    QStringList row() const {
        return {date, type, supplier, quantity, document, gross, QString(), currency, documentType, due,
                vatRate, vat, QString(), place1, place2, km, mode, QString()};
    }
};

// The GRID2 columns of the entry numbers and the supplier.
constexpr int ExpenseKyt = grid2::ExpenseEntry, VatKyt = grid2::VatEntry, PaymentKyt = grid2::PaymentEntry,
              SupplierCol = grid2::Supplier;

// One posting as a line of text (support/ledger.h).
std::string posting(db::Connection& c, const QString& number) {
    return testledger::entryText(c, number.toLongLong());
}

// A line's expense, VAT and payment numbers, "/" between them.
std::string entries(const QStringList& row) {
    return (row.value(ExpenseKyt) + QLatin1Char('/') + row.value(VatKyt) + QLatin1Char('/') + row.value(PaymentKyt))
        .toStdString();
}

// The posting text of the line: plate, shipment number and expense name.
QString lineText(qint64 shipment) {
    return shipmentdata::kPlate + QStringLiteral(" / S.No:") + QString::number(shipment) + QStringLiteral(" / ") +
           ExpenseType.mid(3);
}

// What the ledger and the expense rows hold of the trip expenses: postings of
// transaction type 36, the live ones, their money lines, Masraf_H_Yd rows.
struct Tally {
    int postings = 0, live = 0, moneyLines = 0, rows = 0;
    bool operator==(const Tally&) const = default;
};

void PrintTo(const Tally& t, std::ostream* os) {
    *os << t.postings << " postings, " << t.live << " live, " << t.moneyLines << " money lines, " << t.rows
        << " rows";
}

class TripExpenseSave : public savefixture::SaveTest {
protected:
    TripExpenseSave() {
        db().execute(QStringLiteral("INSERT INTO Hesaplar (MID1, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, Sil) VALUES "
                                    "('A9', 'ESKİ PETROL', 'ESKİ PETROL LTD.', 320, '01', 1)"));
    }

    db::Connection& c() { return db(); }
    int count(const QString& sql) { return rows(sql); }

    // A new shipment of one load line and these expenses.
    static ShipmentSnapshot shipmentWith(const std::vector<ExpenseLine>& expenses) {
        ShipmentSnapshot s = shipmentdata::shipment(1);
        for (const ExpenseLine& e : expenses) s.expenses.push_back(e.row());
        return s;
    }

    // The shipment as the window holds it after a save: its number known and
    // the grids as the save left them.
    static ShipmentSnapshot afterSave(ShipmentSnapshot s, const SaveOutcome& out) {
        s.number = s.knownNumber = QString::number(out.shipmentNumber);
        s.basis = out.basis;
        s.lines = out.lines;
        s.expenses = out.expenses;
        s.advances = out.advances;
        s.fuel = out.fuel;
        return s;
    }

    using SaveTest::save;   // "Kaydet" in the window
    // The save itself, without the window; it must not refuse.
    SaveOutcome save(const ShipmentSnapshot& s) {
        const SaveOutcome out = shipment::save::saveShipment(c(), s);
        EXPECT_FALSE(out.refusal) << (out.refusal ? out.refusal->message.toStdString() + " "
                                                        + std::to_string(out.refusal->error)
                                                  : std::string());
        return out;
    }

    // What the ledger and the expense rows hold of the trip expenses.
    Tally tally() {
        return {count(QStringLiteral("SELECT COUNT(*) FROM Kayit WHERE islem_Kod = 36")),
                count(QStringLiteral("SELECT COUNT(*) FROM Kayit WHERE islem_Kod = 36 AND Sil = 0")),
                count(QStringLiteral("SELECT COUNT(*) FROM Cari_H H JOIN Kayit K ON K.Kayit_No = H.Kayit_No "
                                     "WHERE K.islem_Kod = 36")),
                count(QStringLiteral("SELECT COUNT(*) FROM Masraf_H_Yd"))};
    }

    // The VAT and payment numbers the expense row keeps ("0" none).
    QString rowKeys(const QString& expense) {
        return c().scalar(QStringLiteral("SELECT Kdv_Kayit_No || '/' || Odeme_Kayit_No FROM Masraf_H_Yd "
                                         "WHERE Kayit_No = ?"),
                          {expense.toLongLong()})
            .toString();
    }

    const qint64 vehicle = 11;   // the plate's vehicle
};

TEST_F(TripExpenseSave, EachLinePostsByItsCurrencyPaymentModeAndSupplier) {
    struct Case {
        const char* name;
        ExpenseLine line;
        // expense, VAT, payment; "" for a posting the line must not have.
        std::string expense, vat, payment;
    };
    const std::string t = "%TEXT%";
    ExpenseLine ytl;
    ExpenseLine usd;
    usd.currency = QStringLiteral("USD");
    usd.supplier = SupplierTitle;
    usd.mode = QStringLiteral("AVANS");
    usd.due = QStringLiteral("15.04.2009");
    ExpenseLine euro;
    euro.currency = QStringLiteral("EURO");
    euro.gross = QStringLiteral("59,00");
    euro.vat = QStringLiteral("9,00");
    euro.supplier = SupplierTitle;
    euro.mode = QStringLiteral("CARİ");
    ExpenseLine noVat;
    noVat.gross = QStringLiteral("50,00");
    noVat.vatRate = QStringLiteral("0");
    noVat.vat = QStringLiteral("0,00");
    noVat.supplier = QStringLiteral("GENEL GİDERLER");
    noVat.mode = QStringLiteral("AVANS");
    const std::vector<Case> cases = {
        {"YTL, no supplier, cash", ytl,
         "740-01-001 > 770-01-001 | 36/22 K15 2009-03-15 | YTL 0 | 100 0 0 | KDV 0 | 0 0 0 | - | " + t + " | live",
         "191-01-001 > 770-01-001 | 36/22 K15 2009-03-15 | YTL 0 | 18 0 0 | KDV 18 | 0 0 0 | - |  | live",
         "770-01-001 > 100-01-001 | 36/10 K15 2009-03-15 | YTL 0 | 118 0 0 | KDV 0 | 0 0 0 | - | " + t + " | live"},
        {"USD at 1,5, a supplier's card, paid from the advance", usd,
         "740-01-001 > 320-01-A3 | 36/22 K15 2009-03-15 | USD 1.5 | 150 100 0 | KDV 0 | 0 0 0 | 2009-04-15 | " + t +
             " | live",
         "191-01-001 > 320-01-A3 | 36/22 K15 2009-03-15 | USD 1.5 | 27 18 0 | KDV 18 | 0 0 0 | 2009-04-15 |  | live",
         "320-01-A3 > 195-01-001 | 36/10 K15 2009-03-15 | USD 1.5 | 177 118 0 | KDV 0 | 0 0 0 | 2009-04-15 | " + t +
             " | live"},
        {"EURO at 2, left on the supplier's account", euro,
         "740-01-001 > 320-01-A3 | 36/22 K15 2009-03-15 | EURO 2 | 100 0 50 | KDV 0 | 0 0 0 | - | " + t + " | live",
         "191-01-001 > 320-01-A3 | 36/22 K15 2009-03-15 | EURO 2 | 18 0 9 | KDV 18 | 0 0 0 | - |  | live", ""},
        {"no VAT, general expenses paid from the advance", noVat,
         "740-01-001 > 770-01-001 | 36/22 K15 2009-03-15 | YTL 0 | 50 0 0 | KDV 0 | 0 0 0 | - | " + t + " | live", "",
         "770-01-001 > 195-01-001 | 36/10 K15 2009-03-15 | YTL 0 | 50 0 0 | KDV 0 | 0 0 0 | - | " + t + " | live"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Values an earlier posting left in the record must not reach these.
        core::PostingRecord& p = core::posting();
        p.PostUnitPrice = 99;
        p.PostDiscountRate = 10;
        p.PostDiscount = 5;
        p.PostVat = 8;
        p.PostDescription = QStringLiteral("eski");
        p.PostRate = 3;

        const Tally before = tally();
        const SaveOutcome out = save(shipmentWith({k.line}));
        ASSERT_EQ(out.expenses.size(), 1u);
        const QStringList& row = out.expenses[0];
        const auto withText = [&](std::string s) {
            const auto at = s.find(t);
            if (at != std::string::npos) s.replace(at, t.size(), lineText(out.shipmentNumber).toStdString());
            return s;
        };
        // A posting the line must not have leaves its column empty.
        const auto expectPosting = [&](int col, const std::string& expected) {
            SCOPED_TRACE(col);
            if (expected.empty())
                EXPECT_EQ(row[col], QString());
            else
                EXPECT_EQ(posting(c(), row[col]), withText(expected));
        };
        expectPosting(ExpenseKyt, k.expense);
        expectPosting(VatKyt, k.vat);
        expectPosting(PaymentKyt, k.payment);
        const int postings = 1 + !k.vat.empty() + !k.payment.empty();
        EXPECT_EQ(tally(), (Tally{before.postings + postings, before.live + postings, before.moneyLines + postings,
                                  before.rows + 1}));
        const QString vatKey = k.vat.empty() ? QStringLiteral("0") : row[VatKyt];
        const QString paymentKey = k.payment.empty() ? QStringLiteral("0") : row[PaymentKyt];
        EXPECT_EQ(rowKeys(row[ExpenseKyt]), vatKey + QLatin1Char('/') + paymentKey);
    }
}

TEST_F(TripExpenseSave, TheRowKeepsTheLineAndACashLineWithoutSupplierShowsGeneralExpenses) {
    ExpenseLine cash;
    cash.quantity = QStringLiteral("2,5");
    const SaveOutcome out = save(shipmentWith({cash}));
    ASSERT_EQ(out.expenses.size(), 1u);
    EXPECT_EQ(out.expenses[0][SupplierCol], QStringLiteral("GENEL GİDERLER"));
    int rows = 0;
    shipment::store::eachExpense(c(), out.shipmentNumber, [&](const shipment::store::Expense& e) {
        ++rows;
        EXPECT_EQ(QString::number(e.Kayit_No), out.expenses[0][ExpenseKyt]);
        EXPECT_EQ(e.tarih, QDate(2009, 3, 15));
        EXPECT_EQ(e.Evrak_No, QStringLiteral("K15"));
        EXPECT_EQ(e.Km, 120500);
        EXPECT_EQ(e.Miktar, 2.5);
        EXPECT_EQ(e.Masraf_Kod, 12);
        EXPECT_EQ(e.Arac_No, vehicle);
        EXPECT_EQ(e.Yer1, QStringLiteral("Türkiye"));
        EXPECT_EQ(e.Yer2, QStringLiteral("Edirne"));
        EXPECT_EQ(e.Alinan_Firma, QString());   // as the line stood when it was saved
    });
    EXPECT_EQ(rows, 1);

    // The next save stores the text the line shows now.
    const SaveOutcome again = save(afterSave(shipmentWith({cash}), out));
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT Alinan_Firma FROM Masraf_H_Yd")).toString(),
              QStringLiteral("GENEL GİDERLER"));
    EXPECT_EQ(again.expenses, out.expenses);
}

TEST_F(TripExpenseSave, ReSavesRewriteInPlaceAndGiveUpThePostingsALineNoLongerNeeds) {
    ExpenseLine cash;
    ExpenseLine advance;
    advance.currency = QStringLiteral("USD");
    advance.supplier = SupplierTitle;
    advance.mode = QStringLiteral("AVANS");
    advance.document = QStringLiteral("K16");
    SaveOutcome out = save(shipmentWith({cash, advance}));
    ASSERT_EQ(out.expenses.size(), 2u);
    const QStringList first = out.expenses[0];
    const QStringList second = out.expenses[1];
    for (int col : {ExpenseKyt, VatKyt, PaymentKyt}) {
        EXPECT_FALSE(first[col].isEmpty()) << col;
        EXPECT_FALSE(second[col].isEmpty()) << col;
    }
    const Tally saved = tally();
    EXPECT_EQ(saved, (Tally{6, 6, 6, 2}));

    // Saved again unchanged: the same numbers, nothing added.
    ShipmentSnapshot s = afterSave(shipmentWith({}), out);
    out = save(s);
    EXPECT_EQ(entries(out.expenses[0]), entries(first));
    EXPECT_EQ(entries(out.expenses[1]), entries(second));
    EXPECT_EQ(out.expenses[1], second);
    EXPECT_EQ(tally(), saved);

    // A changed amount is rewritten under the same numbers.
    s = afterSave(s, out);
    s.expenses[0][grid2::Gross] = QStringLiteral("236,00");
    s.expenses[0][grid2::VatAmount] = QStringLiteral("36,00");
    out = save(s);
    EXPECT_EQ(entries(out.expenses[0]), entries(first));
    EXPECT_EQ(tally(), saved);
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT Tutar_Ytl FROM Cari_H WHERE Kayit_No = ?"),
                         {first[ExpenseKyt].toLongLong()})
                  .toDouble(),
              200);

    // The VAT taken off: its posting cancelled, its number given up.
    s = afterSave(s, out);
    s.expenses[0][grid2::VatRate] = QStringLiteral("0");
    s.expenses[0][grid2::VatAmount] = QStringLiteral("0,00");
    out = save(s);
    EXPECT_EQ(out.expenses[0][VatKyt], QString());
    EXPECT_EQ(posting(c(), first[VatKyt]).substr(posting(c(), first[VatKyt]).rfind('|')), "| cancelled");
    EXPECT_EQ(rowKeys(first[ExpenseKyt]), QStringLiteral("0/") + first[PaymentKyt]);
    EXPECT_EQ(tally(), (Tally{6, 5, 6, 2}));

    // Put back later, the VAT is posted anew; the cancelled one stays cancelled.
    s = afterSave(s, out);
    s.expenses[0][grid2::VatRate] = QStringLiteral("18");
    s.expenses[0][grid2::VatAmount] = QStringLiteral("36,00");
    out = save(s);
    const QString vatAgain = out.expenses[0][VatKyt];
    EXPECT_GT(vatAgain.toLongLong(), second[PaymentKyt].toLongLong());
    EXPECT_EQ(posting(c(), vatAgain).substr(0, 26), "191-01-001 > 770-01-001 | ");
    EXPECT_EQ(rowKeys(first[ExpenseKyt]), vatAgain + QLatin1Char('/') + first[PaymentKyt]);
    EXPECT_EQ(tally(), (Tally{7, 6, 7, 2}));

    // Paid from the advance, then left on account: the payment is cancelled
    // and none is posted.
    s = afterSave(s, out);
    s.expenses[1][grid2::PaymentMode] = QStringLiteral("CARİ");
    out = save(s);
    EXPECT_EQ(out.expenses[1][PaymentKyt], QString());
    EXPECT_EQ(out.expenses[1][ExpenseKyt], second[ExpenseKyt]);
    EXPECT_EQ(out.expenses[1][VatKyt], second[VatKyt]);
    EXPECT_EQ(rowKeys(second[ExpenseKyt]), second[VatKyt] + QStringLiteral("/0"));
    EXPECT_EQ(tally(), (Tally{7, 5, 7, 2}));

    // A VAT and a payment posting cancelled elsewhere since the last save:
    // the save is refused, nothing written (no posting anew behind the other
    // desk's back); put back as they were, the same save goes through.
    const QList<qint64> cancelledElsewhere{vatAgain.toLongLong(), first[PaymentKyt].toLongLong()};
    c().execute(QStringLiteral("UPDATE Kayit SET Sil = 1 WHERE Kayit_No IN (?, ?)"),
                {cancelledElsewhere[0], cancelledElsewhere[1]});
    s = afterSave(s, out);
    const Tally cancelled = tally();
    const SaveOutcome refused = shipment::save::saveShipment(c(), s);
    ASSERT_TRUE(refused.refusal);
    // The payment has the lower number: named first.
    EXPECT_EQ(refused.refusal->message, QStringLiteral("1. Sefer Masrafının Ödeme Kaydı Başka Bir İş İstasyonunda Silinmiş. Kayıt Yapılmadı. Lütfen Seferi Yeniden Açınız."));
    EXPECT_EQ(tally(), cancelled);
    c().execute(QStringLiteral("UPDATE Kayit SET Sil = 0 WHERE Kayit_No IN (?, ?)"),
                {cancelledElsewhere[0], cancelledElsewhere[1]});
    out = save(s);
    EXPECT_EQ(out.expenses[0][VatKyt], vatAgain);
    EXPECT_EQ(out.expenses[0][PaymentKyt], first[PaymentKyt]);
    EXPECT_EQ(tally(), (Tally{7, 5, 7, 2}));
}

TEST_F(TripExpenseSave, ALineThatCannotBePostedRefusesTheWholeSaveAtItsRow) {
    struct Case {
        const char* name;
        QString ExpenseLine::*field;
        QString value;
        int error;   // 0: a message naming the cell
    };
    const std::vector<Case> cases = {
        {"a supplier without a card", &ExpenseLine::supplier, QStringLiteral("Bilinmeyen Firma"), 0},
        {"a supplier whose card is deleted", &ExpenseLine::supplier, QStringLiteral("ESKİ PETROL"), 0},
        {"a date that does not exist", &ExpenseLine::date, QStringLiteral("30.02.2009"), 13},
        {"a due date that is no date", &ExpenseLine::due, QStringLiteral("yarın"), 13},
        {"a currency the save does not know", &ExpenseLine::currency, QStringLiteral("GBP"), 13},
        {"an amount that is no number", &ExpenseLine::gross, QStringLiteral("yüz"), 13},
        {"an expense type without its code", &ExpenseLine::type, QStringLiteral("Otoyol Ücreti"), 13},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ExpenseLine bad;
        bad.*k.field = k.value;
        const SaveOutcome out = shipment::save::saveShipment(c(), shipmentWith({ExpenseLine{}, bad}));
        ASSERT_TRUE(out.refusal);
        EXPECT_EQ(out.refusal->error, k.error);
        if (k.error == 0) {
            EXPECT_EQ(out.refusal->message, QStringLiteral("Cari Hesap Bulunamadı."));
            EXPECT_EQ(out.refusal->column, shipment::columns::grid2::Supplier);
        }
        EXPECT_EQ(out.refusal->tab, Tab::Expenses);
        EXPECT_EQ(out.refusal->row, 2);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Kayit")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cari_H")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Masraf_H_Yd")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Sefer_H_Yd")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Sefer_Kur")), 0);
    }
}

TEST_F(TripExpenseSave, ALineWhoseRowOrVatAccountIsGoneIsRefused) {
    // A saved line whose expense row or money line was removed since (the
    // editor's "Sil" removes both) cannot be rewritten: what the save stands
    // on changed.
    struct Gone {
        const char* name;
        const char* sql;   // the expense posting's number bound
        QString said;
        int column;        // the cell named: -1 none (a row, not its posting)
    };
    const Gone gone[] = {
        {"its row", "DELETE FROM Masraf_H_Yd WHERE Kayit_No = ?",
         QStringLiteral("2. Sefer Masrafı Başka Bir İş İstasyonunda Silinmiş. Kayıt Yapılmadı. Lütfen Seferi Yeniden Açınız."),
         -1},
        {"its money line", "DELETE FROM Cari_H WHERE Kayit_No = ?",
         QStringLiteral("2. Sefer Masrafı Başka Bir İş İstasyonunda Değiştirilmiş. Kayıt Yapılmadı. Lütfen Seferi Yeniden Açınız."),
         grid2::Gross},
    };
    for (const Gone& k : gone) {
        SCOPED_TRACE(k.name);
        const SaveOutcome saved = save(shipmentWith({ExpenseLine{}, ExpenseLine{}}));
        ASSERT_EQ(saved.expenses.size(), 2u);
        c().execute(QString::fromLatin1(k.sql), {saved.expenses[1][ExpenseKyt].toLongLong()});
        const Tally before = tally();
        const SaveOutcome out = shipment::save::saveShipment(c(), afterSave(shipmentWith({}), saved));
        ASSERT_TRUE(out.refusal);
        EXPECT_EQ(out.refusal->message, k.said);
        // A posting changed elsewhere is named at its row's cell, on its tab.
        if (k.column >= 0) {
            EXPECT_EQ(out.refusal->tab, shipment::save::Tab::Expenses);
            EXPECT_EQ(out.refusal->row, 2);
            EXPECT_EQ(out.refusal->column, k.column);
        }
        EXPECT_EQ(tally(), before);
        // The removal finished as the editor's "Sil" does: the line's postings cancelled.
        for (int col : {ExpenseKyt, VatKyt, PaymentKyt})
            c().execute(QStringLiteral("UPDATE Kayit SET Sil = 1 WHERE Kayit_No = ?"),
                        {saved.expenses[1][col].toLongLong()});
    }

    // A header another tool removed, its VAT and payment left live: a window
    // that held the line is refused as above; one that loads the shipment
    // since cannot show the line, and its save is refused naming it, nothing
    // written, rather than leave the VAT and payment standing alone for good.
    {
        const SaveOutcome saved = save(shipmentWith({ExpenseLine{}}));
        const QString old = saved.expenses[0][ExpenseKyt];
        c().execute(QStringLiteral("DELETE FROM Kayit WHERE Kayit_No = ?"), {old.toLongLong()});
        const Tally before = tally();
        SaveOutcome out = shipment::save::saveShipment(c(), afterSave(shipmentWith({}), saved));
        ASSERT_TRUE(out.refusal);
        EXPECT_EQ(out.refusal->message, QStringLiteral("1. Sefer Masrafı Başka Bir İş İstasyonunda Silinmiş. Kayıt Yapılmadı. Lütfen Seferi Yeniden Açınız."));

        const auto loaded = shipment::save::readShipment(c(), saved.shipmentNumber);
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(loaded->expenses.empty());
        ShipmentSnapshot again = afterSave(shipmentWith({}), saved);
        again.basis = loaded->basis;
        again.expenses = loaded->expenses;
        out = shipment::save::saveShipment(c(), again);
        ASSERT_TRUE(out.refusal);
        EXPECT_EQ(out.refusal->message,
                  QStringLiteral("Sefer masrafının muhasebe kaydı silinmiş; KDV ya da ödeme kaydı duruyor "
                                 "(Evrak No: %1, Tarih: %2). Sefer kaydedilemez. \"Sil\" ile seferi bu KDV ve "
                                 "ödeme kayıtlarıyla birlikte silip yeniden giriniz.")
                      .arg(saved.expenses[0][grid2::Document], saved.expenses[0][grid2::Date]));
        EXPECT_EQ(out.refusal->tab, Tab::Expenses);
        EXPECT_EQ(tally(), before);
        // Repaired as the editor's "Sil" would have left it: the row gone, its postings cancelled.
        shipment::store::removeTripExpense(c(), old.toLongLong(), saved.expenses[0][VatKyt].toLongLong(),
                                           saved.expenses[0][PaymentKyt].toLongLong());
        c().execute(QStringLiteral("DELETE FROM Cari_H WHERE Kayit_No = ?"), {old.toLongLong()});
        const auto repaired = shipment::save::readShipment(c(), saved.shipmentNumber);
        ASSERT_TRUE(repaired);
        again.basis = repaired->basis;
        out = save(again);
    }

    // A line with VAT while the company has no transaction type 7; one
    // without VAT does not need it.
    c().execute(QStringLiteral("DELETE FROM islem WHERE islem_Kod = 7"));
    const Tally before = tally();
    ExpenseLine noVat;
    noVat.vatRate = QStringLiteral("0");
    noVat.vat = QStringLiteral("0");
    SaveOutcome out = shipment::save::saveShipment(c(), shipmentWith({noVat, ExpenseLine{}}));
    ASSERT_TRUE(out.refusal);
    EXPECT_EQ(out.refusal->error, 3021);
    EXPECT_EQ(out.refusal->row, 2);
    EXPECT_EQ(tally(), before);
    out = save(shipmentWith({noVat}));
    EXPECT_FALSE(out.expenses.empty() || out.expenses[0][ExpenseKyt].isEmpty());
}

// Money that cannot stand on paper is refused before any write, at the cell
// that holds it, with the rule's message.
TEST_F(TripExpenseSave, AmountsRatesAndVatThatCannotBeOnPaperAreRefusedAtTheirCell) {
    struct Case {
        const char* name;
        const char* gross;
        const char* vatRate;
        const char* vat;
        const char* message;
        int column;
    };
    const Case cases[] = {
        {"VAT above the gross", "118,00", "18", "120,00", "KDV Tutarı Geçersiz. Lütfen Kontrol Ediniz.",
         grid2::VatAmount},
        {"VAT equal to the gross", "18,00", "18", "18,00", "KDV Tutarı Geçersiz. Lütfen Kontrol Ediniz.",
         grid2::VatAmount},
        {"a negative VAT", "118,00", "18", "-18,00", "KDV Tutarı Geçersiz. Lütfen Kontrol Ediniz.", grid2::VatAmount},
        {"a rate over 100", "118,00", "118", "18,00", "KDV Oranı Geçersiz. Lütfen Kontrol Ediniz.", grid2::VatRate},
        {"a negative rate", "118,00", "-18", "18,00", "KDV Oranı Geçersiz. Lütfen Kontrol Ediniz.", grid2::VatRate},
        {"no amount", "0,00", "0", "0,00", "Tutar Geçersiz. Lütfen Kontrol Ediniz.", grid2::Gross},
        {"a negative amount", "-118,00", "18", "18,00", "Tutar Geçersiz. Lütfen Kontrol Ediniz.", grid2::Gross},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ExpenseLine bad;
        bad.gross = QString::fromUtf8(k.gross);
        bad.vatRate = QString::fromUtf8(k.vatRate);
        bad.vat = QString::fromUtf8(k.vat);
        const SaveOutcome out = shipment::save::saveShipment(c(), shipmentWith({ExpenseLine{}, bad}));
        ASSERT_TRUE(out.refusal);
        EXPECT_EQ(out.refusal->message, QString::fromUtf8(k.message));
        EXPECT_EQ(out.refusal->tab, Tab::Expenses);
        EXPECT_EQ(out.refusal->row, 2);
        EXPECT_EQ(out.refusal->column, k.column);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Kayit")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Masraf_H_Yd")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Sefer_H_Yd")), 0);
    }
}

// A line without a VAT rate posts no VAT: an amount left in its VAT cell
// neither leaves the expense's net nor reaches the payment, so the supplier
// is credited the gross and a payment settles it.
TEST_F(TripExpenseSave, AZeroRatePostsNoVatWhateverItsVatCellHolds) {
    struct Case { const char* currency; const char* mode; double grossLocal; };
    const Case cases[] = {{"YTL", "KASA", 118}, {"USD", "AVANS", 177}, {"EURO", "KASA", 236}};
    const core::PostingAccount supplier{320, QStringLiteral("01"), QStringLiteral("A3")};
    const core::PostingAccount expenseAccount{740, QStringLiteral("01"), QStringLiteral("001")};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.currency);
        const double expensesBefore = testledger::balance(c(), expenseAccount, core::Currency::YTL);
        ExpenseLine line;
        line.currency = QString::fromUtf8(k.currency);
        line.vatRate = QStringLiteral("0");
        line.vat = QStringLiteral("18,00");
        line.supplier = SupplierTitle;
        line.mode = QString::fromUtf8(k.mode);
        const SaveOutcome out = save(shipmentWith({line}));
        ASSERT_EQ(out.expenses.size(), 1u);
        EXPECT_EQ(out.expenses[0][VatKyt], QString());
        EXPECT_DOUBLE_EQ(testledger::balance(c(), expenseAccount, core::Currency::YTL) - expensesBefore,
                         k.grossLocal);
        EXPECT_EQ(testledger::balance(c(), supplier, core::Currency::YTL), 0);
    }
}

// Through the window: an expense line written into GRID2 as the editor writes
// it, "Kaydet", and the grid shows the three numbers and "GENEL GİDERLER"; a
// second "Kaydet" rewrites the same postings.
// The YTL parts of a foreign expense add up to its gross converted once: the
// VAT is converted and the net takes the rest. 120,00 USD with 18,31 VAT at
// 38,50 is 4.620,00 YTL; converting each part apart made 4.620,01.
TEST_F(TripExpenseSave, TheLocalPartsOfAForeignExpenseAddUpToItsConvertedGross) {
    struct Case { const char* currency; const char* rate; const char* gross; const char* vat; double net, vatLocal; };
    const Case cases[] = {
        {"USD", "38,50", "120,00", "18,31", 3915.06, 704.94},
        {"EURO", "41,9876", "10,00", "1,53", 355.64, 64.24},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.currency) + " " + k.rate + " " + k.gross);
        ExpenseLine line;
        line.currency = QString::fromUtf8(k.currency);
        line.gross = QString::fromUtf8(k.gross);
        line.vat = QString::fromUtf8(k.vat);
        line.supplier = SupplierTitle;
        line.mode = QStringLiteral("CARİ");
        ShipmentSnapshot s = shipmentWith({line});
        (line.currency == QLatin1String("USD") ? s.usdRate : s.euroRate) = QString::fromUtf8(k.rate);
        const SaveOutcome out = save(s);
        ASSERT_EQ(out.expenses.size(), 1u);
        const auto local = [&](int col) {
            return c().scalar(QStringLiteral("SELECT Tutar_Ytl FROM Cari_H WHERE Kayit_No = ?"),
                              {out.expenses[0][col].toLongLong()})
                .toDouble();
        };
        EXPECT_DOUBLE_EQ(local(ExpenseKyt), k.net);
        EXPECT_DOUBLE_EQ(local(VatKyt), k.vatLocal);
    }
}

TEST_F(TripExpenseSave, APaidForeignExpenseLeavesTheSupplierAtZeroAtEveryRate) {
    // The payment is the gross in its currency and, in YTL, the net and the
    // VAT as posted: rounding the payment apart
    // left the supplier a kuruş in about a quarter of such lines (38,1234 x
    // 10,00 with 1,53 VAT left +0,01).
    struct Case { const char* currency; const char* rate; const char* gross; const char* vat; const char* mode; };
    const Case cases[] = {
        {"USD", "38,1234", "10,00", "1,53", "KASA"},     {"USD", "38,1234", "118,00", "18,00", "AVANS"},
        {"EURO", "41,9876", "10,00", "1,53", "KASA"},    {"EURO", "44,4444", "33,33", "5,08", "AVANS"},
        {"USD", "1,0001", "0,05", "0,01", "KASA"},       {"USD", "36,7777", "999,99", "152,54", "KASA"},
        {"EURO", "0,3333", "12,34", "1,88", "AVANS"},    {"USD", "38,1234", "10,00", "0,00", "KASA"},
    };
    const core::PostingAccount supplier{320, QStringLiteral("01"), QStringLiteral("A3")};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.currency) + " " + k.rate + " " + k.gross + " " + k.vat + " " + k.mode);
        ExpenseLine line;
        line.currency = QString::fromUtf8(k.currency);
        line.gross = QString::fromUtf8(k.gross);
        line.vat = QString::fromUtf8(k.vat);
        line.vatRate = line.vat == QLatin1String("0,00") ? QStringLiteral("0") : QStringLiteral("18");
        line.supplier = SupplierTitle;
        line.mode = QString::fromUtf8(k.mode);
        ShipmentSnapshot s = shipmentWith({line});
        (line.currency == QLatin1String("USD") ? s.usdRate : s.euroRate) = QString::fromUtf8(k.rate);
        save(s);
        // Paid in its line, the supplier owes nothing in any currency: the
        // payment carries the expense's three amounts.
        for (core::Currency cur : {core::Currency::YTL, core::Currency::USD, core::Currency::EURO})
            EXPECT_EQ(testledger::balance(c(), supplier, cur), 0) << core::currencyText(cur).toStdString();
    }
}

TEST_F(TripExpenseSave, KaydetWritesTheNumbersBackIntoTheExpenseGrid) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    header(w);
    addLine(w);
    const QStringList cells = ExpenseLine{}.row();
    for (int col = 0; col < cells.size(); ++col) w->GRID2->setTextMatrix(1, col, cells[col]);
    save(w);
    ASSERT_EQ(w->TxtSfrNo->text(), QStringLiteral("1"));

    QStringList shown;
    for (int col = 0; col < cells.size(); ++col) shown << w->GRID2->TextMatrix(1, col);
    EXPECT_EQ(shown[SupplierCol], QStringLiteral("GENEL GİDERLER"));
    const QString expense =
        db().scalar(QStringLiteral("SELECT Kayit_No FROM Masraf_H_Yd WHERE Sefer_No = 1")).toString();
    EXPECT_EQ(entries(shown), (expense + QLatin1Char('/') + rowKeys(expense)).toStdString());
    EXPECT_EQ(posting(c(), shown[PaymentKyt]).substr(0, 26), "770-01-001 > 100-01-001 | ");
    const Tally saved = tally();
    EXPECT_EQ(saved, (Tally{3, 3, 3, 1}));

    save(w);
    QStringList again;
    for (int col = 0; col < cells.size(); ++col) again << w->GRID2->TextMatrix(1, col);
    EXPECT_EQ(entries(again), entries(shown));
    EXPECT_EQ(tally(), saved);

    // Paid on account instead of from the cash box: the payment is cancelled,
    // its column emptied, and nothing is posted in its place.
    w->GRID2->setTextMatrix(1, grid2::PaymentMode, QStringLiteral("CARİ"));
    save(w);
    EXPECT_EQ(w->GRID2->TextMatrix(1, PaymentKyt), QString());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit WHERE Kayit_No = ? AND Sil = 1", {shown[PaymentKyt]}), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit"), 4);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Masraf_H_Yd WHERE Odeme_Kayit_No = 0"), 1);
}

}  // namespace expenses_test
