/*
 * Reads and writes the game's files as fixed-size records, as text lines or as whole byte blocks,
 * and reports failures as EInOutError with a runtime error code. Names go through ResolveName
 * before they reach the system, and most disk operations first ask FileOperationFault whether to
 * fail on purpose. RecordFile and TextFile follow the order Assign, then an opening call, then
 * reading or writing, then Close; each owns one descriptor and a buffer. RecordFile writes
 * straight through and buffers only reads, whereas TextFile also holds back written text until
 * Flush or Close. WriteFileAtomic replaces a file through a temporary one, whose leftovers
 * RemoveTemporaryFiles sweeps up.
 */
#include "platform/rtl/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/rtl/Cp1251.h"
#include "platform/rtl/FileFaults.h"
#include "platform/rtl/Path.h"

namespace rtl {
namespace {

// Size of one buffered transfer: the read window of RecordFile, the block size of TextFile and the
// step of ReadWholeFile.
constexpr std::size_t kChunk = 64 * 1024;

// As the game names its files in its boxes: relative to the program folder,
// with the separator of its own names ("MEDIA\songs.lst").
std::string ShownName(std::string_view name) {
    std::string s = ProgramRelativeName(name);
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

// A code without a text of its own still gives a usable message, such as "I/O error 200: " and the
// name.
std::string MessageOf(int code, std::string_view name) {
    const char* what = nullptr;
    switch (code) {
        case ioFileNotFound: what = "File not found"; break;
        case ioPathNotFound: what = "Path not found"; break;
        case ioTooManyOpenFiles: what = "Too many open files"; break;
        case ioAccessDenied: what = "File access denied"; break;
        case ioReadError: what = "Read beyond end of file"; break;
        case ioWriteError: what = "Disk write error"; break;
        case ioFileNotAssigned: what = "File not assigned"; break;
        case ioFileNotOpen: what = "File not open"; break;
        case ioNotOpenForInput: what = "File not open for input"; break;
        case ioNotOpenForOutput: what = "File not open for output"; break;
        case ioNegativeSeek: what = "Seek before the start of file"; break;
        default: break;
    }
    std::string text = what ? what : "I/O error " + std::to_string(code);
    return text + ": " + ShownName(name);
}

// A signal can interrupt an open before it takes effect, so EINTR means try again. O_CLOEXEC keeps
// the descriptor out of programs started later.
int OpenRetry(const std::string& path, int flags, mode_t mode = 0666) {
    int fd;
    do fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Writes all of it; false with errno set on failure.
bool WriteAll(int fd, const void* data, std::size_t n, std::int64_t* at = nullptr) {
    auto p = static_cast<const char*>(data);
    while (n > 0) {
        // With at the bytes go to that offset and the descriptor's own position stays put; without
        // it they go to the current position, which O_APPEND needs.
        ssize_t w = at ? ::pwrite(fd, p, n, *at) : ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // No progress without an error would loop for ever, so it is turned into a full disk.
        if (w == 0) {
            errno = ENOSPC;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
        if (at) *at += w;
    }
    return true;
}

// Reads up to n bytes at the offset; the count read, or -1 with errno.
ssize_t ReadAt(int fd, void* data, std::size_t n, std::int64_t at) {
    auto p = static_cast<char*>(data);
    std::size_t got = 0;
    while (got < n) {
        // A read may return less than asked, so the loop goes on from the bytes already got, until
        // n is reached or the file ends.
        ssize_t r = ::pread(fd, p + got, n - got, at + static_cast<std::int64_t>(got));
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return static_cast<ssize_t>(got);
}

[[noreturn]] void RaiseErrno(int err, std::string_view name, int fallback) {
    throw EInOutError(IoErrorFromErrno(err, name, fallback), name);
}

// Opens an assigned game file. Only a regular file (or a link to one) is
// opened: a directory is refused as the original platform refuses it, and a
// FIFO or a device would be waited on or read for ever, so the open itself
// never blocks and anything else is refused the same way. The size in bytes
// goes to *size.
int OpenGameFile(std::string_view name, bool assigned, int flags, std::int64_t* size = nullptr) {
    if (!assigned) throw EInOutError(ioFileNotAssigned, name);
    std::string path = ResolveName(name);
    if (path.empty()) throw EInOutError(ioFileNotFound, name);
    // Opening for reading and writing counts as Create too, even when nothing is created.
    const bool writing = (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT) != 0;
    if (int err = FileOperationFault(writing ? FileOp::Create : FileOp::Open, name))
        RaiseErrno(err, name, ioAccessDenied);
    // O_NONBLOCK matters only for the open itself; it is taken off again once the file is known to
    // be regular.
    int fd = OpenRetry(path, flags | O_NONBLOCK);
    // ENXIO is what a FIFO without a reader gives when opened for writing, so it is reported as a
    // refused file.
    if (fd < 0) RaiseErrno(errno == ENXIO ? EACCES : errno, name, ioAccessDenied);
    // The check is made on the open descriptor, not on the path, so it concerns the very file that
    // will be used.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw EInOutError(ioAccessDenied, name);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (size) *size = st.st_size;
    return fd;
}

void EraseGameFile(std::string_view name, bool assigned) {
    if (!assigned) throw EInOutError(ioFileNotAssigned, name);
    std::string path = ResolveName(name);
    if (path.empty()) throw EInOutError(ioFileNotFound, name);
    if (int err = FileOperationFault(FileOp::Erase, name)) RaiseErrno(err, name, ioAccessDenied);
    if (::unlink(path.c_str()) != 0) RaiseErrno(errno, name, ioAccessDenied);
}

// The umask can only be read by setting it, so it is set to 0 and put back at once. With a mask of
// 022 the result is 0644.
mode_t NewFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

EInOutError::EInOutError(int code, std::string_view name)
    : std::runtime_error(MessageOf(code, name)), ErrorCode(code), FileName(ShownName(name)) {}

std::string DamagedFileText(std::string_view actionUtf8, std::string_view name) {
    // name is already game text and is added byte for byte; only the UTF-8 pieces go through Ansi.
    // Converting the name as well would turn its Cyrillic letters into '?'.
    return Ansi("Не удается ") + Ansi(actionUtf8) + Ansi(" файл ") + std::string(name) +
           Ansi(": формат не поддерживается или файл поврежден.");
}

// fallback is the code for an errno not listed here, so each caller passes the one that suits its
// operation. A listed errno wins: EPERM during a read gives ioAccessDenied, not the fallback
// ioReadError.
int IoErrorFromErrno(int err, std::string_view name, int fallback) {
    switch (err) {
        case ENOENT: {
            // a missing folder on the way is "path not found"
            std::string dir = ExtractFilePath(name);
            return dir.empty() || DirectoryExists(dir) ? ioFileNotFound : ioPathNotFound;
        }
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return ioPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
        case EBUSY:
            return ioAccessDenied;
        case EMFILE:
        case ENFILE:
            return ioTooManyOpenFiles;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return ioWriteError;
        default:
            return fallback;
    }
}

// ---------------------------------------------------------------- RecordFile

RecordFile::RecordFile(std::size_t recordSize) : recSize_(recordSize) {
    // FileSize divides by the record size, so zero must be stopped here.
    if (recSize_ == 0) throw std::invalid_argument("RecordFile: record size 0");
}

RecordFile::~RecordFile() { Close(); }

// Only notes the name; whether the file exists shows at Reset, Rewrite or Erase.
void RecordFile::Assign(std::string_view name) {
    Close();
    name_ = std::string(name);
    assigned_ = true;
}

void RecordFile::Fail(int err, int fallback) const { RaiseErrno(err, name_, fallback); }

void RecordFile::Open(int flags) {
    Close();
    // The old file is closed by now, so if this throws, the object is left closed, with fd_ at -1.
    fd_ = OpenGameFile(name_, assigned_, flags, &bytes_);
    readOnly_ = (flags & O_ACCMODE) == O_RDONLY;
    pos_ = 0;
    cache_.clear();
    cacheStart_ = 0;
}

void RecordFile::Reset(bool readOnly) { Open(readOnly ? O_RDONLY : O_RDWR); }

void RecordFile::Rewrite() { Open(O_RDWR | O_CREAT | O_TRUNC); }

void RecordFile::RequireOpen() const {
    if (fd_ < 0) throw EInOutError(ioFileNotOpen, name_);
}

void RecordFile::RequireWritable() const {
    RequireOpen();
    if (readOnly_) throw EInOutError(ioAccessDenied, name_);
}

// Only negative numbers are refused. A position past the end is allowed: Read then fails, while
// Write makes the file longer.
void RecordFile::Seek(std::int64_t recNo) {
    RequireOpen();
    if (recNo < 0) throw EInOutError(ioNegativeSeek, name_);
    pos_ = recNo;
}

// Serves records from a window of the file held in cache_ and refills it when the record is not
// wholly inside. pos_ moves only on success, so a failed read can be repeated at the same record.
void RecordFile::Read(void* rec) {
    RequireOpen();
    const auto size = static_cast<std::int64_t>(recSize_);
    const std::int64_t off = pos_ * size;
    // A partial record at the end counts as past the end: with 100-byte records and 250 bytes,
    // record 2 would need 300.
    if (off + size > bytes_) throw EInOutError(ioReadError, name_);
    const std::int64_t cacheEnd = cacheStart_ + static_cast<std::int64_t>(cache_.size());
    // With 100-byte records a window from 0 ends at 65536. Record 655 spans 65500 to 65600, so the
    // window is loaded anew from 65500.
    if (off < cacheStart_ || off + size > cacheEnd) {
        // A record larger than kChunk gets a window of its own size. The cut to the end of the
        // file cannot go below one record, because that was checked above.
        std::int64_t want = std::max<std::int64_t>(static_cast<std::int64_t>(kChunk), size);
        want = std::min(want, bytes_ - off);
        cache_.resize(static_cast<std::size_t>(want));
        cacheStart_ = off;
        const int fault = FileOperationFault(FileOp::Read, name_);
        if (fault) errno = fault;
        ssize_t got = fault ? -1 : ReadAt(fd_, cache_.data(), cache_.size(), off);
        if (got < 0) {
            // errno is saved before other calls can change it. The cache is emptied because it was
            // resized for bytes that did not arrive and must not be served later.
            int err = errno;
            cache_.clear();
            Fail(err, ioReadError);
        }
        cache_.resize(static_cast<std::size_t>(got));
        if (got < size) throw EInOutError(ioReadError, name_);  // cut short from outside
    }
    std::memcpy(rec, cache_.data() + (off - cacheStart_), recSize_);
    ++pos_;
}

void RecordFile::Read(std::vector<std::uint8_t>& rec) {
    // Reading into a temporary leaves rec untouched if the read throws.
    std::vector<std::uint8_t> tmp(recSize_);
    Read(tmp.data());
    rec.swap(tmp);
}

void RecordFile::Write(const void* rec) {
    RequireWritable();
    const auto size = static_cast<std::int64_t>(recSize_);
    std::int64_t off = pos_ * size;
    // WriteAll advances at as it goes, so off keeps the start of the record for the window update
    // below.
    std::int64_t at = off;
    const int fault = FileOperationFault(FileOp::Write, name_);
    if (fault) errno = fault;
    if (fault || !WriteAll(fd_, rec, recSize_, &at)) {
        int err = errno;
        // Part of the record may have reached the disk, so neither the window nor the remembered
        // size can be relied on. The window is dropped and the size is asked for again; pos_
        // stays.
        cache_.clear();
        struct stat st;
        if (::fstat(fd_, &st) == 0) bytes_ = st.st_size;
        Fail(err, ioWriteError);
    }
    // keep the read window in step with what is now on disk
    const std::int64_t cacheEnd = cacheStart_ + static_cast<std::int64_t>(cache_.size());
    // The overlap of the record and the window. For record 655 of 100 bytes and a window of 0 to
    // 65536 it is 65500 to 65536, so 36 bytes are copied.
    const std::int64_t lo = std::max(off, cacheStart_), hi = std::min(off + size, cacheEnd);
    if (lo < hi)
        std::memcpy(cache_.data() + (lo - cacheStart_), static_cast<const std::uint8_t*>(rec) + (lo - off),
                    static_cast<std::size_t>(hi - lo));
    // Overwriting inside the file must not lower the size, hence the maximum.
    bytes_ = std::max(bytes_, off + size);
    ++pos_;
}

std::int64_t RecordFile::FileSize() const {
    RequireOpen();
    // Rounds down, in step with Read: 250 bytes in 100-byte records make 2, and Eof is true at
    // position 2.
    return bytes_ / static_cast<std::int64_t>(recSize_);
}

std::int64_t RecordFile::FilePos() const {
    RequireOpen();
    return pos_;
}

bool RecordFile::Eof() const { return FilePos() >= FileSize(); }

// Cuts the file at the current record, which itself goes too. pos_ stays, so Eof is true
// afterwards.
void RecordFile::Truncate() {
    RequireWritable();
    const std::int64_t len = pos_ * static_cast<std::int64_t>(recSize_);
    if (int err = FileOperationFault(FileOp::Write, name_)) Fail(err, ioWriteError);
    if (::ftruncate(fd_, len) != 0) Fail(errno, ioWriteError);
    bytes_ = len;
    // Bytes past the new end must leave the window, or a later Read could return them after the
    // file has grown again. A window wholly past the end becomes empty.
    if (cacheStart_ + static_cast<std::int64_t>(cache_.size()) > len)
        cache_.resize(static_cast<std::size_t>(std::max<std::int64_t>(0, len - cacheStart_)));
}

// Does not throw, so the destructor and Open can call it freely. Nothing is waiting to be written,
// and the name stays assigned for another Reset or Rewrite.
void RecordFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    cache_.clear();
    cacheStart_ = 0;
    pos_ = 0;
}

void RecordFile::Erase() {
    Close();
    EraseGameFile(name_, assigned_);
}

// ---------------------------------------------------------------- TextFile

TextFile::~TextFile() {
    try {
        Close();
    } catch (const EInOutError&) {
        // a destructor cannot report it; callers that care call Close()
    }
}

void TextFile::Assign(std::string_view name) {
    // Text of the previous file still in the buffer is dropped here, so call Close() first to keep
    // it.
    Discard();
    name_ = std::string(name);
    assigned_ = true;
}

void TextFile::Fail(int err, int fallback) const { RaiseErrno(err, name_, fallback); }

void TextFile::Open(int flags, bool forWriting) {
    // Writes out what the previous use left in the buffer. If that fails, the exception leaves
    // before the new file is opened or emptied.
    Close();
    fd_ = OpenGameFile(name_, assigned_, flags);
    writing_ = forWriting;
    buf_.clear();
    bufPos_ = 0;
}

void TextFile::Reset() { Open(O_RDONLY, false); }
void TextFile::Rewrite() { Open(O_WRONLY | O_CREAT | O_TRUNC, true); }
void TextFile::Append() { Open(O_WRONLY | O_APPEND, true); }

void TextFile::RequireOpen(bool forWriting) const {
    if (fd_ < 0) throw EInOutError(ioFileNotOpen, name_);
    // The buffer holds either unread input or unwritten output, so the two directions must not mix
    // until the file is opened again.
    if (forWriting != writing_) throw EInOutError(forWriting ? ioNotOpenForOutput : ioNotOpenForInput, name_);
}

// Drops the consumed part of the buffer and adds the next block. False means the end of the file;
// a read error throws.
bool TextFile::Fill() {
    if (bufPos_ > 0) {
        buf_.erase(0, bufPos_);
        bufPos_ = 0;
    }
    std::size_t old = buf_.size();
    buf_.resize(old + kChunk);
    ssize_t r = -1;
    if (int err = FileOperationFault(FileOp::Read, name_))
        errno = err;
    else
        do r = ::read(fd_, buf_.data() + old, kChunk);
        while (r < 0 && errno == EINTR);
    if (r < 0) {
        int err = errno;
        // Takes back the room made for the block, so that its blank bytes are not read as text.
        buf_.resize(old);
        Fail(err, ioReadError);
    }
    buf_.resize(old + static_cast<std::size_t>(r));
    return r > 0;
}

// Joins pieces across blocks until a line feed is found. At the end of the file it gives an empty
// line without an error, so callers tell the end by Eof().
void TextFile::ReadLn(std::string& line) {
    RequireOpen(false);
    line.clear();
    for (;;) {
        if (bufPos_ >= buf_.size() && !Fill()) return;  // the last line had no end
        std::size_t nl = buf_.find('\n', bufPos_);
        if (nl == std::string::npos) {
            line.append(buf_, bufPos_, std::string::npos);
            bufPos_ = buf_.size();
            continue;
        }
        line.append(buf_, bufPos_, nl - bufPos_);
        bufPos_ = nl + 1;
        // Looks at the joined line, not the buffer, so a carriage return that ended the previous
        // block is removed too. A last line without a line feed keeps its own.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return;
    }
}

bool TextFile::Eof() {
    RequireOpen(false);
    // May read a block from the disk to find out, and so may throw a read error.
    return bufPos_ >= buf_.size() && !Fill();
}

void TextFile::Write(std::string_view text) {
    RequireOpen(true);
    buf_.append(text);
    // Small pieces are gathered into one system write. A write error can therefore surface in a
    // later Write, in Flush or in Close.
    if (buf_.size() >= kChunk) Flush();
}

void TextFile::WriteLn(std::string_view text) {
    Write(text);
    Write("\r\n");
}

void TextFile::Flush() {
    // In a file opened for reading the buffer holds input, which must not be written out.
    if (fd_ < 0 || !writing_ || buf_.empty()) return;
    std::string pending;
    // The buffer is emptied before the write, so after a failure Close or the destructor does not
    // write the same text again behind a part that did get through.
    pending.swap(buf_);
    if (int err = FileOperationFault(FileOp::Write, name_)) Fail(err, ioWriteError);
    if (!WriteAll(fd_, pending.data(), pending.size())) Fail(errno, ioWriteError);
}

// Closes without writing what is buffered and does not throw, which suits Erase and the path after
// a failed flush.
void TextFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    buf_.clear();
    bufPos_ = 0;
}

void TextFile::Close() {
    if (fd_ < 0) return;
    try {
        Flush();
    } catch (...) {
        // The descriptor must be released even though the text could not be written; the caller
        // still gets the original error.
        Discard();
        throw;
    }
    const int fault = writing_ ? FileOperationFault(FileOp::Sync, name_) : 0;
    // The file is really closed even when a fault was asked for, so no descriptor leaks. errno is
    // saved before the cleanup can change it.
    int rc = ::close(fd_);
    int err = errno;
    if (fault) rc = -1, err = fault;
    fd_ = -1;
    buf_.clear();
    bufPos_ = 0;
    // Thrown last, when the object is already in its closed state. Only a written file can lose
    // data at close, so errors after reading are ignored, as is an interrupted close.
    if (rc != 0 && writing_ && err != EINTR) Fail(err, ioWriteError);
}

void TextFile::Erase() {
    // Buffered text is dropped, not written, since the file is about to go.
    Discard();
    EraseGameFile(name_, assigned_);
}

// ---------------------------------------------------------------- whole files

void WriteFileAtomic(std::string_view name, const std::vector<std::uint8_t>& bytes) {
    // Until the rename the target is not touched, so a failure on the way leaves its old contents
    // whole.
    std::string target = ResolveName(name);
    if (target.empty()) throw EInOutError(ioFileNotFound, name);
    mode_t mode = NewFileMode();
    struct stat st;
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) throw EInOutError(ioAccessDenied, name);
        // a read-only file stays as it is, as it would when written in place
        if (::access(target.c_str(), W_OK) != 0) throw EInOutError(ioAccessDenied, name);
        // The replacement is a new file, so the permission bits of the old one are carried over by
        // hand.
        mode = st.st_mode & 07777;
    }
    // the name IsTemporaryName knows, so that a crash's leftover can be swept
    std::string tmp = target + ".~" + std::string(kTemporaryLetters, 'X');
    if (int err = FileOperationFault(FileOp::Create, name)) RaiseErrno(err, name, ioAccessDenied);
    // Replaces the X letters in tmp with a unique ending, which later steps use as the real name.
    // The file lies beside its target, so the rename stays within one folder.
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) RaiseErrno(errno, name, ioAccessDenied);
    // Common exit for errors while fd is open. err is passed by value, so closing and deleting
    // cannot disturb it.
    auto fail = [&](int err, int fallback) {
        ::close(fd);
        ::unlink(tmp.c_str());
        RaiseErrno(err, name, fallback);
    };
    // mkostemp makes the file with access for its owner only, so the wanted mode is set
    // explicitly.
    if (::fchmod(fd, mode) != 0) fail(errno, ioAccessDenied);
    if (int err = FileOperationFault(FileOp::Write, name)) fail(err, ioWriteError);
    if (!bytes.empty() && !WriteAll(fd, bytes.data(), bytes.size())) fail(errno, ioWriteError);
    if (int err = FileOperationFault(FileOp::Sync, name)) fail(err, ioWriteError);
    // The contents must be on the disk before the rename; otherwise a crash could leave the
    // target's name on an incomplete file.
    if (::fsync(fd) != 0) fail(errno, ioWriteError);
    // Does not go through fail, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        RaiseErrno(err, name, ioWriteError);
    }
    const int renameFault = FileOperationFault(FileOp::Rename, name);
    if (renameFault) errno = renameFault;
    if (renameFault || ::rename(tmp.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        RaiseErrno(err, name, ioAccessDenied);
    }
    // make the rename itself durable; a failure here loses nothing already written
    std::size_t slash = target.find_last_of('/');
    // The slash is kept, so a file directly under the root gives "/" and not an empty name.
    std::string dir = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    int dfd = OpenRetry(dir, O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// Returns at most limit bytes, and a longer file is cut without an error. A result of exactly
// limit bytes may therefore be incomplete.
std::vector<std::uint8_t> ReadWholeFile(std::string_view name, std::size_t limit) {
    int fd = OpenGameFile(name, true, O_RDONLY);
    std::vector<std::uint8_t> out;
    while (out.size() < limit) {
        const std::size_t old = out.size();
        // With a limit of 100000 the full steps are 65536 and 34464 bytes.
        const std::size_t want = std::min(kChunk, limit - old);
        out.resize(old + want);
        const int fault = FileOperationFault(FileOp::Read, name);
        if (fault) errno = fault;
        ssize_t r = fault ? -1 : ::read(fd, out.data() + old, want);
        // The block is taken back before the retry, since old is measured anew at the top of the
        // loop.
        if (r < 0 && errno == EINTR) {
            out.resize(old);
            continue;
        }
        if (r < 0) {
            int err = errno;
            ::close(fd);
            RaiseErrno(err, name, ioReadError);
        }
        // Keeps only what was read; a short read is not the end, only a read of zero bytes is.
        out.resize(old + static_cast<std::size_t>(r));
        if (r == 0) break;
    }
    ::close(fd);
    return out;
}

bool IsTemporaryName(std::string_view fileName) {
    constexpr std::string_view mark = ".~";
    const std::size_t n = fileName.size(), tail = mark.size() + kTemporaryLetters;
    // At least one character must stand before the mark: if kTemporaryLetters is 6, "a.~Ab3xYz"
    // passes with 9 characters and ".~Ab3xYz" with 8 does not.
    if (n <= tail || fileName.substr(n - tail, mark.size()) != mark) return false;
    return std::all_of(fileName.end() - static_cast<std::ptrdiff_t>(kTemporaryLetters), fileName.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// ownFile gets the game name of the target, without the temporary ending, and must be callable. A
// folder that cannot be opened gives 0, and a file that cannot be deleted is skipped and not
// counted.
int RemoveTemporaryFiles(std::string_view folder, const std::function<bool(std::string_view name)>& ownFile) {
    std::string dir = ResolveName(folder.empty() ? std::string_view(".") : folder);
    if (dir.empty()) return 0;
    if (dir.back() != '/') dir += '/';
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    int removed = 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string entry = e->d_name;
        if (!IsTemporaryName(entry)) continue;
        // Cuts off the two characters of the mark and the letters after it. The view points into
        // entry, which lives until the end of this pass.
        const std::string_view target(entry.data(), entry.size() - 2 - kTemporaryLetters);
        if (!ownFile(DiskToGameName(target))) continue;
        // only a file a rewrite made: never a link, a folder or anything else
        struct stat st;
        if (::lstat((dir + entry).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink((dir + entry).c_str()) == 0) ++removed;
    }
    ::closedir(d);
    return removed;
}

}  // namespace rtl
