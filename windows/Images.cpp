/*
 * Finds the portrait bitmaps in the players' folder and its subfolders, gives each a short name,
 * and offers them in a modal window, three to a row. BuildPortraitPath makes the folder list,
 * PortraitNameOf turns a file into its name and FindPortrait turns a name back into a file by
 * calling PortraitNameOf on the candidates, so the two agree on numbering. A click leaves the
 * chosen name in the window's Hint and ends it with result 1; the X button and Esc end it with
 * mrNo.
 */
#include "windows/Images.h"

#include <algorithm>

#include "platform/rtl/Cp1251.h"
#include "platform/rtl/FileSearch.h"
#include "platform/rtl/Path.h"

TImageScreen* ImageScreen = nullptr;

namespace {

constexpr const char* kPortraitFolder = "GRAFIX\\PLAYERS\\";
constexpr std::size_t kPortraitNameLength = 8;

// The file name up to its first ".bmp", found in its lower-case form.
std::string BaseOf(std::string_view file) {
  // The position found here is used on the original text, so lower-casing must keep every
  // character at its place.
  const std::string lower = rtl::AnsiLowerCase(file);
  const std::size_t pos = lower.find(".bmp");
  return std::string(file.substr(0, pos == std::string::npos ? file.size() : pos));
}

// Upper-cases the name, drops spaces and dots and keeps at most six characters: "Anna Maria" gives
// "ANNAMA".
std::string AliasStem(std::string_view base) {
  std::string stem;
  for (char c : rtl::AnsiUpperCase(base)) {
    if (c != ' ' && c != '.') stem += c;
  }
  return stem.substr(0, std::min<std::size_t>(stem.size(), 6));
}

// Refuses names that would lead out of the folder they are appended to.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/") == std::string_view::npos;
}

// Empty entries are skipped, so the closing ";" adds no folder. Entries are kept as written, with
// their final backslash, because callers append the file name directly.
std::vector<std::string> SplitPath(std::string_view path) {
  std::vector<std::string> folders;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(';', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) folders.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

}  // namespace

std::string BuildPortraitPath() {
  // The players' folder itself comes first, so its file wins over one of the same name in a
  // subfolder.
  std::string path = std::string(kPortraitFolder) + ";";
  for (const rtl::TSearchRec& r : rtl::FindFiles(std::string(kPortraitFolder) + "*", rtl::faDirectory)) {
    if (!(r.Attr & rtl::faDirectory) || r.Name == "." || r.Name.find("..") != std::string::npos) continue;
    // A ";" would split the list.
    if (r.Name.find(';') != std::string::npos) continue;
    if (rtl::AnsiLowerCase(r.Name).find(".bmp") != std::string::npos) continue;
    path += std::string(kPortraitFolder) + r.Name + "\\;";
  }
  return path;
}

// Names of up to eight characters stay as they are; longer ones become a stem, "~" and a number.
// With "Anna Maria.bmp" first of its kind, one digit leaves room for 8 - 1 - 1 = 6 letters:
// "ANNAMA~1". As the twelfth it would be "ANNAM~12". The number counts within this folder only.
std::string PortraitNameOf(std::string_view Folder, std::string_view FileName) {
  const std::string base = BaseOf(FileName);
  if (!IsPlainName(base)) return {};
  if (base.size() <= kPortraitNameLength) return base;
  const std::string stem = AliasStem(base);
  // Numbered in the order the files came into the folder, as short names
  // were handed out, so that a file added later never renumbers the others.
  std::vector<rtl::TSearchRec> kin;
  for (rtl::TSearchRec& r : rtl::FindFiles(std::string(Folder) + "*.bmp", 0)) {
    const std::string other = BaseOf(r.Name);
    if (other.size() > kPortraitNameLength && AliasStem(other) == stem) kin.push_back(std::move(r));
  }
  // Stable, so files with equal arrival keep the order of the listing.
  std::stable_sort(kin.begin(), kin.end(),
                   [](const rtl::TSearchRec& a, const rtl::TSearchRec& b) { return a.Arrived < b.Arrived; });
  int number = 1;  // not listed (any more): as the first of its kind
  for (std::size_t i = 0; i < kin.size(); ++i)
    if (kin[i].Name == FileName) number = static_cast<int>(i) + 1;
  const std::string digits = std::to_string(number);
  // The inner limit keeps the unsigned subtraction from wrapping below zero.
  const std::size_t room = kPortraitNameLength - 1 - std::min<std::size_t>(digits.size(), kPortraitNameLength - 1);
  return stem.substr(0, std::min(stem.size(), room)) + "~" + digits;
}

// Tries the literal file name in every folder before any alias, so a file really called
// "ANNAMA~1.bmp" wins over a long name with that alias. The second pass is costly, as
// PortraitNameOf lists the folder again for each long name. The result is empty if nothing
// matches.
std::string FindPortrait(std::string_view Portrait, std::string_view SearchPath) {
  if (!IsPlainName(Portrait)) return {};
  const std::vector<std::string> folders = SplitPath(SearchPath);
  for (const std::string& folder : folders) {
    const std::string file = folder + std::string(Portrait) + ".bmp";
    if (rtl::FileExists(file)) return file;
  }
  // Every alias contains "~", so a name without one needs no second pass.
  if (Portrait.find('~') == std::string_view::npos) return {};
  for (const std::string& folder : folders) {
    for (const rtl::TSearchRec& r : rtl::FindFiles(folder + "*.bmp", 0)) {
      if (BaseOf(r.Name).size() > kPortraitNameLength && rtl::AnsiSameText(PortraitNameOf(folder, r.Name), Portrait))
        return folder + r.Name;
    }
  }
  return {};
}

