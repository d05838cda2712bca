#pragma once
// TMemDataSet: the in-memory table of dialogs, reports and client-built lists. Its first field is
// its own record number "RecId" (captioned "資料序號"), numbered 1, 2, ... as rows are added;
// one-call field adders; a parameter list of its own; no change log; opening it without data
// gives an empty table. SaveToBinaryFile/LoadFromBinaryFile write and read the table in our
// validated binary format (binarytable.h).

#include "platform/data/clientdataset.h"

#include <QString>

namespace casedesk::data {

class TMemDataSet : public ClientDataSet {
    Q_OBJECT
public:
    explicit TMemDataSet(QObject* parent = nullptr);

    Field* RecIdField() const { return m_recId; }

    Field* AddSField(const QString& FName, const QString& FDisp, int n);
    Field* AddWField(const QString& FName, const QString& FDisp, int nSize, int nDisp);
    Field* AddIField(const QString& FName, const QString& FDisp, int nWid,
                     const QString& aDispFormat = QString());
    Field* AddFField(const QString& FName, const QString& FDisp, int nWid,
                     const QString& aDispFormat = QString());
    Field* AddDField(const QString& FName, const QString& FDisp);
    Field* AddQField(const QString& FName, const QString& FDisp);
    Field* AddMField(const QString& FName, const QString& FDisp, int n);
    Field* AddBField(const QString& FName, const QString& FDisp);
    Field* AddGField(const QString& FName, const QString& FDisp);
    Field* AddLField(const QString& FName, const QString& FDisp);
    Field* CalIField(const QString& FName, const QString& FDisp, int nWid,
                     const QString& aDispFormat = QString());

    // Frees every field but the record number field (the dataset must be closed).
    void ClearColumns();

    // The dataset's own parameters.
    Param& ParamByName(const QString& AName) { return Params().ParamByName(AName); }
    Param* FindParam(const QString& AName) { return Params().FindParam(AName); }
    // The parameter's value as text; empty when there is no such parameter.
    QString ParamValue(const QString& AName) const;

    // As the source of a provider: the parameters asked for, parameters passed (a non-empty list
    // replaces the own one and closes the dataset), and a reset (back to the first record).
    ParamList PSGetParams() const { return Params(); }
    void PSSetParams(const ParamList& params);
    void PSReset();

    // The binary file: every data field but the record number, the rows in view order.
    QByteArray SaveToBinary() const;
    void SaveToBinaryFile(const QString& fileName) const;
    // Replaces the table with the file's rows (fields matched by name; with no fields of its own
    // the dataset takes the file's). Nothing changes when the file is refused.
    void LoadFromBinary(const QByteArray& bytes);
    void LoadFromBinaryFile(const QString& fileName);

protected:
    void OpenWithoutProvider() override;
    void InitNewRecord() override;
    void DoAfterOpen() override;

private:
    Field* add(const QString& name, const QString& label, FieldType type, FieldKind kind = FieldKind::Data);

    Field* m_recId;
    int m_lastRecId = 0;
};

}  // namespace casedesk::data
