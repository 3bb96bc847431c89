#pragma once
// The help viewer: topics and the keyword index of a compiled HTML help file
// (.chm), shown in a top-level window of our own.
//
// The window holds a page view (links, pictures and style sheets are read
// from the same help file; web links go to the desktop's browser) and, once
// the index has been asked for, the index beside it: a line to type a word, the
// keyword list and a button that shows the selected keyword's topic. A missing
// or broken help file, and a topic or index that the file lacks, show a Russian
// message in that window and make the call return false.
//
// Keywords are game text (Windows-1251), as the game compares and shows them.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace help {

class ChmFile;
struct HelpIndex;
class HelpWindow;

// The objects of a help file read as the viewer reads them, for checking a
// help file without showing it.
class THelpFile {
public:
    explicit THelpFile(const std::string& path);  // a disk path
    ~THelpFile();
    THelpFile(const THelpFile&) = delete;
    THelpFile& operator=(const THelpFile&) = delete;

    bool IsOpen() const;
    // The stored names of the objects ("/rules.htm"), in the file's order.
    std::vector<std::string> Objects() const;
    // An object's bytes, its name matched as topic names are; none when the
    // file has no such object or it cannot be read.
    std::optional<std::string> Read(std::string_view name) const;

private:
    std::unique_ptr<ChmFile> chm_;
};

class THookHelpSystem {
public:
    // The help file by its game name, resolved now against the current folder.
    explicit THookHelpSystem(std::string_view helpFile);
    ~THookHelpSystem();
    THookHelpSystem(const THookHelpSystem&) = delete;
    THookHelpSystem& operator=(const THookHelpSystem&) = delete;

    // Shows a topic by its name in the file ("rules.htm", "dic.htm#word"; any
    // letter case); an empty name shows the file's start page.
    bool ShowTopic(std::string_view topic);
    // Shows the index. With a keyword, the first index keyword that starts
    // with it (without regard to case) is selected, as if it had been typed.
    bool DisplayIndex(std::string_view keyword = {});
    // The index look-up of a word: the index as DisplayIndex shows it, then the
    // selected keyword's topic. False when no keyword starts with the word.
    bool LookUp(std::string_view word);
    // The keywords of the file's index in their order; empty without one.
    std::vector<std::string> IndexKeywords();
    // Closes every help window.
    void CloseAll();

    // What the window shows, for the game's tests: null before the first call
    // that opens it; the topic's path in the file ("/rules.htm", "" for a
    // message); the selected index keyword.
    QWidget* Window() const;
    std::string CurrentTopic() const;
    std::string SelectedKeyword() const;

private:
    bool loadFile();   // opens the file once; false when it cannot be read
    bool openFile();   // the same, with the message in the window
    void loadIndex();
    HelpWindow& window();

    std::string path_;      // disk path
    std::string fileName_;  // as the game gave it, for messages
    std::unique_ptr<ChmFile> chm_;
    std::unique_ptr<HelpIndex> index_;
    std::unique_ptr<HelpWindow> window_;
};

}  // namespace help
