// TextDbFuzz.cpp - libFuzzer target for the text-database reader (".dtx" files).
//
// The first byte chooses what the rest is: even, a whole file as it lies on disk (gzip framing,
// header word, deflate stream, trailer); odd, an archive, which is wrapped into the unframed file
// form (header word, scrambled bytes) so that the fuzzer reaches the archive reader without having
// to learn the scrambling. A database that loads has every table read through a view, cell by
// cell, and is stored and loaded again, which must give the same tables. Inputs are cut at 64 KiB;
// deflate can still make megabytes of them, below the container's own bound.
#include "foundation/data/CTextDB.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/crypt/CCryptedFile.h"
#include "foundation/data/CTextTable.h"
#include "foundation/data/CodeCellText.h"

namespace {

constexpr size_t kTextDbFuzzMaxInput = 65536;
// Cells read per table: enough to cover parsing, few enough to keep every run fast.
constexpr int kTextDbFuzzMaxCells = 4096;

void TextDbFuzzReadTables(const CTextDB& database) {
  for (int t = 0; t < database.GetTableCount(); ++t) {
    CTextTable view;
    if (!view.OpenTable(database, database.GetTable(t)->GetName())) std::abort();
    int cells = 0;
    for (view.MoveFirst(); !view.IsEof() && cells < kTextDbFuzzMaxCells; view.Next()) {
      for (int c = view.GetColumnCount() - 1; c >= -1 && cells < kTextDbFuzzMaxCells; --c, ++cells) {
        CString value = view.GetValue(c);
        CodeCellText(value, true);
        // Only crashes and sanitizer reports count for the number readers.
        (void)view.GetInt(c);
        (void)view.GetDouble(c);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (size > kTextDbFuzzMaxInput) size = kTextDbFuzzMaxInput;
  std::string file;
  if ((data[0] & 1) == 0) {
    file.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  } else {
    file.assign("\x1A\x04", 2);
    for (size_t i = 1; i < size; ++i)
      file.push_back(static_cast<char>(data[i] ^ CCryptedFile::kScrambleValue));
  }

  CTextDB database;
  if (!database.LoadFromMemory(file.data(), file.size(), "fuzz.dtx")) {
    if (database.GetTableCount() != 0) std::abort();  // a failed load holds no table
    return 0;
  }
  TextDbFuzzReadTables(database);

  CArchive store;
  database.Serialize(store);
  const std::vector<uint8_t>& stored = store.GetStoredBytes();
  CArchive load(stored.data(), stored.size());
  CTextDB again;
  again.Serialize(load);
  if (load.Failed() || load.GetRemaining() != 0 || again.GetTableCount() != database.GetTableCount())
    std::abort();
  for (int t = 0; t < database.GetTableCount(); ++t) {
    if (again.GetTable(t)->GetRowCount() != database.GetTable(t)->GetRowCount()) std::abort();
  }
  return 0;
}
