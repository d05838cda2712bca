/*
 * Converts between the self-check memo's text and its name-value pairs, and supplies the fixed
 * wording of the report. ParseMemo is the single reader: Value looks up its result, BuildMemo uses
 * it to carry over the pairs it doesn't write itself, and LoadFromText uses it to fill the review
 * sheet's rows. Points and ResultKey define the keys the editor's part owns, while the M and R
 * keys belong to the review. A new key must be made known to IsKnownKey, or its line is read as
 * part of the value before it.
 */
#include "cases/cam_cbm/selfcheck.h"

#include <QRegularExpression>

#include <algorithm>

namespace casedesk::camrm::selfcheck {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// The keys the memo may hold: the points, the result and the review's.
bool IsKnownKey(const QString& key)
{
    // Matches M01 to M12 and R01 to R12 with exactly two digits: M1, M00 and M13 are no keys.
    static const QRegularExpression review(QStringLiteral("^[MR](0[1-9]|1[0-2])$"));
    if (key == ResultKey() || review.match(key).hasMatch())
        return true;
    for (const Point& point : Points())
        if (key == QLatin1String(point.key))
            return true;
    return false;
}

// The keys BuildMemo writes afresh. The review's keys are left out on purpose of that test, so
// their lines survive a save of the points.
bool IsSelfCheckKey(const QString& key)
{
    return key == ResultKey() || std::any_of(Points().begin(), Points().end(), [&](const Point& point) {
               return key == QLatin1String(point.key);
           });
}

QString MemoLine(const QString& key, const QString& value)
{
    QString text = value;
    // All breaks become a plain LF first and then CR LF. Replacing LF directly would turn an
    // existing CR LF into CR CR LF.
    text.replace(kLineBreak, QStringLiteral("\n")).replace(u'\r', u'\n');
    return key + u'=' + text.replace(u'\n', kLineBreak);
}

}  // namespace

const std::array<Point, 15>& Points()
{
    // The array size is fixed: with an entry too few the code still compiles, and the last Point
    // holds null pointers.
    static const std::array<Point, 15> points{{
        {"A1", "1.1", "法令依據"},
        {"A2", "1.2", "場所用途認定"},
        {"A3", "1.3", "應設消防設備種類"},
        {"B1", "2.1", "另一場所確認"},
        {"B2", "2.2", "有無開口樓層屬性確認"},
        {"C1", "3", "空間用途概要"},
        {"D1", "4", "防災中心區劃要件"},
        {"E1", "5", "消防幫浦室位置及區劃要件"},
        {"F1", "6", "緊急發電機室位置、區劃要件、進排氣管道或百葉位置"},
        {"G1", "7", "消防水池及屋頂水箱位置及容量"},
        {"H1", "8", "化學系統防護區域要件、專用鋼瓶室要件"},
        {"I1", "9", "避難器具設置開口要件"},
        {"J1", "10", "有效通風門窗及面積"},
        {"K1", "11", "自然排煙窗、排煙風管規劃及檢討免設排煙要件"},
        {"L1", "12", "送水口、採水口位置規劃"},
    }};
    return points;
}

QString Title()
{
    return QStringLiteral("評估消防安全設備變更設計自我檢視報告表");
}

QString ResultKey()
{
    return QStringLiteral("N1");
}

QString ResultCaption()
{
    return QStringLiteral("評估結果");
}

QString ResultMissing()
{
    return QStringLiteral("請輸入評估結果");
}

QStringList ResultChoices()
{
    // The position in this list is what the memo stores under N1, so reordering the choices would
    // change the meaning of saved reports.
    return {QStringLiteral("未涉及消防設備類別增減，相關變動將於「竣工前審查」階段再一併修正送審"),
            QStringLiteral("須辦理消防安全設備變更設計"),
            QStringLiteral("評估結果未涉及消防設備類別增減，同原核准消防安全設備圖說")};
}

int ResultIndex(const QString& value)
{
    bool ok = false;
    const int index = value.trimmed().toInt(&ok);
    // Blanks around the number are ignored: " 1 " gives 1, while "3", "-1" and an empty text give
    // -1.
    return ok && index >= 0 && index < ResultChoices().size() ? index : -1;
}

QString ResultReportText(const QString& value)
{
    switch (ResultIndex(value)) {
        case 0:
            return QStringLiteral(
                "評估結果未涉及消防設備類別增減，相關變動將於「竣工前審查」階段再一併修正送審。");
        case 1:
            return QStringLiteral("評估結果須辦理消防安全設備變更設計。");
        // Takes index 2 as well as -1.
        default:
            return QStringLiteral("評估結果未涉及消防設備類別增減，同原核准消防安全設備圖說");
    }
}

double ResultReportTop(const QString& value)
{
    return ResultIndex(value) == 0 ? 5 : 10;
}

