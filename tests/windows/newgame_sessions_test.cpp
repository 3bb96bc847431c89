// Random sessions over the real new-game window: names typed, chosen from
// the dropped list and corrected in either list, the portrait chooser and
// the settings window opened, the strength cycled, Enter and Esc, and the
// window opened again after a start or a cancel. After every step each list
// shows what the player last typed or chose, each frame the portrait of the
// player it names, and the texts the options in force; at a start the game's
// players, the known players and the options are what the window showed;
// at the end each profile holds the options its player left with.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QWidget>
#include <map>
#include <random>
#include <sstream>

#include "game/Procs.h"
#include "newgame_env.h"
#include "platform/rtl/Cp1251.h"
#include "platform/vcl/TestSupport.h"
#include "tests/common/ControlWalk.h"
#include "windows/Images.h"
#include "windows/newgame.h"

using namespace ngtest;
using rtl::Ansi;

namespace {

TNewGameWindow& W() { return *NewGameWindow; }

#if defined(__SANITIZE_ADDRESS__)
constexpr int kSessions = 25;  // several times slower
#else
constexpr int kSessions = 120;
#endif

struct Options {
  int intellect = 2;
  std::string limit;
  bool operator==(const Options&) const = default;
};

// What the player expects the window and the game to hold.
struct Model {
  int mode = 0;
  std::string text[3];   // [1], [2]: the lists' texts (Windows-1251)
  std::string frame[3];  // the portraits the frames name
  TPlayer first;         // Players[1] as the window leaves it
  std::array<TPlayer, 21> known{};
  Options options;
  std::map<std::string, Options> profiles;  // by upper-case name

  int KnownIndex(const std::string& text) const {
    if (text.empty()) return 0;
    for (int k = 1; k <= 20; ++k)
      if (!known[k].Name.empty() && rtl::AnsiSameText(known[k].Name.view(), text)) return k;
    return 0;
  }
  // A change of a list's text: its frame shows the named player's portrait
  // (the side's default for a new name); the first list also saves the
  // leaving player's options and takes the named player with his own.
  void Changed(int list, const std::string& text) {
    this->text[list] = text;
    const int k = KnownIndex(text);
    if (list == 1) {
      profiles[first.Name.str()] = options;
      if (k) {
        first = known[k];
        if (auto p = profiles.find(first.Name.str()); p != profiles.end()) options = p->second;
      }
    }
    frame[list] = k ? known[k].Portrait.str() : (list == 1 ? "Yant1" : "Miva1");
  }
};

class Session {
 public:
  Session(std::uint32_t seed, int number) : rng_(seed * 1000003u + static_cast<std::uint32_t>(number)) {}

  void Run() {
    SetUpWorld();
    const int openings = Pick(2) + 1;
    for (int opening = 0; opening < openings && !::testing::Test::HasFailure(); ++opening) PlayOneOpening();
    CheckProfiles();
  }

  std::string Trace() const { return trace_.str(); }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  void SetUpWorld() {
    ResetGame();
    m_ = Model{};
    Know("ЛЕНА", "Lena1");
    Know("ДИМА", "Dima1");
    Know("ЁЖИК", "Bory1");
    for (int k = 1; k <= 20; ++k) m_.known[k] = KnownPlayers[k];
    Store(Ansi("ЛЕНА"), {3, "Score-300 "});
    Store(Ansi("ЁЖИК"), {1, "Time-30 "});
    m_.mode = Pick(2);
    GameMode = static_cast<std::uint8_t>(m_.mode);
    const int first = Pick(4);  // 0 the default player
    if (first) Players[1] = KnownPlayers[first];
    if (m_.mode == 1) {
      Players[2] = TPlayer{};
      Players[2].Name = Ansi("ИГРОК 2");
      Players[2].Id = 1;
      Players[2].Portrait = "Miva1";
      const int second = (first + 1 + Pick(3)) % 4;
      if (second) Players[2] = KnownPlayers[second];
    }
    // The players' pictures, as the main window loads them.
    Player1Picture->LoadFromFile(FindPortrait(Players[1].Portrait.view()));
    Player2Picture->LoadFromFile(FindPortrait(Players[2].Portrait.view()));
    Intellect = 2;
    GameLimit = "";
    m_.options = {2, ""};
    m_.first = Players[1];
    trace_ << "mode " << m_.mode << ", last players " << rtl::Cp1251ToUtf8(Players[1].Name.str()) << " / "
           << rtl::Cp1251ToUtf8(Players[2].Name.str()) << "\n";
  }

  void Store(const std::string& name, const Options& o) {
    Intellect = static_cast<std::uint8_t>(o.intellect);
    GameLimit = o.limit;
    ASSERT_TRUE(SavePlayerProfile(name));
    m_.profiles[name] = o;
  }

