#include "ebook/controler.h"

namespace casedesk::ebook {

EBookLayoutError::EBookLayoutError(const QString& message) : std::runtime_error(message.toStdString()) {}

TEBookControler::TEBookControler(QStringView aText)
    : FFont(QString::fromUtf16(kBookFontFamily), kBookFontPointSize), FDataValue(aText)
{
}

TEBookControler::~TEBookControler() = default;

void TEBookControler::LoadEBook(std::unique_ptr<TEBook> aEBook)
{
    if (!aEBook)
        throw EBookLayoutError(QStringLiteral("No page to lay out"));
    aEBook->FControler = this;
    BeginLoad();
    aEBook->CreateControls();
    EndLoad();
}

// --- cursor -------------------------------------------------------------------------------------

void TEBookControler::NewPage()
{
    X = 0;
    Y = 0;
}

int TEBookControler::RowsToPixels(int nRows) const
{
    return nRows == 0 ? RowHeight() : nRows * RowHeight();
}

void TEBookControler::NewPos(int nX, int nY)
{
    X = nX;
    Y = RowsToPixels(nY);
}

void TEBookControler::OffSet(int nX, int nY)
{
    X += nX;
    Y += nY * RowHeight();
}

void TEBookControler::LineFeed(int nHeight)
{
    Y += nHeight * RowHeight();
    X = FStartX;
}

void TEBookControler::FeedPixels(int h)
{
    Y += h == 0 ? RowHeight() : h;
    X = FStartX;
}

void TEBookControler::WrapCheck(int h)
{
    if (X >= nMaxWidth)
        FeedPixels(h);
}

int TEBookControler::popInt(std::vector<int>& stack, const char* what)
{
    if (stack.empty())
        throw EBookLayoutError(
            QStringLiteral("Layout error: %1 with nothing saved").arg(QLatin1String(what)));
    const int v = stack.back();
    stack.pop_back();
    return v;
}

void TEBookControler::Push()
{
    FLineFeedList.push_back(FStartX);
    FStartX = X;
}

void TEBookControler::Pop()
{
    FStartX = popInt(FLineFeedList, "Pop");
    X = FStartX;
}

void TEBookControler::PushXY()
{
    FXYList.push_back(X);
    FXYList.push_back(Y);
}

void TEBookControler::PopXY()
{
    if (FXYList.size() - FXYHead < 2)
        throw EBookLayoutError(QStringLiteral("Layout error: PopXY with nothing saved"));
    X = FXYList[FXYHead++];
    Y = FXYList[FXYHead++];
    if (FXYHead == FXYList.size()) {
        FXYList.clear();
        FXYHead = 0;
    }
}

void TEBookControler::StackPushXY()
{
    FXYStack.push_back(X);
    FXYStack.push_back(Y);
}

void TEBookControler::StackPopXY()
{
    if (FXYStack.size() < 2)
        throw EBookLayoutError(QStringLiteral("Layout error: StackPopXY with nothing saved"));
    Y = popInt(FXYStack, "StackPopXY");
    X = popInt(FXYStack, "StackPopXY");
}

void TEBookControler::RestoreFont()
{
    FFont = QFont(QString::fromUtf16(kBookFontFamily), kBookFontPointSize);
}

// --- public layout operations -------------------------------------------------------------------

void TEBookControler::LabelText(const QString& aCaption, int nWidth, TAlignment aAlignment,
                                TTextLayout aTextLayout)
{
    DoLabelText(aCaption, nWidth, aAlignment, aTextLayout);
    WrapCheck(nCellHeight);
}

void TEBookControler::Border(int nWidth, int nHeight, bool MoveTo)
{
    const int h = RowsToPixels(nHeight);
    DoBorder(nWidth, h, MoveTo);
    if (MoveTo)
        WrapCheck(h);
}

void TEBookControler::BorderToEnd(int nHeight)
{
    Border(nMaxWidth - X, nHeight, false);
}

void TEBookControler::BorderLabel(int nWidth, int nHeight, const QString& aCaption, bool aStretchMode)
{
    const int h = RowsToPixels(nHeight);
    DoBorderLabel(nWidth, h, aCaption, aStretchMode);
    WrapCheck(h);
}

void TEBookControler::borderScript(int nWidth, int nHeight, const QString& aScript, ScriptDialect dialect)
{
    PushXY();
    Border(nWidth, nHeight, true);
    PushXY();
    PopXY();
    X += 1;
    FStartX += 1;
    runScript(nWidth - 1, aScript, dialect);
    X -= 1;
    FStartX -= 1;
    PopXY();
}

void TEBookControler::BorderScript(int nWidth, int nHeight, const QString& aScript)
{
    borderScript(nWidth, nHeight, aScript, ScriptDialect::Hash);
}

void TEBookControler::BorderScript2(int nWidth, int nHeight, const QString& aScript)
{
    borderScript(nWidth, nHeight, aScript, ScriptDialect::Underscore);
}

void TEBookControler::Script(int nWidth, int /*nHeight*/, const QString& aScript)
{
    runScript(nWidth, aScript, ScriptDialect::Hash);
}

void TEBookControler::Script2(int nWidth, int /*nHeight*/, const QString& aScript)
{
    runScript(nWidth, aScript, ScriptDialect::Underscore);
}

void TEBookControler::FullEditText(int nWidth, int nHeight)
{
    const int h = RowsToPixels(nHeight);
    DoFullEditText(nWidth, h);
    WrapCheck(h);
}

void TEBookControler::EditText(int nWidth, int nHeight)
{
    const int h = RowsToPixels(nHeight);
    DoEditText(nWidth, h);
    WrapCheck(h);
}

void TEBookControler::CheckBox(const QString& aCaption, int nHeight)
{
    const int h = RowsToPixels(nHeight);
    DoCheckBox(aCaption, h);
    WrapCheck(h);
}

void TEBookControler::ComboBox(int nWidth, int nHeight, const QString& aValues)
{
    const int h = RowsToPixels(nHeight);
    DoComboBox(nWidth, h, aValues);
    WrapCheck(h);
}

void TEBookControler::StringComboBox(int nWidth, int nHeight, const QString& st)
{
    const int h = RowsToPixels(nHeight);
    DoStringComboBox(nWidth, h, st);
    WrapCheck(h);
}

void TEBookControler::Memo(int nWidth, int nHeight, bool aStretchMode)
{
    const int h = RowsToPixels(nHeight);
    DoMemo(nWidth, h, aStretchMode);
    WrapCheck(h);
}

// --- hooks --------------------------------------------------------------------------------------

void TEBookControler::DoLabelText(const QString&, int, TAlignment, TTextLayout)
{
    ElementAdded();
}

void TEBookControler::DoBorder(int, int, bool)
{
    ElementAdded();
}

void TEBookControler::DoBorderLabel(int, int, const QString&, bool)
{
    ElementAdded();
}

void TEBookControler::DoFullEditText(int, int)
{
    ++FSeq;
    ElementAdded();
}

void TEBookControler::DoEditText(int, int)
{
    ++FSeq;
    ElementAdded();
}

void TEBookControler::DoCheckBox(const QString&, int)
{
    ++FSeq;
    ElementAdded();
}

void TEBookControler::DoComboBox(int, int, const QString&)
{
    ++FSeq;
    ElementAdded();
}

void TEBookControler::DoStringComboBox(int, int, const QString&)
{
    ++FSeq;
    ElementAdded();
}

void TEBookControler::DoMemo(int, int, bool)
{
    ++FSeq;
    ElementAdded();
}

// --- the page -----------------------------------------------------------------------------------

TEBook::~TEBook() = default;

TEBookControler& TEBook::Controler() const
{
    if (!FControler)
        throw EBookLayoutError(QStringLiteral("The page is not being laid out"));
    return *FControler;
}

}  // namespace casedesk::ebook
