#pragma once
// Stored shipments for the load and delete tests: load lines with their
// revenue headers, and trip expenses, advances and fuel posted through the
// core posting procedures with the accounts and codes the shipment save uses.
#include <QDate>
#include <QString>

#include "core/posting.h"
#include "platform/db/db.h"
#include "support/windows/savefixture.h"
#include "shipment/store_costs.h"
#include "shipment/store_lines.h"

namespace loadfixture {

inline const QDate kDay{2009, 3, 2};

// One posting with a money line (and a goods line when stock is set).
struct Posting {
    QDate date = kDay;
    int debitClass = 740;
    QString debitGroup = QStringLiteral("01"), debitId = QStringLiteral("001");
    int creditClass = 770;
    QString creditGroup = QStringLiteral("01"), creditId = QStringLiteral("001");
    int transactionType = 36;
    int documentType = 22;
    QString documentNumber = QStringLiteral("E-1");
    QString currency = QStringLiteral("YTL");
    double rate = 0, ytl = 0, usd = 0, euro = 0, vat = 0, unitPrice = 0;
    QString description;
    // Goods line: item, warehouse, quantity out, unit, text.
    QString stock, warehouse, unit, lineText;
    double quantityOut = 0;
};

class LoadTest : public savefixture::SaveTest {
protected:
    LoadTest() {
        db::Connection& c = db();
        c.execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sirket_Araci, Sil) "
                                 "VALUES (13, '06 KR 300', 0, 0)"));
        c.execute(QStringLiteral("INSERT INTO Hesaplar (MID1, MID2, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, Sil) VALUES "
                                 "('A4', '120.01.004', 'NAKLİYECİ LTD', 'NAKLİYECİ LİMİTED', 120, '01', 0), "
                                 "('A5', '320.01.005', 'LASTİKÇİ', 'LASTİKÇİ A.Ş.', 320, '01', 0)"));
    }

    // A stored load line of a shipment with its live revenue header; returns its Kayit_No.
    static shipment::store::LoadLine baseLine(qint64 seferNo) {
        shipment::store::LoadLine l;
        l.Sefer_No = seferNo;
        l.tarih = kDay;
        l.irs_Tarih = kDay;
        l.Mal_Kodu = QStringLiteral("20001");
        l.Miktar = 10;
        l.Brm = QStringLiteral("KG");
        l.MiktarKG = 1000;
        l.B_Fiyat = 2.5;
        l.Tutar_Ytl = 25;
        l.Tutar_Usd = 16.67;
        l.Tutar_Euro = 12.5;
        l.islem_Dvz = QStringLiteral("YTL");
        l.Ftr_MID1 = QStringLiteral("A1");
        l.Gond = QStringLiteral("A1");
        l.Alici = QStringLiteral("A2");
        l.Yuk_Yeri = QStringLiteral("0052");
        l.Bos_Yeri = QStringLiteral("49");
        l.Arac_No = 11;
        l.Arac_No2 = 12;
        l.Yuk_ilce = QStringLiteral("İSTANBUL");
        l.Bos_ilce = QStringLiteral("KÖLN");
        l.MESAFE = 2500;
        l.Sofor_Kod = 21;
        l.BORCLU = QStringLiteral("G");
        l.irs_No = savefixture::kCarnet;
        l.Tasima_Tur = 1;
        return l;
    }
    qint64 storeLine(const shipment::store::LoadLine& l) { return testshipments::writeLoadLine(db(), l); }

    qint64 post(const Posting& p) {
        core::PostingRecord& r = core::posting();
        r.PostDate = p.date;
        r.PostDueDate = p.date;
        r.PostDebitClass = p.debitClass;
        r.PostDebitGroup = p.debitGroup;
        r.PostDebitAccount = p.debitId;
        r.PostCreditClass = p.creditClass;
        r.PostCreditGroup = p.creditGroup;
        r.PostCreditAccount = p.creditId;
        r.PostTransactionType = p.transactionType;
        r.PostDocumentType = p.documentType;
        r.PostDocumentNumber = p.documentNumber;
        r.PostDescription = p.description;
        r.PostCurrency = p.currency;
        r.PostRate = p.rate;
        r.PostDiscountRate = 0;
        r.PostDiscount = 0;
        r.PostUnitPrice = p.unitPrice;
        r.PostAmountLocal = p.ytl;
        r.PostAmountCurrency1 = p.usd;
        r.PostAmountCurrency2 = p.euro;
        r.PostVat = p.vat;
        if (p.stock.isEmpty()) {
            core::PostMoneyLine(db());
        } else {
            r.PostStockCode = p.stock;
            r.PostQtyIn1 = 0;
            r.PostQtyIn2 = 0;
            r.PostQtyOut1 = p.quantityOut;
            r.PostQtyOut2 = 0;
            r.PostUnit1 = p.unit;
            r.PostUnit2 = QString();
            r.PostLineText1 = p.lineText;
            r.PostLineText2 = QString();
            r.PostWarehouse = p.warehouse;
            core::PostGoodsLine(db());
        }
        return r.NewEntryNumber.toLongLong();
    }

    // A trip expense as the save stores it: the expense posting and its row;
    // the VAT and payment postings are the caller's.
    qint64 expense(qint64 seferNo, const Posting& p, std::optional<qint64> vatKey, std::optional<qint64> paymentKey,
                   qint64 type = 3) {
        const qint64 k = post(p);
        shipment::store::Expense e;
        e.Kayit_No = k;
        e.Sefer_No = seferNo;
        e.tarih = p.date;
        e.Evrak_No = p.documentNumber;
        e.Masraf_Kod = type;
        e.Arac_No = 11;
        e.Alinan_Firma = QStringLiteral("GENEL GİDERLER");
        e.Kdv_Kayit_No = vatKey;
        e.Odeme_Kayit_No = paymentKey;
        shipment::store::saveExpense(db(), e);
        return k;
    }
    // The VAT posting of an expense on the account of transaction type 7.
    qint64 vat(const Posting& expensePosting, double amount, double rate, const QString& account = "19101001") {
        Posting p = expensePosting;
        p.debitClass = account.left(3).toInt();
        p.debitGroup = account.mid(3, 2);
        p.debitId = account.mid(5, 3);
        p.ytl = amount;
        p.usd = 0;
        p.euro = 0;
        p.vat = rate;
        p.description.clear();
        return post(p);
    }
    // The payment of an expense: cash (100) or the job advance (195).
    qint64 payment(const Posting& expensePosting, int creditClass, double amount) {
        Posting p = expensePosting;
        p.debitClass = 770;
        p.creditClass = creditClass;
        p.documentType = 10;
        p.ytl = amount;
        p.usd = 0;
        p.euro = 0;
        p.currency = QStringLiteral("YTL");
        return post(p);
    }
    // An advance (B) or return (A) with its Avans_YD row; the card, when given, by MID1.
    qint64 advance(qint64 seferNo, const QDate& date, bool given, double ytl, const QString& card = {},
                   int cardClass = 320) {
        Posting p;
        p.date = date;
        p.transactionType = given ? 63 : 64;
        p.documentType = 23;
        p.documentNumber = QStringLiteral("K9");
        p.ytl = ytl;
        const int cls = card.isEmpty() ? 195 : cardClass;
        const QString id = card.isEmpty() ? QStringLiteral("001") : card;
        p.debitClass = given ? cls : 100;
        p.debitId = given ? id : QStringLiteral("001");
        p.creditClass = given ? 100 : cls;
        p.creditId = given ? QStringLiteral("001") : id;
        const qint64 k = post(p);
        db().execute(QStringLiteral("INSERT INTO Avans_YD (Sefer_No, Tutar, P_Birim, Durum, Kayit_No) "
                                    "VALUES (?, ?, 'YTL', ?, ?)"),
                     {seferNo, ytl, given ? "B" : "A", k});
        return k;
    }
    // A fuel line of the company's fuel item (MOTORİN, first unit TON): the
    // issue (charged to a card: 16; own vehicle: 30) and, when bought from a
    // firm, the purchase (8) under the same number. Returns {purchase, issue}.
    std::pair<qint64, qint64> fuel(const QString& number, const QString& chargedCard, const QString& firm,
                                   double litres = 100, double price = 2.5) {
        qint64 purchase = 0;
        if (!firm.isEmpty()) {
            Posting p;
            p.debitClass = 153;
            p.debitId = QStringLiteral("Y1");
            p.creditClass = 320;
            p.creditId = firm;
            p.transactionType = 6;
            p.documentType = 8;
            p.documentNumber = number;
            p.ytl = litres * price;
            purchase = post(p);
        }
        Posting i;
        if (chargedCard.isEmpty()) {
            i.transactionType = 69;
            i.documentType = 30;
        } else {
            i.debitClass = 120;
            i.debitId = chargedCard;
            i.transactionType = 25;
            i.documentType = 16;
        }
        i.creditClass = 153;
        i.creditId = QStringLiteral("Y1");
        i.documentNumber = number;
        i.unitPrice = price;
        i.ytl = litres * price;
        i.stock = QStringLiteral("Y1");
        i.warehouse = QStringLiteral("01");
        i.unit = QStringLiteral("TON");
        i.lineText = QStringLiteral("YOL");
        i.quantityOut = litres;
        return {purchase, post(i)};
    }

    // The number typed into TxtSfrNo and Enter pressed there.
    void load(SEFERTANIM* w, const QString& typed) {
        messages.clear();
        keys::focus(w->TxtSfrNo);
        w->TxtSfrNo->setText(typed);
        keys::press(w->TxtSfrNo, Qt::Key_Return);
        keys::settle();
    }

    // A grid row's cells joined by "|", readable in a failure.
    static std::string cells(const ui::FlexGrid* g, int row) {
        QStringList out;
        for (int c = 0; c < g->Cols(); ++c) out << g->TextMatrix(row, c);
        return out.join('|').toStdString();
    }
    static std::string joined(const QStringList& row) { return row.join('|').toStdString(); }
    // The line rows of a grid up to the first row whose key column is empty.
    static std::vector<std::string> lines(const ui::FlexGrid* g, int keyCol) {
        std::vector<std::string> out;
        for (int r = 1; r < g->Rows() && !g->TextMatrix(r, keyCol).isEmpty(); ++r) out.push_back(cells(g, r));
        return out;
    }
    static std::vector<std::string> joined(const QList<QStringList>& rows) {
        std::vector<std::string> out;
        for (const QStringList& r : rows) out.push_back(joined(r));
        return out;
    }
};

}  // namespace loadfixture
