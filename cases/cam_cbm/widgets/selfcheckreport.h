#pragma once
// The self-check report as an A4 PDF ("評估消防安全設備變更設計自我檢視報告表"): the fifteen points of
// the memo in a framed table, the result, the designer and the supervisor, dated today. The
// designer's signature signs the file it makes.

#include <QByteArray>
#include <QDate>
#include <QString>

namespace casedesk::camrm {

struct SelfCheckReportData {
    QString camId;           // names the temporary file
    QString memo;            // CAMMANMEMO
    QString designerName;    // the case's KaUSERNAME
    QString supervisorName;  // the supervisor party's CNAME
    QDate date;              // the report's date
};

// Builds the report and writes it as PDF to the private temporary file named by the case key
// (no extension); answers the file's content.
QByteArray BuildSelfCheckReportPdf(const SelfCheckReportData& data);

}  // namespace casedesk::camrm
