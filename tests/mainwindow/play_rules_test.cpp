// The referee of a move as the player meets it in the main window: every word
// of a long move is scored, the quick look's points are readable, a dictionary
// that cannot be read gives the stars back, the star window's letters lie in
// its panel, and an exchange that returns nothing is no pass.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

#include "game/Errormes.h"
#include "game/Strwnd.h"
#include "mainwindow/MainScreen.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Timer.h"
#include "play_env.h"
#include "tests/common/ModalWatchdog.h"

namespace playtest {
namespace {

namespace fs = std::filesystem;

void Press(const vcl::TImage* button) { ClickAt(button->Left() + 20, button->Top() + 20); }
vcl::TImage* GoButton() { return CurrentPlayer == 2 ? MainScreen->GoButton2 : MainScreen->GoButton1; }

// Gives the player these rack letters ("*" a star) on the tiles he holds.
void Deal(int player, const char* utf8) {
  const std::string codes = Codes(utf8);
  std::size_t k = 0;
  for (TRackTile& s : Racks[player]) {
    vcl::TImage* t = TileImageAt(s.Image);
    if (!t || k == codes.size()) continue;
    const auto code = codes[k] == '*' ? kStar : static_cast<std::uint8_t>(codes[k]);
    ++k;
    s.Letter = code;
    t->SetHint(std::string(1, static_cast<char>(code)));
    t->SetHelpContext(code == kStar ? 1 : 0);
    if (vcl::TPicture* p = TilePicture(0, code)) t->Picture().Assign(p);
  }
  ASSERT_EQ(k, codes.size()) << "the rack holds fewer tiles";
}

// Lays the player's rack tiles, in slot order, along a row from a column.
void LayAcross(int player, int x, int y, int count) {
  const std::vector<vcl::TImage*> rack = RackTiles(player);
  for (int i = 0; i < count; ++i) LayTile(rack[static_cast<std::size_t>(i)], x + i, y);
}

// Adds words of the test's own to the program folder's dictionary copy.
void AddToDictionary(std::initializer_list<const char*> words) {
  for (const char* w : words) {
    const std::string codes = Codes(w);
    const fs::path file = "DICT/diction." + std::to_string(DictionaryFileOf(codes));
    std::ofstream(file, std::ios::binary | std::ios::app) << "\r\n" << codes << "\r\n";
  }
  ForgetDictionary(0);
}

std::string Logged(int player, int row) { return rtl::Cp1251ToUtf8(ConvertWordCoding(LaidWords[row][player].Word.view(), 1)); }

class RulesTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    AutoLetterChoice = true;
  }
};

// Seven tiles under a seven-letter word: seven two-letter words down and the
// row's own word across, eight in all, and every one is scored and logged.
TEST_F(RulesTest, EveryWordOfAnEightWordMoveIsScoredAndLogged) {
  AddToDictionary({"ЯУПЭМАЮ", "КМАНОДГ"});
  StartTwoPlayers(1);
  const int first = CurrentPlayer, second = 3 - first;
  Deal(first, "ЯУПЭМАЮ");
  LayAcross(first, 5, 8, 7);
  Press(GoButton());
  ASSERT_EQ(Logged(first, 1), "ЯУПЭМАЮ");
  ASSERT_EQ(CurrentPlayer, second);

  const int before = Players[second].Score;
  Deal(second, "КМАНОДГ");
  LayAcross(second, 5, 9, 7);
  Press(GoButton());
  ASSERT_EQ(CurrentPlayer, first) << "the move was accepted";

  std::multiset<std::string> logged;
  int sum = 0;
  for (int r = 1; r <= LoggedWords(second); ++r) {
    logged.insert(Logged(second, r));
    sum += LaidWords[r][second].Score;
  }
  EXPECT_EQ(logged, (std::multiset<std::string>{"КМАНОДГ", "ЯК", "УМ", "ПА", "ЭН", "МО", "АД", "ЮГ"}));
  EXPECT_EQ(Players[second].Score - before, sum + 15) << "the words and the seven-tile premium";
  for (int r = 1; r <= LoggedWords(second); ++r) {
    const TLaidWord& w = LaidWords[r][second];
    if (w.Dir != 1) continue;
    EXPECT_EQ(std::make_tuple(w.First, w.Last, w.Line), std::make_tuple(5, 11, 9));
  }
  const std::string portrait = rtl::Cp1251ToUtf8((second == 1 ? Player1ImageRef : Player2ImageRef)->Hint());
  EXPECT_NE(portrait.find("КМАНОДГ"), std::string::npos) << portrait;
  // The repeat rule knows the long word from now on.
  std::uint8_t f = 0, l = 0, line = 0, dir = 0;
  EXPECT_TRUE(IsWordLaid(Codes("КМАНОДГ"), f, l, line, dir));
}

