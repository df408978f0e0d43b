#pragma once

#include <QDomNode>
#include <QString>

namespace glimmet {

/// A read-only cursor over one node of a loaded document; re-pointed in place while walking.
class CXmlNode
{
public:
    CXmlNode() = default;
    explicit CXmlNode(const QDomNode& node)
        : m_node(node)
    {}
    virtual ~CXmlNode() = default;

    bool IsValid() const { return !m_node.isNull(); }
    bool IsElement() const { return m_node.isElement(); }
    void Attach(const QDomNode& node) { m_node = node; }

    /// The first element below this node along a path of child element names ("a/b"); null when
    /// any step is missing.
    QDomNode SelectSingleNode(const QString& path) const;
    QDomNode GetNextSibling() const;
    QDomNode GetPreviousSibling() const;
    /// Empty when the node is null, no element, or has no such attribute.
    QString GetAttribute(const QString& name) const;

private:
    QDomNode m_node;
};

} // namespace glimmet
