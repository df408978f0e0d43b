// Items: typed values of a note, found by name in any letter case.

#include "notes/api/exports.h"
#include "notes/api/noteitems.h"

#include "notes/store/itemvalues.h"

#include <cmath>

using namespace notesruntime;
using notesstore::Item;

namespace {

QByteArray nameOf(const char* name, WORD length = 0xFFFF)
{
    return textOf(name, length);
}

/// Replaces every item of the name by one new item.
STATUS setItem(NOTEHANDLE note, const char* name, WORD type, const QByteArray& value)
{
    OpenNote* open = openNote(note);
    if (!open || !name)
        return ERR_INVALID_HANDLE;
    open->note.remove(nameOf(name));
    open->note.items.push_back(Item{nameOf(name), type, ITEM_SUMMARY, value});
    return NOERROR;
}

std::optional<QByteArrayList> textEntries(const Item& item)
{
    if (item.type == TYPE_TEXT)
        return QByteArrayList{item.value};
    if (item.type == TYPE_TEXT_LIST)
        return notesstore::textListEntries(item.value);
    return std::nullopt;
}

const Item* itemOf(NOTEHANDLE note, const char* name)
{
    OpenNote* open = openNote(note);
    return open && name ? open->note.find(nameOf(name)) : nullptr;
}

STATUS findItem(NOTEHANDLE note, OpenNote& open, std::optional<std::size_t> index, BLOCKID* item,
                WORD* type, BLOCKID* value, DWORD* valueLength)
{
    if (!index)
        return ERR_ITEM_NOT_FOUND;
    const Item& found = open.note.items[*index];
    const ItemBlocks blocks = makeItemBlocks(note, open, *index);
    if (item)
        *item = blocks.item;
    if (type)
        *type = found.type;
    if (value)
        *value = blocks.value;
    if (valueLength)
        *valueLength = DWORD(found.value.size());
    return NOERROR;
}

} // namespace

STATUS NSFItemDelete(NOTEHANDLE note, const char* name, WORD nameLength)
{
    OpenNote* open = openNote(note);
    if (!open || !name)
        return ERR_INVALID_HANDLE;
    const QByteArray itemName = nameOf(name, nameLength);
    if (!open->note.find(itemName))
        return ERR_ITEM_NOT_FOUND;
    open->note.remove(itemName);
    return NOERROR;
}

STATUS NSFItemAppend(NOTEHANDLE note, WORD flags, const char* name, WORD nameLength, WORD type,
                     const void* value, DWORD valueLength)
{
    OpenNote* open = openNote(note);
    if (!open || !name || (!value && valueLength > 0))
        return ERR_INVALID_HANDLE;
    const QByteArray bytes(static_cast<const char*>(value), qsizetype(valueLength));
    open->note.items.push_back(Item{nameOf(name, nameLength), type, flags, bytes});
    return NOERROR;
}

WORD NSFItemGetTextListEntries(NOTEHANDLE note, const char* name)
{
    const Item* item = itemOf(note, name);
    const auto entries = item ? textEntries(*item) : std::nullopt;
    return entries ? WORD(entries->size()) : 0;
}

WORD NSFItemGetTextListEntry(NOTEHANDLE note, const char* name, WORD index, char* buffer, WORD size)
{
    const Item* item = itemOf(note, name);
    const auto entries = item ? textEntries(*item) : std::nullopt;
    if (!entries || index >= entries->size())
        return 0;
    return copyText(entries->at(index), buffer, size);
}

STATUS NSFItemCreateTextList(NOTEHANDLE note, const char* name, const char* text, WORD length)
{
    return setItem(note, name, TYPE_TEXT_LIST, notesstore::textListValue({textOf(text, length)}));
}

STATUS NSFItemAppendTextList(NOTEHANDLE note, const char* name, const char* text, WORD length,
                             BOOL allowDuplicates)
{
    OpenNote* open = openNote(note);
    if (!open || !name)
        return ERR_INVALID_HANDLE;
    Item* item = open->note.find(nameOf(name));
    if (!item)
        return NSFItemCreateTextList(note, name, text, length);
    auto entries = textEntries(*item);
    if (!entries)
        return ERR_RANGE;
    const QByteArray entry = textOf(text, length);
    if (!allowDuplicates && entries->contains(entry))
        return NOERROR;
    if (entries->size() >= 0xFFFF)
        return ERR_RANGE;
    entries->append(entry);
    item->type = TYPE_TEXT_LIST;
    item->value = notesstore::textListValue(*entries);
    return NOERROR;
}

