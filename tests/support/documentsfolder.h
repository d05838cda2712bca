#pragma once
// A home folder of the test's own with a "Documents" folder in it, for the object's lifetime:
// the user's documents folder, where the file choosers start, is then this one.
//
//   const DocumentsFolder documents;
//   EXPECT_EQ(ModalAnswers::asked().last().folder, documents.path());

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace casedesk::test {

class DocumentsFolder {
public:
    DocumentsFolder();
    ~DocumentsFolder();
    DocumentsFolder(const DocumentsFolder&) = delete;
    DocumentsFolder& operator=(const DocumentsFolder&) = delete;

    // The documents folder (it exists).
    QString path() const;

private:
    struct Saved {
        const char* name;
        bool set;
        QByteArray value;
    };
    static Saved save(const char* name);
    static void restore(const Saved& saved);

    QTemporaryDir m_home;
    Saved m_oldHome;
    Saved m_oldConfig;
};

}  // namespace casedesk::test
