/*
 * Holds the document checklists for plan review and site inspection and matches file names against
 * them. A construction kind and a building kind, given as text or enum values, pick rows from a
 * fixed table and mark them required or optional; the resulting TCannyAtts also carries a fallback
 * kind code. Evaluate tells from the attachment names which rows are covered and whether a
 * required one is missing. GuessKind applies the same matching to choose the kind code of a file
 * being uploaded. Only names are compared, not file contents.
 */
#include "cases/cam_cbm/cannyatts.h"

#include "cases/cam_cbm/caseattachments.h"
#include "cases/cam_cbm/camrmcds.h"
#include "cases/workspace/caseupload.h"

#include <algorithm>
#include <initializer_list>

namespace casedesk::camrm {
namespace {

// The selection lists below refer to rows by their 1-based position in the tables, so inserting,
// removing or moving a row means renumbering those lists.
struct DocumentRow {
    const char* name;
    // Keywords are separated by bare commas. Matches does not trim them, so a blank after a comma
    // would become part of the keyword.
    const char* key;
    const char* kind;
};

// Plan review, rows 1 to 23.
constexpr DocumentRow kCAMDocuments[] = {
    {"審查申請書", "審查申", "02"},
    {"建造執照影本", "建造,影", "81"},
    {"建造執照申請書", "建造,申", "81"},
    {"建造執照第○次變更設計附表及第○次變更設計申請書", "建造,變更設計", "81"},
    {"建築備查公文影本", "建,備", "02"},
    {"臨時建築物證明文件", "臨時,證", "02"},
    {"特種建築物相關證明文件", "特種,證", "02"},
    {"因應計畫核准文件", "計畫核准", "02"},
    {"因應計畫建築、消防相關檢討內容", "計畫,檢討", "02"},
    {"變更使用執照申請書影本", "變更使,申", "82"},
    {"建築物室內裝修申請書", "建築物室,申", "02"},
    {"設計人委託書", "設計,委", "62"},
    {"監造人委託書", "監造,委", "63"},
    {"設計、監造專技人員證書", "設計,監造,證", "02"},
    {"設計、監造專技人員複訓證明", "設計,監造,複", "02"},
    {"變更設計人申請書", "變,設計,申", "02"},
    {"變更設計人同意書", "變,設計,同", "02"},
    {"變更監造人申請書", "變,監造,申", "02"},
    {"變更監造人同意書", "變,監造,同", "02"},
    {"使用執照影本", "使,執照", "82"},
    {"用電設備說明單", "用電,單", "02"},
    {"發電機技師簽證", "發電機,簽", "71"},
    {"消防圖說", "昇位圖,圖說,平面圖,索引,計算,消防設備", "01"},
};

// Site inspection, rows 1 to 21.
constexpr DocumentRow kCBMDocuments[] = {
    {"查驗申請書", "查驗申", "99"},
    {"建造執照影本", "建造,影", "81"},
    {"使用執照申請書或使用執照存根影本", "使用,申,使用執照", "82"},
    {"建造執照第○次變更設計附表及第○次變更設計申請書", "建造,變更設計", "81"},
    {"臨時建築物核准文件", "臨時", "99"},
    {"特種建築物證明", "特種建", "99"},
    {"因應計畫核准文件", "計畫核准", "99"},
    {"變更使用執照竣工勘驗申請書", "變更使,申", "99"},
    {"變更使用執照申請書影本", "變更,申", "82"},
    {"建築物室內裝修竣工查驗申請書", "建築物室,申", "99"},
    {"建築物室內裝修申請書", "建築物,申", "99"},
    {"監造人委託書", "監造,委", "63"},
    {"裝置人委託書", "裝置,委", "64"},
    {"監造及裝置專技人員證書", "監造,裝置,證", "99"},
    {"監造及裝置專技人員複訓證明", "監造,裝置,複", "99"},
    {"監造紀錄表", "監造紀", "99"},
    {"變更監造人申請書及同意書", "變更監", "99"},
    {"圖說審查核准公文及副本文", "圖說審,文", "99"},
    {"用電設備說明單", "用電,單", "99"},
    {"用電設備辦理情形說明單", "用電,辦", "99"},
    {"消防竣工圖說", "昇位圖,圖說,平面圖,索引,計算,消防設備", "90"},
};

// The kind of a file that matches no row.
constexpr char16_t kCAMDefaultKind[] = u"02";
constexpr char16_t kCBMDefaultKind[] = u"99";

// The drawings rows are the only ones whose keyword text is this long; one keyword suffices.
constexpr int kAnyKeywordLength = 21;

using Numbers = std::initializer_list<int>;

TCannyRow toRow(const DocumentRow& row, bool required)
{
    return {QString::fromUtf8(row.name), QString::fromUtf8(row.key), QString::fromUtf8(row.kind), required};
}

// The rows of the given 1-based numbers, in ascending order, required or optional.
template <std::size_t N>
QList<TCannyRow> pickRows(const DocumentRow (&table)[N], Numbers required, Numbers optional)
{
    QList<TCannyRow> rows;
    // Walking the table instead of the lists keeps table order however the numbers are written. A
    // number in both lists yields one row, marked required, and a number beyond the table is
    // silently ignored.
    for (int number = 1; number <= int(N); ++number) {
        const bool isRequired = std::find(required.begin(), required.end(), number) != required.end();
        const bool isOptional = std::find(optional.begin(), optional.end(), number) != optional.end();
        if (!isRequired && !isOptional)
            continue;
        rows.append(toRow(table[number - 1], isRequired));
    }
    return rows;
}

// Every row of the table, in order, none required.
template <std::size_t N>
QList<TCannyRow> allRows(const DocumentRow (&table)[N])
{
    QList<TCannyRow> rows;
    for (const DocumentRow& row : table)
        rows.append(toRow(row, false));
    return rows;
}

// The position of the matching text is cast to the enum, so the texts must stand in the order of
// the enum's values, counted from 0. The comparison is exact.
template <class Kind>
Kind kindFromText(const QString& text, std::initializer_list<const char*> texts)
{
    int index = 0;
    for (const char* t : texts) {
        if (text == QString::fromUtf8(t))
            return Kind(index);
        ++index;
    }
    // Unknown or empty text gives the same result as the first entry, so callers cannot tell the
    // two apart.
    return Kind(0);
}

QList<TCannyRow> camRows(TCAMMKind m, TCAMSKind s)
{
    const auto& t = kCAMDocuments;
    // Rows 16 to 19 concern a changed designer or supervisor and row 22 the generator certificate;
    // they apply to some cases only, so they are optional.
    const Numbers changers{16, 17, 18, 19, 22};
    switch (s) {
        case TCAMSKind::sk一般:
            switch (m) {
                case TCAMMKind::mk新建:
                case TCAMMKind::mk改建:
                case TCAMMKind::mk變設:
                    return pickRows(t, {1, 2, 3, 12, 13, 14, 15, 23}, {4, 5, 16, 17, 18, 19, 22});
                case TCAMMKind::mk增建:
                case TCAMMKind::mk修建:
                    return pickRows(t, {1, 2, 3, 12, 13, 14, 15, 20, 23}, {4, 5, 16, 17, 18, 19, 22});
                case TCAMMKind::mk變用:
                    // This is the one combination in which the drawings, row 23, are optional;
                    // every other non-empty plan-review list requires them.
                    return pickRows(t, {1, 10, 12, 13, 14, 15, 20, 21}, {16, 17, 18, 19, 22, 23});
                case TCAMMKind::mk室裝:
                    return pickRows(t, {1, 11, 12, 13, 14, 15, 20, 21, 23}, changers);
            }
            break;
        case TCAMSKind::sk臨時:
            if (m == TCAMMKind::mk室裝)
                return pickRows(t, {1, 6, 12, 13, 14, 15, 21, 23}, {11, 16, 17, 18, 19, 22});
            return pickRows(t, {1, 6, 12, 13, 14, 15, 23}, changers);
        case TCAMSKind::sk特種:
            // A change of use requires row 21 here, whereas for a temporary building it takes the
            // common list without that row, so the two branches cannot simply be merged.
            if (m == TCAMMKind::mk變用)
                return pickRows(t, {1, 7, 12, 13, 14, 15, 21, 23}, changers);
            if (m == TCAMMKind::mk室裝)
                return pickRows(t, {1, 7, 12, 13, 14, 15, 21, 23}, {11, 16, 17, 18, 19, 22});
            return pickRows(t, {1, 7, 12, 13, 14, 15, 23}, changers);
        case TCAMSKind::sk古蹟:
            // New construction and extension have no checklist for a historic building. With no
            // rows, Evaluate finds nothing missing.
            if (m == TCAMMKind::mk新建 || m == TCAMMKind::mk增建)
                return {};
            if (m == TCAMMKind::mk變用 || m == TCAMMKind::mk室裝)
                return pickRows(t, {1, 8, 9, 12, 13, 14, 15, 21, 23}, changers);
            return pickRows(t, {1, 8, 9, 12, 13, 14, 15, 23}, changers);
    }
    return {};
}

QList<TCannyRow> cbmRows(TCBMMKind m, TCBMSKind s)
{
    const auto& t = kCBMDocuments;
    const bool building = m == TCBMMKind::bmk新建 || m == TCBMMKind::bmk增建 || m == TCBMMKind::bmk改建 ||
                          m == TCBMMKind::bmk修建;
    // Temporary, special and historic buildings differ only in their proof document.
    const auto proofRows = [&](int proof) {
        if (building)
            return pickRows(t, {1, proof, 12, 13, 14, 15, 16, 18, 21}, {17});
        if (m == TCBMMKind::bmk變用)
            return pickRows(t, {1, proof, 12, 13, 14, 15, 16, 18, 19, 21}, {17, 20});
        // Only interior work on a historic building gets here, since temporary and special
        // buildings handle that kind before calling proofRows. As in the other interior-work
        // lists, the supervision record, row 16, is left out.
        return pickRows(t, {1, proof, 12, 13, 14, 15, 18, 19, 21}, {17, 20});
    };
    switch (s) {
        case TCBMSKind::bsk一般:
            if (building)
                return pickRows(t, {1, 2, 3, 12, 13, 14, 15, 16, 18, 21}, {4, 17});
            if (m == TCBMMKind::bmk變用)
                return pickRows(t, {1, 3, 8, 9, 12, 13, 14, 15, 16, 18, 19, 21}, {17, 20});
            return pickRows(t, {1, 3, 10, 11, 12, 13, 14, 15, 18, 19, 21}, {17, 20});
        case TCBMSKind::bsk臨時:
        case TCBMSKind::bsk特種:
            // Rows 10 and 11, the interior-work applications, are optional here but required for
            // an ordinary building, which is why this case does not go through proofRows.
            if (m == TCBMMKind::bmk室裝)
                return pickRows(t, {1, s == TCBMSKind::bsk臨時 ? 5 : 6, 12, 13, 14, 15, 18, 19, 21},
                                {10, 11, 17, 20});
            return proofRows(s == TCBMSKind::bsk臨時 ? 5 : 6);
        case TCBMSKind::bsk古蹟:
            if (m == TCBMMKind::bmk新建 || m == TCBMMKind::bmk增建)
                return {};
            return proofRows(7);
        case TCBMSKind::bsk補領:
            // The permit copy, row 2, is only optional here, unlike in the ordinary building list.
            // Construction kinds other than these two have no checklist.
            if (m == TCBMMKind::bmk新建 || m == TCBMMKind::bmk增建)
                return pickRows(t, {1, 3, 12, 13, 14, 15, 16, 18, 21}, {2, 17});
            return {};
    }
    return {};
}

}  // namespace

TCAMMKind CAMMKindFromText(const QString& text)
{
    return kindFromText<TCAMMKind>(text,
                                   {"新建", "增建", "改建", "修建", "變更設計", "變更用途", "室內裝修"});
}

TCAMSKind CAMSKindFromText(const QString& text)
{
    return kindFromText<TCAMSKind>(text, {"一般建築物", "臨時建築物", "特種建築物", "古蹟及歷史建築物"});
}

TCBMMKind CBMMKindFromText(const QString& text)
{
    // This list has no "變更設計", so "變更用途" is at index 4 here but at 5 in the plan-review list. Text
    // of one procedure must not go through the other's converter: "變更設計" would come out here as
    // the first kind.
    return kindFromText<TCBMMKind>(text, {"新建", "增建", "改建", "修建", "變更用途", "室內裝修"});
}

TCBMSKind CBMSKindFromText(const QString& text)
{
    return kindFromText<TCBMSKind>(
        text, {"一般建築物", "臨時建築物", "特種建築物", "古蹟及歷史建築物", "補領使用執照建物"});
}

QString TCannyRow::Caption() const
{
    return Name + QStringLiteral("【") + Key + QStringLiteral("】");
}

bool TCannyRow::Matches(const QString& fileName) const
{
    const QStringList keys = Key.split(u',');
    const auto contained = [&](const QString& key) { return fileName.contains(key, Qt::CaseSensitive); };
    // The length of the whole keyword text, commas included, selects the rule: the drawings text
    // has 16 characters and 5 commas, 21 in all. Editing that text without adjusting the constant
    // would make all six keywords necessary, and another row's text reaching 21 would need just
    // one.
    if (Key.size() == kAnyKeywordLength)
        return std::any_of(keys.begin(), keys.end(), contained);
    // For "建造,影" the name "建造執照影本.pdf" matches, while "建造執照申請書.pdf" lacks "影" and does not.
    return std::all_of(keys.begin(), keys.end(), contained);
}

QString CannyStatusText(bool present, bool required)
{
    if (present)
        return QStringLiteral("已上傳");
    return required ? QStringLiteral("未上傳(必要)") : QStringLiteral("未上傳(非必要)");
}

TCannyAtts TCannyAtts::ForCAM(const QString& cMKind, const QString& cSKind)
{
    return ForCAM(CAMMKindFromText(cMKind), CAMSKindFromText(cSKind));
}

TCannyAtts TCannyAtts::ForCAM(TCAMMKind mKind, TCAMSKind sKind)
{
    TCannyAtts list;
    list.m_rows = camRows(mKind, sKind);
    list.m_defaultKind = QString::fromUtf16(kCAMDefaultKind);
    return list;
}

TCannyAtts TCannyAtts::WholeCAMTable()
{
    TCannyAtts list;
    // No row is marked required, so Evaluate on this list cannot clear IsPassed, whatever names it
    // gets.
    list.m_rows = allRows(kCAMDocuments);
    list.m_defaultKind = QString::fromUtf16(kCAMDefaultKind);
    return list;
}

TCannyAtts TCannyAtts::ForCBM(const QString& cMKind, const QString& cSKind)
{
    return ForCBM(CBMMKindFromText(cMKind), CBMSKindFromText(cSKind));
}

TCannyAtts TCannyAtts::ForCBM(TCBMMKind mKind, TCBMSKind sKind)
{
    TCannyAtts list;
    list.m_rows = cbmRows(mKind, sKind);
    list.m_defaultKind = QString::fromUtf16(kCBMDefaultKind);
    return list;
}

TCannyAtts TCannyAtts::WholeCBMTable()
{
    TCannyAtts list;
    list.m_rows = allRows(kCBMDocuments);
    list.m_defaultKind = QString::fromUtf16(kCBMDefaultKind);
    return list;
}

TCannyMarks TCannyAtts::Evaluate(const QStringList& attachmentNames) const
{
    TCannyMarks marks;
    for (const TCannyRow& row : m_rows) {
        const bool present = std::any_of(attachmentNames.begin(), attachmentNames.end(),
                                         [&](const QString& name) { return row.Matches(name); });
        // Present gets one entry per row in row order, so callers can pair the two by index. One
        // file may cover several rows: "建造執照變更設計申請書" satisfies both "建造,申" and "建造,變更設計".
        marks.Present.append(present);
        if (row.IsForce && !present)
            marks.IsPassed = false;
    }
    return marks;
}

QString TCannyAtts::GuessKind(const QString& fileName) const
{
    QString kind = m_defaultKind;
    for (const TCannyRow& row : m_rows)
        if (row.Matches(fileName))
            kind = row.Kind;
    return kind;
}

QStringList AttachmentNames(TServerGenCDS& atts, data::Field* nameField)
{
    QStringList names;
    // A dataset that is not open counts as having no attachments, so any required row will be
    // reported missing.
    if (!atts.ClientDataSet()->Active())
        return names;
    // The walk moves the current row, so bound controls are held still and the position is
    // remembered. The bookmark is restored before the controls are enabled again, so they resume
    // on the row the user had selected.
    atts.DisableControls();
    atts.PushBookmark();
    for (atts.First(); !atts.Eof(); atts.Next())
        names.append(nameField->AsString());
    atts.PopBookmark();
    atts.EnableControls();
    return names;
}

bool CAMRequiredAttsPresent(const QString& cKind, const QString& cBuildingKind, TCAMAttsCDS& aCAMAtts)
{
    const TCannyAtts list = TCannyAtts::ForCAM(cKind, cBuildingKind);
    return list.Evaluate(AttachmentNames(aCAMAtts, aCAMAtts.CAMATTSNAME)).IsPassed;
}

int UploadChecklistFiles(const TCannyAtts& checklist, TCAMAttsCDS& aCAMAtts, TCAMFilesCDS& aCAMFiles,
                         TCaseUploadFiles& files)
{
    CAMAttachmentSets sets;
    sets.atts = &aCAMAtts;
    sets.files = &aCAMFiles;
    // The callback takes no argument and asks files for its current name when called, so the guess
    // follows whichever file is current then. It holds references to this function's parameters
    // and must not be kept beyond the call.
    return TCAMAttachments(sets).Upload(files, [&] { return checklist.GuessKind(files.GetFileName()); });
}

}  // namespace casedesk::camrm
