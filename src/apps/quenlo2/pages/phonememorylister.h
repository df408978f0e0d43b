#pragma once

#include "syncmodel/setup/filefoldersetup.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace quenlo2 {

/// The memories of one phone, as the file-and-folder page offers them.
struct PhoneMemories
{
    std::vector<std::unique_ptr<syncmodel::CMemoryData>> memories;
    /// The phone's device kind, which names the phone memory's folder for the files.
    std::uint32_t deviceKind = 0;
};

/// Reads a phone's memories through the connectivity layer, for one operation of the page.
class CPhoneMemoryLister
{
public:
    /// The memory's name to show: its kind's format with its root name.
    static QString MemoryName(const syncmodel::CMemoryData& memory);
    /// The memories of the phone, in the phone's order, without those of unknown kind; none for
    /// a phone that cannot be reached.
    static PhoneMemories ListMemories(const QString& serial);
    /// The memory for the files: a hard drive, else a mass memory, else a memory card, else the
    /// phone memory, the smallest root name of the kind. False when the phone has none.
    static bool ChooseDefaultMemory(const QString& serial, QString folderName, QString& phonePath,
                                    std::int16_t& memoryType);
};

} // namespace quenlo2
