#include "platform/Classes.h"

#include <algorithm>

namespace vormi {

void TPersistent::Assign(const TPersistent* Source) {
  if (Source != nullptr) {
    Source->AssignTo(this);
    return;
  }
  throw EConvertError("Cannot assign a nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* Dest) const {
  const std::string target = Dest != nullptr ? Dest->ClassName() : std::string("nil");
  throw EConvertError("Cannot assign a " + ClassName() + " to a " + target);
}

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner != nullptr) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Destroy owned components, last created first; each leaves the list itself.
  while (!FComponents.empty()) {
    TComponent* child = FComponents.back();
    delete child;
  }
  if (FOwner != nullptr) FOwner->RemoveComponent(this);
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount()) return nullptr;
  return FComponents[static_cast<size_t>(Index)];
}

void TComponent::SetDesigning(bool Value) {
  if (Value)
    FState |= uint8_t(TComponentStateFlag::csDesigning);
  else
    FState &= static_cast<uint8_t>(~uint8_t(TComponentStateFlag::csDesigning));
  for (TComponent* child : FComponents)
    child->SetDesigning(Value);
}

void TComponent::InsertComponent(TComponent* Child) {
  FComponents.push_back(Child);
  Child->FOwner = this;
}

void TComponent::RemoveComponent(TComponent* Child) {
  auto it = std::find(FComponents.begin(), FComponents.end(), Child);
  if (it != FComponents.end()) FComponents.erase(it);
  Child->FOwner = nullptr;
}

} // namespace vormi
