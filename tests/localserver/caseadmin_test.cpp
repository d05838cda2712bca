// How the authority's admin commands name a case and an officer, on a seeded database: a case by
// the number the client shows (its 自定編號, or its 案件號 where the module gives one) as well as
// by its key, for every command of the four case kinds; an officer by his name as well as by his
// code. A number that names no case or several, or a name that names no officer or several, is
// refused in words that say so, and changes nothing. A received case takes the receipt number of
// its kind.

#include "localserver/admin.h"
#include "tests/localserver/serverfixture.h"

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::localserver;
using namespace casedesk::localserver::test;

namespace {

// The seeded cases the table below names, by module code and number.
QString SeedKey(const char* code, int n)
{
    const QString prefix = QLatin1String(code) == QLatin1String("CAM")   ? QStringLiteral("CA")
                           : QLatin1String(code) == QLatin1String("CBM") ? QStringLiteral("CB")
                           : QLatin1String(code) == QLatin1String("CCM") ? QStringLiteral("CC")
                                                                         : QStringLiteral("CD");
    return u'{' + prefix + QStringLiteral("3E5EED-0000-4000-8000-00000000000%1}").arg(n);
}

class CaseAdmin : public ::testing::Test {
protected:
    QString run(const QStringList& command) { return RunAdmin(*db, command); }
    // The command's output, or the message it was refused with.
    QString outcome(const QStringList& command)
    {
        try {
            return run(command);
        } catch (const AdminError& e) {
            return e.message();
        }
    }
    QVariant value(const QString& sql, const QVariantList& values = {}) { return db->scalar(sql, values); }
    // Every case table as it stands, to tell that a refused command changed nothing.
    QString snapshot()
    {
        QString all;
        for (const char* sql : {"SELECT group_concat(CAMID || STATUS || COALESCE(USERID, '')) FROM CAM",
                                "SELECT group_concat(CBMID || STATUS || COALESCE(USERID, '')) FROM CBM",
                                "SELECT group_concat(CCMID || KaSTATUS || COALESCE(USERID, '')) FROM CCM",
                                "SELECT group_concat(CDMID || CDMSTATUS || COALESCE(USERID, '')) FROM CDM"})
            all += value(QString::fromUtf8(sql)).toString() + u'\n';
        return all;
    }

    TempDatabase temp;
    std::unique_ptr<Database> db = temp.open();
};

}  // namespace

// Every command that acts on a case finds it by the number the client shows as by its key: the
// command goes on to its own checks (and may refuse for them), never to "no such case"; a number
// no case has is refused as no case, naming it, for every one of them.
TEST_F(CaseAdmin, EveryCaseCommandTakesTheNumberTheClientShows)
{
    const struct {
        const char* number;  // as the client shows it
        QStringList rest;    // the command's name first, then the arguments after the case
    } commands[] = {
        {"D-03", {"cam-show"}},
        {"D-02", {"cam-receive", "FD0001"}},
        {"D-02", {"cam-return"}},
        {"D-02", {"cam-refuse"}},
        {"D-03", {"cam-review", "1", "已審核"}},
        {"D-03", {"cam-ask-sign"}},
        {"D-05", {"cam-close"}},
        {"D-06", {"cam-archive"}},
        {"D-07", {"cam-verify"}},
        {"S-03", {"cbm-show"}},
        {"S-02", {"cbm-receive", "FD0001"}},
        {"S-02", {"cbm-return"}},
        {"S-02", {"cbm-refuse"}},
        {"S-03", {"cbm-review", "1", "已審核"}},
        {"S-03", {"cbm-ask-sign"}},
        {"S-05", {"cbm-close"}},
        {"S-06", {"cbm-archive"}},
        {"S-07", {"cbm-verify"}},
        {"S-04", {"cbm-limit"}},
        {"S-01", {"cdm-show"}},
        {"S-02", {"cdm-accept", "FD0001"}},
        {"S-02", {"cdm-return"}},
        {"S-02", {"cdm-refuse"}},
        {"S-01", {"cdm-close"}},
        {"S-01", {"cdm-note-work", "1", "FD0001", "已查核"}},
        {"R-03", {"ccm-show"}},
        {"R-03", {"ccm-accept", "FD0001"}},
        {"R-03", {"ccm-return", "FD0001"}},
        {"R-04", {"ccm-archive"}},
        {"R-04", {"ccm-officer-sign", "--key", "none.pem", "--cert", "none.der"}},
        {"R-04", {"ccm-verify"}},
    };
    for (const auto& c : commands) {
        const QString name = c.rest.first();
        SCOPED_TRACE(name.toStdString());
        QStringList byNumber = c.rest;
        byNumber.insert(1, QString::fromUtf8(c.number));
        const QString answer = outcome(byNumber);
        EXPECT_FALSE(answer.startsWith(QStringLiteral("沒有這個"))) << answer.toStdString();

        const QString before = snapshot();
        QStringList unknown = c.rest;
        unknown.insert(1, QStringLiteral("X-99"));
        EXPECT_TRUE(outcome(unknown).startsWith(QStringLiteral("沒有這個案件: X-99")))
            << outcome(unknown).toStdString();
        EXPECT_EQ(snapshot(), before);
    }
}

