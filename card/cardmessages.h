#pragma once
// The card classes' messages, in the system's own words.

#include <QString>

namespace casedesk::card {

inline QString MiddlewareMissingMessage(const QString& fileName)
{
    return QStringLiteral("未安裝憑證管理工具:") + fileName;
}
inline QString MiddlewareSetupMessage()
{
    return QStringLiteral("無法初始化函式庫HiCOSPKCS11.dll");
}
inline QString CardErrorMessage()
{
    return QStringLiteral("無法正常使用憑證管理工具");
}
// No card in any reader; also a card pulled out during a card task.
inline QString NoCardMessage()
{
    return QStringLiteral("請確認讀卡機已正確安裝，憑證卡片已可正常讀取。");
}

inline QString ClockWrongMessage()
{
    return QStringLiteral("系統日期有誤:");
}
inline QString CardExpiredMessage()
{
    return QStringLiteral("卡片使用期限逾期:");
}

inline QString PinTwoTriesLeftMessage()
{
    return QStringLiteral("密碼錯誤，剩餘兩次機會");
}
inline QString PinOneTryLeftMessage()
{
    return QStringLiteral("密碼錯誤，剩餘一次機會");
}
inline QString PinLockedMessage()
{
    return QStringLiteral("密碼錯誤，卡片已鎖卡");
}
inline QString PinLengthMessage()
{
    return QStringLiteral("PIN碼長度必須是6~8碼間，不可太長或太短");
}

inline QString EmptySourceMessage()
{
    return QStringLiteral("檔案內容大小為0無法簽章");
}
inline QString SignatureFailedMessage()
{
    return QStringLiteral("電子簽章失敗");
}

}  // namespace casedesk::card
