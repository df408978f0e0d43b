#pragma once

#include "tamlin/parameterelement.h"

#include <string>

namespace tamlin {

/// The text that a dump shows for one element: its type, value and attributes.
class DumpObject
{
public:
    explicit DumpObject(const ParameterElement& element);

    const std::u16string& text() const { return m_text; }

private:
    std::u16string m_text;
};

} // namespace tamlin
