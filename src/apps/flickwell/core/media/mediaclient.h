#pragma once

#include "flickwell/core/base/apibase.h"
#include "tamlin/unitparameters.h"

#include <atomic>

namespace flickwell::Kavrel_API {

struct UnitDeleter
{
    void operator()(tamlin::IMMCU* unit) const { tamlin::IMMCU_Free(unit); }
};

using UnitPointer = std::unique_ptr<tamlin::IMMCU, UnitDeleter>;

/// What the player and the converter share: one unit of the media engine, and its callbacks.
/// Without a unit every call fails.
class MediaClient : public API_Base, private tamlin::IMMCUCallback
{
    Q_OBJECT

protected:
    explicit MediaClient(bool conversion);

    /// A subclass calls this in its destructor. Once it has begun, no callback reaches the
    /// subclass, whose listeners may be half destroyed; one already under way is waited for, as
    /// closing the unit waits for the callbacks on their way.
    void releaseUnit();
    bool hasUnit() const { return m_mmcu != nullptr; }

    // Each engine call starts a new list of warnings.
    bool openSource(const QString& file);
    bool control(int (tamlin::IMMCU::*call)());
    bool setElement(const char16_t* key, tamlin::ParameterElement element);
    template<typename Value>
    bool set(const char16_t* key, const Value& value)
    {
        return setElement(key, tamlin::ParameterElement(value));
    }
    std::optional<std::int32_t> integer(const char16_t* key) const;
    std::optional<double> number(const char16_t* key) const;

    // These run on the engine's callback thread.
    /// `description` is the engine's own account of the error; it may be empty.
    virtual void onEngineError(std::int32_t code, const QString& description) = 0;
    virtual void onEngineStatus(tamlin::IMMCU::Status status) = 0;

private:
    void callback(tamlin::IMMCU* unit, int type, const char16_t* key) override;
    void onEngineWarning(std::int32_t code);

    const bool m_conversion;
    UnitPointer m_mmcu;
    std::atomic<bool> m_released = false;
};

} // namespace flickwell::Kavrel_API
