#pragma once

#include "quenlo2/transport/connectionhandler.h"

namespace quenlo2 {

/// A transport without a phone or the layer, for trying the windows of a run: started, it is
/// connected at once to one of two made-up phones. It sends and receives nothing.
class CSpoofConnectionHandler : public CConnectionHandler
{
public:
    /// 1 describes a made-up SyncML phone, 2 a made-up phone of the maker's own synchronisation;
    /// any other number describes none.
    explicit CSpoofConnectionHandler(std::int16_t fakeDevice);
    ~CSpoofConnectionHandler() override;

    HRESULT Start(int selectNow) override;
    HRESULT FillDeviceObject(CConnectedDeviceObject* object) override;

private:
    std::int16_t m_fakeDevice;
};

} // namespace quenlo2
