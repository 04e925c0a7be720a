#pragma once
// The statement invoicing's fixture: a company with vehicles, goods and places
// of both domains, account cards (one deleted), service and stock items, and
// the statement window opened as the account picker opens it.
#include <QDate>
#include <QString>
#include <ostream>

#include "billing/statementbilling/store.h"
#include "core/formats.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "shell/MAIN.h"
#include "shipment/store_lines.h"
#include "statements/CARIEKSTRE.h"
#include "support/platform/keys.h"
#include "support/windows/shipments.h"
#include "support/windows/windowtest.h"

namespace statementbilling {

inline const QDate kDay{2009, 7, 15};

// A save by the store as if its lines were listed just now (what the panel's
// list would have handed on), when the record carries no lines as shown of its own.
inline billing::statementbilling::store::SaveOutcome saveAsRead(db::Connection& c,
                                                                billing::statementbilling::store::StatementInvoice r) {
    namespace sb = billing::statementbilling::store;
    if (r.shown.isEmpty()) {
        QList<qint64> keys;
        for (const sb::ListedLine& l : r.lines) keys << l.Kayit_No;
        r.shown.noteAll(sb::linesNow(c, r.domain, keys));
    }
    return sb::saveStatementInvoice(c, r);
}

class StatementBillingTest : public WindowTest {
protected:
    StatementBillingTest() {
        // Closing or reading again over ticked lines asks: a question a test
        // does not script is answered "Evet" (and still listed in messages),
        // as a clerk who goes on would.
        messages.agreeToAll();
        logIn();
        registerStandIn<1>(QStringLiteral("CARIHESAPEKSTRESI"));
        db::Connection& c = db();
        c.execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sirket_Araci, Sil) VALUES (11, '34 AB 100', 1, 0)"));
        c.execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES ('20001', 'TEKSTİL')"));
        c.execute(QStringLiteral("INSERT INTO Arac_Tanim_Yi (ID, Plaka, Sirket_Araci) VALUES (21, '06 YI 21', 1)"));
        c.execute(QStringLiteral("INSERT INTO Mal_Tanim_Yi (Mal_Kodu, Mal_Bilgisi) VALUES ('Y1', 'ÇİMENTO')"));
        c.execute(QStringLiteral("INSERT INTO Plk_Kod_Yi (Plaka_Kod, il) VALUES ('06', 'ANKARA')"));
        testshipments::addPlace(c, QStringLiteral("49"), QStringLiteral("ALMANYA"), 0);
        c.execute(QStringLiteral(
            "INSERT INTO Hesaplar (MID1, MID2, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, KDV, Para_Birim, Sil) VALUES "
            "('0001', '120.01.001', 'ABC LTD', 'ABC LİMİTED', 120, '01', 0, 'USD', 0), "
            "('0002', '120.01.002', 'ABC LTD', 'ABC İKİ', 120, '01', 0, 'EURO', 0), "
            "('0003', '120.01.003', 'ESKİ LTD', 'ESKİ LİMİTED', 120, '01', 0, 'YTL', 1), "
            "('0004', '120.01.004', 'BOŞ LTD', 'BOŞ', 120, '01', 0, '', 0)"));
        c.execute(QStringLiteral(
            "INSERT INTO Stok_Tanim (SID2, Stok_Adi, Stok_Grubu, Birim1, Birim2, A_Hs, KDV, Sil) VALUES "
            "('0101', 'NAKLİYE HİZMETİ', '01', 'ADET', 'SEFER', 0, 18, 0), "
            "('0102', 'GÜMRÜK HİZMETİ', '01', 'ADET', NULL, 0, 8, 0), "
            "('0104', 'LASTİK', '02', 'ADET', NULL, 153, 18, 0)"));
        c.execute(QStringLiteral("INSERT OR REPLACE INTO islem (islem_Kod, islem, B_Ana_Hs, A_Ana_Hs, Hesap_Tur, Evrak_Kodu) "
                                 "VALUES (2, 'Satış Faturası', '120', '600', '', 1), "
                                 "(3, 'Satış Faturası KDV', '120', '39101001', '', 1)"));
    }

    // A statement a test leaves with lines ticked closes at its end without asking.
    ~StatementBillingTest() override {
        for (ui::Form* f : ui::forms().loaded()) f->setUnsavedEdits(false);
    }

    db::Connection& db() { return company(QStringLiteral("TEST")); }

    // An international load line billed to the account on a day; store() saves it with its live revenue header.
    static shipment::store::LoadLine line(const QString& debtor, const QDate& day, double ytl) {
        return testshipments::billedLine(debtor, day, ytl);
    }
    qint64 store(const shipment::store::LoadLine& l) { return testshipments::writeLoadLine(db(), l); }

