#pragma once
// "Güncelleştirme Bilgisi": the notes of the latest update, read from
// u_newsYD.yo in the program folder, one list row per field. It shows itself
// only while the file can be read; closed with "Sonraki Açılışta Göster"
// cleared, it deletes the file.
#include <QStringList>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class YENILIKLER : public ui::Form {
public:
    YENILIKLER();

    ui::Frame* Frames1 = nullptr;
    ui::ListBox* List1 = nullptr;
    ui::Label* Label1 = nullptr;
    ui::CheckBox* ChSilme = nullptr;

protected:
    void onLoad() override;
    void onUnload(bool& cancel) override;

private:
    QString notesPath_;   // the file the load read, whatever folder is current at unload
};

namespace shell {

// The notes file's name in the program folder.
inline const QString NotesFileName = QStringLiteral("u_newsYD.yo");

// The fields of the notes text: a field ends at a comma or a line end, blanks
// before it are skipped, a field in double quotes may hold commas (the quotes
// go), and an empty line is an empty field.
QStringList readNotesFields(const QString& text);

}  // namespace shell
