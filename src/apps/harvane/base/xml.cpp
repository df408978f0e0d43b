#include "harvane/base/xml.h"

#include <QFile>
#include <QRegularExpression>

namespace harvane {

namespace {

bool isNameStart(QChar character)
{
    return (character >= u'a' && character <= u'z') || (character >= u'A' && character <= u'Z')
           || character == u'_';
}

bool isNameCharacter(QChar character)
{
    return isNameStart(character) || (character >= u'0' && character <= u'9') || character == u'-'
           || character == u'.';
}

QString escaped(QChar character)
{
    const QString digits = QString::number(character.unicode(), 16).toUpper();
    return u"_x"_qs + digits.rightJustified(4, u'0') + u'_';
}

} // namespace

bool QellXml::load(QDomDocument* document, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return bool(document->setContent(&file, false));
}

void QellXml::addDeclaration(QDomDocument* document)
{
    document->appendChild(
        document->createProcessingInstruction(u"xml"_qs, u"version='1.0' encoding='UTF-8'"_qs));
}

void QellXml::addRootElement(QDomDocument* document, const QString& name)
{
    document->appendChild(document->createElement(name));
}

QDomElement QellXml::addElement(QDomDocument* document, const QString& name, const QString& text)
{
    QDomElement root = document->documentElement();
    if (root.isNull())
        return {};
    QDomElement element = document->createElement(name);
    if (!text.isEmpty())
        element.appendChild(document->createTextNode(text));
    root.appendChild(element);
    return element;
}

void QellXml::addComment(QDomDocument* document, const QString& comment, const QString& parentTag)
{
    QDomElement parent = parentTag.isEmpty()
                             ? document->documentElement()
                             : document->elementsByTagName(parentTag).item(0).toElement();
    if (!parent.isNull())
        parent.appendChild(document->createComment(comment));
}

void QellXml::setAttributeOnAll(QDomDocument* document, const QString& tag,
                                const QString& attribute, const QString& value)
{
    for (QDomElement& element : elements(document, tag))
        element.setAttribute(attribute, value);
}

bool QellXml::replaceAttributeValue(QDomDocument* document, const QString& tag,
                                    const QString& attribute, const QString& value)
{
    bool changed = false;
    for (QDomElement& element : elements(document, tag)) {
        if (element.hasAttribute(attribute)) {
            element.setAttribute(attribute, value);
            changed = true;
        }
    }
    return changed;
}

bool QellXml::containsElement(const QDomDocument* document, const QString& tag)
{
    return !elements(document, tag).isEmpty();
}

bool QellXml::containsAttribute(const QDomDocument* document, const QString& tag,
                                const QString& attribute)
{
    const auto found = elements(document, tag);
    return std::any_of(found.begin(), found.end(),
                       [&](const QDomElement& element) { return element.hasAttribute(attribute); });
}

void QellXml::removeElements(QDomDocument* document, const QString& tag)
{
    for (QDomElement& element : elements(document, tag)) {
        QDomNode parent = element.parentNode();
        if (!parent.isNull())
            parent.removeChild(element);
    }
}

QStringList QellXml::attributeValues(const QDomDocument* document, const QString& tag,
                                     const QString& attribute)
{
    QStringList values;
    for (const QDomElement& element : elements(document, tag))
        values.append(element.attribute(attribute));
    return values;
}

QStringList QellXml::attributeValuesWhere(const QDomDocument* document, const QString& tag,
                                          const QString& keyAttribute, const QString& keyValue,
                                          const QString& attribute)
{
    QStringList values;
    if (keyAttribute.isEmpty())
        return values;
    for (const QDomElement& element : elements(document, tag)) {
        if (element.attribute(keyAttribute) == keyValue)
            values.append(element.attribute(attribute));
    }
    return values;
}

QString QellXml::encodeName(const QString& name)
{
    QString encoded;
    encoded.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar character = name.at(i);
        const bool startsEscape =
            character == u'_' && i + 1 < name.size() && name.at(i + 1) == u'x';
        const bool fits = i == 0 ? isNameStart(character) : isNameCharacter(character);
        encoded += fits && !startsEscape ? QString(character) : escaped(character);
    }
    return encoded;
}

QString QellXml::decodeName(const QString& encoded)
{
    static const QRegularExpression escape(u"_x([0-9A-Fa-f]{4})_"_qs);
    QString decoded;
    qsizetype last = 0;
    for (auto match = escape.globalMatch(encoded); match.hasNext();) {
        const auto found = match.next();
        decoded += encoded.mid(last, found.capturedStart() - last);
        decoded += QChar(char16_t(found.captured(1).toUShort(nullptr, 16)));
        last = found.capturedEnd();
    }
    return decoded + encoded.mid(last);
}

QList<QDomElement> QellXml::elements(const QDomDocument* document, const QString& tag)
{
    QList<QDomElement> found;
    const QDomNodeList nodes = document->elementsByTagName(tag);
    for (int i = 0; i < nodes.size(); ++i)
        found.append(nodes.item(i).toElement());
    return found;
}

} // namespace harvane
