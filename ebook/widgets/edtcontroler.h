#pragma once
// The edit controller: a real editor for every element, each change written into the page-data
// text at once, so SortedData is always current. Rows are nCellHeight - 3 = 22 pixels high and
// adjacent cells overlap by 3 pixels.
//
//   TEBookEdtControler c(storedText);
//   c.LoadEBook(cls->Create(&caseRecord, &pageRecord));
//   layout->addWidget(c.EBookFrame());   // the dialog sizes itself to c.nMaxWidth + 40
//   ...
//   if (c.SortedData() != storedText) store(c.SortedData());

#include "ebook/widgets/widgetcontroler.h"

namespace casedesk::ebook {

class TEBookEdtControler : public TEBookWidgetControler {
public:
    explicit TEBookEdtControler(QStringView aText = {});

    // Replaces the values with those of aText and shows them in every editor; elements the
    // text leaves out become empty. Nothing is written back while loading.
    void ReadLoad(QStringView aText);

protected:
    void Place(const EBookPrimitive& p) override;

private:
    void EditorChanged(QWidget* editor);
    // Shows the value of element n in its editor, change signals blocked.
    void ShowValue(QWidget* editor, int n);
};

}  // namespace casedesk::ebook
