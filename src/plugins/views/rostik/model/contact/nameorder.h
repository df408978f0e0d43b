#pragma once

/// Whether names show with the first name first; true until changed. Read from any thread, changed
/// on the GUI thread only.
bool firstNameFirst();
void setFirstNameFirst(bool firstFirst);
