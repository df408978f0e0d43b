#pragma once

// Where a delete, an import or an export stands between two of its steps. Each step is one
// contact or one record, taken from the event loop, which serves the progress's Cancel and
// keeps the window painted between them.

#include "phone/api/content.h"
#include "rostik/model/contact/contactitem.h"
#include "rostik/plugin/contacttextfile.h"

#include <QByteArrayList>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

/// The selected contacts on their way out of the phone's open operation.
struct ContactDeleteRun
{
    std::vector<std::unique_ptr<CContactItem>> contacts;
    std::size_t next = 0;
    phone::CAOperationHandle operation = nullptr;
    int failed = 0;
    int lastStep = 0;
    bool groupAffected = false;
};

/// The files of an import, read into the phone's open operation one record at a time.
struct ContactImportRun
{
    /// What the file being read gives, one a step.
    enum class Reading { NoFile, Cards, CsvRows, TextRecords };

    QStringList paths;
    qsizetype nextPath = 0;
    int imported = 0;

    Reading reading = Reading::NoFile;
    QByteArrayList cards;
    qsizetype nextCard = 0;
    std::unique_ptr<ContactTextFile> file;
    QStringList headers;
    int importedFromFile = 0;
    /// What the last record of the file met; not 0 is told once the file is done.
    std::uint32_t status = 0;
};

/// Contacts written one a step to the file of an export.
struct ContactExportRun
{
    std::vector<std::unique_ptr<CContactItem>> contacts;
    QString path;
    QString suffix;
    std::size_t next = 0;
    int written = 0;
    std::unique_ptr<ContactTextFile> file;
    /// A vCard file's cards, which are stored together at the end.
    QByteArray cards;
};
