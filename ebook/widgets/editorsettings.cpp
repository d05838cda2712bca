#include "ebook/widgets/editorsettings.h"

#include "ebook/placing.h"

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

const QString& BookStyleSheet()
{
    static const QString sheet =
        QStringLiteral(
            "QLabel[ebookBorder=\"true\"] { border: 1px solid %1; padding-right: %3px; }"
            "QLabel[ebookFill=\"true\"] { background-color: %2; }"
            "QLineEdit, QPlainTextEdit { border: 1px solid %1; background: white; "
            "padding: 0px; margin: 0px; }"
            "QComboBox { background: white; }")
            .arg(kBorderColour.name(), kBorderLabelColour.name())
            .arg(kCellCaptionRightPadding);
    return sheet;
}

}  // namespace casedesk::ebook
