#pragma once

#include <exception>
#include <string>

namespace tamlin {

/// A tag that cannot be read on. Reading stops there, and keeps the frames read before.
class CID3ParseException : public std::exception
{
public:
    const char* what() const noexcept override { return "ID3 tag parse error"; }
    virtual std::u16string message() const { return u"ID3 tag parse error"; }
};

/// What follows the last frame is no frame: a size runs past the tag, or the padding holds junk.
class CID3NoMoreTagsException : public CID3ParseException
{
public:
    const char* what() const noexcept override { return "No more tags found"; }
    std::u16string message() const override { return u"No more tags found"; }
};

} // namespace tamlin
