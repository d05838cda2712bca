#pragma once
// The layout control: a scrolling surface holding a tree of groups and items. Every element sits
// in its group by two alignments (left/centre/right/client across, top/centre/bottom/client
// along); a group lays its children out vertically, horizontally or as tabs, may show a frame
// with a caption bar and an expand button, and is never packed, merged or re-oriented: the tree
// stays exactly as it was built.

#include "platform/ui/alignment.h"
#include "platform/ui/lookandfeel.h"

#include <QLayout>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <optional>

class QLabel;
class QTabBar;
class QToolButton;

namespace casedesk::ui {

class LayoutControl;
class LayoutGroup;

// A control's size as its screen fixed it. Zero leaves that side to the control's own size hint.
void setControlWidth(QWidget* control, int width);
void setControlHeight(QWidget* control, int height);
int controlWidth(const QWidget* control);   // 0 when none was fixed
int controlHeight(const QWidget* control);  // 0 when none was fixed
// The size a control asks for in its item: the fixed sides, the size hint for the others. A
// control that shows a line of text (a label without word wrap, a button, a check box, a check
// combo) is never narrower than its text: a fixed width is the least it takes.
QSize controlPreferredSize(const QWidget* control);
// The width a label's or button's line of text takes, or a check combo's widest text beside its
// button (0: none, or wrapped).
int textLineWidth(const QWidget* control);

class LayoutElement : public QWidget {
    Q_OBJECT
public:
    LayoutControl* layoutControl() const { return m_control; }
    LayoutGroup* parentGroup() const { return m_group; }
    int index() const;  // position in its group, -1 when in none

    AlignHorz alignHorz() const { return m_alignHorz; }
    AlignVert alignVert() const { return m_alignVert; }
    void setAlignHorz(AlignHorz align);
    void setAlignVert(AlignVert align);

    virtual QString caption() const = 0;

    // Shown or hidden by the screen; a hidden element takes no room.
    void setVisible(bool visible) override;
    bool isShown() const { return m_shown; }

    // The size the user gave by dragging a splitter item (0: none).
    void setUserExtent(Qt::Orientation orientation, int extent);
    int userExtent(Qt::Orientation orientation) const;

protected:
    explicit LayoutElement(LayoutControl* control);

private:
    friend class LayoutGroup;
    void setSuppressed(bool suppressed);  // by its group: collapsed, or a tab not in front
    void applyVisibility();

    LayoutControl* m_control;
    LayoutGroup* m_group = nullptr;
    AlignHorz m_alignHorz = ahLeft;
    AlignVert m_alignVert = avTop;
    bool m_shown = true;
    bool m_suppressed = false;
    int m_userWidth = 0;
    int m_userHeight = 0;
};

// Lays out the elements of one group by their alignments.
class ElementLayout : public QLayout {
    Q_OBJECT
public:
    explicit ElementLayout(LayoutGroup* group);
    ~ElementLayout() override;

    void addItem(QLayoutItem* item) override;
    void insertElement(int index, LayoutElement* element);
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int indexOfElement(const LayoutElement* element) const;
    void moveElement(int from, int to);

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
    // Forgets the sizes computed, here and in the groups that hold this one.
    void invalidate() override;

private:
    QSize computeSize(bool minimum) const;
    void lineUpCaptions() const;

    // The sizes as computed last, until something inside changes.
    mutable std::optional<QSize> m_hint;
    mutable std::optional<QSize> m_minimum;
    QRect contentRect(const QRect& rect) const;

    LayoutGroup* m_group;
    QList<QLayoutItem*> m_items;
};

class LayoutGroup : public LayoutElement {
    Q_OBJECT
public:
    // parent: the group it is placed in (at the end); null for a root group.
    LayoutGroup(LayoutControl* control, LayoutGroup* parent, const LookAndFeel* lookAndFeel);
    ~LayoutGroup() override;

    QList<LayoutElement*> elements() const;
    int count() const;
    LayoutElement* element(int index) const;
    // Places an element at a position (-1: at the end), taking it out of its former group.
    void insertElement(LayoutElement* element, int index = -1);
    void moveElement(LayoutElement* element, int index);
    void removeElement(LayoutElement* element);

    LayoutDirection direction() const { return m_direction; }
    void setDirection(LayoutDirection direction);

    QString caption() const override { return m_caption; }
    void setCaptionText(const QString& caption);
    // Where the caption stands in its bar (left by default).
    Qt::Alignment captionAlignment() const { return m_captionAlignment; }
    void setCaptionAlignment(Qt::Alignment alignment);
    bool showBorder() const { return m_showBorder; }
    void setShowBorder(bool show);

