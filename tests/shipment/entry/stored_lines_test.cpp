// Load lines as an earlier build or another tool left them: a goods code in
// another spelling (blanks around it, the other letter case), goods gone, no
// shipment date. Every line of the shipment loads, each shows what it stores,
// and a save writes only what the clerk changed; goods deleted or given
// another code while the shipment is held refuse the save, named, before
// anything is written.
#include <QAbstractSpinBox>
#include <QDate>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "core/elsewhere.h"
#include "masterdata/codes/store.h"
#include "platform/forms/basics.h"
#include "platform/text/format.h"
#include "shipment/save/load.h"
#include "shipment/save/save.h"
#include "shipment/store_loading.h"
#include "shipment/columns.h"
#include "support/platform/keys.h"
#include "support/twodesks.h"
#include "support/windows/loadfixture.h"

using namespace shipment::columns;

namespace storedlinestest {

// "<part> ... Kayıt Yapılmadı. ..." of goods no goods row has now.
QString goodsGone(const QString& shown) {
    return QStringLiteral("Yükün Cinsi (%1) Başka Bir İş İstasyonunda Silinmiş Ya Da Kodu Değiştirilmiş. Kayıt "
                          "Yapılmadı. Lütfen Yük Satırının Malını Kontrol Ediniz.")
        .arg(shown);
}

bool saved(const QStringList& said) {
    return said.size() == 1 && said[0].endsWith(QStringLiteral("Kaydedilmiştir."));
}

// Desk B's save of the shipment it holds (as its window read it), with a
// "Poz.No." of its own; the outcome.
shipment::save::SaveOutcome saveHeld(db::Connection& b, const shipment::save::StoredShipment& held,
                                     const QString& position) {
    shipment::save::ShipmentSnapshot s;
    s.transportType = held.transportType.value_or(QString());
    s.plate = held.plate;
    s.trailerPlate = held.trailerPlate;
    s.driver = held.driver;
    s.number = s.knownNumber = QString::number(held.number);
    s.carnet = held.carnet;
    s.container = held.container;
    s.containerSerial = held.containerSerial;
    s.containerType = held.containerType;
    s.position = position;
    s.shipmentDate = held.shipmentDate.value_or(QDate());
    s.dispatchDate = held.dispatchDate.value_or(QDate());
    s.usdRate = text::format(QVariant(held.usdRate.value_or(0)), {});
    s.euroRate = text::format(QVariant(held.euroRate.value_or(0)), {});
    s.totalWeight = QStringLiteral("2000");
    s.lines = held.lines;
    s.basis = held.basis;
    s.shown = held.shown;
    return shipment::save::saveShipment(b, s);
}

class StoredLines : public loadfixture::LoadTest {
protected:
    StoredLines() {
        db().execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES ('AB1', 'KUMAŞ')"));
    }

    // The shipment's rows of Sefer_H_Yd, every column as text but those named.
    QStringList lineRows(qint64 number, const QStringList& leftOut = {}) {
        QStringList out;
        db().each(QStringLiteral("SELECT * FROM Sefer_H_Yd WHERE Sefer_No = ? ORDER BY Kayit_No"), {number},
                  [&](const db::Row& r) {
                      QStringList cells;
                      for (int i = 0; i < r.fieldCount(); ++i)
                          if (!leftOut.contains(r.fieldName(i)))
                              cells << r.fieldName(i) + QLatin1Char('=') +
                                           (db::isNull(r[i]) ? QStringLiteral("<Null>") : QLatin1Char('[') + r.text(i) + QLatin1Char(']'));
                      out << cells.join(QLatin1Char(' '));
                  });
        return out;
    }
    // Every row the save writes but the shipment's load lines.
    QStringList besideLines() {
        QStringList all = everything();
        all.erase(std::remove_if(all.begin(), all.end(),
                                 [](const QString& row) { return row.startsWith(QLatin1String("Sefer_H_Yd|")); }),
                  all.end());
        return all;
    }
    QStringList column(qint64 number, const char* name) {
        QStringList out;
        db().each(QStringLiteral("SELECT %1 FROM Sefer_H_Yd WHERE Sefer_No = ? ORDER BY Kayit_No").arg(QLatin1String(name)),
                  {number}, [&](const db::Row& r) { out << (db::isNull(r[0]) ? QStringLiteral("<Null>") : r.text(0)); });
        return out;
    }
    // "Kaydet" with nothing changed: told saved, and no row of the file moved.
    void expectUnchangedSaveWritesNothing(SEFERTANIM* w) {
        const QStringList all = everything();
        save(w);
        EXPECT_TRUE(saved(messages.texts())) << messages.texts().join('\n').toStdString();
        EXPECT_EQ(everything(), all);
    }
    // Desk B saves a "Poz.No." over the shipment as it read it: not refused,
    // written on both lines.
    void expectDeskBSavesItsPosition(DeskB& deskB, const shipment::save::StoredShipment& held, qint64 number) {
        const shipment::save::SaveOutcome out = saveHeld(deskB.db(), held, QStringLiteral("POZ-B"));
        EXPECT_FALSE(out.refusal.has_value()) << (out.refusal ? out.refusal->message.toStdString() : std::string());
        EXPECT_EQ(column(number, "Poz_No"), (QStringList{"POZ-B", "POZ-B"}));
    }
};

}  // namespace storedlinestest

