// Which box another workstation changed, named by the column's name: a kind
// whose columns are added to or moved still names the box that shows the
// change, a row group of many rows names the row by its key whatever the
// order its rows are read in, and a column without a label hides no later
// labelled one.
#include "../support/companyfixture.h"
#include "core/basis.h"
#include "core/recordkind.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"

#include <gtest/gtest.h>

namespace {

core::Column labelled(const char* name, const char* label)
{
    return core::Column{QString::fromLatin1(name), core::Reads::AsStored, QString::fromUtf8(label),
                        QStringLiteral("Txt") + QString::fromLatin1(name)};
}

core::Column unlabelled(const char* name) { return core::Column{QString::fromLatin1(name)}; }

core::RecordKind kindOf(std::vector<core::Column> columns)
{
    return core::RecordKind{QStringLiteral("Satir_Deneme"), QStringLiteral("No"), std::move(columns)};
}

// A row as read: each column's value by name.
core::RowValues row(std::initializer_list<std::pair<const char*, const char*>> values)
{
    core::RowValues r;
    for (const auto& [name, value] : values) r.insert(QString::fromLatin1(name), QByteArray(value));
    return r;
}

QString labelOf(const core::ColumnChange& change)
{
    if (!change) return QStringLiteral("(none)");
    return change.column ? change.column->label : QStringLiteral("(unnamed)");
}

}  // namespace

TEST(ChangedColumn, TheColumnIsNamedByItsNameWhereverTheKindHasIt)
{
    const core::RowValues was = row({{"No", "1"}, {"Ad", "a"}, {"Tutar", "5"}, {"Tarih", "2009-03-10"}});
    const core::RowValues now = row({{"no", "1"}, {"AD", "a"}, {"Tutar", "6"}, {"Tarih", "2009-03-10"}});
    const struct {
        const char* what;
        core::RecordKind kind;
        const char* named;
    } cases[] = {
        {"as described", kindOf({labelled("Ad", "Adı"), labelled("Tutar", "Tutar"), labelled("Tarih", "Tarih")}), "Tutar"},
        {"a column added before it",
         kindOf({labelled("Kod", "Kodu"), labelled("Ad", "Adı"), labelled("Tutar", "Tutar"), labelled("Tarih", "Tarih")}),
         "Tutar"},
        {"the columns moved", kindOf({labelled("Tarih", "Tarih"), labelled("Tutar", "Tutar"), labelled("Ad", "Adı")}),
         "Tutar"},
        {"the column not described: a change, no box",
         kindOf({labelled("Ad", "Adı"), labelled("Tarih", "Tarih")}), "(unnamed)"},
        {"the column described without a label: a change, no box",
         kindOf({labelled("Ad", "Adı"), unlabelled("Tutar")}), "(unnamed)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(labelOf(core::changedColumnOf(c.kind, was, now)), QString::fromUtf8(c.named));
        EXPECT_EQ(labelOf(core::changedColumnOf(c.kind, was, was)), QStringLiteral("(none)"));
    }
    // Two columns changed: the first in the kind's order, a skipped one left to its caller.
    const core::RecordKind kind = kindOf({labelled("Tarih", "Tarih"), labelled("Ad", "Adı"), labelled("Tutar", "Tutar")});
    const core::RowValues both = row({{"No", "1"}, {"Ad", "b"}, {"Tutar", "6"}, {"Tarih", "2009-03-10"}});
    EXPECT_EQ(labelOf(core::changedColumnOf(kind, was, both)), "Adı");
    EXPECT_EQ(labelOf(core::changedColumnOf(kind, was, both, {QStringLiteral("ad")})), "Tutar");
    EXPECT_EQ(labelOf(core::changedColumnOf(kind, was, now, {QStringLiteral("Tutar")})), "(none)");
    // A row read column by column in the kind's order.
    EXPECT_EQ(labelOf(core::changedColumnOf(kind, core::readingOf(kind, {"2009-03-10", "a", "5"}),
                                            core::readingOf(kind, {"2009-03-10", "a", "7"}))),
              "Tutar");
}

TEST(ChangedColumn, ARowOfAGroupIsFoundByItsKeyNotItsPlace)
{
    const core::RecordKind kind = kindOf({unlabelled("No"), labelled("Ad", "Adı"), labelled("Tutar", "Tutar")});
    const core::RowValues one = row({{"No", "1"}, {"Ad", "a"}, {"Tutar", "5"}});
    const core::RowValues two = row({{"No", "2"}, {"Ad", "b"}, {"Tutar", "7"}});
    const core::RowValues twoPriced = row({{"No", "2"}, {"Ad", "b"}, {"Tutar", "8"}});
    const core::RowValues three = row({{"No", "3"}, {"Ad", "c"}, {"Tutar", "9"}});
    const struct {
        const char* what;
        QList<core::RowValues> was, now;
        core::RowChange::What found;
        int row;
        const char* named;
    } cases[] = {
        {"read in another order", {one, two}, {two, one}, core::RowChange::None, -1, "(none)"},
        {"the second re-priced, read first", {one, two}, {twoPriced, one}, core::RowChange::Changed, 1, "Tutar"},
        {"the first taken away", {one, two}, {two}, core::RowChange::Gone, 0, "(none)"},
        {"a row added", {one, two}, {three, two, one}, core::RowChange::Added, 0, "(none)"},
        {"a row taken away and one added: the one taken first", {one, two}, {one, three}, core::RowChange::Gone, 1,
         "(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const core::RowChange change = core::changedRowOf(kind, c.was, c.now, QStringLiteral("No"));
        EXPECT_EQ(change.what, c.found);
        EXPECT_EQ(change.row, c.row);
        EXPECT_EQ(labelOf(change.column), QString::fromUtf8(c.named));
    }
}

// A stored row another desk changed in a column the kind keeps without a
// label and in a labelled one after it: the labelled box is named, not none.
TEST(ChangedColumn, AColumnWithoutALabelHidesNoLabelledOneAfterIt)
{
    CompanyFixture company;
    db::Connection& c = company.db();
    c.execute(QStringLiteral("CREATE TABLE Satir_Deneme (No INTEGER PRIMARY KEY, Sira INTEGER, Ad TEXT, User_Code TEXT)"));
    c.execute(QStringLiteral("INSERT INTO Satir_Deneme VALUES (1, 1, 'a', '001')"));
    const core::RecordKind kind = kindOf({unlabelled("Sira"), labelled("Ad", "Adı")});
    core::Basis basis;
    {
        db::ReadTransaction snapshot(c);
        core::noteRecord(c, basis, kind, 1);
    }
    c.execute(QStringLiteral("UPDATE Satir_Deneme SET Sira = 2, Ad = 'b'"));
    const core::Column* changed = core::changedColumn(c, basis, kind, 1);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->label, "Adı");
    EXPECT_EQ(changed->box, "TxtAd");
}
