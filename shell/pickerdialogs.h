#pragma once
// The inspection companies, professionals and assistants a case names: two read-only cards of one
// company or one professional as registered, and three pickers that list what the server offers
// the logged-in user and give back the chosen row. Each dialog has its own connection to the
// public data module on the main window's channel and message; a failing request raises while
// the dialog is made (no dialog shows).
//
//   TKaCompDialog::CreateByKey(compId)->Execute();                 // the card; no answer
//   auto pick = TEvCustomDialog::Create<TKaManSelectDialog>();
//   if (pick->Execute()) use(pick->cdKaUserList->KaUSERID->AsString());
//   auto comp = TEvCustomDialog::Create<TKaCompSelectDialog>();
//   if (comp->Execute())                                            // a row, or "清除設定"
//       comp->result() == mrYes ? clearCompany() : use(comp->cdKaCompList->KaCOMPID->AsString());

#include "framework/gui/dialogs.h"
#include "shell/data/pubrmcds.h"

#include <memory>

namespace casedesk {

class TevRecordGridView;

// The card of one inspection company (by its eight-digit number).
class TKaCompDialog : public TConfirmDialog {
    Q_OBJECT
public:
    explicit TKaCompDialog(const QString& aCompID);
    static std::unique_ptr<TKaCompDialog> CreateByKey(const QString& aCompID);

    pubrm::TECompCDS* cdEComp = nullptr;

protected:
    void AfterConstruction() override;

private:
    QString FCompID;
    pubrm::TPubRMDataSnapConnection* oCon = nullptr;
};

// The card of one professional (by his national ID number).
class TKaManDialog : public TConfirmDialog {
    Q_OBJECT
public:
    explicit TKaManDialog(const QString& aKaUSERID);
    static std::unique_ptr<TKaManDialog> CreateByKey(const QString& aKaUSERID);

    pubrm::TEManCDS* cdEMan = nullptr;

protected:
    void AfterConstruction() override;

private:
    QString cKaUSERID;
    pubrm::TPubRMDataSnapConnection* oCon = nullptr;
    data::DataSource* dsEMan = nullptr;
};

// What the pickers share: the list, read whole from the server, in a read-only row view;
// confirming needs a row. The chosen row is the list's current record.
class TKaPickDialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    TevRecordGridView* ListView() const { return m_view; }

protected:
    explicit TKaPickDialog(QWidget* AOwner = nullptr) : TAskConfirmDialog(AOwner) {}
    // Makes the connection and the list dataset of class T, opened.
    template <class T>
    T* OpenList()
    {
        oCon = NewPubRMConnection();
        T* list = pubrm::TBasePubRMCDS::CreateByConnection<T>(oCon);
        m_list = list;
        list->Open();
        return list;
    }
    // The row view of the list in the group, filling it.
    TevRecordGridView* ShowList(TevLayoutGroup* group);
    // A picker of people: width 230, the group filling the dialog, columns across the grid's
    // width, the first row focused and the grid focused when the dialog opens.
    void BuildPeopleList(const QString& caption);
    bool CanFinish() override;

    pubrm::TPubRMDataSnapConnection* oCon = nullptr;

private:
    pubrm::TPubRMDataSnapConnection* NewPubRMConnection();

    pubrm::TBasePubRMCDS* m_list = nullptr;
    TevRecordGridView* m_view = nullptr;
};

// The inspection companies; "清除設定" closes with mrYes (6): clear the company of the case.
class TKaCompSelectDialog : public TKaPickDialog {
    Q_OBJECT
public:
    using TKaPickDialog::TKaPickDialog;
    pubrm::TKaCompListCDS* cdKaCompList = nullptr;

protected:
    void AfterConstruction() override;
};

// The professionals (each with his company).
class TKaManSelectDialog : public TKaPickDialog {
    Q_OBJECT
public:
    using TKaPickDialog::TKaPickDialog;
    pubrm::TKaUserListsCDS* cdKaUserList = nullptr;

protected:
    void AfterConstruction() override;
};

// The assistants.
class TKaSubUserSelectDialog : public TKaPickDialog {
    Q_OBJECT
public:
    using TKaPickDialog::TKaPickDialog;
    pubrm::TKaSubUserListCDS* cdKaSubUserList = nullptr;

protected:
    void AfterConstruction() override;
};

}  // namespace casedesk
