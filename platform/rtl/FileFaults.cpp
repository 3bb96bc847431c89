/*
 * Numbers each file operation reported to it and decides whether it must fail. FileOperationFault
 * is the meeting point: it reads the settings left by the other functions and returns an errno or
 * 0. All settings are unguarded globals shared by the whole process.
 */
#include "platform/rtl/FileFaults.h"

#include <cerrno>

namespace rtl {
namespace {

long counted = 0;
long failAtOp = 0;
bool counting = true;
std::function<void(long, FileOp, std::string_view)> watching;
std::function<bool(FileOp, std::string_view)> denying;

}  // namespace

const char* FileOpName(FileOp op) {
    switch (op) {
        case FileOp::Open: return "open";
        case FileOp::Create: return "create";
        case FileOp::Read: return "read";
        case FileOp::Write: return "write";
        case FileOp::Sync: return "sync";
        case FileOp::Rename: return "rename";
        case FileOp::Erase: return "erase";
        case FileOp::Stat: return "stat";
        case FileOp::List: return "list";
        case FileOp::MakeDir: return "mkdir";
    }
    return "?";
}

int FaultErrno(FileOp op) {
    switch (op) {
        case FileOp::Write:
        case FileOp::Sync: return ENOSPC;
        case FileOp::Read: return EPERM;
        default: return EACCES;
    }
}

void FailFileOperation(long failAt) {
    // Only the count and the chosen operation are reset; a watcher or a denial rule stays in
    // force.
    counted = 0;
    failAtOp = failAt;
}

void CountFileOperations(bool on) { counting = on; }

long FileOperationCount() { return counted; }

void DenyFileOperations(std::function<bool(FileOp, std::string_view)> denied) { denying = std::move(denied); }

void WatchFileOperations(std::function<void(long, FileOp, std::string_view)> watcher) {
    watching = std::move(watcher);
}

int FileOperationFault(FileOp op, std::string_view name) {
    if (!counting) return 0;
    const long n = ++counted;
    if (watching) watching(n, op, name);
    // n starts at 1, so a failAtOp of 0 matches nothing. The denial rule is not asked about the
    // operation already chosen to fail.
    return n == failAtOp || (denying && denying(op, name)) ? FaultErrno(op) : 0;
}

}  // namespace rtl
