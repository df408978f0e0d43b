#pragma once

// One contact of the store as its file holds it: an id, a creation date, collections of
// elements with labels and named values, and values at the top level.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace contactstore {

using HRESULT = std::int32_t;

struct ContactValue
{
    QString text;
    QByteArray bytes;
    QString contentType;
    bool binary = false;
};

struct NamedValue
{
    QString name;
    ContactValue value;
};

struct ContactElement
{
    QStringList labels;
    QList<NamedValue> parts;
};

struct ContactCollection
{
    /// "PhoneNumberCollection"; its elements are "PhoneNumber".
    QString name;
    QList<ContactElement> elements;
};

class ContactData
{
public:
    /// A new contact: a new id, created now.
    static ContactData create();
    /// The file's contact; empty with the reason for bytes that are not a contact.
    static std::optional<ContactData> fromXml(const QByteArray& bytes, QString* error = nullptr);
    /// The id that bytes which are not a whole contact hold before the point where they break;
    /// empty when they hold none, or when they are a whole contact.
    static QString guidOfDamaged(const QByteArray& bytes);
    QByteArray toXml() const;

    /// "{…}", in capitals.
    const QString& guid() const { return m_guid; }
    void setGuid(const QString& guid) { m_guid = guid; }
    const QDateTime& created() const { return m_created; }

    /// The value at a path, or null when there is none.
    const ContactValue* value(const QString& path) const;
    /// Sets the value of an existing element's part, or of a top-level name; a path whose
    /// element does not exist answers the path failure.
    HRESULT setValue(const QString& path, const ContactValue& value);
    HRESULT remove(const QString& path);
    /// A new element of the collection (made when missing), last or first: its name.
    QString createElement(const QString& collection, bool append);
    /// The name that `createElement` would give the new element, nothing created.
    QString nextElementName(const QString& collection, bool append) const;
    HRESULT setLabels(const QString& element, const QStringList& labels);
    /// The collection's element names whose labels hold all the labels (any of them); without
    /// labels, the names of all the values of all its elements.
    QStringList list(const QString& collection, const QStringList& labels, bool any) const;

    /// Every value by path, in file order.
    QList<QPair<QString, ContactValue>> allValues() const;
    /// The labels of every element that has some, by element name.
    QList<QPair<QString, QStringList>> allLabels() const;

private:
    struct Path
    {
        /// Views into the path parsed, which must outlive them.
        QStringView collection;
        int element = 0;
        QStringView part;
        bool topLevel = false;
        bool valid = false;
    };
    static Path parse(QStringView path);
    static QStringView elementNameOf(QStringView collection);
    ContactCollection* collection(QStringView name);
    const ContactCollection* collection(QStringView name) const;
    ContactElement* element(const Path& path);
    const ContactElement* element(const Path& path) const;

    QString m_guid;
    QDateTime m_created;
    QList<ContactCollection> m_collections;
    QList<NamedValue> m_topLevel;
};

} // namespace contactstore
