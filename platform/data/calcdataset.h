#pragma once
// TCalcDataSet: a local table without provider whose descendant declares its fields once in
// DefineFields and gets an empty open table right after construction (create it with
// NewDataSet/MakeDataSet). Edits are final at once (no change log); closing empties it.

#include "platform/data/clientdataset.h"

namespace casedesk::data {

class TCalcDataSet : public ClientDataSet {
    Q_OBJECT
public:
    explicit TCalcDataSet(QObject* parent = nullptr);

    void AfterConstruction() override;

    Field* AddSField(const QString& FName, const QString& FDisp, int n);
    Field* AddIField(const QString& FName, const QString& FDisp, int nWid,
                     const QString& aDispFormat = QString());
    Field* AddDField(const QString& FName, const QString& FDisp);
    Field* AddMField(const QString& FName, const QString& FDisp, int n);

protected:
    // Descendants add their fields, then call this body, which creates the empty table.
    virtual void DefineFields();
    void OpenWithoutProvider() override;
    void DoAfterOpen() override;
    void DoBeforeClose() override;
};

}  // namespace casedesk::data
