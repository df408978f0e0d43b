#pragma once

// The syntax that the three formats share: nested components of properties, one to a logical line.

#include <QMap>
#include <QStringList>

#include <optional>
#include <vector>

namespace virtualphone::versit {

struct Property
{
    QByteArray name;                         ///< In capitals, without its group.
    QByteArray group;                        ///< As written, "item1"; empty for none.
    QByteArrayList types;                    ///< In capitals: TYPE values and bare parameters.
    QMap<QByteArray, QByteArray> parameters; ///< The others, by their name in capitals.
    QByteArray value;                        ///< Unfolded, but still encoded.
    /// Whether its document escapes line breaks and backslashes, as vCard 3.0 and iCalendar do.
    bool hasModernEscapes = false;

    /// Nothing unless the line has the form NAME;PARAMETERS:VALUE.
    static std::optional<Property> parse(QByteArrayView line);

    bool isQuotedPrintable() const;
    bool isBase64() const;

    QByteArray bytes() const;
    QString text() const;
    /// The same, where "\n" is a line break whatever the version, as the writers of vNote 1.1
    /// escape one beside quoted-printable's.
    QString textWithEscapedLineBreaks() const;
    /// The texts between its semicolons.
    QStringList components() const;
    /// The same, but a component of vCard 3.0 that lists several texts between its commas, such
    /// as the middle names of N, is one text with a blank between each two.
    QStringList componentsWithLists() const;
    /// Whether its value holds nothing but blanks and the semicolons between its components.
    bool isBlank() const;
};

struct Component
{
    QByteArray name;
    std::vector<Property> properties;
    std::vector<Component> children;
    QByteArrayList bodyLines; ///< Of a VBODY, which holds free text in place of properties.

    const Property* property(QByteArrayView propertyName) const;
    /// Empty when there is no such property.
    QString text(QByteArrayView propertyName) const;
    const Component* child(QByteArrayView childName) const;
};

/// A nameless component with all of a text's objects as its children. Nothing when a line is
/// malformed or a component is not ended. The text is 8-bit or UTF-16.
std::optional<Component> parseDocument(QByteArrayView text);

/// UTF-8 if it is that, else the system's code page.
QString decodeUnmarked(QByteArrayView bytes);

} // namespace virtualphone::versit
