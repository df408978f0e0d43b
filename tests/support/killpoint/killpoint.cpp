// Preloaded into a program that a test kills, this library counts the changes that the program
// makes to the files of a few places, and can kill the program in the middle of one of them: the
// Nth write into a store's file ends after half of its bytes, the Nth rename, link, removal or cut
// of a file just before it happens. A file written unnamed appears with its link, so that the link
// is a change of its own. The test names the places and the moment in the environment:
//
//     KAVREL_KILL_PLACES   one place a line, "GROUP PATH": a change to a file whose path begins
//                          with PATH counts for GROUP, a small number
//     KAVREL_KILL_AT       "GROUP N": the Nth change of GROUP, counted from 1, kills the program;
//                          "* N": the Nth change of any group
//     KAVREL_KILL_COUNTS   a file into which, as the program exits, "GROUP COUNT" lines go
//     KAVREL_KILL_ORDER    a file into which, as the program exits, the group of each change
//                          goes, one digit a change in the order of the changes
//     KAVREL_KILL_FILES    a file into which, as the program exits, the path of the file of each
//                          change goes, one a line in the order of the changes; a file written
//                          unnamed is named as the system names it until it is linked
//
// The variables, and this library's own entry of LD_PRELOAD, are taken out of the program's
// environment as it starts, so that the programs that it starts in turn count nothing; the other
// libraries that LD_PRELOAD names, such as a faked clock's, stay for them.

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

constexpr int kGroups = 8;
/// The most changes whose order is kept; those after it are counted alone.
constexpr long kMostOrdered = 1L << 20;
/// The group of KAVREL_KILL_AT that stands for every group.
constexpr int kAnyGroup = kGroups;

struct Place
{
    int group;
    std::string path;
};

/// The file that a change is made to, and the group of the place that it lies in; -1 for none.
struct Target
{
    int group = -1;
    std::string path;
};

std::vector<Place>* places = nullptr;
std::array<std::atomic<long>, kGroups> counts{};
std::atomic<long> allChanges{0};
/// The group of each change as a digit, where the order is asked for.
char* order = nullptr;
int killGroup = -1;
long killAt = 0;
std::string* countsFile = nullptr;
std::string* orderFile = nullptr;
std::string* filesFile = nullptr;
/// The file of each change with its place in the order, where the files are asked for. Changes of
/// several threads may come in another order than the one in which they were counted.
std::vector<std::pair<long, std::string>>* changedFiles = nullptr;
std::mutex changedFilesMutex;

