// The capability report of one model: what the log shows before and after the configuration
// server's values were applied. Nothing reads it back.

#include "quenlo2/devices/devicedetails.h"

#include "syncmodel/setup/dumpformat.h"

namespace quenlo2 {
namespace {

const QString kEnd = u"\r\n"_qs;

QString oneOrZero(bool isSet)
{
    return isSet ? u"1"_qs : u"0"_qs;
}

QString yesOrNo(bool isSet)
{
    return isSet ? u"Yes"_qs : u"No"_qs;
}

struct BitLine
{
    const char16_t* label;
    std::uint32_t bit;
};

struct NumberedBit
{
    int number;
    std::uint32_t bit;
};

constexpr BitLine kDataTypeLines[] = {
    {u"Harvane_AptSupported   : ", kAppointments},  {u"Harvane_EveSupported   : ", kEvents},
    {u"Harvane_AnnSupported   : ", kAnniversaries}, {u"Harvane_TodoSupported  : ", kTodos},
    {u"Harvane_ConSupported   : ", kContacts},      {u"Harvane_EmailSupported : ", kEmail},
    {u"Harvane_NoteSupported  : ", kNotes},         {u"Harvane_BkMkSupported  : ", kBookmarks},
};

constexpr BitLine kPCApplicationLines[] = {
    {u"Lotus Organiser 5.x  : ", 0x10},   {u"Lotus Organiser 6.x  : ", 0x20},
    {u"Lotus Notes 5.x      : ", 0x80},   {u"Lotus Notes 6.x      : ", 0x100},
    {u"Lotus Notes 7.x      : ", 0x4000}, {u"Lotus Notes 8.x      : ", 0x10000},
    {u"Windows Address Book : ", 0x800},  {u"Microsoft Outlook    : ", 0x1000},
    {u"Windows Vista        : ", 0x8000}, {u"Windows 7            : ", 0x400},
};

constexpr NumberedBit kDataOptionNumbers[] = {
    {1, 0x1},  {2, 0x2},   {3, 0x4},    {4, 0x8},     {5, 0x10},   {6, 0x20},    {7, 0x40},
    {8, 0x80}, {9, 0x100}, {10, 0x200}, {11, 0x1000}, {12, 0x800}, {13, 0x2000},
};

constexpr NumberedBit kFolderNumbers[] = {{1, 0x8}, {2, 0x2}, {3, 0x1}, {4, 0x4}};

struct LimitLine
{
    const char16_t* label;
    Limit limit;
    bool blankAfter;
};

constexpr LimitLine kLimitLines[] = {
    {u"Harvane_CalTextSize     : ", Limit::CalTextSize, false},
    {u"Harvane_CalNumberSize   : ", Limit::CalNumberSize, false},
    {u"Harvane_CalLocationSize : ", Limit::CalLocationSize, false},
    {u"Harvane_TodoTextSize    : ", Limit::TodoTextSize, true},
    {u"Harvane_ConNameSize   : ", Limit::ConNameSize, false},
    {u"Harvane_ConTextSize   : ", Limit::ConTextSize, false},
    {u"Harvane_ConNumberSize : ", Limit::ConNumberSize, false},
    {u"Harvane_MaxNames      : ", Limit::MaxNames, false},
    {u"Harvane_MaxOrgs       : ", Limit::MaxOrgs, false},
    {u"Harvane_MaxTexts      : ", Limit::MaxTexts, false},
    {u"Harvane_MaxNumbers    : ", Limit::MaxNumbers, true},
    {u"Harvane_NoteTextSize : ", Limit::NoteTextSize, false},
};

/// "1,3,4" of the numbers whose bits are set, in the table's order.
template<std::size_t N>
QString numberList(std::uint32_t value, const NumberedBit (&numbers)[N])
{
    QStringList set;
    for (const NumberedBit& entry : numbers) {
        if (value & entry.bit)
            set.append(QString::number(entry.number));
    }
    return set.join(u',');
}

void appendCommonPart(const CDeviceDetails& record, QString& out)
{
    out += u"Device Type : "_qs + record.deviceType + kEnd;
    out += u"Model Name  : "_qs + record.modelName + kEnd + kEnd;
    out += u"Supported Data Types : ("_qs + syncmodel::DataTypesText(record.supportedDataTypes)
           + u")"_qs + kEnd;
    for (const BitLine& line : kDataTypeLines)
        out +=
            QString::fromUtf16(line.label) + oneOrZero(record.supportedDataTypes & line.bit) + kEnd;
    out += kEnd;
    out += u"'Extended' Data Types : ("_qs
           + syncmodel::ExtendedDataTypesText(record.extendedDataTypes) + u")"_qs + kEnd;
    out += u"Harvane_FilesSupported : "_qs + oneOrZero(record.extendedDataTypes & kFilesAndFolders)
           + kEnd + kEnd;
    out += u"Supported PC PIMs :"_qs + kEnd;
    for (const BitLine& line : kPCApplicationLines)
        out += QString::fromUtf16(line.label) + yesOrNo(record.supportedPCApplications & line.bit)
               + kEnd;
    out += kEnd;
    out += u"Harvane_MinStartTime : "_qs + record.minimumStartTime + kEnd + kEnd;
    out += u"Bookmarks synchronisation :"_qs + kEnd + kEnd;
    out +=
        u"Harvane_BookmarkMaxNestLevel : "_qs + QString::number(record.bookmarkNestingLevel) + kEnd;
    out += u"Harvane_RSSFeedsSupported : "_qs
           + oneOrZero(record.customClientOptions & kOptionRssFeeds) + kEnd;
}

void appendProprietaryPart(const CDeviceDetails& record, QString& out)
{
    const auto options = std::uint32_t(std::int32_t(record.dataOptions));
    out += kEnd + u"Proprietary synchronisation :"_qs + kEnd + kEnd;
    const QString hex = QString::number(options, 16).rightJustified(8, u'0').toUpper();
    out += u"DataOptions     : 0x"_qs + hex + u" ("_qs
           + syncmodel::DataOptionsText(std::uint16_t(record.dataOptions)) + u")"_qs + kEnd;
    out += u"Harvane_DataOptions : "_qs
           + numberList(std::uint16_t(record.dataOptions), kDataOptionNumbers) + kEnd + kEnd;
    for (const LimitLine& line : kLimitLines) {
        out += QString::fromUtf16(line.label) + QString::number(record.limit(line.limit)) + kEnd;
        if (line.blankAfter)
            out += kEnd;
    }
}

QString todoPriorityLine(std::uint32_t options)
{
    struct Mode
    {
        std::uint32_t bit;
        const char16_t* number;
        const char16_t* description;
    };
    static constexpr Mode kModes[] = {
        {kOptionTodoPriority3, u"3", u"Standard (1-9)"},
        {kOptionTodoPriority2, u"2", u"High (1), Medium (2-4), Low (5-9)"},
        {kOptionTodoPriority1, u"1", u"High (1-2), Medium (3-5), Low (6-9)"},
    };
    const char16_t* number = u"0";
    const char16_t* description = u"High (1), Medium (2), Low (3-9)";
    for (const Mode& mode : kModes) {
        if (options & mode.bit) {
            number = mode.number;
            description = mode.description;
            break;
        }
    }
    return u"Harvane_TodoPriorityMode   : %1 (%2)"_qs.arg(QString::fromUtf16(number),
                                                          QString::fromUtf16(description));
}

void appendOmaDsPart(const CDeviceDetails& record, QString& out)
{
    const std::uint32_t options = record.customClientOptions;
    out += kEnd + u"OMA DS synchronisation :"_qs + kEnd + kEnd;
    out += u"Harvane_UseAnnualEvents        : "_qs + oneOrZero(record.runFlags & kRunAnnualEvents)
           + kEnd;
    out += u"Harvane_AnnSupportedMode       : "_qs
           + oneOrZero(record.runFlags & kRunAnniversaryMode) + kEnd;
    out += u"Harvane_MemosEndOnFollowingDay : "_qs + oneOrZero(options & kOptionMemosEndNextDay)
           + kEnd;
    out += u"Harvane_DisableMemoRepeats     : "_qs + oneOrZero(options & kOptionNoMemoRepeats)
           + kEnd + kEnd;
    out += u"Harvane_DisableTodoRepeats : "_qs + oneOrZero(options & kOptionNoTodoRepeats) + kEnd;
    out += todoPriorityLine(options) + kEnd + kEnd;
    out += u"Harvane_UseTelVoice  : "_qs + oneOrZero(options & kOptionTelVoice) + kEnd;
    out += u"Harvane_UseCellVoice : "_qs + oneOrZero(options & kOptionCellVoice) + kEnd + kEnd;
    out += u"Harvane_MaxEmailSize  : %1 (KB)"_qs.arg(record.maxEmailSize) + kEnd;
    out += u"Harvane_DefEmailSize  : %1 (KB)"_qs.arg(record.defaultEmailSize) + kEnd;
    out += u"Supported Folders : "_qs + syncmodel::FolderMaskText(record.folderMask) + kEnd;
    out += u"Harvane_FolderMask    : "_qs + numberList(record.folderMask, kFolderNumbers) + kEnd;
    out += u"Harvane_EmailContentTypeSelected : "_qs + oneOrZero(options & kOptionEmailContentType)
           + kEnd + kEnd;
    out += u"'Add' commands allowed as 'Replace' commands for the following datatypes : ("_qs
           + syncmodel::DataTypesText(record.addAsReplaceMask) + u")"_qs + kEnd;
    out += u"OMA DS support is non-delta for the following datatypes : ("_qs
           + syncmodel::DataTypesText(record.nonDeltaMask) + u")"_qs + kEnd;
    if (options & kOptionGeneration72)
        out += u"Ignoring Kestrune Anniversary Entry type!"_qs + kEnd;
}

} // namespace

int CDeviceDetails::FormatReport(QString& output) const
{
    output.clear();
    appendCommonPart(*this, output);
    if (deviceList == 0)
        appendProprietaryPart(*this, output);
    else if (deviceList == 1)
        appendOmaDsPart(*this, output);
    return 0;
}

} // namespace quenlo2
