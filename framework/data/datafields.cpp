#include "framework/data/datafields.h"

#include "framework/core/textformat.h"
#include "platform/data/clientdataset.h"
#include "platform/data/field.h"
#include "platform/text/cp950.h"

#include <QStringList>

#include <algorithm>

namespace casedesk {

QString KeyFieldNames(const data::ClientDataSet& dataSet)
{
    QStringList names;
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        const data::Field* f = dataSet.Fields(i);
        if (f->providerFlags().testFlag(data::pfInKey))
            names.append(f->FieldName());
    }
    return names.join(QLatin1Char(';'));
}

QString PaddedDisplayText(const data::Field& field, int extraBytes)
{
    const int width = std::max(field.Size(), field.DisplayWidth()) + extraBytes;
    return text::fromAnsi(PadRightAnsi(field.DisplayText(), width));
}

QString FieldLabelValueText(const data::Field& field)
{
    return field.DisplayLabel() + QLatin1Char(':') + PaddedDisplayText(field, 1);
}

}  // namespace casedesk
