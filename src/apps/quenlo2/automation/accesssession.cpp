/*
 * Holds one process-wide flag by which automation objects learn whether a client already has the
 * program.
 */
#include "quenlo2/automation/accesssession.h"

namespace quenlo2 {

namespace {

bool g_bAccessSessionActive = false;

} // namespace

bool IsAccessSessionActive()
{
    return g_bAccessSessionActive;
}

void BeginAccessSession()
{
    g_bAccessSessionActive = true;
}

void EndAccessSession()
{
    g_bAccessSessionActive = false;
}

} // namespace quenlo2
