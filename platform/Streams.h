// Byte streams: the abstract stream and its memory, file and string forms.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Classes.h"
#include "platform/Export.h"

namespace vormi {

enum class TSeekOrigin : uint8_t { soBeginning, soCurrent, soEnd };

/// A sequence of bytes with a position. Reads and writes move the position.
/// Errors of the underlying file raise `EInOutError`.
class VORMI_API TStream : public TObject {
public:
  /// Reads up to `Count` bytes into `Buffer`; returns the number read (0 at the end).
  virtual int64_t Read(void* Buffer, int64_t Count) = 0;
  /// Writes `Count` bytes; returns the number written.
  virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
  /// Moves the position; returns the new position. Positions are clamped to 0.
  virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;

  int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(int64_t Pos) { Seek(Pos, TSeekOrigin::soBeginning); }
  /// Total length in bytes.
  virtual int64_t Size();

  /// Writes the bytes of a text (no line end is added).
  void WriteString(std::string_view Text) { Write(Text.data(), static_cast<int64_t>(Text.size())); }
  /// Copies `Count` bytes from `Source` (all of it from its start when `Count` is 0).
  int64_t CopyFrom(TStream& Source, int64_t Count);

  std::string ClassName() const override { return "TStream"; }
};

/// A stream held in memory; grows as it is written.
class VORMI_API TMemoryStream : public TStream {
public:
  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t Size() override { return static_cast<int64_t>(FData.size()); }

  /// Sets the length; the position stays, clamped to the new length.
  void SetSize(int64_t NewSize);
  void Clear();

  std::string ClassName() const override { return "TMemoryStream"; }

protected:
  std::vector<uint8_t> FData;
  int64_t FPosition = 0;
};

/// A stream over a text held in a string.
class VORMI_API TStringStream : public TMemoryStream {
public:
  explicit TStringStream(std::string_view Text = {});
  /// The whole content as a string.
  std::string DataString() const { return std::string(FData.begin(), FData.end()); }
  std::string ClassName() const override { return "TStringStream"; }
};

/// How a `TFileStream` opens its file.
enum class TFileMode : uint8_t {
  fmOpenRead,      ///< an existing file, for reading
  fmOpenWrite,     ///< an existing file, for writing from its start
  fmOpenReadWrite, ///< an existing file, for both
  fmCreate         ///< a new or emptied file, for reading and writing
};

/// A stream over a file. Opening a file that cannot be opened raises `EInOutError`.
class VORMI_API TFileStream : public TStream {
public:
  TFileStream(const std::string& FileName, TFileMode Mode);
  ~TFileStream() override;

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;

  const std::string& FileName() const { return FFileName; }
  std::string ClassName() const override { return "TFileStream"; }

private:
  std::FILE* FFile = nullptr;
  std::string FFileName;
};

} // namespace vormi
