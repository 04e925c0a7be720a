// Qt's own texts in Turkish: a text box's context menu and a dialog's standard buttons.
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

#include "platform/forms/application.h"

namespace {

QStringList contextMenuTexts() {
    QLineEdit edit;
    edit.setText(QStringLiteral("abc"));
    // The caller owns the menu Qt creates here; declared after the line edit, it is destroyed
    // before it.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    // Reduces each action to its bare label: "&Undo\tCtrl+Z" loses the mnemonic mark and
    // everything from the tab on, leaving "Undo".
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) texts << a->text().remove(u'&').section(u'\t', 0, 0);
    return texts;
}

QString cancelText() {
    // A new box on each call, so the button takes its text from the translations installed at that
    // moment.
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    return box.button(QDialogButtonBox::Cancel)->text().remove(u'&');
}

}  // namespace

TEST(QtTranslations, QtsOwnTextsAreTurkishOnceInstalledAndEnglishWithout) {
    ASSERT_TRUE(ui::installQtTranslations()) << "Qt's Turkish translations are not installed";
    // Both Turkish readings must be taken before the removal below; the cancelText() call at the
    // end reads the English.
    const QStringList turkish = contextMenuTexts();
    const QString turkishCancel = cancelText();
    ui::removeQtTranslations();
    const QStringList english = contextMenuTexts();

    EXPECT_TRUE(english.contains(QStringLiteral("Undo"))) << english.join(u',').toStdString();
    EXPECT_FALSE(turkish.contains(QStringLiteral("Undo"))) << turkish.join(u',').toStdString();
    EXPECT_TRUE(turkish.contains(QStringLiteral("Geri al"))) << turkish.join(u',').toStdString();
    EXPECT_EQ(turkishCancel, QStringLiteral("İptal"));
    EXPECT_EQ(cancelText(), QStringLiteral("Cancel"));
}
