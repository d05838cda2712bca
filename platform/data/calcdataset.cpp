#include "platform/data/calcdataset.h"

namespace casedesk::data {

TCalcDataSet::TCalcDataSet(QObject* parent) : ClientDataSet(parent) {}

void TCalcDataSet::AfterConstruction()
{
    DefineFields();
}

void TCalcDataSet::DefineFields()
{
    CreateDataSet();
}

void TCalcDataSet::OpenWithoutProvider()
{
    OpenEmptyTable();
}

void TCalcDataSet::DoAfterOpen()
{
    setLogChanges(false);
}

void TCalcDataSet::DoBeforeClose()
{
    EmptyDataSet();
}

Field* TCalcDataSet::AddSField(const QString& FName, const QString& FDisp, int n)
{
    Field* f = CreateField(FName, FieldType::String);
    f->setDisplayLabel(FDisp);
    f->setSize(n);
    return f;
}

Field* TCalcDataSet::AddIField(const QString& FName, const QString& FDisp, int nWid,
                               const QString& aDispFormat)
{
    Field* f = CreateField(FName, FieldType::Integer);
    f->setDisplayLabel(FDisp);
    f->setDisplayWidth(nWid);
    if (!aDispFormat.isEmpty())
        f->setDisplayFormat(aDispFormat);
    return f;
}

Field* TCalcDataSet::AddDField(const QString& FName, const QString& FDisp)
{
    Field* f = CreateField(FName, FieldType::DateTime);
    f->setDisplayLabel(FDisp);
    f->setDisplayWidth(10);
    f->setDisplayFormat(QStringLiteral("yyyy/mm/dd"));
    return f;
}

Field* TCalcDataSet::AddMField(const QString& FName, const QString& FDisp, int n)
{
    Field* f = CreateField(FName, FieldType::Memo);
    f->setDisplayLabel(FDisp);
    f->setDisplayWidth(n);
    return f;
}

}  // namespace casedesk::data
