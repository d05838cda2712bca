#pragma once
// Shared editor settings (repository items) and the helpers that make them, the program-wide
// check-box item, the upper limit of every date editor, and the start-up step of the screens.

#include "platform/ui/repositoryitems.h"

#include <QDate>
#include <QStringList>

class QWidget;

namespace casedesk {

class TevEditRepositoryComboBoxItem : public ui::ComboBoxProperties {
    Q_OBJECT
public:
    using ui::ComboBoxProperties::ComboBoxProperties;
};

class TevEditRepositoryCheckComboBox : public ui::CheckComboBoxProperties {
    Q_OBJECT
public:
    using ui::CheckComboBoxProperties::CheckComboBoxProperties;
};

// An image editor setting: the picture class the editors load (JPEG: a loaded picture is kept as
// a JPEG, any other picture converted to one; none: a loaded file is kept as it is), whether the
// picture stretches over the editor and whether a loaded picture goes into the field at once.
class TevEditRepositoryImageItem : public ui::RepositoryItem {
    Q_OBJECT
public:
    enum class PictureClass { None, Jpeg };
    using ui::RepositoryItem::RepositoryItem;
    PictureClass GraphicClass = PictureClass::None;
    bool Stretch = true;
    bool ImmediatePost = true;
};

// A JPEG image editor setting that stretches and posts at once.
TevEditRepositoryImageItem* NewJpegImageItem(QObject* owner);

// A fixed list from a comma text; drop-down rows = the number of entries, at most 30;
// Backspace clears when allowed.
TevEditRepositoryComboBoxItem* NewComboBoxItem(QObject* owner, const QString& commaText, bool allowClear);
// The same from a list, one entry per element in order.
TevEditRepositoryComboBoxItem* NewComboBoxItemOf(QObject* owner, const QStringList& items, bool allowClear);
// Check items whose value and description are the element; delimiter ","; drop-down rows = the
// number of elements.
TevEditRepositoryCheckComboBox* NewCheckComboBoxItem(QObject* owner, const QStringList& items,
                                                     ui::CheckComboBoxProperties::ValueFormat format);
// NewCheckComboBoxItem with the integer form: bit i set when item i is checked.
TevEditRepositoryCheckComboBox* NewIntegerCheckComboBoxItem(QObject* owner, const QStringList& items);
// Appends an entry (value, description) to an image combo item; the reference holds until the
// next entry is added.
ui::ImageComboBoxProperties::Item& AddImageComboItem(ui::ImageComboBoxProperties* item, const QVariant& value,
                                                     const QString& description);
// The editor's hint: "short|long" shows the short part beside the editor when the mouse rests on
// it and the long part as the application's hint (the status bar); a hint without "|" is both.
void SetEditHint(QWidget* editor, const QString& hint);

// The one check-box item of the program: left-aligned, Delete clears, a null shows unticked,
// ticked 1, cleared 0 (for the BCD(1,0) Boolean fields).
ui::CheckBoxProperties* CheckBoxRepositoryItem();

// The upper bound of every date editor: 2099/12/31.
QDate MaxEditDate();

// The start-up step of the screens (once, before the first window): font substitution, the
// program's widget style, and the program-wide look-and-feels.
void InitializeScreenFramework();

}  // namespace casedesk
