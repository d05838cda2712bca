#pragma once
// Small steps the dataset classes of the shell's data modules take on a field after defining it.

#include "platform/data/field.h"

namespace casedesk::shelldata {

// Provider flags in update, in where and in key.
inline data::Field* Key(data::Field* f)
{
    f->setProviderFlags(data::kKeyProviderFlags);
    return f;
}

// No provider flags: the field is never sent back.
inline data::Field* NotSent(data::Field* f)
{
    f->setProviderFlags({});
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

}  // namespace casedesk::shelldata
