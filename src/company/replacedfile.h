#pragma once
// A file a save puts in place of another of the same name (a driver's photo,
// an item's picture), in the save order of saveunit.h: the copy is made beside
// its place under a hidden scratch name before the transaction
// (".<label>.yeni-<pid>-<random>", which the start removes when a killed save
// left it); its file step, inside the transaction, puts the file of that name
// there before (in any letter case) aside and renames the copy over the place;
// a failed save brings the old file back; after the commit the file put aside
// goes.
#include <QString>
#include <functional>

namespace company {

class SaveUnit;

class ReplacedFile {
public:
    // Nothing is copied when `source` is empty. `what` names the file in the
    // messages ("Şoför resmi"). Throws 53 for a missing source, 61 ("Disk
    // dolu") when the disk is full, 75 when the copy cannot be made otherwise.
    ReplacedFile(const QString& source, const QString& folder, const QString& label, const QString& what);
    ~ReplacedFile();
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

    bool chosen() const { return !scratch_.isEmpty(); }
    // Adds the file's step and its after-commit step to the save; `target`
    // gives the place when the step runs (after the rows are written).
    void addTo(SaveUnit& unit, std::function<QString()> target);

private:
    void place(const QString& target);
    void undo();
    void committed();
    QString scratchName(const QString& kind) const;

    QString folder_, label_, what_, scratch_, target_, older_, aside_;
    bool placed_ = false;
};

}  // namespace company
