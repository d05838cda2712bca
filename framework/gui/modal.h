#pragma once
// Every modal window of the program opens through here: the program's dialogs, message and
// question boxes, and the file and folder choosers. The program asks and gets its answer; a test
// scripts the answers beforehand (ModalAnswers), so whole flows run without a user:
//
//   ModalScript script;                              // unscripted modal windows now fail the test
//   ModalAnswers::setNextAnswer(mrCancel);           // the next dialog closes with cancel at once
//   ModalAnswers::setNextAnswer([](QDialog& d) {     // or is acted on while it shows
//       QTest::keyClick(d.focusWidget(), Qt::Key_Escape);
//   });
//   ModalAnswers::setNextFileName("/tmp/x.pdf");     // the next file chooser answers this
//
// The answers are taken in order, one per modal window.

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace casedesk {

// How a modal window closed (the program's dialogs close with these).
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
    mrClose = 11,
};

// Shows the dialog modally and gives its result.
int ExecModal(QDialog& dialog);

// File and folder choosers; an empty text when cancelled. filter as "說明 (*.exp)" lines.
// Each starts where ChooserStartFolder() says, unless it is given a path of its own:
//   empty                      the start folder;
//   a name (a relative path)   proposed in the start folder;
//   an absolute path           what the window already holds: its folder, its name proposed.
// The folder of what the user chooses is where every later chooser of the run starts.
QString ChooseOpenFileName(QWidget* parent, const QString& caption, const QString& startPath,
                           const QString& filter);
QStringList ChooseOpenFileNames(QWidget* parent, const QString& caption, const QString& startPath,
                                const QString& filter);
// nativeOverwriteQuestion false: the caller asks itself (through the seam) before overwriting.
QString ChooseSaveFileName(QWidget* parent, const QString& caption, const QString& proposedPath,
                           const QString& filter, const QString& defaultSuffix,
                           bool nativeOverwriteQuestion = true);
QString ChooseFolder(QWidget* parent, const QString& caption, const QString& startPath);

// The folder the next chooser starts in: the last one chosen in a chooser of this run while it
// still exists, else the user's documents folder, else the home folder.
QString ChooserStartFolder();

class ModalAnswers {
public:
    using Actor = std::function<void(QDialog&)>;

    // The next modal window closes with this result without showing (a message box takes a
    // QMessageBox::StandardButton, a chooser takes mrCancel as "cancelled").
    static void setNextAnswer(int result);
    // The next dialog or message box shows and the actor works on it; the actor must close it.
    static void setNextAnswer(Actor actor);
    // The next file or folder chooser answers this name (empty: cancelled); several names for
    // a chooser of several files are joined by "\n".
    static void setNextFileName(const QString& name);

    static int pending();
    static void clear();

    // What was asked, in order: the kind ("dialog", "message", "open", "save", "folder"), the
    // window's title and its text (a message box's text, a dialog's message property, a
    // chooser's proposed file name); of a chooser also the folder it starts in and its filter.
    struct Asked {
        QString kind;
        QString title;
        QString text;
        QString folder;
        QString filter;
    };
    static QList<Asked> asked();
    static void clearAsked();

    // Modal windows that found no answer while scripted, answers of the wrong kind, and actors
    // that left their dialog open.
    static QStringList failures();

    // While scripted, a modal window without an answer fails (and closes as cancelled) instead
    // of waiting for a user.
    static void setScripted(bool scripted);
    static bool scripted();
};

// Scripted answers for the lifetime of the object; clears answers, record, failures and the
// chosen folder at both ends.
class ModalScript {
public:
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;
};

// The property a dialog sets to tell the record what it asks (its message text).
inline constexpr const char* kModalMessageProperty = "casedeskModalMessage";

}  // namespace casedesk
