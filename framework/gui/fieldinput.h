#pragma once
// What a line editor takes for the field it edits, and why a text it holds is no value of that
// field: the data-aware text editors and the grids' cell editors read typing the same way.
//
//   FitLineEditToField(edit, field);            // numbers only as numbers, text within its bytes
//   if (const QString why = LineEditRefusal(edit); !why.isEmpty()) ...
//   if (const QString why = EditorRefusal(editor); !why.isEmpty()) ...   // any kind of editor

#include "platform/text/typedinput.h"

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
// holds; only what can become a number of a numeric field.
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

}  // namespace casedesk
