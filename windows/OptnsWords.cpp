// The user word lists page of the settings window: the added and the
// excluded words with their comments. Every change rewrites the list's text
// file and rebuilds its dictionary side file at once.
#include <string>
#include <vector>

#include "game/Procs.h"
#include "platform/rtl/Cp1251.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Path.h"
#include "windows/Optns.h"

using namespace vcl;
using optns_detail::Lines;
using optns_detail::Put;
using rtl::Ansi;

namespace {
// Keeps two word lists, each as a visible box of words and a hidden box of comments whose rows
// correspond. ListOf gathers what belongs to one list, so adding, removing and commenting share
// their code. A change goes to the text file first, then to the boxes, and RebuildWordFile runs
// once the file is written. ActiveWordList and SelectedWordIndex together name the word whose
// comment Memo1 shows, and must be kept right whenever rows move or the focus changes lists. The
// length below is shared by the reader and Memo1Exit, so a comment reads back as it was stored.
constexpr std::size_t kCommentLength = 255;

// The list's text file as the boxes would hold these lines.
void WriteWordList(const char* file, const std::vector<std::string>& words, const std::vector<std::string>& comments) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string line = words[i];
    // A word with a comment becomes "ДОМ=здание", one without is written bare, with no "=". The
    // size check allows fewer comments than words.
    if (i < comments.size() && !comments[i].empty()) line += "=" + comments[i];
    line += "\r\n";
    bytes.insert(bytes.end(), line.begin(), line.end());
  }
  rtl::WriteFileAtomic(AppDir + "\\" + file, bytes);
}

}  // namespace

// A bundle of pointers to one list's controls and file names. It owns nothing and is made afresh
// by ListOf for each use.
struct TOptions::WordList {
  TListBox* words;
  TListBox* comments;
  TEdit* field;
  const char* file;
  const char* sideFile;
  const char* inOtherList;  // the message when the word is in the other list
};

// Anything other than ListBox2 yields the added words. The control pointers are copied, so the
// page must have been created before.
TOptions::WordList TOptions::ListOf(TListBox* list) {
  if (list == ListBox2)
    return {ListBox2, BufferList2, Edit2, "diction.user.del.txt", "DICT\\diction.29",
            "Слово присутствует в словаре добавленных слов."};
  return {ListBox1, BufferList1, Edit1, "diction.user.add.txt", "DICT\\diction.28",
          "Слово присутствует в словаре исключенных слов."};
}

void TOptions::CreateWordsPage() {
  TTabSheet* p = TabSheet6;
  auto button = [this, p](int left, const char* glyph, const char* hint) {
    auto* b = Put<TSpeedButton>(this, p, left, 24, 25, 23);
    b->SetCaption(glyph);
    b->SetHint(Ansi(hint));
    b->SetShowHint(true);
    return b;
  };
  auto list = [this, p](int left) {
    auto* l = Put<TListBox>(this, p, left, 52, 170, 170);
    l->SetMultiSelect(true);
    // Both lists share this handler, which tells them apart by the sender.
    l->OnEnter = [this](TObject* s) { ListBox1Enter(s); };
    return l;
  };
  Label15 = Put<TLabel>(this, p, 8, 6, 0, 0);
  Label15->SetCaption(Ansi("Добавленные слова:"));
  Edit1 = Put<TEdit>(this, p, 8, 25, 97, 21);
  Edit1->SetCharCase(ecUpperCase);
  Edit1->OnChange = [this](TObject* s) { Edit1Change(s); };
  SpeedButton1 = button(108, "+", "Добавить слово в список дополнительных слов");
  SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
  SpeedButton2 = button(136, "-", "Удалить выделенные слова из списка");
  SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
  ListBox1 = list(8);
  ListBox1->OnClick = [this](TObject* s) { ListBox1Click(s); };
  // Holds the comment for each row of ListBox1. BufferList2 does the same for ListBox2.
  BufferList1 = Put<TListBox>(this, p, 0, 0, 10, 10);
  BufferList1->SetVisible(false);

  Label16 = Put<TLabel>(this, p, 185, 6, 0, 0);
  Label16->SetCaption(Ansi("Исключенные слова:"));
  Edit2 = Put<TEdit>(this, p, 185, 25, 97, 21);
  Edit2->SetCharCase(ecUpperCase);
  Edit2->OnChange = [this](TObject* s) { Edit2Change(s); };
  SpeedButton3 = button(285, "+", "Добавить слово в список исключенных слов");
  SpeedButton3->OnClick = [this](TObject* s) { SpeedButton3Click(s); };
  SpeedButton4 = button(313, "-", "Удалить выделенные слова из списка");
  SpeedButton4->OnClick = [this](TObject* s) { SpeedButton4Click(s); };
  ListBox2 = list(185);
  ListBox2->OnClick = [this](TObject* s) { ListBox2Click(s); };
  BufferList2 = Put<TListBox>(this, p, 0, 0, 10, 10);
  BufferList2->SetVisible(false);

  Label17 = Put<TLabel>(this, p, 8, 228, 0, 0);
  Label17->SetCaption(Ansi("Комментарий"));
  Memo1 = Put<TMemo>(this, p, 8, 246, 321, 48);
  // Plain Enter puts no line break into the comment. Breaks that arrive another way, such as by
  // pasting, are flattened in Memo1Exit.
  Memo1->SetWantReturns(false);
  Memo1->SetHint(Lines({"При исключении слова,  Вы можете указать причину.",
                        "При добавлении слова, Вы можете указать его толкование."}));
  Memo1->SetShowHint(true);
  Memo1->OnExit = [this](TObject* s) { Memo1Exit(s); };
}

