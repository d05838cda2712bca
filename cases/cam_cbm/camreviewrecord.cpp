#include "cases/cam_cbm/camreviewrecord.h"

#include "platform/data/field.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace casedesk::camrm {

// Keeps an in-memory table with one row for each entry of a fixed checklist. The constructor makes
// the fields and opens the table. LoadFromField hands a field's text to LoadFromText, which reads
// it as name=value lines and rebuilds all rows. Items() drives that loop, so the rows exist even
// when the text holds no values.
TCAMManXMemoCDS::TCAMManXMemoCDS(QObject* parent) : data::TMemDataSet(parent)
{
    Item = AddSField(QStringLiteral("ITEM"), QStringLiteral("審查項目"), 50);
    Result = AddSField(QStringLiteral("RESULE"), QStringLiteral("審查結果"), 6);
    Memo = AddMField(QStringLiteral("MEMO"), QStringLiteral("備註"), 30);
    RecIdField()->setVisible(false);
    Open();
}

const QStringList& TCAMManXMemoCDS::Items()
{
    static const QStringList items{
        QStringLiteral("1.法令依據、場所用途認定及應設消防設備種類"),
        QStringLiteral("2.另一場所、有無開口樓層屬性確認"),
        QStringLiteral("3.空間用途概要"),
        QStringLiteral("4.防災中心區劃要件"),
        QStringLiteral("5.消防幫浦室位置及區劃要件"),
        QStringLiteral("6.緊急發電機室位置、區劃要件、進排氣管道或百葉位置"),
        QStringLiteral("7.消防水池及屋頂水箱位置及容量"),
        QStringLiteral("8.化學系統防護區域要件、專用鋼瓶室要件"),
        QStringLiteral("9.避難器具設置開口要件"),
        QStringLiteral("10.有效通風門窗及面積"),
        QStringLiteral("11.自然排煙窗、排煙風管規劃及檢討免設排煙要件"),
        QStringLiteral("12.送水口、採水口位置規劃"),
    };
    return items;
}

void TCAMManXMemoCDS::LoadFromText(const QString& memo)
{
    QHash<QString, QString> values;
    for (const QString& line : memo.split(QRegularExpression(QStringLiteral("\r\n|\n")))) {
        const qsizetype eq = line.indexOf(u'=');
        // The first line for a name wins, and a line without "=" or starting with it is skipped.
        // "R01=a=b" gives R01 the value "a=b".
        if (eq > 0 && !values.contains(line.left(eq)))
            values.insert(line.left(eq), line.mid(eq + 1));
    }
    DisableControls();
    EmptyDataSet();
    for (int n = 1; n <= Items().size(); ++n) {
        // Pads to two digits: n = 3 gives "03", so the row reads R03 and M03. An absent name
        // leaves its cell empty.
        const QString number = QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
        Append();
        Item->setAsString(Items()[n - 1]);
        Result->setAsString(values.value(u'R' + number));
        Memo->setAsString(values.value(u'M' + number));
        Post();
    }
    First();
    EnableControls();
}

void TCAMManXMemoCDS::LoadFromField(const data::Field* field)
{
    // The null check must come first. Without a usable row the text is empty, which clears values
    // left from an earlier case.
    LoadFromText(field && field->DataSet()->Active() && !field->DataSet()->IsEmpty() ? field->AsString()
                                                                                     : QString());
}

}  // namespace casedesk::camrm
