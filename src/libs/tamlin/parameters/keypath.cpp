/*
 * Cuts and joins dotted keys. KeyView only borrows its text, while KeyPath owns a string, and the
 * component methods build new paths through range and append.
 */
#include "tamlin/parameters/keypath.h"

#include "tamlin/base/textformat.h"
#include "tamlin/parameterelement.h"

#include <algorithm>

namespace tamlin {

KeyView::KeyView(KEY key)
    : KeyView(key == KEY::none ? nullptr : ParameterElement::getGlobalKeyStr(key))
{}

KeyView::KeyView(const char16_t* text)
    : std::u16string_view(textOrEmpty(text))
{}

KeyView::KeyView(std::u16string_view text)
    : std::u16string_view(text)
{}

KeyView::KeyView(const std::u16string& text)
    : std::u16string_view(text)
{}

KeyView::KeyView(const KeyPath& path)
    : std::u16string_view(path.text())
{}

KeyPath::KeyPath(KeyView text)
    : m_text(text)
{}

KEY KeyPath::key() const
{
    return ParameterElement::getGlobalKey(last().c_str());
}

KeyPath& KeyPath::append(KeyView more)
{
    // An empty side brings no dot with it.
    if (!m_text.empty() && !more.empty())
        m_text += u'.';
    m_text += more;
    return *this;
}

int KeyPath::lastIndex() const
{
    return m_text.empty() ? -1 : static_cast<int>(std::ranges::count(m_text, u'.'));
}

KeyPath KeyPath::last() const
{
    // Without a dot rfind gives npos, which wraps to 0 here, so the whole text is kept.
    return KeyPath(std::u16string_view(m_text).substr(m_text.rfind(u'.') + 1));
}

KeyPath KeyPath::removeComponent(int index) const
{
    // For "a.b.c" and index 1 this joins "a" and "c"; for index 0 the first range ends at -1 and
    // is empty.
    return index < 0 ? *this : range(0, index - 1) + range(index + 1, lastIndex());
}

KeyPath KeyPath::range(int first, int last) const
{
    KeyPath result;
    std::u16string_view rest = m_text;
    for (int index = 0; index <= last; ++index) {
        const std::size_t dot = rest.find(u'.');
        if (index >= first)
            result.append(rest.substr(0, dot));
        // The last component has no dot behind it; a `last` past the end stops here.
        if (dot == std::u16string_view::npos)
            break;
        rest.remove_prefix(dot + 1);
    }
    return result;
}

} // namespace tamlin
