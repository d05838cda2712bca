/*
 * Funnels failures, whether exceptions or plain messages, into one display routine that uses the
 * installed handler or else the standard error box.
 */
#include "framework/gui/applicationerrors.h"

#include "framework/gui/messageboxes.h"

namespace casedesk {
namespace {

ExceptionMessageHandler& handler()
{
    static ExceptionMessageHandler h;
    return h;
}

void show(const QString& message)
{
    if (handler())
        handler()(message);
    else
        ShowErrorMessage(message);
}

}  // namespace

void SetExceptionMessageHandler(ExceptionMessageHandler h)
{
    handler() = std::move(h);
}

void HandleException(const std::exception& error)
{
    show(QString::fromUtf8(error.what()));
}

void ShowFailure(const QString& message)
{
    show(message);
}

void HandleCurrentException()
{
    try {
        // Rethrows the exception being handled so its type can be sorted out below; with none in
        // flight, this ends the program.
        throw;
    } catch (const std::exception& e) {
        HandleException(e);
    } catch (...) {
        show(QStringLiteral("Unknown error"));
    }
}

}  // namespace casedesk
