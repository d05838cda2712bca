#include "framework/gui/modal.h"

#include "platform/ui/programlanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <deque>
#include <variant>

namespace casedesk {
namespace {

struct FileNameAnswer {
    QString name;
};
using Answer = std::variant<int, ModalAnswers::Actor, FileNameAnswer>;

struct State {
    std::deque<Answer> answers;
    QList<ModalAnswers::Asked> asked;
    QStringList failures;
    bool scripted = false;
    QString chosenFolder;  // where the last chooser's answer lies
};

State& state()
{
    static State s;
    return s;
}

bool takeAnswer(Answer& out)
{
    auto& answers = state().answers;
    if (answers.empty())
        return false;
    out = std::move(answers.front());
    answers.pop_front();
    return true;
}

void record(const ModalAnswers::Asked& asked)
{
    state().asked.append(asked);
}

QString describe(const QString& kind, const QString& title, const QString& text)
{
    return QStringLiteral("%1 \"%2\" %3").arg(kind, title, text.left(80));
}

// Where a chooser starts: a folder, and a file name proposed in it.
struct ChooserStart {
    QString folder;
    QString fileName;
};

ChooserStart chooserStart(const QString& startPath, bool chooseFolder)
{
    if (startPath.isEmpty())
        return {ChooserStartFolder(), {}};
    const QFileInfo given(QDir::isAbsolutePath(startPath) ? startPath
                                                          : QDir(ChooserStartFolder()).filePath(startPath));
    if (given.isDir())
        return {given.absoluteFilePath(), {}};
    if (chooseFolder)
        return {ChooserStartFolder(), {}};
    if (given.dir().exists())
        return {given.absolutePath(), given.fileName()};
    return {ChooserStartFolder(), given.fileName()};
}

// The user's choice: the next chooser starts where it lies.
void remember(const QString& kind, const QString& chosen)
{
    if (chosen.isEmpty())
        return;
    state().chosenFolder =
        kind == u"folder" ? QFileInfo(chosen).absoluteFilePath() : QFileInfo(chosen).absolutePath();
}

// A chooser's answer: the scripted name, or nothing when unscripted (the caller shows one).
bool scriptedFileName(const QString& kind, const QString& caption, const ChooserStart& start,
                      const QString& filter, QString& name)
{
    record({kind, caption, start.fileName, start.folder, filter});
    Answer answer;
    if (!takeAnswer(answer)) {
        if (state().scripted) {
            state().failures.append(QStringLiteral("no answer for ") + describe(kind, caption, QString()));
            name.clear();
            return true;
        }
        return false;
    }
    if (auto* file = std::get_if<FileNameAnswer>(&answer)) {
        name = file->name;
        remember(kind, name.section(QLatin1Char('\n'), 0, 0));
        return true;
    }
    if (std::holds_alternative<int>(answer)) {
        name.clear();  // a result answers "cancelled"
        return true;
    }
    state().failures.append(QStringLiteral("an actor cannot answer ") + describe(kind, caption, QString()));
    name.clear();
    return true;
}

}  // namespace

int ExecModal(QDialog& dialog)
{
    QString text;
    QString kind = QStringLiteral("dialog");
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        text = box->text();
        kind = QStringLiteral("message");
    } else {
        text = dialog.property(kModalMessageProperty).toString();
    }
    const QString title = dialog.windowTitle();
    record({kind, title, text, {}, {}});

