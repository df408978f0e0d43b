#pragma once

// What every message of a session must be, read back by independent tools.

#include "phone/syncml/relay.h"

/// Keeps every message of `exchange` in `folder` as sent and as XML, each named after `session`,
/// its place and its side; checks that wbxml2xml and xmllint read each, that no message is larger
/// than its receiver takes, and that every command is answered by one Status with its MsgRef and
/// CmdRef. Failures are the test's.
void checkMessages(const Exchange& exchange, const QString& folder, const QString& session,
                   qsizetype phoneMaxMessageSize);
