#pragma once
// The application's current hint: the hint of the control under the mouse, or of the nearest
// control around it that has one (its status tip, the long form of its hint, else its tool tip);
// empty over controls without; it goes when the pointer leaves the control. A status bar
// follows it.

#include <QObject>
#include <QString>

namespace casedesk::ui {

class ApplicationHint : public QObject {
    Q_OBJECT
public:
    static ApplicationHint* instance();
    QString hint() const { return m_hint; }
    // Sets the current hint (the mouse does this; programs rarely need to).
    void setHint(const QString& hint);

signals:
    void hintChanged(const QString& hint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ApplicationHint();
    QString m_hint;
};

}  // namespace casedesk::ui
