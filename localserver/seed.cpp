#include "localserver/seed.h"

namespace casedesk::localserver {

void SeedDatabase(Database& database)
{
    struct Company {
        const char* id;
        const char* name;
        const char* certificate;
        const char* manager;
        const char* address;
        const char* phone;
    };
    const Company companies[] = {
        {"12345675", "消防檢修股份有限公司", "消檢字第0001號", "李建國", "臺北市中正區重慶南路一段100號",
         "02-23456789"},
        {"53212539", "永安消防設備檢修有限公司", "消檢字第0002號", "吳宗憲", "新北市板橋區文化路一段50號",
         "02-29601234"},
    };
    for (const Company& c : companies)
        database.exec(
            QStringLiteral("INSERT INTO KaCOMP (KaCOMPID, CNAME, IDNO, CMAN, CADDR, CTEL, VALIDTRU, ACTIVE)"
                           " VALUES (?, ?, ?, ?, ?, ?, '2030/12/31 00:00:00', 1)"),
            {QString::fromUtf8(c.id), QString::fromUtf8(c.name), QString::fromUtf8(c.certificate),
             QString::fromUtf8(c.manager), QString::fromUtf8(c.address), QString::fromUtf8(c.phone)});

    struct Professional {
        const char* id;
        const char* name;
        const char* company;
        const char* active;
        int tester;
        const char* engineerNo;
        const char* email;
    };
    const Professional professionals[] = {
        {"A123456789", "王小明", "12345675", "Y", 0, "消設師字第0101號", "wang@example.com"},
        {"F228451316", "林美華", "53212539", "Y", 0, "消設師字第0102號", "lin@example.com"},
        // Approved once, now disabled: refused at login.
        {"B120987653", "陳志強", "12345675", "", 0, "消設師字第0103號", "chen@example.com"},
        // The authority's test account.
        {"T128055466", "測試人員", "12345675", "Y", 1, "消設師字第0999號", "test@example.com"},
    };
    for (const Professional& p : professionals)
        database.exec(
            QStringLiteral("INSERT INTO KaUSER (KaUSERID, CNAME, KaCOMPID, ACTIVE, TESTER, KaHNO, EMAIL,"
                           " CTEL, CADDR, NOTIFY)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, '02-27001234', '臺北市大安區信義路三段1號', 1)"),
            {QString::fromUtf8(p.id), QString::fromUtf8(p.name), QString::fromUtf8(p.company),
             QString::fromUtf8(p.active), p.tester, QString::fromUtf8(p.engineerNo),
             QString::fromUtf8(p.email)});

    // An assistant working for 王小明.
    database.exec(
        QStringLiteral("INSERT INTO KaSUBUSER (KaSUBUSERID, KaSUBUSERNAME, ACTIVE) VALUES (?, ?, 'Y')"),
        {QStringLiteral("H221304585"), QStringLiteral("張雅婷")});
    database.exec(QStringLiteral("INSERT INTO KaUSERLINK (KaSUBUSERID, KaUSERID) VALUES (?, ?)"),
                  {QStringLiteral("H221304585"), QStringLiteral("A123456789")});
}

}  // namespace casedesk::localserver
