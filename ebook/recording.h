#pragma once
// A controller without widgets: it lays a page out with the geometry of the edit or view mode
// and keeps every primitive in a list, in creation order. Unit tests of pages assert element
// counts, kinds and positions with it; the trace tool prints it.
//
//   TEBookRecControler rec(EBookMode::Edit, storedText);
//   rec.LoadEBook(std::make_unique<TCAM02Frame>(nullptr, nullptr));
//   EXPECT_EQ(rec.ElementCount(), 123);
//   EXPECT_EQ(rec.Element(5).rect, QRect(157, 22, 103, 23));

#include "ebook/placing.h"

#include <vector>

namespace casedesk::ebook {

class TEBookRecControler : public TEBookPlacingControler {
public:
    explicit TEBookRecControler(EBookMode mode = EBookMode::Edit, QStringView aText = {});

    // Everything placed, in creation order.
    const std::vector<EBookPrimitive>& Primitives() const { return m_primitives; }
    // The primitive of element n (1-based); throws std::out_of_range when there is none.
    const EBookPrimitive& Element(int n) const;
    // Elements only, in number order.
    std::vector<EBookPrimitive> Elements() const;

    // The controller's trace: one line per primitive, then TOTAL (see FormatTrace).
    QString Trace() const;

    // Report mode (IsReport). No controller of the client is in report mode; this one can be,
    // so that a page's report-only parts can be traced and tested.
    void SetReportMode(bool on) { FIsReport = on; }

protected:
    void AddSheet(int sheetsBefore) override;
    void Place(const EBookPrimitive& p) override;

private:
    std::vector<EBookPrimitive> m_primitives;
    std::vector<std::size_t> m_elementIndex;  // element n -> index in m_primitives
};

}  // namespace casedesk::ebook
