#include "glimmet/settings/xmlparser.h"

#include "platform/atomicfile.h"

#include <QFile>

namespace glimmet {

namespace {

constexpr int kIndent = 2;

} // namespace

bool CXMLParser::IsValidName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u' ') && !name.contains(u'/');
}

bool CXMLParser::Init()
{
    m_document.emplace();
    m_rootCreated = false;
    return true;
}

void CXMLParser::Release()
{
    m_document.reset();
    m_rootCreated = false;
}

bool CXMLParser::Load(const QString& path)
{
    if (!m_document)
        return false;
    QFile file(path);
    QDomDocument document;
    const bool loaded = file.open(QIODevice::ReadOnly) && document.setContent(file.readAll());
    *m_document = loaded ? document : QDomDocument();
    return loaded;
}

bool CXMLParser::Save(const QString& path) const
{
    if (!m_document)
        return false;
    return platform::replaceFile(path, m_document->toByteArray(kIndent));
}

bool CXMLParser::AddDeclaration()
{
    if (!m_document)
        return false;
    const QDomProcessingInstruction declaration =
        m_document->createProcessingInstruction(u"xml"_qs, u"version='1.0' encoding='UTF-8'"_qs);
    return !m_document->appendChild(declaration).isNull();
}

bool CXMLParser::CreateRoot(const QString& name)
{
    if (!m_document || m_rootCreated || !IsValidName(name))
        return false;
    if (m_document->appendChild(m_document->createElement(name)).isNull())
        return false;
    m_rootCreated = true;
    return true;
}

bool CXMLParser::AddElement(const QString& parent, const QString& child)
{
    if (!IsValidName(child))
        return false;
    QDomElement found = FindElement(parent);
    return !found.isNull() && !found.appendChild(m_document->createElement(child)).isNull();
}

QDomElement CXMLParser::FindElement(const QString& name) const
{
    if (!m_document || !IsValidName(name))
        return {};
    return m_document->elementsByTagName(name).item(0).toElement();
}

QDomElement CXMLParser::CreateElement(const QString& name)
{
    if (!m_document || !IsValidName(name))
        return {};
    return m_document->createElement(name);
}

QDomAttr CXMLParser::CreateAttribute(const QString& name, const QString& value)
{
    if (!m_document || !IsValidName(name))
        return {};
    QDomAttr attribute = m_document->createAttribute(name);
    attribute.setValue(value);
    return attribute;
}

bool CXMLParser::SetAttribute(const QString& element, const QString& attribute,
                              const QString& value)
{
    return setOn(FindElement(element), attribute, value);
}

QString CXMLParser::GetAttribute(const QString& element, const QString& attribute) const
{
    return valueOf(FindElement(element), attribute);
}

QString CXMLParser::GetXml() const
{
    return m_document ? m_document->toString(kIndent) : QString();
}

QDomElement CXMLParser::FindKeyedElement(const QString& element, const QString& keyAttribute,
                                         const QString& key) const
{
    if (!m_document || !IsValidName(element) || !IsValidName(keyAttribute))
        return {};
    const QDomNodeList candidates = m_document->elementsByTagName(element);
    for (int index = 0; index < candidates.size(); ++index) {
        const QDomElement candidate = candidates.item(index).toElement();
        if (candidate.hasAttribute(keyAttribute) && candidate.attribute(keyAttribute) == key)
            return candidate;
    }
    return {};
}

bool CXMLParser::SetKeyedAttribute(const QString& element, const QString& keyAttribute,
                                   const QString& key, const QString& attribute,
                                   const QString& value)
{
    return setOn(FindKeyedElement(element, keyAttribute, key), attribute, value);
}

QString CXMLParser::GetKeyedAttribute(const QString& element, const QString& keyAttribute,
                                      const QString& key, const QString& attribute) const
{
    return valueOf(FindKeyedElement(element, keyAttribute, key), attribute);
}

QDomElement CXMLParser::CreateKeyedElement(const QString& element, const QString& keyAttribute,
                                           const QString& key)
{
    if (!FindKeyedElement(element, keyAttribute, key).isNull())
        return {};
    QDomElement created = CreateElement(element);
    if (!created.isNull() && IsValidName(keyAttribute))
        created.setAttribute(keyAttribute, key);
    return created;
}

bool CXMLParser::AddKeyedElement(const QString& parent, const QString& element,
                                 const QString& keyAttribute, const QString& key)
{
    if (!IsValidName(key))
        return false;
    QDomElement found = FindElement(parent);
    const QDomElement created = CreateKeyedElement(element, keyAttribute, key);
    return !found.isNull() && !created.isNull() && !found.appendChild(created).isNull();
}

bool CXMLParser::setOn(QDomElement element, const QString& attribute, const QString& value)
{
    if (element.isNull() || !IsValidName(attribute))
        return false;
    element.setAttribute(attribute, value);
    return true;
}

QString CXMLParser::valueOf(const QDomElement& element, const QString& attribute)
{
    if (element.isNull() || !IsValidName(attribute))
        return {};
    const QString value = element.attribute(attribute);
    return value.isEmpty() ? QString() : value;
}

} // namespace glimmet
