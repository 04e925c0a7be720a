#pragma once
// Cards with an opening posting, stored as the cards' saves store them, and
// loaded at desk A as a clerk loads them; desk B a process of its own
// (support/twodesks.h). Shared by the two-desk tests and by what must still
// save or delete.
#include <QDate>

#include "core/ledger.h"
#include "itemwindows.h"
#include "masterdata/accounts/itemstore.h"
#include "masterdata/accounts/store.h"
#include "support/twodesks.h"

// A loaded card as its window gathers it for a save with nothing typed: the
// boxes as the load filled them, each opening with its number.
inline accounts::store::CardSave cardAsLoaded(const accounts::store::LoadedCard& l) {
    accounts::store::CardSave s;
    s.card = l.card;
    s.DUZENLE = l.card.MID1;
    for (int i = 0; i < accounts::store::kCurrencies; ++i)
        if (const auto& o = l.openings[size_t(i)])
            s.balances[size_t(i)] = {o->cardCredited ? 0 : o->amount, o->cardCredited ? o->amount : 0,
                                     QString::number(o->Kayit_No)};
    s.basis = l.basis;
    s.loaded = s.card;
    return s;
}

class DeskCards : public ItemWindows {
protected:
    DeskBProcess deskB() { return DeskBProcess(folder.companyConnectionString(QStringLiteral("TEST"))); }

    // A card of class 120, group 05 (addGroup(120, "05", ...) first) with an
    // opening balance in YTL: its opening's number.
    QString cardWithOpening(const QString& code, double debit) {
        accounts::store::CardSave s;
        s.card.MID2 = code;
        s.card.UNVAN = code;
        s.card.TAMUNVAN = code + " LTD.";
        s.card.Ana_Hs = 120;
        s.card.Grupkod = "05";
        s.card.Para_Birim = "YTL";
        s.balances[core::Currency::YTL] = {debit, 0, {}};
        return accounts::store::saveCard(c(), s).entries[core::Currency::YTL];
    }
    // An item of group 30 with an opening stock: its opening's number.
    QString itemWithOpening(const QString& code, double quantity, double price) {
        accounts::store::ItemSave s;
        s.Stok_Kodu = code;
        s.Stok_Adi = "MAL " + code;
        s.Stok_Grubu = "30";
        s.Birim1 = "ADET";
        s.KDV = "18";
        s.service = false;
        s.Depo_Kodu = "01";
        s.workDate = QDate(2009, 6, 1);
        s.openingQuantity = quantity;
        s.purchasePrice = price;
        return QString::number(*accounts::store::saveItem(c(), s).openingEntry);
    }
    // The card of the code loaded at desk A as a clerk loads it.
    static void loadCard(CARIKART* w, const QString& code) {
        keys::retype(w->MID2TEXT, code);
        keys::press(Qt::Key_Return);
        keys::settle();
    }
    static void press(ui::Button* b) {
        keys::click(b);
        keys::settle();
    }
};
