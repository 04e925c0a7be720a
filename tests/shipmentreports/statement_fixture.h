#pragma once
// The shipment statement's tests: a company ready for shipments, shipments
// with their expenses saved through the real save, expenses outside a
// shipment as the expense windows post them, and the statement window opened
// on a range.
#include <QDate>
#include <QStringList>
#include <gtest/gtest.h>

#include "core/context.h"
#include "core/dialect.h"
#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "shipment/columns.h"
#include "shipment/save/save.h"
#include "support/windows/shipmentdata.h"
#include "shipmentreports/SEVKEKSTRE.h"
#include "support/platform/keys.h"
#include "support/windows/windowtest.h"

namespace statementtest {

inline const QDate kDay = QDate(2009, 7, 10);

// A trip expense of GRID2 bought on account from the petrol firm's card: 118
// gross with 18 VAT by default, so 100 net on the card.
inline QStringList supplierExpense(const QDate& d, const QString& document,
                                   const QString& type = QStringLiteral("3     -   OTOYOL VE KÖPRÜ"),
                                   const QString& gross = QStringLiteral("118,00"),
                                   const QString& vat = QStringLiteral("18,00")) {
    QStringList row = shipmentdata::expenseRow(d, document);
    row[shipment::columns::grid2::Type] = type;
    row[shipment::columns::grid2::Supplier] = QStringLiteral("PETROL OFİSİ");
    row[shipment::columns::grid2::Gross] = gross;
    row[shipment::columns::grid2::VatAmount] = vat;
    row[shipment::columns::grid2::PaymentMode] = QString();
    return row;
}

class StatementTest : public WindowTest {
protected:
    StatementTest() {
        logIn();
        core::SetSqlDialect();   // as the login does: the quantity fragments
        shipmentdata::prepareCompany(db());
    }

    db::Connection& db() { return company(QStringLiteral("TEST")); }
    int rows(const QString& sql, const QVariantList& params = {}) { return count(db(), sql, params); }

    // A shipment on day d through the real save: `lines` load lines and the given expenses.
    qint64 saveShipment(int lines, const QList<QStringList>& expenses = {}, const QDate& d = kDay) {
        shipment::save::ShipmentSnapshot s = shipmentdata::shipment(lines, 0, 0, 0, d);
        for (const QStringList& e : expenses) s.expenses.push_back(e);
        const shipment::save::SaveOutcome out = shipment::save::saveShipment(db(), s);
        EXPECT_FALSE(out.refusal.has_value()) << (out.refusal ? out.refusal->message.toStdString() : "");
        return out.shipmentNumber;
    }

    // An expense entered outside a shipment (number 0), as the vehicle expense
    // window keeps it: its posting crediting the petrol firm's card, the money
    // line and the expense row.
    void expenseOutsideShipment(const QDate& d, double amount, int typeCode = 3, qint64 vehicle = 11) {
        const qint64 number = db().scalar(QStringLiteral("SELECT COALESCE(MAX(Kayit_No), 0) + 1 FROM Kayit")).toLongLong();
        db().execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, "
                                    "Evrak_Kodu, Evrak_No, islem_Kod, Sil) VALUES (?, ?, 740, '01', '001', 320, "
                                    "'01', 'A3', 22, 'D1', 36, 0)"),
                     {number, d});
        db().execute(QStringLiteral("INSERT INTO Cari_H (Kayit_No, islem_Dvz, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2) "
                                    "VALUES (?, 'YTL', ?, 0, 0)"),
                     {number, amount});
        db().execute(QStringLiteral("INSERT INTO Masraf_H_Yd (Kayit_No, Sefer_No, tarih, Evrak_No, Miktar, "
                                    "Masraf_Kod, Arac_No) VALUES (?, 0, ?, 'D1', 0, ?, ?)"),
                     {number, d, typeCode, vehicle});
    }

    SEVKEKSTRE* open() {
        SEVKEKSTRE* w = ui::forms().show<SEVKEKSTRE>();
        EXPECT_NE(w, nullptr);
        keys::settle();
        return w;
    }

    // The range in the pickers, the views rebuilt, "Göster".
    static void show(SEVKEKSTRE* w, const QDate& from = QDate(2009, 7, 1), const QDate& to = QDate(2009, 7, 31)) {
        w->DTBas->setValue(from);
        w->DTBit->setValue(to);
        w->rebuildViews();
        keys::click(w->BtnFltr);
        keys::settle();
    }

    static QStringList row(SEVKEKSTRE* w, int r) {
        QStringList cells;
        for (int c = 0; c < w->GRID1->Cols(); ++c) cells << w->GRID1->TextMatrix(r, c);
        return cells;
    }
    static QStringList column(SEVKEKSTRE* w, int c) {
        QStringList cells;
        for (int r = 1; r < w->GRID1->Rows(); ++r) cells << w->GRID1->TextMatrix(r, c);
        return cells;
    }
    static QStringList totals(SEVKEKSTRE* w) { return {w->TxtGel->text(), w->TxtGid->text(), w->TxtTtr->text()}; }

    // The views of the logged-in user that exist on the company connection.
    QStringList views() {
        QStringList names;
        core::companyDb().each(QStringLiteral("SELECT name FROM sqlite_temp_master WHERE type = 'view' ORDER BY name"),
                               {}, [&](const db::Row& r) { names << r.text(0); });
        return names;
    }
};

}  // namespace statementtest
