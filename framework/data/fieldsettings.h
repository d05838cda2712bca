#pragma once
// Small steps that finish a field in a dataset class's definition, written where the field is
// defined: Key(DefineString(...)), Hidden(Width(DefineMemo(...), 30)). Each returns the field.

#include "framework/data/servergencds.h"
#include "platform/data/field.h"

#include <QString>

namespace casedesk::fieldsettings {

// The definition steps' arguments by name: DefineString(..., kRequired), DefineTimeStamp(..., kDate).
inline constexpr bool kRequired = true;
inline constexpr TimeStampShow kDateMinute = TimeStampShow::DateHourMinute;
inline constexpr TimeStampShow kDate = TimeStampShow::Date;

// Identifies the row in the server's statements: in update, in where, in key.
inline data::Field* Key(data::Field* f)
{
    f->setProviderFlags(data::kKeyProviderFlags);
    return f;
}

// Joined in by the server for display: never written back.
inline data::Field* NotSent(data::Field* f)
{
    f->setProviderFlags({});
    return f;
}

// Written back, but not used to locate the row.
inline data::Field* UpdateOnly(data::Field* f)
{
    f->setProviderFlags(data::pfInUpdate);
    return f;
}

inline data::Field* Hidden(data::Field* f)
{
    f->setVisible(false);
    return f;
}

inline data::Field* Width(data::Field* f, int width)
{
    f->setDisplayWidth(width);
    return f;
}

// The display format, and the edit format when one is given.
inline data::Field* Formats(data::Field* f, const QString& shown, const QString& edited = QString())
{
    f->setDisplayFormat(shown);
    if (!edited.isEmpty())
        f->setEditFormat(edited);
    return f;
}

}  // namespace casedesk::fieldsettings
