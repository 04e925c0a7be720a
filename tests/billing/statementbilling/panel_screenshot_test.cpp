// The picture of the statement's invoice panel for the documentation, taken
// only when asked for: three shipments of the account marked and the panel
// open over the list, the service chosen.
#include "statementbillingtest.h"

using namespace statementbilling;

namespace {

class StatementPanelPicture : public StatementBillingTest {};

TEST_F(StatementPanelPicture, Screenshot) {
    const QString dir = qEnvironmentVariable("DRAVONIK_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "DRAVONIK_SCREENSHOT_DIR not set";
    store(line("0001", kDay, 150));
    store(line("0001", kDay.addDays(2), 120));
    store(line("0001", kDay.addDays(5), 180));
    frame->showMaximized();
    keys::settle();
    CARIEKSTRE* w = openShipments();
    ASSERT_NE(w, nullptr);
    for (int row = 1; row <= 3; ++row) mark(w, row);
    openPanel(w);
    keys::typeAndLeave(w->Cmbİcr, QStringLiteral("NAKLİYE HİZMETİ"), w->TxtAck);
    keys::settle();
    EXPECT_EQ(column(w->GRID6, billing::statementbilling::store::col::Mark), QStringList({".", ".", "."}));
    QWidget* framed = w->subWindow() ? static_cast<QWidget*>(w->subWindow()) : static_cast<QWidget*>(w);
    framed->grab().save(dir + QStringLiteral("/statement-invoicing-panel.png"));
}

}  // namespace
