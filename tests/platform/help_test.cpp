// The help viewer against data/help/fixture.chm: four pages (one with a style
// sheet, a picture and a link written in another letter case) and an index of
// four Russian keywords, all in Windows-1251.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/help/Help.h"
#include "platform/rtl/Cp1251.h"

namespace fs = std::filesystem;
using rtl::Ansi;

namespace {

// Qt chooses its platform when the QApplication is constructed, so this has to run before
// QtEnvironment::SetUp; an initializer at namespace scope does.
const bool kEnvironmentSet = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        char dir[] = "/tmp/lexaro-xdg-XXXXXX";
        // setenv copies the value, so the local array may go out of scope afterwards.
        if (mkdtemp(dir)) setenv("XDG_RUNTIME_DIR", dir, 1);
    }
    return true;
}();

// Widgets need a living QApplication, and a process may have only one, so all tests share this
// one. GoogleTest calls SetUp before the first test and TearDown after the last.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { app_ = new QApplication(argc_, argv_); }
    void TearDown() override { delete app_; }

private:
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so both are
    // members and not locals of SetUp. The list ends in a null pointer, as argv does in main.
    int argc_ = 1;
    char name_[16] = "help_test";
    char* argv_[2] = {name_, nullptr};
    QApplication* app_ = nullptr;
};
// GoogleTest takes ownership of the object and deletes it. Registration has to happen before the
// tests are run, hence the initializer.
const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

const std::string kFixture = std::string(LEXARO_TEST_DATA) + "/help/fixture.chm";

// Gives null until the help system has made its window, and also when the window holds no text
// browser.
QTextBrowser* Browser(const help::THookHelpSystem& h) {
    return h.Window() ? h.Window()->findChild<QTextBrowser*>() : nullptr;
}

// Without a browser the text is empty, so a check for expected words fails instead of crashing.
QString PageText(const help::THookHelpSystem& h) {
    QTextBrowser* b = Browser(h);
    return b ? b->toPlainText() : QString();
}

TEST(Help, TopicsAreFoundWithoutRegardToCase) {
    struct Case { const char* topic; const char* path; const char* heading; };
    // One help system serves all the cases, so each topic after the first is shown in place of
    // another. "dic.htm#abazinka" must report "/dic.htm", without the anchor, and an empty topic
    // leads to the start page.
    help::THookHelpSystem h(kFixture);
    for (const Case& c : {Case{"rules.htm", "/rules.htm", "Правила игры"},
                          Case{"RULES.HTM", "/rules.htm", "Правила игры"},
                          Case{"Play.Htm", "/play.htm", "Как начать новую партию"},
                          Case{"dic.htm#abazinka", "/dic.htm", "Толковый словарь"},
                          Case{"", "/index.htm", "Справка по игре"}}) {
        SCOPED_TRACE(c.topic);
        ASSERT_TRUE(h.ShowTopic(c.topic));
        ASSERT_NE(h.Window(), nullptr);
        EXPECT_TRUE(h.Window()->isVisible());
        EXPECT_EQ(h.CurrentTopic(), c.path) << "the name as the file stores it";
        EXPECT_TRUE(PageText(h).contains(QString::fromUtf8(c.heading))) << PageText(h).toStdString();
    }
    EXPECT_EQ(h.Window()->windowTitle(), QStringLiteral("Справка по игре"));
    // Closing hides the window but keeps the object, so Window() can still be used on the next
    // line.
    h.CloseAll();
    EXPECT_FALSE(h.Window()->isVisible());
}

// Style sheets, pictures and links of a page come from the same help file.
TEST(Help, PageResourcesAndLinksResolveInsideTheFile) {
    help::THookHelpSystem h(kFixture);
    ASSERT_TRUE(h.ShowTopic("rules.htm"));
    QTextBrowser* b = Browser(h);
    ASSERT_NE(b, nullptr);

    QTextCursor heading(b->document()->firstBlock());
    // charFormat describes the character before the cursor, so one step to the right makes it the
    // first letter of the heading.
    heading.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(heading.charFormat().foreground().color(), QColor(255, 0, 0)) << "style/help.css";

    QVariant pic = b->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pics/tile.png")));
    // Bytes that are missing or unreadable give a null image of size 0 by 0, so the size check
    // also proves that the picture was found and decoded.
    EXPECT_EQ(QImage::fromData(pic.toByteArray()).size(), QSize(8, 8));

    // Emitting the signal stands in for a mouse click. The handler has finished when emit returns,
    // so the topic can be checked at once.
    emit b->anchorClicked(QUrl(QStringLiteral("Play.htm")));  // written in another case
    EXPECT_EQ(h.CurrentTopic(), "/play.htm");
    EXPECT_TRUE(PageText(h).contains(QStringLiteral("Как начать")));
    emit b->anchorClicked(QUrl(QStringLiteral("rules.htm#top")));
    EXPECT_EQ(h.CurrentTopic(), "/rules.htm");
    // The long form of a link puts the help file before "::" and the page after it; only the page
    // part shows up in the current topic.
    emit b->anchorClicked(QUrl(QStringLiteral("ms-its:fixture.chm::/dic.htm")));
    EXPECT_EQ(h.CurrentTopic(), "/dic.htm");
}