using namespace storedlinestest;

// Two lines whose goods codes another tool rewrote in other spellings: the
// shipment loads with both, each showing its goods; a "Poz.No." typed and
// saved writes that column of both lines and nothing else (each code keeps its
// spelling, the revenue postings stay as they are). Saved again: nothing.
TEST_F(StoredLines, GoodsCodesInAnotherSpellingLoadWithEveryLineAndKeepTheirSpelling) {
    const struct {
        const char* name;
        const char* first;    // the two lines' Mal_Kodu as the other tool left them
        const char* second;
        QString shownGoods;   // GRID1's goods column of both after the load
    } cases[] = {
        {"both with a blank after", "20001 ", "20001 ", "20001 TEKSTİL"},
        {"one of two with a blank after", "20001", "20001 ", "20001 TEKSTİL"},
        {"a blank before, a tab after", " 20001", "20001\t", "20001 TEKSTİL"},
        {"the other letter case", "ab1", "AB1 ", "AB1 KUMAŞ"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        const qint64 number = saveNew(w, 2);
        ASSERT_GT(number, 0) << messages.texts().join('\n').toStdString();
        ui::forms().unload<SEFERTANIM>();
        db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Mal_Kodu = CASE WHEN Kayit_No = (SELECT MIN(Kayit_No) "
                                    "FROM Sefer_H_Yd WHERE Sefer_No = ?1) THEN ?2 ELSE ?3 END WHERE Sefer_No = ?1"),
                     {number, QString::fromUtf8(k.first), QString::fromUtf8(k.second)});

        w = open();
        ASSERT_NE(w, nullptr);
        load(w, QString::number(number));
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
        EXPECT_EQ(w->SfrNo->text(), QString::number(number));
        EXPECT_EQ((QStringList{w->GRID1->TextMatrix(1, grid1::Goods), w->GRID1->TextMatrix(2, grid1::Goods)}),
                  (QStringList{k.shownGoods, k.shownGoods}));
        EXPECT_EQ(w->GRID1->TextMatrix(3, grid1::Sender), QString());

        const QStringList before = lineRows(number, {QStringLiteral("Poz_No")});
        const QStringList beside = besideLines();
        keys::retype(w->TxtPozNo, QStringLiteral("POZ-77"));
        keys::settle();
        save(w);
        EXPECT_TRUE(saved(messages.texts())) << messages.texts().join('\n').toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        EXPECT_EQ(column(number, "Poz_No"), (QStringList{"POZ-77", "POZ-77"}));
        EXPECT_EQ(lineRows(number, {QStringLiteral("Poz_No")}), before);
        EXPECT_EQ(besideLines(), beside);

        expectUnchangedSaveWritesNothing(w);
        errors.clear();
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
}

// A line whose goods row is gone still shows, under its code; the save is
// refused naming the goods at that line's cell, nothing written. Goods chosen
// anew for the line save it.
TEST_F(StoredLines, ALineWhoseGoodsAreGoneShowsAndItsSaveIsRefusedUntilGoodsAreChosen) {
    storeLine(baseLine(14));
    shipment::store::LoadLine gone = baseLine(14);
    gone.Mal_Kodu = QStringLiteral("99999");
    storeLine(gone);
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    load(w, QStringLiteral("14"));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::Goods), QStringLiteral("20001 TEKSTİL"));
    EXPECT_EQ(w->GRID1->TextMatrix(2, grid1::Goods).trimmed(), QStringLiteral("99999"));

    const QStringList all = everything();
    save(w);
    EXPECT_EQ(messages.texts(), QStringList{goodsGone(QStringLiteral("99999"))});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(everything(), all);
    EXPECT_EQ(w->GRID1->Row(), 2);
    EXPECT_EQ(w->GRID1->Col(), grid1::Goods);

    // A line stored without a goods code shows none and is refused the same way.
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Mal_Kodu = NULL WHERE Mal_Kodu = '99999'"));
    w->UnsavedChanges = 0;
    load(w, QStringLiteral("14"));
    EXPECT_EQ(w->GRID1->TextMatrix(2, grid1::Goods).trimmed(), QString());
    const QStringList withoutCode = everything();
    save(w);
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Yükün Cinsi Başka Bir İş İstasyonunda Silinmiş Ya Da Kodu Değiştirilmiş. "
                                         "Kayıt Yapılmadı. Lütfen Yük Satırının Malını Kontrol Ediniz.")});
    EXPECT_EQ(everything(), withoutCode);

    // The clerk gives the line goods on file: it saves under them.
    keys::clickCell(w->GRID1, 1, grid1::Sender);
    keys::settle();
    w->CmbMl->setText(QStringLiteral("20002   CAM"));
    keys::focus(w->TxtIrs);
    keys::click(w->BtnEkle);
    keys::settle();
    save(w);
    EXPECT_TRUE(saved(messages.texts())) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(column(14, "Mal_Kodu"), (QStringList{"20001", "20002"}));
    w->UnsavedChanges = 0;
}

