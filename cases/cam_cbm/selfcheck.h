#pragma once
// The design-change self-check report of a plan-review case (first authority), without widgets:
// the fifteen points the designer assesses and the overall result, kept as name-value lines in
// the self-check record's CAMMANMEMO ("A1=..." CR LF ...); the authority's twelve-item review sheet
// (keys M01 to M12 and R01 to R12) in the same memo; and the two signers the report needs.
//
// A point's text may span lines. Stored as the name-value form stores it, its further lines stand
// on lines of their own; reading takes every line that does not start with a known key as the
// continuation of the value before it, so multi-line texts come back whole.

#include "platform/data/calcdataset.h"
#include "signing/signers.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <utility>

namespace casedesk::camrm::selfcheck {

struct Point {
    const char* key;      // "A1"
    const char* number;   // the report's row number, "1.1"
    const char* caption;  // "法令依據"
};
// The fifteen points, in the order of the editor and the report.
const std::array<Point, 15>& Points();

QString Title();          // "評估消防安全設備變更設計自我檢視報告表"
QString ResultKey();      // "N1"
QString ResultCaption();  // "評估結果"
QString ResultMissing();  // "請輸入評估結果"
// The three result choices as the editor lists them.
QStringList ResultChoices();
// The chosen result as the memo holds it: its index, -1 when missing, not a number or out of range.
int ResultIndex(const QString& value);
// The result's line in the report: a missing or unknown value gives the text of result 2.
QString ResultReportText(const QString& value);
// Its top in the closing band, mm: 5 for result 0, 10 for every other value.
double ResultReportTop(const QString& value);

// The memo as ordered name-value pairs (see above for lines without a known key).
using Memo = QList<std::pair<QString, QString>>;
Memo ParseMemo(const QString& text);
QString Value(const Memo& memo, const QString& key);
// The memo text of the points (by key) and the result index, in the order of the key table, CR LF
// between lines; the lines of every other key of the previous memo (the authority's review) kept
// after them, unchanged.
QString BuildMemo(const QList<std::pair<QString, QString>>& points, int resultIndex, const QString& previous);

// The review sheet's twelve items, "1.法令依據、..." to "12.送水口、採水口位置規劃".
const std::array<const char*, 12>& ReviewItems();

// Who signs the report: four characters of an identity number (characters 7 to 10) and a name.
signing::CardIdentity ReportSigner(const QString& idNumber, const QString& name);
// The hints of the report's signature dialog: the card missing, then the PIN.
QString InsertCardHint(const QString& name);  // "請插入" name "自然人憑證"
QString PinHint();                            // "請輸入自然人憑證密碼"
QString SignedMessage();                      // "簽章完成"

// The content change that deletes the report's signatures.
QString ResetCaption();   // "內容異動<所有簽章將刪除>"
QString ResetQuestion();  // "刪除所有簽章內容 ?"

}  // namespace casedesk::camrm::selfcheck

namespace casedesk::camrm {

// The review sheet of a self-check record shown as twelve rows (ITEM, RESULE, MEMO).
class TCAMManXMemoCDS : public data::TCalcDataSet {
    Q_OBJECT
public:
    using data::TCalcDataSet::TCalcDataSet;

    data::Field *Item = nullptr, *Result = nullptr, *Memo = nullptr;

    // Rebuilds the twelve rows from the memo text, then goes to the first.
    void LoadFromField(const data::Field& field);
    void LoadFromText(const QString& memo);

protected:
    void DefineFields() override;
};

}  // namespace casedesk::camrm
