#pragma once

#include "platform/settings.h"
#include "viewapi/associationcommand.h"

/// The commands of one file type in the registry.
class CAssociationCommand final : public IAssociationCommand
{
public:
    CAssociationCommand(const QString& typeKey, QString icon, QString programPath);

    bool isWritable() const { return m_type.isWritable(); }

    bool addCommand(QString verb, QString label, QUuid viewId, qint32 operation,
                    QString arguments) override;
    bool setDefaultCommand(QString verb) override;
    bool removeCommand(QString verb) override;
    QStringList commands() override;
    void release() override;

private:
    ~CAssociationCommand() = default;

    platform::Settings m_type;
    QString m_icon;
    QString m_programPath;
};
