#pragma once
// The logged-in user as the server returns it, and the user kinds.

#include "platform/rpc/complextype.h"

#include <QString>

namespace casedesk {

enum TKaUserKind : int {
    TKaUserKind_KaUSER = 0,     // professional; "KaUSER" on the wire
    TKaUserKind_KaSUBUSER = 1,  // assistant; "KaSUBUSER"
    TKaUserKind_KaCOMPANY = 2,  // inspection company; "KaCOMPANY"
};

inline constexpr const char* kKaUserKindTypeName = "TKaUserKind";

// The registered value name of a kind ("KaUSER", ...) and back (MessageError when unknown).
QString KaUserKindName(TKaUserKind kind);
TKaUserKind KaUserKindFromName(const QString& valueName);

// Streams its fields in alphabetical order of their names: CompID, Tester, UserID, UserKind,
// UserName (the binary message does not keep the declared order). UserKind travels as the
// wire name the enumeration registry gives its value.
class TKaUserInfo : public rpc::ComplexType {
public:
    static constexpr const char* kTypeName = "TKaUserInfo";

    QString typeName() const override { return QLatin1String(kTypeName); }
    rpc::FieldList toFields() const override;
    void fromFields(const rpc::FieldList& fields) override;
    void Assign(const rpc::ComplexType& source) override;

    QString UserID() const { return m_UserID; }
    void setUserID(const QString& value) { m_UserID = value; }
    QString UserName() const { return m_UserName; }
    void setUserName(const QString& value) { m_UserName = value; }
    TKaUserKind UserKind() const { return m_UserKind; }
    void setUserKind(TKaUserKind value) { m_UserKind = value; }
    bool Tester() const { return m_Tester; }
    void setTester(bool value) { m_Tester = value; }
    QString CompID() const { return m_CompID; }
    void setCompID(const QString& value) { m_CompID = value; }

    bool operator==(const TKaUserInfo& other) const
    {
        return m_UserID == other.m_UserID && m_UserName == other.m_UserName &&
               m_UserKind == other.m_UserKind && m_Tester == other.m_Tester && m_CompID == other.m_CompID;
    }

private:
    QString m_UserID;
    QString m_UserName;
    TKaUserKind m_UserKind = TKaUserKind_KaUSER;
    bool m_Tester = false;
    QString m_CompID;
};

}  // namespace casedesk