  void PlayOneOpening() {
    // The window shows the players of the last game.
    for (int p : {1, 2}) {
      m_.text[p] = Players[p].Name.str();
      m_.frame[p] = Players[p].Portrait.str();
    }
    m_.first = Players[1];
    // The new-game command puts it at the main window's corner first.
    W().SetBounds(0, 0, W().Width(), W().Height());
    trace_ << "open\n";
    const int result = OpenNewGame([&](vcl::TForm& f) {
      Check("opened");
      for (int step = 0; step < 12 && f.ModalResult() == vcl::mrNone && !::testing::Test::HasFailure(); ++step) {
        Step(f);
        if (f.ModalResult() == vcl::mrNone) Check("after the step");
      }
      if (f.ModalResult() == vcl::mrNone) Leave(f, Pick(2) == 0);
      if (f.ModalResult() == vcl::mrNone) Leave(f, false);  // a refused start
    });
    if (result == vcl::mrYes) {
      CheckStart();
    } else {
      CheckCancel();
    }
  }

  vcl::TComboBox* List(int p) { return p == 1 ? W().PlayerList1 : W().PlayerList2; }
  // A list the player may edit: the second only with two humans.
  int AnyList() { return m_.mode == 1 ? Pick(2) + 1 : 1; }

  // A click of the player's closes a list dropped elsewhere first.
  static void ClosePopups() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    KeepActive();
  }

  // The player clicks at the end of the list's field.
  void FocusList(vcl::TComboBox& list) {
    ClosePopups();
    list.SetFocus();
    vcl::test::TypeKey(vcl::VK_END);
  }

  void Key(vcl::TForm& f, int list, char key) {
    std::string text = m_.text[list];
    if (key == 8) {
      if (text.empty()) return;
      text.pop_back();
    } else {
      if (text.size() >= 9) return;
      text += key;
    }
    vcl::test::KeyPress(f, key);
    m_.Changed(list, text);
  }

  void Step(vcl::TForm& f) {
    static const char* const kNames[] = {"гена", "Коля", "ГЕНА", "лена", "ЛЕНА", "Дима", "ёжик", "ЁЖИК", "дИМА", ""};
    const int what = Pick(20);
    if (what < 7) {  // a name typed over what the list held
      const int list = AnyList();
      const std::string name = Ansi(kNames[Pick(10)]);
      trace_ << "type " << list << " '" << rtl::Cp1251ToUtf8(name) << "'\n";
      FocusList(*List(list));
      while (!m_.text[list].empty()) Key(f, list, 8);
      KeepActive();
      for (char c : name) Key(f, list, c);
    } else if (what < 10) {  // a correction at the end of the name
      const int list = AnyList();
      const char letter = Ansi("аеиоуя")[Pick(6)];
      trace_ << "correct " << list << " with '" << rtl::Cp1251ToUtf8(std::string(1, letter)) << "'\n";
      FocusList(*List(list));
      Key(f, list, 8);
      Key(f, list, letter);
    } else if (what < 13) {  // a known name chosen from the dropped list
      const int list = AnyList();
      const int entry = Pick(List(list)->ItemCount());
      trace_ << "choose " << list << " entry " << entry << "\n";
      ChooseEntry(*List(list), entry);
      const std::string item = List(list)->Item(entry);
      if (item != m_.text[list]) m_.Changed(list, item);
    } else if (what < 15) {  // the portrait chooser
      const int p = AnyList();
      const auto& portraits = ImageScreen->Portraits();
      const int pick = Pick(4);  // 3: left by Esc
      trace_ << "chooser " << p << (pick == 3 ? " left" : " pick " + portraits[pick]->Hint()) << "\n";
      Queue([&portraits, pick](vcl::TForm& chooser) {
        if (pick == 3)
          vcl::test::KeyPress(chooser, 27);
        else
          ClickOn(chooser, *portraits[static_cast<std::size_t>(pick)]);
      });
      ClosePopups();
      ClickOn(f, p == 1 ? *W().Image1 : *W().Image2);
      if (pick != 3) {
        const std::string hint = portraits[static_cast<std::size_t>(pick)]->Hint();
        m_.frame[p] = hint;
        // A known player's new portrait is his wherever he is shown.
        if (const int k = m_.KnownIndex(m_.text[p])) {
          m_.known[k].Portrait = hint;
          if (m_.mode == 1 && m_.KnownIndex(m_.text[3 - p]) == k) m_.frame[3 - p] = hint;
        }
      }
    } else if (what < 17) {  // the settings window on its stock or limits page
      static const char* const kLimits[] = {"", "Score-500 ", "Time-60 ", " Move-3 "};
      const std::string limit = kLimits[Pick(4)];
      const bool stock = Pick(2) == 0;
      trace_ << "settings " << (stock ? "stock" : "limits") << " -> '" << limit << "'\n";
      OpenSettingsPage = [this, limit](int) {
        Queue([limit](vcl::TForm& s) {
          GameLimit = limit;  // as its OK stores the page
          s.SetModalResult(vcl::mrOk);
        });
        settings_->ShowModal();
      };
      ClosePopups();
      ClickOn(f, stock ? *W().SetupButton2 : *W().SetupButton3);
      m_.options.limit = limit;
    } else if (what < 18 && m_.mode == 0) {  // the strength cycled
      trace_ << "strength\n";
      ClosePopups();
      ClickOn(f, *W().SetupButton1);
      m_.options.intellect = m_.options.intellect >= 3 ? 1 : m_.options.intellect + 1;
    } else if (what < 19) {
      Leave(f, true);
    } else {
      Leave(f, false);
    }
  }

