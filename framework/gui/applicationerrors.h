#pragma once
// The application-wide handler for failures that leave an event handler (a button's command, a
// dialog's confirm step): the message is shown, after the program's rewrite of the text when the
// shell has installed one.

#include <QString>

#include <exception>
#include <functional>

namespace casedesk {

// The text shown for a failure; the default shows it unchanged in an error box.
using ExceptionMessageHandler = std::function<void(const QString& message)>;
void SetExceptionMessageHandler(ExceptionMessageHandler handler);

// Shows the failure through the handler.
void HandleException(const std::exception& error);
// Call inside a catch block: shows the exception being handled (any kind).
void HandleCurrentException();
// Shows a failure that is no exception (an editor refusing what was typed) the same way.
void ShowFailure(const QString& message);

}  // namespace casedesk
