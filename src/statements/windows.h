#pragma once
// The account statement's windows join the window registry by code name.
namespace statements {
// CARIEKSTRE (opened by the account picker) and its print window CARIEKSTREYAZDIR.
void registerStatementWindows();
}
