#pragma once
// Captions and messages of the plan-review and site-inspection windows are written in the source
// as UTF-8 literals; Text turns one into the QString the widgets take.

#include <QString>

namespace casedesk::camrm {

inline QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace casedesk::camrm
