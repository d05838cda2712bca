#include "framework/core/uploadrules.h"

#include "framework/core/userprompts.h"
#include "platform/image/imageerror.h"
#include "platform/image/jpegcodec.h"
#include "platform/image/pictureformat.h"
#include "platform/image/resize.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace casedesk {
namespace {

using image::PictureFormat;

QString lowerExtension(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QString() : u'.' + suffix.toLower();
}

void replaceExtension(QString& path, const QString& extension)
{
    const QString suffix = QFileInfo(path).suffix();
    if (!suffix.isEmpty())
        path.chop(suffix.size() + 1);
    path += extension;
}

bool listOrder(const QString& a, const QString& b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

UploadFileError pictureError(const QString& path, const image::ImageError& e)
{
    return UploadFileError(QStringLiteral("檔案:%1無法處理: %2").arg(path, e.message()));
}

}  // namespace

// Reads exactly `size` bytes, the size checked beforehand, so a file growing meanwhile cannot
// make the read unbounded.
static QByteArray readFile(const QString& path, qint64 size)
{
    if (size > UploadFileRules::kMaxFileBytes)
        throw UploadFileError(QStringLiteral("檔案:%1大於%2MB,無法處理")
                                  .arg(path)
                                  .arg(UploadFileRules::kMaxFileBytes / UploadFileRules::kBytesPerMegabyte));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UploadFileError(QStringLiteral("檔案:%1無法開啟(%2)").arg(path, file.errorString()));
    QByteArray content(qsizetype(size), Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.read(content.data() + done, size - done);
        if (n <= 0)
            throw UploadFileError(QStringLiteral("檔案:%1讀取失敗(%2)").arg(path, file.errorString()));
        done += n;
    }
    return content;
}

QByteArray ReadUploadFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw UploadFileError(QStringLiteral("檔案:%1不存在").arg(path));
    return readFile(path, info.size());
}

QString ForbiddenNameCharacters(const QString& name)
{
    static const QString kForbidden = QStringLiteral("\\/:*?\"<>|");
    QStringList found;
    for (const char32_t c : name.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        QString shown;
        if (category == QChar::Other_Control || category == QChar::Other_Format ||
            category == QChar::Other_Surrogate)
            shown =
                QStringLiteral("U+") + QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
        else if (c < 0x80 && kForbidden.contains(QChar(char16_t(c))))
            shown = QChar(char16_t(c));
        if (!shown.isEmpty() && !found.contains(shown))
            found << shown;
    }
    return found.join(u' ');
}

QString NameWithoutTrailingDots(const QString& name)
{
    qsizetype end = name.size();
    while (end > 0 && (name[end - 1] == u'.' || name[end - 1] == u' '))
        --end;
    return name.left(end);
}

QString JudgedExtension(const QString& name)
{
    const QString kept = NameWithoutTrailingDots(name);
    const qsizetype dot = kept.lastIndexOf(u'.');
    return dot < 0 ? QString() : kept.mid(dot + 1).toLower();
}

QString UploadNameRefusal(const QString& name, const QStringList& excluded)
{
    const QString characters = ForbiddenNameCharacters(name);
    if (!characters.isEmpty())
        return QStringLiteral("系統禁止上傳:檔名含有不能使用的字元 ") + characters;
    const QString extension = JudgedExtension(name);
    if (extension.isEmpty())
        return {};
    for (const QString& e : excluded)
        if (extension == (e.startsWith(u'.') ? e.mid(1) : e).toLower())
            return QStringLiteral("系統禁止上傳:") + extension;
    return {};
}

const QStringList& UploadFileRules::DefaultExcludeExt()
{
    static const QStringList list{QStringLiteral(".exe"), QStringLiteral(".com"), QStringLiteral(".bin"),
                                  QStringLiteral(".dll"), QStringLiteral(".lnk"), QStringLiteral(".bat"),
                                  QStringLiteral(".zip"), QStringLiteral(".rar"), QStringLiteral(".arj"),
                                  QStringLiteral(".lha"), QStringLiteral(".uc2"), QStringLiteral(".ace"),
                                  QStringLiteral(".tar"), QStringLiteral(".dwg")};
    return list;
}

UploadFileRules::UploadFileRules() : m_excludeExt(DefaultExcludeExt()) {}

