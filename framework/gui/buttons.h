#pragma once
// The program's push button: it runs its action (or its click handler) disabled, so a double
// click or a second Enter cannot start the same command twice while it runs, even when the
// command opens a dialog; pressed from the keyboard, it has the focus again afterwards. It can
// carry a drop-down menu of further actions.

#include <QPointer>
#include <QPushButton>

#include <functional>

class QMenu;

namespace casedesk {

class TevAction;
class TevLayoutItem;

class TevButton : public QPushButton {
    Q_OBJECT
public:
    explicit TevButton(QWidget* parent = nullptr);

    TevLayoutItem* LayoutItem = nullptr;
    // The click handler of a button without an action.
    std::function<void()> OnClick;

    QAction* Action() const { return m_action; }
    void SetAction(QAction* action);

    // The click step: disabled, the action or handler runs, enabled again (also on failure,
    // which then goes to the application's handler).
    void Click();

    // Turns the button into a split button on the first call (the arrow opens the menu, 10
    // pixels wider) and appends a menu item bound to the action.
    void AddDropDownButton(QAction* action);
    void AddDropDownSeparator();
    QMenu* DropDownMenu() const { return m_menu; }

    void HintMessage(const QString& message);

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void syncFromAction();
    void makeSplit();
    QRect arrowRect() const;

    QPointer<QAction> m_action;
    QMenu* m_menu = nullptr;
    bool m_running = false;
};

}  // namespace casedesk
