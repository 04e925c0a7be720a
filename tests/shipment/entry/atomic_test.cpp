// A save is one unit: a failure injected at any write leaves every table, the
// window's cells and its number box as they were, reported once; the same save
// then succeeds with the numbers a first save gets. Missing transaction types
// are fetched before anything is written.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "support/failureinjection.h"
#include "support/windows/savefixture.h"
#include "shipment/columns.h"

using namespace shipment::columns;

namespace atomictest {

// The window's grids as text.
QStringList cells(SEFERTANIM* w) {
    QStringList out{w->TxtSfrNo->text()};
    for (const ui::FlexGrid* g : {w->GRID1, w->GRID2, w->GRID3, w->GRID4})
        for (int r = 0; r < g->Rows(); ++r)
            for (int c = 0; c < g->Cols(); ++c) out << g->TextMatrix(r, c);
    return out;
}

void putRow(ui::FlexGrid* g, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c) g->setTextMatrix(row, c, cells[c]);
}

}  // namespace atomictest

using namespace atomictest;

class ShipmentSaveUnit : public savefixture::SaveTest {
protected:
    // A new shipment with a line, an expense, an advance and two fuel lines
    // (one bought, one from the depot charged to a card), as the editors
    // leave them in the grids.
    SEFERTANIM* fill() {
        SEFERTANIM* w = open();
        header(w);
        addLine(w);
        const QDate d = w->DtIrs->date();
        putRow(w->GRID2, 1, shipmentdata::expenseRow(d, QStringLiteral("E1")));
        putRow(w->GRID3, 1, shipmentdata::advanceRow(d));
        putRow(w->GRID3, 2, shipmentdata::advanceRow(d));
        putRow(w->GRID4, 1, shipmentdata::fuelRow(d));
        QStringList charged = shipmentdata::fuelRow(d);
        charged[grid4::Charged] = QStringLiteral("ALICI GMBH");
        charged[grid4::Firm] = QString();
        putRow(w->GRID4, 2, charged);
        return w;
    }
};

TEST_F(ShipmentSaveUnit, FailureAnywhereLeavesNothing) {
    struct Point {
        const char* table;
        int n;
    };
    const Point points[] = {{"Karne_Tanim", 1}, {"Evr", 1},      {"Evr", 2},      {"Kayit", 1}, {"Kayit", 4},
                            {"Sefer_H_Yd", 1},  {"Masraf_H_Yd", 1}, {"Cari_H", 1}, {"Cari_H", 5}, {"Avans_YD", 2},
                            {"Cari_Sip", 1},    {"Fatura", 1},   {"Fatura", 3},   {"Stok_H", 2}, {"Sefer_Kur", 1}};
    for (const Point& p : points) {
        SCOPED_TRACE(QStringLiteral("%1 at write %2").arg(QLatin1String(p.table)).arg(p.n).toStdString());
        SEFERTANIM* w = fill();
        const QStringList tables = everything();
        const QStringList shown = cells(w);
        errors.clear();
        // The n-th write (insert or update) into the table fails.
        FailingWrites failing(db(), {QLatin1String(p.table)}, p.n, FailingWrites::Insert | FailingWrites::Update);
        save(w);
        EXPECT_EQ(reportedNumbers().size(), 1);
        EXPECT_EQ(messages.count(), 0);
        EXPECT_EQ(everything(), tables);
        EXPECT_EQ(cells(w), shown);
        EXPECT_EQ(w->UnsavedChanges, 1);

        failing.heal();
        errors.clear();
        save(w);
        EXPECT_EQ(reportedNumbers(), QList<int>{});
        EXPECT_EQ(messages.count(), 1);
        EXPECT_EQ(w->TxtSfrNo->text(), QStringLiteral("1"));
        EXPECT_EQ(w->GRID1->TextMatrix(1, grid1::EntryNo), QStringLiteral("1"));
        EXPECT_EQ(w->GRID4->TextMatrix(1, grid4::Number), QStringLiteral("2YD1"));

        // Back to the company as it was for the next point.
        db().execute(QStringLiteral("DELETE FROM Sefer_H_Yd"));
        for (const char* t : {"Sefer_Kur", "Masraf_H_Yd", "Avans_YD", "Kayit", "Cari_H", "Stok_H", "Cari_Sip",
                              "Stok_Sip", "Fatura"})
            db().execute(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        db().execute(QStringLiteral("UPDATE Evr SET Evr_No = 1 WHERE On_Taki = 'K'"));
        db().execute(QStringLiteral("UPDATE Karne_Tanim SET Plaka = '', Ver_Trh = NULL, SOFOR = NULL"));
        ui::forms().unload<SEFERTANIM>();
    }
}

// Transaction type 7 missing: with no update server the question comes, "No"
// ends the click with nothing written; with the catalogue at hand the type is
// fetched, the user is told to save again, and nothing is written either.
TEST_F(ShipmentSaveUnit, MissingTransactionTypeIsFetchedFirst) {
    db().execute(QStringLiteral("DELETE FROM islem WHERE islem_Kod = 7"));
    SEFERTANIM* w = fill();
    const QStringList before = everything();
    messages.answer(ui::Answer::No);
    save(w);
    EXPECT_EQ(messages.texts(), QStringList{"Eksik İşlem Tanımı Bulundu.\nSistem eksikliği internet üzerinden "
                                            "giderebilir.\nDevam Edilsin mi?"});
    EXPECT_EQ(everything(), before);

    // The program's own catalogue on the update folder.
    const QString update = QDir(scratch.path()).filePath(QStringLiteral("update"));
    QDir().mkpath(update);
    ASSERT_TRUE(QFile::copy(QStringLiteral(DRAVONIK_SOURCE_DIR "/update/islem.txt"), update + "/islem.txt"));
    save(w);
    EXPECT_EQ(messages.texts(), QStringList{"İşlem Tanımı Bulunamadı ve internetten güncellendi.\nLütfen Kayıt "
                                            "İşlemini Tekrar Deneyin."});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM islem WHERE islem_Kod = 7"), 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Sefer_H_Yd"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit"), 0);
    save(w);
    EXPECT_EQ(w->TxtSfrNo->text(), QStringLiteral("1"));
}

// A failed fetch asks; "Evet" fetches again and, with the catalogue at hand
// by then, the save starts anew once this click has ended, and stores.
TEST_F(ShipmentSaveUnit, AgreedSecondFetchSavesAfterTheClick) {
    db().execute(QStringLiteral("DELETE FROM islem WHERE islem_Kod IN (6, 25)"));
    SEFERTANIM* w = fill();
    const QString update = QDir(scratch.path()).filePath(QStringLiteral("update"));
    messages.onNext([&](const ui::MessageScript::Message&) {
        QDir().mkpath(update);
        QFile::copy(QStringLiteral(DRAVONIK_SOURCE_DIR "/update/islem.txt"), update + "/islem.txt");
    });
    messages.answer(ui::Answer::Yes);
    save(w);
    ui::doEvents();
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.texts().first(), "Eksik İşlem Tanımı Bulundu.\nSistem eksikliği internet üzerinden "
                                        "giderebilir.\nDevam Edilsin mi?");
    EXPECT_EQ(w->TxtSfrNo->text(), QStringLiteral("1"));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM islem WHERE islem_Kod IN (6, 25)"), 2);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Kayit WHERE islem_Kod IN (6, 25, 69)"), 3);
}
