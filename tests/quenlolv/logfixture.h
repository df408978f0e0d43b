#pragma once

#include "quenlolv/viewer/logdocument.h"

#include "logml/logobjectptrarray.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace quenlolv::test {

/// vObject texts of the records that the logs hold.
QString contactCard(const QString& name, const QString& mobile = u"+44 7700 900123"_qs,
                    const QString& extra = {});

/// An element of a log.
std::unique_ptr<logml::CLogObject> record(std::int16_t type, std::int32_t side,
                                          const QString& title, const QString& entry,
                                          const QString& second = {});
std::unique_ptr<logml::CLogObject> warning(const QString& title, const QString& detail);

/// The viewer's modules, loaded from the suite's tree, and a document over them.
class ViewerTest : public ::testing::Test
{
protected:
    void SetUp() override;

    ViewerContext context() const;
    std::unique_ptr<CLogDocument> document() const;
    /// The log written by the sync family's writer (the wrapped form) into the test's folder.
    QString writeLog(logml::CLogObjectPtrArray& log, const QString& name) const;
    /// Reads the file and adds it to the document.
    void load(CLogDocument& document, const QString& path) const;
    /// The first entry item whose tree text is `text`, or -1.
    static int findEntry(const CLogDocument& document, const QString& text);

    QTemporaryDir m_folder;
    const platform::ResourceModule* m_language = nullptr;
    const platform::ResourceModule* m_theme = nullptr;
};

} // namespace quenlolv::test
