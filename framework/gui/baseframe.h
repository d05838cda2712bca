#pragma once
// The base of the case editors: a frame filling its tab, in "標楷體" 16 pixels. A case frame
// builds its controls in its own after-construction step:
//
//   auto* frame = TBaseFrame::Create<TCAMFrame>(tab, ...);

#include <QFrame>

#include <utility>

namespace casedesk {

class TBaseFrame : public QFrame {
    Q_OBJECT
public:
    // The frame, in and filling its owner.
    explicit TBaseFrame(QWidget* AOwner);

    template <class T, class... Args>
    static T* Create(Args&&... args)
    {
        auto* frame = new T(std::forward<Args>(args)...);
        static_cast<TBaseFrame*>(frame)->AfterConstruction();  // reachable however T declares it
        return frame;
    }

protected:
    virtual void AfterConstruction() {}
};

}  // namespace casedesk