void TOptions::ReadWordLists() {
  for (TListBox* l : {ListBox1, ListBox2}) {
    const WordList w = ListOf(l);
    const std::string name = AppDir + "\\" + w.file;
    // A missing file leaves the boxes of that list as they are; a file that exists but is empty
    // clears them.
    if (!rtl::FileExists(name)) continue;
    rtl::TextFile in;
    in.Assign(name);
    in.Reset();
    std::vector<std::string> words, comments;
    std::string line;
    while (!in.Eof()) {
      in.ReadLn(line);
      // Only the first "=" divides the line: "ДОМ=а=б" gives the word "ДОМ" and the comment "а=б".
      // Without one, the whole line is the word and an empty comment is stored, which keeps the
      // two vectors the same length.
      const std::size_t eq = line.find('=');
      words.push_back(line.substr(0, eq));
      comments.push_back(eq == std::string::npos ? std::string() : line.substr(eq + 1, kCommentLength));
    }
    in.Close();
    w.words->SetItems(words);
    w.comments->SetItems(comments);
  }
}

void TOptions::WordFieldChange(TEdit* field) {
  // Cyrillic letters only (without Ё); removing the last character is a
  // change of its own, so the field ends before the first refused character.
  const std::string text = field->Text();
  for (char c : text) {
    // In code page 1251 the letters А to я fill 0xC0 to 0xFF, while Ё and ё lie below. The cast is
    // needed where char is signed, as these letters would be negative there. The test also keeps
    // "=" out of words, where it would divide the line on reading.
    if (static_cast<unsigned char>(c) < 0xC0) {
      // One character goes per change: "ДОМ1А" becomes "ДОМ1", whose own change event makes it
      // "ДОМ", which passes.
      field->SetText(text.substr(0, text.size() - 1));
      return;
    }
  }
}

void TOptions::Edit1Change(TObject*) { WordFieldChange(Edit1); }
void TOptions::Edit2Change(TObject*) { WordFieldChange(Edit2); }

// A word may stand in one of the two lists only, so both are searched before anything changes. An
// empty field is ignored without a message; a refused word stays in the field to be corrected.
void TOptions::AddWord(const WordList& own, const WordList& other, const std::string& inOther) {
  const std::string word = own.field->Text();
  if (word.empty()) return;
  if (own.words->IndexOf(word) >= 0) {
    ShowNotice(Ansi("Слово уже добавлено."));
    return;
  }
  if (other.words->IndexOf(word) >= 0) {
    ShowNotice(Ansi(inOther.c_str()));
    return;
  }
  // The file first: a word that could not be stored is neither listed nor
  // cleared from the field.
  std::vector<std::string> words = own.words->Items(), comments = own.comments->Items();
  // Works on copies, so the boxes are still unchanged while the file is being written. The new
  // word gets an empty comment to keep the rows paired.
  words.push_back(word);
  comments.emplace_back();
  WriteWordList(own.file, words, comments);
  // Leaves the new word as the only one selected, so that a following "-" does not remove words
  // selected earlier.
  own.words->ClearSelection();
  own.words->AddItem(word);
  own.comments->AddItem({});
  Memo1->Clear();
  own.words->SetItemIndex(own.words->Count() - 1);
  SelectedWordIndex = own.words->Count() - 1;
  own.field->SetText({});
  // Comes after the text file is written, since the rebuild is given that file's name and not the
  // words.
  RebuildWordFile(own.file, own.sideFile);
  // Entering the list raises ListBox1Enter, which makes it the active list and clears the
  // selection in the other one.
  own.words->SetFocus();
}

