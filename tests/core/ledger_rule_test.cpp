// The ledger's rule: no SQL outside src/core/ writes Kayit, Cari_H, Stok_H,
// Cari_Sip or Stok_Sip; the stores post and cancel through core/ledger.h.
#include <gtest/gtest.h>

#include <functional>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The statements of a source text that write one of the five ledger tables.
QStringList ledgerWrites(const QString& source)
{
    // The first part needs the table name straight after the verb, with an optional opening quote
    // or bracket. The \b keeps longer names out: in Kayit_Ek the underscore is a word character,
    // so no boundary follows Kayit. The second part finds upsert calls whose second argument is
    // the table's name.
    static const QRegularExpression write(
        QStringLiteral(R"re((?:INSERT(?:\s+OR\s+\w+)?\s+INTO|REPLACE\s+INTO|UPDATE(?:\s+OR\s+\w+)?|DELETE\s+FROM)\s+)re"
                       R"re(["`\[]?(?:Kayit|Cari_H|Stok_H|Cari_Sip|Stok_Sip)\b(?!\.))re"
                       R"re(|upsert\s*\([^,]*,\s*(?:QStringLiteral\s*\()?\s*"(?:Kayit|Cari_H|Stok_H|Cari_Sip|Stok_Sip)")re"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    // Keeps the matched text alone, such as "UPDATE Kayit", which is enough to name the offence in
    // a failure.
    for (auto it = write.globalMatch(source); it.hasNext();) found << it.next().captured(0);
    return found;
}

// Every source file of src/ outside core, by its path under src/.
void eachSourceOutsideCore(const std::function<void(const QString& relative, const QString& source)>& visit)
{
    const QString root = QStringLiteral(DRAVONIK_SOURCE_DIR "/src");
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The extra 1 drops the slash after the root, so paths read "core/ledger.h" and the prefix
        // test below works.
        const QString relative = path.mid(root.size() + 1);
        if (relative.startsWith(QLatin1String("core/"))) continue;
        QFile f(path);
        // A file that cannot be read fails the test; skipping it silently would let its writes go
        // unseen.
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "unreadable: " << path.toStdString();
            continue;
        }
        visit(relative, QString::fromUtf8(f.readAll()));
    }
}

}  // namespace

TEST(LedgerRule, AStoreWritingTheLedgerIsFound)
{
    // Proves the pattern on a known offender first, since a pattern that matched nothing would
    // make the search of the sources pass.
    const QString standIn = QStringLiteral(
        "void cancel(db::Connection& c, qint64 k) {\n"
        "    c.execute(QStringLiteral(\"UPDATE Kayit SET Sil = 1 WHERE Kayit_No = ?\"), {k});\n"
        "}\n");
    EXPECT_EQ(ledgerWrites(standIn), QStringList{QStringLiteral("UPDATE Kayit")});

    struct Case { const char* text; bool writes; };
    // The last three are near misses: Kayit_No as a column of another table, and table names that
    // merely begin with or contain a ledger name.
    for (const Case& k : {Case{"DELETE FROM Stok_H WHERE ID = ?", true}, Case{"insert into cari_sip (ID) values (1)", true},
                          Case{"INSERT OR REPLACE INTO Stok_Sip VALUES (?)", true},
                          Case{"UPDATE [Cari_H] SET KDV = 0", true},
                          Case{"db::upsert(c, QStringLiteral(\"Kayit\"), {}, row)", true},
                          Case{"SELECT Tutar_Ytl FROM Cari_H JOIN Kayit ON 1", false},
                          Case{"UPDATE Sefer_H_Yd SET Kayit_No = ? WHERE Kayit_No = ?", false},
                          Case{"UPDATE Kayit_Ek SET A = 1", false}, Case{"UPDATE Masraf_H_Yd SET Kdv_Kayit_No = 0", false}})
        EXPECT_EQ(!ledgerWrites(QString::fromUtf8(k.text)).isEmpty(), k.writes) << k.text;
}

TEST(LedgerRule, NoSourceOutsideCoreWritesTheLedger)
{
    int files = 0;
    QStringList offenders;
    eachSourceOutsideCore([&](const QString& relative, const QString& source) {
        ++files;
        for (const QString& w : ledgerWrites(source)) offenders << relative + QStringLiteral(": ") + w;
    });
    // Guards against a wrong root or filter: with no files visited, the list of offenders would be
    // empty too.
    EXPECT_GT(files, 50);
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(u'\n').toStdString();
}

// The record procedures are the door's inner layer: no source outside core
// calls them, so every posting of the program passes the door's rules.
TEST(LedgerRule, NoSourceOutsideCoreCallsTheRecordProceduresPastTheDoor)
{
    // The opening parenthesis is required, so a name merely mentioned is no call. Matching is
    // case-sensitive, which keeps core::post apart from the Post procedures; the two checks below
    // hold both sides of that.
    static const QRegularExpression call(QStringLiteral(
        R"re(\b(?:Post(?:LedgerHeader|MoneyLine|GoodsLine|OrderMoneyLine|OrderGoodsLine)|)re"
        R"re(Edit(?:LedgerHeader|MoneyLine|GoodsLine|OrderMoneyLine|OrderGoodsLine))\s*\()re"));
    EXPECT_TRUE(call.match(QStringLiteral("core::PostMoneyLine(c);")).hasMatch());
    EXPECT_FALSE(call.match(QStringLiteral("core::post(c, p, core::Kind::MoneyLine);")).hasMatch());

    QStringList offenders;
    eachSourceOutsideCore([&](const QString& relative, const QString& source) {
        // Lists each call found, so a file with several shows them all in one failure.
        for (auto m = call.globalMatch(source); m.hasNext();)
            offenders << relative + QStringLiteral(": ") + m.next().captured(0);
    });
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(u'\n').toStdString();
}
