#pragma once
// Repository items: editor settings shared by many editors and grid columns. An editor given an
// item takes its list, list style, drop-down rows, clear key and values from it; an item changed
// later tells its editors.

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace casedesk::ui {

class RepositoryItem : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Tells the editors that use the item to take its settings again.
    void notifyChanged() { emit changed(); }

signals:
    void changed();
};

// A text combo box's list.
class ComboBoxProperties : public RepositoryItem {
    Q_OBJECT
public:
    using RepositoryItem::RepositoryItem;
    QStringList items;
    bool fixedList = false;  // only listed values can be chosen
    int dropDownRows = 8;
    int clearKey = 0;  // a Qt::Key that empties the value; 0 for none
};

// A check box's values: what a ticked and a cleared box stand for, and how a null shows.
class CheckBoxProperties : public RepositoryItem {
    Q_OBJECT
public:
    using RepositoryItem::RepositoryItem;
    Qt::Alignment alignment = Qt::AlignLeft;
    int clearKey = 0;
    bool nullShownUnchecked = false;  // else a null shows greyed
    QVariant valueChecked = true;
    QVariant valueUnchecked = false;
};

// A date editor's settings.
class DateEditProperties : public RepositoryItem {
    Q_OBJECT
public:
    using RepositoryItem::RepositoryItem;
    bool readOnly = false;
    bool nullOnInvalid = false;  // text that is no date becomes empty (null) when left
};

// A spin editor's settings: whole numbers or floating-point values.
class SpinEditProperties : public RepositoryItem {
    Q_OBJECT
public:
    enum class ValueType { Integer, Float };
    using RepositoryItem::RepositoryItem;
    ValueType valueType = ValueType::Integer;
};

// A label's settings.
class LabelProperties : public RepositoryItem {
    Q_OBJECT
public:
    using RepositoryItem::RepositoryItem;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
};

// An image combo box's list: stored value, description and picture per entry.
class ImageComboBoxProperties : public RepositoryItem {
    Q_OBJECT
public:
    struct Item {
        QVariant value;
        QString description;
        int imageIndex = -1;
    };
    using RepositoryItem::RepositoryItem;
    QList<Item> items;
    QList<QPixmap> images;
    int dropDownRows = 8;
    int clearKey = 0;
    // The description shown for a stored value (empty when no entry has it).
    QString descriptionOf(const QVariant& value) const;
    int indexOf(const QVariant& value) const;
};

// A check combo box's list and the form of its edit value.
class CheckComboBoxProperties : public RepositoryItem {
    Q_OBJECT
public:
    enum class ValueFormat {
        Integer,       // bit i set when item i is checked
        Indices,       // the checked indices joined by the delimiter
        Captions,      // the checked descriptions joined by the delimiter
        StatesString,  // one character per item: '1' checked, '0' not
    };
    struct Item {
        QVariant value;
        QString description;
    };
    using RepositoryItem::RepositoryItem;
    QString delimiter = QStringLiteral(";");
    ValueFormat valueFormat = ValueFormat::Integer;
    QList<Item> items;
    int dropDownRows = 8;

    QVariant editValueOf(const QList<bool>& checked) const;
    QList<bool> checkedOf(const QVariant& editValue) const;
    QString displayTextOf(const QList<bool>& checked) const;
    // The text shown with every entry ticked.
    QString widestText() const;
};

// The rows a lookup combo box chooses from: a key per row and further columns to show.
class LookupList : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, const QString& field) const = 0;
    virtual QString text(int row, const QString& field) const = 0;
    virtual QString displayLabel(const QString& field) const { return field; }
    virtual int displayWidth(const QString& field) const = 0;
    // The first row whose key field equals the value (compared as text); -1 when none.
    int locate(const QString& keyField, const QVariant& key) const;

signals:
    void changed();
};

class LookupComboBoxProperties : public RepositoryItem {
    Q_OBJECT
public:
    struct Column {
        QString field;
        int width = 0;  // pixels; 0: from the field's display width
        Qt::Alignment headerAlignment = Qt::AlignLeft;
    };
    using RepositoryItem::RepositoryItem;
    LookupList* list = nullptr;
    QString keyField;
    QList<Column> columns;
    int listFieldIndex = 0;  // the column shown in the edit box
    int dropDownRows = 8;
    int dropDownWidth = 0;  // 0: automatic
    int clearKey = 0;
    bool fixedList = true;
    bool immediateDropDown = true;
    bool showHeader = false;
};

}  // namespace casedesk::ui
