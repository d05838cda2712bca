#pragma once
// The program's questions and confirmations.

#include "framework/gui/dialogs.h"

#include <memory>

namespace casedesk::data {
class ClientDataSet;
}

namespace casedesk {

// A confirm dialog of that size (Esc cancels) whose layout the caller fills, then executes.
std::unique_ptr<TConfirmDialog> NewConfirmDialog(const QString& caption, int width, int height);

// The text read-only in a dialog titled "請確認" sized from the text; only a confirm button;
// Esc and the close box answer false.
bool ShowTextConfirm(const QString& text);

// A question box: the caption heads the message; empty button captions keep " 確 認 " and
// " 取 消 "; Esc cancels; the confirm button has the focus when defaultConfirm, else cancel (a
// stray Enter gives the default). True when confirmed.
bool AskYesNo(const QString& message, bool defaultConfirm, const QString& caption = QStringLiteral("請確認"),
              const QString& confirmCaption = QString(), const QString& cancelCaption = QString());

// AskYesNo with cancel focused, then, when confirmed, once more with "再次確認" before the
// message; true only when both are confirmed.
bool AskTwice(const QString& message);

// "刪除本筆資料 ?" with cancel focused; true when confirmed.
bool AskDelete();

// AskDelete; when confirmed the current record
// is deleted and, with apply, the dataset's updates are applied at once with no refusal allowed.
// True when deleted; a refused deletion answers false and brings the record back when it was the
// only pending change.
bool AskDeleteRecord(data::ClientDataSet& dataSet, bool apply);

}  // namespace casedesk
