#pragma once
// The shipment's papers: a shipment stored by the save, loaded into the entry
// window by its number as a person loads it, and the hand-offs and notices
// driven from there. The notice templates come from their sources through the
// test update server; the outputs are recorded instead of opened.
#include <QDate>

#include "company/RPR.h"
#include "documentwindows.h"
#include "platform/excel/output.h"
#include "platform/excel/templatesource.h"
#include "platform/excel/workbook.h"
#include "shipment/columns.h"
#include "shipment/entry/SEFERTANIM.h"
#include "shipment/save/save.h"
#include "support/windows/shipmentdata.h"
#include "support/windows/shipments.h"

namespace papers {

namespace g1 = shipment::columns::grid1;
inline const QDate kDay{2009, 3, 4};

class ShipmentPapers : public DocumentWindows {
protected:
    ShipmentPapers() {
        for (const char* t : {"AVIS", "Vrsihb", "Cksihb"})
            serveTemplate(QString::fromLatin1(t));
        catchWorkbooks();
    }

    // User 002 with full rights on the shipment window and the given others,
    // logged in on TEST; the shipment's cards with their addresses, two
    // delivery addresses (7 of the sender, 8 of the receiver).
    void prepare(const QList<Right>& more = {}) {
        QList<Right> rights{{QStringLiteral("SEFERTANIM"), 1, 1}};
        rights += more;
        logIn({.user = QStringLiteral("002"), .rights = rights});
        shipmentdata::prepareCompany(c());
        c().execute("UPDATE Hesaplar SET Adres = 'Büyükdere Cad. 1', YETKILI = 'AYŞE YILMAZ' WHERE MID1 = 'A1'");
        c().execute("UPDATE Hesaplar SET Adres = 'Hafenstr. 4' WHERE MID1 = 'A2'");
        c().execute("INSERT INTO Adr (ID, MID1, Adr_Kd, Adres) VALUES (7, 'A1', 'ADRES-1', 'Depo 1 Tuzla'), "
                    "(8, 'A2', 'ADRES-2', 'Lager 3 Köln')");
    }

    // A load line of the stored shipment: the save's row with customs and delivery addresses.
    static QStringList line(const QString& exitCustoms = {}, const QString& arrivalCustoms = {},
                            const QString& loadAddress = QStringLiteral("0"),
                            const QString& unloadAddress = QStringLiteral("0")) {
        QStringList l = shipmentdata::lineRow(kDay);
        l[g1::ExitCustoms] = exitCustoms;
        l[g1::ExitCustomsAddress] = exitCustoms.isEmpty() ? QString() : QStringLiteral("Kapıkule Gümrüğü");
        l[g1::ExitCustomsDate] = exitCustoms.isEmpty() ? QString() : shipmentdata::day(kDay.addDays(1));
        l[g1::ArrivalCustoms] = arrivalCustoms;
        l[g1::ArrivalCustomsAddress] = arrivalCustoms.isEmpty() ? QString() : QStringLiteral("Zollamt Köln");
        l[g1::ArrivalCustomsDate] = arrivalCustoms.isEmpty() ? QString() : shipmentdata::day(kDay.addDays(4));
        l[g1::LoadAddress] = loadAddress;
        l[g1::UnloadAddress] = unloadAddress;
        return l;
    }

    // A shipment of two load lines on screen, the second to another receiver
    // ("DİĞER ALICI", a card of its own).
    SEFERTANIM* onScreenWithTwoReceivers() {
        c().execute("INSERT INTO Hesaplar (MID1, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, Sil) "
                    "VALUES ('A7', 'DİĞER ALICI', 'DİĞER ALICI LTD', 120, '01', 0)");
        QStringList second = line();
        second[g1::Receiver] = QStringLiteral("DİĞER ALICI");
        return onScreen({line(), second});
    }

    // Two branches of one firm under the title "ORTAK LTD": A6 in İstanbul, A7 in İzmir.
    void twoBranches() {
        c().execute("INSERT INTO Hesaplar (MID1, MID2, UNVAN, TAMUNVAN, YETKILI, Adres, Ana_Hs, Grupkod, Sil) VALUES "
                    "('A6', '120.01.006', 'ORTAK LTD', 'ORTAK LİMİTED İSTANBUL', 'ALİ', 'Bağdat Cad. 6', 120, '01', 0), "
                    "('A7', '120.01.007', 'ORTAK LTD', 'ORTAK LİMİTED İZMİR', 'VELİ', 'Kordon 7', 120, '01', 0)");
    }
    // A load line sent by A7, the line holding that branch.
    SEFERTANIM* onScreenSentByA7() {
        QStringList l = line("KAPIKULE", "KÖLN GÜMRÜK", "0", "0");
        l[g1::Sender] = QStringLiteral("ORTAK LTD");
        return onScreen({l}, {shipment::save::RowCards{{g1::Sender, {QStringLiteral("ORTAK LTD"), QStringLiteral("A7")}}}});
    }

    // The shipment stored through the save, then the window opened from the
    // dashboard and the number typed with Enter.
    // `held`: the cards the lines hold, as the clerk's picks from the card list give them.
    SEFERTANIM* onScreen(const std::vector<QStringList>& lines, const QList<shipment::save::RowCards>& held = {}) {
        shipment::save::ShipmentSnapshot s = shipmentdata::shipment(0, 0, 0, 0, kDay);
        s.lines = lines;
        s.shown.lineCards = held;
        s.totalWeight = QString::number(1000 * int(lines.size()));
        const shipment::save::SaveOutcome out = shipment::save::saveShipment(c(), s);
        EXPECT_FALSE(out.refusal.has_value());
        SEFERTANIM* w = testshipments::openFromDashboard();
        if (!w) return nullptr;
        keys::focus(w->TxtSfrNo);
        w->TxtSfrNo->setText(QString::number(out.shipmentNumber));
        keys::press(w->TxtSfrNo, Qt::Key_Return);
        keys::settle();
        EXPECT_EQ(w->SfrNo->text(), QString::number(out.shipmentNumber));
        messages.clear();
        return w;
    }

    // "Raporlar", an option of the chooser, "Gönder".
    void sendNotice(SEFERTANIM* w, ui::OptionButton* RPR::*option) {
        keys::click(w->StyleButon1);
        keys::settle();
        RPR* chooser = ui::forms().find<RPR>();
        ASSERT_NE(chooser, nullptr);
        // On its round mark: a short caption leaves the middle of the button outside it.
        ui::OptionButton* o = chooser->*option;
        keys::click(o, QPoint(6, o->height() / 2));
        EXPECT_TRUE(o->value());
        keys::click(chooser->StyleButon4);
        keys::settle();
        EXPECT_EQ(ui::forms().find<RPR>(), nullptr);
    }

    excel::Sheet lastOutput() {
        EXPECT_FALSE(opened.isEmpty());
        book_ = excel::Workbook::open(opened.last());
        return book_.sheet(1);
    }
    static QVariant at(const excel::Sheet& s, const char* a) { return s.value(excel::CellAddress(a)); }
    static QString text(const excel::Sheet& s, const char* a) { return at(s, a).toString(); }

    excel::Workbook book_;
};

}  // namespace papers
