#pragma once
// The start-up registrations of every service contract the programs use: QRAKaLibrary,
// VersionSupport, UpdateLibrary and GhostScripLibrary, in this order. A program (or a test)
// keeps one ServiceContracts object for its run; its end removes the registrations again.

namespace casedesk {

void RegisterServiceContracts();
void UnregisterServiceContracts();

class ServiceContracts {
public:
    ServiceContracts() { RegisterServiceContracts(); }
    ~ServiceContracts() { UnregisterServiceContracts(); }
    ServiceContracts(const ServiceContracts&) = delete;
    ServiceContracts& operator=(const ServiceContracts&) = delete;
};

}  // namespace casedesk
