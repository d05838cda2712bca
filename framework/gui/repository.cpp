#include "framework/gui/repository.h"

#include "framework/data/gencds.h"
#include "framework/gui/questions.h"
#include "framework/gui/reconcileform.h"

#include "framework/core/dates.h"
#include "platform/text/commatext.h"
#include "platform/fonts/fonts.h"
#include "platform/ui/lookandfeel.h"
#include "platform/ui/programstyle.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace casedesk {

TevEditRepositoryComboBoxItem* NewComboBoxItemOf(QObject* owner, const QStringList& items, bool allowClear)
{
    auto* item = new TevEditRepositoryComboBoxItem(owner);
    item->items = items;
    item->fixedList = true;
    item->dropDownRows = std::min(static_cast<int>(items.size()), 30);
    item->clearKey = allowClear ? Qt::Key_Backspace : 0;
    return item;
}

TevEditRepositoryComboBoxItem* NewComboBoxItem(QObject* owner, const QString& commaText, bool allowClear)
{
    return NewComboBoxItemOf(owner, text::splitCommaText(commaText), allowClear);
}

TevEditRepositoryCheckComboBox* NewCheckComboBoxItem(QObject* owner, const QStringList& items,
                                                     ui::CheckComboBoxProperties::ValueFormat format)
{
    auto* item = new TevEditRepositoryCheckComboBox(owner);
    item->delimiter = QStringLiteral(",");
    item->valueFormat = format;
    for (const QString& s : items)
        item->items.append({s, s});
    item->dropDownRows = static_cast<int>(items.size());
    return item;
}

TevEditRepositoryCheckComboBox* NewIntegerCheckComboBoxItem(QObject* owner, const QStringList& items)
{
    return NewCheckComboBoxItem(owner, items, ui::CheckComboBoxProperties::ValueFormat::Integer);
}

ui::ImageComboBoxProperties::Item& AddImageComboItem(ui::ImageComboBoxProperties* item, const QVariant& value,
                                                     const QString& description)
{
    item->items.append({value, description, -1});
    item->notifyChanged();
    return item->items.last();
}

void SetEditHint(QWidget* editor, const QString& hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    editor->setToolTip(bar < 0 ? hint : hint.left(bar));
    editor->setStatusTip(bar < 0 ? QString() : hint.mid(bar + 1));
}

ui::CheckBoxProperties* CheckBoxRepositoryItem()
{
    static QPointer<ui::CheckBoxProperties> item;
    if (!item) {
        item = new ui::CheckBoxProperties(qApp);
        item->alignment = Qt::AlignLeft;
        item->clearKey = Qt::Key_Delete;
        item->nullShownUnchecked = true;
        item->valueChecked = 1;
        item->valueUnchecked = 0;
    }
    return item;
}

QDate MaxEditDate()
{
    return QDate::fromString(QStringLiteral("2099/12/31"), QString::fromLatin1(kDateFormat));
}

void InitializeScreenFramework()
{
    InstallReconcileErrorWindow();
    InstallDeleteQuestion(AskDelete);
    installFontSubstitutions();
    ui::installProgramStyle();
    ui::StandardLayoutLookAndFeel();
    ui::StandardItemLookAndFeel();
    ui::Dialog16ItemLookAndFeel();
}

TevEditRepositoryImageItem* NewJpegImageItem(QObject* owner)
{
    auto* item = new TevEditRepositoryImageItem(owner);
    item->GraphicClass = TevEditRepositoryImageItem::PictureClass::Jpeg;
    return item;
}

}  // namespace casedesk
