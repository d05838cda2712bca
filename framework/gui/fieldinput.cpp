#include "framework/gui/fieldinput.h"

#include "platform/data/clientdataset.h"
#include "platform/data/field.h"
#include "platform/text/cp950.h"
#include "platform/ui/editors.h"
#include "platform/ui/editorsupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QValidator>

#include <algorithm>
#include <cmath>

namespace casedesk {

namespace {

// Narrow text fields count CP950 bytes: an editor takes no more than the field holds.
//
// What the user inserts (a paste by the keys, the menu or the mouse, a drop, an input method's
// text) is cut to what still fits, as an edit box with a length limit keeps the head of a paste:
// the text after the caret stays, and of the inserted run as much as the room left, never half a
// double-byte character. An insertion of which nothing fits, a typed key among them, is refused
// whole: the text stays as it was.
//
// A paste by the keys (Ctrl+V, Shift+Insert) or the editor's menu that does not fit is cut before
// it goes in: the editor inserts the cut text as its own paste does, one step of its undo history
// apart from the typing before and after it, so that Ctrl+Z takes it back. Any other insertion (a
// drop, the middle button's paste, an input method's text) is cut as the editor validates its new
// text; the editor then takes the cut text as a text set anew, as edited by the user, and its undo
// history starts again from it.
//
// A text the program sets (the editor showing its field) is never cut. The editor's undo history
// tells the two apart: setText clears it, while the user's insertion is recorded in it by the time
// the new text is validated. Which run the user inserted, the text before the change tells: what
// the change kept of it before the caret and after it.
class AnsiBytesValidator : public QValidator {
public:
    AnsiBytesValidator(int maxBytes, QLineEdit* edit)
        : QValidator(edit), m_edit(edit), m_maxBytes(maxBytes), m_before(edit->text())
    {
        // Read from the editor, not the signal's text: a slot of textEdited may have set another
        // one meanwhile (an upper-case editor), announced before this.
        connect(edit, &QLineEdit::textChanged, this, [this] { m_before = m_edit->text(); });
        edit->installEventFilter(this);
    }
    void setMaxBytes(int maxBytes) { m_maxBytes = maxBytes; }
    State validate(QString& input, int& pos) const override
    {
        if (m_maxBytes <= 0 || text::ansiLength(input) <= m_maxBytes)
            return Acceptable;
        if (!m_edit->isUndoAvailable())
            return Invalid;  // set by the program: kept whole, as too long
        const std::optional<qsizetype> start = insertionStart(input, pos);
        if (!start)
            return Invalid;
        const QString head = input.left(*start);
        const QString tail = input.mid(pos);
        const int room = m_maxBytes - text::ansiLength(head) - text::ansiLength(tail);
        const QString kept = text::leftAnsi(QStringView(input).mid(*start, pos - *start), room);
        if (kept.isEmpty())
            return Invalid;
        input = head + kept + tail;
        pos = static_cast<int>(head.size() + kept.size());
        return Acceptable;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only a key or the menu, and only while the editor takes its text through this validator
        // (one taken away stays its child). Other events are not looked at: some come while the
        // editor is being destroyed and no longer a line edit (its focus given up).
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ContextMenu)
            return false;
        if (watched != m_edit || m_edit->validator() != this || m_edit->isReadOnly())
            return false;
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!key->matches(QKeySequence::Paste))
                return false;
            // Ctrl+Shift+Insert pastes the selection where it is a paste key at all.
            const bool selection =
                key->key() == Qt::Key_Insert && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
            return pasteCut(QGuiApplication::clipboard()->text(selection ? QClipboard::Selection
                                                                         : QClipboard::Clipboard));
        }
        if (event->type() == QEvent::ContextMenu && m_edit->contextMenuPolicy() == Qt::DefaultContextMenu) {
            // The editor's own menu, its paste cut as the keys' is.
            QMenu* menu = m_edit->createStandardContextMenu();
            const QString paste = QLineEdit::tr("&Paste");
            for (QAction* action : menu->actions())
                if (action->text().startsWith(paste)) {
                    QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
                    connect(action, &QAction::triggered, this, [this] {
                        const QString pasted = QGuiApplication::clipboard()->text();
                        if (!pasteCut(pasted))
                            m_edit->paste();
                    });
                }
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        return false;
    }

private:
    // A paste that does not fit, inserted cut to the room left beside the text it keeps (none:
    // refused, the editor as it was). False for a paste that fits, left to the editor.
    bool pasteCut(const QString& pasted)
    {
        if (m_maxBytes <= 0 || pasted.isEmpty())
            return false;
        const QString text = m_edit->text();
        const int start = m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
        const int end = m_edit->hasSelectedText() ? m_edit->selectionEnd() : start;
        const int room = m_maxBytes - text::ansiLength(QStringView(text).left(start)) -
                         text::ansiLength(QStringView(text).mid(end));
        if (text::ansiLength(pasted) <= room)
            return false;
        const QString kept = text::leftAnsi(pasted, room);
        if (kept.isEmpty())
            return true;
        // The editor's paste is a step of its own in the undo history: a move of the caret ends
        // the step before (replacing a selection does so itself) and the step the paste makes.
        if (!m_edit->hasSelectedText())
            endUndoStep();
        m_edit->insert(kept);
        endUndoStep();
        return true;
    }
    void endUndoStep()
    {
        const int at = m_edit->cursorPosition();
        m_edit->setCursorPosition(at > 0 ? at - 1 : at + 1);
        m_edit->setCursorPosition(at);
    }

