// A statement invoice of 200 lines saved in another process that is killed at
// its last slice of stamps: the file stays intact, without a row of that
// invoice, and the next save works. The child (support/platform/killloop.h) is
// given the company file's path.

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "billing/statementbilling/store.h"
#include "core/context.h"
#include "core/formats.h"
#include "core/setup.h"
#include "platform/db/db.h"
#include "../../support/programfolder.h"
#include "support/platform/killloop.h"

#include <gtest/gtest.h>

namespace statementkill {

// Two tests work as a pair: the parent seeds a company file, snapshots its tables and starts the
// child test on that file, and the child halts inside the save until it is killed. The parent then
// compares the tables with its snapshot and saves the same invoice itself. The seeded rows, the
// invoice, the child's stopping point and the final count all follow from this number.
constexpr int Lines = 200;
namespace sb = billing::statementbilling::store;

// Keys run from 1 to 200 and are given explicitly, so invoice() can name the lines without a
// query. Each line is 10 YTL, which is where its net of 2.000,00 and, at 18 percent, its VAT of
// 360,00 come from; change one and the other must follow.
void prepare(db::Connection& c) {
    db::Transaction t(c);
    c.execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sirket_Araci) VALUES (1, '34 AB 100', 1)"));
    c.execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES ('20001', 'TEKSTİL')"));
    c.execute(QStringLiteral("INSERT INTO Hesaplar (MID1, UNVAN, Ana_Hs, Grupkod) VALUES ('0001', 'ABC LTD', 120, '01')"));
    c.execute(QStringLiteral("INSERT INTO Stok_Tanim (SID2, Stok_Adi, Stok_Grubu, Birim1, A_Hs, KDV, Sil) "
                             "VALUES ('0101', 'NAKLİYE HİZMETİ', '01', 'ADET', 0, 18, 0)"));
    for (int i = 1; i <= Lines; ++i)
        c.execute(QStringLiteral("INSERT INTO Sefer_H_Yd (Kayit_No, tarih, Sefer_No, Mal_Kodu, Miktar, Brm, B_Fiyat, "
                                 "Tutar_Ytl, Tutar_Usd, Tutar_Euro, islem_Dvz, Ftr_MID1, Arac_No, Ftr) VALUES "
                                 "(?, '2009-07-15', ?, '20001', 1, 'KG', 10, 10, 5, 4, 'YTL', '0001', 1, 0)"),
                  {i, i});
    t.commit();
}

// The invoice of every line, as the panel hands it on after listing them on c.
sb::StatementInvoice invoice(db::Connection& c) {
    sb::StatementInvoice r;
    r.group = QStringLiteral("01");
    r.account = QStringLiteral("0001");
    r.number = QStringLiteral("500");
    r.date = QDate(2009, 7, 15);
    r.dueDate = r.date;
    r.currency = QStringLiteral("YTL");
    r.vatRate = QStringLiteral("18");
    r.service = QStringLiteral("NAKLİYE HİZMETİ");
    r.usdRate = r.euroRate = QStringLiteral("1");
    r.net = QStringLiteral("2.000,00");
    r.vat = QStringLiteral("360,00");
    QList<qint64> keys;
    for (int i = 1; i <= Lines; ++i) {
        r.lines << sb::ListedLine{i, true};
        keys << i;
    }
    // Notes the lines as they stand on this connection, so the invoice has to be built after
    // prepare() and anew for each save.
    r.shown.noteAll(sb::linesNow(c, r.domain, keys));
    return r;
}

QStringList rows(db::Connection& c, const QString& sql) {
    QStringList out;
    c.each(sql, {}, [&](const db::Row& r) {
        QStringList cells;
        for (int i = 0; i < r.fieldCount(); ++i) cells << r.text(i);
        out << cells.join('|');
    });
    return out;
}

}  // namespace statementkill

using namespace statementkill;

// Saves the invoice and stops at its last slice of stamps, saying "ready"; the parent kills it there.
TEST(StatementInvoiceKillChild, StopsAtItsLastStamps) {
    // In an ordinary run of the suite this test skips; without that it would block on standard
    // input.
    if (!killloop::isChild("statement-invoice")) GTEST_SKIP() << "runs only as a kill test's child";
    core::registerSchemas(QStringLiteral(DRAVONIK_SCHEMA_DIR));
    core::Session& s = core::session();
    s = core::Session{};
    s.CompanyConnectionString = db::connectionString(killloop::argument());
    s.UserCode = QStringLiteral("001");
    db::Connection& c = db::Connection::open(s.CompanyConnectionString);
    core::LoadNumberFormats(c);
    int slices = 0;
    sb::setStatementSaveStepHook([&](const char* step) {
        // The count goes up only on "stamp" steps, because the first condition short-circuits the
        // rest. With 200 lines, (200 + 49) / 50 is 4, so three stamps pass and the fourth stops
        // here.
        if (std::string(step) != "stamp" || ++slices < (Lines + 49) / 50) return;
        killloop::say("ready");
        std::string never;
        // Blocks until the kill. Should the input close instead, the abort below still keeps the
        // save from running on to its end.
        std::getline(std::cin, never);
        std::abort();
    });
    sb::saveStatementInvoice(c, invoice(c));
    // Reached only if the hook never stopped the save; the parent, which waits for "ready", then
    // fails on this word.
    killloop::say("finished");
}

TEST(StatementInvoiceKilled, LeavesNoRowOfTheInvoiceAndTheNextSaveWorks) {
    TestProgramFolder folder;
    folder.createCompany(QStringLiteral("TEST"));
    prepare(folder.company(QStringLiteral("TEST")));
    // Closes the connections used for seeding before the child opens the same file.
    db::Connection::closeAll();
    // Whole rows in rowid order, so an added, missing or changed row shows up as a difference,
    // including a stamp left on a shipment line.
    const auto snapshot = [](db::Connection& c) {
        QStringList out;
        for (const char* t : {"Kayit", "Cari_H", "Stok_H", "Fatura", "SIRKET", "Evr", "Sefer_H_Yd"})
            out << rows(c, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(t)));
        return out;
    };
    QStringList before;
    {
        auto c = db::Connection::openSeparate(folder.companyConnectionString(QStringLiteral("TEST")));
        before = snapshot(*c);
    }

    // The filter must match the child test's suite name, and the second argument the word it
    // passes to isChild(); the path becomes its killloop::argument().
    killloop::Child child("StatementInvoiceKillChild.*", "statement-invoice",
                          {folder.companyPath(QStringLiteral("TEST"))});
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.nextWord(), QByteArray("ready"));
    child.kill();

    auto c = db::Connection::openSeparate(folder.companyConnectionString(QStringLiteral("TEST")));
    // SQLite answers with the single row "ok" when it finds no damage.
    EXPECT_EQ(c->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(snapshot(*c), before);
    c.reset();

    // The child filled the session of its own process only, so this one needs the company and user
    // set before it saves.
    core::session().CompanyConnectionString = folder.companyConnectionString(QStringLiteral("TEST"));
    core::session().UserCode = QStringLiteral("001");
    db::Connection& again = folder.company(QStringLiteral("TEST"));
    core::LoadNumberFormats(again);
    const auto out = sb::saveStatementInvoice(again, invoice(again));
    EXPECT_FALSE(out.refusal.has_value());
    // All 200 lines must carry number 500, the same number the killed save was using.
    EXPECT_EQ(again.scalar(QStringLiteral("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Ftr = 1 AND Ftr_No = '500'")).toInt(),
              Lines);
}