// Goods deleted or given another code at another workstation while a
// shipment is held (a line added for them, or a stored line another tool's
// delete left without its goods): "Kaydet" is refused naming the goods at its
// line before anything is written (it used to commit, then report error 3021).
TEST_F(StoredLines, GoodsDeletedOrRecodedElsewhereRefuseTheSaveBeforeAnythingIsWritten) {
    const struct {
        const char* name;
        bool stored;                                        // the line is stored, not just added
        std::function<void(db::Connection&)> deskB;
    } cases[] = {
        {"goods deleted", false, [](db::Connection& b) { codes::store::deleteGoods(b, QStringLiteral("20002")); }},
        {"goods recoded", false,
         [](db::Connection& b) {
             core::Basis shown;
             const auto goods = codes::store::goods(b, QStringLiteral("20002"), &shown);
             ASSERT_TRUE(goods.has_value());
             codes::store::Goods recoded = *goods;
             recoded.Mal_Kodu = QStringLiteral("20009");
             codes::store::saveGoods(b, QStringLiteral("20002"), recoded, shown, nullptr,
                                     codes::store::goodsValues(*goods));
         }},
        {"a stored line's goods deleted by another tool", true,
         [](db::Connection& b) { b.execute(QStringLiteral("DELETE FROM Mal_Tanim_Yd WHERE Mal_Kodu = '20002'")); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        db().execute(QStringLiteral("DELETE FROM Mal_Tanim_Yd WHERE Mal_Kodu IN ('20002', '20009')"));
        db().execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES ('20002', 'CAM')"));
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        header(w);
        addLine(w);
        if (k.stored) {
            savefixture::Line second;
            second.goods = QStringLiteral("20002   CAM");
            addLine(w, second);
            save(w);
            ASSERT_TRUE(saved(messages.texts())) << messages.texts().join('\n').toStdString();
        } else {
            save(w);
            ASSERT_TRUE(saved(messages.texts())) << messages.texts().join('\n').toStdString();
            savefixture::Line second;
            second.goods = QStringLiteral("20002   CAM");
            addLine(w, second);
        }
        const QStringList all = everything();
        DeskB deskB(folder.companyConnectionString(QStringLiteral("TEST")));
        deskB.run(k.deskB);
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{goodsGone(QStringLiteral("20002   CAM"))});
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        EXPECT_EQ(everything(), all);
        EXPECT_EQ(w->GRID1->Row(), 2);
        errors.clear();
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
}

// Lines another tool left without their shipment date (Null, or an empty
// text): the window shows that none is stored (not the working day), and an
// unchanged "Kaydet" writes nothing, so the desk that held the shipment
// meanwhile saves its own change, refused nothing (it used to be refused
// "(Sefer Tarihi)" over the working day this save wrote into every line). A
// dispatch date the clerk types gives the shipment its date, stored.
TEST_F(StoredLines, AShipmentDateNotStoredStaysNotStoredUntilTheClerkGivesOne) {
    for (const char* stored : {"NULL", "''"}) {
        SCOPED_TRACE(stored);
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        const qint64 number = saveNew(w, 2);
        ASSERT_GT(number, 0) << messages.texts().join('\n').toStdString();
        ui::forms().unload<SEFERTANIM>();
        db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET tarih = %1 WHERE Sefer_No = ?").arg(QLatin1String(stored)),
                     {number});
        const QStringList storedDates = column(number, "tarih");

        // Desk B holds the shipment as its window read it.
        DeskB deskB(folder.companyConnectionString(QStringLiteral("TEST")));
        const auto held = shipment::save::readShipment(deskB.db(), number);
        ASSERT_TRUE(held.has_value());
        EXPECT_FALSE(held->shipmentDate.has_value());

        // Desk A opens it and saves it as it stands.
        w = open();
        ASSERT_NE(w, nullptr);
        load(w, QString::number(number));
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
        EXPECT_FALSE(w->shownShipmentDate().has_value());
        EXPECT_EQ(static_cast<const QAbstractSpinBox*>(w->DtSefer)->text(), QStringLiteral(" "));
        expectUnchangedSaveWritesNothing(w);

        // Desk B saves a "Poz.No." over what it holds.
        expectDeskBSavesItsPosition(deskB, *held, number);
        EXPECT_EQ(column(number, "tarih"), storedDates);

        // Desk A again: the clerk types a dispatch date; the shipment takes it as its date.
        load(w, QString::number(number));
        keys::retype(w->DtIrs, QStringLiteral("05.03.2009"));
        keys::focus(w->TxtPozNo);
        keys::settle();
        EXPECT_EQ(w->shownShipmentDate(), QDate(2009, 3, 5));
        save(w);
        EXPECT_TRUE(saved(messages.texts())) << messages.texts().join('\n').toStdString();
        EXPECT_EQ(column(number, "tarih"), (QStringList{"2009-03-05", "2009-03-05"}));
        errors.clear();
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
}

// A carnet number another tool stored in the other letter case (or with
// blanks) on the lines or on their revenue postings: an unchanged "Kaydet"
// writes nothing (it wrote the box's spelling into every posting, and the
// desk holding the shipment was refused "1. Yük Satırı ... Değiştirilmiş."
// naming no box), so that desk's own save goes through.
TEST_F(StoredLines, ACarnetNumberInAnotherSpellingIsNotRewrittenByAnUnchangedSave) {
    const struct {
        const char* name;
        const char* otherTool;
    } cases[] = {
        {"the lines' carnet in the other case", "UPDATE Sefer_H_Yd SET irs_No = 'tır-77' WHERE Sefer_No = ?"},
        {"the postings' carnet in the other case",
         "UPDATE Kayit SET Evrak_No = 'tır-77' WHERE Kayit_No IN (SELECT Kayit_No FROM Sefer_H_Yd WHERE Sefer_No = ?)"},
        {"the postings' carnet with a blank after",
         "UPDATE Kayit SET Evrak_No = 'TIR-77 ' WHERE Kayit_No IN (SELECT Kayit_No FROM Sefer_H_Yd WHERE Sefer_No = ?)"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        const qint64 number = saveNew(w, 2);
        ASSERT_GT(number, 0) << messages.texts().join('\n').toStdString();
        ui::forms().unload<SEFERTANIM>();
        db().execute(QString::fromUtf8(k.otherTool), {number});

        DeskB deskB(folder.companyConnectionString(QStringLiteral("TEST")));
        const auto held = shipment::save::readShipment(deskB.db(), number);
        ASSERT_TRUE(held.has_value());

        w = open();
        ASSERT_NE(w, nullptr);
        load(w, QString::number(number));
        expectUnchangedSaveWritesNothing(w);

        expectDeskBSavesItsPosition(deskB, *held, number);
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
}

// A head field another desk changed refuses "Kaydet" naming its box, and the
// focus goes to that box (it stayed where it was).
TEST_F(StoredLines, AHeadFieldChangedElsewhereTakesTheFocusWithItsRefusal) {
    SEFERTANIM* w = open();
    ASSERT_NE(w, nullptr);
    const qint64 number = saveNew(w, 2);
    ASSERT_GT(number, 0) << messages.texts().join('\n').toStdString();
    keys::click(w->BtnYeni);
    keys::settle();
    load(w, QString::number(number));

    DeskB deskB(folder.companyConnectionString(QStringLiteral("TEST")));
    const auto held = shipment::save::readShipment(deskB.db(), number);
    ASSERT_TRUE(held.has_value());
    ASSERT_FALSE(saveHeld(deskB.db(), *held, QStringLiteral("POZ-B")).refusal.has_value());

    keys::retype(w->TxtKnt, QStringLiteral("KNT-2"));
    const QStringList all = everything();
    save(w);
    EXPECT_EQ(messages.texts(),
              QStringList{core::changedElsewhere(QStringLiteral("Sefer"), QStringLiteral("Poz.No."), core::Undone::Save,
                                                 QStringLiteral("Lütfen Seferi Yeniden Açınız."))});
    EXPECT_EQ(everything(), all);
    EXPECT_EQ(keys::focused(), static_cast<QWidget*>(w->TxtPozNo));
    w->UnsavedChanges = 0;
}

// The goods of a line are found through the goods index in every branch (the
// same code, and the two ranges where codes with blanks around lie), never by
// reading every goods, however many there are; and the lookup names the rows
// the loader shows.
TEST_F(StoredLines, GoodsAreFoundThroughTheirIndex) {
    QStringList steps;
    db().each(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromLatin1(shipment::store::StoredLinesSql), {12},
              [&](const db::Row& r) { steps << r.text(QStringLiteral("detail")); });
    const QString plan = steps.join('\n');
    EXPECT_FALSE(plan.contains(QStringLiteral("SCAN g"))) << plan.toStdString();
    EXPECT_EQ(plan.count(QStringLiteral("SEARCH g USING COVERING INDEX Mal_Tanim_Yd_Mal_Kodu")) +
                  plan.count(QStringLiteral("SEARCH g USING INDEX Mal_Tanim_Yd_Mal_Kodu")),
              3)
        << plan.toStdString();

    const auto found = [&](const QString& code) {
        return db().scalar(QStringLiteral("SELECT Mal_Bilgisi FROM Mal_Tanim_Yd WHERE rowid = ") +
                               shipment::store::goodsRowOf(QStringLiteral("?1")),
                           {code});
    };
    db().execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES (' 30001 ', 'ÇİMENTO')"));
    const struct {
        const char* code;
        const char* name;   // nullptr: none
    } cases[] = {{"20001", "TEKSTİL"}, {"20001 ", "TEKSTİL"}, {" 20001\t", "TEKSTİL"}, {"ab1", "KUMAŞ"},
                 {"30001", "ÇİMENTO"},  {" 30001 ", "ÇİMENTO"}, {"2000", nullptr},     {"20001X", nullptr},
                 {"", nullptr}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        const QVariant v = found(QString::fromUtf8(k.code));
        if (k.name) {
            EXPECT_EQ(v.toString(), QString::fromUtf8(k.name));
        } else {
            EXPECT_TRUE(!v.isValid() || db::isNull(v)) << v.toString().toStdString();
        }
    }
}

// A shipment whose tractor or driver row another tool removed still loads
// with every line, the box of what is gone empty; its save is refused at that
// box, nothing written (it was "Kayıt Bulunamadı", the shipment out of reach).
TEST_F(StoredLines, AShipmentWhoseTractorOrDriverIsGoneLoadsAndItsSaveIsRefusedAtThatBox) {
    const struct {
        const char* name;
        const char* otherTool;
        QString said;
        QWidget* (*box)(SEFERTANIM*);
    } cases[] = {
        {"the tractor", "DELETE FROM Arac_Tanim_Yd WHERE ID = 11", QStringLiteral("Lütfen Araç Bilgilerini Giriniz"),
         [](SEFERTANIM* w) -> QWidget* { return w->CmbPlk; }},
        {"the driver", "DELETE FROM Sofor_Yd WHERE ID = 21", QStringLiteral("Lütfen Şoför Bilgilerini Giriniz"),
         [](SEFERTANIM* w) -> QWidget* { return w->CmbSfr; }},
    };
    qint64 number = 60;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ++number;
        storeLine(baseLine(number));
        storeLine(baseLine(number));
        db().execute(QString::fromUtf8(k.otherTool));
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        load(w, QString::number(number));
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
        EXPECT_EQ(w->SfrNo->text(), QString::number(number));
        EXPECT_FALSE(w->GRID1->TextMatrix(2, grid1::Sender).isEmpty());
        EXPECT_EQ(w->GRID1->TextMatrix(3, grid1::Sender), QString());
        const QStringList all = everything();
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{k.said});
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        EXPECT_EQ(everything(), all);
        EXPECT_EQ(keys::focused(), k.box(w));
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
        db().execute(QStringLiteral("INSERT OR IGNORE INTO Arac_Tanim_Yd (ID, Plaka, Sirket_Araci, Sil) "
                                    "VALUES (11, ?, 1, 0)"),
                     {savefixture::kPlate});
    }
}

// One line's shipment date as another tool left it (another day than the
// head's, or none): the window loads every line, and an unchanged "Kaydet"
// keeps that line's form (it wrote the head's date over it, a date the clerk
// never typed). A dispatch date the clerk types gives every line the new
// shipment date. A form that is no date (a text, a day without dashes, a day
// number) is refused at the load naming the line's column and value, and
// nothing is written.
TEST_F(StoredLines, ALinesOwnShipmentDateIsKeptWhileTheHeadsIsUnchanged) {
    // A shipment of two lines saved by the window, its last line's date then
    // stored in the form given: its number.
    const auto savedWithLineDate = [this](const char* stored) -> qint64 {
        SEFERTANIM* w = open();
        if (!w) return 0;
        const qint64 number = saveNew(w, 2);
        ui::forms().unload<SEFERTANIM>();
        if (number > 0)
            db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET tarih = %1 WHERE Kayit_No = (SELECT MAX(Kayit_No) "
                                        "FROM Sefer_H_Yd WHERE Sefer_No = ?)")
                             .arg(QLatin1String(stored)),
                         {number});
        return number;
    };
    for (const char* stored : {"'abc'", "'20090315'", "39887"}) {
        SCOPED_TRACE(stored);
        const qint64 number = savedWithLineDate(stored);
        ASSERT_GT(number, 0) << messages.texts().join('\n').toStdString();
        const QStringList all = everything();
        errors.clear();
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        load(w, QString::number(number));
        const QString said = (errors + messages.texts()).join('\n');
        EXPECT_TRUE(said.contains(QStringLiteral("tarih"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromLatin1(stored).remove(u'\''))) << said.toStdString();
        EXPECT_NE(w->SfrNo->text(), QString::number(number));
        EXPECT_EQ(everything(), all);
        errors.clear();
        messages.clear();
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
    for (const char* stored : {"'2009-02-27'", "NULL", "''"}) {
        SCOPED_TRACE(stored);
        const qint64 number = savedWithLineDate(stored);
        ASSERT_GT(number, 0) << messages.texts().join('\n').toStdString();
        SEFERTANIM* w = open();
        ASSERT_NE(w, nullptr);
        load(w, QString::number(number));
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
        EXPECT_EQ(w->SfrNo->text(), QString::number(number));
        expectUnchangedSaveWritesNothing(w);

        keys::retype(w->DtIrs, QStringLiteral("05.03.2009"));
        keys::focus(w->TxtPozNo);
        keys::settle();
        save(w);
        EXPECT_TRUE(saved(messages.texts())) << messages.texts().join('\n').toStdString();
        EXPECT_EQ(column(number, "tarih"), (QStringList{"2009-03-05", "2009-03-05"}));
        errors.clear();
        w->UnsavedChanges = 0;
        ui::forms().unload<SEFERTANIM>();
    }
}
