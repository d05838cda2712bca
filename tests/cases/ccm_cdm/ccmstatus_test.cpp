// The inspection report's status machine: every move the table names, for the actor it names
// only, and what each status allows in the windows.

#include "cases/ccm_cdm/ccmstatus.h"

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::ccmrm;

namespace {

const QString kEditing = QStringLiteral("編輯中"), kAwaiting = QStringLiteral("待簽章"),
              kFiled = QStringLiteral("申報中"), kAccepted = QStringLiteral("已受理"),
              kReturned = QStringLiteral("已退件");
// The loops below run over this list, so a new status has to be added here to be tried in every
// pair.
const QString kStatuses[] = {kEditing, kAwaiting, kFiled, kAccepted, kReturned};

// One permitted move: the statuses it joins, who may make it and the name FindMove must return for
// it.
struct Move {
    QString from, to;
    CCMActor who;
    CCMMove move;
};

// Start, end and actor together must be unique, because the lookup in the test keeps the last
// match. The actor matters: from 待簽章 back to 編輯中 is a CompanyReturn for the company but a
// CancelFiling for the professional.
const Move kMoves[] = {
    {kEditing, kAwaiting, CCMActor::Professional, CCMMove::Filing},
    {kReturned, kAwaiting, CCMActor::Professional, CCMMove::Filing},
    {kEditing, kFiled, CCMActor::Professional, CCMMove::Filing},
    {kReturned, kFiled, CCMActor::Professional, CCMMove::Filing},
    {kAwaiting, kFiled, CCMActor::Company, CCMMove::CompanyFiling},
    {kAwaiting, kEditing, CCMActor::Company, CCMMove::CompanyReturn},
    {kFiled, kEditing, CCMActor::Professional, CCMMove::CancelFiling},
    {kAwaiting, kEditing, CCMActor::Professional, CCMMove::CancelFiling},
    {kFiled, kAccepted, CCMActor::Authority, CCMMove::Accept},
    {kFiled, kReturned, CCMActor::Authority, CCMMove::Return},
};

}  // namespace

TEST(CCMStatusMachine, StatusTextsRoundTripAndNothingElseIsAStatus)
{
    for (CCMStatus s : {CCMStatus::Editing, CCMStatus::AwaitingCompany, CCMStatus::Filed, CCMStatus::Accepted,
                        CCMStatus::Returned})
        EXPECT_EQ(CCMStatusFromText(CCMStatusText(s)), s);
    // The match is exact. An empty text, an unknown one and a known one with a trailing blank all
    // give no status.
    for (const QString& other : {QString(), QStringLiteral("未掛號"), QStringLiteral("編輯中 ")})
        EXPECT_FALSE(CCMStatusFromText(other)) << other.toStdString();
}

// Every pair of statuses for every actor: exactly the table's moves exist.
TEST(CCMStatusMachine, OnlyTheTablesMovesExist)
{
    for (const QString& from : kStatuses)
        for (const QString& to : kStatuses)
            for (CCMActor who : {CCMActor::Professional, CCMActor::Company, CCMActor::Authority}) {
                // It stays empty unless the table has a row for this triple. Five by five statuses
                // and three actors make 75 combinations, of which ten are moves and 65 must be
                // refused, staying in the same status among them.
                std::optional<CCMMove> expected;
                for (const Move& m : kMoves)
                    if (m.from == from && m.to == to && m.who == who)
                        expected = m.move;
                EXPECT_EQ(FindMove(from, to, who), expected)
                    << from.toStdString() << " -> " << to.toStdString() << " by " << int(who);
            }
    // A text that is no status gives no move on either side, even where the other status and the
    // actor would fit.
    EXPECT_FALSE(FindMove(QStringLiteral("未知"), kFiled, CCMActor::Professional));
    EXPECT_FALSE(FindMove(kEditing, QStringLiteral("未知"), CCMActor::Professional));
}

