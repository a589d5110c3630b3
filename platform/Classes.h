// Base classes of the object model: objects, persistent objects that can be
// assigned to one another, and components with owners.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Export.h"

namespace vormi {

/// Raised by text-file and stream reading: a free-format number that is not a
/// number, a read of a closed file, a failing file.
class VORMI_API EInOutError : public std::runtime_error {
public:
  explicit EInOutError(const std::string& Message, int Code = 0)
      : std::runtime_error(Message), ErrorCode(Code) {}
  /// Error number in the runtime's tradition: 2 file not found, 100 read past the
  /// end, 103 file not open, 104 not open for input, 105 not open for output,
  /// 106 invalid numeric input, 101 write failure.
  int ErrorCode;
};

/// Raised by `TPersistent::Assign` between classes that cannot take each other's values.
class VORMI_API EConvertError : public std::runtime_error {
public:
  explicit EConvertError(const std::string& Message) : std::runtime_error(Message) {}
};

/// Root of the class hierarchy.
class VORMI_API TObject {
public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  /// The class name, for messages.
  virtual std::string ClassName() const { return "TObject"; }
};

/// Event with only the sender.
using TNotifyEvent = std::function<void(TObject* Sender)>;

/// An object whose values can be copied from another object by `Assign`.
class VORMI_API TPersistent : public TObject {
public:
  /// Copies the values of `Source` into this object. The source is asked first
  /// (`Source->AssignTo(this)`); `nullptr` or a source that cannot give its values
  /// to this class raises `EConvertError`. Classes that accept other sources
  /// override `Assign` and call the inherited one for the rest.
  virtual void Assign(const TPersistent* Source);
  std::string ClassName() const override { return "TPersistent"; }

protected:
  /// Copies this object's values into `Dest`. The default cannot and raises
  /// `EConvertError`; classes override it for the destinations they know.
  virtual void AssignTo(TPersistent* Dest) const;
};

/// Component states the library reads.
enum class TComponentStateFlag : uint8_t { csDesigning = 1, csLoading = 2 };

/// A component: a persistent object with an owner. An owner destroys the components
/// it owns when it is itself destroyed; a component destroyed first leaves its
/// owner's list. Components are created on the heap when they have an owner.
class VORMI_API TComponent : public TPersistent {
public:
  /// `AOwner` is the component that will destroy this one, or `nullptr` for none.
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const { return FOwner; }
  /// Number of components this one owns, and the i-th of them (0-based).
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int Index) const;

  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }

  /// True while the component is shown in a form designer rather than running.
  bool Designing() const { return (FState & uint8_t(TComponentStateFlag::csDesigning)) != 0; }
  /// Sets or clears the designing state, for this component and those it owns.
  void SetDesigning(bool Value);

  std::string ClassName() const override { return "TComponent"; }

private:
  void InsertComponent(TComponent* Child);
  void RemoveComponent(TComponent* Child);

  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  std::string FName;
  uint8_t FState = 0;
};

} // namespace vormi
