/*
 * Keeps a file list and the content of its current row in step, over two datasets that the caller
 * owns. The constructor links them by CMATTSGUID, so the row the list stands on decides which
 * content is read or written. Content is open only while one file is viewed or a batch is added.
 */
#include "shell/data/sharedfiles.h"

#include "framework/core/dates.h"
#include "framework/core/filenames.h"
#include "framework/core/guid.h"
#include "framework/core/tempfiles.h"
#include "platform/data/clientdataset.h"

#include <QFileInfo>

namespace casedesk::pubrm {
namespace {

constexpr int kFileNameBytes = 60;  // FILENAME of pCMAtts

// Opens the content dataset for one action and closes it again on every path.
class ContentOpen {
public:
    explicit ContentOpen(TCMFilesCDS& files) : m_files(files) { m_files.Open(); }
    ~ContentOpen() { m_files.Close(); }
    ContentOpen(const ContentOpen&) = delete;
    ContentOpen& operator=(const ContentOpen&) = delete;

private:
    TCMFilesCDS& m_files;
};

}  // namespace

QString SharedFileName(const QString& path)
{
    return FitFileName(QFileInfo(path).fileName(), kFileNameBytes);
}

TSharedFiles::TSharedFiles(TCMAttsCDS& atts, TCMFilesCDS& files) : m_atts(atts), m_files(files)
{
    m_files.LinkToMaster(m_atts.NewDataSource(), {m_atts.CMATTSGUID}, {m_files.CMATTSGUID}, 0);
}

void TSharedFiles::Query()
{
    m_atts.Close();
    m_atts.Open();
}

void TSharedFiles::View()
{
    if (m_atts.IsEmpty())
        return;
    const QString name = m_atts.FILENAME->AsString();
    // An empty content dataset yields empty bytes, so a row without content still reaches the
    // temporary file step.
    ContentOpen open(m_files);
    OpenBlobAsTempFile(m_files.IsEmpty() ? QByteArray() : m_files.CMFILE->AsBytes(), name);
}

QStringList TSharedFiles::KindsInUse()
{
    QStringList kinds;
    if (m_atts.IsEmpty())
        return kinds;
    // The scan moves the list's current row, so the bookmark must be taken before First and
    // restored after the loop. Kinds A, B, A give A, B.
    data::ControlsHold hold(*m_atts.ClientDataSet());
    const data::Bookmark here = m_atts.Bookmark();
    for (m_atts.First(); !m_atts.Eof(); m_atts.Next()) {
        const QString kind = m_atts.UKIND->AsString();
        if (!kinds.contains(kind))
            kinds << kind;
    }
    m_atts.setBookmark(here);
    return kinds;
}

int TSharedFiles::Add(const QStringList& picked, const ProcessFile& process)
{
    int added = 0;
    bool refused = false;
    {
        ContentOpen open(m_files);
        // The loop works on a copy of the path, so a rename by process reaches the stored name but
        // leaves picked unchanged.
        for (QString file : picked) {
            const QByteArray content = process(file);
            if (content.isEmpty())
                continue;
            if (!AddOne(SharedFileName(file), content)) {
                refused = true;
                break;
            }
            ++added;
        }
    }
    // Reached only after the content dataset has closed. With three files and the second refused,
    // the third is never processed, the list is reloaded and the answer is 1.
    if (refused)
        Query();
    return added;
}

bool TSharedFiles::AddOne(const QString& fileName, const QByteArray& content)
{
    m_atts.Append();
    m_atts.CMATTSGUID->setAsString(NewGuidString());
    m_atts.UDATE->setAsDateTime(LocalNow());
    m_atts.FILENAME->setAsString(fileName);
    m_atts.Post();
    // The list row must be accepted first, because the content row takes its key from it.
    if (m_atts.ApplyUpdates(0) != 0)
        return false;
    m_files.Append();  // the key comes from the list's current row
    m_files.CMFILE->setAsBytes(content);
    m_files.Post();
    return m_files.ApplyUpdates(0) == 0;
}

bool TSharedFiles::FinishEdit(bool confirmed)
{
    if (confirmed && m_atts.CheckCanApply())
        return m_atts.ApplyUpdates(0) == 0;
    // Cancelling also answers true, since false is kept for a refused save.
    m_atts.Cancel();
    return true;
}

}  // namespace casedesk::pubrm
