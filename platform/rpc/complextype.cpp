#include "platform/rpc/complextype.h"

namespace casedesk::rpc {

void ComplexType::Assign(const ComplexType&) {}

}  // namespace casedesk::rpc