    // Where the run inserted before the caret begins, when the change put it into the text before
    // (a selection it replaced gone): the text after the caret is the end of the text before, and
    // the run starts where the two first differ. Nothing when the change inserted nothing.
    std::optional<qsizetype> insertionStart(const QString& input, int pos) const
    {
        const QStringView before(m_before);
        const QStringView tail = QStringView(input).mid(pos);
        if (!before.endsWith(tail))
            return std::nullopt;
        const qsizetype limit = std::min<qsizetype>(pos, before.size() - tail.size());
        qsizetype start = 0;
        while (start < limit && input[start] == before[start])
            ++start;
        if (start == pos)
            return std::nullopt;
        return start;
    }

    QLineEdit* m_edit;
    int m_maxBytes;
    QString m_before;  // the editor's text before the change being validated
};

}  // namespace

// Whole numbers of an integer field, decimals of a float field, a BCD field's digits and
// decimals; the field's own least and greatest when it has them.
std::optional<text::NumberForm> NumberFormOf(const data::Field* field)
{
    if (!field)
        return std::nullopt;
    text::NumberForm form;
    switch (field->DataType()) {
        case data::FieldType::Integer:
            form = text::wholeNumbers();
            break;
        case data::FieldType::Float:
            form = text::decimalNumbers();
            break;
        case data::FieldType::Bcd: {
            const int decimals = std::max(0, field->Size());
            const int digits = field->Precision() > 0 ? field->Precision() : 15;
            const double largest = std::pow(10.0, std::max(0, digits - decimals)) - std::pow(10.0, -decimals);
            form = text::NumberForm{decimals, -largest, largest};
            break;
        }
        default:
            return std::nullopt;
    }
    if (field->MinValue() != 0 || field->MaxValue() != 0) {
        form.minimum = field->MinValue();
        form.maximum = field->MaxValue();
    }
    return form;
}

void FitLineEditToField(QLineEdit* edit, const data::Field* field)
{
    const QValidator* current = edit->validator();
    if (const std::optional<text::NumberForm> form = NumberFormOf(field)) {
        if (auto* numbers = dynamic_cast<ui::NumberValidator*>(const_cast<QValidator*>(current)))
            numbers->setForm(*form);
        else
            edit->setValidator(new ui::NumberValidator(*form, edit));
        return;
    }
    const int bytes = field && field->DataType() == data::FieldType::String ? field->Size() : 0;
    auto* validator = dynamic_cast<AnsiBytesValidator*>(const_cast<QValidator*>(current));
    if (bytes <= 0) {
        if (current)
            edit->setValidator(nullptr);
        return;
    }
    if (!validator) {
        validator = new AnsiBytesValidator(bytes, edit);
        edit->setValidator(validator);
    }
    validator->setMaxBytes(bytes);
}

void FitLineEditToDates(QLineEdit* edit, const text::DateTimeForm& form)
{
    if (auto* dates = dynamic_cast<ui::DateTimeValidator*>(const_cast<QValidator*>(edit->validator())))
        dates->setForm(form);
    else
        edit->setValidator(new ui::DateTimeValidator(form, edit));
}

QString LineEditRefusal(const QLineEdit* edit)
{
    const QValidator* validator = edit->validator();
    if (const auto* numbers = dynamic_cast<const ui::NumberValidator*>(validator)) {
        if (text::readTypedNumber(edit->text(), numbers->form()).state == text::TypedState::Partial)
            return text::numberRefusal(edit->text(), numbers->form());
    } else if (const auto* dates = dynamic_cast<const ui::DateTimeValidator*>(validator)) {
        if (text::readTypedDateTime(edit->text(), dates->form()).state == text::TypedState::Partial)
            return text::dateTimeRefusal(edit->text(), dates->form());
    }
    return QString();
}

QString EditorRefusal(const QWidget* editor)
{
    if (const auto* numbers = qobject_cast<const ui::SpinEdit*>(editor))
        return numbers->refusal();
    if (const auto* line = qobject_cast<const QLineEdit*>(editor))
        return LineEditRefusal(line);
    return QString();
}

void SettleTypedText(const QWidget* typedInto, QWidget* editor)
{
    if (const QString refused = EditorRefusal(typedInto); !refused.isEmpty())
        throw std::runtime_error(refused.toStdString());
    if (auto* poster = dynamic_cast<ui::EditValuePoster*>(editor); poster && poster->editModified())
        poster->postEditValue();
}

QPointer<QWidget> SettleFocusedEditor(QWidget* within)
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused || focused == within || !within->isAncestorOf(focused))
        return nullptr;
    // The editor, or a control of its own kind (a grid's cell editor).
    QWidget* editor = ui::editorOf(focused, within);
    QWidget* typedInto = editor ? editor : focused;
    try {
        SettleTypedText(typedInto, editor);
    } catch (...) {
        typedInto->setFocus(Qt::OtherFocusReason);  // to be put right there
        throw;
    }
    QPointer<QWidget> left(typedInto);
    within->setFocus(Qt::MouseFocusReason);
    return left;
}

}  // namespace casedesk
