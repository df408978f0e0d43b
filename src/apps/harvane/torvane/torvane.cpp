// Torvane has no code: the launcher reads its strings from the library's resource section.