    // A domestic line, as the rows made outside the system come.
    qint64 domestic(qint64 key, const QString& debtor, const QDate& day, double ytl) {
        db().execute(QStringLiteral("INSERT INTO Sefer_H_Yi (Kayit_No, Sefer_No, tarih, irs_No, Arac_No, Gond, Alici, "
                                    "Ftr_MID1, Yuk_Yeri, Yuk_ilce, Bos_Yeri, Bos_ilce, Mal_Kodu, Miktar, Brm, B_Fiyat, "
                                    "Tutar_Ytl, Tutar_Usd, Tutar_Euro, islem_Dvz, Ftr) VALUES (?, 7, ?, 'YI-1', 21, "
                                    "'0001', '0002', ?, '06', 'ÇANKAYA', '06', 'SİNCAN', 'Y1', 5, 'TON', 1, ?, ?, ?, "
                                    "'YTL', 0)"),
                     {key, day, debtor, ytl, ytl / 2, ytl / 4});
        return key;
    }

    // As the account picker hands a pick over, the dashboard's rates behind it.
    CARIEKSTRE* pick(const QString& id = QStringLiteral("0001"), const QString& title = QStringLiteral("ABC LTD")) {
        if (MAIN* m = ui::forms().show<MAIN>()) {
            m->TxtDvz1Kur->setText(QStringLiteral("1,5000"));
            m->TxtDvz2Kur->setText(QStringLiteral("2,0000"));
        }
        if (ui::Form* picker = ui::forms().open(QStringLiteral("CARIHESAPEKSTRESI"))) picker->showWindow();
        keys::settle();
        CARIEKSTRE* w = ui::forms().get<CARIEKSTRE>();
        if (!w) return nullptr;
        w->TxtAhs->setText(QStringLiteral("120"));
        w->TxtGrp->setText(QStringLiteral("01"));
        w->TxtHsp->setText(id);
        w->TxtHspAd->setText(title);
        w->showWindow();
        w->TxtHsp->setFocus();
        ui::postKey(nullptr, Qt::Key_Return);
        w->bringToFront();
        keys::settle();
        return ui::forms().find<CARIEKSTRE>();
    }

    // The statement of the account on its shipments tab.
    CARIEKSTRE* openShipments(const QString& id = QStringLiteral("0001")) {
        CARIEKSTRE* w = pick(id);
        if (!w) return nullptr;
        keys::click(w->StyleButon6);
        keys::settle();
        return w;
    }
    static void mark(CARIEKSTRE* w, int row) { clickCell(w->GRID6, row, billing::statementbilling::store::col::Mark); }
    static void openPanel(CARIEKSTRE* w) {
        keys::click(w->BtnFtr);
        keys::settle();
    }
    static void chooseCurrency(CARIEKSTRE* w, const QString& code) {
        w->CmbPr->setText(code);
        keys::settle();
    }
    static void clickCell(ui::FlexGrid* g, int row, int col) {
        keys::clickCell(g, row - g->FixedRows(), col);
        keys::settle();
    }
    static QStringList column(const ui::FlexGrid* g, int col) {
        QStringList out;
        for (int row = 1; row < g->Rows(); ++row) out << g->TextMatrix(row, col);
        return out;
    }
    // The nine total boxes: net, VAT, gross of YTL, then USD, then EURO.
    static QStringList totals(const CARIEKSTRE* w) {
        QStringList out;
        for (ui::TextBox* b : {w->TxtTplm, w->TxtKdv, w->TxtgTplm, w->TxtTplmUsd, w->TxtKdvUsd, w->TxtgTplmUsd,
                               w->TxtTplmEuro, w->TxtKdvEuro, w->TxtgTplmEuro})
            out << b->text();
        return out;
    }
    static QStringList footer(const CARIEKSTRE* w) {
        QStringList out{w->LblDvrBky->caption(), w->LblDonBky->caption(), w->LblGenBky->caption()};
        for (ui::TextBox* b : {w->TxtYtlDvr, w->TxtYtlDnm, w->TxtYtlTplm, w->TxtDvz1Dvr, w->TxtDvz1Dnm,
                               w->TxtDvz1Tplm, w->TxtDvz2Dvr, w->TxtDvz2Dnm, w->TxtDvz2Tplm})
            out << b->text();
        return out;
    }

    int rows(const QString& sql, const QVariantList& params = {}) { return count(db(), sql, params); }
};

}  // namespace statementbilling
