#pragma once
// The form layout engine. A page (TEBook) makes a straight sequence of layout calls on a
// controller: bordered cells, labels, mini-scripts and editable elements, placed by a cursor
// that moves over rows of fixed height. The controller numbers every editable element in
// creation order (from 1, across all sheets) and keeps the page's values in the page-data text.
//
// This class creates no control: every call ends in a virtual hook (Do...) that a derived
// controller implements (the edit and view controllers with widgets, the recording controller
// with a list). The derived hook calls the inherited one first, so FSeq already holds the new
// element's number, then places its control at the cursor and moves X right.

#include "ebook/pagedata.h"

#include <QFont>
#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

namespace casedesk::ebook {

class TEBook;

// Raised by a cursor operation that cannot be carried out (a pop with nothing saved).
class EBookLayoutError : public std::runtime_error {
public:
    explicit EBookLayoutError(const QString& message);
};

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };

// The font every page starts with and RestoreFont returns to.
inline constexpr const char16_t* kBookFontFamily = u"標楷體";
inline constexpr int kBookFontPointSize = 12;

class TEBookControler {
public:
    explicit TEBookControler(QStringView aText = {});
    virtual ~TEBookControler();
    TEBookControler(const TEBookControler&) = delete;
    TEBookControler& operator=(const TEBookControler&) = delete;

    // Lays the page out: sets its controller, BeginLoad, CreateControls, EndLoad. The page is
    // freed on every path; an exception from the page propagates after it is freed.
    void LoadEBook(std::unique_ptr<TEBook> aEBook);

    // --- cursor -----------------------------------------------------------------------------
    // Opens a new sheet (in the derived controllers) and puts the cursor at 0, 0.
    virtual void NewPage();
    // X := nX; Y := nY rows (nY = 0 is one row down, not the top).
    void NewPos(int nX, int nY);
    // X += nX pixels; Y += nY rows; no wrap.
    void OffSet(int nX, int nY);
    // Y += nHeight rows; X := line start (LineFeed(0) only returns to the line start).
    void LineFeed(int nHeight);
    // Saves the line start and makes the cursor's X the line start.
    void Push();
    // Restores the line start saved last and moves X to it.
    void Pop();
    // Appends X, then Y to a first-in-first-out queue.
    void PushXY();
    // Takes the oldest saved position from the queue.
    void PopXY();
    // Pushes X, then Y on a stack.
    void StackPushXY();
    // Pops the position saved last.
    void StackPopXY();
    // Font back to 標楷體 12 points regular.
    void RestoreFont();

    // --- cells and labels (no element) -----------------------------------------------------------
    // Label without border at the cursor (nWidth 0: fitted to the text). Wraps by nCellHeight.
    void LabelText(const QString& aCaption, int nWidth = 0, TAlignment aAlignment = taLeftJustify,
                   TTextLayout aTextLayout = tlCenter);
    // Empty bordered cell nWidth x nHeight rows; with MoveTo the cursor moves right and wraps.
    void Border(int nWidth, int nHeight, bool MoveTo);
    // Bordered cell from the cursor to the right edge; the cursor stays.
    void BorderToEnd(int nHeight);
    // Bordered cell with a centred, word-wrapped caption.
    void BorderLabel(int nWidth, int nHeight, const QString& aCaption, bool aStretchMode = false);
    // Bordered cell holding a mini-script (Script / Script2); the cursor ends where the cell
    // left it.
    void BorderScript(int nWidth, int nHeight, const QString& aScript);
    void BorderScript2(int nWidth, int nHeight, const QString& aScript);
    // The layout mini-languages: text runs are labels, a run of n blanks ("_" in Script2) an
    // inset editor 10*n wide, "#...#" / "□..." a check box, "$" an editor to the right end of
    // nWidth, a line feed a new row, "<" and ">" save and restore the line start.
    void Script(int nWidth, int nHeight, const QString& aScript);
    void Script2(int nWidth, int nHeight, const QString& aScript);

