#pragma once

#include "ostrel/imaging/bitmaputil.h"

#include "platform/export.h"

#include <memory>

namespace ostrel {

class CZeltWindowBackgroundSkin;

/// The recipient picker's skins, made once for the life of the recipient field that opens it:
/// the window frame's.
class KAVREL_EXPORT CSeSkinManager
{
public:
    /// No skin yet.
    CSeSkinManager();
    ~CSeSkinManager();
    CSeSkinManager(const CSeSkinManager&) = delete;
    CSeSkinManager& operator=(const CSeSkinManager&) = delete;

    /// Makes the frame skin from its default definition with `library` as the skin library for
    /// that time, and loads its pictures. 1.
    int Initialize(ModuleHandle library);
    /// Null before Initialize.
    CZeltWindowBackgroundSkin* FrameSkin() const { return m_frameSkin.get(); }

private:
    std::unique_ptr<CZeltWindowBackgroundSkin> m_frameSkin;
};

} // namespace ostrel
