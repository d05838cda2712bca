#include "framework/data/datamessages.h"

#include "platform/data/dataerror.h"

#include <QRegularExpression>

#include <optional>
#include <vector>

namespace casedesk {
namespace {

// One text of the engine: read back from the engine itself (each argument a placeholder), and
// the user's words with %1, %2 for what the arguments held. A reason argument holds a text of
// the engine itself (why a packet or a table file is refused), shown in the user's words too.
struct Wording {
    QRegularExpression engine;
    QString user;
    int reasonArgument = 0;  // 1 or 2; 0: none
};

constexpr QChar kArgument(u'\x1');

// The engine's text with its placeholders as captures, at the end of the text: the first
// capture is what stands before it (the shortest there is).
QRegularExpression pattern(const QString& engineText)
{
    QString expression = QRegularExpression::escape(engineText);
    expression.replace(QRegularExpression::escape(QString(kArgument)), QStringLiteral("(.*)"));
    return QRegularExpression(QStringLiteral("^(.*?)") + expression + u'$',
                              QRegularExpression::DotMatchesEverythingOption);
}

// The engine's messages, found at the end of a text (a server may put its prefix before one).
const std::vector<Wording>& messages()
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
        {pattern(msg::InvalidPacket(a)), QStringLiteral("資料內容不正確: %1"), 1},
        {pattern(msg::FieldValueUnwritable(a, a)), QStringLiteral("欄位'%1'的內容無法傳送: %2")},
        {pattern(msg::CircularLink()), QStringLiteral("資料連結不可循環")},
        {pattern(msg::InvalidTableFile(a)), QStringLiteral("檔案內容不正確: %1"), 1},
        {pattern(msg::CannotOpenFile(a, a)), QStringLiteral("無法開啟檔案 %1: %2")},
        {pattern(msg::CannotWriteFile(a, a)), QStringLiteral("無法寫入檔案 %1: %2")},
    };
    return all;
}

// The reasons the engine gives inside its messages; only ever a whole reason argument.
const std::vector<Wording>& reasons()
{
    namespace msg = data::msg;
    const QString a(kArgument);
    static const std::vector<Wording> all = {
        {pattern(msg::IntegerOutOfRange(a, a)), QStringLiteral("欄位 %1 的內容 %2 超出整數的範圍")},
        {pattern(msg::TableFileTooShort()), QStringLiteral("檔案太短")},
        {pattern(msg::TableFileTooLarge()), QStringLiteral("檔案太大")},
        {pattern(msg::NotATableFile()), QStringLiteral("不是資料表檔案")},
        {pattern(msg::TableFileVersion(a)), QStringLiteral("不支援第 %1 版的檔案")},
        {pattern(msg::TableFileLength()), QStringLiteral("檔案不完整或有多餘的資料")},
        {pattern(msg::TableFileChecksum()), QStringLiteral("檔案的檢查碼不符")},
        {pattern(msg::TableFileNested()), QStringLiteral("不支援巢狀的資料表")},
        {pattern(msg::TableFileFieldReserved(a)), QStringLiteral("欄位 %1 是保留的欄位")},
        {pattern(msg::TableFileFieldMissing(a)), QStringLiteral("資料表沒有欄位 %1")},
        {pattern(msg::TableFileFieldType(a)), QStringLiteral("欄位 %1 的型態不符")},
    };
    return all;
}

QString userText(const QString& text, bool prefixAllowed);

// The wording's words for its match, a reason argument in the user's words too. The arguments
// go in in one step: a field name holding "%2" stays as it is.
QString filled(const Wording& w, const QRegularExpressionMatch& match)
{
    QStringList arguments;
    for (int i = 2; i <= match.lastCapturedIndex(); ++i)
        arguments << (i - 1 == w.reasonArgument ? userText(match.captured(i), false) : match.captured(i));
    if (arguments.size() == 2)
        return w.user.arg(arguments[0], arguments[1]);
    if (arguments.size() == 1)
        return w.user.arg(arguments[0]);
    return w.user;
}

// The best match among the wordings: the one with the shortest prefix (the outermost message),
// the first listed of those; with !prefixAllowed only a match of the whole text.
std::optional<QString> render(const std::vector<Wording>& wordings, const QString& text, bool prefixAllowed)
{
    const Wording* best = nullptr;
    QRegularExpressionMatch bestMatch;
    for (const Wording& w : wordings) {
        QRegularExpressionMatch match = w.engine.match(text);
        if (!match.hasMatch() || (!prefixAllowed && match.capturedLength(1) > 0))
            continue;
        if (!best || match.capturedLength(1) < bestMatch.capturedLength(1)) {
            best = &w;
            bestMatch = std::move(match);
        }
    }
    if (!best)
        return std::nullopt;
    return bestMatch.captured(1) + filled(*best, bestMatch);
}

QString userText(const QString& text, bool prefixAllowed)
{
    if (std::optional<QString> shown = render(messages(), text, prefixAllowed))
        return *shown;
    if (!prefixAllowed)
        if (std::optional<QString> shown = render(reasons(), text, false))
            return *shown;
    return text;
}

}  // namespace

QString DataMessageText(const QString& message)
{
    return userText(message, true);
}

}  // namespace casedesk
