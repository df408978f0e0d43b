#include "quenlo2/devices/devicesupport.h"

namespace quenlo2 {
namespace {

constexpr int kSearchedLists = 3;

bool isValidList(int index, int count)
{
    return index >= 0 && index < count;
}

} // namespace

int CDeviceSupport::AddDevice(std::unique_ptr<CDeviceDetails> record)
{
    if (!record || !isValidList(record->deviceList, kDeviceListCount))
        return 1;
    std::unique_ptr<CDeviceList>& list = m_lists[std::size_t(record->deviceList)];
    if (!list)
        list = std::make_unique<CDeviceList>();
    list->Add(std::move(record));
    return 0;
}

CDeviceList* CDeviceSupport::GetList(int index) const
{
    return isValidList(index, kDeviceListCount) ? m_lists[std::size_t(index)].get() : nullptr;
}

CDeviceDetails* CDeviceSupport::FindDevice(const QString& typeDesignator, const QString& modelName,
                                           int list) const
{
    if ((typeDesignator.isEmpty() && modelName.isEmpty()) || !isValidList(list, kSearchedLists))
        return nullptr;
    const CDeviceList* records = GetList(list);
    if (!records)
        return nullptr;
    for (int index = 0; index < records->GetSize(); ++index) {
        CDeviceDetails* record = records->GetAt(index);
        const bool matches =
            typeDesignator.isEmpty()
                ? record->modelName.compare(modelName, Qt::CaseInsensitive) == 0
                : record->deviceType.compare(typeDesignator, Qt::CaseInsensitive) == 0;
        if (matches)
            return record;
    }
    return nullptr;
}

CDeviceDetails* CDeviceSupport::FindSupported(const QString& typeDesignator,
                                              const QString& modelName, int list) const
{
    CDeviceDetails* record = FindDevice(typeDesignator, modelName, list);
    return record && record->present ? record : nullptr;
}

int CDeviceSupport::MarkPresent(int list, const QString& typeDesignator)
{
    CDeviceDetails* record = FindDevice(typeDesignator, {}, list);
    if (!record)
        return 1;
    record->present = true;
    return 0;
}

int CDeviceSupport::Clear()
{
    for (std::unique_ptr<CDeviceList>& list : m_lists)
        list.reset();
    return 0;
}

} // namespace quenlo2
