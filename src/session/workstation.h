#pragma once
#include <QString>

namespace session {

// This machine's identifier, the same at every start: the machine id of
// /etc/machine-id, or the host name where there is none.
QString WorkstationId();

}  // namespace session
