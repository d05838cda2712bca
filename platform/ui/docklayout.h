#pragma once
// Docking a control to a side of its parent, as the original windows did: top, bottom, left and
// right controls take their side in the order they were docked, and the client control fills
// what is left. The parent gets a DockLayout the first time a child is docked in it.

#include <QLayout>
#include <QList>

namespace casedesk::ui {

enum class Align { None, Top, Bottom, Left, Right, Client };

class DockLayout : public QLayout {
    Q_OBJECT
public:
    explicit DockLayout(QWidget* parent);
    ~DockLayout() override;

    void addItem(QLayoutItem* item) override;
    void addWidget(QWidget* widget, Align align);
    void setAlign(QWidget* widget, Align align);
    Align alignOf(const QWidget* widget) const;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        Align align;
    };
    QSize compute(bool minimum) const;
    QList<Entry> m_items;
};

// Docks the widget in its parent (which must be set). A parent with another kind of layout gets
// the widget added to that layout instead.
void setAlign(QWidget* widget, Align align);
Align alignOf(const QWidget* widget);

}  // namespace casedesk::ui
