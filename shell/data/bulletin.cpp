#include "shell/data/bulletin.h"

#include "platform/data/bcd.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataerror.h"

#include <QSet>
#include <QTime>

namespace casedesk::sugg {
namespace {

QDateTime StartOfDay(const QDate& day)
{
    return QDateTime(day, QTime(0, 0));
}

// The wall-clock time to the second (what the server stores of a time stamp).
bool SameSecond(const QDateTime& a, const QDateTime& b)
{
    return a.date() == b.date() && a.time().hour() == b.time().hour() &&
           a.time().minute() == b.time().minute() && a.time().second() == b.time().second();
}

// A post's number; -1 for none.
qint64 Number(const QVariant& value)
{
    return value.isValid() ? value.value<data::Bcd>().unscaled() : -1;
}

}  // namespace

QString PostKind()
{
    return QStringLiteral("意見公告");
}

QString ReplyPrefix()
{
    return QStringLiteral("回覆:");
}

BulletinPeriod DefaultBulletinPeriod(const QDate& today)
{
    return {today.addDays(-1), today};
}

QString ReplyTopic(const QString& topic)
{
    return topic.startsWith(ReplyPrefix()) ? topic : ReplyPrefix() + topic;
}

QString PostDialogHint(const QString& topic, const QString& text)
{
    if (topic.trimmed().isEmpty())
        return QStringLiteral("請輸入主題");
    if (text.trimmed().isEmpty())
        return QStringLiteral("請輸入內容");
    return QString();
}

TBulletinBoard::TBulletinBoard(TSuggCDS& posts, Clock now)
    : m_posts(posts), m_now(std::move(now)), m_period(DefaultBulletinPeriod(m_now().date()))
{
}

void TBulletinBoard::Query(const QDate& from, const QDate& to)
{
    m_period = {from, to};
    m_posts.Close();
    m_posts.Param_BLASTPOST->setValue(StartOfDay(from));
    m_posts.Param_ELASTPOST->setValue(StartOfDay(to.addDays(1)));
    m_posts.Open();
}

void TBulletinBoard::WritePost(const QString& topic, const QString& text, const QString& userName)
{
    Write(QVariant(), topic, text, userName);
}

void TBulletinBoard::WriteReply(const QString& topic, const QString& text, const QString& userName)
{
    if (m_posts.IsEmpty())
        throw data::DataSetError(QStringLiteral("請先選擇要回覆的資料"));
    // A post the server has not taken has no number yet: a reply could not name it.
    const QVariant parent = m_posts.SUGGSEQ->Value();
    if (!parent.isValid())
        throw data::DataSetError(QStringLiteral("這筆資料尚未存到伺服器,無法回覆"));
    Write(parent, topic, text, userName);
}

void TBulletinBoard::Write(const QVariant& parent, const QString& topic, const QString& text,
                           const QString& userName)
{
    const QDateTime at = m_now();
    {
        data::ControlsHold hold(*m_posts.ClientDataSet());
        // What is not stored is taken back: the post and the activity it refreshed.
        UnsentChanges unsent{&m_posts};
        m_posts.Append();
        m_posts.KIND->setAsString(PostKind());
        m_posts.PARANT->setValue(parent);
        m_posts.LASTPOST->setAsDateTime(at);
        m_posts.UNAME->setAsString(userName);
        m_posts.TOPIC->setAsString(topic);
        m_posts.MEMO->setAsString(text);
        m_posts.Post();
        const data::Bookmark written = m_posts.Bookmark();
        WalkUp(at);
        ApplyOrRaise(m_posts);
        unsent.Sent();
        m_posts.setBookmark(written);
    }
    Query(m_period.from, m_period.to);
    FindWritten(parent, topic, at);
}

void TBulletinBoard::WalkUp(const QDateTime& at)
{
    // Stored posts that name each other in a ring would never end the walk.
    QSet<QString> seen;
    while (!m_posts.PARANT->IsNull()) {
        const QVariant parent = m_posts.PARANT->Value();
        const QString key = m_posts.PARANT->AsString();
        if (seen.contains(key) || !m_posts.Locate(QStringLiteral("SUGGSEQ"), parent))
            return;
        seen.insert(key);
        m_posts.Edit();
        m_posts.LASTPOST->setAsDateTime(at);
        m_posts.Post();
    }
}

void TBulletinBoard::FindWritten(const QVariant& parent, const QString& topic, const QDateTime& at)
{
    // The highest number that matches is the newest such post: this one.
    data::ClientDataSet& ds = *m_posts.ClientDataSet();
    int found = -1;
    qint64 highest = -1;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        if (Number(ds.ValueAt(r, m_posts.PARANT)) != Number(parent) ||
            ds.ValueAt(r, m_posts.TOPIC).toString() != topic ||
            !SameSecond(ds.ValueAt(r, m_posts.LASTPOST).toDateTime(), at))
            continue;
        const qint64 value = Number(ds.ValueAt(r, m_posts.SUGGSEQ));
        if (value > highest) {
            highest = value;
            found = r;
        }
    }
    if (found >= 0)
        ds.setRecNo(found + 1);
}

}  // namespace casedesk::sugg
