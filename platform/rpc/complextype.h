#pragma once
// The base of the records a service passes as one structured value. A complex type writes its
// fields in the order this message format keeps (alphabetical by name, as the binary message
// of the contract streams them) and reads them back in the same order.

#include "platform/rpc/value.h"

namespace casedesk::rpc {

class ComplexType {
public:
    virtual ~ComplexType() = default;

    // The registered type name.
    virtual QString typeName() const = 0;
    virtual FieldList toFields() const = 0;
    // Reads every field; a field that fails raises MessageError naming the failure's class,
    // its message and the field.
    virtual void fromFields(const FieldList& fields) = 0;
    // Copies the values of another instance; the base copies nothing.
    virtual void Assign(const ComplexType& source);

    Value toValue() const { return Value::structure(toFields()); }
};

}  // namespace casedesk::rpc