// A case is named by its key, its 自定編號 or (where the module gives one) its 案件號, in each
// of the four case kinds; a number that names several cases (two filers chose the same number,
// or a 自定編號 is another case's 案件號) is refused, listing each case's key to name it by.
TEST_F(CaseAdmin, ACaseIsFoundByItsKeyOrItsNumbersAndOnlyWhenOneCaseHasThem)
{
    db->exec(QStringLiteral("UPDATE CCM SET USERCCMID = 'R-03' WHERE CCMID = ?"), {SeedKey("CCM", 7)});
    db->exec(QStringLiteral("UPDATE CAM SET USERCAMID = '1003' WHERE CAMID = ?"), {SeedKey("CAM", 1)});
    const struct {
        const char* command;
        QString given;
        QString found;           // the case's key; empty: refused
        QStringList refusalHas;  // what the refusal says
    } cases[] = {
        {"cam-show", "D-03", SeedKey("CAM", 3), {}},
        {"cam-show", "1001", SeedKey("CAM", 3), {}},
        {"cam-show", " D-03 ", SeedKey("CAM", 3), {}},
        {"cam-show", "{CA3E5EED-0000-4000-8000-000000000003}", SeedKey("CAM", 3), {}},
        {"cam-show", "1003", {}, {"1003", "2 個案件", SeedKey("CAM", 1), SeedKey("CAM", 5)}},
        {"cam-show", "D-99", {}, {"沒有這個案件: D-99", "自定編號", "案件號"}},
        {"cbm-show", "S-03", SeedKey("CBM", 3), {}},
        {"cbm-show", "2001", SeedKey("CBM", 3), {}},
        {"cdm-show", "S-01", SeedKey("CDM", 1), {}},
        {"cdm-show", "2001", SeedKey("CDM", 1), {}},
        {"cdm-show", "S-03", {}, {"沒有這個案件: S-03"}},
        {"ccm-show", "R-01", SeedKey("CCM", 1), {}},
        {"ccm-show", "R-03", {}, {"R-03", "2 個案件", SeedKey("CCM", 3), SeedKey("CCM", 7)}},
        {"ccm-show", SeedKey("CCM", 3), SeedKey("CCM", 3), {}},
        {"ccm-show", "1", {}, {"沒有這個案件: 1"}},  // an inspection report has no 案件號
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((QLatin1String(c.command) + u' ' + c.given).toStdString());
        const QString answer = outcome({c.command, c.given});
        if (!c.found.isEmpty()) {
            EXPECT_EQ(answer, run({c.command, c.found}));
            continue;
        }
        for (const QString& part : c.refusalHas)
            EXPECT_TRUE(answer.contains(part)) << answer.toStdString();
    }
}

