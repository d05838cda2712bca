#include "framework/core/filenames.h"

#include "platform/text/cp950.h"

#include <QDir>

namespace casedesk {
namespace {

qsizetype lastSeparator(const QString& name)
{
    return std::max({name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'), name.lastIndexOf(u':')});
}

QString filePart(const QString& name)
{
    return name.mid(lastSeparator(name) + 1);
}

QString stripUnsafeChars(const QString& name)
{
    static const QString kForbidden = QStringLiteral("\\/:*\"<>|?");
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        if (c.unicode() == 0 || kForbidden.contains(c) || !text::isAnsiChar(c.unicode()))
            continue;
        out.append(c);
    }
    return out;
}

// A name fitted into `limit` bytes, in two parts: the head (the text before the extension, cut;
// or the whole name, cut) and the tail ("." and the extension, or nothing).
struct FittedParts {
    QString head;
    QString tail;
};

FittedParts fittedParts(const QString& name, int limit)
{
    if (text::ansiLength(name) <= limit)
        return {name, {}};
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0) {
        QString tail = name.mid(dot);
        QString head = text::leftAnsi(QStringView(name).left(dot), limit - text::ansiLength(tail));
        if (!head.isEmpty())
            return {std::move(head), std::move(tail)};
    }
    return {text::leftAnsi(name, limit), {}};
}

}  // namespace

bool IsBareFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String("."))
        return false;
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QLatin1String("..")))
        return false;
    if (QDir::isAbsolutePath(name))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

QString SafeFileName(const QString& name)
{
    QString safe = stripUnsafeChars(name);
    if (safe.isEmpty() || safe == u"." || safe == u"..")
        throw UnsafeFileNameError(QStringLiteral("檔案名稱不合法: %1").arg(name).toStdString());
    return safe;
}

QString FileNameWithoutExt(const QString& name)
{
    const QString file = filePart(name);
    const qsizetype dot = file.lastIndexOf(u'.');
    return dot < 0 ? file : file.left(dot);
}

QString FileExtWithoutDot(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0 || dot < lastSeparator(name))
        return {};
    return name.mid(dot + 1);
}

QString FitFileName(const QString& name, int limit)
{
    const FittedParts parts = fittedParts(name, limit);
    return parts.head + parts.tail;
}

QString ShortenFileName(const QString& name, int limit)
{
    // As narrow text: a character CP950 cannot represent becomes "?".
    const QString file = text::fromAnsi(text::toAnsi(filePart(name)));
    const FittedParts parts = fittedParts(file, limit);
    return parts.tail.isEmpty() ? parts.head : stripUnsafeChars(parts.head) + parts.tail;
}

}  // namespace casedesk
