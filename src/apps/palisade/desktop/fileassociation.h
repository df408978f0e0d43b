#pragma once

#include "viewapi/fileassociation.h"

/// The plug-ins' file types in the machine's part of the registry. It keeps, for the user, the
/// earlier owners of each extension, so that uninstalling gives the extension back.
class CFileAssociation : public IFileAssociation
{
public:
    /// The application's name leads the registry name of every file type.
    CFileAssociation(QString applicationName, QString programPath);

    IAssociationCommand* createAssociation(QStringList extensions, QString icon,
                                           QString typeName) override;
    void removeAssociation(QString extension, QString typeName) override;
    void removeFileType(QString typeName) override;
    IAssociationCommand* openFileType(QString typeName) override;
    bool isAssociated(QString typeName, QString extension) override;

    void clearHistory();

private:
    IAssociationCommand* openCommands(const QString& typeName, const QString& icon) const;
    QString historyGroup() const;
    void addToHistory(const QString& extension, const QString& owner);
    QString takeFromHistory(const QString& extension);

    QString m_prefix;
    QString m_programPath;
};