std::string FindPortrait(std::string_view Portrait) {
  return FindPortrait(Portrait, PortraitPath.empty() ? BuildPortraitPath() : PortraitPath);
}

// ---- the window ----

TImageScreen::TImageScreen(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("ImageScreen");
  SetBorderStyle(vcl::bsNone);
  // Lets the form see Esc whichever control has the focus.
  SetKeyPreview(true);
  SetClientWidth(448);
  SetClientHeight(278);
  SetColor(vcl::RGB(126, 168, 237));

  Shape1 = new vcl::TShape(this);
  Shape1->SetName("Shape1");
  Shape1->SetParent(this);
  Shape1->SetBounds(0, 0, 448, 278);
  Shape1->Pen().SetColor(vcl::clWhite);
  Shape1->Brush().SetStyle(vcl::bsClear);

  Label19 = new vcl::TLabel(this);
  Label19->SetName("Label19");
  Label19->SetParent(this);
  Label19->SetTransparent(true);
  Label19->SetBounds(14, 6, 300, 16);
  Label19->Font().SetColor(vcl::clWhite);
  Label19->SetCaption(rtl::Ansi("Щелкните на картинке для выбора персонажа."));

  ScrollBox1 = new vcl::TScrollBox(this);
  ScrollBox1->SetName("ScrollBox1");
  ScrollBox1->SetParent(this);
  ScrollBox1->SetBounds(8, 24, 393, 249);
  ScrollBox1->SetColor(Color());

  X_Button = new vcl::TRxGIFAnimator(this);
  X_Button->SetName("X_Button");
  X_Button->SetParent(this);
  X_Button->SetBounds(408, 238, 33, 33);
  X_Button->SetHint(rtl::Ansi("Пожалуй, нет!"));
  X_Button->SetShowHint(true);
  X_Button->OnClick = [this](vcl::TObject* s) { X_ButtonClick(s); };

  OnCreate = [this](vcl::TObject* s) { FormCreate(s); };
  OnKeyPress = [this](vcl::TObject* s, char& k) { FormKeyPress(s, k); };
  // Comes last because FormCreate fills X_Button and ScrollBox1, which must exist by then.
  DoCreate();
}

void TImageScreen::FormCreate(vcl::TObject*) {
  X_Button->LoadFromFile("GRAFIX\\ANIMATIO\\S_Button.gif");
  int column = 0, row = 0;
  for (const std::string& folder : SplitPath(PortraitPath.empty() ? BuildPortraitPath() : PortraitPath)) {
    for (const rtl::TSearchRec& r : rtl::FindFiles(folder + "*.bmp", 0)) {
      const std::string name = PortraitNameOf(folder, r.Name);
      if (name.empty()) continue;  // it could not be found again
      // Cells are 120 by 125 pixels with a margin of 8: the fifth picture, in column 1 of row 1,
      // lands at (128, 133). The column advances only after a picture is placed, so a skipped file
      // leaves no gap.
      const int left = column * 120 + 8, top = row * 125 + 8;
      // Read first: a picture that fails leaves no empty frame behind. It is
      // reported, and the pictures after it are still offered.
      vcl::TPicture picture;
      try {
        picture.LoadFromFile(folder + r.Name);
      } catch (const std::exception& e) {
        vcl::Application->ShowException(e);
        continue;
      }

      // Shadow, frame and image are created in this order so that each lies over the one before.
      // ScrollBox1 owns them all and frees them.
      auto* shadow = new vcl::TShape(ScrollBox1);
      shadow->SetParent(ScrollBox1);
      shadow->SetBounds(left - 5, top + 7, 110, 110);
      shadow->Brush().SetColor(vcl::RGB(26, 83, 179));
      shadow->Pen().SetStyle(vcl::psClear);
      shadow->SetEnabled(false);

      auto* frame = new vcl::TShape(ScrollBox1);
      frame->SetParent(ScrollBox1);
      frame->SetBounds(left - 2, top - 2, 115, 115);
      frame->Brush().SetColor(vcl::RGB(196, 177, 47));
      frame->Pen().SetStyle(vcl::psClear);
      frame->SetEnabled(false);

      auto* image = new vcl::TImage(ScrollBox1);
      image->SetParent(ScrollBox1);
      image->SetBounds(left, top, 110, 110);
      image->SetCenter(true);
      image->Picture().Assign(&picture);
      // More than a tooltip: Image1Click reads the chosen name back from here.
      image->SetHint(name);
      image->SetShowHint(true);
      image->SetCursor(vcl::crHandPoint);
      image->OnClick = [this](vcl::TObject* s) { Image1Click(s); };
      portraits_.push_back(image);

      if (++column == 3) {
        column = 0;
        ++row;
      }
    }
  }
  ScrollBox1->UpdateScrollRange();
}

// The result is 1 for any sender, but Hint changes only when the sender is an image.
void TImageScreen::Image1Click(vcl::TObject* Sender) {
  if (auto* image = dynamic_cast<vcl::TImage*>(Sender)) SetHint(image->Hint());
  SetModalResult(1);
}

void TImageScreen::X_ButtonClick(vcl::TObject*) { SetModalResult(vcl::mrNo); }

void TImageScreen::FormKeyPress(vcl::TObject*, char& Key) {
  if (Key == 27) X_ButtonClick(X_Button);
}
