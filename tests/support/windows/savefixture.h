#pragma once
// A company ready for shipments (vehicles, a driver, cards, places, goods, a
// carnet, the fuel and advance transaction types) and the entry window driven
// as a person fills it: header boxes, load lines through "Ekle", "Kaydet".
#include <QDate>
#include <gtest/gtest.h>

#include "platform/db/db.h"
#include "platform/forms/forms.h"
#include "shipment/entry/SEFERTANIM.h"
#include "support/platform/keys.h"
#include "support/windows/shipments.h"
#include "support/windows/windowtest.h"
#include "support/windows/shipmentdata.h"

namespace savefixture {

// A load line as the editor holds it.
struct Line {
    QString sender = QStringLiteral("GÖNDEREN A.Ş."), receiver = QStringLiteral("ALICI GMBH");
    QString loading = QStringLiteral("TÜRKİYE"), loadingCity = QStringLiteral("İSTANBUL");
    QString unloading = QStringLiteral("ALMANYA"), unloadingCity = QStringLiteral("KÖLN");
    QString distance = QStringLiteral("2500");
    QString goods = QStringLiteral("20001   TEKSTİL");
    QString quantity = QStringLiteral("10"), unit = QStringLiteral("KG"), weight = QStringLiteral("1000");
    QString price = QStringLiteral("2,5"), amount = QStringLiteral("25,00");
    QString currency = QStringLiteral("YTL");
    enum class Debtor { Sender, Receiver } debtor = Debtor::Sender;
};

using shipmentdata::kCarnet;
using shipmentdata::kDriver;
using shipmentdata::kPlate;
using shipmentdata::kTrailer;
using shipmentdata::kType;

class SaveTest : public WindowTest {
protected:
    SaveTest() {
        logIn();
        shipmentdata::prepareCompany(db());
    }

    db::Connection& db() { return company(QStringLiteral("TEST")); }
    int rows(const QString& sql, const QVariantList& params = {}) { return count(db(), sql, params); }

    SEFERTANIM* open() {
        SEFERTANIM* w = testshipments::openFromDashboard(QStringLiteral("1,5000"), QStringLiteral("2,0000"));
        EXPECT_NE(w, nullptr);
        return w;
    }

    // The header as the user fills it.
    static void header(SEFERTANIM* w, const QString& type = kType, const QString& plate = kPlate,
                       const QString& driver = kDriver) {
        w->CmbTasTur->setText(type);
        w->CmbPlk->setText(plate);
        w->CmbPlk2->setText(kTrailer);
        w->CmbSfr->setText(driver);
        w->TxtIrs->setText(kCarnet);
        w->TxtKnt->setText(QStringLiteral("KNT-1"));
        w->TxtKSNo->setText(QStringLiteral("SR-3"));
        w->CmbKBilg->setText(QStringLiteral("40HC"));
        w->TxtPozNo->setText(QStringLiteral("POZ-9"));
    }

    // One load line through the editor and "Ekle".
    static void addLine(SEFERTANIM* w, const Line& l = Line{}) {
        w->CmbPr->setText(l.currency);
        w->CmbGon->setText(l.sender);
        w->CmbAl->setText(l.receiver);
        w->CmbYuk->setText(l.loading);
        w->CmbYukIlce->setText(l.loadingCity);
        w->CmbBos->setText(l.unloading);
        w->CmbBosIlce->setText(l.unloadingCity);
        w->TxtMsf->setText(l.distance);
        w->CmbMl->setText(l.goods);
        w->TxtMktr->setText(l.quantity);
        w->CmbBrm->setText(l.unit);
        w->TxtMktrKg->setText(l.weight);
        w->TxtBrmFyt->setText(l.price);
        w->TxtTutar->setText(l.amount);
        (l.debtor == Line::Debtor::Sender ? w->OpGon : w->OpAl)->setChecked(true);
        keys::focus(w->TxtIrs);
        keys::click(w->BtnEkle);
        keys::settle();
    }

    // "Kaydet", the messages it shows recorded.
    void save(SEFERTANIM* w) {
        messages.clear();
        keys::click(w->BtnKyt);
        keys::settle();
    }

    // A new shipment of `lines` lines through the window, saved; its number.
    qint64 saveNew(SEFERTANIM* w, int lines = 1) {
        header(w);
        for (int i = 0; i < lines; ++i) addLine(w);
        save(w);
        return w->TxtSfrNo->text().toLongLong();
    }

    // Every row of the tables a save writes, as text, to compare before and after.
    QStringList everything() {
        QStringList out;
        for (const char* table : {"Sefer_H_Yd", "Sefer_Kur", "Masraf_H_Yd", "Avans_YD", "Kayit", "Cari_H", "Stok_H",
                                  "Cari_Sip", "Stok_Sip", "Fatura", "Karne_Tanim", "Evr"}) {
            db().each(QStringLiteral("SELECT * FROM ") + QLatin1String(table), {}, [&](const db::Row& r) {
                QStringList cells{QLatin1String(table)};
                for (int i = 0; i < r.fieldCount(); ++i) cells << r.text(i);
                out << cells.join('|');
            });
        }
        return out;
    }
};

}  // namespace savefixture
