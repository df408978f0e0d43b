#pragma once

// The reads of one phone entry's fields, which remember whether the phone failed to give one.

#include "phone/api/codes.h"

namespace phoneengine {

/// A field that the phone fails to give is left out of the entry, and the entry is then
/// incomplete: taken as it reads, it would be that field emptied.
class FieldReads
{
public:
    /// Clears `*incomplete`, which the failed reads set.
    explicit FieldReads(bool* incomplete)
        : m_incomplete(incomplete)
    {
        *m_incomplete = false;
    }

    /// Whether the read succeeded.
    bool got(phone::Code code)
    {
        const bool read = phone::succeeded(code);
        if (!read)
            *m_incomplete = true;
        return read;
    }

    /// Whether the repeat was read; a rule that the phone cannot give in this form is no failed
    /// read, and the entry goes without it.
    bool gotRepeat(phone::Code code)
    {
        return code == phone::ESARV_NOT_SUPPORTED_DEVICE ? false : got(code);
    }

private:
    bool* m_incomplete;
};

} // namespace phoneengine
