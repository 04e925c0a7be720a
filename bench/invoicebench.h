/*
 * Seeds one throwaway company database and replays an invoice save on it with plain SQLite calls.
 * company() builds the data on its first call and hands back the same connection afterwards.
 * RawInvoiceSave prepares its statements on that connection's handle, and save() then runs them in
 * a fixed order: checks, document row, two ledger entries, counters, line stamps. Callers add
 * their own reads through RawInvoiceSteps, and saveInvoiceRaw drives the whole under the benchmark
 * loop. Seeding and save() are tied by their numbers: save() stamps Kayit_No 1 upwards and counts
 * on those being the uninvoiced lines.
 */
#pragma once
// What the two invoicing benchmarks share: the company they invoice from
// (100,000 shipments of which one account's 2,000 lines of July are
// uninvoiced, 1,000,000 ledger headers), the raw handle, and the floor of an
// invoice save written with statements prepared once in one BEGIN IMMEDIATE
// transaction, rolled back each run.
#include <QDate>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "benchdb.h"
#include "benchsize.h"
#include "core/formats.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "statementcount.h"

namespace invoicebench {

inline const int kShipments = benchRows(100000);
inline const int kLedger = benchRows(1000000);
// The cap at half the shipments leaves room for other lines when the sizes are small: 100,000
// shipments give 2,000 listed lines, 1,000 would give 500.
inline const int kListed = std::min(2000, kShipments / 2);
inline const QDate kFrom(2009, 7, 1), kTo(2009, 7, 31);

// The folder is declared before the connection because the initialiser builds the database path
// from it. The first caller pays for the whole seeding, so call this before a timed loop starts.
inline db::Connection& company() {
    static QTemporaryDir dir;
    static db::Connection* c = [] {
        db::Connection& conn = db::Connection::create(dir.filePath(QStringLiteral("BENCH.MDB")),
                                                      QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
        // SQLite refuses to change this setting inside a transaction, so it comes before the one
        // opened next.
        conn.execute(QStringLiteral("PRAGMA synchronous = OFF"));
        db::Transaction t(conn);
        // The load lines below point at these goods, vehicle and account rows by code. A query
        // that joins a line to its goods or vehicle would drop it if the code had no row here.
        conn.execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES ('20001', 'TEKSTİL'), "
                                    "('20002', 'MAKİNE')"));
        conn.execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sirket_Araci) VALUES (1, '34 AB 100', 1)"));
        conn.execute(QStringLiteral("INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES ('49', 'ALMANYA', 0)"));
        conn.execute(QStringLiteral("INSERT INTO Hesaplar (MID1, UNVAN, Ana_Hs, Grupkod) VALUES "
                                    "('0001', 'GÖNDEREN A.Ş.', 120, '01'), ('0002', 'ALICI GMBH', 120, '01'), "
                                    "('0003', 'BAŞKA LTD', 120, '01')"));
        conn.execute(QStringLiteral("INSERT INTO Stok_Tanim (SID2, Stok_Adi, Stok_Grubu, Birim1, A_Hs, KDV, Sil) "
                                    "VALUES ('0101', 'NAKLİYE HİZMETİ', '01', 'ADET', 0, 18, 0)"));
        // OR REPLACE overwrites a kind that already has the same key instead of failing on it.
        // save() looks up both kinds, 2 for the sale and 3 for the VAT.
        conn.execute(QStringLiteral("INSERT OR REPLACE INTO islem (islem_Kod, islem, B_Ana_Hs, A_Ana_Hs, Hesap_Tur, "
                                    "Evrak_Kodu) VALUES (2, 'Satış Faturası', '120', '600', '', 1), "
                                    "(3, 'Satış Faturası KDV', '120', '39101001', '', 1)"));
        QSqlQuery kayit(conn.sql()), line(conn.sql());
        kayit.prepare(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, "
                                     "Evrak_Kodu, Evrak_No, islem_Kod, Sil) "
                                     "VALUES (?, ?, 120, '01', ?, 600, '01', '001', 0, ?, 0, 0)"));
        line.prepare(QStringLiteral("INSERT INTO Sefer_H_Yd (Kayit_No, tarih, Sefer_No, Mal_Kodu, Miktar, Brm, "
                                    "B_Fiyat, Tutar_Ytl, Tutar_Usd, Tutar_Euro, islem_Dvz, Ftr_MID1, Gond, Alici, "
                                    "Yuk_Yeri, Bos_Yeri, Arac_No, Yuk_ilce, Bos_ilce, irs_No, Ftr) VALUES "
                                    "(?, ?, ?, ?, 10, 'KG', 2.5, ?, 16.67, 12.5, 'YTL', ?, '0001', '0002', "
                                    "'0052', '49', 1, 'İSTANBUL', 'KÖLN', 'TIR-1', ?)"));
        qint64 next = 0;
        for (int s = 1; s <= kShipments; ++s) {
            // The first lines are the account's uninvoiced ones of July; the rest
            // other debtors, other months or invoiced.
            const bool listed = s <= kListed;
            const QDate day = listed ? kFrom.addDays(s % 31) : QDate(2008, 1, 1).addDays(s % 700);
            const QString debtor = listed || s % 3 == 0 ? QStringLiteral("0001") : QStringLiteral("0003");
            const int invoiced = listed ? 0 : (s % 3 == 0 ? 1 : 0);
            // Counts in step with s, so shipment s has Kayit_No s. save() depends on this when it
            // stamps lines by their position.
            ++next;
            run(kayit, {next, day, debtor, QStringLiteral("K%1").arg(s)});
            run(line, {next, day, s, s % 2 ? QStringLiteral("20001") : QStringLiteral("20002"), 25 + s % 100, debtor,
                       invoiced});
        }
        // Continues the numbering with headers that have no load line, until the ledger holds
        // kLedger rows. Nothing is added if kLedger is not above kShipments. The numbers start
        // with K or E, so none of them equals the invoice number 90001.
        for (int n = kShipments; n < kLedger; ++n) {
            ++next;
            run(kayit, {next, QDate(2009, 1, 1).addDays(n % 700), QStringLiteral("0002"), QStringLiteral("E%1").arg(n)});
        }
        t.commit();
        // Gathers the query planner's statistics, which has to wait until the tables are filled.
        conn.execute(QStringLiteral("ANALYZE"));
        core::LoadNumberFormats(conn);
        return &conn;
    }();
    return *c;
}


