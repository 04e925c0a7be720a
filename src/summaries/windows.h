#pragma once
// The summary tables' windows join the window registry by code name.
namespace summaries {
// ICMAL, KAPAKICMAL and ICMALGRUPLARI.
void registerSummaryWindows();
}
