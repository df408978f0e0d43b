#pragma once

#include <QDomDocument>
#include <QStringList>

namespace harvane {

/// Reads and edits a DOM document by tag and attribute name. Tags are found anywhere in the
/// document, root included, in document order; names compare exactly.
class QellXml
{
public:
    /// False when the file cannot be opened or is not well-formed.
    static bool load(QDomDocument* document, const QString& path);

    static void addDeclaration(QDomDocument* document);
    static void addRootElement(QDomDocument* document, const QString& name);
    /// The new last child of the root; a null element when there is no root.
    static QDomElement addElement(QDomDocument* document, const QString& name,
                                  const QString& text = {});
    /// Under the root when `parentTag` is empty, else under its first element; else nowhere.
    static void addComment(QDomDocument* document, const QString& comment,
                           const QString& parentTag = {});

    static void setAttributeOnAll(QDomDocument* document, const QString& tag,
                                  const QString& attribute, const QString& value);
    /// Only on the elements that have the attribute already; true when one was changed.
    static bool replaceAttributeValue(QDomDocument* document, const QString& tag,
                                      const QString& attribute, const QString& value);
    static bool containsElement(const QDomDocument* document, const QString& tag);
    static bool containsAttribute(const QDomDocument* document, const QString& tag,
                                  const QString& attribute);
    static void removeElements(QDomDocument* document, const QString& tag);

    /// One entry per element of the tag: the attribute, or empty where it lacks it.
    static QStringList attributeValues(const QDomDocument* document, const QString& tag,
                                       const QString& attribute);
    /// Likewise, of the elements whose `keyAttribute` is `keyValue`. Empty without a key name.
    static QStringList attributeValuesWhere(const QDomDocument* document, const QString& tag,
                                            const QString& keyAttribute, const QString& keyValue,
                                            const QString& attribute);

    /// A name that XML can hold as a tag or attribute: a character that cannot stand where it is,
    /// and the "_" that starts a "_x", becomes "_x", four hexadecimal digits and "_".
    static QString encodeName(const QString& name);
    /// The name that `encodeName` was given.
    static QString decodeName(const QString& encoded);

private:
    static QList<QDomElement> elements(const QDomDocument* document, const QString& tag);
};

} // namespace harvane
