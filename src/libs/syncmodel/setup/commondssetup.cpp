/*
 * Keeps the common data store's settings in one fixed block and renders them as readable text.
 * Reset stamps the block with its size, the flags setter marks the record modified on a real
 * change, and Dump spells out the flags through the name table.
 */
#include "syncmodel/setup/commondssetup.h"

#include "syncmodel/setup/dumpformat.h"

#include "platform/utf16.h"

#include <QStringList>

#include <array>
#include <cstring>

namespace syncmodel {
namespace {

struct FlagName
{
    std::uint32_t bit;
    const char16_t* text;
};

constexpr std::array kStoreFlagNames{
    FlagName{kRemoveNoteLineBreaks, u"Remove Note CR/LFs"},
    FlagName{kCopyAdrOrLabel, u"Copy ADR or LABEL"},
    FlagName{kLineFeedToCrLf, u"Convert LF to CR/LF"},
    FlagName{kRepairEscapedComposites, u"Repair escaped composites"},
    FlagName{kStrictQuotedPrintable, u"Strict Quoted Printable"},
    FlagName{kReplaceUnicodeFormatting, u"Replace Unicode Formatting"},
};

QString flagName(std::uint32_t bit)
{
    for (const FlagName& name : kStoreFlagNames) {
        if (name.bit == bit)
            return QString::fromUtf16(name.text);
    }
    return u"Unknown"_qs;
}

} // namespace

QString StoreFlagsText(std::uint32_t flags)
{
    QStringList names;
    // Walks up from bit 0, so 0x44 gives "Convert LF to CR/LF, Unknown"; no set bits give an empty
    // text.
    for (int shift = 0; shift < 32; ++shift) {
        const std::uint32_t bit = std::uint32_t(1) << shift;
        if (flags & bit)
            names << flagName(bit);
    }
    return names.join(u", "_qs);
}

CCommonDSSetup::CCommonDSSetup(CBaseSetup* parent)
    : CBlockSetup(u"COMMONDSSETUP"_qs, parent)
{
    Reset();
}

int CCommonDSSetup::Reset()
{
    // The base clears the whole block, cbSize included, so the size must be written after it.
    CBlockSetup::Reset();
    editableBlock().cbSize = sizeof(CommonDSSetupBlock);
    return 0;
}

QString CCommonDSSetup::GetDataStore() const
{
    return platform::fromUtf16Field(block().dataStore);
}

void CCommonDSSetup::SetStoreFlags(std::uint32_t flags)
{
    // Setting the value already held returns early, so the record isn't marked modified for
    // nothing.
    if (block().storeFlags == flags)
        return;
    editableBlock().storeFlags = flags;
    SetModified();
}

int CCommonDSSetup::Dump(QString* out, bool)
{
    if (!out)
        return 1;
    const CommonDSSetupBlock& b = block();
    QString d = u"\n'Common Data Store' Section\n"_qs;
    d += DumpLineText(u"cbSize"_qs, u"%1 bytes"_qs.arg(b.cbSize));
    d += DumpLineText(u"DataStore"_qs, GetDataStore());
    d += DumpLineHex4(u"StoreFlags"_qs, b.storeFlags, StoreFlagsText(b.storeFlags));
    d += u"End 'Common Data Store' Section\n"_qs;
    *out += d;
    return 0;
}

} // namespace syncmodel
