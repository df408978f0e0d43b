#include "palisade/desktop/fileassociation.h"

#include "palisade/desktop/associationcommand.h"

namespace {

const QString kClassesRoot = uR"(HKEY_LOCAL_MACHINE\Software\Classes)"_qs;
constexpr qsizetype kHistoryLength = 10;

/// Like every key of the registry, the extension is found in any letter case.
QString ownerOf(const QString& extension)
{
    return platform::Settings(kClassesRoot).value(extension + u"/."_qs).toString();
}

void setOwner(const QString& extension, const QString& fileType)
{
    platform::Settings(kClassesRoot).setValue(extension + u"/."_qs, fileType);
}

} // namespace

CFileAssociation::CFileAssociation(QString applicationName, QString programPath)
    : m_prefix(std::move(applicationName))
    , m_programPath(std::move(programPath))
{}

IAssociationCommand* CFileAssociation::createAssociation(QStringList extensions, QString icon,
                                                         QString typeName)
{
    IAssociationCommand* commands = openCommands(typeName, icon);
    if (!commands)
        return nullptr;

    // An empty name would stand for the key of all file types.
    extensions.removeAll(QString());
    for (const QString& extension : extensions) {
        if (const QString owner = ownerOf(extension); !owner.isEmpty())
            addToHistory(extension, owner);
        setOwner(extension, m_prefix + typeName);
    }
    return commands;
}

void CFileAssociation::removeAssociation(QString extension, QString typeName)
{
    if (!isAssociated(typeName, extension))
        return;

    if (const QString earlier = takeFromHistory(extension); earlier.isEmpty())
        platform::Settings(kClassesRoot).remove(extension);
    else
        setOwner(extension, earlier);
}

void CFileAssociation::removeFileType(QString typeName)
{
    platform::Settings classes(kClassesRoot);
    if (classes.childGroups().contains(m_prefix + typeName))
        classes.remove(m_prefix + typeName);
}

IAssociationCommand* CFileAssociation::openFileType(QString typeName)
{
    return openCommands(typeName, {});
}

bool CFileAssociation::isAssociated(QString typeName, QString extension)
{
    return ownerOf(extension) == m_prefix + typeName;
}

void CFileAssociation::clearHistory()
{
    platform::Settings().remove(historyGroup());
}

IAssociationCommand* CFileAssociation::openCommands(const QString& typeName,
                                                    const QString& icon) const
{
    const QString key = kClassesRoot + u'\\' + m_prefix + typeName;
    if (!platform::Settings(key).isWritable())
        return nullptr;
    return new CAssociationCommand(key, icon, m_programPath);
}

QString CFileAssociation::historyGroup() const
{
    return m_prefix + u"Associationhistory"_qs;
}

void CFileAssociation::addToHistory(const QString& extension, const QString& owner)
{
    platform::Settings history;
    history.beginGroup(historyGroup());
    QStringList owners = history.value(extension).toStringList();
    owners.removeOne(owner);
    owners.prepend(owner);
    history.setValue(extension, owners.mid(0, kHistoryLength));
}

QString CFileAssociation::takeFromHistory(const QString& extension)
{
    platform::Settings history;
    history.beginGroup(historyGroup());
    const QStringList owners = history.value(extension).toStringList();
    if (!owners.isEmpty())
        history.setValue(extension, owners.mid(1));
    return owners.value(0);
}
