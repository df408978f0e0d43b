/*
 * Puts the same input through five kinds of setup record, each with a fresh pair of objects: one
 * reads the input, the other reads what the first one saved. The shared steps work through
 * CBaseSetup.
 */
#include "syncmodel/setup/filefoldersetup.h"
#include "syncmodel/setup/kavrelsetup.h"
#include "syncmodel/setup/outlook2setup.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/setup/syncmlsetuphandler.h"

#include "platform/storage/memorystream.h"

#include <cstdlib>
#include <memory>

using namespace syncmodel;

namespace {

/// Loads the bytes, dumps what was read, saves it and loads the saved form again.
void exercise(CBaseSetup& record, CBaseSetup& again, const QByteArray& bytes)
{
    auto stream = platform::createMemoryStream(bytes);
    const HRESULT result = record.Load(stream.get());
    // E_FAIL is accepted and the run goes on, so a record whose load stopped halfway must still
    // dump and save.
    if (result != S_OK && result != S_FALSE && result != E_FAIL)
        std::abort();
    QString text;
    record.Dump(&text, true);
    record.SetModified();
    auto saved = platform::createMemoryStream();
    // A failed save aborts for the other kinds; the SyncML handler alone may refuse to save.
    if (failed(record.Save(saved.get())) && dynamic_cast<CSyncMLSetupHandler*>(&record) == nullptr)
        std::abort();
    again.Load(saved.get());
}

} // namespace

/// A stored record of every kind: the profile, the SyncML handler and the field records.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // For this record the input starts at offset 16688, behind zeros: 10 input bytes make a buffer
    // of 16698.
    QByteArray handlerBytes(16688, '\0');
    handlerBytes += bytes;
    {
        CSynchSetup record, again;
        exercise(record, again, bytes);
        record.Dump(nullptr, false);
    }
    {
        CSyncMLSetupHandler record, again;
        exercise(record, again, handlerBytes);
    }
    {
        COutlook2Setup record, again;
        exercise(record, again, bytes);
    }
    {
        CFileFolderSetup record, again;
        exercise(record, again, bytes);
    }
    {
        CKavrelSetup record, again;
        exercise(record, again, bytes);
    }
    return 0;
}
