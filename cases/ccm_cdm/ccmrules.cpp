/*
 * Decides and computes what the inspection-report windows need: which list actions a row allows,
 * the list's condition text, the contents of new and copied case records, the improvement-measures
 * text, and attachment names and limits. Those functions work on the values or records they are
 * handed and send nothing. CancelCCMFiling and StoreCCMPlanMarking instead go to the server: each
 * makes datasets on the given connection, opens them for one case key, changes them locally and
 * sends the changes with ApplyUpdates.
 */
#include "cases/ccm_cdm/ccmrules.h"

#include "books/ccm/ccmremarks.h"
#include "cases/ccm_cdm/ccmstatus.h"
#include "ebook/pagedata.h"
#include "framework/core/guid.h"
#include "framework/data/sqlgen.h"
#include "platform/data/dataerror.h"
#include "platform/text/commatext.h"

#include <QDateTime>
#include <QFileInfo>

namespace casedesk::ccmrm {

CCMListActions ListActionsFor(const CCMListRow& row, const TKaUserInfo& user)
{
    const TKaUserKind kind = user.UserKind();
    CCMListActions a;
    a.NewCase = kind != TKaUserKind_KaCOMPANY;
    // Without a row the answer ends here, so NewCase is the one action that can be on, and it
    // depends on the user's kind alone.
    if (row.empty)
        return a;
    a.Delete = CanDeleteCase(row.status, kind);
    a.CopyToNew = true;
    a.Edit = true;
    a.File = CanFileCase(row.status, kind);
    a.Export = IsAccepted(row.status);
    a.AcceptForm = IsAccepted(row.status);
    a.Preview = CanPreviewApplication(row.status);
    a.History = true;
    a.CancelFiling = CanCancelFiling(row.status, row.professionalId, user.UserID());
    return a;
}

// The parts added to the generator form one condition. An empty result means the query was neither
// for accepted cases nor narrowed by a site text, and then the condition becomes every status but
// the accepted one.
QString CCMListCondition(const CCMListQuery& query)
{
    TBaseSQLGen gen;
    if (query.accepted) {
        gen.Where(QStringLiteral("M.KaSTATUS = ") + QuotedStr(query.acceptedCaption));
        gen.WhereBetweenDate(QStringLiteral("M.ADATE"), query.from, query.to);
    }
    // The text is matched anywhere in the column: "abc" is searched as "%abc%". An empty text adds
    // no condition.
    if (!query.siteName.isEmpty())
        gen.WhereLike(QStringLiteral("M.SBMNAME"), QLatin1Char('%') + query.siteName + QLatin1Char('%'));
    if (!query.siteAddress.isEmpty())
        gen.WhereLike(QStringLiteral("M.SBMADDR"), QLatin1Char('%') + query.siteAddress + QLatin1Char('%'));
    const QString where = gen.GenWhere();
    return where.isEmpty() ? QStringLiteral("M.KaSTATUS <> ") + QuotedStr(query.acceptedCaption) : where;
}

void ApplyNewCCMCaseDefaults(TCCMCDS& ccm, const TKaUserInfo& user,
                             const std::optional<CCMOnlyParty>& onlyParty)
{
    ccm.CCMID->setAsString(NewGuidString());
    ccm.KaSTATUS->setAsString(CCMStatusText(CCMStatus::Editing));
    // An empty id clears both company fields, so a professional without a company leaves them null
    // instead of holding empty strings.
    const auto setCompany = [&ccm](const QString& id, const QString& name) {
        if (id.isEmpty()) {
            ccm.KaCOMPID->Clear();
            ccm.KaCOMPNAME->Clear();
        } else {
            ccm.KaCOMPID->setAsString(id);
            ccm.KaCOMPNAME->setAsString(name);
        }
    };
    // A company's own case leaves the professional and the assistant open, and onlyParty is not
    // looked at for it.
    switch (user.UserKind()) {
        case TKaUserKind_KaUSER:
            ccm.KaUSERID->setAsString(user.UserID());
            ccm.KaUSERNAME->setAsString(user.UserName());
            if (onlyParty)
                setCompany(onlyParty->id, onlyParty->name);
            break;
        case TKaUserKind_KaSUBUSER:
            ccm.KaSUBUSERID->setAsString(user.UserID());
            ccm.KaSUBUSERNAME->setAsString(user.UserName());
            if (onlyParty) {
                ccm.KaUSERID->setAsString(onlyParty->id);
                ccm.KaUSERNAME->setAsString(onlyParty->name);
                // The company comes from the professional's picker row, so the two always belong
                // together here.
                setCompany(onlyParty->compId, onlyParty->compName);
            }
            break;
        case TKaUserKind_KaCOMPANY:
            setCompany(user.UserID(), user.UserName());
            break;
    }
}

// The case key, status, parties, filing year, inspection dates, result and improvement measures
// are not in the list. A copy therefore keeps the new record's own key and status and starts
// without the old inspection's outcome.
const QStringList& CCMCopiedCaseFields()
{
    static const QStringList fields = {
        QStringLiteral("MCIDKIND"), QStringLiteral("MID"),
        QStringLiteral("MNAME"),    QStringLiteral("MREPRESENTATIVE"),
        QStringLiteral("MREJOBS"),  QStringLiteral("MBIRTHDAY"),
        QStringLiteral("MSEX"),     QStringLiteral("MCADDR"),
        QStringLiteral("MHADDR"),   QStringLiteral("MTEL"),
        QStringLiteral("MEMAIL"),   QStringLiteral("MISMAIL"),
        QStringLiteral("SBMNAME"),  QStringLiteral("SBMADDR"),
        QStringLiteral("BUFLOOR"),  QStringLiteral("BDFLOOR"),
        QStringLiteral("CCMFLOOR"), QStringLiteral("USELIC"),
        QStringLiteral("AREA"),     QStringLiteral("USENAME"),
        QStringLiteral("USEREAL"),  QStringLiteral("IDNO"),
        QStringLiteral("SKIND"),    QStringLiteral("MMOBIL"),
        QStringLiteral("S103"),
    };
    return fields;
}

void CopyCCMCaseFields(const TCCMCDS& source, TCCMCDS& target)
{
    for (const QString& name : CCMCopiedCaseFields()) {
        // Fields are looked up by name in both records, so every name in the list must be one that
        // TCCMCDS defines. A null in the source leaves the target's value as it was; it does not
        // clear it.
        const data::Field* from = source.ClientDataSet()->FieldByName(name);
        if (!from->IsNull())
            target.ClientDataSet()->FieldByName(name)->setValue(from->Value());
    }
}

QStringList CollectCCMRemarks(const std::vector<CCMRemarksPage>& pages)
{
    QStringList lines;
    for (const CCMRemarksPage& page : pages) {
        const std::optional<int> element = books::CCMRemarksElement(page.code);
        if (!element)
            continue;
        // The memo is stored inside the page data as one comma text and is split here into its
        // separate lines.
        const QStringList remarks =
            text::splitCommaText(ebook::EBookPageData(page.data).GetElementValue(*element));
        if (remarks.isEmpty())
            continue;
        // A page named "A" with note "B" is headed 【A B】, and without a note 【A】. The header is
        // built only after the remarks proved non-empty, so no header stands alone.
        QString header = QStringLiteral("【") + page.name;
        if (!page.note.isEmpty())
            header += QLatin1Char(' ') + page.note;
        lines << header + QStringLiteral("】");
        lines << remarks;
    }
    return lines;
}

// The lines "a" and "b" give "a", CR LF, "b", CR LF; the last line is ended too. No lines give an
// empty text.
QString CCMRemarksText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

std::optional<int> CCMAttachmentMaxSizeM(int authorityIndex)
{
    if (authorityIndex == 0)
        return kCCMFirstAuthorityMaxFileSizeM;
    return std::nullopt;
}

// Only the last extension goes: "plan.v2.pdf" gives "plan.v2".
QString CCMAttachmentName(const QString& fileName)
{
    return QFileInfo(fileName).completeBaseName();
}

// "photo.jpeg" gives "jpe" and "plan.v2.pdf" gives "pdf"; a name without a dot gives an empty
// text.
QString CCMAttachmentExt(const QString& fileName)
{
    return QFileInfo(fileName).suffix().left(3);
}

bool DropsSecondProfessional(const QString& caseProfessionalId, const QString& secondProfessionalId)
{
    return caseProfessionalId.isEmpty() || caseProfessionalId == secondProfessionalId;
}

void CancelCCMFiling(TCCMRMDataSnapConnection* con, const QString& ccmId, const QString& userName)
{
    auto* ccm = TBaseCCMRMCDS::CreateByConnection<TCCMCDS>(con);
    auto* history = TBaseCCMRMCDS::CreateByConnection<TCCMHistoryCDS>(con);
    // Both belong to the connection; they go when this step ends.
    const std::unique_ptr<TCCMCDS> ccmOwner(ccm);
    const std::unique_ptr<TCCMHistoryCDS> historyOwner(history);
    ccm->ParamCCMID->setAsString(ccmId);
    ccm->Open();
    // The status is read afresh from the server, because the case may have moved on since the
    // caller's list was loaded. A case that is gone is refused with the same message.
    const QString status = ccm->KaSTATUS->AsString();
    if (ccm->IsEmpty() ||
        (status != CCMStatusText(CCMStatus::Filed) && status != CCMStatusText(CCMStatus::AwaitingCompany)))
        throw data::DataSetError(QStringLiteral("單況已改變,無法取消掛件"));

    history->ParamCCMID->setAsString(ccmId);
    history->Open();
    history->Append();
    history->CCMID->setAsString(ccmId);
    const QDateTime now = QDateTime::currentDateTime();
    // The milliseconds are cut off: 10:15:30.250 is recorded as 10:15:30.
    history->BACKDATE->setAsDateTime(now.addMSecs(-now.time().msec()));
    // The filing date has to be taken over here, before CDATE is cleared in the case below.
    history->SENDDATE->setValue(ccm->CDATE->Value());
    history->BACKUSER->setAsString(userName);
    history->BACKMEMO->setAsString(QStringLiteral("取消掛件"));
    history->Post();

    ccm->Edit();
    ccm->KaSTATUS->setAsString(CCMStatusText(CCMStatus::Editing));
    ccm->CDATE->Clear();
    ccm->Post();
    // The case goes first, so a return record is sent only for a case whose status change was
    // accepted.
    if (ccm->ApplyUpdates(0) == 0)
        history->ApplyUpdates(0);
}

int StoreCCMPlanMarking(TCCMRMDataSnapConnection* con, const QString& ccmId, bool marked)
{
    const std::unique_ptr<TCCMODCDS> marker(TBaseCCMRMCDS::CreateByConnection<TCCMODCDS>(con));
    marker->ParamCCMID->setAsString(ccmId);
    marker->Open();
    // Rows change only when the answer differs from what is stored. Giving the same answer twice
    // leaves nothing to send.
    if (marked && marker->IsEmpty()) {
        marker->Append();
        marker->CCMID->setAsString(ccmId);
        marker->Post();
    } else if (!marked && !marker->IsEmpty()) {
        marker->Delete();
    }
    return marker->ApplyUpdates(0);
}

}  // namespace casedesk::ccmrm
