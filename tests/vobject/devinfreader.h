/*
 * Teaches CXMLParser the DevInf vocabulary, so that one class can read such documents and supply
 * their tokens. Both directions of the token conversion use the table in devInfTokens, which keeps
 * reading and writing in agreement. The constructor sets the root name and code page, and
 * CheckRoot accepts the matching root token. BuildObjects creates nothing and just counts its
 * calls.
 */
#pragma once

// A reader of device-information documents for tests and fuzzing: the DevInf code page's names,
// and the tokens for the writers.

#include "syncmodel/devinf/smldeviceobject.h"
#include "syncmodel/xml/xmlparser.h"

#include <map>

namespace vobjecttest {

inline const std::map<int, QString>& devInfTokens()
{
    // Built on the first call and shared afterwards. Keys are bare tag numbers without flag bits,
    // and they start at 0x05 because TokenToName treats 0 to 4 as global tokens.
    static const std::map<int, QString> tokens = {
        {0x05, u"CTCap"_qs},
        {0x06, u"CTType"_qs},
        {0x07, u"DataStore"_qs},
        {0x08, u"DataType"_qs},
        {0x09, u"DevID"_qs},
        {0x0A, u"DevInf"_qs},
        {0x0B, u"DevTyp"_qs},
        {0x0C, u"DisplayName"_qs},
        {0x0D, u"DSMem"_qs},
        {0x0E, u"Ext"_qs},
        {0x0F, u"FwV"_qs},
        {0x10, u"HwV"_qs},
        {0x11, u"Man"_qs},
        {0x12, u"MaxGUIDSize"_qs},
        {0x13, u"MaxID"_qs},
        {0x14, u"MaxMem"_qs},
        {0x15, u"Mod"_qs},
        {0x16, u"OEM"_qs},
        {0x17, u"ParamName"_qs},
        {0x18, u"PropName"_qs},
        {0x19, u"Rx"_qs},
        {0x1A, u"Rx-Pref"_qs},
        {0x1B, u"SharedMem"_qs},
        {0x1C, u"Size"_qs},
        {0x1D, u"SourceRef"_qs},
        {0x1E, u"SwV"_qs},
        {0x1F, u"SyncCap"_qs},
        {0x20, u"SyncType"_qs},
        {0x21, u"Tx"_qs},
        {0x22, u"Tx-Pref"_qs},
        {0x23, u"ValEnum"_qs},
        {0x24, u"VerCT"_qs},
        {0x25, u"VerDTD"_qs},
        {0x26, u"Xnam"_qs},
        {0x27, u"Xval"_qs},
        {0x28, u"UTC"_qs},
        {0x29, u"SupportNumberOfChanges"_qs},
        {0x2A, u"SupportLargeObjs"_qs},
        {0x2B, u"Property"_qs},
        {0x2C, u"PropParam"_qs},
        {0x2D, u"MaxOccur"_qs},
        {0x2E, u"NoTruncate"_qs},
        {0x2F, u"MaxSize"_qs},
        {0x30, u"Filter-Rx"_qs},
        {0x31, u"FilterCap"_qs},
        {0x32, u"FilterKeyword"_qs},
        {0x33, u"FieldLevel"_qs},
        {0x34, u"SupportHierarchicalSync"_qs},
    };
    return tokens;
}

/// Scans one DevInf document, text or WBXML; the device object reads it from the tags.
class DevInfReader : public syncmodel::CXMLParser
{
public:
    DevInfReader()
    {
        SetRootName(u"DevInf"_qs);
        SetCodePage(0);
    }

    syncmodel::HRESULT TokenToName(std::uint8_t token, QString* name, std::int32_t) override
    {
        // Drops WBXML's flag bits 0x80 (attributes) and 0x40 (content): 0x4A becomes 0x0A, which
        // is DevInf with content.
        const int low = token & 0x3F;
        if (low <= 4)
            return syncmodel::kGlobalToken;
        const auto found = devInfTokens().find(low);
        // On this path, as for a global token, name is left unchanged.
        if (found == devInfTokens().end())
            return syncmodel::E_FAIL;
        *name = found->second;
        return (token & 0x40) ? syncmodel::kElementToken : syncmodel::kEmptyElementToken;
    }
    syncmodel::HRESULT NameToToken(const QString& name, const QString& attributes,
                                   std::uint8_t* token, std::int32_t) override
    {
        // The map is ordered by number, so finding a name means a walk through it.
        for (const auto& [number, text] : devInfTokens()) {
            if (text == name) {
                *token = syncmodel::WbxmlTagByte(std::uint8_t(number), true, !attributes.isEmpty());
                return syncmodel::S_OK;
            }
        }
        *token = 0;
        // Reached only when no name matches; the token has then been set to 0.
        return syncmodel::E_FAIL;
    }
    syncmodel::HRESULT BuildObjects() override
    {
        ++built;
        return syncmodel::S_OK;
    }
    syncmodel::HRESULT CheckRoot(std::uint8_t token) override
    {
        // 0x0A is DevInf in the table; the mask accepts it with or without flags.
        return (token & 0x3F) == 0x0A ? syncmodel::S_OK : syncmodel::E_FAIL;
    }

    // Lets a test see how often BuildObjects was called.
    int built = 0;
};

} // namespace vobjecttest
