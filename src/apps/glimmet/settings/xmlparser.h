#pragma once

// A settings document that is built, queried by element and attribute name, and saved whole.

#include <QDomDocument>
#include <QString>

#include <optional>

namespace glimmet {

class CXMLParser
{
public:
    CXMLParser() = default;
    virtual ~CXMLParser() = default;
    Q_DISABLE_COPY_MOVE(CXMLParser)

    /// A name is valid when it is not empty and holds neither a blank nor "/". Every operation
    /// that takes names does nothing for an invalid one.
    static bool IsValidName(const QString& name);

    /// Starts an empty document in place of the one held.
    bool Init();
    void Release();
    bool IsValid() const { return m_document.has_value(); }

    /// True only when the file was read and parsed; what was held before is replaced either way.
    bool Load(const QString& path);
    /// Replaces the file whole, or leaves it as it was.
    bool Save(const QString& path) const;

    bool AddDeclaration();
    /// Only once per object.
    bool CreateRoot(const QString& name);
    bool AddElement(const QString& parent, const QString& child);

    /// The first element of that name in document order, at any depth; null when none.
    QDomElement FindElement(const QString& name) const;
    QDomElement CreateElement(const QString& name);
    QDomAttr CreateAttribute(const QString& name, const QString& value);

    /// Replaces an attribute of the same name.
    bool SetAttribute(const QString& element, const QString& attribute, const QString& value);
    /// Null when the element or the attribute is missing, or its value is empty.
    QString GetAttribute(const QString& element, const QString& attribute) const;
    QString GetXml() const;

    /// The first element of that name whose key attribute is exactly `key`.
    QDomElement FindKeyedElement(const QString& element, const QString& keyAttribute,
                                 const QString& key) const;
    bool SetKeyedAttribute(const QString& element, const QString& keyAttribute, const QString& key,
                           const QString& attribute, const QString& value);
    QString GetKeyedAttribute(const QString& element, const QString& keyAttribute,
                              const QString& key, const QString& attribute) const;
    /// Null when such an element exists already; else a new one that is not yet placed.
    QDomElement CreateKeyedElement(const QString& element, const QString& keyAttribute,
                                   const QString& key);
    bool AddKeyedElement(const QString& parent, const QString& element, const QString& keyAttribute,
                         const QString& key);

private:
    static bool setOn(QDomElement element, const QString& attribute, const QString& value);
    static QString valueOf(const QDomElement& element, const QString& attribute);

    std::optional<QDomDocument> m_document;
    bool m_rootCreated = false;
};

} // namespace glimmet