template<typename Function>
Function real(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void readPlaces(const char* text)
{
    places = new std::vector<Place>;
    while (text && *text) {
        const char* end = std::strchr(text, '\n');
        const std::string line(text, end ? std::size_t(end - text) : std::strlen(text));
        const std::size_t blank = line.find(' ');
        if (blank != std::string::npos) {
            const int group = std::atoi(line.substr(0, blank).c_str());
            if (group >= 0 && group < kGroups)
                places->push_back({group, line.substr(blank + 1)});
        }
        text = end ? end + 1 : nullptr;
    }
}

void writeCounts()
{
    if (!countsFile)
        return;
    std::FILE* file = std::fopen(countsFile->c_str(), "w");
    if (!file)
        return;
    for (int group = 0; group < kGroups; ++group)
        std::fprintf(file, "%d %ld\n", group, counts[std::size_t(group)].load());
    std::fclose(file);
}

void writeOrder()
{
    std::FILE* file = std::fopen(orderFile->c_str(), "w");
    if (!file)
        return;
    std::fwrite(order, 1, std::size_t(std::min(allChanges.load(), kMostOrdered)), file);
    std::fclose(file);
}

void writeFiles()
{
    std::FILE* file = std::fopen(filesFile->c_str(), "w");
    if (!file)
        return;
    const std::lock_guard lock(changedFilesMutex);
    std::ranges::sort(*changedFiles);
    for (const auto& [overall, path] : *changedFiles)
        std::fprintf(file, "%s\n", path.c_str());
    std::fclose(file);
}

void readTheMoment(const char* at)
{
    if (!at)
        return;
    if (at[0] == '*') {
        killGroup = kAnyGroup;
        std::sscanf(at + 1, "%ld", &killAt);
    } else {
        std::sscanf(at, "%d %ld", &killGroup, &killAt);
    }
}

/// Whether an entry of LD_PRELOAD names this library.
bool isThisLibrary(const std::string& entry)
{
    static constexpr std::string_view kName = "libkillpoint.so";
    const std::string_view name = std::string_view(entry).substr(entry.rfind('/') + 1);
    return name == kName;
}

/// Leaves in LD_PRELOAD the libraries that it names beside this one, or takes it out when it
/// names no other. Its entries are parted by colons or blanks, as the loader reads them.
void dropThisLibraryFromThePreload()
{
    const char* preload = std::getenv("LD_PRELOAD");
    if (!preload)
        return;
    std::string kept;
    std::string entry;
    for (const char* c = preload;; ++c) {
        if (*c && *c != ':' && *c != ' ') {
            entry += *c;
            continue;
        }
        if (!entry.empty() && !isThisLibrary(entry))
            kept += (kept.empty() ? "" : ":") + entry;
        entry.clear();
        if (!*c)
            break;
    }
    if (kept.empty())
        unsetenv("LD_PRELOAD");
    else
        setenv("LD_PRELOAD", kept.c_str(), 1);
}

__attribute__((constructor)) void takeTheSettings()
{
    readPlaces(std::getenv("KAVREL_KILL_PLACES"));
    readTheMoment(std::getenv("KAVREL_KILL_AT"));
    if (const char* file = std::getenv("KAVREL_KILL_COUNTS")) {
        countsFile = new std::string(file);
        std::atexit(writeCounts);
    }
    if (const char* file = std::getenv("KAVREL_KILL_ORDER")) {
        orderFile = new std::string(file);
        order = new char[kMostOrdered];
        std::atexit(writeOrder);
    }
    if (const char* file = std::getenv("KAVREL_KILL_FILES")) {
        filesFile = new std::string(file);
        changedFiles = new std::vector<std::pair<long, std::string>>;
        std::atexit(writeFiles);
    }
    for (const char* name : {"KAVREL_KILL_PLACES", "KAVREL_KILL_AT", "KAVREL_KILL_COUNTS",
                             "KAVREL_KILL_ORDER", "KAVREL_KILL_FILES"})
        unsetenv(name);
    dropThisLibraryFromThePreload();
}

/// The group of the places that the path lies in; -1 for none.
int groupOf(const char* path)
{
    if (!places || !path)
        return -1;
    for (const Place& place : *places) {
        if (std::strncmp(path, place.path.c_str(), place.path.size()) == 0)
            return place.group;
    }
    return -1;
}

Target targetOf(std::string path)
{
    const int group = groupOf(path.c_str());
    return {group, std::move(path)};
}

Target targetOfDescriptor(int descriptor)
{
    if (descriptor <= 2 || !places || places->empty())
        return {};
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char path[4096];
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return {};
    path[length] = '\0';
    return targetOf(path);
}

/// The path that a call names relative to a folder's descriptor, as an absolute one.
std::string pathAt(int folder, const char* path)
{
    if (!path || path[0] == '/' || folder == AT_FDCWD) {
        if (path && path[0] != '/') {
            char here[4096];
            if (getcwd(here, sizeof here))
                return std::string(here) + '/' + path;
        }
        return path ? path : "";
    }
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", folder);
    char where[4096];
    const ssize_t length = readlink(link, where, sizeof where - 1);
    if (length <= 0)
        return path;
    where[length] = '\0';
    return std::string(where) + '/' + path;
}

void keepTheFile(long overall, const std::string& path)
{
    if (!changedFiles || overall > kMostOrdered)
        return;
    const std::lock_guard lock(changedFilesMutex);
    changedFiles->emplace_back(overall, path);
}

/// Counts a change of the target's group: true for the one that is to kill the program.
bool isTheMoment(const Target& target)
{
    const int group = target.group;
    if (group < 0)
        return false;
    const long made = ++counts[std::size_t(group)];
    const long overall = ++allChanges;
    if (order && overall <= kMostOrdered)
        order[overall - 1] = char('0' + group);
    keepTheFile(overall, target.path);
    return (group == killGroup && made == killAt) || (killGroup == kAnyGroup && overall == killAt);
}

[[noreturn]] void die()
{
    std::raise(SIGKILL);
    std::abort();
}

/// A write that kills the program goes half way first.
std::size_t halfOf(std::size_t count)
{
    return count / 2;
}

/// A rename or a link counts for the file and group of its new name, else of its old one.
bool namingIsTheMoment(int fromFolder, const char* from, int toFolder, const char* to)
{
    const Target named = targetOf(pathAt(toFolder, to));
    return isTheMoment(named.group >= 0 ? named : targetOf(pathAt(fromFolder, from)));
}

} // namespace

