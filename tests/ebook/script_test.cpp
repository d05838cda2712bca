// The mini-scripts: which labels, editors and check boxes a script text yields.

#include "ebook/recording.h"

#include <gtest/gtest.h>

using namespace casedesk::ebook;

namespace {

// "CheckBox(有) EditText Label(無)" for the primitives a script yields.
QString Tokens(const TEBookRecControler& rec)
{
    QStringList out;
    for (const EBookPrimitive& p : rec.Primitives()) {
        const bool hasText = p.kind == EBookKind::Label || p.kind == EBookKind::CheckBox;
        out << KindName(p.kind) + (hasText ? QStringLiteral("(%1)").arg(p.text) : QString());
    }
    return out.join(u' ');
}

struct ScriptCase {
    QString script;
    QString tokens;
    int elements;
};

}  // namespace

TEST(Script, TokensAndElementCounts)
{
    const ScriptCase cases[] = {
        {QStringLiteral("#有##無#"), QStringLiteral("CheckBox(有) CheckBox(無)"), 2},
        {QStringLiteral("##"), QStringLiteral("CheckBox()"), 1},
        {QStringLiteral("#有 無#"), QStringLiteral("CheckBox(有) EditText Label(無) CheckBox()"), 3},
        {QStringLiteral("      公尺"), QStringLiteral("EditText Label(公尺)"), 1},
        {QStringLiteral("□是□否"), QStringLiteral("CheckBox(是) Label(否)"), 1},  // □ closes too
        {QStringLiteral("□是□□否#"), QStringLiteral("CheckBox(是) CheckBox(否)"), 2},
        {QStringLiteral("#是□其他"), QStringLiteral("CheckBox(是) Label(其他)"), 1},
        {QStringLiteral("#未關閉的勾選"), QStringLiteral("CheckBox(未關閉的勾選)"), 1},
        {QStringLiteral("a$隱藏 c"), QStringLiteral("Label(a) EditText EditText Label(c)"), 2},
        {QStringLiteral("甲\n乙"), QStringLiteral("Label(甲) Label(乙)"), 0},
        {QString(QChar(0x3000)) + QStringLiteral("縮排"), QStringLiteral("Label(　縮排)"), 0},
        {QStringLiteral("a_b"), QStringLiteral("Label(a_b)"), 0},
        {QStringLiteral("#有<x>y"), QStringLiteral("CheckBox(有) Label(x) Label(y)"), 1},
        {QStringLiteral("#有$"), QStringLiteral("CheckBox(有) EditText"), 2},
        {QStringLiteral("#有\n#無"), QStringLiteral("CheckBox(有) CheckBox(無)"), 2},
    };
    for (const auto& c : cases) {
        TEBookRecControler rec;
        rec.Script(300, 1, c.script);
        EXPECT_EQ(Tokens(rec), c.tokens) << c.script.toStdString();
        EXPECT_EQ(rec.ElementCount(), c.elements) << c.script.toStdString();
    }
}

TEST(Script2, TokensAndElementCounts)
{
    const ScriptCase cases[] = {
        {QStringLiteral("□是 □否"), QStringLiteral("CheckBox(是 ) CheckBox(否)"), 2},
        {QStringLiteral("________㎡"), QStringLiteral("EditText Label(㎡)"), 1},
        {QStringLiteral("# a"), QStringLiteral("Label(# a)"), 0},
        {QStringLiteral("□a_b"), QStringLiteral("CheckBox(a) EditText Label(b)"), 2},
        {QStringLiteral("□□"), QStringLiteral("CheckBox() CheckBox()"), 2},
        {QStringLiteral("a b$c"), QStringLiteral("Label(a b) EditText"), 1},
        {QStringLiteral("□有#無\n__"), QStringLiteral("CheckBox(有#無) EditText"), 2},
        {QStringLiteral("<□甲>乙"), QStringLiteral("CheckBox(甲) Label(乙)"), 1},
    };
    for (const auto& c : cases) {
        TEBookRecControler rec;
        rec.Script2(300, 1, c.script);
        EXPECT_EQ(Tokens(rec), c.tokens) << c.script.toStdString();
        EXPECT_EQ(rec.ElementCount(), c.elements) << c.script.toStdString();
    }
}

TEST(Script, EditorWidthsFromBlanksAndUnderscores)
{
    TEBookRecControler rec;
    rec.Script(300, 1, QStringLiteral("      公尺"));
    EXPECT_EQ(rec.Element(1).rect.width(), 60);  // at the sheet's edge: no overlap
    TEBookRecControler rec2;
    rec2.Script2(300, 1, QStringLiteral("________㎡"));
    EXPECT_EQ(rec2.Element(1).rect.width(), 80);
}

TEST(Script, EmptyScriptDoesNothing)
{
    TEBookRecControler rec;
    rec.X = 40;
    rec.Y = 66;
    rec.Script(300, 1, QString());
    rec.Script2(300, 1, QString());
    EXPECT_TRUE(rec.Primitives().empty());
    EXPECT_EQ(rec.X, 40);
    EXPECT_EQ(rec.Y, 66);
    EXPECT_THROW(rec.Pop(), EBookLayoutError);  // nothing was pushed
}

TEST(Script, LinesReturnToTheScriptsLeftEdgeAndTheCursorToTheOldLineStart)
{
    TEBookRecControler rec;  // edit mode: rows of 22
    rec.X = 100;
    rec.Script(300, 1, QStringLiteral("甲\n乙"));
    const auto& p = rec.Primitives();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].rect.top(), p[0].rect.top() + 22);
    EXPECT_EQ(p[1].rect.left(), p[0].rect.left());
    EXPECT_EQ(rec.X, 0);   // Pop: the line start before the script
    EXPECT_EQ(rec.Y, 22);  // the script's last line feed stays
}

TEST(Script, DollarFillsToTheScriptsRightEdge)
{
    for (EBookMode mode : {EBookMode::Edit, EBookMode::View}) {
        TEBookRecControler rec(mode);
        rec.X = 50;
        rec.Script(300, 1, QStringLiteral("名稱$"));
        const QRect r = rec.Element(1).rect;
        // The editor is inset 2 pixels and overlaps its neighbour by 3: it ends 2 pixels short
        // of the script's right edge, where the cursor stood before the final Pop.
        EXPECT_EQ(r.left() + r.width(), 50 + 300 - 2);
    }
}

TEST(Script, BorderScriptDrawsInsideTheCellAndLeavesTheCursorBehindIt)
{
    TEBookRecControler rec;
    rec.X = 100;
    rec.BorderScript(200, 2, QStringLiteral("#有\n#無"));
    const auto& p = rec.Primitives();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].kind, EBookKind::Border);
    EXPECT_EQ(p[0].rect, QRect(97, 0, 203, 45));
    // The script starts one pixel in: the check box stands at X - 2 = 99.
    EXPECT_EQ(p[1].rect.topLeft(), QPoint(99, 1));
    EXPECT_EQ(p[2].rect.topLeft(), QPoint(99, 23));
    EXPECT_EQ(rec.X, 300);
    EXPECT_EQ(rec.Y, 0);
    rec.LineFeed(0);
    EXPECT_EQ(rec.X, 0);  // the line start is back where it was
}

TEST(Script, BorderScriptWrapsLikeItsCell)
{
    TEBookRecControler rec;
    rec.nMaxWidth = 300;
    rec.X = 100;
    rec.BorderScript2(200, 2, QStringLiteral("□甲"));
    EXPECT_EQ(rec.X, 0);
    EXPECT_EQ(rec.Y, 44);
}
