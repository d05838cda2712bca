#pragma once
// A band of a report page: a strip as wide as the page's printable area holding text boxes. Its
// kind decides when it is printed; a data band repeats once per row of its data source.

#include "platform/report/textbox.h"

#include <QString>

#include <memory>
#include <vector>

namespace casedesk::report {

class DataSource;

enum class BandKind {
    ReportTitle,    // once, at the top of the first page
    PageHeader,     // at the top of every page
    ColumnHeader,   // below the page header on every page
    Header,         // before the first row of the next data band
    GroupHeader,    // likewise, after the header
    MasterData,     // once per row of its source (once without a source)
    DetailData,     // once per row, for every row of the master data band above it
    SubDetailData,  // once per row, for every row of the detail data band above it
    GroupFooter,    // after the last row of the data band above it
    Footer,         // likewise, after the group footer
    ReportSummary,  // once, after everything else
    ColumnFooter,   // at the bottom of every page, above the page footer
    PageFooter,     // at the bottom of every page
    Child,          // right after the band whose child it is
};

QString bandKindName(BandKind kind);

class Band {
public:
    Band(BandKind kind, double height);

    BandKind kind() const { return m_kind; }
    bool isData() const;

    QString name;
    double height = 0.0;  // mm
    // A stretching band grows to hold its boxes; it never shrinks below its height.
    bool stretches = true;
    // Not owned; a data band without a source prints once.
    DataSource* dataSource = nullptr;

    // The band printed right after this one (not owned: every band belongs to its page).
    Band* child() const { return m_child; }
    void setChild(Band* child) { m_child = child; }

    TextBox* addBox();
    const std::vector<std::unique_ptr<TextBox>>& boxes() const { return m_boxes; }

private:
    BandKind m_kind;
    Band* m_child = nullptr;
    std::vector<std::unique_ptr<TextBox>> m_boxes;
};

}  // namespace casedesk::report
