#pragma once
// The account windows join the window registry by code name.
namespace masterdata {
// CARIKART, CKARTLIST, HIZMETTANIM and MUSTERILIST.
void registerAccountWindows();
}
