#include "glimmet/settings/xmldocument.h"

#include <QFile>

namespace glimmet {

bool CXmlDocument::Load(const QString& path)
{
    QFile file(path);
    m_document = QDomDocument();
    return file.open(QIODevice::ReadOnly) && m_document.setContent(file.readAll());
}

} // namespace glimmet
