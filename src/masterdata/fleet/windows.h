#pragma once
// The fleet's windows join the window registry by code name.
namespace masterdata {
// SOFORTANIM, SOFORLIST, ARACTANIM and ARACLIST.
void registerFleetWindows();
}