TEST(Help, MissingTopicIsReportedInTheWindow) {
    help::THookHelpSystem h(kFixture);
    // A failed topic still opens the window, since the message has to appear somewhere, but no
    // topic becomes current.
    EXPECT_FALSE(h.ShowTopic("nothere.htm"));
    ASSERT_NE(h.Window(), nullptr);
    EXPECT_TRUE(h.Window()->isVisible());
    EXPECT_EQ(h.CurrentTopic(), "");
    EXPECT_TRUE(PageText(h).contains(QStringLiteral("В файле справки нет раздела «nothere.htm»")));
    EXPECT_TRUE(h.ShowTopic("dic.htm")) << "and the next topic shows as usual";
}

TEST(Help, IndexKeywordsAreReadInOrder) {
    help::THookHelpSystem h(kFixture);
    // The source text is UTF-8 while keywords come back in Windows-1251, so Ansi converts the
    // expected words before they are compared.
    EXPECT_EQ(h.IndexKeywords(), (std::vector<std::string>{Ansi("АБАЖУР"), Ansi("АБАЗИНКА"),
                                                           Ansi("ВАГОН & ПОЕЗД"), Ansi("Правила")}));
    EXPECT_EQ(h.Window(), nullptr) << "reading the index opens no window";
}

// The look-up selects the first keyword that starts with the word, in any
// case, and shows its topic.
TEST(Help, LookUpSelectsTheKeywordThatStartsWithTheWord) {
    struct Case { const char* word; bool found; const char* keyword; const char* topic; };
    help::THookHelpSystem h(kFixture);
    // "АБА" fits both АБАЖУР and АБАЗИНКА, and the earlier one in the index wins; "абаз" passes
    // over АБАЖУР at the fourth letter. "АБАЖУРЫ" finds nothing because the keyword must start
    // with the word, not the word with the keyword.
    for (const Case& c : {Case{"абаз", true, "АБАЗИНКА", "/dic.htm"},
                          Case{"АБА", true, "АБАЖУР", "/dic.htm"},
                          Case{"вагон", true, "ВАГОН & ПОЕЗД", "/dic.htm"},
                          Case{"ПРАВИЛА", true, "Правила", "/rules.htm"},
                          Case{"ЖУК", false, "", ""},
                          Case{"АБАЖУРЫ", false, "", ""}}) {
        SCOPED_TRACE(c.word);
        // Hiding the window first makes the visibility check below prove that this look-up showed
        // it, even when it found nothing.
        h.CloseAll();
        EXPECT_EQ(h.LookUp(Ansi(c.word)), c.found);
        // On a miss this expects an empty string, so the selection made by the previous case must
        // have been cleared.
        EXPECT_EQ(h.SelectedKeyword(), Ansi(c.keyword));
        EXPECT_TRUE(h.Window()->isVisible());
        if (c.found) {
            EXPECT_EQ(h.CurrentTopic(), c.topic);
        }
        auto* list = h.Window()->findChild<QListWidget*>();
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->isVisible()) << "the index is shown beside the page";
        // The list keeps all four keywords after a look-up; it is not narrowed to those that
        // match.
        EXPECT_EQ(list->count(), 4);
    }
    EXPECT_TRUE(h.DisplayIndex());
    EXPECT_EQ(h.SelectedKeyword(), "");
}

TEST(Help, MissingOrBrokenFileFailsCleanly) {
    // The process number keeps test programs that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("lexaro-help-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string broken = (dir / "broken.chm").string();
    // The text begins with the signature of a real help file, so a reader that checked only those
    // four letters would accept it.
    std::ofstream(broken) << "ITSF but not really a help file";
    for (const std::string& file : {(dir / "absent.chm").string(), broken}) {
        SCOPED_TRACE(file);
        help::THookHelpSystem h(file);
        EXPECT_TRUE(h.IndexKeywords().empty());
        EXPECT_FALSE(h.ShowTopic("rules.htm"));
        ASSERT_NE(h.Window(), nullptr);
        EXPECT_TRUE(PageText(h).contains(QStringLiteral("Не удается открыть файл справки")));
        EXPECT_FALSE(h.DisplayIndex(Ansi("АБА")));
        EXPECT_FALSE(h.LookUp(Ansi("АБА")));
        EXPECT_EQ(h.CurrentTopic(), "");
        h.CloseAll();
    }
    fs::remove_all(dir);
}

