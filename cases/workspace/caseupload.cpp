/*
 * Turns picked files into rows of an in-memory list and checks names and sizes before they are
 * stored. AddFiles sends each path through PrepareFile, which cleans the name, refuses forbidden
 * extensions, reads the content and re-encodes pictures; the size limit is then applied to the
 * result. Since a row's name can be edited later, GetFileName cleans it again and
 * FindRowWithRefusedName checks it once more. A refused name or extension is thrown, while
 * AddFiles only collects a message for an oversized file.
 */
#include "cases/workspace/caseupload.h"

#include "framework/core/filenames.h"
#include "framework/core/uploadrules.h"
#include "platform/image/imageerror.h"
#include "platform/image/pictureformat.h"
#include "platform/image/resize.h"
#include "platform/text/cp950.h"

#include <QFileInfo>

#include <optional>

namespace casedesk::caseupload {
namespace {

using image::PictureFormat;

// The picture format of a listed extension; bitmaps, JPEG, PNG and TIFF only.
std::optional<PictureFormat> listedPictureFormat(const QString& listedExtension)
{
    // Expects the spelling ListedExtension gives: "jpeg" or "JPG" would match nothing here. An
    // empty result makes PrepareFile keep the bytes as read.
    if (listedExtension == u"jpg")
        return PictureFormat::Jpeg;
    if (listedExtension == u"png")
        return PictureFormat::Png;
    if (listedExtension == u"tif")
        return PictureFormat::Tiff;
    if (listedExtension == u"bmp")
        return PictureFormat::Bmp;
    return std::nullopt;
}

}  // namespace

const QStringList& ExcludeExt()
{
    static const QStringList list{QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bin"),
                                  QStringLiteral("dll"), QStringLiteral("lnk"), QStringLiteral("bat"),
                                  QStringLiteral("zip"), QStringLiteral("rar"), QStringLiteral("arj"),
                                  QStringLiteral("lha"), QStringLiteral("uc2"), QStringLiteral("ace"),
                                  QStringLiteral("tar"), QStringLiteral("7z")};
    return list;
}

QString ListedExtension(const QString& extension)
{
    // Lowering comes first, so "JPEG" becomes "jpeg" and then "jpg". The later comparisons then
    // need one spelling per kind.
    const QString lower = extension.toLower();
    if (lower == u"jpeg")
        return QStringLiteral("jpg");
    if (lower == u"tiff")
        return QStringLiteral("tif");
    return lower;
}

void CheckExtension(const QString& listedExtension)
{
    // The comparison is case-sensitive, so the caller must pass the listed form; "EXE" would not
    // match "exe".
    if (ExcludeExt().contains(listedExtension))
        throw CaseUploadError(QStringLiteral("系統禁止上傳:") + listedExtension);
}

bool IsWithinLimit(qint64 bytes, int megabytes)
{
    // The limit itself still passes: under 8 MB, 8388608 bytes are accepted and 8388609 are not.
    return bytes <= qint64(megabytes) * kBytesPerMegabyte;
}

QString TooLargeMessage(const QString& path, int megabytes)
{
    return QStringLiteral("檔案:%1大於上傳限制%2M,取消上傳").arg(path).arg(megabytes);
}

QSize ShrunkSize(QSize size, int limit)
{
    const int w = size.width();
    const int h = size.height();
    // With a limit of 2048, 4000 x 3000 becomes 2048 x 1536 (3000 * 2048 / 4000). The 64-bit
    // product keeps large sides from overflowing an int.
    if (w >= h)
        return w > limit ? QSize(limit, int(qint64(h) * limit / w)) : size;
    return h > limit ? QSize(int(qint64(w) * limit / h), limit) : size;
}

QString ListedName(const QString& name)
{
    static const QString forbidden = QStringLiteral("\\/:*\"<>|?");
    QString kept;
    kept.reserve(name.size());
    for (const QChar c : name)
        if (!forbidden.contains(c) && text::isAnsiChar(c.unicode()))
            kept += c;
    // The cut follows the filter, so dropped characters use up none of the 60 bytes.
    return text::leftAnsi(kept, kFileNameBytes);
}

QString StoredFileName(const QString& name, const QString& extension)
{
    // The cleaned name may already fill all 60 bytes, so the dot and extension can push it over;
    // FitFileName brings the whole back within the limit.
    return FitFileName(ListedName(name) + u'.' + extension, kFileNameBytes);
}

PreparedFile PrepareFile(const QString& path, bool shrink)
{
    // The file's own name holds no character a file name may not hold; its extension is read
    // without trailing dots and blanks. Without a "." in it, both name and extension stay empty.
    const QString fileName = QFileInfo(path).fileName();
    const QString characters = ForbiddenNameCharacters(fileName);
    if (!characters.isEmpty())
        throw CaseUploadError(UploadNameRefusal(fileName, {}));
    const QString kept = NameWithoutTrailingDots(fileName);
    PreparedFile file;
    // Testing the original name as well lets "report." through, whose only dot is missing from the
    // trimmed name.
    if (kept.contains(u'.') || fileName.contains(u'.')) {
        file.FileName = ListedName(FileNameWithoutExt(kept));
        file.FileExt = ListedExtension(FileExtWithoutDot(kept));
    }
    // Checked before reading, so a forbidden file is refused without loading its content.
    CheckExtension(file.FileExt);
    file.Content = ReadUploadFile(path);

    const std::optional<PictureFormat> format = listedPictureFormat(file.FileExt);
    if (!format)
        return file;
    // Two formats are kept for a bitmap: its bytes are decoded as BMP but encoded as JPEG.
    const PictureFormat stored = *format == PictureFormat::Bmp ? PictureFormat::Jpeg : *format;
    if (*format == PictureFormat::Bmp)
        file.FileExt = QStringLiteral("jpg");
    try {
        QImage picture = image::decodePicture(file.Content, *format);
        if (shrink) {
            const QSize target = ShrunkSize(picture.size());
            // ShrunkSize returns the same size for a picture within the limit, so only larger ones
            // are resampled.
            if (target != picture.size())
                picture = image::resampledPicture(picture, target);
        }
        // JPEG holds no transparency, so all but 8-bit grey pictures are brought to plain RGB
        // first. PNG and TIFF skip this step.
        if (stored == PictureFormat::Jpeg && picture.format() != QImage::Format_Grayscale8)
            picture = picture.convertToFormat(QImage::Format_RGB32);
        // The content is replaced only once encoding has succeeded, so an error in an earlier step
        // leaves the bytes as read.
        file.Content = image::encodePicture(picture, stored);
    } catch (const image::ImageError&) {
        // An image the library cannot read or write is uploaded as it is.
    }
    return file;
}

void CheckStoredName(const QString& storedName)
{
    const QString refusal = UploadNameRefusal(storedName, ExcludeExt());
    if (!refusal.isEmpty())
        throw CaseUploadError(refusal);
}

void CheckContentSize(qint64 bytes, int megabytes)
{
    if (!IsWithinLimit(bytes, megabytes))
        throw CaseUploadError(QStringLiteral("檔案大於上傳限制%1M").arg(megabytes));
}

}  // namespace casedesk::caseupload

