#pragma once
// Children for the tests that kill a save: the test executable started again
// with a gtest filter, the child's role in DRAVONIK_KILLLOOP_ROLE and its
// arguments. A child says words to its parent as "@word" lines on its standard
// output (other output there is passed over) and reads the parent's lines on
// its standard input.
//
// killAtEveryCall runs a child at each file call in turn: the call number goes
// in DRAVONIK_KILLLOOP_AT and the given argument last; the child arms
// filecalls::killAt with that number around the work to be killed and says
// "@done" when the work ended before the call came. After each child the check
// runs (the state as the next start finds it). Returns the number of calls
// killed at; fails the test when a child ends otherwise.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace killloop {

class Child {
public:
    Child(const char* filter, const char* role, const QStringList& arguments = {},
          const QProcessEnvironment& environment = {});
    ~Child();   // a child still running is killed
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Waits until the child has started (-1: however long it takes).
    bool started(int milliseconds = -1);
    // The next word the child says, waiting up to the time for it (-1, the
    // default: until it says one or ends); empty when it ended or stayed silent.
    QByteArray nextWord(int milliseconds = -1);
    // A word the child has said or says within the time, without waiting longer.
    std::optional<QByteArray> wordWithin(int milliseconds);
    // Everything the child wrote on its standard output so far, words and all.
    QByteArray output() const { return output_; }
    void tell(const QByteArray& line);   // one line on its standard input
    void endInput();
    bool running() const;
    bool finished(int milliseconds = -1);  // waits for its end (-1: however long); false when it still runs
    bool crashed() const;                // it ended by a signal (a kill)
    void kill();                         // SIGKILL, waited for

private:
    std::optional<QByteArray> wordRead();
    std::unique_ptr<QProcess> process_;
    QByteArray output_;
};

int killAtEveryCall(const char* filter, const char* role, const QString& argument,
                    const std::function<void(int call)>& check, int maxCalls = 2000);

// In the child: whether this process is the child of `role`, its call number
// and its last argument.
bool isChild(const char* role);
int callNumber();
QString argument();
// Said by the child to its parent.
void say(const char* word);
// Said by the child when its work ended before the call came.
void sayDone();

}  // namespace killloop
