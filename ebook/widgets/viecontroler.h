#pragma once
// The view controller: the same page with read-only labels only; rows are nCellHeight = 25
// pixels high, so a view is taller than its edit form. A ticked check box shows ☑, any other
// value ☐.

#include "ebook/widgets/widgetcontroler.h"

namespace casedesk::ebook {

class TEBookVieControler : public TEBookWidgetControler {
public:
    explicit TEBookVieControler(QStringView aData = {});

protected:
    void Place(const EBookPrimitive& p) override;
};

}  // namespace casedesk::ebook
