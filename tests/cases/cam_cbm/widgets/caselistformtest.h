#pragma once
// What the list windows' tests share: logged in to localserver in-process as the seed's
// professional (the program's screen framework installed, the system browser's opening caught),
// the module's list window registered for its menu entry, its actions run as their buttons do.

#include "cases/cam_cbm/widgets/caselistform.h"
#include "framework/gui/layout.h"
#include "shell/modulewindows.h"
#include "tests/e2e/clientfixture.h"

#include <QDir>

namespace casedesk::test {

class CaseListFormTest : public ClientTest {
protected:
    CaseListFormTest(MenuEntry entry, void (*registerForm)(), const char* shotsVariable)
        : m_entry(entry), m_register(registerForm), m_shotsVariable(shotsVariable)
    {
    }
    void SetUp() override
    {
        ClientTest::SetUp();
        InitializeScreenFramework();  // as the program's start: the delete question, the reconcile form
        SetUrlOpener([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
        answerLogin();
        main = start();
        ASSERT_TRUE(main && main->UserInfo);
        m_register();
        ASSERT_TRUE(IsMenuEntryBuilt(m_entry));
    }
    // The module's test deletes its window first.
    void TearDown() override
    {
        main.reset();
        SetUrlOpener({});
        ClientTest::TearDown();
    }

    void openFromMenu() { MenuCommandOf(m_entry)(); }
    void exec(const QString& sql, const QVariantList& values = {}) { server->database().exec(sql, values); }
    QVariant scalar(const QString& sql, const QVariantList& values = {})
    {
        return server->database().scalar(sql, values);
    }
    static bool enabled(cases::TCaseListForm& f, const char16_t* caption)
    {
        TevAction* action = f.ActionOf(QString::fromUtf16(caption));
        action->Update();
        return action->isEnabled();
    }
    // Runs the action as its button does: only while its rule enables it.
    static void trigger(cases::TCaseListForm& f, const char16_t* caption)
    {
        ASSERT_TRUE(enabled(f, caption)) << QString::fromUtf16(caption).toStdString();
        f.ActionOf(QString::fromUtf16(caption))->trigger();
    }
    // A picture of the window into the folder the shots variable names, when it is set.
    void shot(QWidget& w, const QString& name)
    {
        if (qEnvironmentVariableIsSet(m_shotsVariable))
            w.grab().save(QDir(qEnvironmentVariable(m_shotsVariable)).filePath(name));
    }

    std::unique_ptr<TMainForm> main;
    QStringList opened;

private:
    MenuEntry m_entry;
    void (*m_register)();
    const char* m_shotsVariable;
};

}  // namespace casedesk::test
