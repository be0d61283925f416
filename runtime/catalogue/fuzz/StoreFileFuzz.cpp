// StoreFileFuzz.cpp - libFuzzer target for the store XML file loaders of gzip and container files.
//
// Projects and exports arrive as gzip files and as the program's encrypted and compressed
// containers. The first byte of an input chooses the file: bit 0 a container (else gzip), bit 1
// wraps the rest with our own writer (zlib's gzip writer, the codec's container writer) so the
// fuzzer reaches the XML behind the decoding, else the rest is the file's bytes as they are.
// The file is loaded below a path that holds a value already. Checked:
//   - nothing crashes or leaks, and a refused file leaves the path's value as it was;
//   - a wrapped text loads from its file exactly as it loads as a string: the same answer and,
//     when both load, the same export;
//   - what a load stored and exports is saved as gzip and as a container, both saves succeed,
//     and each file loads again.
// The inflating sources are bounded at 1 MiB here, so gzip bombs end at the bound quickly.
#include "catalogue/store/CQNSirrXMLManager.h"

#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "foundation/crypt/QNCryptCompress.h"
#include "foundation/xml/QNirrXMLReaders.h"

namespace {

// Inputs stay short: the decoders' faults lie in headers, lengths and broken streams.
constexpr size_t kStoreFileFuzzMaxInput = 65536;
constexpr size_t kStoreFileFuzzInflateBound = size_t{1} << 20;

// A broken promise names its line, so a found input tells at once which one it broke.
void StoreFileFuzzCheck(bool condition, int line) {
  if (condition) return;
  std::fprintf(stderr, "StoreFileFuzz.cpp: check of line %d failed\n", line);
  std::abort();
}

// One folder for the whole run, removed at exit.
class CStoreFileFuzzFolder {
public:
  CStoreFileFuzzFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/storefilefuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    m_folder = pattern;
  }
  ~CStoreFileFuzzFolder() {
    for (const char* name : {"/input", "/saved.gz", "/saved.lxc"}) unlink((m_folder + name).c_str());
    rmdir(m_folder.c_str());
  }
  CLunexString File(const char* name) const { return CLunexString(m_folder + name); }

private:
  std::string m_folder;
};

bool StoreFileFuzzWriteRaw(const CLunexString& path, const char* bytes, size_t size) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(bytes, 1, size, out) == size;
  return std::fclose(out) == 0 && written;
}

bool StoreFileFuzzWriteGzip(const CLunexString& path, const char* bytes, size_t size) {
  gzFile out = gzopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written =
      size == 0 || gzwrite(out, bytes, static_cast<unsigned>(size)) == static_cast<int>(size);
  return gzclose(out) == Z_OK && written;
}

bool StoreFileFuzzLoad(const CLunexString& file, bool container, CQNSTextArg path, CQNSStore& store) {
  return container ? CQNSirrXMLManager::QNLoadStoreXML(file, path, true, store)
                   : CQNSirrXMLManager::QNLoadStoreZXML(file, path, store);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CStoreFileFuzzFolder folder;
  static const bool bounded =
      (QNirrZXML::QNirrZXMLReader::SetMaxInflatedSize(kStoreFileFuzzInflateBound), true);
  (void)bounded;
  if (size == 0) return 0;
  if (size > kStoreFileFuzzMaxInput) size = kStoreFileFuzzMaxInput;
  const bool container = (data[0] & 1) != 0;
  const bool wrapped = (data[0] & 2) != 0;
  const CLunexString text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const CLunexString input = folder.File("/input");

  QNCryptCompress codec;
  bool written = false;
  if (!wrapped) {
    written = StoreFileFuzzWriteRaw(input, text.data(), text.size());
  } else if (container) {
    written = codec.WriteStringToFile(text, input);
  } else {
    written = StoreFileFuzzWriteGzip(input, text.data(), text.size());
  }
  StoreFileFuzzCheck(written, __LINE__);

  CQNSStore store;
  StoreFileFuzzCheck(CQNSStore::SetInt("FUZZ.KEPT", 7, store), __LINE__);
  if (!StoreFileFuzzLoad(input, container, "FUZZ", store)) {
    int kept = 0;
    StoreFileFuzzCheck(CQNSStore::GetInt("FUZZ.KEPT", kept, store) && kept == 7, __LINE__);
    if (wrapped) {
      CQNSStore fromString;
      StoreFileFuzzCheck(!CQNSirrXMLManager::QNLoadStoreXMLString("FUZZ", text, fromString), __LINE__);
    }
    return 0;
  }
  CLunexString exported;
  const bool exportable =
      CQNSStore::Exists("FUZZ", store) && CQNSirrXMLManager::ExportXML("FUZZ", exported, store);
  if (wrapped) {
    CQNSStore fromString;
    StoreFileFuzzCheck(CQNSirrXMLManager::QNLoadStoreXMLString("FUZZ", text, fromString), __LINE__);
    CLunexString exportedFromString;
    const bool stringExportable = CQNSStore::Exists("FUZZ", fromString) &&
                                  CQNSirrXMLManager::ExportXML("FUZZ", exportedFromString, fromString);
    StoreFileFuzzCheck(stringExportable == exportable && exportedFromString == exported, __LINE__);
  }
  if (!exportable) return 0;

  const CLunexString savedGzip = folder.File("/saved.gz");
  const CLunexString savedContainer = folder.File("/saved.lxc");
  StoreFileFuzzCheck(CQNSirrXMLManager::QNSaveStoreZXML("FUZZ", savedGzip, store), __LINE__);
  StoreFileFuzzCheck(CQNSirrXMLManager::QNSaveStoreXML("FUZZ", savedContainer, true, store), __LINE__);
  StoreFileFuzzCheck(CQNSirrXMLManager::QNLoadStoreZXML(savedGzip, "COPY", store), __LINE__);
  StoreFileFuzzCheck(CQNSirrXMLManager::QNLoadStoreXML(savedContainer, "COPY", true, store), __LINE__);
  return 0;
}
