#pragma once
// The definition-window pattern, shared by the code tables' definition windows
// (goods, units, expense types, ...): one row of one table edited through a
// visible code box, a hidden key box and a row of buttons "Kaydet", "Yeni",
// "Sil", "Liste", "Çıkış". The window names its table through four callbacks and
// keeps its own boxes and messages; the helper keeps the rules:
//  - the key box holds the code of the row on screen; empty means a new row.
//    "Kaydet" that succeeds and a load by code that finds a row set it to that
//    code, "Yeni" and a carried-out "Sil" empty it, a pick from the picker writes it;
//  - a row the clerk loaded or picked is renamed by a changed code; a row
//    that is on screen because it was just saved is not: a code typed anew
//    after the save (one that does not name the saved row) starts the next
//    row, which "Kaydet" adds (ui::SavedHold). The same code saves over it again;
//  - Enter in the code box loads the row of that code (silently nothing when
//    there is none); an empty code box empties the value boxes. When the
//    clerk typed in the value boxes since the row on screen was loaded, saved
//    or emptied, either asks first (LoadQuestion, the new-record question for
//    the empty code): "Hayır" keeps the typing, under the code of the row on
//    screen, and the clerk back in the value box they typed in. Enter on the
//    code of the row on screen keeps such typing and loads nothing;
//  - "Kaydet" refuses a blank code, then stores the boxes over the row of the
//    key (a changed code renames it) or adds a row, and says so; a row another
//    workstation deleted or changed since its load is refused with the
//    message, nothing written and the boxes kept;
//  - "Yeni" asks before it drops unsaved edits of the controls the window
//    declared (`edits`) and leaves the focus in the code box; "Hayır" leaves
//    the focus where the clerk was typing;
//  - "Sil" asks first; with an empty key box it says "Kayıt Bulunamadı.", as
//    it does of a row another workstation deleted meanwhile; a row changed
//    there since its load is refused with the message, nothing deleted;
//  - "Liste" opens the table's picker with the window's caller tag (the
//    picker asks before its pick replaces typing); "Çıkış" closes, asking
//    first while the declared `edits` hold typing not saved.
// Failures of the store go to the handler's trap (ReportError); a refusal the
// window explains itself (a code in use) is its callback's answer `Refused`.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/basis.h"
#include "core/recordkind.h"
#include "platform/forms/typingspot.h"

class QWidget;

namespace ui {
class Button;
class Form;
class HiddenBox;
class TextBox;
}

namespace codes {

// What a window says of a record picked from its list that another
// workstation deleted meanwhile: nothing was being saved, so it says the
// record is gone and what the clerk can do ("Bu Kayıt Başka Bir İş
// İstasyonunda Silinmiş. Lütfen Başka Bir Kayıt Seçiniz.").
QString pickedGoneText(const core::RecordKind& kind);

// Asked before a pick from a list (or a code's Enter) puts another record
// over what the clerk typed and did not save.
inline const QString LoadQuestion =
    QStringLiteral("Değişiklikleri Kaydetmeden Başka Bir Kayıt Açıyorsunuz. Kayıt Açılsın mı?");

class Definition {
public:
    enum class Outcome { Done, NotFound, Refused };

    struct Controls {
        ui::Form* window;
        ui::TextBox* code;     // Enter loads the row of its code
        ui::HiddenBox* key;    // the code of the row on screen
        ui::Button* save;      // "Kaydet"
        ui::Button* fresh;     // "Yeni"
        ui::Button* remove;    // "Sil"
        ui::Button* list;      // "Liste"
        ui::Button* exit;      // "Çıkış"
    };
    struct Table {
        // Fills the value boxes from the row of a code and notes what the row
        // stands on in `basis` (one read snapshot); false when there is none.
        // `code` becomes the key as stored (typed in the other letter case or
        // without the blanks it was stored with, it names the same row).
        std::function<bool(QString& code, core::Basis& basis)> load;
        // What a save would write of the boxes now, by column; gathered right
        // after a load (and a save) so that the next save writes only what the
        // clerk changed. None: every column counts as changed.
        std::function<core::Values()> shown;
        // Empties the value boxes (not the code and key boxes).
        std::function<void()> clearValues;
        // The value boxes' texts (the code box aside): a load by code asks
        // first when they read otherwise than after the last load, save or
        // "Yeni". None: a load by code never asks.
        std::function<QStringList()> valueTexts;
        // The key as stored of the row a code names (nullopt: none), asked
        // before that question so that a code on file for no row asks nothing,
        // and the code of the row on screen keeps what was typed on it. None:
        // every code is asked of.
        std::function<std::optional<QString>(const QString& code)> names;
        // Stores the boxes over the row of key (empty: a new row), the key column
        // from the code box, standing on `basis` (what the load noted) and
        // writing only what differs from `loaded` (the boxes as loaded);
        // `after` receives the saved row's basis and `savedKey` (the code box
        // until then) the key as stored after the save. A core::PostingRefused
        // (the row deleted or changed at another workstation) is shown, the
        // boxes kept.
        std::function<Outcome(const QString& key, const core::Basis& basis, const core::Values& loaded,
                              core::Basis& after, QString& savedKey)>
            save;
        // Deletes the row of key, standing on `shown` (what the load noted;
        // none when nothing was loaded). A core::PostingRefused (the row
        // changed at another workstation) is shown, nothing deleted.
        std::function<Outcome(const QString& key, const core::Basis* shown)> remove;
        // "Yeni" as the window has it; none: clear(). With `newAfterSave`
        // a save ends in it too (a window whose code the program proposes:
        // the next keys typed after a save are the next record's).
        std::function<void()> startNew;
        bool newAfterSave = false;
        // Shows the picker and writes the caller tag into it.
        std::function<void()> list;
        // Said when "Kaydet" finds a blank code box.
        QString codeMissing;
        QString saved = QStringLiteral("Kayıt İşlemi Tamamlandı");
        QString question = QStringLiteral("Belirtilen Kayıt Silinecek. Devam Edilsin mi?");
        QString deleted = QStringLiteral("Silme İşlemi Tamamlandı.");
        QString notFound = QStringLiteral("Kayıt Bulunamadı.");
    };

    Definition(Controls controls, Table table);

    void loadByCode();
    void save();
    void remove();
    void clear();   // every box emptied, the key box too
    void startNew();   // "Yeni": the table's startNew, or clear()
    // A window that loads its row itself hands over what the row stands on,
    // once its boxes show it: the record on screen is then as loaded.
    void holdBasis(core::Basis basis);
    // True when the clerk typed nothing in the value boxes since the record on
    // screen was loaded, saved or emptied (the code typed to load another is
    // no such typing), or agrees to drop it when asked `question`.
    bool mayReplaceTyping(const QString& question);
    // Back to the box the clerk typed in last (TypingSpot), after a "Hayır".
    void backToTyping() const { spot_.restore(); }

private:
    void holdShown();
    // The clerk typed in the value boxes since the record on screen was
    // loaded, saved or emptied.
    bool valuesTyped() const;

    Controls c_;
    Table t_;
    core::Basis basis_;     // what the row on screen stands on; empty for a new row
    core::Values loaded_;   // what a save would have written of the boxes as loaded
    ui::TypingSpot spot_;
    ui::SavedHold savedHold_;
    QStringList valuesAtRest_;   // the value boxes' texts as loaded, saved or emptied
};

}  // namespace codes
