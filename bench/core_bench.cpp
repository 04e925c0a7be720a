// Posting throughput and document numbering on a company database that already
// holds 1,000,000 ledger postings (header and money line each).
#include "core/context.h"
#include "core/formats.h"
#include "core/numbering.h"
#include "core/posting.h"
#include "platform/db/db.h"
#include "benchsize.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

const int kLedgerRows = benchRows(1'000'000);

// One company database for the whole run, filled once with one transaction and
// two prepared inserts.
db::Connection& company()
{
    static QTemporaryDir dir;
    static db::Connection* c = [] {
        const QString path = dir.filePath(QStringLiteral("BENCH.MDB"));
        db::Connection& conn = db::Connection::create(path, QStringLiteral(DRAVONIK_SCHEMA_DIR "/company"));
        {
            db::Transaction t(conn);
            QSqlQuery header(conn.sql()), line(conn.sql());
            header.prepare(QStringLiteral("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, "
                                          "Evrak_Kodu, Evrak_No, islem_Kod, User_Code) "
                                          "VALUES (?, ?, 100, '01', '001', 120, '01', ?, 9, ?, 19, '001')"));
            line.prepare(QStringLiteral("INSERT INTO Cari_H (Kayit_No, Aciklama, islem_Dvz, Doviz_Kuru, Vade, "
                                        "Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2) VALUES (?, 'Tahsilat', 'YTL', 0, ?, ?, 0, 0)"));
            for (int n = 1; n <= kLedgerRows; ++n) {
                const QString date = QStringLiteral("2009-%1-%2").arg(n % 12 + 1, 2, 10, QLatin1Char('0'))
                                         .arg(n % 28 + 1, 2, 10, QLatin1Char('0'));
                header.addBindValue(n);
                header.addBindValue(date);
                header.addBindValue(QString::number(n % 5000).rightJustified(4, QLatin1Char('0')));
                header.addBindValue(QStringLiteral("K%1").arg(n));
                line.addBindValue(n);
                line.addBindValue(date);
                line.addBindValue((n % 100000) / 100.0);
                if (!header.exec() || !line.exec())
                    throw AppError(err::InvalidProcedureCall, QStringLiteral("seeding failed"));
            }
            t.commit();
        }
        core::session().CompanyConnectionString = db::connectionString(path);
        core::session().UserCode = QStringLiteral("001");
        core::LoadNumberFormats();
        return &conn;
    }();
    return *c;
}

void fillCollection()
{
    core::PostingRecord& p = core::posting();
    p.PostDate = QStringLiteral("15.03.2009");
    p.PostDebitClass = 100;
    p.PostDebitGroup = QStringLiteral("01");
    p.PostDebitAccount = QStringLiteral("001");
    p.PostCreditClass = 120;
    p.PostCreditGroup = QStringLiteral("01");
    p.PostCreditAccount = QStringLiteral("0001");
    p.PostDocumentType = 9;
    p.PostDocumentNumber = QStringLiteral("K1");
    p.PostTransactionType = 19;
    p.PostDescription = QStringLiteral("Tahsilat");
    p.PostCurrency = QStringLiteral("YTL");
    p.PostRate = 0;
    p.PostAmountLocal = QStringLiteral("1.234,567");
    p.PostAmountCurrency1 = 0;
    p.PostAmountCurrency2 = 0;
}

// Header and money line, each posting its own transaction (a window's save of one voucher).
void BM_PostMoneyLine(benchmark::State& state)
{
    db::Connection& c = company();
    fillCollection();
    for (auto _ : state)
        core::PostMoneyLine(c);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostMoneyLine)->Unit(benchmark::kMicrosecond);

// The same inside one caller transaction of 100 postings (a shipment save with many lines).
void BM_PostMoneyLineBatchOf100(benchmark::State& state)
{
    db::Connection& c = company();
    fillCollection();
    for (auto _ : state) {
        db::Transaction t(c);
        for (int i = 0; i < 100; ++i)
            core::PostMoneyLine(c);
        t.commit();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_PostMoneyLineBatchOf100)->Unit(benchmark::kMillisecond);

void BM_NextDocumentNumber(benchmark::State& state)
{
    db::Connection& c = company();
    for (auto _ : state)
        benchmark::DoNotOptimize(core::NextDocumentNumber(c, QStringLiteral("K"), true));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NextDocumentNumber)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
