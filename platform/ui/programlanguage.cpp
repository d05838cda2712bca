#include "platform/ui/programlanguage.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHash>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace casedesk::ui {

namespace {

const QLocale& taiwan()
{
    static const QLocale locale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    return locale;
}

// The texts Qt shows that its zh_TW catalogue lacks, by context and source text. Asked after
// Qt's catalogue misses; answers nothing for any other text.
class ProgramTexts : public QTranslator {
public:
    explicit ProgramTexts(QObject* parent) : QTranslator(parent)
    {
        setObjectName(QStringLiteral("programTexts"));
        struct Text {
            const char* context;
            const char* source;
            const char16_t* translation;
        };
        // The file chooser's kind column.
        const Text texts[] = {
            {"QAbstractFileIconProvider", "Folder", u"資料夾"},
            {"QAbstractFileIconProvider", "Drive", u"磁碟機"},
            {"QAbstractFileIconProvider", "File", u"檔案"},
            {"QAbstractFileIconProvider", "%1 File", u"%1 檔案"},
            {"QAbstractFileIconProvider", "Shortcut", u"捷徑"},
            {"QAbstractFileIconProvider", "Alias", u"別名"},
        };
        for (const Text& t : texts)
            m_texts.insert(key(t.context, t.source), QString::fromUtf16(t.translation));
    }

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        if (!context || !sourceText)
            return {};
        return m_texts.value(key(context, sourceText));
    }
    bool isEmpty() const override { return false; }

private:
    static QString key(const char* context, const char* source)
    {
        return QString::fromUtf8(context) + u'\x1f' + QString::fromUtf8(source);
    }

    QHash<QString, QString> m_texts;
};

// The file chooser's model as the chooser shows it, with the size and date columns written in
// the program's locale.
class ProgramLocaleFiles : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role == Qt::DisplayRole && files && index.isValid()) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == kSizeColumn && !files->isDir(source))
                return QLocale().formattedDataSize(files->size(source));
            if (index.column() == kDateColumn)
                return QLocale().toString(files->lastModified(source), QStringLiteral("yyyy/MM/dd hh:mm"));
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    static constexpr int kSizeColumn = 1;
    static constexpr int kDateColumn = 3;
};

}  // namespace

bool installProgramLanguage()
{
    QLocale::setDefault(taiwan());
    if (!qApp)
        return false;
    if (!qApp->findChild<ProgramTexts*>(QStringLiteral("programTexts"), Qt::FindDirectChildrenOnly))
        QCoreApplication::installTranslator(new ProgramTexts(qApp));
    if (qApp->findChild<QTranslator*>(QStringLiteral("qtTranslations"), Qt::FindDirectChildrenOnly))
        return true;
    auto* translator = new QTranslator(qApp);
    translator->setObjectName(QStringLiteral("qtTranslations"));
    // "qt" names the catalogue of every Qt module, qtbase (widgets, print support) among them.
    if (!translator->load(taiwan(), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

void showInProgramLanguage(QFileDialog& dialog)
{
    dialog.setProxyModel(new ProgramLocaleFiles(&dialog));
}

}  // namespace casedesk::ui
