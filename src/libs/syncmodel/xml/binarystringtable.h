#pragma once

#include "syncmodel/bytes/bytestream.h"

#include "platform/export.h"

namespace syncmodel {

/// The string table of a WBXML document, with the code page of its strings (0 for the system
/// code page, 65001 for UTF-8).
class KAVREL_EXPORT CBinaryStringTable : public CByteStream
{
public:
    unsigned GetCodePage() const { return m_codePage; }
    void SetCodePage(unsigned codePage) { m_codePage = codePage; }

private:
    unsigned m_codePage = kAnsiCodePage;
};

} // namespace syncmodel
