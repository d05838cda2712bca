#pragma once
// The base of every module window: an MDI child of the main window (font "標楷體" 16 pixels,
// client area 521 x 148) that adds its toggle button to the main window's window bar when made,
// presses it while active, frees itself when closed and removes its button when destroyed.
//
// Before it closes (its close box, the main window's end) it is asked CloseQuery: a case list
// window offers the upload of its open cases' changes there, and stays open when one fails.
//
// Restored, it lies wholly inside the main window's work area (platform/ui/windowfit.h): as
// large as it was built where that fits, moved in and shrunk where it does not.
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

    // Asked before the window closes, by its close box or as the program ends: false keeps it
    // open (a case whose upload failed). The base window always closes.
    virtual bool CloseQuery();

protected:
    // Inherited construction, then the window-bar button (AddButton of the main window).
    virtual void AfterConstruction();
    void changeEvent(QEvent* event) override;
    // Closes only when CloseQuery agrees, the focused editor settled first; a failure on the way
    // (half a date typed, an upload that could not be sent) is shown and keeps the window.
    void closeEvent(QCloseEvent* event) override;

private:
    // Every module window opens maximised over the area, like its neighbours, whenever its
    // construction set its size (before or after the inherited step maximised it); that size
    // (its stored client area) is the one it takes when restored, where the work area holds it.
    void ShowMaximizedAsBuilt();
};

}  // namespace casedesk