  // A click on an entry of the list opened by its arrow.
  void ChooseEntry(vcl::TComboBox& list, int entry) {
    FocusList(list);
    list.SetDroppedDown(true);
    QAbstractItemView* view = list.Combo()->view();
    ASSERT_TRUE(view && view->isVisible());
    const QModelIndex index = view->model()->index(entry, 0);
    view->scrollTo(index);
    testcommon::ClickWidget(view->viewport(), view->visualRect(index).center());
    vcl::Application->ProcessMessages();
    ASSERT_FALSE(list.DroppedDown());
  }

  // Enter (start) or Esc (cancel). A start with equal names is refused: the
  // second list is emptied and the window stays.
  void Leave(vcl::TForm& f, bool enter) {
    trace_ << (enter ? "Enter\n" : "Esc\n");
    ClosePopups();
    const std::size_t messages = Messages.size();
    vcl::test::KeyPress(f, enter ? 13 : 27);
    if (!enter) return;
    const bool same = m_.mode == 1 && rtl::AnsiSameText(m_.text[1], m_.text[2]);
    if (same) {
      EXPECT_EQ(f.ModalResult(), vcl::mrNone) << "equal names start no game\n" << Trace();
      EXPECT_EQ(Messages.size(), messages + 1);
      m_.text[2].clear();
    } else {
      EXPECT_EQ(f.ModalResult(), vcl::mrYes) << Trace();
      EXPECT_EQ(Messages.size(), messages);
    }
  }

  void Check(const char* when) {
    SCOPED_TRACE(when);
    for (int p : {1, 2}) {
      // A list left for another control may take the spelling of the known
      // player its text names (the same player).
      const std::string shown = List(p)->Text();
      if (shown != m_.text[p] && rtl::AnsiSameText(shown, m_.text[p])) {
        const int k = m_.KnownIndex(shown);
        EXPECT_TRUE(k && m_.known[k].Name == shown) << "list " << p << " in another case\n" << Trace();
        m_.text[p] = shown;
      }
      EXPECT_EQ(shown, m_.text[p]) << "list " << p << " shows what was typed or chosen\n" << Trace();
      EXPECT_EQ((p == 1 ? W().Shadow1 : W().Shadow2)->Hint(), m_.frame[p]) << "frame " << p << "\n" << Trace();
      EXPECT_TRUE((p == 1 ? W().Image1 : W().Image2)->Picture().Bitmap().Image() == Picture(m_.frame[p]))
          << "portrait " << p << " shown (frame " << m_.frame[p] << ", shows " << Which((p == 1 ? W().Image1 : W().Image2)->Picture().Bitmap().Image()) << ")\n" << Trace();
    }
    EXPECT_EQ(W().Label4->Caption(), StrengthText(m_.mode, m_.options.intellect)) << Trace();
    EXPECT_EQ(W().Label6->Caption(), GameLimitText(m_.options.limit)) << Trace();
    CheckKnown();
  }

  void CheckKnown() {
    for (int k = 1; k <= 20; ++k) EXPECT_EQ(KnownPlayers[k], m_.known[k]) << "known player " << k << "\n" << Trace();
  }

  // The name a list's text registers as, 0 when it names a known player.
  void Register(int p, const std::string& name) {
    for (int k = 1; k <= 20; ++k) {
      if (!m_.known[k].Name.empty()) continue;
      m_.known[k].Name = name;
      m_.known[k].Id = static_cast<std::uint8_t>(p == 1 && name == Ansi("ИГРОК") ? 0 : 100 + k - 1);
      m_.known[k].Portrait = m_.frame[p];
      return;
    }
  }