bool UploadFileRules::isPickable(const QString& path) const
{
    const QString name = QFileInfo(path).fileName();
    if (!ForbiddenNameCharacters(name).isEmpty())
        return false;
    return m_allowAnyFile || UploadNameRefusal(name, m_excludeExt).isEmpty();
}

void UploadFileRules::addFiles(const QStringList& picked)
{
    for (const QString& path : picked) {
        if (path.isEmpty())
            continue;
        const QString characters = ForbiddenNameCharacters(QFileInfo(path).fileName());
        if (!characters.isEmpty()) {
            Prompts().showError(UploadNameRefusal(QFileInfo(path).fileName(), {}));
            continue;
        }
        if (!isPickable(path))
            continue;
        // The same file picked twice, however it was written, is one entry.
        const QString full = QFileInfo(path).absoluteFilePath();
        const auto at = std::lower_bound(m_files.begin(), m_files.end(), full, listOrder);
        if (at != m_files.end() && *at == full)
            continue;
        m_files.insert(at, full);
    }
}

void UploadFileRules::removeFiles(const QStringList& selected)
{
    for (const QString& path : selected)
        m_files.removeAll(path);
}

QByteArray UploadFileRules::ProcessFile(QString& cFile) const
{
    const QFileInfo info(cFile);
    if (!info.isFile())
        throw UploadFileError(QStringLiteral("檔案:%1不存在").arg(cFile));
    const qint64 size = info.size();
    const qint64 limit = qint64(m_allowMaxSizeM) * kBytesPerMegabyte;
    const auto overLimit = [&](qint64 bytes) { return !m_allowAnySize && bytes > limit; };
    const auto refuse = [&] {
        Prompts().showError(
            QStringLiteral("檔案:%1大於上傳限制(%2MB),取消上傳").arg(cFile).arg(m_allowMaxSizeM));
        return QByteArray();
    };

    const std::optional<PictureFormat> format = image::pictureFormatForExtension(lowerExtension(cFile));
    if (!format) {
        // Stored unchanged: a file over the limit is refused without being read.
        if (overLimit(size))
            return refuse();
        const QByteArray content = readFile(cFile, size);
        return overLimit(content.size()) ? refuse() : content;
    }

    const bool converts = *format == PictureFormat::Bmp;
    const bool reduces = m_autoSize && size > kAutoSizeBytes;
    if (!converts && !reduces) {
        // Stored unchanged under its stored extension; its header must read as its format.
        replaceExtension(cFile, image::storedExtension(*format));
        if (overLimit(size))
            return refuse();
        const QByteArray content = readFile(info.filePath(), size);
        try {
            image::readPictureSize(content, *format);
        } catch (const image::ImageError& e) {
            throw pictureError(info.filePath(), e);
        }
        return content;
    }

    const QByteArray original = readFile(info.filePath(), size);
    QByteArray content = original;
    PictureFormat stored = *format;
    try {
        QList<QImage> pages;  // every page of a multi-page TIFF, so none is lost
        QSize jpegSize;       // a JPEG is decoded per halving, straight at each size
        if (*format == PictureFormat::Jpeg) {
            jpegSize = image::readPictureSize(original, *format);
        } else {
            pages = image::decodePages(original, *format);
            if (converts) {
                stored = image::isFullColour(pages.front()) ? PictureFormat::Jpeg : PictureFormat::Tiff;
                content = image::encodePages(pages, stored);
            }
        }
        // Halved while the encoding is over 1 MiB, and only while the picture still shrinks.
        while (m_autoSize && content.size() > kAutoSizeBytes) {
            if (*format == PictureFormat::Jpeg) {
                const QSize next = image::halvedSize(jpegSize);
                if (next == jpegSize)
                    break;
                jpegSize = next;
                content = image::encodeJpeg(image::decodeJpegAt(original, jpegSize));
            } else {
                bool shrinks = false;
                for (QImage& page : pages) {
                    const QSize next = image::halvedSize(page.size());
                    shrinks = shrinks || next != page.size();
                    page = image::resampledPicture(page, next);
                }
                if (!shrinks)
                    break;
                content = image::encodePages(pages, stored);
            }
        }
    } catch (const image::ImageError& e) {
        throw pictureError(info.filePath(), e);
    }
    replaceExtension(cFile, image::storedExtension(stored));
    return overLimit(content.size()) ? refuse() : content;
}

}  // namespace casedesk
