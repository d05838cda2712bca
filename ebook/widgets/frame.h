#pragma once
// Where the edit and view controllers put their controls: a page control (TEBookFrame) whose
// tab sheets (TEBookSheet) each hold one scroll box. A one-sheet page shows no tabs; from the
// second sheet on the tabs 第1頁, 第2頁, ... show.

#include "platform/ui/pagecontrol.h"

#include <QScrollArea>
#include <QWidget>

#include <vector>

namespace casedesk::ebook {

class TEBookControler;

// The scroll box of a sheet: controls go on its content widget, which grows to hold them. A
// wheel turn anywhere over the sheet scrolls it by a whole page (Shift: horizontally).
class TEBookScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit TEBookScrollBox(QWidget* parent = nullptr);

    // The widget the controls are placed on.
    QWidget* Content() const { return widget(); }
    // Makes the content at least large enough for rect.
    void Grow(const QRect& rect);
    // Routes wheel turns over control w (and its viewport, for memos) to the sheet.
    void TakeWheelOf(QWidget* w);
    // Control w placed on the sheet: one that Tab stops at makes the box itself no stop, so Tab
    // goes from the control before the sheet straight to its first editor, and the sheet shows
    // it whole whenever the keys (Tab, Shift+Tab, Enter) bring the cursor to it. A sheet of
    // labels only keeps the box's stop, where the arrow and page keys scroll it.
    void TakeFocusOf(QWidget* w);
    // One page up or down (vertically, or horizontally when horizontal is set).
    void ScrollPage(bool down, bool horizontal);

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SheetMouseWheel(QWheelEvent* event);
};

class TEBookSheet : public QWidget {
    Q_OBJECT
public:
    explicit TEBookSheet(QWidget* parent = nullptr);
    TEBookScrollBox* ScrollBox() const { return FScrollBox; }

private:
    TEBookScrollBox* FScrollBox;
};

class TEBookFrame : public ui::PageControl {
    Q_OBJECT
public:
    explicit TEBookFrame(TEBookControler* controler = nullptr, QWidget* parent = nullptr);
    // Silences the controls before they go, so that tearing them down changes no value.
    ~TEBookFrame() override;

    // Opens a new sheet captioned 第n頁 as the last one; tabs show from the second sheet on.
    TEBookSheet* AddSheet();
    // The scroll box of the last sheet, where every new control goes; nullptr before any sheet.
    TEBookScrollBox* ScrollBox() const;
    // Where Tab first stops on the first sheet: its first editor, or the sheet itself when it
    // holds none (a page to look at, scrolled with the keys); nullptr before any sheet.
    QWidget* FirstControl() const;
    int SheetCount() const { return int(m_sheets.size()); }
    TEBookSheet* Sheet(int index) const { return m_sheets.at(std::size_t(index)); }
    bool TabsVisible() const { return !tabsHidden(); }
    TEBookControler* Controler() const { return FControler; }

private:
    TEBookControler* FControler;
    std::vector<TEBookSheet*> m_sheets;
};

}  // namespace casedesk::ebook
