/*
 * Shows modal message boxes and the open-file dialog, or lets a test script stand in for them.
 * msgBox hands a message to the innermost MessageScript, which answers from its queue, its
 * agree-to-all rule or its default; otherwise it builds a real box and waits for a button.
 * openFileDialog turns to a FileDialogScript in the same way. Live scripts form two stacks, topped
 * by currentScript and currentFileScript, so scripts of a kind must end in the reverse order of
 * their construction. Both kinds report failures through one shared hook.
 */
#include "platform/forms/msgbox.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>

#include "platform/forms/basics.h"

namespace ui {

namespace {

// Null while no script lives, and msgBox then goes on to a real box.
MessageScript* currentScript = nullptr;
// Lets msgBox open a real box where it would otherwise fail: under a showBoxes script or on the
// offscreen platform.
bool typistActive = false;
// The answer a button of a message box gives.
constexpr const char* kAnswerProperty = "dravonikAnswer";

// A function-local static, so the hook exists at its first use whatever the order of static
// initialisation. The starting hook aborts; with one that returns, the callers go on to their
// fallback answers.
std::function<void(const QString&)>& failureHook() {
    static std::function<void(const QString&)> hook = [](const QString& what) {
        std::fprintf(stderr, "message script: %s\n", what.toUtf8().constData());
        std::abort();
    };
    return hook;
}

QString buttonsName(Buttons b) {
    switch (b) {
    case Buttons::Ok: return QStringLiteral("Ok");
    case Buttons::OkCancel: return QStringLiteral("OkCancel");
    case Buttons::YesNo: return QStringLiteral("YesNo");
    case Buttons::YesNoCancel: return QStringLiteral("YesNoCancel");
    case Buttons::RetryCancel: return QStringLiteral("RetryCancel");
    }
    return {};
}

// messageBox adds the buttons in this order, and take accepts a scripted answer only if it is in
// this list.
QList<Answer> answersOf(Buttons b) {
    switch (b) {
    case Buttons::Ok: return {Answer::Ok};
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    }
    return {Answer::Ok};
}

QString answerText(Answer a) {
    switch (a) {
    case Answer::Ok: return QStringLiteral("Tamam");
    case Answer::Cancel: return QStringLiteral("İptal");
    case Answer::Yes: return QStringLiteral("Evet");
    case Answer::No: return QStringLiteral("Hayır");
    case Answer::Retry: return QStringLiteral("Yeniden Dene");
    }
    return {};
}

// The roles also let QMessageBox find its escape button: a sole button of RejectRole, else a sole
// one of NoRole, so Escape closes a YesNo box as No.
QMessageBox::ButtonRole roleOf(Answer a) {
    switch (a) {
    case Answer::Ok: return QMessageBox::AcceptRole;
    case Answer::Yes: return QMessageBox::YesRole;
    case Answer::No: return QMessageBox::NoRole;
    case Answer::Retry: return QMessageBox::AcceptRole;
    case Answer::Cancel: return QMessageBox::RejectRole;
    }
    return QMessageBox::AcceptRole;
}

// What closing the box without a button means.
Answer escapeAnswer(Buttons b) {
    const auto answers = answersOf(b);
    // Cancel is looked for first: YesNoCancel gives Cancel, YesNo gives No, and Ok alone falls
    // through to Ok.
    if (answers.contains(Answer::Cancel)) return Answer::Cancel;
    if (answers.contains(Answer::No)) return Answer::No;
    return Answer::Ok;
}

QMessageBox::Icon qtIcon(Icon i) {
    switch (i) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

Answer defaultAnswer(Buttons buttons) { return escapeAnswer(buttons); }

MessageScript::MessageScript() : outer_(currentScript) { currentScript = this; }

MessageScript::~MessageScript() {
    // The outer script is current again before the hook runs, so a message the hook raises would
    // meet that one.
    currentScript = outer_;
    if (!queue_.empty())
        failureHook()(QStringLiteral("%1 queued answer(s) never used; messages shown: [%2]")
                          .arg(queue_.size())
                          .arg(texts().join(QStringLiteral(" | "))));
}

MessageScript& MessageScript::answer(Answer a) {
    queue_.push_back(a);
    return *this;
}

MessageScript& MessageScript::byDefault(Answer a) {
    default_ = a;
    return *this;
}

MessageScript& MessageScript::showBoxes(bool on) {
    live_ = on;
    return *this;
}

void MessageScript::setTypistActive(bool active) { typistActive = active; }

MessageScript& MessageScript::agreeToAll() {
    agree_ = true;
    return *this;
}

MessageScript& MessageScript::onNext(std::function<void(const Message&)> fn) {
    // Each call serves one message, in order. Only take runs these actions; boxes shown for real
    // leave them queued.
    actions_.push_back(std::move(fn));
    return *this;
}

QStringList MessageScript::texts() const {
    QStringList out;
    for (const auto& m : messages_) out << m.text;
    return out;
}

void MessageScript::setFailureHook(std::function<void(const QString&)> hook) {
    // An empty function is ignored, so the hook can be called without a check.
    if (hook) failureHook() = std::move(hook);
}

// Answers without a box. The queue comes first, then the agree-to-all rule, then default_, so
// agreeToAll overrides byDefault.
Answer MessageScript::take(const Message& m) {
    messages_.push_back(m);
    if (!actions_.empty()) {
        // Taken off the queue before it runs, so a message that fn raises gets the next action and
        // not this one again.
        auto fn = std::move(actions_.front());
        actions_.pop_front();
        if (fn) fn(m);
    }
    std::optional<Answer> a;
    // Read after the action has run, so a message raised by the action takes the front answer
    // before this one does.
    if (!queue_.empty()) {
        a = queue_.front();
        queue_.pop_front();
    } else if (agree_) {
        const QList<Answer> offered = answersOf(m.buttons);
        // OkCancel gets Ok and YesNoCancel gets Yes; RetryCancel offers neither and gets Cancel.
        a = offered.contains(Answer::Yes) ? Answer::Yes : offered.contains(Answer::Ok) ? Answer::Ok : Answer::Cancel;
    } else {
        a = default_;
    }
    // Empty only when nothing was queued, agree_ is off and byDefault was not called.
    if (!a) {
        failureHook()(QStringLiteral("unanswered message \"%1\" (%2)").arg(m.text, buttonsName(m.buttons)));
        return escapeAnswer(m.buttons);
    }
    // A queued Yes meeting an OkCancel box fails here, and if the hook returns the caller gets
    // Cancel. The queued answer is used up all the same.
    if (!answersOf(m.buttons).contains(*a)) {
        failureHook()(QStringLiteral("message \"%1\" (%2) has no button for the scripted answer")
                          .arg(m.text, buttonsName(m.buttons)));
        return escapeAnswer(m.buttons);
    }
    messages_.back().answer = *a;
    return *a;
}

Answer msgBox(const QString& text, Buttons buttons, Icon icon, const QString& caption) {
    const QString title = caption.isEmpty() ? applicationTitle() : caption;
    MessageScript::Message m{text, title, buttons, icon};
    m.byDefault = defaultAnswer(buttons);
    MessageScript* script = currentScript;
    if (script && !script->live_) return script->take(m);
    // Without a script (or, showing boxes, without keys coming) on the offscreen
    // platform nobody could answer: fail, never block.
    if ((script || QGuiApplication::platformName() == QLatin1String("offscreen")) && !typistActive) {
        failureHook()(QStringLiteral("message box without %1: \"%2\"")
                          .arg(script ? QStringLiteral("keys to answer it") : QStringLiteral("a script"), text));
        // Reached only if the hook returns; the message is still recorded, so texts() shows it.
        m.answer = escapeAnswer(buttons);
        if (script) script->messages_.push_back(m);
        return m.answer;
    }

    // Recorded as it opens, so boxes raised while it is up come after it.
    const qsizetype recorded = script ? script->messages_.size() : -1;
    if (script) script->messages_.push_back(m);
    const std::unique_ptr<QMessageBox> box = messageBox(text, buttons, icon, title, QApplication::activeWindow());
    // exec runs its own event loop, so other events are handled, and further messages may be
    // raised, until the box closes.
    box->exec();
    // Stands when the box closed with no clicked button that carries an answer.
    Answer answer = escapeAnswer(buttons);
    if (QAbstractButton* b = box->clickedButton(); b && b->property(kAnswerProperty).isValid())
        answer = Answer(b->property(kAnswerProperty).toInt());
    // Events handled during exec may have ended the script or cleared its list. One that is no
    // longer current is not touched, and the index is checked against the present size.
    if (script && script == currentScript && recorded < script->messages_.size())
        script->messages_[recorded].answer = answer;
    return answer;
}

int titleBarWidth(const QString& title, const QFont& font) {
    QFont bold = font;
    bold.setBold(true);
    // The icon at the left, the close (and the window manager's other) buttons at the right.
    constexpr int kTitleBarRoom = 140;
    // A title 300 pixels wide in bold gives 300 + 140 = 440.
    return QFontMetrics(bold).horizontalAdvance(title) + kTitleBarRoom;
}

std::unique_ptr<QMessageBox> messageBox(const QString& text, Buttons buttons, Icon icon, const QString& title,
                                        QWidget* parent) {
    // Created without standard buttons, so each button added below has the Turkish text and
    // carries its Answer as a property, which msgBox reads back from the clicked button.
    auto box = std::make_unique<QMessageBox>(qtIcon(icon), title, text, QMessageBox::NoButton, parent);
    const Answer byDefault = defaultAnswer(buttons);
    for (Answer a : answersOf(buttons)) {
        QPushButton* b = box->addButton(answerText(a), roleOf(a));
        b->setProperty(kAnswerProperty, int(a));
        if (a == byDefault) box->setDefaultButton(b);
    }
    // QMessageBox sizes itself from its text and buttons and ignores a minimum
    // width; a spacer across its grid is what holds it open.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(titleBarWidth(title, box->font()), 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

// ---- file dialog ----------------------------------------------------------------------

namespace {
// Separate from currentScript: a MessageScript does not answer file dialogs, nor a
// FileDialogScript messages.
FileDialogScript* currentFileScript = nullptr;
}

FileDialogScript::FileDialogScript() : outer_(currentFileScript) { currentFileScript = this; }

FileDialogScript::~FileDialogScript() {
    currentFileScript = outer_;
    // A path left over fails even after cancelAll, which covers only dialogs that find the queue
    // empty.
    if (!queue_.empty()) failureHook()(QStringLiteral("%1 file dialog answer(s) never used").arg(queue_.size()));
}

FileDialogScript& FileDialogScript::choose(const QString& path) {
    queue_.push_back(path);
    return *this;
}

QString openFileDialog(const QString& title, const QString& filter, const QString& folder) {
    if (FileDialogScript* s = currentFileScript) {
        // Recorded before the queue is looked at, so cancelled and unanswered dialogs appear in
        // requests() too.
        s->requests_.append({title, filter});
        if (s->queue_.empty()) {
            if (s->cancelAll_) return {};
            failureHook()(QStringLiteral("unanswered file dialog \"%1\"").arg(title));
            return {};
        }
        const QString path = s->queue_.front();
        s->queue_.pop_front();
        return path;
    }
    // Unlike msgBox, this makes no exception for an active typist.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        failureHook()(QStringLiteral("file dialog without a script: \"%1\"").arg(title));
        return {};
    }
    // "Bitmap Resim Dosyaları | *.bmp" -> "Bitmap Resim Dosyaları (*.bmp)"
    QStringList filters;
    // Descriptions and patterns alternate: "Resim|*.bmp;*.jpg" becomes "Resim (*.bmp *.jpg)", as
    // Qt wants blanks between patterns. A last description without a pattern is left out.
    const QStringList parts = filter.split(u'|');
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), parts[i + 1].trimmed().replace(u';', u' '));
    // Qt separates filters by two semicolons and returns a null string when the user cancels.
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filters.join(QStringLiteral(";;")));
}

}  // namespace ui
