#include "framework/data/datamessages.h"

#include "platform/data/dataerror.h"

#include <QRegularExpression>

#include <vector>

namespace casedesk {
namespace {

// One message of the engine: its text read back from the engine itself (each argument a
// placeholder), and the user's words with %1, %2 for what the arguments held.
struct Wording {
    QRegularExpression engine;
    QString user;
};

constexpr QChar kArgument(u'\x1');

// The engine's text with its placeholders as captures, at the end of the message (a server may
// put its prefix before it).
QRegularExpression pattern(const QString& engineText)
{
    QString expression = QRegularExpression::escape(engineText);
    expression.replace(QRegularExpression::escape(QString(kArgument)), QStringLiteral("(.*)"));
    return QRegularExpression(QStringLiteral("^(.*?)") + expression + u'$',
                              QRegularExpression::DotMatchesEverythingOption);
}

const std::vector<Wording>& wordings()
{
    namespace msg = data::msg;
    const QString a(kArgument);
    static const std::vector<Wording> all = {
        {pattern(msg::RecordChanged()), QStringLiteral("資料已被其他使用者異動或已不存在")},
        {pattern(msg::RecordNotFound()), QStringLiteral("找不到資料")},
        {pattern(msg::FieldNotFound(a)), QStringLiteral("找不到欄位'%1'")},
        {pattern(msg::FieldReadOnly(a)), QStringLiteral("欄位'%1'不可修改")},
        {pattern(msg::DataSetClosed()), QStringLiteral("資料未開啟, 無法執行")},
        {pattern(msg::DataSetOpen()), QStringLiteral("資料已開啟, 無法執行")},
        {pattern(msg::NotEditing()), QStringLiteral("資料不在編輯或新增狀態")},
        {pattern(msg::DataSetEmpty()), QStringLiteral("沒有資料, 無法執行")},
        {pattern(msg::NoDataProvider()), QStringLiteral("沒有資料來源")},
        {pattern(msg::InvalidPacket(a)), QStringLiteral("資料內容不正確: %1")},
        {pattern(msg::FieldValueUnwritable(a, a)), QStringLiteral("欄位'%1'的內容無法傳送: %2")},
        {pattern(msg::CircularLink()), QStringLiteral("資料連結不可循環")},
    };
    return all;
}

}  // namespace

QString DataMessageText(const QString& message)
{
    for (const Wording& w : wordings()) {
        const QRegularExpressionMatch match = w.engine.match(message);
        if (!match.hasMatch())
            continue;
        // The arguments in one step: a field name holding "%2" stays as it is.
        const QString text = match.lastCapturedIndex() == 3 ? w.user.arg(match.captured(2), match.captured(3))
                             : match.lastCapturedIndex() == 2 ? w.user.arg(match.captured(2))
                                                              : w.user;
        return match.captured(1) + text;
    }
    return message;
}

}  // namespace casedesk
