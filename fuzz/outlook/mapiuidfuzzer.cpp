#include "mapi/helper/mapiuid.h"

/// Any text read as a UID; one that formats parses back to the same identifier and key.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    mapi::CMapiUID uid;
    uid.Parse(text);
    QString formatted;
    if (uid.Format(formatted) != mapi::S_OK)
        return 0;
    mapi::CMapiUID again;
    if (again.Parse(formatted) < 0 || again.m_EntryID != uid.m_EntryID
        || again.m_OccurrenceKey != uid.m_OccurrenceKey)
        __builtin_trap();
    return 0;
}
