#pragma once
// What the renewer tests share: the local server in-process with its update folder, a signing
// key whose public half the settings name, and a program folder holding the old client.

#include "localserver/localserver.h"
#include "services/contracts.h"
#include "tests/shell/testsettings.h"
#include "tests/support/signingkey.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace casedesk::test {

class UpdateServerTest : public ::testing::Test {
protected:
    UpdateServerTest();
    ~UpdateServerTest() override;

    // The update service's address as the client hands it to renewer.
    QString endpoint() const;
    // The server's client file and its signature by the key.
    void serve(const QByteArray& bytes);
    QString served(const QString& name) const { return files.filePath(name); }
    QString client() const { return programDir.filePath(QStringLiteral("casedesk")); }
    // The names in the program folder, sorted.
    QStringList programFolderNames() const;

    ServiceContracts contracts;
    TestSettingsFile settings;
    SigningKey key;
    QTemporaryDir server;
    QTemporaryDir files;
    QTemporaryDir programDir;
    std::unique_ptr<localserver::LocalServer> localServer;
    const QByteArray oldClient;
};

}  // namespace casedesk::test
