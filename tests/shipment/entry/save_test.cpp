// "Kaydet" of the shipment entry window for the load lines: the checks, the
// numbering, groupage and the closing message, the rows and revenue headers
// read back in SQL, re-saving in place, the carnet hand-out and the number box.
#include <QDate>
#include <functional>
#include <gtest/gtest.h>

#include "platform/text/format.h"
#include "support/ledger.h"
#include "support/windows/savefixture.h"
#include "shipment/columns.h"

using namespace shipment::columns;

namespace savetest {

using savefixture::Line;
namespace sf = savefixture;

}  // namespace savetest

using namespace savetest;

class ShipmentSave : public savefixture::SaveTest {};

// The checks, first failing one wins; a refused save writes nothing (no
// number, no carnet stamp) and leaves "Çıkış" asking while a line is unsaved.
TEST_F(ShipmentSave, ChecksRefuseWithTheFirstFailingMessage) {
    struct Case {
        const char* name;
        QString type, plate, driver;
        bool withLine;
        QString message;
        const char* focused;   // the field the message names; nullptr: none named
    };
    const Case cases[] = {
        {"no transport type, nothing else", "", "", "", true, "Lütfen Taşıma Türü Seçiniz.", "CmbTasTur"},
        {"no plate", sf::kType, "", sf::kDriver, true, "Lütfen Araç Bilgilerini Giriniz", "CmbPlk"},
        {"no driver, no line", sf::kType, sf::kPlate, "", false, "Lütfen Şoför Bilgilerini Giriniz", "CmbSfr"},
        {"no line", sf::kType, sf::kPlate, sf::kDriver, false, "Lütfen Sevkiyat Bilgilerini Giriniz", nullptr},
        {"unknown driver", sf::kType, sf::kPlate, "VELİ ALİ", true, "Lütfen Şoför Bilgisini Kontrol Ediniz.", "CmbSfr"},
        // Only an item of the list is a transport type: no number alone, none outside 1 to 9.
        {"transport type 0", "0", sf::kPlate, sf::kDriver, true, "Lütfen Taşıma Türü Seçiniz.", "CmbTasTur"},
        {"transport type 12", "12 - Avrupa", sf::kPlate, sf::kDriver, true, "Lütfen Taşıma Türü Seçiniz.", "CmbTasTur"},
        {"transport type -3", "-3", sf::kPlate, sf::kDriver, true, "Lütfen Taşıma Türü Seçiniz.", "CmbTasTur"},
        {"a type's number alone", "1", sf::kPlate, sf::kDriver, true, "Lütfen Taşıma Türü Seçiniz.", "CmbTasTur"},
        {"unknown plate", sf::kType, "99 ZZ 999", sf::kDriver, true, "Araç Bilgisi Bulunamadı.", "CmbPlk"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        header(w);
        if (k.withLine) addLine(w);
        header(w, k.type, k.plate, k.driver);
        const QStringList before = everything();
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{k.message});
        if (k.focused) {
            EXPECT_EQ(keys::focusedName(), QString::fromUtf8(k.focused)) << "not left on Kaydet";
        }
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(w->TxtSfrNo->text(), QString());
        EXPECT_EQ(w->UnsavedChanges, k.withLine ? 1 : 0);
        if (k.withLine) {
            messages.clear();
            messages.answer(ui::Answer::No);
            keys::click(w->Command3);
            keys::settle();
            EXPECT_EQ(messages.count(), 1);
        }
        ui::forms().unload<SEFERTANIM>();
    }
}

