/*
 * Holds two tables: one of commands, tying each name and its help texts to its options and the
 * function that runs it, and one of the kinds of data that a dump can show. Both are built on the
 * first call and handed out by const reference. The command table draws on the dump table for the
 * help of dump, and on describeModels, describeSettings and describeFaults for other parts of its
 * help.
 */
#include "virtualphone/vphone/callcommands.h"
#include "virtualphone/vphone/command.h"
#include "virtualphone/vphone/items/itemcommands.h"
#include "virtualphone/vphone/items/itemdumps.h"
#include "virtualphone/vphone/phonecommands.h"
#include "virtualphone/vphone/syncmlcommands.h"

namespace virtualphone {
namespace {

// Builds the choices in the help of dump, beginning "contacts|groups|calendar", in table order, so
// that a row added to dumps() shows up there by itself. It runs while the command table is being
// built; dumps() must therefore not call commands(), which would re-enter the initialization of a
// static that is still under way.
QString dumpNames()
{
    QStringList names;
    for (const Dump& dump : dumps())
        names.append(dump.name);
    return names.join(u'|');
}

} // namespace

// The table does not change once it is built and lasts until the program ends, so a caller may
// keep a reference to one of its rows.
const std::vector<Command>& commands()
{
    // The values of a row follow the order of the fields of Command. The synopsis is only text: an
    // option must also stand in the list after the description, without its dashes, since
    // Arguments refuses what is not in the list it is given. Were "nth" missing from the list of
    // fault, --nth 2 would be an unknown option. Each option takes a value, so a bare switch does
    // not fit this scheme. Adjacent literals are joined before + applies, so describeModels()
    // lands after the whole description and not after its last line alone.
    static const std::vector<Command> table = {
        {"create",
         "SERIAL [--name NAME] [--model MODEL] [--memory LETTER=FOLDER]...",
         "Makes an unplugged phone; SERIAL has 15 digits. A memory may be any folder, such as\n"
         "a mounted card, whose files are then the phone's. The first model is the default:\n"
             + describeModels(),
         {"name", "model", "memory"},
         runCreate},
        {"remove",
         "SERIAL",
         "Deletes a phone and all on it, but no folder given with --memory.",
         {},
         runRemove},
        {"plug", "SERIAL", "Connects a phone to the computer.", {}, runPlug},
        {"unplug", "SERIAL", "Disconnects it.", {}, runUnplug},
        {"select", "SERIAL", "Makes it the phone that the programs work with.", {}, runSelect},
        {"list", "", "Shows all phones.", {}, runList},
        {"demo",
         "",
         "Makes, plugs in and selects a phone full of invented contacts, messages, "
         "calendar\nentries, pictures and videos. Once it exists, it is only plugged in and "
         "selected.",
         {},
         runDemo},
        {"import",
         "SERIAL FILE...",
         "Adds what is in .vcf, .vcs, .ics, .vnt, .vmg and .mms files: all of it, or nothing. A\n"
         ".vcs or .ics file holds vCalendar 1.0 or iCalendar 2.0; a journal entry of iCalendar\n"
         "becomes a note.",
         {},
         runImport},
        {"edit",
         "SERIAL UID FILE",
         "Changes an item as the phone's user would: the item of that uid (see dump) becomes\n"
         "the one item of a .vcf, .vcs, .ics, .vnt or .vmg file, of the same kind. The next sync\n"
         "sends the change.",
         {},
         runEdit},
        {"delete",
         "SERIAL UID",
         "Deletes an item as the phone's user would: the item of that uid (see dump), a\n"
         "bookmark folder with all it holds. The next sync sends the deletion.",
         {},
         runDelete},
        {"deliver",
         "SERIAL --from NUMBER --text TEXT",
         "Lets a text message arrive.",
         {"from", "text"},
         runDeliver},
        {"seed",
         "SERIAL [--contacts N] [--messages N] [--events N] [--notes N] [--bookmarks N]\n"
         "       [--mails N]",
         "Adds invented items: the same ones every time, dated around today.",
         {"contacts", "messages", "events", "notes", "bookmarks", "mails"},
         runSeed},
        {"sync",
         "SERIAL [--server URL [--mode MODE] [--store contacts|calendar|notes|tasks]...]",
         "Starts a sync with the PC from the phone, as its user would; the PC must take it.\n"
         "A phone that cannot read its items says so and starts none.\n"
         "With --server, syncs over the air with that SyncML server instead, and prints\n"
         "what became of each store. MODE is two-way (the default), slow,\n"
         "one-way-from-phone, refresh-from-phone, one-way-from-server or\n"
         "refresh-from-server; without --store, every store of the phone takes part.\n"
         "With the setting slow-after-cut on, a two-way sync after a session that the\n"
         "phone did not see end is a slow one; with pair-after-cut on, that sync holds\n"
         "back the new items that the cut session sent, and takes the copies that the\n"
         "server sends back as new for them.",
         {"server", "mode", "store"},
         runSync},
        {"dock",
         "SERIAL",
         "Presses the phone into its desk stand, which asks the PC for a sync.",
         {},
         runDock},
        {"ring",
         "SERIAL --from NUMBER [--name NAME]",
         "Lets a call arrive.",
         {"from", "name"},
         runRing},
        {"hangup", "SERIAL", "Ends the call: missed when nobody answered it.", {}, runHangup},
        {"dump", "SERIAL " + dumpNames(), "Prints them as a JSON array.", {}, runDump},
        {"export",
         "SERIAL Contacts|Calendar|Notes|Bookmarks",
         "Prints the items of a store as the phone sends them in a sync; its notes, where it\n"
         "sends them as plain text, as vNotes.",
         {},
         runExport},
        {"set", "SERIAL SETTING...", "Changes a phone:\n" + describeSettings(), {}, runSet},
        {"fault",
         "SERIAL FAULT...",
         "Makes a phone misbehave:\n" + describeFaults(),
         {"function", "nth"},
         runFault},
    };
    return table;
}

const std::vector<Dump>& dumps()
{
    // Each reader gets the phone as const and returns a JSON array, so a new kind of dump needs a
    // function of that form and one row here. The rows run from left to right, then down;
    // dumpNames lists them in that order.
    static const std::vector<Dump> table = {
        {"contacts", dumpContacts},         {"groups", dumpGroups},   {"calendar", dumpCalendar},
        {"messages", dumpMessages},         {"folders", dumpFolders}, {"calls", dumpCalls},
        {"memories", dumpMemories},         {"handles", dumpHandles}, {"notes", dumpNotes},
        {"bookmarks", dumpBookmarks},       {"email", dumpEmail},     {"syncml", dumpSyncML},
        {"applications", dumpApplications},
    };
    return table;
}

} // namespace virtualphone
