#pragma once

#include "tamlin/parameterkey.h"

#include <string>
#include <string_view>

namespace tamlin {

class KeyPath;

/// A dotted key as an argument: a text, a KeyPath, or the KEY of a single word. It only refers to
/// its text. KEY::none and a null text are the empty key.
class KeyView : public std::u16string_view
{
public:
    KeyView() = default;
    KeyView(KEY key);
    KeyView(const char16_t* text);
    KeyView(std::u16string_view text);
    KeyView(const std::u16string& text);
    KeyView(const KeyPath& path);
};

/// A dotted key, such as "process.progress.position".
class KeyPath
{
public:
    KeyPath() = default;
    explicit KeyPath(KeyView text);

    const std::u16string& text() const { return m_text; }
    const char16_t* c_str() const { return m_text.c_str(); }
    operator std::u16string_view() const { return m_text; }
    bool empty() const { return m_text.empty(); }
    /// The KEY of the last component.
    KEY key() const;

    KeyPath& append(KeyView more);
    KeyPath operator+(KeyView more) const { return KeyPath(*this).append(more); }
    bool operator==(const KeyPath& other) const = default;

    /// The number of dots; -1 when empty.
    int lastIndex() const;
    KeyPath component(int index) const { return range(index, index); }
    KeyPath last() const;
    KeyPath removeComponent(int index) const;
    /// The components from `first` to `last`, both included.
    KeyPath range(int first, int last) const;

private:
    std::u16string m_text;
};

} // namespace tamlin
