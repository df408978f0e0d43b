#pragma once

// A device information document read through the SyncML codec, as the server reads the Data of
// the phone's Put or Results.

#include "syncml/parser/smlparser.h"

#include "syncmodel/devinf/smldeviceobject.h"
#include "syncmodel/xml/streamhandler.h"

#include <QByteArray>

#include <memory>

namespace synccontroltest {

struct DevInfDocument
{
    std::unique_ptr<syncmodel::CStreamHandler> stream;
    std::unique_ptr<syncml::CSMLParser> parser;
    syncmodel::CSMLDeviceObject device;
    syncmodel::HRESULT result = syncmodel::E_FAIL;
};

std::unique_ptr<DevInfDocument> readDevInf(const QByteArray& bytes, bool wbxml);
/// A file of the tests' data folder.
QByteArray dataFile(const char* name);

} // namespace synccontroltest
