#pragma once

#include "glimmet/viewers/viewer.h"

#include "platform/registry.h"

namespace glimmet {

/// A player found in the registry that is handed a list file of the transfer's files, which it
/// writes anew for every start and deletes when it is destroyed.
class CListedViewer : public CViewer
{
public:
    ~CListedViewer() override;

    /// Registered, and its program file exists.
    bool IsAvailable() override;
    /// Writes the list of the log's listed files; true when it holds at least one.
    bool PrepareFile(const QString& targetFolder, const QString& logFolder) override;

protected:
    struct Registration
    {
        platform::Registry part;
        QString nameKey;
        QString commandKey;
        QString listSuffix;
    };

    CListedViewer(int number, Registration registration, const QString& listFolder);

    /// The text that goes before the entries, and the lines of one entry.
    virtual QString header() const = 0;
    virtual QString entry(const QString& path, const QString& name) const = 0;

private:
    Registration m_registration;
    QString m_listFolder;
};

} // namespace glimmet
