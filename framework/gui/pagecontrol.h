#pragma once
// The program's page control: tabs whose pages host layout controls, with close buttons shown
// only on the tab in front and only from a given tab on (MaxActiveCloseIndex).

#include "platform/ui/pagecontrol.h"

#include <functional>

namespace casedesk {

class TevLayOutControl;
class TevPageControl;

class TevTabSheet : public QWidget {
    Q_OBJECT
public:
    explicit TevTabSheet(TevPageControl* pageControl);
    TevPageControl* PageControl() const { return m_pageControl; }
    QString Caption() const;
    void SetCaption(const QString& caption);
    // A layout control filling the sheet.
    TevLayOutControl* NewLayOutControl();

private:
    TevPageControl* m_pageControl;
};

class TevPageControl : public ui::PageControl {
    Q_OBJECT
public:
    // The page control, owned by owner (not placed); MaxActiveCloseIndex -1.
    explicit TevPageControl(QWidget* owner = nullptr);
    // A page control filling the owner's client area.
    static TevPageControl* CreateByOwner(QWidget* aWinColtrol);

    // A sheet with that caption, appended as the last tab.
    TevTabSheet* NewTabSheet(const QString& caption);
    // A new tab holding a layout control: how a tab of a window or case frame gets its content.
    TevLayOutControl* NewLayOutControl(const QString& caption);

    // From which page index on the page in front shows a close button; -1 (the default) leaves
    // the close buttons alone.
    int MaxActiveCloseIndex() const { return m_maxActiveCloseIndex; }
    void SetMaxActiveCloseIndex(int index) { m_maxActiveCloseIndex = index; }

    // Asked before a tab closes by its close button; the page is freed when it answers true
    // (no handler: always).
    std::function<bool(int index)> OnCanClose;

signals:
    // A page's close button was pressed and the page was freed.
    void PageClosed();

private:
    void PageChanged(int index);
    int m_maxActiveCloseIndex = -1;
};

}  // namespace casedesk
