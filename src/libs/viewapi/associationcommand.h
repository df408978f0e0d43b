#pragma once

#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>

/// The commands of one file type. Its owner ends it with `release`.
class IAssociationCommand
{
public:
    /// Adds a command that starts Palisade with the view's id, the operation and the arguments.
    virtual bool addCommand(QString verb, QString label, QUuid viewId, qint32 operation,
                            QString arguments) = 0;
    virtual bool setDefaultCommand(QString verb) = 0;
    virtual bool removeCommand(QString verb) = 0;
    virtual QStringList commands() = 0;
    virtual void release() = 0;

protected:
    ~IAssociationCommand() = default;
};

namespace viewapi {

struct AssociationCommandReleaser
{
    void operator()(IAssociationCommand* command) const { command->release(); }
};

using AssociationCommandPtr = std::unique_ptr<IAssociationCommand, AssociationCommandReleaser>;

} // namespace viewapi
