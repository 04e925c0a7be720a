#pragma once
// The item card's tests: the account windows' fixture on TEST, with items,
// their opening-stock postings, groups and warehouses put in with plain SQL,
// and the helpers that act on the card as a person does.
#include <QVariantMap>

#include "accountwindows.h"
#include "masterdata/accounts/HIZMETTANIM.h"

class ItemWindows : public AccountWindows {
protected:
    // An item row: every column the save writes, with a stock item's values,
    // overridden by `values` (a Null as db::Null()).
    void addItem(const QString& code, const QVariantMap& values = {}) {
        QVariantMap row{{"SID1", nextSid_}, {"SID2", QString("%1").arg(nextSid_, 4, 10, QChar('0'))},
                        {"Stok_Kodu", code}, {"Stok_Adi", code + " ADI"}, {"Aciklama", ""}, {"Stok_Grubu", "30"},
                        {"Fiyat1", 0}, {"Fiyat2", 0}, {"Fiyat3", 0}, {"Fyt1_Birim", "YTL"}, {"Fyt2_Birim", "YTL"},
                        {"Fyt3_Birim", "YTL"}, {"Birim1", "ADET"}, {"Birim2", ""}, {"Birim_Carpan", 1},
                        {"Barkod", ""}, {"Stok_Kodu2", ""}, {"En", 0}, {"Boy", 0}, {"Yukseklik", 0},
                        {"Depo_Kodu", "01"}, {"Min_St", 0}, {"Max_St", 0}, {"A_Hs", 153}, {"KDV", 18},
                        {"IMAGE_PATH", db::Null()}, {"Sil", 0}};
        ++nextSid_;
        for (auto it = values.begin(); it != values.end(); ++it) row.insert(it.key(), it.value());
        QStringList names, marks;
        QVariantList params;
        for (auto it = row.begin(); it != row.end(); ++it) {
            names << it.key();
            marks << "?";
            params << it.value();
        }
        c().execute("INSERT INTO Stok_Tanim (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ")", params);
    }
    QString sidOf(const QString& code) {
        return c().scalar("SELECT SID2 FROM Stok_Tanim WHERE Stok_Kodu = ? ORDER BY SID1 DESC LIMIT 1", {code}).toString();
    }
    // An opening-stock posting as the save makes it: header (transaction type 1,
    // document type 0) debiting the item's account and crediting 500-01-001, its
    // money line with the value and its goods line with quantity and lot.
    // Returns its Kayit_No.
    qint64 addOpening(const QString& sid2, const QVariant& quantity, const QVariant& lot, const QVariant& value,
                      int debitClass = 153, const QString& group = "30", int transactionType = 1, int deleted = 0) {
        const qint64 no = c().scalar("SELECT COALESCE(MAX(Kayit_No), 0) + 1 FROM Kayit").toLongLong();
        c().execute("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, Evrak_No, "
                    "islem_Kod, User_Code, Sil) VALUES (?, '2009-03-15', ?, ?, ?, 500, '01', '001', 0, '', ?, '001', ?)",
                    {no, debitClass, group, sid2, transactionType, deleted});
        c().execute("INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2) "
                    "VALUES (?, '', 'YTL', ?, 0, 0)", {no, value});
        c().execute("INSERT INTO Stok_H (Kayit_No, Lot_No, Stok_Kodu, Giren1, Cikan1, Birim1, Aciklama1, Depo_Kodu) "
                    "VALUES (?, ?, ?, ?, 0, 'ADET', 'DEVİR', '01')", {no, lot, sid2, quantity});
        return no;
    }
    void addWarehouse(const QString& code, const QVariant& name, int kind = 0, int deleted = 0, int anaHs = 153) {
        c().execute("INSERT INTO Depo (Depo_Kodu, Depo_Adi, Ana_Hs, Tur, Sil) VALUES (?, ?, ?, ?, ?)",
                    {code, name, anaHs, kind, deleted});
    }

    // The card loaded as the dashboard's button leaves it (full rights), the rates given.
    HIZMETTANIM* openCard() {
        logIn();
        HIZMETTANIM* w = ui::forms().show<HIZMETTANIM>();
        keys::settle();
        return w;
    }
    // Enter in the code box after typing the code, as a person (or the picker) does.
    static void load(HIZMETTANIM* w, const QString& code) {
        keys::retype(w->STOKKODTEXT, code);
        keys::press(Qt::Key_Return);
        keys::settle();
    }
    // A hidden field shown for the test, so that a person can reach it.
    static void reveal(QWidget* field) {
        field->show();
        field->setEnabled(true);
    }

private:
    int nextSid_ = 1;
};
