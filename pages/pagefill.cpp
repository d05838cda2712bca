#include "pages/pagefill.h"

#include "ebook/bookfonts.h"
#include "ebook/pagedata.h"
#include "ebook/recording.h"
#include "platform/data/clientdataset.h"
#include "platform/text/commatext.h"

#include <QHash>

#include <memory>
#include <vector>

namespace casedesk::pages {

namespace {

using ebook::EBookKind;
using ebook::EBookPrimitive;

QString WithoutBlanks(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!c.isSpace())
            out.append(c);
    return out;
}

bool HasLine(const EBookPrimitive& label, const QString& caption)
{
    for (const QString& line : label.text.split(u'\n'))
        if (WithoutBlanks(line) == caption)
            return true;
    return false;
}

bool IsCaption(const EBookPrimitive& p)
{
    return (p.kind == EBookKind::Label || p.kind == EBookKind::BorderLabel) && !p.text.trimmed().isEmpty();
}

// A caption that spans the page: a title or a banner ("外 觀 檢 查"), never a column's head.
constexpr int kBoxBorders = 8;  // a title box's borders
bool SpansThePage(const EBookPrimitive& p, int pageWidth)
{
    return p.rect.width() >= pageWidth - kBoxBorders;
}

// The page as the recording controller lays it out, with the captions that head its cells.
class LaidOutPage {
public:
    explicit LaidOutPage(const ebook::TEBookRecControler& page) : m_pageWidth(page.nMaxWidth)
    {
        for (const EBookPrimitive& p : page.Primitives()) {
            if (IsCaption(p))
                m_captions.push_back(&p);
            else if (ebook::IsElement(p.kind))
                m_elements.push_back(&p);
        }
    }

    const std::vector<const EBookPrimitive*>& Elements() const { return m_elements; }

    // The caption nearest above the cell in its column (not one across the page) names the
    // column; a check box is named by its own caption too.
    bool HeadsColumn(const EBookPrimitive& cell, const QString& caption) const
    {
        if (cell.kind == EBookKind::CheckBox && WithoutBlanks(cell.text) == caption)
            return true;
        // Neighbouring cells share their border lines: a caption is above a cell when its middle
        // is, and heads the cell's column when the cell's middle lies under it.
        const int centre = cell.rect.center().x();
        const EBookPrimitive* nearest = nullptr;
        for (const EBookPrimitive* label : m_captions)
            if (label->sheet == cell.sheet && label->rect.center().y() < cell.rect.top() &&
                label->rect.left() <= centre && centre <= label->rect.right() &&
                !SpansThePage(*label, m_pageWidth) &&
                (!nearest || label->rect.bottom() > nearest->rect.bottom()))
                nearest = label;
        return nearest && HasLine(*nearest, caption);
    }

    // Any caption left of the cell on its row names the row (a group's caption too).
    bool HeadsRow(const EBookPrimitive& cell, const QString& caption) const
    {
        const int middle = cell.rect.center().y();
        for (const EBookPrimitive* label : m_captions)
            if (label->sheet == cell.sheet && label->rect.center().x() < cell.rect.left() &&
                label->rect.top() <= middle && middle <= label->rect.bottom() && HasLine(*label, caption))
                return true;
        return false;
    }

private:
    int m_pageWidth;
    std::vector<const EBookPrimitive*> m_captions;
    std::vector<const EBookPrimitive*> m_elements;
};

QString Address(const CellValue& v)
{
    if (v.row.isEmpty())
        return QStringLiteral("「%1」").arg(v.column);
    if (v.column.isEmpty())
        return QStringLiteral("「%1」列").arg(v.row);
    return QStringLiteral("「%1」列的「%2」").arg(v.row, v.column);
}

void CheckFits(const EBookPrimitive& cell, const CellValue& v)
{
    if (cell.kind == EBookKind::CheckBox && v.value != QLatin1String("Y"))
        throw EPageFill(QStringLiteral("%1是核取方塊, 其值只能是 Y, 不能是「%2」").arg(Address(v), v.value));
    if (cell.kind == EBookKind::StringComboBox && !text::splitCommaText(cell.text).contains(v.value))
        throw EPageFill(QStringLiteral("%1的選項 (%2) 沒有「%3」").arg(Address(v), cell.text, v.value));
}

// A page dataset of one memo field and no record: a page made by program starts empty.
std::unique_ptr<data::ClientDataSet> EmptyPageRecord()
{
    auto rows = std::make_unique<data::ClientDataSet>();
    rows->CreateField(QStringLiteral("PAGEDATA"), data::FieldType::Memo);
    rows->CreateDataSet();
    return rows;
}

}  // namespace

QString FilledPageData(PageBook book, int code, const QList<CellValue>& values, PageRecords records)
{
    ebook::InstallBookFonts();  // the captions are placed as the client places them
    const std::unique_ptr<data::ClientDataSet> rows = EmptyPageRecord();
    PageDocument document(book, code, *rows->FieldByName(QStringLiteral("PAGEDATA")), records);
    auto& page = document.Open<ebook::TEBookRecControler>(ebook::EBookMode::Edit);
    const LaidOutPage laidOut(page);

    QHash<QString, std::size_t> nextCandidate;  // per address: where its next cell is looked for
    for (const CellValue& raw : values) {
        const CellValue v{WithoutBlanks(raw.column), WithoutBlanks(raw.row), raw.value};
        const QString address = v.row + u'\x1f' + v.column;
        std::size_t& at = nextCandidate[address];
        const auto& cells = laidOut.Elements();
        if (v.column.isEmpty() && v.row.isEmpty())
            throw EPageFill(QStringLiteral("表單代碼%1: 「%2」沒有指出欄位").arg(code).arg(v.value));
        const auto heads = [&](const EBookPrimitive& cell) {
            return (v.column.isEmpty() || laidOut.HeadsColumn(cell, v.column)) &&
                   (v.row.isEmpty() || laidOut.HeadsRow(cell, v.row));
        };
        while (at < cells.size() && !heads(*cells[at]))
            ++at;
        if (at >= cells.size())
            throw EPageFill(QStringLiteral("表單代碼%1沒有%2的欄位可填").arg(code).arg(Address(v)));
        CheckFits(*cells[at], v);
        page.SetElementValue(cells[at]->element,
                             cells[at]->kind == EBookKind::Memo ? ebook::MemoTextToValue(v.value) : v.value);
        ++at;
    }
    return document.SortedData();
}

QString PageTitle(PageBook book, int code)
{
    ebook::InstallBookFonts();
    const std::unique_ptr<data::ClientDataSet> rows = EmptyPageRecord();
    PageDocument document(book, code, *rows->FieldByName(QStringLiteral("PAGEDATA")));
    const auto& page = document.Open<ebook::TEBookRecControler>(ebook::EBookMode::Edit);
    // The title is the first caption that spans the page (inside a title box: all but its borders).
    for (const EBookPrimitive& p : page.Primitives())
        if (IsCaption(p) && SpansThePage(p, page.nMaxWidth))
            return WithoutBlanks(p.text);
    return {};
}

}  // namespace casedesk::pages