namespace casedesk {

TCaseUploadFiles::TCaseUploadFiles(bool withKind)
{
    fFileName =
        m_files.AddSField(QStringLiteral("FILENAME"), QStringLiteral("檔名"), caseupload::kFileNameBytes);
    // Without a kind column the pointer stays null, which FindRowWithoutKind tests before using
    // it.
    if (withKind)
        fKindName =
            m_files.AddSField(QStringLiteral("KINDNAME"), QStringLiteral("類別"), caseupload::kKindNameBytes);
    FFile_Ext =
        m_files.AddSField(QStringLiteral("FILE_EXT"), QStringLiteral("副檔名"), caseupload::kFileExtBytes);
    fBlobFile = m_files.AddLField(QStringLiteral("BLOBFILE"), QStringLiteral("附件"));
    fBlobFile->setVisible(false);
    m_files.RecIdField()->setVisible(false);
    m_files.Open();
}

int TCaseUploadFiles::AddFiles(const QStringList& paths, QStringList& refusals)
{
    int added = 0;
    for (const QString& path : paths) {
        // An unreadable file ends the loop by exception too; rows already added stay, but their
        // count is not returned.
        const caseupload::PreparedFile file = caseupload::PrepareFile(path, shrinkImages);
        // Measured after conversion, so a photo too large on disk can still fit once shrunk.
        if (!caseupload::IsWithinLimit(file.Content.size(), maxFileSizeM)) {
            refusals.append(caseupload::TooLargeMessage(path, maxFileSizeM));
            continue;
        }
        m_files.Append();
        fFileName->setAsString(file.FileName);
        FFile_Ext->setAsString(file.FileExt);
        fBlobFile->setAsBytes(file.Content);
        m_files.Post();
        ++added;
    }
    return added;
}

QString TCaseUploadFiles::GetFileName() const
{
    return caseupload::StoredFileName(fFileName->AsString(), FFile_Ext->AsString());
}

QString TCaseUploadFiles::FindRowWithRefusedName()
{
    // GetFileName reads the current row, so the loop moves through the list itself. Returning from
    // inside it leaves the refused row current.
    for (m_files.First(); !m_files.Eof(); m_files.Next()) {
        try {
            caseupload::CheckStoredName(GetFileName());
        } catch (const CaseUploadError& e) {
            return e.message();
        }
    }
    return {};
}

bool TCaseUploadFiles::FindRowWithoutKind()
{
    // Without the column no row can lack a kind, and the current row is left where it was.
    if (!fKindName)
        return false;
    for (m_files.First(); !m_files.Eof(); m_files.Next())
        if (fKindName->AsString().isEmpty())
            return true;
    return false;
}

}  // namespace casedesk
