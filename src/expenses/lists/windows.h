#pragma once
// The expense lists' own window joins the window registry by code name:
// GELIRGIDER (the income/expense table). The voucher windows' lists are theirs.
namespace expenses {
void registerListWindows();
}