// A line opens a new pair only if a known key stands before its first "="; otherwise it is added
// to the value before it. "A1=x", "y", "N1=2", each ended by CR LF, gives A1 = "x" LF "y" and N1 =
// "2".
Memo ParseMemo(const QString& text)
{
    Memo memo;
    QString normalized = text;
    normalized.replace(kLineBreak, QStringLiteral("\n"));
    const QStringList lines = normalized.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // Only the first "=" separates, so a value may hold more of them. A line that starts with
        // "=" has no key.
        const qsizetype equals = line.indexOf(u'=');
        const QString key = equals > 0 ? line.left(equals) : QString();
        if (IsKnownKey(key))
            memo.append({key, line.mid(equals + 1)});
        else if (!memo.isEmpty())
            memo.last().second += u'\n' + line;
        // a trailing empty line ends the text; other lines before the first key are no pair
    }
    // The break at the end of the text makes split return one more, empty line, which the loop has
    // added to the last value as an LF. It is taken off again here.
    if (!memo.isEmpty() && normalized.endsWith(u'\n'))
        memo.last().second.chop(1);
    return memo;
}

// The first pair with the key wins. A missing key and an empty value both give an empty string.
QString Value(const Memo& memo, const QString& key)
{
    for (const auto& [name, value] : memo)
        if (name == key)
            return value;
    return QString();
}

QString BuildMemo(const QList<std::pair<QString, QString>>& points, int resultIndex, const QString& previous)
{
    QStringList lines;
    for (const Point& point : Points()) {
        const QString key = QLatin1String(point.key);
        QString value;
        // There is no early exit, so of several entries with the same key the last one counts. A
        // point without an entry is still written, as "A1=" with nothing after it.
        for (const auto& [name, text] : points)
            if (name == key)
                value = text;
        lines << MemoLine(key, value);
    }
    // A missing choice is written as N1=-1, which ResultIndex reads back as -1.
    lines << MemoLine(ResultKey(), QString::number(resultIndex));
    for (const auto& [key, value] : ParseMemo(previous))
        if (!IsSelfCheckKey(key))
            lines << MemoLine(key, value);
    // The text ends with a break too, which ParseMemo removes on reading.
    return lines.join(kLineBreak) + kLineBreak;
}

const std::array<const char*, 12>& ReviewItems()
{
    static const std::array<const char*, 12> items{
        "1.法令依據、場所用途認定及應設消防設備種類",
        "2.另一場所、有無開口樓層屬性確認",
        "3.空間用途概要",
        "4.防災中心區劃要件",
        "5.消防幫浦室位置及區劃要件",
        "6.緊急發電機室位置、區劃要件、進排氣管道或百葉位置",
        "7.消防水池及屋頂水箱位置及容量",
        "8.化學系統防護區域要件、專用鋼瓶室要件",
        "9.避難器具設置開口要件",
        "10.有效通風門窗及面積",
        "11.自然排煙窗、排煙風管規劃及檢討免設排煙要件",
        "12.送水口、採水口位置規劃",
    };
    return items;
}

signing::CardIdentity ReportSigner(const QString& idNumber, const QString& name)
{
    // Counted from 0, so "A123456789" gives "6789". A shorter number gives fewer characters or
    // none.
    return {idNumber.mid(6, 4), name};
}

QString InsertCardHint(const QString& name)
{
    return QStringLiteral("請插入") + name + QStringLiteral("自然人憑證");
}

QString PinHint()
{
    return QStringLiteral("請輸入自然人憑證密碼");
}

QString SignedMessage()
{
    return QStringLiteral("簽章完成");
}

QString ResetCaption()
{
    return QStringLiteral("內容異動<所有簽章將刪除>");
}

QString ResetQuestion()
{
    return QStringLiteral("刪除所有簽章內容 ?");
}

}  // namespace casedesk::camrm::selfcheck

namespace casedesk::camrm {

void TCAMManXMemoCDS::DefineFields()
{
    Item = AddSField(QStringLiteral("ITEM"), QStringLiteral("審查項目"), 50);
    Result = AddSField(QStringLiteral("RESULE"), QStringLiteral("審查結果"), 6);
    Memo = AddMField(QStringLiteral("MEMO"), QStringLiteral("備註"), 30);
    TCalcDataSet::DefineFields();
}

void TCAMManXMemoCDS::LoadFromField(const data::Field& field)
{
    LoadFromText(field.AsString());
}

void TCAMManXMemoCDS::LoadFromText(const QString& memo)
{
    const selfcheck::Memo values = selfcheck::ParseMemo(memo);
    // Closed and reopened so that the twelve rows don't follow those of an earlier load.
    Close();
    Open();
    int n = 0;
    for (const char* item : selfcheck::ReviewItems()) {
        // Padded to two digits to match the memo's keys: the first item reads R01 and M01, the
        // twelfth R12 and M12. An item without a stored value still gets its row, with empty
        // fields.
        const QString number = QStringLiteral("%1").arg(++n, 2, 10, QChar(u'0'));
        Append();
        Item->setAsString(QString::fromUtf8(item));
        Result->setAsString(selfcheck::Value(values, u'R' + number));
        Memo->setAsString(selfcheck::Value(values, u'M' + number));
        Post();
    }
    First();
}

}  // namespace casedesk::camrm
