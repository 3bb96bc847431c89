#include "platform/rtl/Path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <vector>

#include "platform/rtl/Cp1251.h"
#include "platform/rtl/FileFaults.h"
#include "platform/rtl/Files.h"

namespace rtl {
namespace {

bool IsSep(char c) { return c == '\\' || c == '/'; }

// The program folder: its game name and its exact disk path.
std::string programGameName;
std::string programDiskPath;

std::string CurrentDiskDir() {
    std::vector<char> buf(4096);
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE) return {};
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

// The length of the program folder's game name at the start of name, when
// the name begins with it as whole components; 0 otherwise.
std::size_t ProgramFolderPrefix(std::string_view name) {
    const std::string& g = programGameName;
    if (g.empty() || name.size() < g.size()) return 0;
    for (std::size_t k = 0; k < g.size(); ++k) {
        const bool same = IsSep(g[k]) ? IsSep(name[k]) : g[k] == name[k];
        if (!same) return 0;
    }
    if (name.size() > g.size() && !IsSep(name[g.size()]) && !IsSep(g.back())) return 0;
    return g.size();
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The entry of directory dir (disk path; "" is the current directory) whose
// game name matches the component without regard to case, or "". A name of
// the entry's own spelling goes before a shown or numbered one; of two names
// spelled alike in other letter cases, the first in name order.
std::string FindEntry(const std::string& dir, const std::string& wantedKey) {
    std::string best, bestShown, alias;
    for (const TFolderEntry& e : FolderEntries(dir)) {
        if (e.Disk == "." || e.Disk == "..") continue;
        // Raw Windows-1251 bytes on disk are that name's own spelling too.
        const bool own = e.Spelled ? AnsiUpperCase(e.Game) == wantedKey
                                   : !IsValidUtf8(e.Disk) && AnsiUpperCase(e.Disk) == wantedKey;
        if (own) {
            if (best.empty() || e.Disk < best) best = e.Disk;
        } else if (!e.Spelled && AnsiUpperCase(e.Game) == wantedKey) {
            if (bestShown.empty() || e.Disk < bestShown) bestShown = e.Disk;
        } else if (!e.Alias.empty() && AnsiUpperCase(e.Alias) == wantedKey) {
            alias = e.Disk;
        }
    }
    if (!best.empty()) return best;
    return bestShown.empty() ? alias : bestShown;
}

std::string Join(const std::string& base, const std::string& part) {
    if (base.empty()) return part;
    if (base.back() == '/') return base + part;
    return base + "/" + part;
}

bool StatOf(std::string_view name, struct stat& st) {
    std::string p = ResolveName(name);
    return !p.empty() && FileOperationFault(FileOp::Stat, name) == 0 && ::stat(p.c_str(), &st) == 0;
}

}  // namespace

std::string ResolveName(std::string_view name) {
    std::string out;
    if (name.empty()) return out;
    if (IsSep(name.front())) out = "/";
    bool missing = false;
    std::size_t i = ProgramFolderPrefix(name);
    if (i > 0) out = programDiskPath;
    while (i < name.size()) {
        while (i < name.size() && IsSep(name[i])) ++i;
        if (i >= name.size()) break;
        std::size_t j = i;
        while (j < name.size() && !IsSep(name[j])) ++j;
        std::string_view comp = name.substr(i, j - i);
        i = j;
        std::string disk = Cp1251ToUtf8(comp);
        if (!missing && comp != "." && comp != "..") {
            std::string exact = Join(out, disk);
            if (!Exists(exact)) {
                std::string found = FindEntry(out, AnsiUpperCase(comp));
                if (found.empty())
                    missing = true;
                else
                    disk = found;
            }
        }
        out = Join(out, disk);
    }
    if (IsSep(name.back()) && !out.empty() && out.back() != '/') out += '/';
    return out;
}

std::string ResolveRegularFile(std::string_view name) {
    std::string p = ResolveName(name);
    struct stat st;
    if (p.empty() || FileOperationFault(FileOp::Stat, name) != 0 || ::stat(p.c_str(), &st) != 0 ||
        !S_ISREG(st.st_mode))
        return {};
    return p;
}

std::string DiskToGameName(std::string_view diskPath) {
    std::string name = Utf8ToCp1251(diskPath);
    // No disk name holds a '/' inside a component: every one is a separator.
    for (char& c : name)
        if (c == '/') c = '\\';
    return name;
}

std::int64_t ArrivalTime(const std::string& diskPath) {
    struct statx sx {};
    if (::statx(AT_FDCWD, diskPath.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) != 0) return 0;
    const auto ns = [](const statx_timestamp& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return (sx.stx_mask & STATX_BTIME) ? ns(sx.stx_btime) : ns(sx.stx_mtime);
}

std::vector<TFolderEntry> FolderEntries(const std::string& diskDir) {
    std::vector<TFolderEntry> entries;
    DIR* d = ::opendir(diskDir.empty() ? "." : diskDir.c_str());
    if (!d) return entries;
    while (const dirent* e = ::readdir(d)) {
        TFolderEntry entry;
        entry.Disk = e->d_name;
        entry.Spelled = IsValidUtf8(entry.Disk) && TryUtf8ToCp1251(entry.Disk, entry.Game);
        if (!entry.Spelled) entry.Game = Utf8ToCp1251(entry.Disk);
        entries.push_back(std::move(entry));
    }
    ::closedir(d);
    // Names shown alike are numbered by the place of their file among all
    // entries in the order they came into the folder (by name where that is
    // the same): a rename keeps that order, and a file added comes last.
    std::map<std::string, std::vector<TFolderEntry*>> alike;
    for (TFolderEntry& e : entries)
        if (!e.Spelled) alike[AnsiUpperCase(e.Game)].push_back(&e);
    std::vector<std::pair<std::int64_t, const TFolderEntry*>> order;
    for (auto& [key, group] : alike) {
        if (group.size() < 2) continue;
        if (order.empty()) {
            for (const TFolderEntry& e : entries)
                if (e.Disk != "." && e.Disk != "..") order.emplace_back(ArrivalTime(Join(diskDir, e.Disk)), &e);
            std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
                return a.first != b.first ? a.first < b.first : a.second->Disk < b.second->Disk;
            });
        }
        const auto placeOf = [&](const TFolderEntry* e) {
            std::size_t place = 0;
            while (place < order.size() && order[place].second != e) ++place;
            return place;
        };
        TFolderEntry* first = *std::min_element(group.begin(), group.end(), [&](auto* a, auto* b) {
            return placeOf(a) < placeOf(b);
        });
        first->Alias = first->Game;
        for (TFolderEntry* e : group) {
            std::string& name = e->Game;
            const std::size_t dot = name.rfind('.');
            name.insert(dot == std::string::npos ? name.size() : dot, "~" + std::to_string(placeOf(e) + 1));
        }
    }
    return entries;
}

TFileStamp FileStampOf(const std::string& diskPath) {
    TFileStamp d;
    struct stat st {};
    if (diskPath.empty() || FileOperationFault(FileOp::Stat, diskPath) != 0 || ::stat(diskPath.c_str(), &st) != 0)
        return d;
    auto ns = [](const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
    d.Exists = true;
    d.Device = st.st_dev;
    d.Inode = st.st_ino;
    d.Size = st.st_size;
    d.Modified = ns(st.st_mtim);
    d.Changed = ns(st.st_ctim);
    return d;
}

bool FileExists(std::string_view name) {
    struct stat st;
    return StatOf(name, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(std::string_view name) {
    struct stat st;
    return StatOf(name, st) && S_ISDIR(st.st_mode);
}

bool DeleteFile(std::string_view name) {
    struct stat st;
    if (!StatOf(name, st) || S_ISDIR(st.st_mode)) return false;
    return FileOperationFault(FileOp::Erase, name) == 0 && ::unlink(ResolveName(name).c_str()) == 0;
}

bool RenameFile(std::string_view from, std::string_view to) {
    std::string src = ResolveName(from);
    struct stat sst, dst;
    if (src.empty() || ::lstat(src.c_str(), &sst) != 0) return false;
    std::string target = ResolveName(to);
    if (target.empty()) return false;
    if (::stat(target.c_str(), &dst) == 0) {
        if (dst.st_dev != sst.st_dev || dst.st_ino != sst.st_ino) return false;
        // the same file under another letter case: give it the case asked for
        std::string parent = ResolveName(ExtractFilePath(to));
        target = Join(parent, Cp1251ToUtf8(ExtractFileName(to)));
        if (target == src) return true;
    }
    return FileOperationFault(FileOp::Rename, to) == 0 && ::rename(src.c_str(), target.c_str()) == 0;
}

bool CopyFile(std::string_view from, std::string_view to, bool failIfExists) {
    if (!FileExists(from)) return false;
    if (failIfExists && FileExists(to)) return false;
    try {
        WriteFileAtomic(to, ReadWholeFile(from));
    } catch (const EInOutError&) {
        return false;
    }
    return true;
}

bool ForceDirectories(std::string_view name) {
    std::string_view n = name;
    while (!n.empty() && IsSep(n.back())) n.remove_suffix(1);
    if (n.empty()) return !name.empty() && DirectoryExists(name);
    if (DirectoryExists(n)) return true;
    std::string_view parent = n;
    while (!parent.empty() && !IsSep(parent.back())) parent.remove_suffix(1);
    if (!parent.empty() && parent.find_first_not_of("\\/") != std::string_view::npos &&
        !ForceDirectories(parent))
        return false;
    std::string path = ResolveName(n);
    if (FileOperationFault(FileOp::MakeDir, n) != 0) return false;
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return false;
    return DirectoryExists(n);
}

std::int64_t FileSizeOf(std::string_view name) {
    struct stat st;
    if (!StatOf(name, st) || S_ISDIR(st.st_mode)) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

std::string GetCurrentDir() { return DiskToGameName(CurrentDiskDir()); }

std::string TakeProgramFolder() {
    programDiskPath = CurrentDiskDir();
    programGameName = DiskToGameName(programDiskPath);
    return programGameName;
}

std::string ProgramRelativeName(std::string_view name) {
    std::size_t k = ProgramFolderPrefix(name);
    if (k == 0) return std::string(name);
    while (k < name.size() && IsSep(name[k])) ++k;
    if (k >= name.size()) return std::string(name);
    return std::string(name.substr(k));
}

bool SetCurrentDir(std::string_view name) {
    std::string p = ResolveName(name);
    return !p.empty() && ::chdir(p.c_str()) == 0;
}

std::string ExtractFileName(std::string_view name) {
    std::size_t k = name.find_last_of("\\/");
    return std::string(k == std::string_view::npos ? name : name.substr(k + 1));
}

std::string ExtractFilePath(std::string_view name) {
    std::size_t k = name.find_last_of("\\/");
    return k == std::string_view::npos ? std::string() : std::string(name.substr(0, k + 1));
}

std::string ExtractFileExt(std::string_view name) {
    std::size_t k = name.find_last_of("\\/.");
    if (k == std::string_view::npos || name[k] != '.') return {};
    return std::string(name.substr(k));
}

std::string ChangeFileExt(std::string_view name, std::string_view ext) {
    std::size_t k = name.find_last_of("\\/.");
    std::string_view stem = (k != std::string_view::npos && name[k] == '.') ? name.substr(0, k) : name;
    return std::string(stem) + std::string(ext);
}

std::string IncludeTrailingBackslash(std::string_view name) {
    std::string s(name);
    if (s.empty() || !IsSep(s.back())) s += '\\';
    return s;
}

std::string ExcludeTrailingBackslash(std::string_view name) {
    std::string s(name);
    if (!s.empty() && IsSep(s.back())) s.pop_back();
    return s;
}

}  // namespace rtl
