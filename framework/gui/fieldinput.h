#pragma once
// What a line editor takes for the field it edits, and why a text it holds is no value of that
// field: the data-aware text editors and the grids' cell editors read typing the same way.
//
//   FitLineEditToField(edit, field);            // numbers only as numbers, text within its bytes
//   if (const QString why = LineEditRefusal(edit); !why.isEmpty()) ...
//   if (const QString why = EditorRefusal(editor); !why.isEmpty()) ...   // any kind of editor

#include "platform/text/typedinput.h"

#include <QPointer>
#include <QString>

#include <optional>

class QLineEdit;
class QWidget;

namespace casedesk {

namespace data {
class Field;
}

// The numbers a numeric field holds (nullopt for a field of another type).
std::optional<text::NumberForm> NumberFormOf(const data::Field* field);

// What a line editor lets be typed for its field: no more CP950 bytes than a narrow text field
// holds (a paste cut to what fits, taken back by Ctrl+Z as any paste; a typed key that does not
// fit refused); only what can become a number of a numeric field.
void FitLineEditToField(QLineEdit* edit, const data::Field* field);

// Lets a line editor take only what can become a date (and time) of the form.
void FitLineEditToDates(QLineEdit* edit, const text::DateTimeForm& form);

// Why the line editor's text is no number or date of its validator's form, in the user's words;
// empty when it is one, when it is empty, or when the editor takes any text.
QString LineEditRefusal(const QLineEdit* edit);

// Why the text an editor of any kind shows is no value of it (a line editor bound to a number or
// a date, a date or time editor, a number editor), in the user's words; empty when it is one,
// when it is empty, or when the editor takes any text.
QString EditorRefusal(const QWidget* editor);

// What the editor typed into holds goes into its field (editor: the data-aware editor it is or
// belongs to, if any); a typed text that is no value of it (half a date, a time or a number)
// raises why instead, never written as something else.
void SettleTypedText(const QWidget* typedInto, QWidget* editor);

// The focused editor inside `within` settled as a click elsewhere in it settles it: what it
// holds goes into its field (a text that is no value raises why, the focus kept in it), then the
// focus goes to `within` (a grid's cell editor gives its cell the value, a data-aware editor
// shows its field's text). The editor left; null when the focus was not inside `within`.
QPointer<QWidget> SettleFocusedEditor(QWidget* within);

}  // namespace casedesk
