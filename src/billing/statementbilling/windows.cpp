#include "billing/statementbilling/windows.h"

#include "billing/statementbilling/KASAISLEM.h"

namespace billing {

void registerStatementBillingWindows() {
    // No menu opens it: the statement's "Tahsilat" and its cash rows do.
    ui::forms().registerWindow<KASAISLEM>(QStringLiteral("KASAISLEM"));
}

}  // namespace billing
