#include "shell/exceptionmessages.h"

#include "framework/data/datamessages.h"

#include <QRegularExpression>

namespace casedesk {
namespace {

// The quoted field name of the required-field message (the last quoted name before the phrase,
// so a prefix such as the server's "An exception was raised on the server: " does not matter).
QString requiredFieldName(const QString& message)
{
    static const QRegularExpression quoted(QStringLiteral("('[^']*')\\s*must have a value"));
    const QRegularExpressionMatch match = quoted.match(message);
    if (match.hasMatch())
        return match.captured(1);
    // No quoted name: what stands before the phrase, without the dataset's "Field " prefix.
    QString name = message.left(message.indexOf(QLatin1String(" must have a value"))).trimmed();
    if (name.startsWith(QLatin1String("Field ")))
        name = name.mid(6).trimmed();
    return name;
}

}  // namespace

std::optional<QString> MapExceptionMessage(const QString& message)
{
    if (message == QStringLiteral("An exception was raised on the server: 使用者未登入"))
        return std::nullopt;
    if (message.contains(QLatin1String(" must have a value")))
        return QStringLiteral("欄位") + requiredFieldName(message) + QStringLiteral("為必要輸入欄位");
    if (message == QLatin1String("Key violation."))
        return QStringLiteral("資料重複，無法新增");
    if (message == QLatin1String("Field value required."))
        return QStringLiteral("必要欄位值不可空白");
    if (message == QLatin1String("The edit value is invalid"))
        return QStringLiteral("欄位格式不符");
    if (message.contains(QLatin1String("Data is read only.")) ||
        message.contains(QLatin1String("Cannot modify a read-only dataset")))
        return QStringLiteral("您只有查詢資料的權限");
    return DataMessageText(message);
}

}  // namespace casedesk
