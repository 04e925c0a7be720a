#pragma once
#include <QString>

namespace session {

// This machine as a login stores it (USERS.Csifre): the host name, which is
// how the clerks know the computer, and the machine id of /etc/machine-id,
// the same at every start ("<host> <id>"); one of the two where the other
// is missing.
QString WorkstationId();

// Whether a workstation stored at a login is this one (`current`, as
// WorkstationId gives it). An earlier build stored the machine id alone: a
// session it left marked on this machine is still this machine's.
bool SameWorkstation(const QString& stored, const QString& current);

// The name a clerk knows a stored workstation by: its host name; "" for a
// machine id alone (32 hexadecimal digits), which no clerk knows.
QString WorkstationName(const QString& stored);

}  // namespace session
