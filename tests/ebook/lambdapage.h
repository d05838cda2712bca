#pragma once
// A page whose CreateControls runs a lambda, for laying out small test pages.

#include "ebook/controler.h"

#include <QString>

#include <functional>
#include <memory>
#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace casedesk::ebook::test {

class LambdaPage : public TEBook {
public:
    explicit LambdaPage(std::function<void(TEBookControler&)> body, bool* destroyed = nullptr)
        : m_body(std::move(body)), m_destroyed(destroyed)
    {
    }
    ~LambdaPage() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }
    void CreateControls() override { m_body(Controler()); }

private:
    std::function<void(TEBookControler&)> m_body;
    bool* m_destroyed;
};

inline std::unique_ptr<TEBook> Page(std::function<void(TEBookControler&)> body)
{
    return std::make_unique<LambdaPage>(std::move(body));
}

}  // namespace casedesk::ebook::test
