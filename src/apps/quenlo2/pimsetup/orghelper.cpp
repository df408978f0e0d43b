#include "quenlo2/pimsetup/orghelper.h"

#include "platform/codepage.h"

#include <QByteArray>
#include <QTreeWidget>

#include <array>
#include <cstring>
#include <optional>

namespace quenlo2 {

namespace {

using organizer::OrgFunction;

constexpr std::int32_t kInitFlags = 4;
constexpr std::int32_t kRecordsPerCall = 8;
constexpr std::size_t kTextRoom = 256;

/// The programs whose folder holds the library, from the first version asked for on.
QStringList programsFrom(int firstVersion)
{
    QStringList programs;
    for (int version = firstVersion; version <= 5; ++version) {
        if (version == 5)
            programs << u"org6.exe"_qs;
        else if (version == 4)
            programs << u"org5.exe"_qs;
        else if (version == 2 || version == 3)
            programs << u"org32.exe"_qs;
    }
    return programs;
}

QString textOf(const char (&field)[128])
{
    return platform::fromSystemCodePage(QByteArrayView(field, qsizetype(strnlen(field, 128))));
}

/// The text in the system code page in a zeroed buffer of 256; none when it takes more than
/// 255 bytes, since a shortened file name or password would open another file or fail it.
std::optional<std::array<char, kTextRoom>> ansiBuffer(const QString& text)
{
    const QByteArray bytes = platform::toSystemCodePage(text);
    if (std::size_t(bytes.size()) >= kTextRoom)
        return std::nullopt;
    std::array<char, kTextRoom> buffer{};
    std::memcpy(buffer.data(), bytes.constData(), std::size_t(bytes.size()));
    return buffer;
}

} // namespace

QString COrgSection::GetDisplayName() const
{
    return textOf(m_record.displayName);
}

QString COrgSection::GetSectionName() const
{
    return textOf(m_record.sectionName);
}

COrgHelper::COrgHelper(int firstVersion)
{
    const QStringList programs = programsFrom(firstVersion);
    if (programs.isEmpty())
        return;
    auto loaded = organizer::COrgApiLibrary::load(organizer::organizerFolderOf(programs));
    if (!loaded)
        return;
    m_library.emplace(std::move(*loaded));
    const QString missing = m_library->bind(
        {OrgFunction::GetRegInfo, OrgFunction::Version, OrgFunction::Init, OrgFunction::Term,
         OrgFunction::FileOpen, OrgFunction::FileClose, OrgFunction::EnumerateSections,
         OrgFunction::SectionOpen, OrgFunction::SectionClose, OrgFunction::SectionType,
         OrgFunction::FieldGetFieldCount, OrgFunction::FieldGetFieldType,
         OrgFunction::SectionClass});
    if (!missing.isEmpty())
        return;
    char product[kTextRoom] = {};
    m_library->get<OrgFunction::GetRegInfo>()(organizer::kRegInfoProduct, product,
                                              std::int32_t(sizeof product));
    // An installation of the mail client alone has the library but no Organizer.
    if (std::strcmp(product, "Notes") == 0)
        return;
    std::int32_t error = 0;
    m_session =
        m_library->get<OrgFunction::Init>()(0, nullptr, 0, 0, "", "", "", kInitFlags, &error);
    m_bLoaded = m_session != 0;
}

COrgHelper::~COrgHelper()
{
    if (m_library && m_file)
        m_library->get<OrgFunction::FileClose>()(m_file);
    if (m_library && m_session)
        m_library->get<OrgFunction::Term>()(m_session);
}

int COrgHelper::CloseFile()
{
    if (!m_file)
        return 1;
    m_library->get<OrgFunction::FileClose>()(m_file);
    m_file = 0;
    return 0;
}

void COrgHelper::OpenFile(const QString& file, const QString& password, std::int32_t firstMode,
                          std::int32_t secondMode)
{
    if (!m_bLoaded || !m_session || m_file)
        return;
    const auto name = ansiBuffer(file);
    const auto secret = ansiBuffer(password);
    if (!name || !secret)
        return;
    m_file = m_library->get<OrgFunction::FileOpen>()(m_session, 0, name->data(), secret->data(),
                                                     firstMode, secondMode);
}

int COrgHelper::EnumerateSections(COrgSectionPtrArray& sections)
{
    if (!m_file)
        return 1;
    sections.clear();
    std::int32_t more = 0;
    do {
        organizer::OrgSectionRecord records[kRecordsPerCall] = {};
        std::int32_t count = kRecordsPerCall;
        more = m_library->get<OrgFunction::SectionClass>()(m_file, records, &count);
        for (std::int32_t i = 0; i < count && i < kRecordsPerCall; ++i) {
            if (records[i].type != 0)
                sections.push_back(std::make_unique<COrgSection>(records[i]));
        }
    } while (more == 1);
    return 1;
}

std::optional<COrgSectionPtrArray> COrgHelper::sectionsOf(const QString& file,
                                                          const QString& password)
{
    if (!m_bLoaded || !m_session)
        return std::nullopt;
    OpenFile(file, password);
    COrgSectionPtrArray sections;
    EnumerateSections(sections);
    return sections;
}

int COrgHelper::SectionExists(const QString& file, const QString& password, const QString& name,
                              QString& missing, bool clearMissing)
{
    if (name.isEmpty())
        return 0;
    if (clearMissing)
        missing.clear();
    if (const auto sections = sectionsOf(file, password)) {
        for (const auto& section : *sections) {
            if (section->GetSectionName() == name)
                return 1;
        }
    }
    missing += name + u'\n';
    return 0;
}

QString COrgHelper::ToDisplayName(const QString& file, const QString& password, const QString& name)
{
    if (const auto sections = sectionsOf(file, password)) {
        for (const auto& section : *sections) {
            if (section->GetSectionName() == name)
                return section->GetDisplayName();
        }
    }
    return {};
}

QString COrgHelper::ToSectionName(const QString& file, const QString& password,
                                  const QString& display)
{
    if (const auto sections = sectionsOf(file, password)) {
        for (const auto& section : *sections) {
            if (section->GetDisplayName() == display)
                return section->GetSectionName();
        }
    }
    return display;
}

QString COrgHelper::FindFirstSectionOfType(const QString& file, const QString& password,
                                           std::int32_t type, bool displayName)
{
    if (const auto sections = sectionsOf(file, password)) {
        for (const auto& section : *sections) {
            if (section->GetType() == type)
                return displayName ? section->GetDisplayName() : section->GetSectionName();
        }
    }
    return {};
}

int COrgHelper::FillSectionTree(QTreeWidget& tree, std::int32_t type)
{
    if (!m_file)
        return 0;
    COrgSectionPtrArray sections;
    EnumerateSections(sections);
    for (const auto& section : sections) {
        if (section->GetType() != type)
            continue;
        auto* item = new QTreeWidgetItem(&tree, {section->GetDisplayName()});
        if (section->GetSectionName() != section->GetDisplayName())
            new QTreeWidgetItem(item, {section->GetSectionName()});
    }
    return 1;
}

} // namespace quenlo2
