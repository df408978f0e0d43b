#pragma once

// A SyncML message as a tree of elements, the same for its XML and its WBXML form.

#include <QByteArray>

#include <optional>
#include <vector>

namespace virtualphone::syncml {

/// The vocabulary that an element's name belongs to: its WBXML code page, its XML namespace.
enum class Page : std::uint8_t { SyncML = 0, MetInf = 1, DevInf = 2 };

struct Element
{
    QByteArray name;
    Page page = Page::SyncML;
    /// What an element without children holds, as bytes.
    QByteArray text;
    /// Bytes rather than text: opaque in WBXML, CDATA in XML.
    bool isOpaque = false;
    std::vector<Element> children;

    /// A child on the element's own page.
    Element& add(const QByteArray& childName, const QByteArray& childText = {});
    Element& add(Element child);

    /// The first element along a path of names joined by "/", such as "Target/LocURI".
    const Element* find(QByteArrayView path) const;
    /// Empty when there is no such element.
    QByteArray textAt(QByteArrayView path) const;
    /// The children of that name.
    std::vector<const Element*> all(QByteArrayView childName) const;
};

/// An element on another page, such as the MetInf elements inside a Meta.
Element onPage(Page page, const QByteArray& name, const QByteArray& text = {});

enum class Encoding { Xml, Wbxml };

/// The SyncML versions that a message can be written in.
enum class Version { V11, V12 };

/// "1.1" or "1.2".
QByteArray versionText(Version version);

} // namespace virtualphone::syncml
