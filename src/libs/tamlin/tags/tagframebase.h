#pragma once

#include "tamlin/tags/tagvocabulary.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tamlin {

/// One value of a tag: a text or a block of bytes.
class CTagFrameBase
{
public:
    enum class Kind { Empty, Text, Data };

    virtual ~CTagFrameBase() = default;

    void setId(FrameId id) { m_id = id; }
    FrameId getId() const { return m_id; }
    Kind kind() const { return m_kind; }

    void setText(std::u16string_view text);
    /// Empty unless this is a text frame.
    const std::u16string& getText() const { return m_text; }

    /// Stores the bytes as the file holds them. Throws for a null block.
    void setData(std::span<const std::uint8_t> bytes);
    /// Stores a client's bytes, wrapped in whatever the format puts around them.
    virtual void setBinary(std::span<const std::uint8_t> bytes) { setData(bytes); }
    /// The bytes as a client sees them. Throws unless this is a data frame.
    std::span<const std::uint8_t> getData() const;

    /// Whether a client would see the same value in both frames.
    bool hasSameValue(const CTagFrameBase& other) const;

protected:
    /// The picture inside the stored bytes; a null block when they are not a wrapped picture.
    virtual std::span<const std::uint8_t> getPictureData() const { return {}; }
    std::span<const std::uint8_t> storedData() const { return m_data; }

private:
    FrameId m_id = 0;
    Kind m_kind = Kind::Empty;
    std::u16string m_text;
    std::vector<std::uint8_t> m_data;
};

} // namespace tamlin