WORD NSFItemGetText(NOTEHANDLE note, const char* name, char* buffer, WORD size)
{
    const Item* item = itemOf(note, name);
    if (!item || !buffer || size == 0)
        return 0;
    if (item->type == TYPE_NUMBER) {
        const double number = notesstore::numberOf(item->value).value_or(0);
        return copyText(QByteArray::number(number, 'g', 15), buffer, size);
    }
    const auto entries = textEntries(*item);
    if (!entries || entries->isEmpty()) {
        buffer[0] = '\0';
        return 0;
    }
    return copyText(entries->join(';'), buffer, size);
}

BOOL NSFItemGetTime(NOTEHANDLE note, const char* name, TIMEDATE* time)
{
    const Item* item = itemOf(note, name);
    if (!item || !time)
        return 0;
    if (item->type == TYPE_TIME) {
        const auto value = notesstore::timeOf(item->value);
        if (value)
            *time = *value;
        return value ? 1 : 0;
    }
    if (item->type == TYPE_TIME_RANGE) {
        const auto list = notesstore::timeListEntries(item->value);
        if (!list || list->times.empty())
            return 0;
        *time = list->times.front();
        return 1;
    }
    return 0;
}

BOOL NSFItemGetNumber(NOTEHANDLE note, const char* name, NUMBER* number)
{
    const Item* item = itemOf(note, name);
    const auto value =
        item && item->type == TYPE_NUMBER ? notesstore::numberOf(item->value) : std::nullopt;
    if (!value || !number)
        return 0;
    *number = *value;
    return 1;
}

std::int32_t NSFItemGetLong(NOTEHANDLE note, const char* name, std::int32_t defaultValue)
{
    NUMBER number = 0;
    if (!NSFItemGetNumber(note, name, &number) || !std::isfinite(number))
        return defaultValue;
    return std::int32_t(std::clamp(number, -2147483648.0, 2147483647.0));
}

STATUS NSFItemSetText(NOTEHANDLE note, const char* name, const char* text, WORD length)
{
    return setItem(note, name, TYPE_TEXT, textOf(text, length));
}

STATUS NSFItemSetTime(NOTEHANDLE note, const char* name, const TIMEDATE* time)
{
    if (!time)
        return ERR_RANGE;
    return setItem(note, name, TYPE_TIME, notesstore::timeValue(*time));
}

STATUS NSFItemSetNumber(NOTEHANDLE note, const char* name, const NUMBER* number)
{
    if (!number)
        return ERR_RANGE;
    return setItem(note, name, TYPE_NUMBER, notesstore::numberValue(*number));
}

STATUS NSFItemInfo(NOTEHANDLE note, const char* name, WORD nameLength, BLOCKID* item, WORD* type,
                   BLOCKID* value, DWORD* valueLength)
{
    OpenNote* open = openNote(note);
    if (!open || !name)
        return ERR_INVALID_HANDLE;
    const std::vector<std::size_t> indexes = open->note.indexesOf(nameOf(name, nameLength));
    return findItem(note, *open, indexes.empty() ? std::nullopt : std::optional(indexes.front()),
                    item, type, value, valueLength);
}

STATUS NSFItemInfoNext(NOTEHANDLE note, BLOCKID previous, const char* name, WORD nameLength,
                       BLOCKID* item, WORD* type, BLOCKID* value, DWORD* valueLength)
{
    OpenNote* open = openNote(note);
    if (!open || !name)
        return ERR_INVALID_HANDLE;
    const auto before = itemIndex(*open, previous);
    if (!before)
        return ERR_ITEM_NOT_FOUND;
    const QByteArray itemName = nameOf(name, nameLength);
    std::optional<std::size_t> next;
    for (std::size_t index = *before + 1; index < open->note.items.size(); ++index) {
        if (notesstore::sameName(open->note.items[index].name, itemName)) {
            next = index;
            break;
        }
    }
    return findItem(note, *open, next, item, type, value, valueLength);
}
