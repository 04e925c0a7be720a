#pragma once
// Message boxes of the windows, with Turkish buttons and the application's title
// when the message carries no caption of its own. Tests answer them through a
// MessageScript, at once or, for a test that types as a person does, by the keys
// that meet the real box.
#include <QList>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QFont;
class QMessageBox;
class QWidget;

namespace ui {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { Ok, Cancel, Yes, No, Retry };

// Shows the message modally and returns the button pressed. Closing the box
// with its close button or Escape answers Cancel, or No where there is no Cancel.
// A question's default button (the one an Enter or a space typed on presses,
// the focus standing on it) is that same answer, which does nothing: every
// question of the program asks before it makes, deletes or drops something,
// and only a deliberate choice of "Evet" ("Tamam") does it. A notice's default
// is its one button.
Answer msgBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
              const QString& caption = {});

// The answer the default button of a box with these buttons gives.
Answer defaultAnswer(Buttons buttons);

// The box msgBox shows, not yet shown: wide enough for its title bar to show the
// title whole (the application title is long, the messages often short).
std::unique_ptr<QMessageBox> messageBox(const QString& text, Buttons buttons, Icon icon, const QString& title,
                                        QWidget* parent = nullptr);
// The width a window's title bar needs for a title: the title in a bold font
// and room for the icon and the buttons around it.
int titleBarWidth(const QString& title, const QFont& font);

// Records every message shown while it lives and answers from a queue. Scripts
// nest: the innermost one answers. A message with no answer queued and no
// default fails the test through failureHook (by default: print and abort), and
// so does a queued answer that no message used by the end of the script.
class MessageScript {
public:
    struct Message {
        QString text;
        QString caption;  // the caption shown (the application title when none was given)
        Buttons buttons;
        Icon icon;
        Answer answer = Answer::Ok;  // the button that closed it
        Answer byDefault = Answer::Ok;  // the answer its default button gives
    };

    MessageScript();
    ~MessageScript();
    MessageScript(const MessageScript&) = delete;
    MessageScript& operator=(const MessageScript&) = delete;

    // Queues the answer to the next message; returns *this to chain.
    MessageScript& answer(Answer a);
    // The answer when the queue is empty (e.g. Ok for a run of notices).
    MessageScript& byDefault(Answer a);
    // With the queue empty, every question is answered Yes and every notice Ok
    // (Cancel where the message offers only Retry or Cancel).
    MessageScript& agreeToAll();
    // Shows each message as the real box, modal, with the focus on its first
    // button, for the keys a typing test sends to answer (Space or Enter press
    // the button; other keys do nothing, as on the desktop). Queued answers are
    // not used then. A box shown while no such test types (typistActive) would
    // wait for ever: it fails the test and answers as its close button does.
    MessageScript& showBoxes(bool on = true);
    // Set by the typing helper of the tests while it sends keys.
    static void setTypistActive(bool active);
    // Runs fn when the next message is answered, while it is still "open"
    // (as if the user did something before pressing the button).
    MessageScript& onNext(std::function<void(const Message&)> fn);

    const QList<Message>& messages() const { return messages_; }
    QStringList texts() const;
    int count() const { return int(messages_.size()); }
    // Clears what was recorded (the queue stays).
    void clear() { messages_.clear(); }

    // Where test failures go (a test fixture plugs in ADD_FAILURE).
    static void setFailureHook(std::function<void(const QString&)> hook);

private:
    friend Answer msgBox(const QString&, Buttons, Icon, const QString&);
    Answer take(const Message& m);
    QList<Message> messages_;
    bool live_ = false;
    std::deque<Answer> queue_;
    std::optional<Answer> default_;
    bool agree_ = false;
    std::deque<std::function<void(const Message&)>> actions_;
    MessageScript* outer_ = nullptr;
};

// The open-file dialog: the chosen file's path, or "" when cancelled.
// `filter` is "Description|*.bmp;*.jpg" as the windows give it.
QString openFileDialog(const QString& title, const QString& filter, const QString& folder = {});

// Answers file dialogs in tests (nested like MessageScript; an unanswered
// dialog fails the test through the same hook).
class FileDialogScript {
public:
    struct Request {
        QString title;
        QString filter;
    };
    FileDialogScript();
    ~FileDialogScript();
    FileDialogScript(const FileDialogScript&) = delete;
    FileDialogScript& operator=(const FileDialogScript&) = delete;
    // Queues the path chosen by the next dialog ("" cancels it).
    FileDialogScript& choose(const QString& path);
    // With the queue empty, every dialog is cancelled instead of failing the test.
    FileDialogScript& cancelAll() {
        cancelAll_ = true;
        return *this;
    }
    const QList<Request>& requests() const { return requests_; }

private:
    friend QString openFileDialog(const QString&, const QString&, const QString&);
    QList<Request> requests_;
    std::deque<QString> queue_;
    bool cancelAll_ = false;
    FileDialogScript* outer_ = nullptr;
};

}  // namespace ui
