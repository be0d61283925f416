// ArchiveFuzz.cpp - libFuzzer target for loading archives: the chunked string array and objects.
//
// The input is loaded once as a chunked string array (the rows of a text database) and once as
// an object stack that may hold addresses, string stacks, chunked arrays and further object
// stacks. Only sanity is checked: nothing reads outside the input, every loaded array answers for
// each of its indexes, and a failed load leaves empty contents. Inputs are cut at 64 KiB, enough
// for every tag, length and count form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/app/CAdresse.h"
#include "foundation/text/CBigStringArray.h"
#include "foundation/text/CStringStack.h"
#include "platform/framework/CArchive.h"

namespace {

constexpr size_t kArchiveFuzzMaxInput = 65536;

void RequireSaneArray(const CBigStringArray& array, const CArchive& archive) {
  if (array.GetChunkCount() < 1 || array.GetCount() < 0) std::abort();
  if (archive.Failed() && array.GetCount() != 0) std::abort();
  size_t bytes = 0;
  for (int32_t i = 0; i < array.GetCount(); ++i) bytes += static_cast<size_t>(array.GetAt(i).GetLength());
  // A wide string's UTF-8 form takes at most three bytes for each two of its input.
  if (bytes * 2 > archive.GetPosition() * 3) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kArchiveFuzzMaxInput) size = kArchiveFuzzMaxInput;

  CArchive arrayArchive(data, size);
  CBigStringArray array;
  array.Serialize(arrayArchive);
  RequireSaneArray(array, arrayArchive);

  CArchive objectArchive(data, size);
  objectArchive.AllowClass(CAdresse::kRuntimeClass);
  objectArchive.AllowClass(CStringStack::kRuntimeClass);
  objectArchive.AllowClass(CObStack::kRuntimeClass);
  objectArchive.AllowClass(CBigStringArray::kRuntimeClass);
  CObStack stack;
  stack.Serialize(objectArchive);
  if (objectArchive.Failed() && !stack.IsEmpty()) std::abort();
  if (objectArchive.GetPosition() > size) std::abort();
  return 0;
}
