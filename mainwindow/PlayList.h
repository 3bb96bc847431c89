// The play list the music plays from: song file names, the folder of each
// (ended with "\"), and the marks of the songs already played in shuffle
// order. The settings window edits these lists and the music reads them
// directly, so an edit takes effect at once.
#pragma once

#include <string>
#include <vector>

class TPlayList {
 public:
  virtual ~TPlayList() = default;
  virtual int Count() const = 0;
  virtual std::string Song(int i) const = 0;
  virtual std::string Folder(int i) const = 0;
  virtual bool Played(int i) const = 0;
  virtual void SetPlayed(int i, bool played) = 0;
  virtual void Add(const std::string& song, const std::string& folder) = 0;
  virtual void Clear() = 0;
};

// The lists held in memory, for as long as no settings window holds them.
class TSongLists : public TPlayList {
 public:
  int Count() const override { return static_cast<int>(songs_.size()); }
  std::string Song(int i) const override { return songs_.at(static_cast<std::size_t>(i)).song; }
  std::string Folder(int i) const override { return songs_.at(static_cast<std::size_t>(i)).folder; }
  bool Played(int i) const override { return songs_.at(static_cast<std::size_t>(i)).played; }
  void SetPlayed(int i, bool played) override { songs_.at(static_cast<std::size_t>(i)).played = played; }
  void Add(const std::string& song, const std::string& folder) override { songs_.push_back({song, folder, false}); }
  void Clear() override { songs_.clear(); }

 private:
  struct Entry {
    std::string song, folder;
    bool played;
  };
  std::vector<Entry> songs_;
};
