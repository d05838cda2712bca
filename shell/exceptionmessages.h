#pragma once
// The central rewrite of the texts of exceptions that reach the application-wide handler, in this
// order (the first match wins):
//   1. exactly "An exception was raised on the server: 使用者未登入": not shown at all;
//   2. containing " must have a value" (the dataset's "Field '%s' must have a value"): "欄位", the
//      field name with its single quotes, "為必要輸入欄位";
//   3. exactly "Key violation.": "資料重複，無法新增";
//   4. exactly "Field value required.": "必要欄位值不可空白";
//   5. exactly "The edit value is invalid": "欄位格式不符";
//   6. containing "Data is read only." or "Cannot modify a read-only dataset": "您只有查詢資料的權限";
//   7. any other message of the dataset engine, or a provider's refusal of a stale row, in the
//      user's words (DataMessageText of framework/data/datamessages.h);
//   8. any other text unchanged.

#include <QString>

#include <optional>

namespace casedesk {

// The text to show; nothing when the exception is not shown.
std::optional<QString> MapExceptionMessage(const QString& message);

}  // namespace casedesk
