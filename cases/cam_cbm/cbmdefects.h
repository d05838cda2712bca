#pragma once
// The completion-inspection defect record "峻工查驗缺失記錄" of a site-inspection case, without
// widgets: on one A4 landscape page the title, six lines of the case's data and a framed table of
// the authority's defects (inspector, time, category, kind, detail, memo), one row per defect in
// the dataset's order. The case frame's tab "峻工查驗" prints it (widgets/cbmdefects.h).

#include "cases/cam_cbm/cbmrmcds.h"
#include "cases/cam_cbm/printdocument.h"

namespace casedesk::cbmrm {

// The document's title and the caption of its tab.
QString DefectRecordTitle();  // "峻工查驗缺失記錄"

// The record of the case's current values; its row band shows the fields of defects, which the
// printing window walks.
cases::PrintDocument DefectRecord(const TCBMCDS& cbm, const TCBMCKCDS& defects);

// The six lines of the case's data above the table, top to bottom: KIND through DFLOOR each as
// "label:" and its value padded to the field's fixed byte width, so their columns stay aligned
// (no blanks after the last);
// CBMNAME, ADDR, BUILDLIC and USELIC each as "label:value"; KaUSERNAME, USERMAN and USERTEL with
// values padded to their display widths.
QStringList DefectRecordHeaderLines(const TCBMCDS& cbm);

}  // namespace casedesk::cbmrm
