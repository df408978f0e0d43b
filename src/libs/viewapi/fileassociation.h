#pragma once

#include <QString>
#include <QStringList>

class IAssociationCommand;

/// The frame's register of the file types that plug-ins open.
class IFileAssociation
{
public:
    virtual ~IFileAssociation() = default;

    /// Creates a file type and gives it the extensions. The caller releases the result; null on
    /// failure.
    virtual IAssociationCommand* createAssociation(QStringList extensions, QString icon,
                                                   QString typeName) = 0;
    /// Gives the extension back to the file type that had it before.
    virtual void removeAssociation(QString extension, QString typeName) = 0;
    virtual void removeFileType(QString typeName) = 0;
    /// The commands of an existing file type, or null. The caller releases the result.
    virtual IAssociationCommand* openFileType(QString typeName) = 0;
    virtual bool isAssociated(QString typeName, QString extension) = 0;
};
