/*
 * Reads the update notes into a list and shows them, or closes the window again when they cannot
 * be read. onLoad fixes the file's path, decodes the text, splits it with readNotesFields and adds
 * one row per field; onUnload uses the same path to delete the file if the check box was cleared.
 */
#include "shell/YENILIKLER.h"

#include <QDir>
#include <QFile>

#include "core/context.h"
#include "platform/apperror.h"
#include "platform/forms/trap.h"
#include "platform/net/net.h"

namespace shell {

// The line a, "b,c" x, gives three fields: a, then b,c with the x dropped, then an empty one after
// the last comma. Empty text gives no field at all.
QStringList readNotesFields(const QString& text) {
    QStringList fields;
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();   // the final line end ends no field
    for (QString line : lines) {
        // Splitting at the line feed leaves the carriage return of a Windows line end behind.
        if (line.endsWith(u'\r')) line.chop(1);
        qsizetype i = 0;
        for (;;) {
            while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) ++i;
            QString field;
            // Blanks inside the quotes are kept. A missing closing quote takes the rest of the
            // line, never the next one, and a doubled quote is no escape: the first one closes the
            // field.
            if (i < line.size() && line[i] == u'"') {
                const qsizetype close = line.indexOf(u'"', i + 1);
                const qsizetype end = close < 0 ? line.size() : close;
                field = line.mid(i + 1, end - i - 1);
                i = close < 0 ? line.size() : close + 1;
                // Whatever follows the closing quote up to the separator belongs to no field.
                const qsizetype comma = line.indexOf(u',', i);
                i = comma < 0 ? line.size() : comma;
            } else {
                // A quote that is not the field's first character is ordinary text here, so a
                // comma after it still separates.
                const qsizetype comma = line.indexOf(u',', i);
                const qsizetype end = comma < 0 ? line.size() : comma;
                field = line.mid(i, end - i).trimmed();
                i = end;
            }
            fields << field;
            // Here i stands on a comma or at the line's end, so every line yields at least one
            // field and the loop ends.
            if (i >= line.size()) break;
            ++i;   // past the comma: another field follows, empty at the line's end
        }
    }
    return fields;
}

}  // namespace shell

YENILIKLER::YENILIKLER() : Form("YENILIKLER") {
    setCaption(QStringLiteral("Güncelleştirme Bilgisi"));
    setFormSize(7605, 5430);
    declare({.left = 5000, .top = 2500});
    setBackColor(ui::windowBackground());
    ui::place(this, {{Frames1, "Frames1", "", 120, 120, 7335, 5175}});
    ui::place(Frames1, {
        {List1, "List1", "", 120, 120, 7095, 4350},
        {Label1, "Label1", "Sonraki Açılışta Göster", 120, 4680, 2415, 255},
        {ChSilme, "ChSilme", "", 2520, 4680, 255, 255},
    });
    // Ticked from the start, so closing the window without touching the box keeps the file.
    ChSilme->setValue(1);
}

void YENILIKLER::onLoad() {
    notesPath_ = QDir(core::session().AppFolder).filePath(shell::NotesFileName);
    const bool shown = ui::ignoreErrors([this] {
        QFile f(notesPath_);
        // The throw turns a file that does not open into a false result of ignoreErrors, the same
        // path as any other failure in this block.
        if (!f.open(QIODevice::ReadOnly))
            throw AppError(err::FileNotFound, QStringLiteral("Dosya bulunamadı: ") + notesPath_);
        for (const QString& field : shell::readNotesFields(net::decodeText(f.readAll()))) List1->addItem(field);
        showWindow();
        bringToFront();
    });
    // Without notes there is nothing to show: the window goes again, silently.
    if (!shown) unload();
}

void YENILIKLER::onUnload(bool& /*cancel*/) {
    // After a failed load the box still holds 1, so a file that could not be read is not deleted.
    // The path is empty if the load never ran.
    if (ChSilme->value() != 1 && !notesPath_.isEmpty()) QFile::remove(notesPath_);
}
