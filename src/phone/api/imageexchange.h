#pragma once

// Image exchange (IEAPI): the pictures and videos of a phone that were not fetched yet, and their
// copying to the PC.
//
// The layer keeps the phone's transfer log, an XML file at the path that the find filter names:
// the files fetched before are not listed again, and its "previous-transfer" element holds the PC
// paths of the last transfer. A listing covers every memory of the phone; it can be walked again
// from its start. A fetched file never replaces one on the PC: it takes the file's own name, or
// that name with a number when it is taken. Erasing removes the phone's file only after its whole
// copy is on the PC.

#include "phone/api/files.h"

namespace phone {

using IEHandle = struct OpaqueImageExchange*;
using IEFindHandle = struct OpaqueImageListing*;

inline constexpr std::uint32_t kImageExchangeApiVersion = 30;

/// The folder of IEFindFileBegin that stands for the whole phone.
inline constexpr char16_t kImageExchangeWholePhone[] = u"\\\\";

/// The flags of the find filter that ask for the files not yet in the transfer log.
inline constexpr std::uint32_t kImageExchangeFindNew = 0x10307;

/// IEFetchFile: remove the file from the phone once it is copied.
inline constexpr std::uint32_t kImageExchangeErase = 0x10;

// The notifications of IIEAPINotify::Notify, with the meaning of their value and datum.
inline constexpr std::uint32_t kImageListingStarted = 0x101;  ///< 0
inline constexpr std::uint32_t kImageListingProgress = 0x102; ///< percent
inline constexpr std::uint32_t kImageFetchStarted = 0x201;    ///< 0, the file's name
inline constexpr std::uint32_t kImageFetchProgress = 0x202;   ///< percent, the file's name
inline constexpr std::uint32_t kImageFetchDone = 0x203;       ///< 100
inline constexpr std::uint32_t kImageOperationEnded = 0x204;  ///< 0; only after a cancel

inline constexpr std::size_t kImagePcFolderLength = 260;

/// Filled by IEFindFileNext, but for the PC folder, which the caller sets before IEFetchFile.
struct IEFileInfo
{
    std::uint32_t size = sizeof(IEFileInfo);
    char16_t* path = nullptr; ///< The file's full path on the phone.
    char16_t pcFolder[kImagePcFolderLength] = {};
    char16_t reserved[256] = {};
    char16_t* name = nullptr; ///< The file's name, with its extension.
    std::uint32_t attributes = 0;
    FileTime modified = 0;
    std::uint64_t bytes = 0;
};

struct IEFindFilter
{
    std::uint32_t size = sizeof(IEFindFilter);
    std::uint32_t flags = kImageExchangeFindNew;
    const char16_t* transferLog = nullptr; ///< A PC path.
    /// Extensions without dots, separated by ":" ("jpeg:jpg:3gp"); matched in any letter case.
    const char16_t* extensions = nullptr;
    std::uint32_t reserved[3] = {};
};

class IIEAPINotify
{
public:
    /// Called on the fetching thread. ESARV_CANCELLED stops the fetch or listing under way.
    virtual Code Notify(std::uint32_t type, std::uint32_t value, std::uintptr_t datum) = 0;

protected:
    ~IIEAPINotify() = default;
};

KAVREL_EXPORT Code IEAPI_Initialize(std::uint32_t version, void* reserved = nullptr);
KAVREL_EXPORT Code IEAPI_Terminate(void* reserved = nullptr);
KAVREL_EXPORT Code IEAPI_GetAPIVersion(std::uint32_t* version);

/// Answers ESARV_CONNECTION_BUSY while another program holds the phone's images.
KAVREL_EXPORT Code DAOpenIE(const char16_t* serial, std::uint32_t* media, const char16_t* device,
                            IEHandle* handle, std::uint32_t options);
KAVREL_EXPORT Code DACloseIE(IEHandle handle);
KAVREL_EXPORT Code IERegisterNotificationIF(IEHandle handle, std::uint32_t action,
                                            IIEAPINotify* listener);

KAVREL_EXPORT Code IEFindFileBegin(IEHandle handle, const char16_t* folder,
                                   const IEFindFilter* filter, IEFindHandle* find);
/// ESARV_ALL_LISTED when no file is left.
KAVREL_EXPORT Code IEFindFileNext(IEFindHandle find, IEFileInfo* file);
KAVREL_EXPORT Code IEFindFileRestart(IEFindHandle find);
KAVREL_EXPORT Code IEFetchFile(IEFindHandle find, IEFileInfo* file, std::uint32_t options);
/// Accepts null and an untouched record.
KAVREL_EXPORT Code IEFreeIEFileInfoStructure(IEFindHandle find, IEFileInfo* file);
/// Takes the handle's address and clears it; accepts null and a cleared handle.
KAVREL_EXPORT Code IEFindFileEnd(IEFindHandle* find);

} // namespace phone
