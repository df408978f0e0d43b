#include "glimmet/settings/xmlnode.h"

#include <QDomElement>

namespace glimmet {

QDomNode CXmlNode::SelectSingleNode(const QString& path) const
{
    QDomNode current = m_node;
    for (const QStringView step : QStringView(path).tokenize(u'/', Qt::SkipEmptyParts)) {
        if (current.isNull())
            break;
        current = current.firstChildElement(step.toString());
    }
    return current;
}

QDomNode CXmlNode::GetNextSibling() const
{
    return m_node.isNull() ? QDomNode() : m_node.nextSibling();
}

QDomNode CXmlNode::GetPreviousSibling() const
{
    return m_node.isNull() ? QDomNode() : m_node.previousSibling();
}

QString CXmlNode::GetAttribute(const QString& name) const
{
    return m_node.toElement().attribute(name);
}

} // namespace glimmet
