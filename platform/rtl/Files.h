#pragma once
// Typed files of fixed-size records and text files, with the classic
// runtime's behaviour and error codes. Every failure raises EInOutError.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/ShortString.h"

namespace rtl {

// Error codes of the original runtime.
enum IoErrorCode : int {
    ioFileNotFound = 2,
    ioPathNotFound = 3,
    ioTooManyOpenFiles = 4,
    ioAccessDenied = 5,
    ioReadError = 100,   // disk read error; also a read past the end
    ioWriteError = 101,  // disk write error; also a full disk
    ioFileNotAssigned = 102,
    ioFileNotOpen = 103,
    ioNotOpenForInput = 104,
    ioNotOpenForOutput = 105,
    ioNegativeSeek = 131,
};

// what() names the problem and the file in game text, e.g.
// "File not found: DICT\diction.5".
class EInOutError : public std::runtime_error {
public:
    EInOutError(int code, std::string_view name);
    int ErrorCode;
    std::string FileName;  // the game name as the boxes show it, with '\' separators
};

// The box text for a file that is there but cannot be used ("воспроизвести"
// a song, "прочитать" a saved game): "Не удается <action> файл <name>:
// формат не поддерживается или файл поврежден.", in game text.
std::string DamagedFileText(std::string_view actionUtf8, std::string_view name);

// The error code for an errno value from an operation on this game name;
// fallback when the errno has no closer code.
int IoErrorFromErrno(int err, std::string_view name, int fallback);

// A typed file of records of one size (the original's file of T).
class RecordFile {
public:
    explicit RecordFile(std::size_t recordSize);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    void Assign(std::string_view name);
    const std::string& Name() const { return name_; }
    std::size_t RecordSize() const { return recSize_; }

    // Opens an existing file at record 0; readOnly opens it for reading only
    // (otherwise for reading and writing). An open file is closed first.
    void Reset(bool readOnly = false);
    // Creates the file, or empties an existing one, for reading and writing.
    void Rewrite();
    void Seek(std::int64_t recNo);
    // Reads the record at the position and moves on; a short last record or
    // the end of the file raises EInOutError 100 and leaves the position.
    void Read(void* rec);
    void Read(std::vector<std::uint8_t>& rec);
    void Write(const void* rec);
    // Whole records in the file.
    std::int64_t FileSize() const;
    std::int64_t FilePos() const;
    bool Eof() const;
    // Cuts the file at the position.
    void Truncate();
    void Close();
    // Deletes the file (closing it first); a missing file raises 2.
    void Erase();
    bool IsOpen() const { return fd_ >= 0; }

private:
    void Open(int flags);
    void RequireOpen() const;
    void RequireWritable() const;
    [[noreturn]] void Fail(int err, int fallback) const;

    std::size_t recSize_;
    std::string name_;
    int fd_ = -1;
    bool assigned_ = false;
    bool readOnly_ = false;
    std::int64_t pos_ = 0;     // in records
    std::int64_t bytes_ = 0;   // file length in bytes
    // one window of the file kept in memory for reading
    std::vector<std::uint8_t> cache_;
    std::int64_t cacheStart_ = 0;
};

// A text file read or written line by line. Lines end in CR LF when written;
// reading takes CR LF or LF as the end of a line (a lone CR stays in the line).
class TextFile {
public:
    TextFile() = default;
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    void Assign(std::string_view name);
    const std::string& Name() const { return name_; }
    // Opens an existing file for reading.
    void Reset();
    // Creates or empties the file for writing.
    void Rewrite();
    // Opens an existing file for writing at its end.
    void Append();
    // The next line without its end; "" at the end of the file.
    void ReadLn(std::string& line);
    // Into a counted string: the line is cut at its capacity, and the rest of
    // the line is skipped.
    template <std::size_t N>
    void ReadLn(ShortString<N>& line) {
        std::string s;
        ReadLn(s);
        line = s;
    }
    void WriteLn(std::string_view text);
    void Write(std::string_view text);
    bool Eof();
    // Writes what is buffered; a write error raises 101.
    void Flush();
    void Close();
    void Erase();
    bool IsOpen() const { return fd_ >= 0; }

private:
    void Open(int flags, bool forWriting);
    void Discard();
    void RequireOpen(bool forWriting) const;
    bool Fill();
    [[noreturn]] void Fail(int err, int fallback) const;

    std::string name_;
    bool assigned_ = false;
    int fd_ = -1;
    bool writing_ = false;
    std::string buf_;
    std::size_t bufPos_ = 0;
};

// Writes the whole file to a temporary file beside it, flushes it to disk and
// renames it over the target. On any failure the old file is untouched, the
// temporary file is gone and EInOutError is raised.
void WriteFileAtomic(std::string_view name, const std::vector<std::uint8_t>& bytes);
// The whole file, or its first limit bytes; EInOutError when it cannot be
// read (also when it is not a regular file).
std::vector<std::uint8_t> ReadWholeFile(std::string_view name, std::size_t limit = SIZE_MAX);

// The temporary file of a rewrite is "<name>.~" and six letters or digits.
inline constexpr std::size_t kTemporaryLetters = 6;
bool IsTemporaryName(std::string_view fileName);
// Removes the temporary files that interrupted rewrites left in the folder
// (regular files of that pattern only, not in sub-folders) for the files
// that ownFile knows as its program's own (it gets the game name of <name>):
// a user's own "letter.~ABCDEF" is none of the program's business. The
// count removed.
int RemoveTemporaryFiles(std::string_view folder, const std::function<bool(std::string_view name)>& ownFile);

}  // namespace rtl
