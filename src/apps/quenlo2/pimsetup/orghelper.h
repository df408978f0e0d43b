#pragma once

#include "organizer/orgapi.h"
#include "organizer/orgapilibrary.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QTreeWidget;

namespace quenlo2 {

/// One section of an Organizer file as the programming library lists it.
class COrgSection
{
public:
    explicit COrgSection(const organizer::OrgSectionRecord& record)
        : m_record(record)
    {}

    QString GetDisplayName() const;
    QString GetSectionName() const;
    std::int32_t GetType() const { return m_record.type; }

private:
    organizer::OrgSectionRecord m_record;
};

using COrgSectionPtrArray = std::vector<std::unique_ptr<COrgSection>>;

/// The sections of the user's Organizer file: finds the Organizer program through its App Paths
/// key, loads its programming library, keeps one file open at a time and lists the file's
/// sections. Every lookup answers its "not found" result while the library is not loaded.
class COrgHelper
{
public:
    /// Section types of the data types.
    static constexpr std::int32_t kAppointmentSections = 0x100;
    static constexpr std::int32_t kEventSections = 0x200;
    static constexpr std::int32_t kAnniversarySections = 0x600;
    static constexpr std::int32_t kToDoSections = 0x300;
    static constexpr std::int32_t kContactSections = 0x400;
    static constexpr std::int32_t kNoteSections = 0x510;

    /// `firstVersion` 4 looks for Organizer 5 and then 6, 5 for Organizer 6 only.
    explicit COrgHelper(int firstVersion);
    ~COrgHelper();
    COrgHelper(const COrgHelper&) = delete;
    COrgHelper& operator=(const COrgHelper&) = delete;

    bool IsLoaded() const { return m_bLoaded; }
    bool HasSession() const { return m_session != 0; }
    bool HasOpenFile() const { return m_file != 0; }
    /// 1 when no file was open; 0 after closing it, so that the next lookup opens its file.
    int CloseFile();
    /// Opens the file unless one is open already, which stays in use. A name or password over
    /// 255 bytes in the system code page opens nothing. The modes are the library's: lookups
    /// open with 5 and 6, a browser of the sections with 5 and 2.
    void OpenFile(const QString& file, const QString& password, std::int32_t firstMode = 5,
                  std::int32_t secondMode = 6);
    /// The sections of the open file; the array is left alone without one. 1.
    int EnumerateSections(COrgSectionPtrArray& sections);

    /// 1 when the file has a section of that section name; 0, with the name and a line break
    /// added to `missing`, when it has not (or cannot be read). An empty name is 0.
    int SectionExists(const QString& file, const QString& password, const QString& name,
                      QString& missing, bool clearMissing);
    /// The display name of the first section of that section name; empty when none.
    QString ToDisplayName(const QString& file, const QString& password, const QString& name);
    /// The section name of the first section of that display name; the text itself when none.
    QString ToSectionName(const QString& file, const QString& password, const QString& display);
    /// The display name (`displayName`) or the section name of the first section of the type;
    /// empty when none.
    QString FindFirstSectionOfType(const QString& file, const QString& password, std::int32_t type,
                                   bool displayName);
    /// One top-level item for each section of the type in the open file, with the display name,
    /// and under it the section name when that differs. 0 when no file is open, else 1.
    int FillSectionTree(QTreeWidget& tree, std::int32_t type);

private:
    /// The sections of the file, opened when needed; none without a session.
    std::optional<COrgSectionPtrArray> sectionsOf(const QString& file, const QString& password);

    organizer::OrgHandle m_session = 0;
    organizer::OrgHandle m_file = 0;
    bool m_bLoaded = false;
    std::optional<organizer::COrgApiLibrary> m_library;
};

} // namespace quenlo2