// Three lines: three rows of one number with the header on each, three
// revenue headers on the debtor against 600-01-001 and no money line; the
// numbers written back into the grid; the rates in Sefer_Kur.
TEST_F(ShipmentSave, NewShipmentStoresEachLineWithItsRevenueHeader) {
    SEFERTANIM* w = open();
    header(w);
    addLine(w);
    Line second;
    second.debtor = Line::Debtor::Receiver;
    second.currency = QStringLiteral("USD");
    addLine(w, second);
    addLine(w);
    save(w);

    ASSERT_EQ(w->TxtSfrNo->text(), QStringLiteral("1"));
    EXPECT_EQ(w->UnsavedChanges, 0);
    EXPECT_EQ(messages.texts(),
              QStringList{w->TxtTpKg->text() + " Kg. Yük 1 Sefer No ile 20001 TEKSTİL Tanımıyla Kaydedilmiştir."});
    QStringList stored;
    db().each(QStringLiteral("SELECT Kayit_No, Sefer_No, Grupaj, Mal_Kodu, Gond, Alici, Ftr_MID1, BORCLU, Yuk_Yeri, "
                             "Bos_Yeri, Yuk_ilce, Bos_ilce, Arac_No, Arac_No2, Sofor_Kod, irs_No, Tasima_Tur, K_No, "
                             "Poz_No, Yuk_Adr, Bos_Adr, Bos_Tarihi IS NULL, islem_Dvz, irs_Tarih, tarih "
                             "FROM Sefer_H_Yd ORDER BY Kayit_No"),
              {}, [&](const db::Row& r) {
                  QStringList cells;
                  for (int i = 1; i < r.fieldCount(); ++i) cells << r.text(i);
                  stored << cells.join('|');
                  EXPECT_EQ(w->GRID1->TextMatrix(int(stored.size()), 16), r.text(0));
              });
    const QString day = text::isoDate(w->DtIrs->date());
    const QString common = "|A1|A2|%1|%2|0052|49|İSTANBUL|KÖLN|11|12|21|TIR-77|1|KNT-1|POZ-9|0|0|1|%3|" + day + "|" +
                           text::isoDate(w->DtSefer->date());
    EXPECT_EQ(stored, (QStringList{"1|0|20001" + common.arg("A1", "G", "YTL"), "1|0|20001" + common.arg("A2", "A", "USD"),
                                   "1|0|20001" + common.arg("A1", "G", "YTL")}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit K JOIN Sefer_H_Yd S ON S.Kayit_No = K.Kayit_No WHERE K.A_Hs = 600 "
                   "AND K.A_Gr = '01' AND K.A_MID = '001' AND K.B_Hs = 120 AND K.B_MID = S.Ftr_MID1 AND "
                   "K.islem_Kod = 0 AND K.Evrak_Kodu = 0 AND K.Evrak_No = 'TIR-77' AND K.Sil = 0"),
              3);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Cari_H"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_Kur WHERE Sefer_No = 1 AND Usd_Kur = 1.5 AND Euro_Kur = 2"), 1);
}

// Groupage and the closing message by the goods of the lines.
TEST_F(ShipmentSave, GroupageFollowsTheGoodsOfTheLines) {
    struct Case {
        const char* name;
        QStringList goods;
        int grupaj;
        QString tail;
    };
    const Case cases[] = {
        {"different goods", {"20001   TEKSTİL", "20002   CAM"}, 1, " Sefer No ile Grupaj Olarak Kaydedilmiştir."},
        {"same goods", {"20002   CAM", "20002   CAM"}, 0, " Sefer No ile 20002 CAM Tanımıyla Kaydedilmiştir."},
        {"one 90 line", {"90001   KARIŞIK"}, 1, " Sefer No ile Grupaj Olarak Kaydedilmiştir."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SEFERTANIM* w = open();
        header(w);
        for (const QString& goods : k.goods) {
            Line l;
            l.goods = goods;
            addLine(w, l);
        }
        save(w);
        const QString number = w->TxtSfrNo->text();
        EXPECT_EQ(messages.texts(), QStringList{w->TxtTpKg->text() + " Kg. Yük " + number + k.tail});
        EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = ? AND Grupaj = ?", {number, k.grupaj}),
                  k.goods.size());
        ui::forms().unload<SEFERTANIM>();
    }
}

// Numbers: 1 in an empty company; with 1 to 7 stored and 5 deleted, 8.
TEST_F(ShipmentSave, NumberIsTheHighestStoredPlusOne) {
    SEFERTANIM* w = open();
    EXPECT_EQ(saveNew(w), 1);
    ui::forms().unload<SEFERTANIM>();
    for (int n = 2; n <= 7; ++n) {
        shipment::store::LoadLine l;
        l.Sefer_No = n;
        testshipments::writeLoadLine(db(), l);
    }
    // Shipment 5 deleted: its headers cancelled, its rows gone.
    db().execute(QStringLiteral("UPDATE Kayit SET Sil = 1 WHERE Kayit_No IN "
                                "(SELECT Kayit_No FROM Sefer_H_Yd WHERE Sefer_No = 5)"));
    db().execute(QStringLiteral("DELETE FROM Sefer_H_Yd WHERE Sefer_No = 5"));
    w = open();
    EXPECT_EQ(saveNew(w), 8);
}

