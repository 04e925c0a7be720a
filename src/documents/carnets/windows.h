#pragma once
// The windows of the carnets, the document watch, the AVIS notices and the
// transport contracts, registered by code name.
namespace documents {

void registerCarnetWindows();

}  // namespace documents
