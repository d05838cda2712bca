#pragma once
// A page with every kind of primitive on two sheets: 11 elements.
//   1 FullEditText   2 EditText   3-4 script check boxes 有/無   5 script editor
//   6 ComboBox       7 StringComboBox   8 Memo (wide)   9 CheckBox 合格
//   sheet 2: 10 Memo (narrow)   11 MarkComboBox-style ComboBox

#include "tests/ebook/lambdapage.h"

namespace casedesk::ebook::test {

inline void SampleBody(TEBookControler& c)
{
    c.nMaxWidth = 600;
    c.GetFont().setBold(true);
    c.GetFont().setPointSize(16);
    c.LabelText(QStringLiteral("測試概要表"), c.nMaxWidth, taCenter, tlCenter);
    c.RestoreFont();
    c.BorderLabel(120, 1, QStringLiteral("場所名稱"));
    c.FullEditText(480, 1);
    c.BorderLabel(120, 2, QStringLiteral("設備"));
    c.Push();
    c.BorderToEnd(1);
    c.EditText(100, 1);
    c.LabelText(QStringLiteral("公尺"));
    c.LineFeed(1);
    c.BorderScript(480, 1, QStringLiteral("#有##無#其他:$"));
    c.Pop();
    c.BorderLabel(120, 1, QStringLiteral("種類"));
    c.ComboBox(180, 1, QStringLiteral("甲,乙,丙"));
    c.StringComboBox(300, 1, QStringLiteral("第一種,第二種"));
    c.BorderLabel(120, 3, QStringLiteral("備註"));
    c.Memo(480, 3);
    c.Border(120, 1, true);
    c.Push();
    c.CheckBox(QStringLiteral("合格"));
    c.Pop();
    c.LineFeed(1);
    c.NewPage();
    c.BorderLabel(120, 2, QStringLiteral("判定"));
    c.Memo(80, 2);
    c.ComboBox(60, 2, QStringLiteral(" ,○,Ｘ,/"));
    c.Border(340, 2, true);
}

inline std::unique_ptr<TEBook> SamplePage()
{
    return Page(SampleBody);
}

}  // namespace casedesk::ebook::test