// A second "Kaydet" rewrites in place; a line added since gets the only new
// header; an invoiced line keeps its invoice columns. A line invoiced while
// the window held the shipment refuses the save until it is opened again.
TEST_F(ShipmentSave, ResaveRewritesInPlace) {
    SEFERTANIM* w = open();
    saveNew(w, 2);
    // The invoice the second line is marked with: a live sale under its number.
    testledger::seededMoneyLine(db(), core::Posting{.date = QDate(2026, 1, 2),
                                                    .debit = {120, QStringLiteral("01"), QStringLiteral("A1")},
                                                    .credit = {600, QStringLiteral("01"), QStringLiteral("001")},
                                                    .documentType = 1,
                                                    .documentNumber = QStringLiteral("F-9"),
                                                    .transactionType = 2,
                                                    .amountLocal = 25});
    const QStringList first = everything();
    const QString k1 = w->GRID1->TextMatrix(1, grid1::EntryNo), k2 = w->GRID1->TextMatrix(2, grid1::EntryNo);
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 1, Ftr_No = 'F-9', Ftr_Tarih = '2026-01-02' "
                                "WHERE Kayit_No = ?"),
                 {k2});
    const QStringList invoiced = everything();

    save(w);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("2. Yük Satırı Başka Bir İş İstasyonunda F-9 No.lu Faturaya Kaydedilmiş. Kayıt Yapılmadı. Lütfen Seferi Yeniden Açınız.")});
    EXPECT_EQ(everything(), invoiced);
    EXPECT_EQ(first.size(), invoiced.size());
    // Opened again by its number: the invoiced line as it stands now.
    w->UnsavedChanges = 0;
    keys::focus(w->TxtSfrNo);
    w->TxtSfrNo->setText(QStringLiteral("1"));
    keys::press(w->TxtSfrNo, Qt::Key_Return);
    keys::settle();
    ASSERT_EQ(w->GRID1->TextMatrix(2, grid1::EntryNo), k2);
    save(w);
    EXPECT_EQ(everything(), invoiced);

    Line third;
    third.goods = QStringLiteral("20002   CAM");
    addLine(w, third);
    save(w);
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::EntryNo), k1);
    EXPECT_EQ(w->GRID1->TextMatrix(2, grid1::EntryNo), k2);
    const QString k3 = w->GRID1->TextMatrix(3, grid1::EntryNo);
    EXPECT_GT(k3.toLongLong(), k2.toLongLong());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = 1"), 3);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit"), 4);   // three revenue headers and the sale
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = 1 AND Grupaj = 1"), 3);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Kayit_No = ? AND Ftr = 1 AND Ftr_No = 'F-9' "
                   "AND Ftr_Tarih = '2026-01-02'",
                   {k2}),
              1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_Kur"), 1);
}

// The carnet goes to the tractor and driver from the dispatch date; its return
// date stays; an unknown carnet number changes no carnet and is still stored.
TEST_F(ShipmentSave, CarnetIsHandedOutOnSave) {
    db().execute(QStringLiteral("UPDATE Karne_Tanim SET iade_Trh = '2020-05-05', Dorse_Plaka = 'D-1'"));
    SEFERTANIM* w = open();
    saveNew(w);
    QString stamped;
    db().each(QStringLiteral("SELECT Plaka, Ver_Trh, SOFOR, iade_Trh, Dorse_Plaka, Teslim FROM Karne_Tanim"), {},
              [&](const db::Row& r) {
                  stamped = QStringList{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), r.text(5)}.join('|');
              });
    EXPECT_EQ(stamped, sf::kPlate + "|" + text::isoDate(w->DtIrs->date()) + "|" + sf::kDriver + "|2020-05-05|D-1|0");

    ui::forms().unload<SEFERTANIM>();
    const QStringList carnets = [&] {
        QStringList out;
        db().each(QStringLiteral("SELECT * FROM Karne_Tanim"), {}, [&](const db::Row& r) {
            for (int i = 0; i < r.fieldCount(); ++i) out << r.text(i);
        });
        return out;
    }();
    w = open();
    header(w);
    w->TxtIrs->setText(QStringLiteral("YOK-1"));
    w->CmbPlk->setText(sf::kTrailer);
    addLine(w);
    save(w);
    EXPECT_EQ(w->TxtSfrNo->text(), QStringLiteral("2"));
    QStringList after;
    db().each(QStringLiteral("SELECT * FROM Karne_Tanim"), {}, [&](const db::Row& r) {
        for (int i = 0; i < r.fieldCount(); ++i) after << r.text(i);
    });
    EXPECT_EQ(after, carnets);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = 2 AND irs_No = 'YOK-1'"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit WHERE Evrak_No = 'YOK-1'"), 1);
}

