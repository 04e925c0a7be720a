// Each table described once in core describes every column the company's
// schema gives it, and no other: a column a schema step adds is read one way
// for every window only once it is described, and a view naming a column the
// table does not have is the program's fault.
#include "../support/companyfixture.h"
#include "core/tables.h"
#include "platform/db/db.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(Tables, EachDescribesEveryColumnOfItsTableAndNoOther)
{
    CompanyFixture company;
    for (const core::tables::Table* t :
         {&core::tables::expenseRows(), &core::tables::loadLines(), &core::tables::domesticLoadLines()}) {
        SCOPED_TRACE(t->table.toStdString());
        QStringList stored, described;
        company.db().each(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE name <> 'User_Code'"), {t->table},
                          [&](const db::Row& r) { stored << r.text(0); });
        for (const core::Column& col : t->columns) described << col.name;
        stored.sort();
        described.sort();
        EXPECT_FALSE(stored.isEmpty());
        EXPECT_EQ(described, stored);
    }
    EXPECT_THROW(core::tables::expenseRows().shown(QStringLiteral("Yok_Boyle")), std::logic_error);
    // A view takes the table's reading under its own caption and box.
    const core::Column km = core::tables::expenseRows().shown(QStringLiteral("km"), QStringLiteral("Km."), QStringLiteral("TxtKm"));
    EXPECT_EQ(km.name, "Km");
    EXPECT_EQ(km.reads, core::Reads::Number);
    EXPECT_EQ(km.label, "Km.");
    EXPECT_EQ(km.box, "TxtKm");
}
