#pragma once
// The root classes: every control, form, menu item and timer is a TComponent,
// owned by another component that frees it with itself.

#include <string>
#include <vector>

namespace vcl {

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }
  TComponent* Owner() const { return owner_; }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int i) const { return components_.at(static_cast<std::size_t>(i)); }
  // The owned component of that name (without regard to ASCII case), or null.
  TComponent* FindComponent(const std::string& name) const;

  // Hands the component to another owner (null: nobody frees it).
  void SetOwner(TComponent* owner);

 protected:
  // Frees every owned component now, last made first. Classes whose members
  // the owned components still use call it at the start of their destructor.
  void DestroyComponents();

 private:
  std::string name_;
  int tag_ = 0;
  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
};

}  // namespace vcl
