#pragma once
// The account windows join the window registry by code name.
namespace masterdata {
// CARIKART and CKARTLIST.
void registerAccountWindows();
}