// The dictionary of the word the stars make cannot be read: the error reaches
// the error box, and the stars are stars again, so the next press asks their
// letters once more instead of committing the old choice.
TEST_F(RulesTest, AnUnreadableDictionaryGivesTheStarsBack) {
  StartAgainstComputer(1);
  ASSERT_EQ(CurrentPlayer, 1);
  Deal(1, "*О*КТРС");
  LayAcross(1, 7, 8, 3);
  static int asked;
  asked = 0;
  testcommon::SetWatchedModalHook([](vcl::TForm& form) {
    if (&form == StarWindow) {
      ++asked;
      StarWindow->SetTag(0x80);  // А
      StarWindow->SetModalResult(vcl::mrYes);
    } else if (&form == ErrorWindow) {
      Messages.push_back(rtl::Cp1251ToUtf8(ErrorWindow->Text->Caption()));
      ErrorWindow->X_Button->Click();
    } else {
      form.SetModalResult(vcl::mrNo);
    }
  });
  const fs::path dictionary = "DICT/diction.1", aside = "diction.1.aside";
  fs::rename(dictionary, aside);
  ForgetDictionary(0);

  Press(GoButton());
  EXPECT_EQ(asked, 2);
  ASSERT_EQ(mwtest::ErrorBoxes.size(), 1u) << "the file error reached the error box";
  for (int x : {7, 9}) {
    EXPECT_EQ(Board[x][8].WorkLetter, kStar) << x;
    const vcl::TImage* t = CellImage(x, 8);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Hint(), std::string(1, static_cast<char>(kStar))) << x;
  }
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) EXPECT_EQ(Board[x][y].IsNew, 0) << x << "," << y;
  EXPECT_EQ(LoggedWords(1), 0);
  EXPECT_TRUE(MainScreen->GoButton1->Enabled()) << "the button can be pressed again";

  fs::rename(aside, dictionary);
  ForgetDictionary(0);
  Press(GoButton());
  EXPECT_EQ(asked, 4) << "both stars are asked again";
  EXPECT_EQ(LoggedWords(1), 0) << "АОА is no word";
  ASSERT_FALSE(Messages.empty());
  EXPECT_EQ(Messages.back(), "НЕИЗВЕСТНОЕ СЛОВО. ВОЗМОЖНО ОНО СОДЕРЖИТ ОШИБКИ.");
  EXPECT_EQ(Board[7][8].WorkLetter, kStar);
}

// A damaged save left no free face-down slot: the marked tile stays in the
// rack, and an exchange that gave nothing back is not counted as a pass.
TEST_F(RulesTest, AnExchangeThatReturnsNoTileIsNoPass) {
  StartAgainstComputer(1);
  ASSERT_EQ(CurrentPlayer, 1);
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y)
      if (Board[x][y].BagLetter == kBlank) Board[x][y].BagLetter = kFirstLetter;
  Players[1].Passes = 2;
  const std::uint8_t letter = Racks[1][3].Letter;
  const vcl::TImage* tile = TileImageAt(Racks[1][3].Image);
  Racks[1][3].Marked = 1;
  Press(MainScreen->ChangeButton1);
  EXPECT_EQ(Players[1].Passes, 2);
  EXPECT_EQ(Racks[1][3].Letter, letter);
  EXPECT_EQ(TileImageAt(Racks[1][3].Image), tile);
  EXPECT_EQ(Racks[1][3].Marked, 0);
  EXPECT_EQ(tile->Tag(), 1) << "still the player's tile";
}

// Pixels of a picture inside a rectangle: how many match a test.
template <class Test>
int CountPixels(const QImage& shot, const QRect& r, Test test) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += test(QColor(shot.pixel(x, y)));
  return n;
}
bool Near(const QColor& c, int r, int g, int b) {
  return std::abs(c.red() - r) < 40 && std::abs(c.green() - g) < 40 && std::abs(c.blue() - b) < 40;
}

