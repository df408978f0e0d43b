#include "palisade/desktop/associationcommand.h"

CAssociationCommand::CAssociationCommand(const QString& typeKey, QString icon, QString programPath)
    : m_type(typeKey)
    , m_icon(std::move(icon))
    , m_programPath(std::move(programPath))
{}

bool CAssociationCommand::addCommand(QString verb, QString label, QUuid viewId, qint32 operation,
                                     QString arguments)
{
    if (!setDefaultCommand(verb))
        return false;

    const QStringList command{u'"' + m_programPath + u'"', viewId.toString(),
                              QString::number(operation),
                              arguments.isEmpty() ? uR"("%1")"_qs : arguments};
    if (!m_icon.isEmpty())
        m_type.setValue(u"DefaultIcon/."_qs, m_icon);
    m_type.setValue(u"shell/%1/."_qs.arg(verb), label);
    m_type.setValue(u"shell/%1/Command/."_qs.arg(verb), command.join(u' '));
    return true;
}

bool CAssociationCommand::setDefaultCommand(QString verb)
{
    if (!isWritable())
        return false;
    m_type.setValue(u"shell/."_qs, verb);
    return true;
}

bool CAssociationCommand::removeCommand(QString verb)
{
    if (!isWritable())
        return false;
    m_type.beginGroup(u"shell"_qs);
    if (m_type.childGroups().contains(verb))
        m_type.remove(verb);
    m_type.endGroup();
    return true;
}

QStringList CAssociationCommand::commands()
{
    m_type.beginGroup(u"shell"_qs);
    const QStringList names = m_type.childKeys();
    m_type.endGroup();
    return names;
}

void CAssociationCommand::release()
{
    delete this;
}
