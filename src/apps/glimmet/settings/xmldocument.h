#pragma once

#include "glimmet/settings/xmlnode.h"

#include <QDomDocument>

namespace glimmet {

/// A document loaded to be walked with CXmlNode.
class CXmlDocument
{
public:
    CXmlDocument() = default;
    virtual ~CXmlDocument() = default;

    bool IsValid() const { return true; }
    /// True only when the file was read and parsed.
    bool Load(const QString& path);
    /// The document element; null before a load.
    QDomNode GetRoot() const { return m_document.documentElement(); }

private:
    QDomDocument m_document;
};

} // namespace glimmet
