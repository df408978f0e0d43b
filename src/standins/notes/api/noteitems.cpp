#include "notes/api/noteitems.h"

namespace notesruntime {

OpenNote* openNote(NOTEHANDLE handle)
{
    return Runtime::instance().get<OpenNote>(handle);
}

Database* databaseOfNote(const OpenNote& note)
{
    OpenDatabase* open = Runtime::instance().get<OpenDatabase>(note.database);
    return open ? open->database.get() : nullptr;
}

ItemBlocks makeItemBlocks(NOTEHANDLE, OpenNote& note, std::size_t index)
{
    const notesstore::Item& item = note.note.items[index];
    QByteArray bytes(reinterpret_cast<const char*>(&item.type), sizeof item.type);
    bytes.append(item.value);
    std::size_t occurrence = 0;
    for (std::size_t before = 0; before < index; ++before)
        occurrence += notesstore::sameName(note.note.items[before].name, item.name) ? 1 : 0;
    const DHANDLE pool = Runtime::instance().add(Memory{bytes});
    note.blocks.emplace(pool, ItemRef{item.name, occurrence});
    return {BLOCKID{pool, 0}, BLOCKID{pool, sizeof item.type}};
}

std::optional<std::size_t> itemIndex(const OpenNote& note, BLOCKID item)
{
    const auto it = note.blocks.find(item.pool);
    if (it == note.blocks.end())
        return std::nullopt;
    const std::vector<std::size_t> indexes = note.note.indexesOf(it->second.name);
    if (it->second.occurrence >= indexes.size())
        return std::nullopt;
    return indexes[it->second.occurrence];
}

std::optional<QByteArray> blockBytes(BLOCKID block, DWORD length)
{
    Memory* memory = Runtime::instance().get<Memory>(block.pool);
    if (!memory || block.block > memory->bytes.size()
        || memory->bytes.size() - block.block < qsizetype(length))
        return std::nullopt;
    return memory->bytes.mid(block.block, qsizetype(length));
}

} // namespace notesruntime
