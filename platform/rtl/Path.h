#pragma once
// Game file names. The game writes names as the original did ("GRAFIX\X-Logo.bmp",
// "DICT\diction.27"): either separator, any letter case, Windows-1251 bytes.
// On disk names are UTF-8 and case-sensitive; ResolveName bridges the two, and
// every function here takes game names and resolves them itself.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

// The disk path of a game name: '\' becomes '/', each component is converted
// to UTF-8 and matched without regard to case against what exists (an exact
// match first, else the first case-insensitive one in name order). From the
// first component that does not exist on, the rest is kept as given, so a new
// file can be created under that name. A name a folder listing gave
// (FolderEntries) comes back to its own file, after any entry whose own
// spelling matches. Relative names stay relative (to the current
// directory); a trailing separator is kept.
// A name that begins with the program folder's game name (TakeProgramFolder)
// begins with that folder's exact disk path.
std::string ResolveName(std::string_view name);
// The disk path of a game name when it is a regular file (a link to one
// included); "" for a missing file, a folder, a FIFO or a device, which the
// game must never open and wait on.
std::string ResolveRegularFile(std::string_view name);
// A disk path (UTF-8) as a game name (Windows-1251; '\' separators, as the
// game writes its names); a component the code page cannot spell gets its
// tag, as in a folder listing.
std::string DiskToGameName(std::string_view diskPath);

// One entry of a folder on disk and the game name it goes by.
struct TFolderEntry {
    std::string Disk;      // the name on disk
    std::string Game;      // Windows-1251
    bool Spelled = false;  // Game is the disk name's own spelling
    std::string Shown;     // not Spelled: the name with '?' for what the code page lacks
};
// The entries of a disk folder ("" the current one), "." and ".." included,
// in no particular order. A name with a character the code page lacks (or not
// UTF-8) shows '?' for it, followed before the extension by a tag made from
// that disk name alone ("??~3F09A1.mid"): files added, deleted or renamed
// beside it never change it, and a name that no file has any more finds
// none. When two names of one folder have the same tag, each shows a longer
// one of its own.
std::vector<TFolderEntry> FolderEntries(const std::string& diskDir);
// When the entry came into its folder, in nanoseconds: its birth time where
// the file system keeps one, else the last change of its contents; 0 when
// it cannot be read.
std::int64_t ArrivalTime(const std::string& diskPath);

// What tells a file's contents apart on disk without reading it; the change
// time moves with every write, also one whose modification time was put back.
struct TFileStamp {
    bool Exists = false;
    std::uint64_t Device = 0, Inode = 0;
    std::int64_t Size = 0;
    std::int64_t Modified = 0, Changed = 0;  // nanoseconds
    bool operator==(const TFileStamp&) const = default;
};
// The stamp of a disk path (a link followed); Exists is false when it
// cannot be read.
TFileStamp FileStampOf(const std::string& diskPath);

// A regular file (or anything but a directory) exists under this name.
bool FileExists(std::string_view name);
bool DirectoryExists(std::string_view name);
// Deletes a file (not a directory); false when it fails.
bool DeleteFile(std::string_view name);
// Renames or moves a file; fails, as on the original platform, when the
// target already exists (a change of letter case alone is allowed).
bool RenameFile(std::string_view from, std::string_view to);
// Copies a whole file; with failIfExists an existing target is left alone and
// the copy fails. The target is written beside itself and renamed into place,
// so a failed copy never leaves a half-written file.
bool CopyFile(std::string_view from, std::string_view to, bool failIfExists);
// Creates the directory and every missing parent; true when it exists afterwards.
bool ForceDirectories(std::string_view name);
// Size in bytes; -1 when there is no such file.
std::int64_t FileSizeOf(std::string_view name);
// The current directory as a game name (absolute, with '\' separators).
std::string GetCurrentDir();
// Takes the current directory as the program folder and returns its game
// name (as GetCurrentDir). That name may have lost characters the code page
// lacks, but every name built on it reaches the folder itself.
std::string TakeProgramFolder();
// A name inside the program folder relative to it ("GRAFIX\HallFame.bmp"),
// so that it is as short as the game's own names; any other name as given.
std::string ProgramRelativeName(std::string_view name);
bool SetCurrentDir(std::string_view name);

// Name helpers on game names; both separators count.
// "GRAFIX\X-Logo.bmp" -> "X-Logo.bmp"
std::string ExtractFileName(std::string_view name);
// "GRAFIX\X-Logo.bmp" -> "GRAFIX\"
std::string ExtractFilePath(std::string_view name);
// "MEDIA\song.MID" -> ".MID"; "" when the name has no extension
std::string ExtractFileExt(std::string_view name);
// Replaces the extension (the dot included) or appends ext when there is none.
std::string ChangeFileExt(std::string_view name, std::string_view ext);
// Appends '\' unless the name already ends in a separator ("" gives "\").
std::string IncludeTrailingBackslash(std::string_view name);
std::string ExcludeTrailingBackslash(std::string_view name);

}  // namespace rtl
