// Writes the fuzz targets' seed inputs with the game's own writers:
//   lexaro_fuzz_seeds <folder> <help file>...
// makes <folder>/<target>/ for each target and fills it.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/art/Output.h"
#include "data/dict/DictBuild.h"
#include "formats/SaveRecord.h"
#include "formats/SongList.h"
#include "fuzz/FuzzSupport.h"
#include "game/Procs.h"
#include "mainwindow/Settings.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Path.h"
#include "tests/formats/SaveFixtures.h"

namespace fs = std::filesystem;

namespace {

// Missing parents are made too and a folder already there is accepted, so a second run fills the
// same folders again.
fs::path Folder(const fs::path& root, const char* target) {
  fs::path dir = root / target;
  fs::create_directories(dir);
  return dir;
}

void Bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  fuzz::WriteBytes(path, bytes.data(), bytes.size());
}

void Text(const fs::path& path, const std::string& text) {
  fuzz::WriteBytes(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void Saves(const fs::path& root) {
  const fs::path dir = Folder(root, "fuzz_save");
  auto save = fixtures::ValidSave();
  formats::WriteSaveFile((dir / "game").string(), *save);
  // Both saves come from one record changed in place, so the plain game has to be written before
  // these changes. The second adds another mode, another player to move and a copy of the first
  // laid word in the neighbouring entry.
  save->GameMode = 1;
  save->CurrentPlayer = 2;
  save->LaidWords[0][1] = save->LaidWords[0][0];
  formats::WriteSaveFile((dir / "two-players").string(), *save);

  const fs::path old = Folder(root, "fuzz_oldsave");
  for (const char* text : {"(+12)", "КОТ (+12)ДОМ (+7)"}) {
    auto record = fixtures::ValidOldSave(rtl::Ansi(text));
    // Write is handed only a pointer, so the buffer must have the record's full size beforehand.
    std::vector<std::uint8_t> bytes(formats::TOldSaveRecord::Size);
    record->Write(bytes.data());
    // The test looks at the unconverted literal: "(+12)" has '+' at index 1, while the other text
    // begins with a word, so each record gets its own file name.
    Bytes(old / (text[1] == '+' ? "one-word" : "two-words"), bytes);
  }

  const fs::path scores = Folder(root, "fuzz_wordscores");
  Text(scores / "one", rtl::Ansi("КОТ(+12)"));
  // The scores cover a space before the sign and 255, the largest value a one-byte score can hold.
  Text(scores / "three", rtl::Ansi("КОТ(+12)ДОМ( +7)РЕКА(+255)"));
}

// WriteSettingsFile takes its content from the global settings, so "start" must be written before
// the assignments below; written later, it would equal "played".
void Settings(const fs::path& root) {
  const fs::path dir = Folder(root, "fuzz_settings");
  WriteSettingsFile((dir / "start").string());
  HallOfFame[1].Name = rtl::Ansi("ИГРОК");
  HallOfFame[1].Low = "412";
  HallOfFame[2].Name = rtl::Ansi("КОМПЬЮТЕР");
  HallOfFame[2].Low = "305";
  HallOfFame[2].High = "1";
  GameLimit = "Score-300 ";
  WordStock = rtl::Ansi("О");
  WriteSettingsFile((dir / "played").string());

  const fs::path profile = Folder(root, "fuzz_profile");
  const std::string name = rtl::Ansi("Игрок");
  // The writer takes a player's name and not a path, so the profile is first saved where
  // ResolveName finds it and then copied among the seeds. The name is the one fuzz_profile loads.
  SavePlayerProfile(name);
  fs::copy_file(rtl::ResolveName(ProfileFileName(name)), profile / "player", fs::copy_options::overwrite_existing);
}

void Songs(const fs::path& root) {
  const fs::path dir = Folder(root, "fuzz_songlist");
  Bytes(dir / "four", formats::EncodeSongList({{"OdeToJoy.mid", "MEDIA\\"},
                                               {"Minuet.mid", "MEDIA\\"},
                                               {"Korobeiniki.mid", "MEDIA\\"},
                                               {rtl::Ansi("Вальс.mid"), "/home/player/music/"}}));
}

void Dictionaries(const fs::path& root) {
  const fs::path dir = Folder(root, "fuzz_dict");
  const dict::DictionaryLines lines = dict::ParseWordList(
      "АБА=О\nАБАЖУР=И\nБАЛКОН=О\nБАНК=О\nВАГОН=О\nДОМ=О\nДОМИК=И\nКОТ=О\nКОШКА=Б\n");
  const fs::path dictDir = root / "dict-files";
  dict::WriteDictionary(lines, dictDir);
  for (int n : {1, 2, 3, 5, 12}) {
    // A byte of n - 1 goes ahead of the file's content, so the seed from dictionary 12 begins with
    // 11. DictionaryFileOf picks a word's file by its first letter; the list above has five first
    // letters, and five files are read back.
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(n - 1)};
    const std::vector<std::uint8_t> file = fuzz::ReadBytes(dictDir / dict::DictionaryFileName(n));
    bytes.insert(bytes.end(), file.begin(), file.end());
    Bytes(dir / ("diction." + std::to_string(n)), bytes);
  }
  // The built dictionaries are needed only until their prefixed copies are written.
  fs::remove_all(dictDir);
  // A user's list as the word-list editor writes it: display letters.
  Text(dir / "user-list", std::string(1, '\0') + rtl::Ansi("ДОМИК\r\nКОТЁНОК\r\nЁЖ=О\r\n"));
}

void Pictures(const fs::path& root) {
  const fs::path dir = Folder(root, "fuzz_picture");
  art::Output out(dir);
  QImage tile(28, 28, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so it is cleared before the circle is drawn.
  tile.fill(Qt::transparent);
  {
    // The inner block ends the painter before the image is saved and copied.
    QPainter p(&tile);
    p.setBrush(QColor(230, 200, 120));
    p.drawEllipse(2, 2, 24, 24);
  }
  out.bmp("tile.bmp", tile);
  std::vector<QImage> frames;
  for (int i = 0; i < 3; ++i) {
    QImage f = tile.copy();
    QPainter p(&f);
    // The square starts at x = 0, 4 and 8 in turn, so no two frames are alike.
    p.fillRect(4 * i, 10, 8, 8, QColor(40, 80, 200));
    frames.push_back(f);
  }
  out.gif("button.gif", frames, 10, true);
  out.gif("still.gif", {tile}, 0, false, false);
}

void HelpFiles(const fs::path& root, int argc, char** argv) {
  const fs::path dir = Folder(root, "fuzz_help");
  // Arguments from index 2 on are help files, index 1 being the seed folder. Only the file name is
  // kept, so of two files with the same name the later one stays.
  for (int i = 2; i < argc; ++i) fs::copy_file(argv[i], dir / fs::path(argv[i]).filename(),
                                               fs::copy_options::overwrite_existing);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <folder> [help file...]\n", argv[0]);
    return 2;
  }
  // The root is made absolute before EnterWorkFolder, so the seeds' place does not depend on the
  // current folder afterwards.
  const fs::path root = fs::absolute(argv[1]);
  fuzz::EnterWorkFolder();
  // The application object takes argc by reference and removes the options Qt recognises, so
  // HelpFiles, called later, sees only what remains.
  QGuiApplication app(argc, argv);
  Saves(root);
  Settings(root);
  Songs(root);
  Dictionaries(root);
  Pictures(root);
  HelpFiles(root, argc, argv);
  return 0;
}