// One save, one shipment: a typed number is taken only when no stored
// shipment has it; other text is refused with nothing written.
TEST_F(ShipmentSave, TypedNumberMustBeFree) {
    SEFERTANIM* w = open();
    saveNew(w);
    ui::forms().unload<SEFERTANIM>();

    struct Case {
        const char* name;
        QString typed;
        bool saved;
    };
    const Case cases[] = {{"a stored number", "1", false}, {"not a number", "12a", false},
                          {"negative", "-4", false},        {"a free number", "40", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        w = open();
        header(w);
        addLine(w);
        w->TxtSfrNo->setText(k.typed);
        const QStringList before = everything();
        save(w);
        if (k.saved) {
            EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Sefer_No = 40"), 1);
        } else {
            EXPECT_EQ(messages.texts(), QStringList{"Sefer No Geçersiz. Lütfen Kontrol Ediniz."});
            EXPECT_EQ(everything(), before);
            EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::EntryNo), QString());
        }
        ui::forms().unload<SEFERTANIM>();
    }
}

// A receiver whose card was deleted after the line was added: "Cari Hesap
// Bulunamadı." shown once (no bare error report), the load page with the
// line's row and the receiver's cell current, nothing written.
TEST_F(ShipmentSave, UnknownPartyRefusesAtItsRow) {
    SEFERTANIM* w = open();
    header(w);
    addLine(w);
    Line other;
    other.receiver = QStringLiteral("GÖNDEREN A.Ş.");
    other.sender = QStringLiteral("ALICI GMBH");
    addLine(w, other);
    db().execute(QStringLiteral("UPDATE Hesaplar SET Sil = 1 WHERE MID1 = 'A2'"));
    w->TabKontrol1->setTab(3);
    const QStringList before = everything();
    save(w);
    EXPECT_EQ(reportedNumbers(), QList<int>{});
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Cari Hesap Bulunamadı.")});
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(w->TabKontrol1->tab(), 0);
    EXPECT_EQ(w->GRID1->Row(), 1);
    EXPECT_EQ(w->GRID1->Col(), grid1::Receiver);
    EXPECT_EQ(w->TxtSfrNo->text(), QString());
    EXPECT_EQ(w->UnsavedChanges, 1);
}

// A window showing a saved shipment is saved under that number only: typed
// over with a free number, or emptied, it would move the shipment's postings
// to another one.
TEST_F(ShipmentSave, SavedShipmentMovesUnderNoOtherNumber) {
    SEFERTANIM* w = open();
    saveNew(w);
    for (const QString& other : {QStringLiteral("40"), QString()}) {
        SCOPED_TRACE(other.toStdString());
        w->TxtSfrNo->setText(other);
        const QStringList before = everything();
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{"Sefer No Geçersiz. Lütfen Kontrol Ediniz."});
        EXPECT_EQ(everything(), before);
    }
    w->TxtSfrNo->setText(QStringLiteral("1"));
    save(w);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd"), 1);
}

// Without the window: empty customs and delivery dates are stored as Null,
// empty addresses as 0 (and written back as "0"); a trailer plate that names
// no live vehicle stores 0.
TEST_F(ShipmentSave, EmptyCellsStoreNullDatesAndNoAddress) {
    auto s = shipmentdata::shipment(1);
    s.trailerPlate = QStringLiteral("YOK 1");
    s.lines[0][grid1::LoadAddress] = s.lines[0][grid1::UnloadAddress] = QString();
    const auto out = shipment::save::saveShipment(db(), s);
    ASSERT_FALSE(out.refusal.has_value());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Gmrk1Trh IS NULL AND Gmrk2Trh IS NULL AND Bos_Tarihi IS "
                   "NULL AND Yuk_Adr = 0 AND Bos_Adr = 0 AND Arac_No2 = 0"),
              1);
    EXPECT_EQ(out.lines[0][grid1::LoadAddress], QStringLiteral("0"));
    EXPECT_EQ(out.lines[0][grid1::UnloadAddress], QStringLiteral("0"));
}