// Help files damaged where a reader divides, loops or reads past its data:
// each opens and shows what it can, or shows the message; none stops the game.
TEST(Help, DamagedFilesShowTheMessageOrWhatTheyHold) {
    std::string good;
    {
        std::ifstream in(kFixture, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A fixture that could not be read leaves the string empty; this stops the test before
    // anything is searched or cut.
    ASSERT_GT(good.size(), 4096u);
    // The ASSERT macros return without a value, so a lambda that returns a position has to use
    // EXPECT.
    auto at = [&](const char* signature) {
        std::size_t p = good.find(signature);
        EXPECT_NE(p, std::string::npos) << signature;
        return p;
    };
    // The reset table of the compressed section: version 2, then the entry
    // size 8 and the table offset 0x28 at +8.
    std::size_t resetTable = std::string::npos;
    // The bound leaves 0x28 bytes after each match, so the later write at +0x20 stays inside the
    // data. The patterns contain zero bytes, so their lengths are given explicitly. The loop does
    // not stop at a match, so the last one counts.
    for (std::size_t p = 0; p + 0x28 <= good.size(); p += 4)
        if (good.compare(p, 4, std::string("\2\0\0\0", 4)) == 0 &&
            good.compare(p + 8, 8, std::string("\x08\0\0\0\x28\0\0\0", 8)) == 0)
            resetTable = p;
    ASSERT_NE(resetTable, std::string::npos);
    const std::size_t lzxc = at("LZXC"), itsp = at("ITSP"), pmgl = at("PMGL");
    // Takes the bytes by value, so each case damages its own copy of the good file. The number is
    // stored low byte first: 0x28 would become 28 00 00 00.
    auto put32 = [](std::string bytes, std::size_t offset, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(v >> (8 * i));
        return bytes;
    };

    // opens: the file is still read as a help file (what is sound in it shows);
    // otherwise every call shows the message.
    struct Case { const char* what; std::string bytes; bool opens; bool pages; };
    // A file can open and still have no pages, when its directory is sound but the compressed
    // section cannot be unpacked. The last case is of this kind: the cut falls 64 bytes before the
    // reset table, so the table is lost too.
    const std::vector<Case> cases = {
        {"zero block length in the reset table", put32(good, resetTable + 0x20, 0), true, false},
        {"no windows per reset", put32(good, lzxc + 16, 0), true, true},
        {"zero window size", put32(good, lzxc + 12, 0), true, false},
        {"zero reset interval", put32(good, lzxc + 8, 0), true, false},
        {"a directory chunk that is its own next", put32(good, pmgl + 0x10, 0), true, true},
        {"a directory of 2^32-1 chunks", put32(good, itsp + 0x2C, 0xFFFFFFFFu), false, false},
        {"a directory chunk size of zero", put32(good, itsp + 0x10, 0), false, false},
        {"cut after 204 bytes", good.substr(0, 204), false, false},
        {"cut inside the compressed pages", good.substr(0, resetTable - 64), true, false},
    };
    const fs::path dir = fs::temp_directory_path() / ("lexaro-help-bad-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = (dir / "lexaro.chm").string();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        help::THookHelpSystem h(file);
        // The keywords are read before any topic is shown and checked below. They depend on the
        // same damage as the pages: all four come back when pages can be read, and none otherwise.
        const std::vector<std::string> keywords = h.IndexKeywords();
        EXPECT_EQ(h.ShowTopic("rules.htm"), c.pages);
        ASSERT_NE(h.Window(), nullptr);
        if (c.pages) {
            EXPECT_EQ(h.CurrentTopic(), "/rules.htm");
            EXPECT_TRUE(PageText(h).contains(QStringLiteral("Правила игры")));
            EXPECT_EQ(keywords.size(), 4u);
        } else {
            EXPECT_EQ(h.CurrentTopic(), "");
            EXPECT_TRUE(PageText(h).contains(QStringLiteral("Не удается открыть файл справки")))
                << PageText(h).toStdString();
            EXPECT_TRUE(keywords.empty());
        }
        // With no keywords there is nothing to match, so the look-up succeeds only where the pages
        // can be read.
        EXPECT_EQ(h.LookUp(Ansi("АБА")), c.pages);
        EXPECT_EQ(h.ShowTopic(""), c.pages) << "the start page";
        if (!c.opens) {
            // This is the text left by ShowTopic("") just above. For files that open but have no
            // pages, only its return value is checked.
            EXPECT_TRUE(PageText(h).contains(QStringLiteral("Не удается открыть файл справки")));
        }
        h.CloseAll();
    }
    fs::remove_all(dir);
}

// The game names its help file as it writes names: any case, backslashes.
TEST(Help, HelpFileIsFoundByItsGameName) {
    const fs::path old = fs::current_path();
    const fs::path dir = fs::temp_directory_path() / ("lexaro-help-name-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Help");
    // The copy is stored as "Help/Lexaro.chm", while the name asked for below differs in case in
    // both parts, so an exact match would fail on a case-sensitive file system.
    fs::copy_file(kFixture, dir / "Help" / "Lexaro.chm", fs::copy_options::overwrite_existing);
    fs::current_path(dir);
    // The name is relative, so the object has to be made while the temporary folder is still
    // current.
    help::THookHelpSystem h("HELP\\lexaro.CHM");
    fs::current_path(old);  // resolved when made, so a later change of folder does not matter
    EXPECT_EQ(h.IndexKeywords().size(), 4u);
    EXPECT_TRUE(h.ShowTopic("dic.htm"));
    fs::remove_all(dir);
}

}  // namespace
