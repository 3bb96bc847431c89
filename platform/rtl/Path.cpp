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

// FNV-1a of a disk name: the tag of a name the code page cannot spell
// depends on that name alone, never on the folder around it.
std::uint64_t NameHash(std::string_view disk) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : disk) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// A shown name with its tag before the extension: "??~3F09A1.mid", or with
// the full hash when another name of the folder has the short tag.
std::string TaggedName(std::string_view shown, std::string_view disk, bool full) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llX", static_cast<unsigned long long>(NameHash(disk)));
    std::string name(shown);
    // A leading dot is no extension: the name stays hidden.
    const std::size_t dot = name.rfind('.');
    name.insert(dot == std::string::npos || dot == 0 ? name.size() : dot, "~" + std::string(digits, full ? 16 : 6));
    return name;
}

std::string GameNameOf(std::string_view disk) {
    std::string game;
    if (IsValidUtf8(disk) && TryUtf8ToCp1251(disk, game)) return game;
    return TaggedName(Utf8ToCp1251(disk), disk, false);
}

// The entry of directory dir (disk path; "" is the current directory) whose
// game name matches the component without regard to case, or "". A name of
// the entry's own spelling goes before a tagged one; of two names spelled
// alike in other letter cases, the first in name order. A tag names its own
// file only: when two files answer to it, neither is meant more than the
// other and none is found. The bare form with '?' that older lists and
// settings hold finds a file only while it is the one shown so.
std::string FindEntry(const std::string& dir, const std::string& wantedKey) {
    std::string best;
    std::vector<std::string> tagged, shown;
    for (const TFolderEntry& e : FolderEntries(dir)) {
        if (e.Disk == "." || e.Disk == "..") continue;
        // Raw Windows-1251 bytes on disk are that name's own spelling too.
        const bool own = e.Spelled ? AnsiUpperCase(e.Game) == wantedKey
                                   : !IsValidUtf8(e.Disk) && AnsiUpperCase(e.Disk) == wantedKey;
        if (own) {
            if (best.empty() || e.Disk < best) best = e.Disk;
        } else if (!e.Spelled) {
            if (AnsiUpperCase(TaggedName(e.Shown, e.Disk, false)) == wantedKey ||
                AnsiUpperCase(TaggedName(e.Shown, e.Disk, true)) == wantedKey)
                tagged.push_back(e.Disk);
            else if (AnsiUpperCase(e.Shown) == wantedKey)
                shown.push_back(e.Disk);
        }
    }
    if (!best.empty()) return best;
    if (!tagged.empty()) return tagged.size() == 1 ? tagged.front() : std::string();
    return shown.size() == 1 ? shown.front() : std::string();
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
    // No disk name holds a '/' inside a component: every one is a separator.
    std::string name;
    std::size_t i = 0;
    for (;;) {
        const std::size_t j = diskPath.find('/', i);
        name += GameNameOf(diskPath.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i));
        if (j == std::string_view::npos) break;
        name += '\\';
        i = j + 1;
    }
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
        if (!entry.Spelled) {
            entry.Shown = Utf8ToCp1251(entry.Disk);
            entry.Game = TaggedName(entry.Shown, entry.Disk, false);
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(d);
    // A short tag that another name of the folder also answers to gives way
    // to the full one, which that file alone has.
    std::map<std::string, int> uses;
    for (const TFolderEntry& e : entries) ++uses[AnsiUpperCase(e.Game)];
    for (TFolderEntry& e : entries)
        if (!e.Spelled && uses[AnsiUpperCase(e.Game)] > 1) e.Game = TaggedName(e.Shown, e.Disk, true);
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
