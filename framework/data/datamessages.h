#pragma once
// The user's words for the dataset engine's messages (data::msg: also its table files' and the
// files it cannot open or write) and for a provider's refusal of a row that is gone or was
// changed meanwhile. Those stay the platform's own, in the engine and on the wire (what a peer
// reads is unchanged); the reconcile form and the application-wide rewrite show these instead.
//
//   DataMessageText("Record not found or changed by another user")  // "資料已被其他使用者異動或已不存在"
//   DataMessageText("Field 'CAMNAME' not found")                   // "找不到欄位'CAMNAME'"
//   DataMessageText("Invalid table file: the checksum does not match")
//       // "檔案內容不正確: 檔案的檢查碼不符"
//
// A text that is none of them comes back unchanged; a server's prefix before one
// ("An exception was raised on the server: ", a caller's own words) is kept. The reason of a
// refused packet or table file is in the user's words too when it is one of the engine's.

#include <QString>

namespace casedesk {

QString DataMessageText(const QString& message);

}  // namespace casedesk
