#pragma once
// A picture the cards place in the program folder's images folder is read by
// every workstation of the office: in a folder without the set-group bit the
// file would stay in the saving user's primary group, and a member of another
// group would see no picture. The company's databases and journals take their
// folder's group in the same way (platform/db).
#include <QString>

namespace masterdata {

// Gives `file` the group of `folder` (where the user belongs to it) and the
// group's read and write (db::shareWithGroup). False when the group could not
// be given; the file is left readable by its own group then.
bool takeFolderGroup(const QString& file, const QString& folder);

}  // namespace masterdata
