#pragma once
// The review sheet of the design-change self-check report, as the authority filled it in: the
// report's memo (name-value lines) turned into twelve rows of item, result and remark, for the
// case frame's "消防安全設備圖說審查紀錄表". The client never writes these keys.

#include "platform/data/memdataset.h"

namespace casedesk::camrm {

class TCAMManXMemoCDS : public data::TMemDataSet {
    Q_OBJECT
public:
    explicit TCAMManXMemoCDS(QObject* parent = nullptr);

    data::Field* Item = nullptr;    // ITEM "審查項目"
    data::Field* Result = nullptr;  // RESULE "審查結果"
    data::Field* Memo = nullptr;    // MEMO "備註"

    // Rebuilds the twelve rows from the memo text: item n's result is the value of "R" + n and
    // its remark that of "M" + n (n = 01 to 12); the first row is current afterwards.
    void LoadFromText(const QString& memo);
    void LoadFromField(const data::Field* field);

    // The twelve items of the review sheet, in order.
    static const QStringList& Items();
};

}  // namespace casedesk::camrm