    Answer answer;
    if (!takeAnswer(answer)) {
        if (state().scripted) {
            state().failures.append(QStringLiteral("no answer for ") + describe(kind, title, text));
            dialog.setResult(mrNone);
            return mrNone;
        }
        return dialog.exec();
    }
    if (const int* result = std::get_if<int>(&answer)) {
        dialog.setResult(*result);
        return *result;
    }
    if (auto* actor = std::get_if<ModalAnswers::Actor>(&answer)) {
        QPointer<QDialog> guard(&dialog);
        ModalAnswers::Actor act = std::move(*actor);
        QTimer::singleShot(0, &dialog, [guard, act, kind, title, text] {
            // The actor works on the dialog as the user would: shown and active.
            QElapsedTimer waited;
            waited.start();
            while (guard && !guard->isActiveWindow() && waited.elapsed() < 2000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (!guard)
                return;
            act(*guard);
            if (guard && guard->isVisible()) {
                state().failures.append(QStringLiteral("actor left open ") + describe(kind, title, text));
                guard->done(qobject_cast<QMessageBox*>(guard.data()) ? QMessageBox::Cancel : int(mrCancel));
            }
        });
        return dialog.exec();
    }
    state().failures.append(QStringLiteral("a file name cannot answer ") + describe(kind, title, text));
    dialog.setResult(mrNone);
    return mrNone;
}

QString ChooserStartFolder()
{
    const QString chosen = state().chosenFolder;
    if (!chosen.isEmpty() && QFileInfo(chosen).isDir())
        return chosen;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

namespace {

// Qt's file chooser, in the program's language, as its static helpers show it.
QStringList chooseFiles(QWidget* parent, const QString& caption, const ChooserStart& start,
                        const QString& filter, QFileDialog::FileMode mode)
{
    QFileDialog dialog(parent, caption, start.folder, filter);
    ui::showInProgramLanguage(dialog);
    dialog.setFileMode(mode);
    if (mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    else if (!start.fileName.isEmpty())
        dialog.selectFile(start.fileName);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    remember(mode == QFileDialog::Directory ? QStringLiteral("folder") : QStringLiteral("open"),
             chosen.value(0));
    return chosen;
}

}  // namespace

QString ChooseOpenFileName(QWidget* parent, const QString& caption, const QString& startPath,
                           const QString& filter)
{
    const ChooserStart start = chooserStart(startPath, false);
    QString name;
    if (scriptedFileName(QStringLiteral("open"), caption, start, filter, name))
        return name;
    const QStringList chosen = chooseFiles(parent, caption, start, filter, QFileDialog::ExistingFile);
    return chosen.isEmpty() ? QString() : chosen.front();
}

QStringList ChooseOpenFileNames(QWidget* parent, const QString& caption, const QString& startPath,
                                const QString& filter)
{
    const ChooserStart start = chooserStart(startPath, false);
    QString names;
    if (scriptedFileName(QStringLiteral("open"), caption, start, filter, names))
        return names.isEmpty() ? QStringList() : names.split(QLatin1Char('\n'));
    return chooseFiles(parent, caption, start, filter, QFileDialog::ExistingFiles);
}

QString ChooseSaveFileName(QWidget* parent, const QString& caption, const QString& proposedPath,
                           const QString& filter, const QString& defaultSuffix, bool nativeOverwriteQuestion)
{
    const ChooserStart start = chooserStart(proposedPath, false);
    QString name;
    if (scriptedFileName(QStringLiteral("save"), caption, start, filter, name))
        return name;
    QFileDialog dialog(parent, caption, start.folder, filter);
    ui::showInProgramLanguage(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !nativeOverwriteQuestion);
    if (!start.fileName.isEmpty())
        dialog.selectFile(start.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    name = dialog.selectedFiles().front();
    remember(QStringLiteral("save"), name);
    return name;
}

QString ChooseFolder(QWidget* parent, const QString& caption, const QString& startPath)
{
    const ChooserStart start = chooserStart(startPath, true);
    QString name;
    if (scriptedFileName(QStringLiteral("folder"), caption, start, QString(), name))
        return name;
    const QStringList chosen = chooseFiles(parent, caption, start, QString(), QFileDialog::Directory);
    return chosen.isEmpty() ? QString() : chosen.front();
}

void ModalAnswers::setNextAnswer(int result)
{
    state().answers.emplace_back(result);
}

void ModalAnswers::setNextAnswer(Actor actor)
{
    state().answers.emplace_back(std::move(actor));
}

void ModalAnswers::setNextFileName(const QString& name)
{
    state().answers.emplace_back(FileNameAnswer{name});
}

int ModalAnswers::pending()
{
    return static_cast<int>(state().answers.size());
}

void ModalAnswers::clear()
{
    state().answers.clear();
    state().failures.clear();
}

QList<ModalAnswers::Asked> ModalAnswers::asked()
{
    return state().asked;
}

void ModalAnswers::clearAsked()
{
    state().asked.clear();
}

QStringList ModalAnswers::failures()
{
    return state().failures;
}

void ModalAnswers::setScripted(bool scripted)
{
    state().scripted = scripted;
}

bool ModalAnswers::scripted()
{
    return state().scripted;
}

ModalScript::ModalScript()
{
    ModalAnswers::clear();
    ModalAnswers::clearAsked();
    state().chosenFolder.clear();
    ModalAnswers::setScripted(true);
}

ModalScript::~ModalScript()
{
    ModalAnswers::setScripted(false);
    ModalAnswers::clear();
    ModalAnswers::clearAsked();
    state().chosenFolder.clear();
}

}  // namespace casedesk
