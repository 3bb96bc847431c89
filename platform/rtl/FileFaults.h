#pragma once
// Test support: the file layer counts its operations on the disk, can tell a
// watcher about each one, and can make one of them fail as a full disk or a
// denied access makes it fail, with the same error and message, so that every
// error path of a played session can be driven from outside.

#include <functional>
#include <string>
#include <string_view>

namespace rtl {

enum class FileOp {
    Open,     // a file opened for reading
    Create,   // a file opened, created or emptied for writing
    Read,     // a block read from an open file
    Write,    // a block written, or a file cut
    Sync,     // a written file flushed to the disk or closed
    Rename,   // a file renamed, a rewrite's temporary one over its target
    Erase,    // a file deleted
    Stat,     // a file's kind, size or stamp asked for
    List,     // a folder's entries listed
    MakeDir,  // a folder created
};
const char* FileOpName(FileOp op);

// The errno the operation fails with: a full disk for writing and flushing,
// a denied access for the rest (a read refused by the system's access
// control gives EPERM).
int FaultErrno(FileOp op);

// Counts the operations from 1 again; the failAt-th fails (0: none fails).
void FailFileOperation(long failAt);
// While counting is off (a test looking at the files itself), operations
// are neither counted, watched nor failed.
void CountFileOperations(bool on);
// The operations counted since.
long FileOperationCount();
// Every counted operation for which denied answers true fails as well, as
// for an account that may not write a file (nullptr: none is denied).
void DenyFileOperations(std::function<bool(FileOp op, std::string_view name)> denied);
// Called for every counted operation with its number, kind and the game name
// of its file, before it is made (and before it fails).
void WatchFileOperations(std::function<void(long n, FileOp op, std::string_view name)> watcher);

// The layer's own entry, at each operation: the errno to fail with, or 0.
int FileOperationFault(FileOp op, std::string_view name);

}  // namespace rtl
