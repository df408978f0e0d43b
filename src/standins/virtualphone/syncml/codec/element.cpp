/*
 * Builds and searches the element tree that both codecs read into and write from. Lookups hand out
 * pointers into the tree itself, so they last only as long as the element that holds them stays
 * unchanged.
 */
#include "virtualphone/syncml/codec/element.h"

namespace virtualphone::syncml {

Element& Element::add(const QByteArray& childName, const QByteArray& childText)
{
    return add(Element{.name = childName, .page = page, .text = childText});
}

Element& Element::add(Element child)
{
    // The reference points into the vector of children, so the next add to this parent may
    // invalidate it.
    return children.emplace_back(std::move(child));
}

const Element* Element::find(QByteArrayView path) const
{
    const qsizetype slash = path.indexOf('/');
    const QByteArrayView first = slash < 0 ? path : path.first(slash);
    for (const Element& child : children) {
        if (child.name != first)
            continue;
        if (slash < 0)
            return &child;
        // A match without the rest of the path does not end the search: a later sibling of the
        // same name may have it.
        if (const Element* found = child.find(path.sliced(slash + 1)))
            return found;
    }
    return nullptr;
}

QByteArray Element::textAt(QByteArrayView path) const
{
    const Element* found = find(path);
    return found ? found->text : QByteArray();
}

std::vector<const Element*> Element::all(QByteArrayView childName) const
{
    std::vector<const Element*> found;
    for (const Element& child : children) {
        if (child.name == childName)
            found.push_back(&child);
    }
    return found;
}

Element onPage(Page page, const QByteArray& name, const QByteArray& text)
{
    return Element{.name = name, .page = page, .text = text};
}

QByteArray versionText(Version version)
{
    return version == Version::V12 ? "1.2" : "1.1";
}

} // namespace virtualphone::syncml