// A shipment stored without customs and delivery dates, loaded by its number
// and saved again, still holds none: the empty cells go back as Null.
TEST_F(ShipmentSave, LoadedEmptyDatesStayEmptyThroughASave) {
    const auto out = shipment::save::saveShipment(db(), shipmentdata::shipment(2));
    ASSERT_FALSE(out.refusal.has_value());
    SEFERTANIM* w = open();
    keys::focus(w->TxtSfrNo);
    w->TxtSfrNo->setText(QStringLiteral("1"));
    keys::press(w->TxtSfrNo, Qt::Key_Return);
    keys::settle();
    ASSERT_EQ(w->SfrNo->text(), QStringLiteral("1"));
    const QStringList before = everything();
    save(w);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Gmrk1Trh IS NULL AND Gmrk2Trh IS NULL AND "
                   "Bos_Tarihi IS NULL"),
              2);
    EXPECT_EQ(everything(), before);
}

// Control characters never reach a row: a NUL or a tab pasted into the header
// boxes is stripped, and the plate, driver and carnet are found without them.
TEST_F(ShipmentSave, ControlCharactersAreStrippedFromTheHeader) {
    SEFERTANIM* w = open();
    header(w);
    addLine(w);
    const QChar nul(u'\0');
    w->CmbPlk->setText(sf::kPlate + QChar(u'\x01'));
    w->CmbSfr->setText(QChar(u'\t') + sf::kDriver);
    w->TxtIrs->setText(QStringLiteral("TIR") + nul + QStringLiteral("-77"));
    w->TxtKnt->setText(QStringLiteral("KNT") + nul + QStringLiteral("-1"));
    w->TxtKSNo->setText(QStringLiteral("SR-3") + QChar(u'\x7f'));
    w->CmbKBilg->setText(QStringLiteral("40") + QChar(u'\x1b') + QStringLiteral("HC"));
    w->TxtPozNo->setText(QChar(u'\x85') + QStringLiteral("POZ-9"));
    save(w);
    ASSERT_EQ(w->TxtSfrNo->text(), QStringLiteral("1")) << messages.texts().join('/').toStdString();
    EXPECT_EQ(reportedNumbers(), QList<int>{});
    QStringList stored;
    db().each(QStringLiteral("SELECT irs_No, K_No, KS_No, K_Bilgisi, Poz_No, Arac_No, Sofor_Kod FROM Sefer_H_Yd"), {},
              [&](const db::Row& r) {
                  QStringList cells;
                  for (int i = 0; i < r.fieldCount(); ++i) cells << r.text(i);
                  stored << cells.join('|');
              });
    EXPECT_EQ(stored, QStringList{"TIR-77|KNT-1|SR-3|40HC|POZ-9|11|21"});
}

// A text longer than its column is refused with its field named and the focus
// on its box (a header box) or its cell selected (a load line); nothing is written.
TEST_F(ShipmentSave, TextsLongerThanTheirColumnAreRefused) {
    const QString longText(256, QLatin1Char('X'));
    struct Case {
        const char* name;
        std::function<void(SEFERTANIM*)> change;
        QString message;
        const char* focused;   // nullptr: a grid cell
        int column;
    };
    const Case cases[] = {
        {"container type", [&](SEFERTANIM* w) { w->CmbKBilg->setText(longText); },
         "Konteyner Tipi En Fazla 255 Karakter Olabilir.", "CmbKBilg", -1},
        {"trailer plate", [&](SEFERTANIM* w) { w->CmbPlk2->setText(longText); },
         "Plaka 2 En Fazla 255 Karakter Olabilir.", "CmbPlk2", -1},
        {"a line's intermediary", [&](SEFERTANIM* w) { w->GRID1->setTextMatrix(1, grid1::Intermediary, longText); },
         "Aracı Firma En Fazla 255 Karakter Olabilir.", nullptr, grid1::Intermediary},
        {"a line's exit customs address",
         [&](SEFERTANIM* w) { w->GRID1->setTextMatrix(1, grid1::ExitCustomsAddress, longText); },
         "Çıkış Gümrüğü Adresi En Fazla 255 Karakter Olabilir.", nullptr, grid1::ExitCustomsAddress},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SEFERTANIM* w = open();
        header(w);
        addLine(w);
        k.change(w);
        const QStringList before = everything();
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{k.message});
        if (k.focused) {
            EXPECT_EQ(keys::focusedName(), QString::fromUtf8(k.focused));
        } else {
            EXPECT_EQ(w->GRID1->Row(), 1);
            EXPECT_EQ(w->GRID1->Col(), k.column);
        }
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(w->TxtSfrNo->text(), QString());
        ui::forms().unload<SEFERTANIM>();
    }
}
