#pragma once
// A PKCS#11 module loaded from its file, shared by every user in the process: loaded once per
// path, C_Initialize called by the first user and C_Finalize by the last, unloaded when the last
// reference goes.

#include <p11-kit/pkcs11.h>

#include <QString>

#include <memory>
#include <mutex>

namespace casedesk::pkcs11 {

class Pkcs11Module {
public:
    // The module of that file (a path, or a bare name for the system's library search);
    // null when it cannot be loaded.
    static std::shared_ptr<Pkcs11Module> load(const QString& fileName);

    ~Pkcs11Module();
    Pkcs11Module(const Pkcs11Module&) = delete;
    Pkcs11Module& operator=(const Pkcs11Module&) = delete;

    const QString& fileName() const { return m_fileName; }

    // One more user of the module; the first calls C_Initialize. A module that another part of
    // the process initialised is used as it is (and not finalised by us).
    CK_RV initialize();
    // One user fewer; the last calls C_Finalize.
    void finalize();
    int users() const;

    // The module's function list; valid while the caller is one of its users.
    CK_FUNCTION_LIST* functions() const { return m_functions; }

private:
    Pkcs11Module(QString fileName, void* handle);

    QString m_fileName;
    void* m_handle = nullptr;
    CK_FUNCTION_LIST* m_functions = nullptr;
    mutable std::mutex m_mutex;
    int m_users = 0;
    bool m_finalizeWhenUnused = true;
};

}  // namespace casedesk::pkcs11
