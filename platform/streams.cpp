#include "platform/Streams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vormi {

int64_t TStream::Size() {
  const int64_t pos = Seek(0, TSeekOrigin::soCurrent);
  const int64_t end = Seek(0, TSeekOrigin::soEnd);
  Seek(pos, TSeekOrigin::soBeginning);
  return end;
}

int64_t TStream::CopyFrom(TStream& Source, int64_t Count) {
  if (Count <= 0) {
    Source.SetPosition(0);
    Count = Source.Size();
  }
  char buffer[65536];
  int64_t copied = 0;
  while (copied < Count) {
    const int64_t want = std::min<int64_t>(Count - copied, sizeof buffer);
    const int64_t got = Source.Read(buffer, want);
    if (got <= 0) break;
    Write(buffer, got);
    copied += got;
  }
  return copied;
}

// --- TMemoryStream ---------------------------------------------------------

int64_t TMemoryStream::Read(void* Buffer, int64_t Count) {
  const int64_t size = static_cast<int64_t>(FData.size());
  if (Count <= 0 || FPosition >= size) return 0;
  const int64_t n = std::min(Count, size - FPosition);
  std::memcpy(Buffer, FData.data() + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  const int64_t end = FPosition + Count;
  if (end > static_cast<int64_t>(FData.size())) FData.resize(static_cast<size_t>(end));
  std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
  FPosition = end;
  return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  int64_t base = 0;
  if (Origin == TSeekOrigin::soCurrent) base = FPosition;
  if (Origin == TSeekOrigin::soEnd) base = static_cast<int64_t>(FData.size());
  FPosition = std::max<int64_t>(0, base + Offset);
  return FPosition;
}

void TMemoryStream::SetSize(int64_t NewSize) {
  FData.resize(static_cast<size_t>(std::max<int64_t>(0, NewSize)));
  FPosition = std::min<int64_t>(FPosition, static_cast<int64_t>(FData.size()));
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

TStringStream::TStringStream(std::string_view Text) {
  FData.assign(Text.begin(), Text.end());
}

// --- TFileStream -----------------------------------------------------------

TFileStream::TFileStream(const std::string& FileName, TFileMode Mode) : FFileName(FileName) {
  const char* mode = "rb";
  switch (Mode) {
  case TFileMode::fmOpenRead:
    mode = "rb";
    break;
  case TFileMode::fmOpenWrite:
    mode = "r+b";
    break;
  case TFileMode::fmOpenReadWrite:
    mode = "r+b";
    break;
  case TFileMode::fmCreate:
    mode = "w+b";
    break;
  }
  FFile = std::fopen(FileName.c_str(), mode);
  if (FFile == nullptr)
    throw EInOutError("Cannot open file \"" + FileName + "\": " + std::strerror(errno), 2);
}

TFileStream::~TFileStream() {
  if (FFile != nullptr) std::fclose(FFile);
}

int64_t TFileStream::Read(void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  const size_t n = std::fread(Buffer, 1, static_cast<size_t>(Count), FFile);
  if (n == 0 && std::ferror(FFile)) throw EInOutError("Read error on \"" + FFileName + "\"", 100);
  return static_cast<int64_t>(n);
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  const size_t n = std::fwrite(Buffer, 1, static_cast<size_t>(Count), FFile);
  if (n != static_cast<size_t>(Count))
    throw EInOutError("Write error on \"" + FFileName + "\"", 101);
  return static_cast<int64_t>(n);
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  int whence = SEEK_SET;
  if (Origin == TSeekOrigin::soCurrent) whence = SEEK_CUR;
  if (Origin == TSeekOrigin::soEnd) whence = SEEK_END;
  if (std::fseek(FFile, static_cast<long>(Offset), whence) != 0) {
    if (Origin == TSeekOrigin::soBeginning || Offset < 0) std::fseek(FFile, 0, SEEK_SET);
  }
  return static_cast<int64_t>(std::ftell(FFile));
}

} // namespace vormi
