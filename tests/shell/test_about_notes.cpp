// About and the update notes.
#include <QFile>

#include "shelltest.h"

#include "core/context.h"
#include "../support/platform/keys.h"
#include "shell/About.h"
#include "shell/MDIForm1.h"
#include "shell/YENILIKLER.h"

namespace {

// Adds the notes file to the shell fixture: its path in the program folder, a writer, and a reader
// that collects the list rows in display order.
class NotesTest : public ShellTest {
protected:
    QString notesPath() const { return folder.filePath(shell::NotesFileName); }
    void writeNotes(const QByteArray& bytes) {
        // The local QFile closes when the function returns, so the bytes are on disk before a test
        // loads the window.
        QFile f(notesPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList rows(YENILIKLER* w) {
        QStringList r;
        for (int i = 0; i < w->List1->listCount(); ++i) r << w->List1->list(i);
        return r;
    }
};

}  // namespace

TEST(NotesFields, FieldsEndAtCommasAndLineEnds) {
    struct Case {
        QString text;
        QStringList fields;
    };
    // Blanks around a field are trimmed, quotes protect a comma, and text between a closing quote
    // and the next comma is dropped. An empty line or a comma before the line end yields an empty
    // field, while the final line end adds none.
    const QList<Case> cases = {
        {"a, b\n", {"a", "b"}},
        {"\"x, y\"\n", {"x, y"}},
        {"first\n\nthird\n", {"first", "", "third"}},
        {"  indented ,  \"quoted\" tail , last\r\n", {"indented", "quoted", "last"}},
        {"no line end", {"no line end"}},
        {"a,\n", {"a", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(shell::readNotesFields(c.text), c.fields) << c.text.toStdString();
}

TEST_F(NotesTest, NotesAreListedOneRowPerField) {
    // Four lines give five rows: the unquoted comma splits the first line in two, the quoted one
    // doesn't split, and the blank line stays as an empty row.
    writeNotes("Yeni rapor: İcmal, aylık\n\"Kurlar, artık otomatik\"\n\nSon satır\n");
    auto* w = static_cast<YENILIKLER*>(ui::forms().load("YENILIKLER"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(rows(w), QStringList({"Yeni rapor: İcmal", "aylık", "Kurlar, artık otomatik", "", "Son satır"}));
    EXPECT_EQ(w->ChSilme->value(), 1);
    EXPECT_EQ(w->caption(), "Güncelleştirme Bilgisi");
}

TEST_F(NotesTest, WithoutTheFileNothingIsShownAndNothingSaid) {
    EXPECT_EQ(ui::forms().load("YENILIKLER"), nullptr);
    EXPECT_EQ(ui::forms().find<YENILIKLER>(), nullptr);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(NotesTest, TheBoxDecidesWhetherTheFileStays) {
    writeNotes("not\n");
    ui::forms().load("YENILIKLER");
    ui::forms().unload<YENILIKLER>();
    EXPECT_TRUE(QFile::exists(notesPath())) << "ticked as it opens: kept for the next login";

    auto* w = static_cast<YENILIKLER*>(ui::forms().load("YENILIKLER"));
    ASSERT_NE(w, nullptr);
    // Unticking the box makes the unload delete the file, so the next load has nothing to show and
    // returns nullptr.
    w->ChSilme->setValue(0);
    QDir::setCurrent(scratch.path());   // the file is the program folder's, whatever folder is current
    w->unload();
    EXPECT_FALSE(QFile::exists(notesPath()));
    EXPECT_EQ(ui::forms().load("YENILIKLER"), nullptr);
}

using AboutTest = ShellTest;

TEST_F(AboutTest, ShowsTheVersionAndAnyKeyClosesIt) {
    frame->abt->trigger();
    keys::settle();
    About* w = ui::forms().find<About>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->LblVer->text(), "Versiyon Bilgisi : 1.0.0.7");
    EXPECT_EQ(w->StyleButon1->text(), "Çıkış");
    keys::show(frame.get());
    // The key goes to the focused control, so this checks that a letter typed on the button closes
    // the window too.
    keys::focus(w->StyleButon1);
    keys::press(Qt::Key_A);
    keys::settle();
    EXPECT_EQ(ui::forms().find<About>(), nullptr);

    // An empty version must leave the label's prefix standing alone. The second round closes the
    // window by a click instead of a key.
    core::session().ProgramVersion.clear();
    frame->abt->trigger();
    w = ui::forms().find<About>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->LblVer->text(), "Versiyon Bilgisi : ");
    keys::click(w->StyleButon1);
    keys::settle();
    EXPECT_EQ(ui::forms().find<About>(), nullptr);
}
