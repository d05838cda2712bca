// Qt's own texts in the program's language.

#include "platform/ui/programlanguage.h"

#include <QDialogButtonBox>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace casedesk;

TEST(ProgramLanguage, StandardButtonsSpeakTraditionalChinese)
{
    ASSERT_TRUE(ui::installProgramLanguage()) << "Qt's translations (qt6-translations-l10n) are missing";
    EXPECT_TRUE(ui::installProgramLanguage());  // once
    EXPECT_EQ(QLocale().name(), QStringLiteral("zh_TW"));

    QMessageBox box(QMessageBox::Question, QStringLiteral("Kavell"), QStringLiteral("?"),
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    for (QMessageBox::StandardButton b :
         {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::No}) {
        const QString text = box.button(b)->text();
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << text.toStdString();
    }
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Close);
    EXPECT_FALSE(buttons.button(QDialogButtonBox::Save)->text().contains(u'S'));
}
