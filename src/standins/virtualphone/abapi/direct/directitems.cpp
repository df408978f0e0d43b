#include "virtualphone/abapi/direct/directitems.h"

#include "virtualphone/abapi/direct/contactserver.h"
#include "virtualphone/content/editor.h"

namespace virtualphone {

using namespace phone;

Code DirectItems::failed(Code code, const QString& why)
{
    m_error = why;
    return code;
}

Code DirectItems::list(const char* function, const Wanted& wanted, std::vector<std::int32_t>& ids)
{
    ids.clear();
    const auto link = openDirectPhone(function);
    if (!link)
        return failed(link.error(), u"the phone is not connected"_qs);
    ItemStore items((*link)->serial());
    const auto all = items.reading([&] { return items.all(m_kind); });
    if (!all)
        return failed(all.error(), u"the phone's items cannot be read"_qs);
    for (const Item& item : *all) {
        if (wanted(item.content))
            ids.push_back(std::int32_t(item.place.number));
    }
    m_error.clear();
    return SARV_OK;
}

Result<Content> DirectItems::find(const char* function, std::int32_t id, const Wanted& wanted)
{
    const auto link = openDirectPhone(function);
    if (!link)
        return failed(link.error(), u"the phone is not connected"_qs);
    ItemStore items((*link)->serial());
    const auto item = items.reading([&] { return items.find(id); });
    if (!item)
        return failed(item.error(), u"the phone's items cannot be read"_qs);
    if (!*item || (*item)->place.kind != m_kind || !wanted((*item)->content))
        return failed(ESARV_ITEM_NOT_FOUND, u"there is no such item"_qs);
    m_error.clear();
    return (*item)->content;
}

Code DirectItems::change(const char* function, const Edit& edit)
{
    const auto link = openDirectPhone(function);
    if (!link)
        return failed(link.error(), u"the phone is not connected"_qs);
    ItemStore items((*link)->serial());
    const Code code = items.transact([&] {
        Editor editor(items, *(*link)->state());
        return edit(editor, **link);
    });
    if (phone::failed(code))
        return failed(code, code == ESARV_MEMORY_FULL ? u"the phone is full"_qs
                                                      : u"the phone refused the item"_qs);
    m_error.clear();
    return SARV_OK;
}

} // namespace virtualphone