// Goes over the rows twice: first the words that stay are collected and written to the file, then
// the selected rows are deleted from both boxes. With nothing selected the same contents are
// written again.
void TOptions::RemoveWords(const WordList& w) {
  std::vector<std::string> words, comments;
  for (int i = 0; i < w.words->Count(); ++i) {
    if (w.words->Selected(i)) continue;
    words.push_back(w.words->Item(i));
    comments.push_back(w.comments->Item(i));
  }
  WriteWordList(w.file, words, comments);
  // Backwards, so that a deletion does not renumber the rows still to be checked.
  for (int i = w.words->Count() - 1; i >= 0; --i) {
    if (!w.words->Selected(i)) continue;
    w.words->Delete(i);
    w.comments->Delete(i);
    // The comment field no longer belongs to a removed word.
    if (ActiveWordList == w.words) {
      // Keeps the index on the same word as rows vanish above it. With the comment of row 5 shown
      // and rows 2 and 7 removed, 7 changes nothing and 2 turns 5 into 4. If row 5 itself goes,
      // the index becomes -1 and stays so, and Memo1Exit then stores nothing.
      if (i == SelectedWordIndex) SelectedWordIndex = -1;
      else if (i < SelectedWordIndex) --SelectedWordIndex;
    }
  }
  RebuildWordFile(w.file, w.sideFile);
  w.words->SetFocus();
}

void TOptions::SpeedButton1Click(TObject*) { AddWord(ListOf(ListBox1), ListOf(ListBox2), ListOf(ListBox1).inOtherList); }
void TOptions::SpeedButton3Click(TObject*) { AddWord(ListOf(ListBox2), ListOf(ListBox1), ListOf(ListBox2).inOtherList); }
void TOptions::SpeedButton2Click(TObject*) { RemoveWords(ListOf(ListBox1)); }
void TOptions::SpeedButton4Click(TObject*) { RemoveWords(ListOf(ListBox2)); }

// Sets the index but not ActiveWordList; that is left to ListBox1Enter.
void TOptions::ShowComment(TListBox* list) {
  SelectedWordIndex = list->ItemIndex();
  Memo1->Clear();
  Memo1->SetText(ListOf(list).comments->Item(SelectedWordIndex));
}

void TOptions::ListBox1Click(TObject*) { ShowComment(ListBox1); }
void TOptions::ListBox2Click(TObject*) { ShowComment(ListBox2); }

void TOptions::ListBox1Enter(TObject* Sender) {
  auto* entered = Sender == ListBox2 ? ListBox2 : ListBox1;
  (entered == ListBox1 ? ListBox2 : ListBox1)->ClearSelection();
  // The comment field belongs to the list entered: coming from the other
  // list (by Tab, say), it shows this list's current word, or nothing.
  if (entered != ActiveWordList) {
    if (entered->ItemIndex() >= 0) {
      ShowComment(entered);
    } else {
      // No current word in this list: -1 keeps Memo1Exit from storing text under an index that
      // belonged to the other list.
      SelectedWordIndex = -1;
      Memo1->Clear();
    }
  }
  // Set last, because the comparison above needs the list that was active before.
  ActiveWordList = entered;
}

// Stores the comment when the field loses the focus. A line break must not reach the file, where
// the rest of the comment would be read back as a word of its own.
void TOptions::Memo1Exit(TObject*) {
  // A comment is one line: each line break becomes one blank.
  std::string text = Memo1->Text();
  std::string flat;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // In a "\r\n" pair the first character is dropped and the second becomes the blank, so the
    // pair gives one blank and not two. A lone "\r" or "\n" gives one as well.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    flat += (text[i] == '\r' || text[i] == '\n') ? ' ' : text[i];
  }
  if (flat != text) Memo1->SetText(flat);
  // Null until one of the lists has been entered, so there is no word yet to which the text could
  // belong.
  if (!ActiveWordList) return;
  const WordList w = ListOf(ActiveWordList);
  if (SelectedWordIndex < 0 || SelectedWordIndex >= w.comments->Count()) return;
  // Stored as read back: a comment longer than the reader keeps is cut here.
  const std::string comment = flat.substr(0, kCommentLength);
  // Leaving the field without a change costs neither a file write nor a rebuild.
  if (w.comments->Item(SelectedWordIndex) == comment) return;
  // The comment is changed in a copy and written first; the hidden box follows only after the
  // write.
  std::vector<std::string> comments = w.comments->Items();
  comments[SelectedWordIndex] = comment;
  WriteWordList(w.file, w.words->Items(), comments);
  w.comments->SetItem(SelectedWordIndex, comment);
  RebuildWordFile(w.file, w.sideFile);
}
