/*
 * Copies a text into a new[] array with a closing zero, so "abc" takes four units, and deletes
 * such arrays.
 */
#include "rostik/model/contact/wide.h"

#include <algorithm>

char16_t* newWideCopy(const QString& text)
{
    auto* copy = new char16_t[std::size_t(text.size()) + 1];
    std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), text.size(), copy);
    copy[text.size()] = u'\0';
    return copy;
}

void deleteWide(char16_t* text)
{
    delete[] text;
}
