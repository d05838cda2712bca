// Qt's own texts in the program's language.

#include "platform/ui/programlanguage.h"

#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <utility>

using namespace casedesk;

TEST(ProgramLanguage, StandardButtonsSpeakTraditionalChinese)
{
    ASSERT_TRUE(ui::installProgramLanguage()) << "Qt's translations (qt6-translations-l10n) are missing";
    EXPECT_TRUE(ui::installProgramLanguage());  // once
    EXPECT_EQ(QLocale().name(), QStringLiteral("zh_TW"));

    QMessageBox box(QMessageBox::Question, QStringLiteral("Kavell"), QStringLiteral("?"),
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    const std::pair<QMessageBox::StandardButton, QString> buttons[] = {
        {QMessageBox::Ok, QStringLiteral("確定")},
        {QMessageBox::Cancel, QStringLiteral("取消")},
        {QMessageBox::Yes, QStringLiteral("是(&Y)")},
        {QMessageBox::No, QStringLiteral("否(&N)")},
    };
    for (const auto& [button, text] : buttons)
        EXPECT_EQ(box.button(button)->text(), text);
}
