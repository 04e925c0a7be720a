/*
 * Gives benchmarks one fixed collection to save and a hand-written SQLite version of that same
 * save to measure against. rawCashSaves finds the type, the document type and both accounts first,
 * then opens the write transaction, in which it advances the counter, checks the cards, takes the
 * next entry number and inserts the header and its line. The date, text and amounts that
 * collection() sets stand again as literals in the two INSERT statements, so a change to one has
 * to be made in the other. Each pass commits, so the tables grow as the run goes on.
 */
#pragma once
// The floor of a cash collection's save, in raw SQLite: the save's look-ups
// (the type and its document type, each side's account by name: a live card,
// else another account; the ledger door's card class and live card), the
// counter advanced, one header with its line, each statement prepared once.
// Shared by the benchmarks that set the save beside it (cash_bench on a large
// ledger, cash_cards_bench on many cards), with the collection both save.
#include <QByteArray>
#include <QDate>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "benchdb.h"
#include "billing/statementbilling/store_cash.h"
#include "platform/db/db.h"
#include "statementcount.h"

// The collection the benchmarks save: 100,00 YTL from "ABC LTD" into the YTL cash.
inline billing::statementbilling::store::CashTransaction collection() {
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

inline void rawCashSaves(benchmark::State& state, db::Connection& c) {
    sqlite3* h = handleOf(c);
    sqlite3_stmt *type = nullptr, *docType = nullptr, *card = nullptr, *other = nullptr, *cardClass = nullptr,
                 *liveCard = nullptr, *evr = nullptr, *next = nullptr, *head = nullptr, *line = nullptr;
    const auto prepare = [h](const char* sql, sqlite3_stmt** s) {
        // The persistent flag tells SQLite that the statement will be kept and reused, which fits
        // one prepared before the loop and finalized after it.
        sqlite3_prepare_v3(h, sql, -1, SQLITE_PREPARE_PERSISTENT, s, nullptr);
    };
    prepare("SELECT islem_Kod, Evrak_Kodu, B_Ana_Hs, A_Ana_Hs FROM islem WHERE islem = ? ORDER BY islem_Kod LIMIT 1",
            &type);
    prepare("SELECT 1 FROM Evrak_Turu WHERE Evrak_Kodu = ?", &docType);
    prepare("SELECT Ana_Hs, Grupkod, MID1 FROM Hesaplar WHERE UNVAN = ? AND Sil = 0 ORDER BY rowid LIMIT 1", &card);
    prepare("SELECT Ana_Hs, Grup_Kodu, Hesap_Kodu FROM Diger_Hs WHERE Hesap_Adi = ? ORDER BY ID LIMIT 1", &other);
    prepare("SELECT 1 FROM Ana_Hesaplar WHERE Ana_Hs = ? LIMIT 1", &cardClass);
    prepare("SELECT 1 FROM Hesaplar WHERE MID1 = ? AND Sil = 0", &liveCard);
    // RETURNING hands back the advanced number from the UPDATE itself, so no second read of Evr is
    // needed.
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
    // One side of the entry: debit fills the header's B_ columns, credit its A_ columns.
    struct Account {
        int cls = 0;
        QByteArray group, id;
    };
    // A side by name: the live card of that title, else the other account of that name.
    const auto named = [&](const char* name, Account& a) {
        // The order matters: a live card hides another account of the same name. The texts are
        // copied into the Account before the reset, because SQLite's column pointers stop being
        // valid there.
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
    StatementCount count(h);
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
        // Taking the write lock at once keeps other writers out between reading the highest
        // Kayit_No and inserting the next one.
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        // One step is enough: SQLite makes all the changes of a RETURNING statement before it
        // hands out the first row. With Evr_No at 41 the row holds 42 and the document number is
        // "K42".
        sqlite3_step(evr);
        const QByteArray doc = "K" + QByteArray::number(sqlite3_column_int64(evr, 0));
        sqlite3_reset(evr);
        for (const Account* a : {&debit, &credit}) {
            sqlite3_bind_int(cardClass, 1, a->cls);
            const bool isCard = sqlite3_step(cardClass) == SQLITE_ROW;
            sqlite3_reset(cardClass);
            // A side whose class is not in Ana_Hesaplar skips the card check.
            if (isCard) {
                sqlite3_bind_text(liveCard, 1, a->id.constData(), int(a->id.size()), SQLITE_STATIC);
                if (sqlite3_step(liveCard) != SQLITE_ROW) state.SkipWithError("the card is not live");
                sqlite3_reset(liveCard);
            }
        }
        // On an empty Kayit the COALESCE makes this 1; otherwise it is one above the highest
        // number.
        sqlite3_step(next);
        const qint64 entry = sqlite3_column_int64(next, 0);
        sqlite3_reset(next);
        sqlite3_bind_int64(head, 1, entry);
        sqlite3_bind_int(head, 2, debit.cls);
        // Bound without a copy: debit and credit live until the end of the pass, and head is
        // stepped before that and bound afresh in the next one.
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
        count.report(state);
    }
    for (sqlite3_stmt* s : {type, docType, card, other, cardClass, liveCard, evr, next, head, line}) sqlite3_finalize(s);
}
