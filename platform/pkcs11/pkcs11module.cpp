#include "platform/pkcs11/pkcs11module.h"

#include <QFile>

#include <dlfcn.h>

#include <map>

namespace casedesk::pkcs11 {
namespace {

std::mutex& registryMutex()
{
    static std::mutex m;
    return m;
}

std::map<QString, std::weak_ptr<Pkcs11Module>>& registry()
{
    static std::map<QString, std::weak_ptr<Pkcs11Module>> modules;
    return modules;
}

}  // namespace

std::shared_ptr<Pkcs11Module> Pkcs11Module::load(const QString& fileName)
{
    if (fileName.isEmpty())
        return nullptr;
    std::lock_guard lock(registryMutex());
    auto& modules = registry();
    if (auto it = modules.find(fileName); it != modules.end()) {
        if (auto module = it->second.lock())
            return module;
    }
    void* handle = ::dlopen(QFile::encodeName(fileName).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    std::shared_ptr<Pkcs11Module> module(new Pkcs11Module(fileName, handle));
    modules[fileName] = module;
    return module;
}

Pkcs11Module::Pkcs11Module(QString fileName, void* handle) : m_fileName(std::move(fileName)), m_handle(handle)
{
}

Pkcs11Module::~Pkcs11Module()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_users > 0 && m_finalizeWhenUnused && m_functions)
            m_functions->C_Finalize(nullptr);
    }
    ::dlclose(m_handle);
    std::lock_guard lock(registryMutex());
    auto& modules = registry();
    if (auto it = modules.find(m_fileName); it != modules.end() && it->second.expired())
        modules.erase(it);
}

CK_RV Pkcs11Module::initialize()
{
    std::lock_guard lock(m_mutex);
    if (m_users == 0) {
        auto getFunctionList = reinterpret_cast<CK_C_GetFunctionList>(::dlsym(m_handle, "C_GetFunctionList"));
        if (!getFunctionList)
            return CKR_GENERAL_ERROR;
        CK_FUNCTION_LIST* functions = nullptr;
        if (CK_RV rv = getFunctionList(&functions); rv != CKR_OK)
            return rv;
        if (!functions)
            return CKR_GENERAL_ERROR;
        CK_C_INITIALIZE_ARGS args{};
        args.flags = CKF_OS_LOCKING_OK;
        const CK_RV rv = functions->C_Initialize(&args);
        if (rv != CKR_OK && rv != CKR_CRYPTOKI_ALREADY_INITIALIZED)
            return rv;
        m_functions = functions;
        m_finalizeWhenUnused = rv == CKR_OK;
    }
    ++m_users;
    return CKR_OK;
}

void Pkcs11Module::finalize()
{
    std::lock_guard lock(m_mutex);
    if (m_users == 0)
        return;
    if (--m_users == 0 && m_finalizeWhenUnused)
        m_functions->C_Finalize(nullptr);
}

int Pkcs11Module::users() const
{
    std::lock_guard lock(m_mutex);
    return m_users;
}

}  // namespace casedesk::pkcs11
