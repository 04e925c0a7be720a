#pragma once
// The code tables' windows join the window registry by code name.
namespace masterdata {
// MALTANIM and MALLIST.
void registerCodeWindows();
}
