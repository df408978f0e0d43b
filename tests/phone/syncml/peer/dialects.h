#pragma once

// The versions and encodings in which the phone speaks SyncML with a server.

struct Dialect
{
    const char* name;
    const char* version;  ///< As `vphone set SERIAL syncml version` takes it.
    const char* encoding; ///< As `vphone set SERIAL syncml encoding` takes it.
};

inline constexpr Dialect kDialects[] = {
    {"Xml12", "1.2", "xml"},
    {"Wbxml12", "1.2", "wbxml"},
    {"Xml11", "1.1", "xml"},
    {"Wbxml11", "1.1", "wbxml"},
};
