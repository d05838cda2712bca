#include "ebook/widgets/editorsettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace casedesk::ebook {

void TextEditSetting::ApplyTo(QLineEdit* edit) const
{
    edit->setAlignment(alignment);
}

void LabelSetting::ApplyTo(QLabel* label) const
{
    label->setWordWrap(wordWrap);
    label->setAlignment(alignment);
}

void CheckBoxSetting::ApplyTo(QCheckBox* box) const
{
    box->setTristate(false);
}

const TextEditSetting& erBookText()
{
    static const TextEditSetting setting;
    return setting;
}

const LabelSetting& erBookLabel()
{
    static const LabelSetting setting;
    return setting;
}

const CheckBoxSetting& erBookCheckBox()
{
    static const CheckBoxSetting setting;
    return setting;
}

}  // namespace casedesk::ebook
