// The driver advances of a shipment save: the posting and Avans_YD row of each
// line, the document numbers new and saved lines take, a line whose posting
// was cancelled, refusals, and the read the loader makes of them.
#include <QDate>
#include <gtest/gtest.h>

#include "core/catalogue.h"
#include "core/posting.h"
#include "support/ledger.h"
#include "support/windows/savefixture.h"
#include "shipment/save/save.h"
#include "shipment/store_costs.h"
#include "shipment/columns.h"

using namespace shipment::columns;

namespace advancestest {

namespace sf = savefixture;

// One GRID3 line as the advance editor writes it.
struct Advance {
    QString date = QStringLiteral("15.03.2009");
    QString type = QStringLiteral("AVANS");
    QString ytl = QStringLiteral("500,00"), usd = QStringLiteral("0,00"), euro = QStringLiteral("0,00");
    QString currency = QStringLiteral("YTL");
    QString account;
};

// A supplier card the advances can be booked against.
const QString kSupplier = QStringLiteral("PETROL OFİSİ");

class ShipmentAdvances : public sf::SaveTest {
protected:
    // A new shipment with one load line and these advances, saved.
    SEFERTANIM* saveWith(const QList<Advance>& advances) {
        SEFERTANIM* w = open();
        header(w);
        addLine(w);
        for (const Advance& a : advances) put(w, a);
        save(w);
        return w;
    }

    // Writes the line into the first free row, its entry number empty.
    static void put(SEFERTANIM* w, const Advance& a) {
        int row = 1;
        while (!w->GRID3->TextMatrix(row, grid3::Date).isEmpty()) ++row;
        const QStringList cells{QString(), a.date, a.type, a.ytl, a.usd, a.euro, a.currency, a.account};
        for (int col = 0; col < cells.size(); ++col) w->GRID3->setTextMatrix(row, col, cells[col]);
    }

    // The Avans_YD row of an entry number: shipment, amount, currency, state.
    QString advanceRow(const QString& kayitNo) {
        QString out;
        db().each(QStringLiteral("SELECT Sefer_No, Tutar, P_Birim, Durum FROM Avans_YD WHERE Kayit_No = ?"), {kayitNo},
                  [&](const db::Row& r) {
                      out = QStringList{r.text(0), r.text(1), r.text(2), r.text(3)}.join('|');
                  });
        return out;
    }

    QString evr() { return db().scalar(QStringLiteral("SELECT Evr_No FROM Evr WHERE On_Taki = 'K'")).toString(); }
};

}  // namespace advancestest

using namespace advancestest;

