#pragma once

#include "synchapp.h"

#include "syncapi/synch2.h"

#include "platform/component.h"

namespace synch {

class CSynch;

/// The synchronizer as the sync control server's worker threads create it: a private `CSynch`
/// with the phone side and the progress sink handed in.
class CSynch2 : public platform::Component<ISynch2>
{
public:
    CSynch2();

    std::int32_t Init2(const QString& path, std::int32_t parentWindow,
                       ISynchApp2* phoneApplication) override;
    std::int32_t Term2() override;
    std::int32_t Synchronise2(std::int16_t mode, IProgress3* sink) override;

protected:
    ~CSynch2() override;

private:
    template<typename Call>
    std::int32_t forward(Call call);

    CountedObject m_counted;
    platform::ComponentPtr<CSynch> m_synch;
};

} // namespace synch
