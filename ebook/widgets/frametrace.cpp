#include "ebook/widgets/frametrace.h"

#include "ebook/widgets/frame.h"
#include "ebook/widgets/widgetcontroler.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>

namespace casedesk::ebook {

std::vector<EBookPrimitive> CollectPrimitives(const TEBookFrame& frame)
{
    std::vector<EBookPrimitive> out;
    for (int s = 0; s < frame.SheetCount(); ++s) {
        for (QObject* o : frame.Sheet(s)->ScrollBox()->Content()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || !w->property("ebookKind").isValid())
                continue;
            if (w->property("ebookPart").toString() == QStringLiteral("caption") && !out.empty()) {
                out.back().captionRect = w->geometry();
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
            out.push_back(p);
        }
    }
    return out;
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
