#pragma once
// The cash window's fixture: company TEST (working year 2009) with a customer,
// a supplier and a customer whose title carries an apostrophe, the dashboard's
// rates, and helpers that post a cash transaction and read the ledger back.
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
#include "support/platform/keys.h"
#include "support/windows/windowtest.h"

inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(" ; ").toStdString() << ']'; }

namespace cashtest {

namespace cs = billing::statementbilling::store;

inline const core::PostingAccount kCustomer{120, QStringLiteral("01"), QStringLiteral("0001")};
inline const core::PostingAccount kSupplier{320, QStringLiteral("01"), QStringLiteral("S001")};
inline const core::PostingAccount kYtlCash{100, QStringLiteral("01"), QStringLiteral("001")};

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
        cs::CashTransaction t;
        t.date = t.dueDate = day();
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

    // The rows of a query, columns joined by "|".
    QStringList rowsOf(const QString& sql, const QVariantList& params = {}) {
        QStringList out;
        db().each(sql, params, [&](const db::Row& r) {
            QStringList cells;
            for (int i = 0; i < r.fieldCount(); ++i) cells << r.text(i);
            out << cells.join(u'|');
        });
        return out;
    }
    // A header as "Evrak_No|islem_Kod|Evrak_Kodu|B side|A side|Sil".
    QStringList header(qint64 entry) {
        return rowsOf(QStringLiteral("SELECT Evrak_No, islem_Kod, Evrak_Kodu, B_Hs || '-' || B_Gr || '-' || B_MID, "
                                     "A_Hs || '-' || A_Gr || '-' || A_MID, Sil FROM Kayit WHERE Kayit_No = ?"),
                      {entry});
    }
    // A money line as "islem_Dvz|Doviz_Kuru|Tutar_Ytl|Tutar_Dvz1|Tutar_Dvz2|KDV|iskonto_Oran|iskonto|Aciklama".
    QStringList moneyLine(qint64 entry) {
        return rowsOf(QStringLiteral("SELECT islem_Dvz, Doviz_Kuru, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2, KDV, iskonto_Oran, "
                                     "iskonto, Aciklama FROM Cari_H WHERE Kayit_No = ?"),
                      {entry});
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
