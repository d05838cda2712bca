// The one main of every test program: a QApplication (offscreen unless told otherwise) with the
// client's Traditional-Chinese Taiwan default locale, then GoogleTest.

#include <QApplication>
#include <QLocale>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan));
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
