/*
 * Runs one conversion into a memory buffer and gathers its signals into an Outcome. Signals are
 * connected before the operation is handed to the manager, so none is missed, and the call then
 * waits for Finished.
 */
#include "conversionfixture.h"

#include "support/files.h"
#include "support/wait.h"
#include "tessaly/conversion/conversionoperation.h"

namespace conversiontest {

Outcome
ConversionTest::convert(const QString& path, AMEE_ConversionData& record,
                        const std::function<void(AMEE_ConversionOperation&, int)>& onProgress)
{
    Outcome outcome;
    QBuffer destination;
    AMEE_ConversionOperation* operation = CMEE_ConversionUtils::CreateConversionOperation(
        nullptr, &manager, path, &destination, &record);
    EXPECT_NE(operation, nullptr);
    // The expectation above only records the failure, so this return keeps the code below from
    // using a null pointer.
    if (!operation)
        return outcome;
    QObject::connect(operation, &AMEE_ConversionOperation::Finished, [&](bool result) {
        outcome.finished = true;
        outcome.result = result;
    });
    QObject::connect(operation, &AMEE_ConversionOperation::Error,
                     [&](int code) { outcome.errors.append(code); });
    QObject::connect(operation, &AMEE_ConversionOperation::RemoveFile,
                     [&](const QString& file) { outcome.removedFiles.append(file); });
    if (onProgress) {
        QObject::connect(operation, &AMEE_ConversionOperation::Progress,
                         [&, operation](int percent) { onProgress(*operation, percent); });
    }
    manager.addOperation(operation);
    manager.scheduleThreads();
    // When the wait runs out, the test fails but the outcome is still returned, with finished left
    // false.
    EXPECT_TRUE(support::waitUntil([&] { return outcome.finished; }));
    outcome.bytes = destination.data();
    return outcome;
}

QString ConversionTest::save(const Outcome& outcome, const AMEE_ConversionData& record)
{
    // The target name is read from the record, so it has to be set by the time of this call.
    return support::writeFile(record.targetName, outcome.bytes);
}

} // namespace conversiontest
