#pragma once

#include "profilestore.h"

namespace mapistore {

struct SeedCounts
{
    int contacts = 0;
    int appointments = 0;
    int tasks = 0;
    int notes = 0;
    int mail = 0;
};

/// Adds numbered items to the default folders: contacts with a name, a number and an e-mail
/// address, appointments of an hour each from 2027-01-04 09:00 UTC on, tasks with a due day,
/// notes, and unread Inbox mail with one recipient.
HRESULT seedProfile(ProfileStore& store, const SeedCounts& counts);

} // namespace mapistore
