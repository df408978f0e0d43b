#pragma once

// Filling and freeing the records that describe files and folders.

#include "phone/api/files.h"
#include "virtualphone/files/phonefiles.h"

namespace virtualphone {

phone::PhoneFolderRecord makeFolderRecord(const Node& folder);
void freeFolderRecord(phone::PhoneFolderRecord& record);

phone::PhoneFileRecord makeFileRecord(const Node& file);

phone::PhoneFolderContentRecord makeFolderContent(const Node& folder, std::vector<Node> children);
void freeFolderContent(phone::PhoneFolderContentRecord& content);

/// With a small copy of the picture, if the file is one.
phone::PhoneFileMetadata* makeMetadata(const Node& file);
void freeMetadata(phone::PhoneFileMetadata* metadata);

} // namespace virtualphone
