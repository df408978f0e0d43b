/*
 * Passes each call to a privately owned CSynch through one guard, which turns a missing object or
 * a thrown std::exception into a result code.
 */
#include "synch2.h"

#include "codes.h"
#include "synch.h"

#include <exception>

namespace synch {

CSynch2::CSynch2()
    : m_synch(new CSynch)
{}

CSynch2::~CSynch2()
{
    // The result is dropped here; after an explicit Term2 by the caller, CSynch::Term runs a
    // second time.
    Term2();
}

template<typename Call>
std::int32_t CSynch2::forward(Call call)
{
    if (!m_synch)
        return kNoSynchronizer;
    try {
        return call(*m_synch.get());
    } catch (const std::exception&) {
        return kFailure;
    }
}

std::int32_t CSynch2::Init2(const QString& path, std::int32_t parentWindow,
                            ISynchApp2* phoneApplication)
{
    return forward(
        [&](CSynch& synch) { return synch.Init2(path, parentWindow, phoneApplication); });
}

std::int32_t CSynch2::Term2()
{
    return forward([](CSynch& synch) { return synch.Term(); });
}

std::int32_t CSynch2::Synchronise2(std::int16_t mode, IProgress3* sink)
{
    return forward([&](CSynch& synch) { return synch.Synchronise2(mode, sink); });
}

} // namespace synch
