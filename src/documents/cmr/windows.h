#pragma once
// The CMR windows join the window registry by code name.
namespace documents {
// CMR and CMRLIST.
void registerCmrWindows();
}
