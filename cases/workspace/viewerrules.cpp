/*
 * Holds the attachment viewer's decisions as free functions of their arguments, with no widgets
 * and no state kept between calls.
 */
#include "cases/workspace/viewerrules.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace casedesk::viewer {

bool IsViewerExtension(const QString& extension)
{
    static const QStringList shown{QStringLiteral("BMP"), QStringLiteral("JPG"), QStringLiteral("PNG"),
                                   QStringLiteral("TIF")};
    // The long spellings "JPEG" and "TIFF" are not in the list and count as not shown.
    return shown.contains(extension.toUpper());
}

int ZoomInPercent(int percent)
{
    // From 300 the steps are 600, then 1000.
    return std::min(percent * 2, kMaxZoomPercent);
}

int ZoomOutPercent(int percent)
{
    // 5 halves to 2; 3 halves to 1 and is raised to 2.
    return std::max(percent / 2, kMinZoomPercent);
}

int ZoomPercentFromText(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 100;
}

QString EmptyAttachmentMessage()
{
    return QStringLiteral("檔案內容大小為0無法查看");
}

void CheckAttachmentSize(qint64 size)
{
    if (size == 0)
        throw std::runtime_error(EmptyAttachmentMessage().toStdString());
}

}  // namespace casedesk::viewer