  void CheckStart() {
    const std::string name1 = rtl::AnsiUpperCase(m_.text[1]);
    const std::string name2 = rtl::AnsiUpperCase(m_.text[2]);
    if (!name1.empty() && !m_.KnownIndex(name1)) Register(1, name1);
    if (m_.mode == 1 && !name2.empty() && !m_.KnownIndex(name2) && name2 != Ansi("ИГРОК 2")) Register(2, name2);
    CheckKnown();
    auto expectPlayer = [&](int p, const std::string& name, const char* empty, int emptyId) {
      if (name.empty() || (p == 2 && name == Ansi(empty))) {
        EXPECT_EQ(Players[p].Name, Ansi(empty)) << Trace();
        EXPECT_EQ(Players[p].Id, emptyId) << Trace();
      } else {
        const int k = m_.KnownIndex(name);
        ASSERT_NE(k, 0);
        EXPECT_EQ(Players[p], m_.known[k]) << "player " << p << " is the known player\n" << Trace();
      }
      EXPECT_EQ(Players[p].Portrait, m_.frame[p]) << "player " << p << " plays with the portrait shown\n" << Trace();
      EXPECT_TRUE((p == 1 ? Player1Picture : Player2Picture)->Bitmap().Image() == Picture(m_.frame[p])) << Trace();
    };
    expectPlayer(1, name1, "ИГРОК", 0);
    if (m_.mode == 1) {
      expectPlayer(2, name2, "ИГРОК 2", 1);
    } else {
      EXPECT_EQ(Players[2].Name, Ansi("КОМПЬЮТЕР")) << Trace();
    }
    EXPECT_EQ((Options{Intellect, GameLimit.str()}), m_.options) << "the options shown are the game's\n" << Trace();
    trace_ << "started " << rtl::Cp1251ToUtf8(Players[1].Name.str()) << " / "
           << rtl::Cp1251ToUtf8(Players[2].Name.str()) << "\n";
  }

  void CheckCancel() {
    CheckKnown();
    // A known first player chosen stays chosen, with the portrait the
    // known players' table holds for him; the others stay as they were.
    EXPECT_EQ(Players[1].Name, m_.first.Name) << Trace();
    EXPECT_EQ(Players[1].Id, m_.first.Id) << Trace();
    for (int p : {1, 2}) {
      if (const int k = m_.KnownIndex(Players[p].Name.str())) {
        EXPECT_EQ(Players[p].Portrait, m_.known[k].Portrait) << "player " << p << "\n" << Trace();
      }
      EXPECT_TRUE((p == 1 ? Player1Picture : Player2Picture)->Bitmap().Image() == Picture(Players[p].Portrait.str()))
          << "the picture of player " << p << " is his\n" << Trace();
    }
    EXPECT_EQ((Options{Intellect, GameLimit.str()}), m_.options) << Trace();
  }

  // Each profile holds the options its player left with; the first player
  // still in the window has his written again when his game ends.
  void CheckProfiles() {
    for (const auto& [name, options] : m_.profiles) {
      if (name == m_.first.Name.str()) continue;
      Intellect = 0;
      GameLimit = "?";
      ASSERT_TRUE(LoadPlayerProfile(name)) << rtl::Cp1251ToUtf8(name);
      EXPECT_EQ((Options{Intellect, GameLimit.str()}), options)
          << "profile of " << rtl::Cp1251ToUtf8(name) << "\n" << Trace();
    }
  }

  static std::string Which(const QImage& image) {
    for (const char* n : {"Yant1", "Miva1", "Lena1", "Dima1", "Bory1", "Tanya1", "pc1"})
      if (Picture(n) == image) return n;
    return "?";
  }

  static QImage Picture(const std::string& portrait) {
    static std::map<std::string, QImage> cache;
    auto [it, fresh] = cache.try_emplace(portrait);
    if (fresh) {
      vcl::TBitmap b;
      b.LoadFromFile(FindPortrait(portrait));
      it->second = b.Image();
    }
    return it->second;
  }

 public:
  vcl::TForm* settings_ = nullptr;

 private:
  std::mt19937 rng_;
  Model m_;
  std::ostringstream trace_;
};

class SessionsTest : public ::testing::TestWithParam<std::uint32_t> {
 protected:
  void SetUp() override {
    // A modal window stands in for the settings window: its closing
    // activates the new-game window again as the real one's does.
    vcl::Application->CreateForm(settings_);
    settings_->SetName("Options");
  }
  void TearDown() override {
    delete settings_;
    OpenSettingsPage = nullptr;
    EXPECT_TRUE(QueueEmpty()) << "a queued window never opened";
  }
  vcl::TForm* settings_ = nullptr;
};

TEST_P(SessionsTest, TheWindowShowsAndStartsWhatThePlayerTypedAndChose) {
  for (int n = 0; n < kSessions && !HasFailure(); ++n) {
    Session session(GetParam(), n);
    session.settings_ = settings_;
    session.Run();
    if (HasFailure()) ADD_FAILURE() << "session " << n << " of seed " << GetParam() << ":\n" << session.Trace();
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SessionsTest, ::testing::Values(1u, 2u, 3u));

}  // namespace