extern "C" {

ssize_t write(int descriptor, const void* data, size_t count)
{
    static const auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
    if (isTheMoment(targetOfDescriptor(descriptor))) {
        next(descriptor, data, halfOf(count));
        die();
    }
    return next(descriptor, data, count);
}

ssize_t pwrite(int descriptor, const void* data, size_t count, off_t offset)
{
    static const auto next = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (isTheMoment(targetOfDescriptor(descriptor))) {
        next(descriptor, data, halfOf(count), offset);
        die();
    }
    return next(descriptor, data, count, offset);
}

ssize_t pwrite64(int descriptor, const void* data, size_t count, off64_t offset)
{
    static const auto next = real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    if (isTheMoment(targetOfDescriptor(descriptor))) {
        next(descriptor, data, halfOf(count), offset);
        die();
    }
    return next(descriptor, data, count, offset);
}

ssize_t writev(int descriptor, const struct iovec* parts, int count)
{
    static const auto next = real<ssize_t (*)(int, const struct iovec*, int)>("writev");
    if (isTheMoment(targetOfDescriptor(descriptor))) {
        if (count > 0) {
            static const auto plain = real<ssize_t (*)(int, const void*, size_t)>("write");
            plain(descriptor, parts[0].iov_base, halfOf(parts[0].iov_len));
        }
        die();
    }
    return next(descriptor, parts, count);
}

int ftruncate(int descriptor, off_t length)
{
    static const auto next = real<int (*)(int, off_t)>("ftruncate");
    if (isTheMoment(targetOfDescriptor(descriptor)))
        die();
    return next(descriptor, length);
}

int ftruncate64(int descriptor, off64_t length)
{
    static const auto next = real<int (*)(int, off64_t)>("ftruncate64");
    if (isTheMoment(targetOfDescriptor(descriptor)))
        die();
    return next(descriptor, length);
}

int rename(const char* from, const char* to)
{
    static const auto next = real<int (*)(const char*, const char*)>("rename");
    if (namingIsTheMoment(AT_FDCWD, from, AT_FDCWD, to))
        die();
    return next(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    static const auto next = real<int (*)(int, const char*, int, const char*)>("renameat");
    if (namingIsTheMoment(fromFolder, from, toFolder, to))
        die();
    return next(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags)
{
    static const auto next =
        real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    if (namingIsTheMoment(fromFolder, from, toFolder, to))
        die();
    return next(fromFolder, from, toFolder, to, flags);
}

int link(const char* from, const char* to)
{
    static const auto next = real<int (*)(const char*, const char*)>("link");
    if (namingIsTheMoment(AT_FDCWD, from, AT_FDCWD, to))
        die();
    return next(from, to);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    static const auto next = real<int (*)(int, const char*, int, const char*, int)>("linkat");
    if (namingIsTheMoment(fromFolder, from, toFolder, to))
        die();
    return next(fromFolder, from, toFolder, to, flags);
}

int unlink(const char* path)
{
    static const auto next = real<int (*)(const char*)>("unlink");
    if (isTheMoment(targetOf(pathAt(AT_FDCWD, path))))
        die();
    return next(path);
}

int unlinkat(int folder, const char* path, int flags)
{
    static const auto next = real<int (*)(int, const char*, int)>("unlinkat");
    if (isTheMoment(targetOf(pathAt(folder, path))))
        die();
    return next(folder, path, flags);
}

} // extern "C"
