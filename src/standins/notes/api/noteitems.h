#pragma once

// What the functions on notes and items share: the open note of a handle, and the block ids
// that name an item and its value.

#include "notes/api/runtime.h"

#include <optional>

namespace notesruntime {

OpenNote* openNote(NOTEHANDLE handle);
Database* databaseOfNote(const OpenNote& note);

/// A memory object with the item's type word and value; its block id names the item, and the
/// same object at offset 2 its value.
struct ItemBlocks
{
    BLOCKID item;
    BLOCKID value;
};
ItemBlocks makeItemBlocks(NOTEHANDLE handle, OpenNote& note, std::size_t index);
/// The index of the item that a block id of this note names; none when it names none.
std::optional<std::size_t> itemIndex(const OpenNote& note, BLOCKID item);

/// `length` bytes at a block id; none when they do not lie inside its memory object.
std::optional<QByteArray> blockBytes(BLOCKID block, DWORD length);

} // namespace notesruntime
