#pragma once
// The invoicing window's fixture: a company with two vehicles, goods, places,
// account cards (one deleted, two of one title) and service items, and load
// lines written as the shipment save leaves them, each with its revenue header.
#include <QDate>
#include <QString>
#include <ostream>

#include "billing/invoicing/CARI.h"
#include "billing/invoicing/store_lines.h"
#include "billing/invoicing/store_open.h"
#include "billing/invoicing/store_save.h"
#include "core/formats.h"
#include "platform/db/db.h"
#include "shell/MAIN.h"
#include "shipment/store_lines.h"
#include "support/platform/keys.h"
#include "support/windows/shipments.h"
#include "support/windows/windowtest.h"

namespace invoicingfixture {

inline const QDate kDay{2009, 7, 15};

// What a window would have read just now for the record (its listed lines, an
// opened invoice's postings and extras row), when the record carries no basis
// of its own: a save by the store as if no other desk came in between.
inline billing::invoicing::store::InvoiceSaveOutcome saveAsRead(db::Connection& c,
                                                                billing::invoicing::store::InvoiceRecord r) {
    namespace store = billing::invoicing::store;
    if (r.shown.isEmpty()) {
        QList<qint64> keys;
        for (const store::ListedLine& l : r.lines) keys << l.Kayit_No;
        r.shown.noteAll(store::linesNow(c, keys));
    }
    if (r.basis.isEmpty()) {
        QList<qint64> entries;
        for (const QString& e : {r.saleEntry, r.vatEntry})
            if (!e.trimmed().isEmpty()) entries << e.toLongLong();
        r.basis.notePostings(c, entries);
        if (!r.openedNumber.trimmed().isEmpty()) r.basis.noteRows(c, store::InvoiceExtrasRow, r.openedNumber.trimmed());
    }
    return store::saveInvoice(c, r);
}

class InvoicingTest : public WindowTest {
protected:
    InvoicingTest() {
        logIn();
        db::Connection& c = db();
        c.execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sirket_Araci, Sil) "
                                 "VALUES (11, '34 AB 100', 1, 0), (12, '34 CD 200', 1, 0)"));
        c.execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES ('20001', 'TEKSTİL'), "
                                 "('20002', 'MAKİNE')"));
        // "0052" TÜRKİYE comes with the company.
        testshipments::addPlace(c, QStringLiteral("49"), QStringLiteral("ALMANYA"), 0);
        c.execute(QStringLiteral(
            "INSERT INTO Hesaplar (MID1, MID2, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, KDV, Sil) VALUES "
            "('0001', '120.01.001', 'ABC LTD', 'ABC LİMİTED', 120, '01', 0, 0), "
            "('0002', '120.01.002', 'ABD TIC', 'ABD TİCARET', 120, '02', 1, 0), "
            "('0003', '120.01.003', 'ESKİ LTD', 'ESKİ LİMİTED', 120, '01', 0, 1), "
            "('0004', '120.01.004', 'ORTAK LTD', 'ORTAK BİR', 120, '01', 0, 0), "
            "('0005', '120.01.005', 'ORTAK LTD', 'ORTAK İKİ', 120, '01', 0, 0), "
            "('0006', '120.01.006', 'O''NEIL LTD', 'O''NEIL LİMİTED', 120, '01', 0, 0)"));
        c.execute(QStringLiteral(
            "INSERT INTO Stok_Tanim (SID2, Stok_Adi, Stok_Grubu, Birim1, A_Hs, KDV, Sil) VALUES "
            "('0101', 'NAKLİYE HİZMETİ', '01', 'ADET', 0, 18, 0), "
            "('0102', 'GÜMRÜK HİZMETİ', '01', 'ADET', 0, 8, 0), "
            "('0103', 'ESKİ HİZMET', '01', 'ADET', 0, 18, 1), "
            "('0104', 'LASTİK', '01', 'ADET', 153, 18, 0)"));
        // The sale and its VAT: the customer's class, the VAT account 391.01.001.
        c.execute(QStringLiteral("INSERT OR REPLACE INTO islem (islem_Kod, islem, B_Ana_Hs, A_Ana_Hs, Hesap_Tur, Evrak_Kodu) "
                                 "VALUES (2, 'Satış Faturası', '120', '600', '', 1), "
                                 "(3, 'Satış Faturası KDV', '120', '39101001', '', 1)"));
    }

    // Windows a test leaves open with edits close at its end without asking.
    ~InvoicingTest() override {
        for (ui::Form* f : ui::forms().loaded()) f->setUnsavedEdits(false);
    }

    db::Connection& db() { return company(QStringLiteral("TEST")); }

    // A load line billed to the debtor on a day; store() saves it with its live revenue header.
    static shipment::store::LoadLine line(const QString& debtor, const QDate& day, double ytl) {
        return testshipments::billedLine(debtor, day, ytl);
    }
    qint64 store(const shipment::store::LoadLine& l, bool liveHeader = true) {
        return testshipments::writeLoadLine(db(), l, liveHeader);
    }

    // The window as the drill-down opens it, with the dashboard's rates behind it.
    CARI* open(const QString& usd = QStringLiteral("34,5000"), const QString& euro = QStringLiteral("40,1234")) {
        if (MAIN* m = ui::forms().show<MAIN>()) {
            m->TxtDvz1Kur->setText(usd);
            m->TxtDvz2Kur->setText(euro);
        }
        CARI* w = ui::forms().show<CARI>();
        keys::settle();
        return w;
    }

    // The account typed into its box and left, as a person chooses it.
    static void chooseAccount(CARI* w, const QString& title) {
        w->CmbHsp->setText(title);
        keys::focus(w->CmbHsp);
        keys::focus(w->TxtAck);
        keys::settle();
    }

    // The range written as the date pickers would be set by hand (the list follows).
    static void setRange(CARI* w, const QDate& from, const QDate& to) {
        w->DtBit->setValue(to);
        w->DtBas->setValue(from);
    }

    static QStringList column(const CARI* w, int col) {
        QStringList out;
        for (int row = 1; row < w->GRID1->Rows(); ++row) out << w->GRID1->TextMatrix(row, col);
        return out;
    }
};

// Two uninvoiced lines of "ABC LTD" in July (1000 and 500 YTL) and a new
// invoice of them as the window hands it to the save: YTL, the first line marked.
class InvoiceOfTwoLines : public InvoicingTest {
protected:
    InvoiceOfTwoLines() {
        a = store(line("0001", kDay, 1000));
        b = store(line("0001", kDay.addDays(1), 500));
    }

    billing::invoicing::store::InvoiceRecord record(const QString& number = QStringLiteral("245")) {
        billing::invoicing::store::InvoiceRecord r;
        r.account = QStringLiteral("ABC LTD");
        r.number = number;
        r.date = kDay;
        r.dueDate = kDay.addDays(30);
        r.service = QStringLiteral("NAKLİYE HİZMETİ");
        r.vatRate = QStringLiteral("18");
        r.currency = QStringLiteral("YTL");
        r.usdRate = QStringLiteral("30");
        r.euroRate = QStringLiteral("40");
        r.description = QStringLiteral(" TEMMUZ ");
        r.net = QStringLiteral("1.000,00");
        r.vat = QStringLiteral("180,00");
        r.lines = {{a, true}, {b, false}};
        return r;
    }

    qint64 a = 0, b = 0;
};

}  // namespace invoicingfixture
