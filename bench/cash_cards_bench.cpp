// Saving one new cash collection through
// billing::statementbilling::store::saveCashTransaction on companies of 35,000
// and 100,000 customer cards (one in 35 deleted) and one ledger of 5,000
// collections, beside one raw BEGIN IMMEDIATE transaction of statements prepared
// once that makes the same look-ups, advances Evr and inserts the same header
// and line. The save's cost must not grow with the cards: the write lock it
// holds is every other desk's wait. BM_LoadCashTransaction shows the load, whose
// offered names do grow with the cards, read after its snapshot.
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <cstdio>

#include <QSqlQuery>
#include <map>

#include "benchdb.h"
#include "benchsize.h"
#include "billing/statementbilling/store_cash.h"
#include "core/context.h"
#include "core/formats.h"
#include "platform/db/db.h"

namespace {

// The ledger is the same for every count of cards: only the cards differ.
const int kCollections = benchRows(5000);

// A company of `cards` live customer cards (class 120), a customer per 35 of
// them deleted, and a ledger of kCollections collections.
db::Connection& companyOfCards(int cards) {
    static std::map<int, db::Connection*> companies;
    if (auto it = companies.find(cards); it != companies.end()) return *it->second;
    db::Connection& conn =
        seededCompany(QStringLiteral("CARDS%1.MDB").arg(cards), [cards](db::Connection& c) {
            c.execute(QStringLiteral("PRAGMA synchronous = OFF"));
            db::Transaction t(c);
            QSqlQuery card(c.sql()), header(c.sql()), money(c.sql());
            card.prepare(QStringLiteral("INSERT INTO Hesaplar (MID1, MID2, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, "
                                        "Para_Birim, Sil) VALUES (?, ?, ?, ?, 120, '01', 'YTL', ?)"));
            run(card, {QStringLiteral("0001"), QStringLiteral("120.01.0001"), QStringLiteral("ABC LTD"),
                       QStringLiteral("ABC LİMİTED"), 0});
            for (int i = 2; i <= cards; ++i) {
                const QString id = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
                run(card, {id, QStringLiteral("120.01.") + id, QStringLiteral("MÜŞTERİ %1 LTD").arg(i),
                           QStringLiteral("MÜŞTERİ %1 LİMİTED ŞİRKETİ").arg(i), i % 35 == 0 ? 1 : 0});
            }
            header.prepare(QStringLiteral(
                "INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, Evrak_No, "
                "islem_Kod, User_Code, Sil) VALUES (?, '2025-06-01', 100, '01', '001', 120, '01', ?, 9, ?, 19, "
                "'001', 0)"));
            money.prepare(QStringLiteral("INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Tutar_Ytl, "
                                         "Tutar_Dvz1, Tutar_Dvz2, KDV) VALUES (?, 'Tahsilat', 'YTL', 100, 0, 0, 0)"));
            for (int k = 1; k <= kCollections; ++k) {
                run(header, {k, QStringLiteral("%1").arg(k * 10 % cards + 1, 6, 10, QLatin1Char('0')),
                             QStringLiteral("K%1").arg(k)});
                run(money, {k});
            }
            t.commit();
            c.execute(QStringLiteral("ANALYZE"));
        });
    conn.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    core::LoadNumberFormats(conn);
    core::session().UserCode = QStringLiteral("001");
    companies[cards] = &conn;
    return conn;
}

billing::statementbilling::store::CashTransaction collection() {
    billing::statementbilling::store::CashTransaction t;
    t.date = t.dueDate = QDate(2025, 6, 2);
    t.type = QStringLiteral("Tahsilat");
    t.debit = QStringLiteral("YTL KASA");
    t.credit = QStringLiteral("ABC LTD");
    t.description = QStringLiteral("Nakit");
    t.currency = QStringLiteral("YTL");
    t.local = QStringLiteral("100,00");
    t.usd = t.euro = QStringLiteral("0,00");
    t.rate = QStringLiteral("0,00");
    return t;
}

void BM_SaveCashTransaction(benchmark::State& state) {
    db::Connection& c = companyOfCards(int(state.range(0)));
    const auto t = collection();
    for (auto _ : state) {
        const auto out = billing::statementbilling::store::saveCashTransaction(c, t);
        if (out.refusal) state.SkipWithError("refused");
        benchmark::DoNotOptimize(out.entry);
    }
}

// The floor: the save's look-ups (the type and its document type, each side's
// account by name: a live card, else another account; the ledger door's card
// class and live card), the counter advanced, one header with its line, each
// statement prepared once.
void BM_SaveCashTransactionRaw(benchmark::State& state) {
    db::Connection& c = companyOfCards(int(state.range(0)));
    sqlite3* h = handleOf(c);
    sqlite3_stmt *type = nullptr, *docType = nullptr, *card = nullptr, *other = nullptr, *cardClass = nullptr,
                 *liveCard = nullptr, *evr = nullptr, *next = nullptr, *head = nullptr, *line = nullptr;
    const auto prepare = [h](const char* sql, sqlite3_stmt** s) {
        sqlite3_prepare_v3(h, sql, -1, SQLITE_PREPARE_PERSISTENT, s, nullptr);
    };
    prepare("SELECT islem_Kod, Evrak_Kodu, B_Ana_Hs, A_Ana_Hs FROM islem WHERE islem = ? ORDER BY islem_Kod LIMIT 1",
            &type);
    prepare("SELECT 1 FROM Evrak_Turu WHERE Evrak_Kodu = ?", &docType);
    prepare("SELECT Ana_Hs, Grupkod, MID1 FROM Hesaplar WHERE UNVAN = ? AND Sil = 0 ORDER BY rowid LIMIT 1", &card);
    prepare("SELECT Ana_Hs, Grup_Kodu, Hesap_Kodu FROM Diger_Hs WHERE Hesap_Adi = ? ORDER BY ID LIMIT 1", &other);
    prepare("SELECT 1 FROM Ana_Hesaplar WHERE Ana_Hs = ? LIMIT 1", &cardClass);
    prepare("SELECT 1 FROM Hesaplar WHERE MID1 = ? AND Sil = 0", &liveCard);
    prepare("UPDATE Evr SET Evr_No = Evr_No + 1 WHERE On_Taki = 'K' RETURNING Evr_No", &evr);
    prepare("SELECT COALESCE(MAX(Kayit_No), 0) + 1 FROM Kayit", &next);
    prepare("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, Evrak_No, "
            "islem_Kod, User_Code) VALUES (?, '2025-06-02', ?, ?, ?, ?, ?, ?, ?, ?, ?, '001')",
            &head);
    prepare("INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Doviz_Kuru, iskonto_Oran, iskonto, Vade, "
            "Tutar_Ytl, B_Fiyat, Tutar_Dvz1, Tutar_Dvz2, KDV) "
            "VALUES (?, 'Nakit', 'YTL', 0, 0, 0, '2025-06-02', 100, 0, 0, 0, 0)",
            &line);
    const auto done = [](sqlite3_stmt* s) {
        while (sqlite3_step(s) == SQLITE_ROW) {}
        sqlite3_reset(s);
    };
    struct Account {
        int cls = 0;
        QByteArray group, id;
    };
    const auto named = [&](const char* name, Account& a) {
        for (sqlite3_stmt* s : {card, other}) {
            sqlite3_bind_text(s, 1, name, -1, SQLITE_STATIC);
            const bool found = sqlite3_step(s) == SQLITE_ROW;
            if (found)
                a = {sqlite3_column_int(s, 0), reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                     reinterpret_cast<const char*>(sqlite3_column_text(s, 2))};
            sqlite3_reset(s);
            if (found) return true;
        }
        return false;
    };
    for (auto _ : state) {
        sqlite3_bind_text(type, 1, "Tahsilat", -1, SQLITE_STATIC);
        if (sqlite3_step(type) != SQLITE_ROW) state.SkipWithError("no type");
        const int typeCode = sqlite3_column_int(type, 0), docCode = sqlite3_column_int(type, 1);
        sqlite3_reset(type);
        sqlite3_bind_int(docType, 1, docCode);
        if (sqlite3_step(docType) != SQLITE_ROW) state.SkipWithError("no document type");
        sqlite3_reset(docType);
        Account credit, debit;
        if (!named("ABC LTD", credit) || !named("YTL KASA", debit)) state.SkipWithError("no account");
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_step(evr);
        const QByteArray doc = "K" + QByteArray::number(sqlite3_column_int64(evr, 0));
        sqlite3_reset(evr);
        for (const Account* a : {&debit, &credit}) {
            sqlite3_bind_int(cardClass, 1, a->cls);
            const bool isCard = sqlite3_step(cardClass) == SQLITE_ROW;
            sqlite3_reset(cardClass);
            if (isCard) {
                sqlite3_bind_text(liveCard, 1, a->id.constData(), int(a->id.size()), SQLITE_STATIC);
                if (sqlite3_step(liveCard) != SQLITE_ROW) state.SkipWithError("the card is not live");
                sqlite3_reset(liveCard);
            }
        }
        sqlite3_step(next);
        const qint64 entry = sqlite3_column_int64(next, 0);
        sqlite3_reset(next);
        sqlite3_bind_int64(head, 1, entry);
        sqlite3_bind_int(head, 2, debit.cls);
        sqlite3_bind_text(head, 3, debit.group.constData(), int(debit.group.size()), SQLITE_STATIC);
        sqlite3_bind_text(head, 4, debit.id.constData(), int(debit.id.size()), SQLITE_STATIC);
        sqlite3_bind_int(head, 5, credit.cls);
        sqlite3_bind_text(head, 6, credit.group.constData(), int(credit.group.size()), SQLITE_STATIC);
        sqlite3_bind_text(head, 7, credit.id.constData(), int(credit.id.size()), SQLITE_STATIC);
        sqlite3_bind_int(head, 8, docCode);
        sqlite3_bind_text(head, 9, doc.constData(), int(doc.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(head, 10, typeCode);
        done(head);
        sqlite3_bind_int64(line, 1, entry);
        done(line);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
    for (sqlite3_stmt* s : {type, docType, card, other, cardClass, liveCard, evr, next, head, line}) sqlite3_finalize(s);
}

// The load of one collection: the transaction and its basis in one snapshot,
// then the names the window offers (every live card of the class).
void BM_LoadCashTransaction(benchmark::State& state) {
    db::Connection& c = companyOfCards(int(state.range(0)));
    const auto saved = billing::statementbilling::store::saveCashTransaction(c, collection());
    if (saved.refusal) state.SkipWithError("refused");
    const QString key = QString::number(saved.entry);
    for (auto _ : state) {
        const auto l = billing::statementbilling::store::loadCashTransaction(c, key);
        if (!l) state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(l->creditNames.size());
    }
}

void cardCounts(benchmark::internal::Benchmark* b) {
    b->Arg(benchRows(35000))->Arg(benchRows(100000))->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_SaveCashTransaction)->Apply(cardCounts);
BENCHMARK(BM_SaveCashTransactionRaw)->Apply(cardCounts);
BENCHMARK(BM_LoadCashTransaction)->Apply(cardCounts);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

