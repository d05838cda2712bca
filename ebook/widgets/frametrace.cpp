#include "ebook/widgets/frametrace.h"

#include "ebook/bookfonts.h"
#include "ebook/widgets/editorsettings.h"
#include "ebook/widgets/frame.h"
#include "ebook/widgets/widgetcontroler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

namespace casedesk::ebook {

namespace {

QWidget* elementControl(const TEBookFrame& frame, int n)
{
    for (int s = 0; s < frame.SheetCount(); ++s) {
        for (QObject* o : frame.Sheet(s)->ScrollBox()->Content()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && ElementTag(w) == n)
                return w;
        }
    }
    return nullptr;
}

}  // namespace

QString ShownText(const QWidget& control)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(&control))
        return edit->text();
    if (auto* box = qobject_cast<const QCheckBox*>(&control))
        return QString(box->isChecked() ? kTickedMark : kUntickedMark);
    if (auto* combo = qobject_cast<const QComboBox*>(&control))
        return combo->currentIndex() < 0 && !combo->isEditable() ? combo->placeholderText()
                                                                 : combo->currentText();
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(&control))
        return memo->toPlainText();
    if (auto* label = qobject_cast<const QLabel*>(&control))
        return label->text();
    return QString();
}

std::vector<EBookPrimitive> CollectPrimitives(const TEBookFrame& frame)
{
    std::vector<EBookPrimitive> out;
    for (int s = 0; s < frame.SheetCount(); ++s) {
        for (QObject* o : frame.Sheet(s)->ScrollBox()->Content()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || !w->property("ebookKind").isValid())
                continue;
            if (w->property("ebookPart").toString() == QStringLiteral("caption") && !out.empty()) {
                // A view-mode check box: the caption drawn beside its mark.
                out.back().captionRect = w->geometry();
                out.back().shown += ShownText(*w);
                continue;
            }
            EBookPrimitive p;
            p.kind = EBookKind(w->property("ebookKind").toInt());
            p.element = ElementTag(w);
            p.sheet = s + 1;
            p.rect = w->geometry();
            p.text = w->property("ebookText").toString();
            if (auto* label = qobject_cast<QLabel*>(w); label && !IsElement(p.kind))
                p.text = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                p.text = button->text();
            if (p.element > 0)
                p.shown = ShownText(*w);
            out.push_back(p);
        }
    }
    return out;
}

EBookEntryError::EBookEntryError(const QString& message) : std::runtime_error(message.toStdString()) {}

void EnterValue(const TEBookFrame& frame, int n, const QString& value)
{
    QWidget* control = elementControl(frame, n);
    if (!control)
        throw EBookEntryError(QStringLiteral("The page has no element %1.").arg(n));
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->selectAll();
        edit->insert(value);
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        if (!erBookCheckBox().IsChecked(value) && !value.isEmpty())
            throw EBookEntryError(
                QStringLiteral("Element %1 is a check box: Y ticks it, an empty value unticks it.").arg(n));
        if (box->isChecked() != erBookCheckBox().IsChecked(value))
            box->click();
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        if (combo->isEditable()) {
            combo->lineEdit()->selectAll();
            combo->lineEdit()->insert(value);
        } else {
            const int index = combo->findText(value, Qt::MatchExactly);
            if (index < 0) {
                QStringList items;
                for (int i = 0; i < combo->count(); ++i)
                    items << combo->itemText(i);
                throw EBookEntryError(
                    QStringLiteral("Element %1 takes only one of its items (%2), not \"%3\".")
                        .arg(n)
                        .arg(items.join(u','), value));
            }
            combo->setCurrentIndex(index);
        }
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        memo->selectAll();
        memo->insertPlainText(value);
    } else {
        throw EBookEntryError(QStringLiteral("Element %1 has no editor (a page in view mode).").arg(n));
    }
}

QImage RenderSheet(const TEBookFrame& frame, int index)
{
    QWidget* content = frame.Sheet(index)->ScrollBox()->Content();
    content->ensurePolished();
    QImage image(content->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    content->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.end();
    return image;
}

}  // namespace casedesk::ebook
