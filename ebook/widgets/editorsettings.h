#pragma once
// The three shared editor settings of the form pages, created on first use and shared by every
// page: erBookText (text editors, text vertically centred), erBookLabel (bordered cells: word
// wrap, centred both ways) and erBookCheckBox (check boxes: "Y" when ticked, empty text when
// not, a missing value shown as not ticked). Plus the colours of the sheets, their cells and
// editors (controllook.h draws the controls in them).

#include <QColor>
#include <QString>
#include <Qt>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace casedesk::ebook {

inline const QColor kSheetColour{255, 251, 240};        // 15793151
inline const QColor kBorderLabelColour{166, 202, 240};  // 15780518
inline const QColor kBorderColour{127, 157, 185};       // the Office 2003 editor border

struct TextEditSetting {
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    void ApplyTo(QLineEdit* edit) const;
};

struct LabelSetting {
    bool wordWrap = true;
    Qt::Alignment alignment = Qt::AlignCenter;
    void ApplyTo(QLabel* label) const;
};

struct CheckBoxSetting {
    QString checkedValue = QStringLiteral("Y");
    QString uncheckedValue;
    bool IsChecked(const QString& value) const { return value == checkedValue; }
    QString ValueOf(bool checked) const { return checked ? checkedValue : uncheckedValue; }
    void ApplyTo(QCheckBox* box) const;
};

const TextEditSetting& erBookText();
const LabelSetting& erBookLabel();
const CheckBoxSetting& erBookCheckBox();

}  // namespace casedesk::ebook