// An officer is named by his code or by his name as the client shows it; a name two officers
// share, or no officer's, is refused and changes nothing.
TEST_F(CaseAdmin, AnOfficerIsFoundByHisCodeOrHisName)
{
    db->exec(QStringLiteral("INSERT INTO SUSER (USERID, USERNAME) VALUES ('FD0009', '黃科長')"));
    const struct {
        const char* officer;
        const char* code;  // stored as the case's officer; nullptr: refused
        QStringList refusalHas;
    } cases[] = {
        {"林審查", "FD0002", {}},
        {"FD0001", "FD0001", {}},
        {"王大明", nullptr, {"沒有這位承辦人: 王大明", "姓名", "代號"}},
        {"黃科長", nullptr, {"黃科長", "FD0003", "FD0009"}},
    };
    const QString filed = SeedKey("CCM", 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.officer);
        const QString before = snapshot();
        const QString answer = outcome({"ccm-accept", "R-03", c.officer});
        if (!c.code) {
            for (const QString& part : c.refusalHas)
                EXPECT_TRUE(answer.contains(part)) << answer.toStdString();
            EXPECT_EQ(snapshot(), before);
            continue;
        }
        EXPECT_EQ(answer, filed + " 已受理 承辦人 " + c.code + "\n");
        EXPECT_EQ(value("SELECT USERID FROM CCM WHERE CCMID = ?", {filed}).toString(), c.code);
        db->exec(QStringLiteral("UPDATE CCM SET KaSTATUS = '申報中', USERID = NULL WHERE CCMID = ?"),
                 {filed});
    }
    // Every command that names an officer takes his name.
    EXPECT_EQ(run({"cam-receive", "D-02", "陳承辦", "--number", "1100"}).section(' ', 1),
              "已收件 案件號 1100 收文字號 北市消預字第1131100號 承辦人 FD0001\n");
    db->exec(QStringLiteral("UPDATE CDM SET CDMSTATUS = '已掛號' WHERE CDMID = ?"), {SeedKey("CDM", 2)});
    EXPECT_EQ(run({"cdm-accept", "S-02", "林審查", "--number", "2100"}).section(' ', 1),
              "監造中 案件號 2100 承辦人 FD0002\n");
}

// A received case takes the receipt number of its kind, in the form the seeded cases of its kind
// have ("北市消查字第1132001號"), unless the command gives one: on the case, on its receipt
// record and in the history row of the receipt.
TEST_F(CaseAdmin, AReceivedCaseTakesTheReceiptNumberOfItsKindUnlessGivenOne)
{
    const struct {
        const char* code;
        QStringList command;
        const char* depNumber;
    } cases[] = {
        {"CAM", {"cam-receive", "D-02", "FD0001"}, "北市消預字第1131005號"},
        {"CBM", {"cbm-receive", "S-02", "FD0001"}, "北市消查字第1132005號"},
        {"CAM", {"cam-receive", "D-02", "FD0001", "--number", "42"}, "北市消預字第1130042號"},
        {"CBM", {"cbm-receive", "S-02", "FD0001", "--number", "42"}, "北市消查字第1130042號"},
        {"CAM",
         {"cam-receive", "D-02", "FD0001", "--depnum", "北市消預字第1139999號(補)"},
         "北市消預字第1139999號(補)"},
        {"CBM", {"cbm-receive", "S-02", "FD0001", "--depnum", "消查字第7號"}, "消查字第7號"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.join(u' ').toStdString());
        const TempDatabase fresh;
        std::unique_ptr<Database> seeded = fresh.open();
        const QString code = QLatin1String(c.code);
        const QString key = SeedKey(c.code, 2);
        const QString depNumber = QString::fromUtf8(c.depNumber);
        EXPECT_TRUE(RunAdmin(*seeded, c.command).contains(QStringLiteral(" 收文字號 %1 ").arg(depNumber)));
        for (const QString& table : {code, code + QStringLiteral("NUMS")})
            EXPECT_EQ(
                seeded
                    ->scalar(QStringLiteral("SELECT %1DEPNUM FROM %2 WHERE %1ID = ?").arg(code, table), {key})
                    .toString(),
                depNumber)
                << table.toStdString();
        EXPECT_EQ(
            seeded
                ->scalar(
                    QStringLiteral("SELECT HMEMO FROM %1HISTORY WHERE %1ID = ? AND HKIND = '收件'").arg(code),
                    {key})
                .toString(),
            QStringLiteral("收文字號 ") + depNumber);
    }
}

// The usage names the kind of value each argument of the case commands takes.
TEST_F(CaseAdmin, TheUsageSaysWhatEachArgumentIs)
{
    const QString usage = AdminUsage();
    for (const char* argument : {"CASE", "OFFICER", "ATTACHMENT", "DOCUMENT", "ROW", "PEMFILE", "CERTFILE"}) {
        SCOPED_TRACE(argument);
        const QString line =
            usage.section(QStringLiteral("\n  %1 ").arg(QLatin1String(argument)), 1).section(u'\n', 0, 0);
        EXPECT_FALSE(line.trimmed().isEmpty()) << usage.toStdString();
    }
    EXPECT_TRUE(usage.contains(QStringLiteral("自定編號")));
}
