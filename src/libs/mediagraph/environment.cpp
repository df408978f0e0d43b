/*
 * Chooses the sound device from the environment; an empty variable counts as unset, and the
 * comparison below is by text, not by pointer.
 */
#include "mediagraph/environment.h"

#include <cstdlib>
#include <filesystem>

namespace mediagraph {
namespace {

constexpr char kDefaultDevice[] = "default";

} // namespace

std::string soundDeviceName()
{
    const char* name = std::getenv("KAVREL_SOUND_DEVICE");
    return name && *name ? name : kDefaultDevice;
}

bool hasSoundDevice()
{
    std::error_code error;
    // Naming "default" explicitly still needs /dev/snd; the error code keeps exists from throwing.
    return soundDeviceName() != kDefaultDevice || std::filesystem::exists("/dev/snd", error);
}

} // namespace mediagraph
