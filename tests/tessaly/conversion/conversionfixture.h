#pragma once

#include "corbane/async/asyncmanager.h"
#include "tessaly/conversion/conversiondata.h"
#include "tessaly/conversion/conversionutils.h"

#include <QBuffer>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class AMEE_ConversionOperation;

namespace conversiontest {

/// What one conversion produced.
struct Outcome
{
    bool finished = false;
    bool result = false;
    QList<int> errors;
    QStringList removedFiles;
    QByteArray bytes;
};

/// Runs conversion operations on a manager of its own, as the editor's content view does.
class ConversionTest : public testing::Test
{
protected:
    /// Describes the file as the editor would before it asks the user.
    template<typename Record>
    std::unique_ptr<Record> describe(int kind, const QString& path, int slideDuration = -1,
                                     int expectedCode = 0)
    {
        std::unique_ptr<Record> record(
            static_cast<Record*>(CMEE_ConversionUtils::CreateConversionData(kind, slideDuration)));
        EXPECT_EQ(CMEE_ConversionUtils::FillOriginalInfo(record.get(), path, nullptr),
                  expectedCode);
        return record;
    }

    /// Runs the record's operation to its end; `onProgress` sees each progress that it reports.
    Outcome convert(const QString& path, AMEE_ConversionData& record,
                    const std::function<void(AMEE_ConversionOperation&, int)>& onProgress = {});
    /// The path of the output, saved under the record's target name.
    QString save(const Outcome& outcome, const AMEE_ConversionData& record);

    CAsyncManager manager;
};

} // namespace conversiontest
