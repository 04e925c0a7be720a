#pragma once
// The windows of invoicing from the statement join the window registry by code name.
namespace billing {
// KASAISLEM, the cash window the statement opens, the statement's invoicing
// panel and the opening of the statement's invoice rows in the invoicing window.
void registerStatementBillingWindows();
}