// The quick look's points stand on their own plate over the word: white on
// blue, and red on maroon for the word a hint offered, as the window shows them.
TEST_F(RulesTest, QuickLookPointsShowOnTheirPlate) {
  struct Look {
    const char* name;
    bool hinted;
    int text[3], plate[3];
  };
  for (const Look& c : {Look{"plain", false, {255, 255, 255}, {0, 0, 255}},
                        Look{"hinted", true, {255, 0, 0}, {128, 0, 0}}}) {
    SCOPED_TRACE(c.name);
    StartAgainstComputer(1);
    ASSERT_EQ(CurrentPlayer, 1);
    Deal(1, "КОТ");
    LayAcross(1, 7, 8, 3);
    if (c.hinted) Hints.push_back(TCandidate{.Word = Codes("КОТ"), .Start = 7, .Line = 8, .Dir = 1});
    vcl::TLabel* label = MainScreen->Prevalue[1];
    QImage shot;
    QRect plate;
    vcl::TTimer watch(nullptr);
    watch.SetInterval(100);
    watch.OnTimer = [&](vcl::TObject*) {
      if (!shot.isNull() || !label->Visible()) return;
      shot = MainScreen->Widget()->grab().toImage();
      plate = QRect(label->Left(), label->Top(), label->Width(), label->Height());
    };
    watch.SetEnabled(true);
    Press(MainScreen->PreviewButton);
    watch.SetEnabled(false);
    ASSERT_FALSE(shot.isNull()) << "the points were shown";
    EXPECT_EQ(plate.topLeft(), QPoint(28 * 7 + 168, 28 * 8 + 25));
    ASSERT_GT(plate.width() * plate.height(), 100);
    const int all = plate.width() * plate.height();
    const int onPlate = CountPixels(shot, plate, [&](const QColor& p) { return Near(p, c.plate[0], c.plate[1], c.plate[2]); });
    const int text = CountPixels(shot, plate, [&](const QColor& p) { return Near(p, c.text[0], c.text[1], c.text[2]); });
    EXPECT_GT(onPlate, all / 2) << onPlate << " of " << all;
    EXPECT_GT(text, 15) << "the points are drawn";
    EXPECT_FALSE(label->Visible()) << "hidden after the blinking";
    TearDown();
    SetUp();
  }
}

// The 32 letters of the star window lie inside the panel of its picture,
// clear of the caption band, and every row of them shows.
TEST_F(RulesTest, StarWindowLettersLieInsideItsPanel) {
  StartAgainstComputer(1);
  ASSERT_EQ(CurrentPlayer, 1);
  Deal(1, "К*Т");
  LayAcross(1, 7, 8, 3);
  static QImage shot;
  shot = QImage();
  testcommon::SetWatchedModalHook([](vcl::TForm& form) {
    if (&form == StarWindow) {
      if (shot.isNull()) shot = StarWindow->Widget()->grab().toImage();
      StarWindow->SetModalResult(vcl::mrNo);
    } else if (&form == ErrorWindow) {
      ErrorWindow->X_Button->Click();
    } else {
      form.SetModalResult(vcl::mrNo);
    }
  });
  Press(GoButton());
  ASSERT_FALSE(shot.isNull()) << "the star window was shown";
  ASSERT_NE(StarWinBitmap, nullptr);
  const QImage back = StarWinBitmap->Image().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shot.size(), back.size());
  // The panel drawn in the picture, and the cancel button below it.
  const QRect panel(6, 28, 194, 146), cancel(162, 177, 33, 33);
  const auto letterInk = [&](int x, int y) {
    const QColor p(shot.pixel(x, y));
    return shot.pixel(x, y) != back.pixel(x, y) && p.red() > 150 && p.green() < 100 && p.blue() < 100;
  };
  int outside = 0;
  int rows[6] = {};
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      if (!letterInk(x, y) || cancel.contains(x, y)) continue;
      if (!panel.contains(x, y)) {
        ++outside;
        continue;
      }
      ++rows[std::min(5, (y - panel.top()) / 24)];
    }
  EXPECT_EQ(outside, 0) << "letter pixels outside the panel";
  for (int r = 0; r < 6; ++r) EXPECT_GT(rows[r], 20) << "row " << r;
  for (const vcl::TLabel* l : StarWindow->Labels)
    EXPECT_TRUE(panel.contains(QRect(l->Left(), l->Top(), l->Width(), l->Height()))) << l->Name();
}

}  // namespace
}  // namespace playtest
