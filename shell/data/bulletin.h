#pragma once
// The bulletin board's rules without its window: the period it lists, the topic a reply starts
// with, what the post dialog still asks for, and writing a post or a reply. A reply refreshes
// the last activity (LASTPOST) of the post it answers and of every post above it, so a period
// that holds the reply also holds its ancestors.
//
// The server numbers a post when it stores it; the board reads the list again after a post or
// a reply reached the server, so the new post has its number (and can be replied to) and is the
// current one.

#include "framework/core/dates.h"
#include "shell/data/suggcds.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

namespace casedesk::sugg {

// "意見公告", the kind of every post.
QString PostKind();
// "回覆:", what a reply's topic begins with.
QString ReplyPrefix();

struct BulletinPeriod {
    QDate from;
    QDate to;
};
// The period the board opens with: yesterday to today.
BulletinPeriod DefaultBulletinPeriod(const QDate& today);

// The topic a reply to a post of this topic starts with: the topic itself when it begins with
// "回覆:", else "回覆:" in front of it, so the prefix never doubles.
QString ReplyTopic(const QString& topic);

// What the post dialog still needs, blanks not counting: "請輸入主題" without a topic,
// "請輸入內容" without a text; empty when it may be confirmed.
QString PostDialogHint(const QString& topic, const QString& text);

// The board on its post dataset (which it does not own).
class TBulletinBoard {
public:
    using Clock = std::function<QDateTime()>;
    explicit TBulletinBoard(TSuggCDS& posts, Clock now = LocalNow);

    TSuggCDS& Posts() const { return m_posts; }

    // Lists the posts whose last activity falls on the days from .. to: BLASTPOST the first day
    // at 00:00, ELASTPOST the day after the last at 00:00.
    void Query(const QDate& from, const QDate& to);

    // Writes a new post of the user and applies it. Once the server took it the list has been
    // read again and the new post is current. When the server refuses it (the reconcile handling
    // has shown why: its reason is raised) or cannot be reached (the failure goes on), nothing
    // of it stays in the list, the list as it was.
    void WritePost(const QString& topic, const QString& text, const QString& userName);
    // Writes a reply to the current post, refreshes LASTPOST of the posts above it that the list
    // holds, and applies all at once; a failure as for WritePost, no refreshed activity left.
    void WriteReply(const QString& topic, const QString& text, const QString& userName);

private:
    void Write(const QVariant& parent, const QString& topic, const QString& text, const QString& userName);
    void WalkUp(const QDateTime& at);
    void FindWritten(const QVariant& parent, const QString& topic, const QDateTime& at);

    TSuggCDS& m_posts;
    Clock m_now;
    BulletinPeriod m_period;
};

}  // namespace casedesk::sugg