    // --- elements (each takes the next element number) -----------------------------------------
    void FullEditText(int nWidth, int nHeight = 1);
    void EditText(int nWidth, int nHeight = 1);
    void CheckBox(const QString& aCaption, int nHeight = 1);
    // Editable combo box whose list is the comma text aValues.
    void ComboBox(int nWidth, int nHeight, const QString& aValues);
    // Combo box restricted to the items of the comma text st.
    void StringComboBox(int nWidth, int nHeight, const QString& st);
    void Memo(int nWidth, int nHeight, bool aStretchMode = false);

    // --- values ------------------------------------------------------------------------------
    // The page-data text sorted by element number as text, each line followed by CR LF.
    QString SortedData() { return FDataValue.SortedData(); }
    bool IsReport() const { return FIsReport; }
    QFont& GetFont() { return FFont; }
    const QFont& GetFont() const { return FFont; }
    // Number of elements created so far (the number of the last one).
    int ElementCount() const { return FSeq; }
    const EBookPageData& PageData() const { return FDataValue; }

    QString GetElementValue(int n) const { return FDataValue.GetElementValue(n); }
    void SetElementValue(int n, QStringView value) { FDataValue.SetElementValue(n, value); }

    // Pixels of nRows rows (0 rows is one row).
    int RowsToPixels(int nRows) const;
    // Pixel height of one row.
    int RowHeight() const { return nCellHeight - yOffSet; }

    // Public layout state; pages and callers read and write these directly.
    int X = 0;
    int Y = 0;
    int nMaxWidth = 740;
    int nCellHeight = 25;
    int xOffSet = 0;
    int yOffSet = 0;

protected:
    virtual void ElementAdded() {}
    virtual void BeginLoad() {}
    virtual void EndLoad() {}
    virtual void DoLabelText(const QString& aCaption, int nWidth, TAlignment aAlignment,
                             TTextLayout aTextLayout);
    virtual void DoBorder(int nWidth, int nHeight, bool MoveTo);
    virtual void DoBorderLabel(int nWidth, int nHeight, const QString& aCaption, bool aStretchMode);
    virtual void DoFullEditText(int nWidth, int nHeight);
    virtual void DoEditText(int nWidth, int nHeight);
    virtual void DoCheckBox(const QString& aCaption, int nHeight);
    virtual void DoComboBox(int nWidth, int nHeight, const QString& aValues);
    virtual void DoStringComboBox(int nWidth, int nHeight, const QString& st);
    virtual void DoMemo(int nWidth, int nHeight, bool aStretchMode);

    // If X has reached nMaxWidth: Y += h (one row when h is 0) and X := line start.
    void WrapCheck(int h);
    // Y += h pixels (one row when h is 0); X := line start.
    void FeedPixels(int h);
    // Replaces the whole value list (the edit controller's ReadLoad).
    void ReplaceData(QStringView aText) { FDataValue.SetText(aText); }

    int FStartX = 0;
    int FSeq = 0;
    bool FIsReport = false;
    QFont FFont;
    EBookPageData FDataValue;

private:
    enum class ScriptDialect { Hash, Underscore };
    void runScript(int nWidth, const QString& aScript, ScriptDialect dialect);
    void borderScript(int nWidth, int nHeight, const QString& aScript, ScriptDialect dialect);
    int popInt(std::vector<int>& stack, const char* what);

    std::vector<int> FLineFeedList;
    std::vector<int> FXYList;  // used as a queue: read from FXYHead
    std::size_t FXYHead = 0;
    std::vector<int> FXYStack;
};

// A form page. A page class overrides only CreateControls, which lays the page out on
// Controler() with a straight sequence of layout calls. A page object serves one load.
class TEBook {
public:
    TEBook() = default;
    virtual ~TEBook();
    TEBook(const TEBook&) = delete;
    TEBook& operator=(const TEBook&) = delete;

    virtual void CreateControls() = 0;

    // The controller laying this page out (set by LoadEBook).
    TEBookControler& Controler() const;

private:
    friend class TEBookControler;
    TEBookControler* FControler = nullptr;
};

}  // namespace casedesk::ebook
