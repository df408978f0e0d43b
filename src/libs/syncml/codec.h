#pragma once

// The names every part of the SyncML codec shares: the sync settings model's element objects,
// byte streams, scanner and result codes.

#include "syncmodel/bytes/bytestream.h"
#include "syncmodel/results.h"
#include "syncmodel/setup/protocolmode.h"
#include "syncmodel/xml/streamhandler.h"
#include "syncmodel/xml/tagptrarray.h"
#include "syncmodel/xml/xmlparser.h"
#include "syncmodel/xmlobjects/xmlobject.h"

namespace syncml {

using syncmodel::CByteStream;
using syncmodel::CProtocolMode;
using syncmodel::CStreamHandler;
using syncmodel::CTagPtrArray;
using syncmodel::CXMLObject;
using syncmodel::CXMLObjectArray;
using syncmodel::CXMLParser;
using syncmodel::HRESULT;

/// The outgoing message cannot take the command.
inline constexpr HRESULT kMessageFull = HRESULT(0x80004123u);

/// Version codes of the session's `CProtocolMode`.
inline constexpr std::int16_t kSyncML10 = 1;
inline constexpr std::int16_t kSyncML11 = 2;
inline constexpr std::int16_t kSyncML12 = 4;

/// The version code, or 0 without a version source.
inline std::int16_t VersionCode(const CProtocolMode* version)
{
    return version ? version->GetMode() : 0;
}

} // namespace syncml
