#pragma once
// The page control: tabs over pages, with close buttons on no tab, every tab, or only the tab
// in front; the tabs themselves can be hidden (a wizard turns its pages in code).

#include <QTabWidget>

namespace casedesk::ui {

class PageControl : public QTabWidget {
    Q_OBJECT
public:
    enum class CloseButtons { None, ActiveTabOnly, AllTabs };

    explicit PageControl(QWidget* parent = nullptr);

    CloseButtons closeButtons() const { return m_closeButtons; }
    void setCloseButtons(CloseButtons mode);
    // True when the tab shows a close button now.
    bool tabHasCloseButton(int index) const;

    bool tabsHidden() const { return m_tabsHidden; }
    // Hidden tabs take no focus: Tab goes from the control before the page control straight
    // into the page in front.
    void setTabsHidden(bool hidden);

signals:
    // A close button was pressed; the receiver decides whether the page goes.
    void closeRequested(int index);
    // The page in front changed (after the control's own handling).
    void pageChanged(int index);

protected:
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    void placeCloseButtons();

    CloseButtons m_closeButtons = CloseButtons::None;
    bool m_tabsHidden = false;
};

}  // namespace casedesk::ui
