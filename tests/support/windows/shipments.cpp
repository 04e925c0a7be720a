/*
 * Sets the scene for shipment tests: it opens the entry window through the dashboard's own button
 * and writes rows straight into the company database. A test can shape a load line first and then
 * store it with its header.
 */
#include "support/windows/shipments.h"

#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "shell/MAIN.h"
#include "shipment/entry/SEFERTANIM.h"
#include "support/platform/keys.h"

namespace testshipments {

SEFERTANIM* openFromDashboard(const QString& usd, const QString& euro) {
    MAIN* dashboard = ui::forms().show<MAIN>();
    if (!dashboard) return nullptr;
    // Both rates are set before the click, so they already stand in the dashboard when its button
    // handler runs.
    dashboard->TxtDvz1Kur->setText(usd);
    dashboard->TxtDvz2Kur->setText(euro);
    keys::click(dashboard->Command1);
    keys::settle();
    return ui::forms().find<SEFERTANIM>();
}

void addPlace(db::Connection& c, const QString& code, const QString& name, int customs) {
    c.execute(QStringLiteral("INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES (?, ?, ?)"), {code, name, customs});
}

qint64 writeLoadLine(db::Connection& c, shipment::store::LoadLine line, bool liveHeader) {
    // One above the highest number, or 1 in an empty Kayit; header and load line share it.
    const qint64 number = c.scalar(QStringLiteral("SELECT COALESCE(MAX(Kayit_No), 0) + 1 FROM Kayit")).toLongLong();
    c.execute(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, A_Hs, A_Gr, A_MID, Evrak_Kodu, Evrak_No, "
                             "islem_Kod, Sil) VALUES (?, ?, 120, 600, '01', '001', 0, ?, 0, ?)"),
              {number, line.tarih ? QVariant(*line.tarih) : db::Null(), line.irs_No, liveHeader ? 0 : 1});
    // The line came by value, so the caller's copy keeps its own number.
    line.Kayit_No = number;
    shipment::store::saveLoadLine(c, line);
    return number;
}

shipment::store::LoadLine billedLine(const QString& debtor, const QDate& day, double ytl) {
    shipment::store::LoadLine l;
    l.Sefer_No = 1;
    l.tarih = day;
    l.Mal_Kodu = QStringLiteral("20001");
    l.Miktar = 10;
    l.Brm = QStringLiteral("KG");
    // Price times the quantity of 10 gives the total: 1000 YTL makes 100 per KG, 500 USD and 250
    // EURO.
    l.B_Fiyat = ytl / 10;
    l.Tutar_Ytl = ytl;
    l.Tutar_Usd = ytl / 2;
    l.Tutar_Euro = ytl / 4;
    l.islem_Dvz = QStringLiteral("YTL");
    l.Ftr_MID1 = debtor;
    l.Gond = QStringLiteral("0001");
    l.Alici = QStringLiteral("0002");
    l.Yuk_Yeri = QStringLiteral("0052");
    l.Bos_Yeri = QStringLiteral("49");
    l.Yuk_ilce = QStringLiteral("İSTANBUL");
    l.Bos_ilce = QStringLiteral("KÖLN");
    l.Arac_No = 11;
    l.irs_No = QStringLiteral("TIR-1");
    l.irs_Tarih = day;   // every line the window saves has its dispatch date
    return l;
}

}  // namespace testshipments