// Each kind of line posts by the table of advances and returns: the type, the
// sides (the card, or the job-advance account, against cash), the currency and
// its rate from the header, VAT, discounts and unit price 0 whatever an
// earlier posting left in the record, the due date the line's date.
TEST_F(ShipmentAdvances, EachLinePostsByItsTypeCurrencyAndAccount) {
    struct Case {
        const char* name;
        Advance line;
        std::string posting;   // as testledger::entryText shows it
        QString row;           // as advanceRow() reads it
    };
    const QString given = sf::kPlate + " / S.No: 1/ V.AVANS ";
    const QString returned = sf::kPlate + " / S.No: 1/ A.İADE";
    const auto posted = [](const char* sides, const char* type, const char* date, const char* money, const QString& text) {
        return QStringLiteral("%1 | %2/23 K1 %3 | %4 | KDV 0 | 0 0 0 | %3 | %5 | live")
            .arg(QLatin1String(sides), QLatin1String(type), QLatin1String(date), QLatin1String(money), text)
            .toStdString();
    };
    const Case cases[] = {
        {"a YTL advance on the job-advance account",
         {},
         posted("195-01-001 > 100-01-001", "63", "2009-03-15", "YTL 0 | 500 0 0", given),
         "1|500|YTL|B"},
        {"a USD advance of 100 entered at 1,5",
         {QStringLiteral("16.03.2009"), QStringLiteral("AVANS"), QStringLiteral("150,00"), QStringLiteral("100,00"),
          QStringLiteral("0,00"), QStringLiteral("USD"), QString()},
         posted("195-01-001 > 100-01-001", "63", "2009-03-16", "USD 1.5 | 150 100 0", given),
         "1|150|USD|B"},
        {"a EURO return against a supplier card",
         {QStringLiteral("17.03.2009"), QStringLiteral("İADE"), QStringLiteral("40,00"), QStringLiteral("0,00"),
          QStringLiteral("20,00"), QStringLiteral("EURO"), kSupplier},
         posted("100-01-001 > 320-01-A3", "64", "2009-03-17", "EURO 2 | 40 0 20", returned),
         "1|40|EURO|A"},
        {"an advance paid to a card",
         {QStringLiteral("18.03.2009"), QStringLiteral("AVANS"), QStringLiteral("75,50"), QStringLiteral("0,00"),
          QStringLiteral("0,00"), QStringLiteral("YTL"), kSupplier},
         posted("320-01-A3 > 100-01-001", "63", "2009-03-18", "YTL 0 | 75.5 0 0", given),
         "1|75.5|YTL|B"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // What a posting before left in the shared record must not leak in.
        core::posting().PostVat = 18;
        core::posting().PostDiscountRate = 10;
        core::posting().PostDiscount = 5;
        core::posting().PostUnitPrice = 7;
        core::posting().PostRate = 9;
        // The shipment before goes with its advances and rates: the next one is 1 again.
        // Its postings are cancelled, as a deletion leaves them.
        db().execute(QStringLiteral("UPDATE Kayit SET Sil = 1"));
        for (const char* table : {"Evr", "Sefer_H_Yd", "Avans_YD", "Sefer_Kur"})
            db().execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        SEFERTANIM* w = saveWith({k.line});
        EXPECT_EQ(errors, QStringList());
        const QString entry = w->GRID3->TextMatrix(1, grid3::Entry);
        ASSERT_FALSE(entry.isEmpty());
        EXPECT_EQ(testledger::entryText(db(), entry.toLongLong()), k.posting);
        EXPECT_EQ(advanceRow(entry), k.row);
        ui::forms().unload<SEFERTANIM>();
    }
}

// New lines of a save share one new number; a later save rewrites the saved
// lines in place under their numbers and gives a line added since the number
// of the line above it, drawing none; a line whose posting was cancelled or
// removed meanwhile (another workstation) refuses the window's save whole.
TEST_F(ShipmentAdvances, DocumentNumbersOfNewSavedAndCancelledLines) {
    struct Case {
        const char* name;
        const char* lose;   // what happens to the first line's posting
    };
    const Case cases[] = {
        {"cancelled", "UPDATE Kayit SET Sil = 1 WHERE Kayit_No = ?"},
        {"removed", "DELETE FROM Kayit WHERE Kayit_No = ?"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The case before's shipment goes, its postings cancelled as a deletion leaves them.
        db().execute(QStringLiteral("UPDATE Kayit SET Sil = 1"));
        for (const char* table : {"Evr", "Sefer_H_Yd", "Avans_YD", "Sefer_Kur"})
            db().execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        // The postings of the case before stay in the ledger.
        const double advancesBefore = testledger::balance(db(), core::accounts::JobAdvances, core::Currency::YTL);
        Advance second;
        second.type = QStringLiteral("İADE");
        second.ytl = QStringLiteral("120,00");
        SEFERTANIM* w = saveWith({Advance{}, second});
        EXPECT_EQ(errors, QStringList());
        const QString first = w->GRID3->TextMatrix(1, grid3::Entry), other = w->GRID3->TextMatrix(2, grid3::Entry);
        ASSERT_FALSE(first.isEmpty());
        ASSERT_FALSE(other.isEmpty());
        EXPECT_NE(first, other);
        const auto number = [&](const QString& entry) {
            return db().scalar(QStringLiteral("SELECT Evrak_No FROM Kayit WHERE Kayit_No = ?"), {entry}).toString();
        };
        EXPECT_EQ(number(first), "K1");
        EXPECT_EQ(number(other), "K1");
        EXPECT_EQ(evr(), "2");

        // Saved again with a third line: nothing drawn, nothing added but the third.
        const int headers = rows(QStringLiteral("SELECT COUNT(*) FROM Kayit"));
        put(w, Advance{});
        save(w);
        EXPECT_EQ(w->GRID3->TextMatrix(1, grid3::Entry), first);
        EXPECT_EQ(w->GRID3->TextMatrix(2, grid3::Entry), other);
        const QString third = w->GRID3->TextMatrix(3, grid3::Entry);
        EXPECT_EQ(number(third), "K1");
        EXPECT_EQ(evr(), "2");
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Kayit")), headers + 1);
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Avans_YD")), 3);

        // The first line's posting goes meanwhile, as another workstation
        // takes it out: the window's next save is refused and writes nothing,
        // so the line does not come back live.
        db().execute(QString::fromLatin1(k.lose), {first});
        // A removed posting goes with its money line.
        db().execute(QStringLiteral("DELETE FROM Cari_H WHERE Kayit_No = ? AND NOT EXISTS "
                                    "(SELECT 1 FROM Kayit WHERE Kayit_No = Cari_H.Kayit_No)"), {first});
        const QStringList lost = everything();
        save(w);
        EXPECT_EQ(errors, QStringList());
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("1. Avans Satırı Başka Bir İş İstasyonunda Silinmiş. Kayıt Yapılmadı. Lütfen Seferi Yeniden Açınız.")});
        EXPECT_EQ(everything(), lost);
        EXPECT_EQ(evr(), "2");
        // The drivers hold the two live advances less the return.
        EXPECT_DOUBLE_EQ(testledger::balance(db(), core::accounts::JobAdvances, core::Currency::YTL) - advancesBefore,
                         380);

        // What the loader reads: the two live lines, by date and number.
        QStringList loaded;
        shipment::store::eachAdvanceOfShipment(db(), 1, [&](const shipment::store::LoadedAdvance& a) {
            loaded << QStringLiteral("%1 %2 %3").arg(a.Kayit_No).arg(a.returned ? "İADE" : "AVANS").arg(a.Tutar_Ytl);
        });
        EXPECT_EQ(loaded, (QStringList{other + " İADE 120", third + " AVANS 500"}));
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
}

// The loader's read: the account title only for a card's side, the amounts of
// the money line (not Tutar), lines of other shipments and cancelled ones out.
TEST_F(ShipmentAdvances, LoaderReadsLiveLinesWithTheirCards) {
    Advance toCard;
    toCard.account = kSupplier;
    toCard.date = QStringLiteral("14.03.2009");
    Advance back;
    back.type = QStringLiteral("İADE");
    back.account = kSupplier;
    back.ytl = QStringLiteral("30,00");
    SEFERTANIM* w = saveWith({Advance{}, toCard, back});
    ASSERT_EQ(w->TxtSfrNo->text(), "1");
    db().execute(QStringLiteral("UPDATE Avans_YD SET Tutar = 0"));
    ui::forms().unload<SEFERTANIM>();
    saveWith({Advance{}});   // shipment 2

    QStringList loaded;
    shipment::store::eachAdvanceOfShipment(db(), 1, [&](const shipment::store::LoadedAdvance& a) {
        loaded << QStringList{a.Tarih ? a.Tarih->toString("dd.MM.yyyy") : "-", a.returned ? "İADE" : "AVANS",
                              QString::number(a.Tutar_Ytl), a.P_Birim, a.account}
                      .join('|');
    });
    EXPECT_EQ(loaded, (QStringList{"14.03.2009|AVANS|500|YTL|" + kSupplier, "15.03.2009|AVANS|500|YTL|",
                                   "15.03.2009|İADE|30|YTL|" + kSupplier}));
}

// A line that cannot be posted refuses the whole save at its row: no posting,
// no Avans_YD row, no number drawn.
TEST_F(ShipmentAdvances, BadLinesRefuseAtTheirRow) {
    struct Case {
        const char* name;
        Advance line;
        int error;            // 0: the message, at the account cell
    };
    Advance unknownCard;
    unknownCard.account = QStringLiteral("YOK BÖYLE BİRİ");
    Advance badDate;
    badDate.date = QStringLiteral("32.13.2009");
    Advance badAmount;
    badAmount.ytl = QStringLiteral("beş yüz");
    Advance badCurrency;
    badCurrency.currency = QStringLiteral("GBP");
    const Case cases[] = {
        {"an account that is no live card", unknownCard, 0},
        {"a date that does not read", badDate, 13},
        {"an amount that is no number", badAmount, 13},
        {"a currency of none of the three", badCurrency, 13},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SEFERTANIM* w = open();
        header(w);
        addLine(w);
        put(w, Advance{});
        put(w, k.line);
        const QStringList before = everything();
        const auto out = shipment::save::saveShipment(db(), w->saveSnapshot());
        ASSERT_TRUE(out.refusal);
        EXPECT_EQ(out.refusal->error, k.error);
        EXPECT_EQ(out.refusal->message, k.error == 0 ? QStringLiteral("Cari Hesap Bulunamadı.") : QString());
        EXPECT_EQ(out.refusal->tab, shipment::save::Tab::Advances);
        EXPECT_EQ(out.refusal->row, 2);
        EXPECT_EQ(everything(), before);
        ui::forms().unload<SEFERTANIM>();
    }

    // Through the window: the message shown once, no error report, the
    // advance page at the row.
    SEFERTANIM* w = open();
    header(w);
    addLine(w);
    put(w, Advance{});
    put(w, unknownCard);
    const QStringList before = everything();
    save(w);
    EXPECT_EQ(reportedNumbers(), QList<int>{});
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Cari Hesap Bulunamadı.")});
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(w->TabKontrol1->tab(), 2);
    EXPECT_EQ(w->GRID3->Row(), 2);
    EXPECT_EQ(w->GRID3->TextMatrix(1, grid3::Entry), QString());
    EXPECT_EQ(w->TxtSfrNo->text(), QString());
}
