#pragma once
// The fixed choices of the main window's shared drop-down lists that the case frames show their
// fields through (erUseType, erManKind): the text chosen is what the field stores.

#include <QStringList>

namespace casedesk {

// A building's category (the case field USETYPE, "建築類別").
const QStringList& UseTypeChoices();
// A party's kind (the party field KIND).
const QStringList& ManKindChoices();

}  // namespace casedesk
