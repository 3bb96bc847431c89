/*
 * Keeps the ownership tree. SetOwner changes a component's owner_ and the owner's list together,
 * and the destructor relies on it to take a dying component out of that list.
 */
#include "platform/vcl/Classes.h"

#include <algorithm>

#include "platform/rtl/Cp1251.h"

namespace vcl {

TComponent::TComponent(TComponent* owner) { SetOwner(owner); }

TComponent::~TComponent() {
  DestroyComponents();
  SetOwner(nullptr);
}

void TComponent::DestroyComponents() {
  // The list is read afresh on every pass, since a destructor may remove further entries.
  while (!components_.empty()) {
    TComponent* last = components_.back();
    delete last;  // its destructor removes it from components_
  }
}

void TComponent::SetOwner(TComponent* owner) {
  if (owner_ == owner) return;
  if (owner_) {
    auto& list = owner_->components_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  owner_ = owner;
  if (owner_) owner_->components_.push_back(this);
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  for (TComponent* c : components_) {
    if (rtl::AnsiSameText(c->Name(), name)) return c;
  }
  return nullptr;
}

}  // namespace vcl
