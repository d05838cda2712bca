#include "card/cardholder.h"
#include "card/cardsettings.h"
#include "card/rocid.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace casedesk::card;

TEST(RocId, ChecksLettersDigitsAndTheCheckDigit)
{
    struct Case {
        const char* id;
        bool valid;
    } cases[] = {
        {"A123456789", true},   {"a123456789", true},  {"AC23456781", true},
        {"A123456788", false},  {"A12345678", false},  {"A1234567890", false},
        {"A12345678X", false},  {"1123456789", false}, {"", false},
        {"A1234 6789", false},  {"F131104093", true},  {"F131104092", false},
        {"Ａ123456789", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidRocID(QString::fromUtf8(c.id)), c.valid) << c.id;
    // The check digit weighs 1, like character 9: trading one for the other keeps the sum.
    EXPECT_TRUE(IsValidRocID(QStringLiteral("A123456798")));
}

TEST(CardHolder, CardKindsByExactSubjectType)
{
    EXPECT_EQ(CardTypeOfSubjectType(QStringLiteral("2.16.886.1.100.3.1.1")), 1);
    EXPECT_EQ(CardTypeOfSubjectType(QStringLiteral("2.16.886.1.100.3.2.2.1.1")), 2);
    EXPECT_EQ(CardTypeOfSubjectType(QStringLiteral("2.16.886.1.100.3.2.3.3.1")), 3);
    EXPECT_EQ(CardTypeOfSubjectType(QStringLiteral("2.16.886.1.100.3.2.3.1")), 4);
    EXPECT_EQ(CardTypeOfSubjectType(QStringLiteral("2.16.886.1.100.3.2.1.1")), 10);
    EXPECT_EQ(CardTypeOfSubjectType(QStringLiteral("2.16.886.1.100.3.2.1.2")), 11);
    EXPECT_EQ(CardTypeOfSubjectType(QStringLiteral("2.16.886.1.100.3.2.2.2.1")), 20);
    EXPECT_EQ(CardTypeOfSubjectType(QStringLiteral("2.16.886.1.100.3.2.2.2.2")), 21);
    EXPECT_EQ(CardTypeOfSubjectType(QStringLiteral("2.16.886.1.100.3.2.11")), 22);
    EXPECT_EQ(CardTypeOfSubjectType(QStringLiteral("2.16.886.1.100.3.2.49")), 23);
    EXPECT_EQ(CardTypeOfSubjectType(QStringLiteral("2.16.886.1.100.3.2.3.4")), 24);
    for (const char* other : {"", "2.16.886.1.100.3.1", "2.16.886.1.100.3.1.1.1", " 2.16.886.1.100.3.1.1"})
        EXPECT_EQ(CardTypeOfSubjectType(QString::fromLatin1(other)), 0) << other;
}

TEST(CardHolder, NamesFromTheSubject)
{
    struct Case {
        const char* subject;
        const char* name;
    } cases[] = {
        {"C=TW,CN=甲乙丙,serialNumber=0000000112831644", "甲乙丙"},
        {"CN=甲乙丙, serialNumber=A123456789, C=TW", "甲乙丙"},
        {"C=TW,O=消防檢修股份有限公司,serialNumber=12345675", "消防檢修股份有限公司"},
        {"C=TW,\"CN=John Smith\"", "John Smith"},
        {"C=TW,CN=John Smith", "John"},  // unquoted blanks separate items; "Smith" has no "="
        {"C=JP,CN=a=b", "JPa=b"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CardNameFromSubject(QString::fromUtf8(c.subject)), QString::fromUtf8(c.name)) << c.subject;

    EXPECT_EQ(ReplaceSupplementaryCharacters(QStringLiteral("王\U00020000明\U0001F600")),
              QStringLiteral("王?明\U0001F600"));  // plane 1 stays
    EXPECT_EQ(FixedCardName(QStringLiteral("甲#<E0100>丙")), QStringLiteral("甲?丙"));
    EXPECT_EQ(FixedCardName(QStringLiteral("甲#<E01>丙")), QStringLiteral("甲#<E01>丙"));  // 8 characters
    EXPECT_EQ(FixedCardName(QStringLiteral("王小明王小明王小明")), QStringLiteral("王小明王小明王小明"));
    EXPECT_EQ(FixedCardName(QStringLiteral("a>bc#d<efgh")), QStringLiteral("a>bc?bc#d<efgh"));
}

TEST(CardHolder, UniversalTimeBecomesLocalTime)
{
    const casedesk::pkcs11::CalendarTime time{5, 30, 16, 29, 1, 124, 0, 0, 0};
    EXPECT_EQ(LocalTimeOfUniversal(time),
              QDateTime(QDate(2024, 2, 29), QTime(16, 30, 5), QTimeZone::utc()).toLocalTime());
    EXPECT_EQ(LocalTimeOfUniversal(time).timeSpec(), Qt::LocalTime);
    EXPECT_FALSE(LocalTimeOfUniversal({0, 0, 0, 30, 1, 123, 0, 0, 0}).isValid());  // 2023-02-30
}

TEST(CardSettings, DefaultsAndValuesFromTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("casedesk.ini"));
    {
        QSettings empty(path, QSettings::IniFormat);
        const CardSettings settings = CardSettings::load(empty);
        EXPECT_EQ(settings.modulePath, QStringLiteral("/usr/lib/softhsm/libsofthsm2.so"));
        EXPECT_EQ(settings.rules.citizenIdTailLength, 4);
        EXPECT_EQ(settings.rules.subjectType.sources.size(), 2u);
        EXPECT_TRUE(settings.invalidKey.isEmpty());
    }
    {
        QSettings file(path, QSettings::IniFormat);
        file.setValue(QStringLiteral("Card/Module"),
                      QStringLiteral("/usr/lib/x86_64-linux-gnu/opensc-pkcs11.so"));
        file.setValue(QStringLiteral("Card/CitizenIdRule"), QStringLiteral("subject:2.5.4.5"));
        file.setValue(QStringLiteral("Card/CitizenIdTailLength"), 0);
        file.sync();
    }
    qputenv("CASEDESK_CONFIG", path.toLocal8Bit());
    EXPECT_EQ(SettingsFilePath(), path);
    const CardSettings settings = CardSettings::load();
    qunsetenv("CASEDESK_CONFIG");
    EXPECT_EQ(settings.modulePath, QStringLiteral("/usr/lib/x86_64-linux-gnu/opensc-pkcs11.so"));
    ASSERT_EQ(settings.rules.citizenId.sources.size(), 1u);
    EXPECT_EQ(settings.rules.citizenId.sources[0].argument, QStringLiteral("2.5.4.5"));
    EXPECT_EQ(settings.rules.citizenIdTailLength, 0);
    EXPECT_TRUE(settings.invalidKey.isEmpty());
    EXPECT_TRUE(SettingsFilePath().endsWith(QStringLiteral("/casedesk/casedesk.ini")));

    QSettings bad(dir.filePath(QStringLiteral("bad.ini")), QSettings::IniFormat);
    bad.setValue(QStringLiteral("Card/EntityIdRule"), QStringLiteral("issuer:CN"));
    EXPECT_EQ(CardSettings::load(bad).invalidKey, QStringLiteral("Card/EntityIdRule"));
    bad.setValue(QStringLiteral("Card/CitizenIdTailLength"), QStringLiteral("four"));
    EXPECT_EQ(CardSettings::load(bad).invalidKey, QStringLiteral("Card/CitizenIdTailLength"));
}
