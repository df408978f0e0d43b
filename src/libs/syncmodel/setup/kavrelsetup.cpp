#include "syncmodel/setup/kavrelsetup.h"

#include "syncmodel/setup/dumpformat.h"

#include "platform/utf16.h"

#include <cstring>

namespace syncmodel {

namespace {

constexpr std::size_t kLimitsOffset = offsetof(KavrelSetupBlock, dataOptions);
constexpr std::size_t kLimitsHeadBytes = 24;
constexpr std::size_t kNoteLimitOffset = 24;

} // namespace

CKavrelSetup::CKavrelSetup(CBaseSetup* parent)
    : CBlockSetup(u"KAVRELSETUP"_qs, parent)
{}

HRESULT CKavrelSetup::SetPhoneLimits(const void* limits)
{
    if (!limits)
        return E_POINTER;
    auto* block = reinterpret_cast<std::uint8_t*>(&editableBlock());
    const auto* record = static_cast<const std::uint8_t*>(limits);
    std::memcpy(block + kLimitsOffset, record, kLimitsHeadBytes);
    std::memcpy(block + offsetof(KavrelSetupBlock, noteTextSize), record + kNoteLimitOffset, 4);
    SetModified();
    return S_OK;
}

void CKavrelSetup::ModifyDataOptions(std::uint16_t set, std::uint16_t clear)
{
    const auto options = std::uint16_t((block().dataOptions | set) & ~clear);
    if (options == block().dataOptions)
        return;
    editableBlock().dataOptions = options;
    SetModified();
}

QString CKavrelSetup::GetPhoneIMEI() const
{
    return platform::fromUtf16Field(block().phoneIMEI);
}

bool CKavrelSetup::SetPhoneIMEI(const QString& imei)
{
    bool changed = false;
    if (!StoreFieldText(editableBlock().phoneIMEI, 64, imei, changed))
        return false;
    if (changed)
        SetModified();
    return true;
}

void CKavrelSetup::SetNumConItems(std::uint16_t count)
{
    if (GetNumConItems() == count)
        return;
    editableBlock().numConItems = std::int16_t(count);
    SetModified();
}

std::uint32_t CKavrelSetup::GetConItem(int index, int column) const
{
    const bool inMap = index >= 0 && index < kMostConItems && (column == 0 || column == 1);
    return inMap ? block().conItems[index][column] : 0;
}

void CKavrelSetup::SetConItem(int index, int column, std::uint32_t value)
{
    const bool inMap = index >= 0 && index < kMostConItems && (column == 0 || column == 1);
    if (!inMap || block().conItems[index][column] == value)
        return;
    editableBlock().conItems[index][column] = value;
    SetModified();
}

void CKavrelSetup::ClearConItems()
{
    static const KavrelSetupBlock kEmpty{};
    if (std::memcmp(block().conItems, kEmpty.conItems, sizeof(kEmpty.conItems)) == 0)
        return;
    std::memset(editableBlock().conItems, 0, sizeof(kEmpty.conItems));
    SetModified();
}

void CKavrelSetup::setSize(std::int16_t KavrelSetupBlock::*field, std::int16_t value)
{
    if (block().*field == value)
        return;
    editableBlock().*field = value;
    SetModified();
}

int CKavrelSetup::Dump(QString* text, bool)
{
    if (!text)
        return 1;
    const KavrelSetupBlock& b = block();
    QString d = u"\n'Kavrel' Section\n"_qs;
    d += DumpLineText(u"PhoneIMEI"_qs, GetPhoneIMEI());
    d += DumpLineLong(u"NumConItems"_qs, b.numConItems);
    d += DumpLineHex4(u"DataOptions"_qs, std::uint32_t(std::int32_t(std::int16_t(b.dataOptions))),
                      DataOptionsText(b.dataOptions));
    const std::pair<const char*, std::int16_t> limits[] = {
        {"MaxNames", b.maxNames},           {"MaxOrgs", b.maxOrgs},
        {"MaxTexts", b.maxTexts},           {"MaxNumbers", b.maxNumbers},
        {"CalTextSize", b.calTextSize},     {"TodoTextSize", b.todoTextSize},
        {"ConNameSize", b.conNameSize},     {"ConTextSize", b.conTextSize},
        {"ConNumberSize", b.conNumberSize}, {"CalNumberSize", b.calNumberSize},
        {"NoteTextSize", b.noteTextSize}};
    for (const auto& [label, value] : limits)
        d += DumpLineLong(QString::fromLatin1(label), value);
    d += u"End 'Kavrel' Section\n"_qs;
    *text += d;
    return 0;
}

} // namespace syncmodel
