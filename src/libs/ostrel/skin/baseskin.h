#pragma once

#include "platform/export.h"

namespace ostrel {

class CZeltGraphics;
class CZeltWindow;

/// What every skin does: load and release its resources, say whether they are all there, and
/// draw a window from its definition.
class CZeltBaseSkin
{
public:
    enum Validity : int { kNotValidated = 0, kValid = 1, kInvalid = 2 };

    virtual void Load() = 0;
    virtual void Unload() = 0;
    virtual bool IsValid() = 0;
    virtual void Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) = 0;
    virtual void Validate() = 0;

protected:
    ~CZeltBaseSkin() = default;

    int m_validity = kNotValidated;
};

/// A skin holding a copy of its definition record.
template<typename Skin, typename SkinDef>
class CZeltBaseSkinImpl : public CZeltBaseSkin
{
public:
    void Load() override {}
    void Unload() override {}
    bool IsValid() override
    {
        if (m_validity == kNotValidated)
            Validate();
        return m_validity == kValid;
    }
    void Draw(CZeltWindow*, CZeltGraphics*, int, int) override {}
    /// A skin that does not say what makes it valid never is.
    void Validate() override { m_validity = kInvalid; }
    virtual ~CZeltBaseSkinImpl() = default;
    virtual void SetSkinDef(SkinDef definition) { m_SkinDef = definition; }

    operator SkinDef() const { return m_SkinDef; }
    const SkinDef& skinDef() const { return m_SkinDef; }
    int validity() const { return m_validity; }

protected:
    SkinDef m_SkinDef{};
};

} // namespace ostrel