// A NULL column comes back as a null pointer with length 0 and gives a null QString.
inline QString textOf(sqlite3_stmt* s, int i) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
}

inline constexpr int kInvoiceLines = 200;

// The same rows by hand: the checks' reads, the Fatura row, the ledger door's
// reads and two headers with their money lines, the goods line, the company's
// number and the stamps.
// The invoicing window reads the card by its title first; the statement's panel
// has the account and raises the "F" document number instead.
struct RawInvoiceSteps {
    bool readCardByTitle = false;
    bool raiseDocumentNumber = false;
    // The basis a save checks first in its transaction, and the one it reads
    // after writing for the next save (the sale's and the VAT's entries).
    std::function<void()> checkBasis = {};
    std::function<void(qint64 sale, qint64 vat)> noteBasis = {};
};
// The floor's statements, prepared once; each call of save() one invoice
// written by hand and rolled back.
class RawInvoiceSave {
public:
    // Asking for company() here seeds the database before anything is prepared. A statement that
    // fails to compile marks the benchmark as skipped and stays null.
    RawInvoiceSave(benchmark::State& state, RawInvoiceSteps steps) : steps_(std::move(steps)), h_(handleOf(company())) {
        const auto prepare = [&](const char* sql) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(h_, sql, -1, &s, nullptr) != SQLITE_OK) state.SkipWithError(sqlite3_errmsg(h_));
            return s;
        };
        card = prepare("SELECT Ana_Hs, Grupkod, MID1 FROM Hesaplar WHERE UNVAN = ? AND Sil = 0 LIMIT 1");
        used = prepare("SELECT 1 FROM Kayit WHERE Evrak_No = ? AND Sil = 0 LIMIT 1");
        types = prepare("SELECT A_Ana_Hs, B_Ana_Hs FROM islem WHERE islem_Kod = ? LIMIT 1");
        item = prepare("SELECT SID2, Stok_Grubu, Birim1, A_Hs FROM Stok_Tanim WHERE Stok_Adi = ? AND Sil = 0");
        fatura = prepare("INSERT INTO Fatura (Evrak_No, Kdv_Dahil, Genel_Toplam_Isk, Toplam_Isk, "
                         "Isk_BrmFyt) VALUES (?, 0, 0, 0, 0)");
        cardClass = prepare("SELECT 1 FROM Ana_Hesaplar WHERE Ana_Hs = ? LIMIT 1");
        liveCard = prepare("SELECT 1 FROM Hesaplar WHERE MID1 = ? AND Sil = 0");
        liveItem = prepare("SELECT 1 FROM Stok_Tanim WHERE SID2 = ? AND Sil = 0");
        // Gives 1 on an empty ledger, otherwise one past the highest number.
        next = prepare("SELECT COALESCE(MAX(Kayit_No), 0) + 1 FROM Kayit");
        kayit = prepare("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, "
                        "Evrak_Kodu, Evrak_No, islem_Kod, User_Code, Sil) "
                        "VALUES (?, '2009-07-31', 120, '01', '0001', ?, '01', ?, 1, '90001', ?, '001', 0)");
        money = prepare("INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Doviz_Kuru, Vade, Tutar_Ytl, "
                        "Tutar_Dvz1, Tutar_Dvz2, B_Fiyat, KDV, iskonto_Oran, iskonto) "
                        "VALUES (?, '', 'YTL', 0, '2009-07-31', ?, 0, 0, ?, 18, 0, 0)");
        goods = prepare("INSERT INTO Stok_H (Kayit_No, Stok_Kodu, Giren1, Cikan1, Birim1, Giren2, Cikan2, "
                        "Birim2, Aciklama1, Aciklama2, Depo_Kodu, KDV) "
                        "VALUES (?, '0101', 0, 1, 'ADET', 0, 0, '', '', '', '01', 18)");
        sirket = prepare("UPDATE SIRKET SET Ftr_Bas = 90002");
        // Moves the counter up but not down: NULL or 90001 becomes 90002, while 90005 stays.
        evr = prepare("UPDATE Evr SET Evr_No = 90002 WHERE On_Taki = 'F' AND (Evr_No IS NULL OR Evr_No < 90002)");
        // Matches a line that is still uninvoiced, or one already stamped with the number in ?5,
        // so a line held by a different invoice is left as it is. The parameters are numbered
        // because ?5 is used twice.
        stamp = prepare("UPDATE Sefer_H_Yd SET Ftr = ?1, Ftr_No = ?2, Ftr_Tarih = ?3 WHERE Kayit_No = ?4 "
                        "AND (Ftr = 0 OR (Ftr = 1 AND ?5 <> '' AND Ftr_No = ?5))");
    }
    // Finalizing a null statement does nothing, so statements that failed to prepare need no
    // check.
    ~RawInvoiceSave() {
        for (sqlite3_stmt* s : {card, used, types, item, fatura, cardClass, liveCard, liveItem, next, kayit, money, goods,
                                sirket, evr, stamp})
            sqlite3_finalize(s);
    }
    // A copy would finalize the same statements a second time.
    RawInvoiceSave(const RawInvoiceSave&) = delete;
    RawInvoiceSave& operator=(const RawInvoiceSave&) = delete;

    void save() {
        // Steps a statement to its end and drops its rows. The reset is needed before the next
        // use, since SQLite rejects new bindings on a statement that has been stepped and not
        // reset.
        const auto once = [](sqlite3_stmt* s) {
            while (sqlite3_step(s) == SQLITE_ROW) {
            }
            sqlite3_reset(s);
        };
        const int lines = std::min(kInvoiceLines, kListed);
        // Takes the write lock at once, so no other connection can write between the checks and
        // the numbers drawn below.
        sqlite3_exec(h_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (steps_.checkBasis) steps_.checkBasis();
        if (steps_.readCardByTitle) {
            sqlite3_bind_text(card, 1, "GÖNDEREN A.Ş.", -1, SQLITE_STATIC);
            once(card);
        }
        // The bound texts are literals that outlive the call, so SQLITE_STATIC spares SQLite a
        // copy.
        sqlite3_bind_text(used, 1, "90001", -1, SQLITE_STATIC);
        once(used);
        for (int type : {2, 3}) {
            sqlite3_bind_int(types, 1, type);
            once(types);
        }
        sqlite3_bind_text(item, 1, "NAKLİYE HİZMETİ", -1, SQLITE_STATIC);
        once(item);
        sqlite3_bind_text(fatura, 1, "90001", -1, SQLITE_STATIC);
        once(fatura);
        qint64 entries[2] = {0, 0};
        for (int type : {2, 3}) {
            // The ledger's door: each side's class, a card class's card live,
            // the goods line's item live.
            for (const auto& [cls, id] : {std::pair{120, "0001"}, std::pair{type == 2 ? 0 : 391, type == 2 ? "0101" : "001"}}) {
                sqlite3_bind_int(cardClass, 1, cls);
                // Stepped directly instead of through once(), because whether a row came back
                // decides if the card is looked up.
                const bool isCard = sqlite3_step(cardClass) == SQLITE_ROW;
                sqlite3_reset(cardClass);
                if (isCard) {
                    sqlite3_bind_text(liveCard, 1, id, -1, SQLITE_STATIC);
                    once(liveCard);
                }
            }
            if (type == 2) {
                sqlite3_bind_text(liveItem, 1, "0101", -1, SQLITE_STATIC);
                once(liveItem);
            }
            // Asked anew on each pass, and it sees the header the previous pass inserted. With a
            // highest number of 1,000,000 the sale gets 1,000,001 and the VAT 1,000,002. The value
            // is read before the reset, which ends the row.
            sqlite3_step(next);
            const qint64 k = sqlite3_column_int64(next, 0);
            sqlite3_reset(next);
            entries[type - 2] = k;
            sqlite3_bind_int64(kayit, 1, k);
            sqlite3_bind_int(kayit, 2, type == 2 ? 0 : 391);
            sqlite3_bind_text(kayit, 3, type == 2 ? "0101" : "001", -1, SQLITE_STATIC);
            sqlite3_bind_int(kayit, 4, type);
            once(kayit);
            sqlite3_bind_int64(money, 1, k);
            // The net amount is 5,000 and the VAT is 18% of it, 900.
            sqlite3_bind_double(money, 2, type == 2 ? 5000 : 900);
            sqlite3_bind_double(money, 3, type == 2 ? 5000 : 0);
            once(money);
            if (type == 2) {
                sqlite3_bind_int64(goods, 1, k);
                once(goods);
            }
        }
        once(sirket);
        if (steps_.raiseDocumentNumber) once(evr);
        // Line i is Kayit_No i. Even lines are marked as invoiced and odd ones are written with
        // Ftr 0, so 200 lines give 100 marked and 200 updates.
        for (int i = 1; i <= lines; ++i) {
            sqlite3_bind_int(stamp, 1, i % 2 == 0 ? 1 : 0);
            sqlite3_bind_text(stamp, 2, i % 2 == 0 ? "90001" : "", -1, SQLITE_STATIC);
            sqlite3_bind_text(stamp, 3, "2009-07-31", -1, SQLITE_STATIC);
            sqlite3_bind_int64(stamp, 4, i);
            sqlite3_bind_text(stamp, 5, "", -1, SQLITE_STATIC);
            once(stamp);
        }
        // Has to run before the rollback, while the new entries and stamps can still be read.
        if (steps_.noteBasis) steps_.noteBasis(entries[0], entries[1]);
        // Restores the uninvoiced lines and frees the drawn numbers, so the next call does the
        // same work.
        sqlite3_exec(h_, "ROLLBACK", nullptr, nullptr, nullptr);
    }

private:
    RawInvoiceSteps steps_;
    // Borrowed from the shared connection and not closed here.
    sqlite3* h_;
    sqlite3_stmt *card = nullptr, *used = nullptr, *types = nullptr, *item = nullptr, *fatura = nullptr,
                 *cardClass = nullptr, *liveCard = nullptr, *liveItem = nullptr, *next = nullptr, *kayit = nullptr,
                 *money = nullptr, *goods = nullptr, *sirket = nullptr, *evr = nullptr, *stamp = nullptr;
};

// The statements are prepared before the loop, so the timing covers running them and not compiling
// them.
inline void saveInvoiceRaw(benchmark::State& state, const RawInvoiceSteps& steps) {
    RawInvoiceSave raw(state, steps);
    StatementCount count(handleOf(company()));
    for (auto _ : state) {
        raw.save();
        count.report(state);
    }
}

}  // namespace invoicebench