    // The expand button in the caption bar and the folded state.
    bool showExpandButton() const { return m_showExpandButton; }
    void setShowExpandButton(bool show);
    QSize expandButtonSize() const { return m_expandButtonSize; }
    void setExpandButtonSize(const QSize& size);
    bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    const LookAndFeel* lookAndFeel() const;  // its own, else the control's
    void setLookAndFeel(const LookAndFeel* lookAndFeel);

    bool isRoot() const { return parentGroup() == nullptr; }
    // A framed caption bar is drawn: border on, and not a page of a tabbed group.
    bool drawsFrame() const;
    // The caption bar: one line, or more where the group was placed narrower than its caption
    // (a long caption wraps rather than widening the group past its screen).
    int captionBarHeight() const;
    int captionLines() const;
    QMargins itemsAreaMargins() const;
    int itemSpacing() const;

    // Tabbed groups: the page in front.
    int currentPage() const;
    void setCurrentPage(int index);
    QTabBar* tabBar() const { return m_tabBar; }
    LayoutElement* currentPageElement() const;

    // Lays the children out again after a change of their placement or visibility.
    void refreshChildren();

signals:
    void expandedChanged(bool expanded);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ElementLayout;
    friend class LayoutElement;
    void childVisibilityChanged();
    void syncTabs();
    void placeDecorations();

    QString m_caption;
    Qt::Alignment m_captionAlignment = Qt::AlignLeft;
    bool m_showBorder = false;
    bool m_showExpandButton = false;
    bool m_expanded = true;
    QSize m_expandButtonSize{16, 16};
    LayoutDirection m_direction = LayoutDirection::Vertical;
    const LookAndFeel* m_lookAndFeel = nullptr;
    ElementLayout* m_layout = nullptr;
    QToolButton* m_expandButton = nullptr;
    QTabBar* m_tabBar = nullptr;
    QList<QPointer<LayoutElement>> m_tabElements;
    int m_currentPage = 0;
    bool m_syncingTabs = false;
    int m_placedWidth = 0;  // the width its layout last placed it at (0: not yet)
};

class LayoutItem : public LayoutElement {
    Q_OBJECT
public:
    // parent: the group it is placed in (at the end).
    LayoutItem(LayoutControl* control, LayoutGroup* parent);

    QWidget* control() const { return m_controlWidget; }
    // Takes the control into the item (the item becomes its parent).
    void setControl(QWidget* control);

    QString caption() const override;
    void setCaption(const QString& caption);
    CaptionLayout captionLayout() const { return m_captionLayout; }
    void setCaptionLayout(CaptionLayout layout);
    bool captionShown() const;
    QLabel* captionLabel() const { return m_captionLabel; }

    const LookAndFeel* lookAndFeel() const;  // its own, else its group's
    void setLookAndFeel(const LookAndFeel* lookAndFeel);

    // Width of a left caption when the group lines up its items' controls (0: natural).
    void setAlignedCaptionWidth(int width);
    int naturalCaptionWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSize compose(const QSize& controlSize) const;
    void placeChildren();
    void applyLookAndFeel();
    int captionGap() const;

    QLabel* m_captionLabel;
    QPointer<QWidget> m_controlWidget;
    CaptionLayout m_captionLayout = clLeft;
    const LookAndFeel* m_lookAndFeel = nullptr;
    int m_alignedCaptionWidth = 0;
};

// The scrolling surface with its root group. Only the outermost layout control of a window
// scrolls: one placed inside another (a page of a page control in a dialog, a case frame on a
// tab) asks for the size of its whole content, so the window scrolls as a whole.
class LayoutControl : public QScrollArea {
    Q_OBJECT
public:
    explicit LayoutControl(QWidget* parent = nullptr);

    // The least size that shows the whole content without scroll bars.
    QSize contentSize() const;
    // Inside another layout control (then it asks for its content).
    bool isNested() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    LayoutGroup* root() const { return m_root; }
    const LookAndFeel* lookAndFeel() const { return m_lookAndFeel; }
    // Repaints with the new look; groups and items that have their own look keep it.
    void setLookAndFeel(const LookAndFeel* lookAndFeel);

    // Every element, depth first (for tests and for finding a control's item).
    QList<LayoutElement*> allElements() const;
    static LayoutItem* itemOf(const QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSize frameExtent() const;

    const LookAndFeel* m_lookAndFeel;
    LayoutGroup* m_root;
};

}  // namespace casedesk::ui