TEST(CCMStatusMachine, ActorsByUserKind)
{
    EXPECT_EQ(ActorOf(TKaUserKind_KaUSER), CCMActor::Professional);
    EXPECT_EQ(ActorOf(TKaUserKind_KaCOMPANY), CCMActor::Company);
    EXPECT_FALSE(ActorOf(TKaUserKind_KaSUBUSER)) << "an assistant moves no status";
}

TEST(CCMStatusMachine, FilingGoesToTheAuthorityUnlessACompanyHasStillToSign)
{
    // The case waits for the company only when the second flag is set and the first is not. With
    // both set nothing is left to sign, and it goes straight to 申報中.
    EXPECT_EQ(StatusAfterFiling(false, false), CCMStatus::Filed);
    EXPECT_EQ(StatusAfterFiling(true, true), CCMStatus::Filed);
    EXPECT_EQ(StatusAfterFiling(false, true), CCMStatus::AwaitingCompany);
}

// What each status allows: modify, delete (professional / assistant / company), file (professional /
// assistant / company), accepted, preview.
TEST(CCMStatusMachine, WhatEachStatusAllows)
{
    // There is no column for deletion by the assistant, because he is checked against the
    // professional's column. Filing needs a column of its own for him, since there the two differ.
    struct Row {
        QString status;
        bool modify, deleteByProfessional, deleteByCompany, fileByProfessional, fileByAssistant,
            fileByCompany, accepted, preview;
    };
    // A returned case allows exactly what one being edited allows. While a case waits for the
    // company, filing by the company is the one thing left open.
    const Row rows[] = {
        {kEditing, true, true, false, true, false, false, false, true},
        {kAwaiting, false, false, false, false, false, true, false, false},
        {kFiled, false, false, false, false, false, false, false, false},
        {kAccepted, false, false, false, false, false, false, true, false},
        {kReturned, true, true, false, true, false, false, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.status.toStdString());
        EXPECT_EQ(CanModifyCase(r.status), r.modify);
        EXPECT_EQ(CanDeleteCase(r.status, TKaUserKind_KaUSER), r.deleteByProfessional);
        EXPECT_EQ(CanDeleteCase(r.status, TKaUserKind_KaSUBUSER), r.deleteByProfessional);
        EXPECT_EQ(CanDeleteCase(r.status, TKaUserKind_KaCOMPANY), r.deleteByCompany);
        EXPECT_EQ(CanFileCase(r.status, TKaUserKind_KaUSER), r.fileByProfessional);
        EXPECT_EQ(CanFileCase(r.status, TKaUserKind_KaSUBUSER), r.fileByAssistant);
        EXPECT_EQ(CanFileCase(r.status, TKaUserKind_KaCOMPANY), r.fileByCompany);
        EXPECT_EQ(IsAccepted(r.status), r.accepted);
        EXPECT_EQ(CanPreviewApplication(r.status), r.preview);
    }
}

// "取消掛件" compares the case's professional with the user by ID, never by name.
TEST(CCMStatusMachine, OnlyTheCasesProfessionalCancelsAFiling)
{
    const QString own = QStringLiteral("A123456789");
    EXPECT_TRUE(CanCancelFiling(kFiled, own, own));
    EXPECT_TRUE(CanCancelFiling(kAwaiting, own, own));
    // The status would allow it, but another person's ID doesn't.
    EXPECT_FALSE(CanCancelFiling(kFiled, own, QStringLiteral("F228451316")));
    // Two empty IDs are equal as texts and must still not count as a match, or a case without a
    // professional could be cancelled by a user without an ID.
    EXPECT_FALSE(CanCancelFiling(kFiled, QString(), QString()));
    for (const QString& status : {kEditing, kAccepted, kReturned})
        EXPECT_FALSE(CanCancelFiling(status, own, own)) << status.toStdString();
}

TEST(CCMStatusMachine, ArchivedCasesReadTheArchiveProviders)
{
    EXPECT_TRUE(UsesArchiveProviders(1));
    // Only the value 1 selects the archive. Null, as in a row where the flag was never set, reads
    // the live providers, and so does 2.
    for (const QVariant& v : {QVariant(), QVariant(0), QVariant(2)})
        EXPECT_FALSE(UsesArchiveProviders(v));
}
