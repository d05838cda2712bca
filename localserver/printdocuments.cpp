#include "localserver/printdocuments.h"

#include "framework/core/dates.h"
#include "framework/core/guid.h"
#include "platform/rpc/errors.h"

#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace casedesk::localserver {

QString PrintDocumentName(PrintDocument document)
{
    switch (document) {
        case PrintDocument::CAMApplication:
            return QStringLiteral("審查案件申請書");
        case PrintDocument::CAMSignedDrawing:
        case PrintDocument::CBMSignedDrawing:
            return QStringLiteral("已審核消防圖");
        case PrintDocument::CBMApplication:
            return QStringLiteral("勘查案件申請書");
        case PrintDocument::CCMFiling:
            return QStringLiteral("檢修申報申請書");
        case PrintDocument::CCMPreview:
            return QStringLiteral("檢修申報書");
        case PrintDocument::CCMAcceptance:
            return QStringLiteral("檢修申報受理單");
    }
    return {};
}

QByteArray RenderPrintDocument(const PrintRequest& request)
{
    if (!IsRecordKey(request.key))
        throw rpc::RemoteException(QStringLiteral("EInvalidKey"),
                                   QStringLiteral("鍵值格式錯誤: %1").arg(request.key.left(100)));
    const QString name = PrintDocumentName(request.document);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(name);
        writer.setCreator(QStringLiteral("casedesk-localserver"));
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
        QPainter painter(&writer);
        const QRect page = painter.viewport();
        const int dotsPerMm = writer.resolution() * 10 / 254;

        QFont title{QString::fromLatin1(kPrintFontFamily)};
        title.setPointSize(20);
        painter.setFont(title);
        QRect line(0, 0, page.width(), 14 * dotsPerMm);
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, name);

        QFont body{QString::fromLatin1(kPrintFontFamily)};
        body.setPointSize(12);
        painter.setFont(body);
        const QString lines[] = {
            QStringLiteral("鍵值: %1").arg(request.key),
            QStringLiteral("申請人: %1 (%2)").arg(request.user.UserName(), request.user.UserID()),
            QStringLiteral("列印時間: %1").arg(request.printed.toString(QLatin1String(kDateTimeFormat))),
            QStringLiteral("本文件由測試伺服器產生"),
        };
        int y = 24 * dotsPerMm;
        for (const QString& text : lines) {
            painter.drawText(QRect(0, y, page.width(), 8 * dotsPerMm), Qt::AlignLeft | Qt::AlignVCenter,
                             text);
            y += 9 * dotsPerMm;
        }
        painter.drawRect(QRect(0, 0, page.width() - 1, y + 2 * dotsPerMm));
    }
    buffer.close();
    return bytes;
}

}  // namespace casedesk::localserver
