#pragma once
// The base of every module window: an MDI child of the main window (font "標楷體" 16 pixels,
// client area 521 x 148) that adds its toggle button to the main window's window bar when made,
// presses it while active, frees itself when closed and removes its button when destroyed.
//
// A module window is made with TMDIBASE::Create<T>() (ShowMDIForm does), which runs the
// after-construction step once the object is complete; a subclass builds its contents there or
// in its constructor (setWidget).

#include <QMdiSubWindow>

namespace casedesk {

class TMDIBASE : public QMdiSubWindow {
    Q_OBJECT
public:
    // Placed in the main window's MDI area.
    TMDIBASE();
    ~TMDIBASE() override;

    template <class T, class... Args>
    static T* Create(Args&&... args)
    {
        T* form = new T(std::forward<Args>(args)...);
        form->AfterConstruction();
        form->ShowMaximizedAsBuilt();
        return form;
    }

protected:
    // Inherited construction, then the window-bar button (AddButton of the main window).
    virtual void AfterConstruction();
    void changeEvent(QEvent* event) override;

private:
    // Every module window opens maximised over the area, like its neighbours, whenever its
    // construction set its size (before or after the inherited step maximised it); that size
    // (its stored client area) is the one it takes when restored.
    void ShowMaximizedAsBuilt();
};

}  // namespace casedesk
