// CPreferredTypes.cpp - the stand-in preferred-types page and its file.
#include "shell/app/CPreferredTypes.h"

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/CQNSirrXMLManager.h"
#include "mechanics/framework/PageUtilities.h"

namespace {

// Reads the two type lists of a preferred-types file by way of a scratch node in the store.
// LoadFile loads the XML under that node, ReadTypeArray turns each array below it into a vector,
// and the node is removed again. The node's name is fixed, so two loads must not overlap.
constexpr const char* kPreferredTypesScratch = "TMP.PREFERREDTYPES";

std::vector<CLunexString> ReadTypeArray(const char* name) {
  std::vector<CLunexString> types;
  const CLunexString node = CLunexString(kPreferredTypesScratch) + "." + name;
  const int count = CQNSStore::GetCount(node);
  for (int index = 0; index < count; ++index) {
    CLunexString element;
    // An element whose key cannot be read is skipped, so the result may be shorter than count; the
    // order stays.
    if (!CQNSStore::GetKeyAt(node, index, element)) continue;
    types.push_back(GetStoreText(node + "[" + element + "]"));
  }
  return types;
}

}  // namespace

bool CPreferredTypes::OnDialogEvent(const CLunexString& /*session*/, const CLunexString& /*event*/) {
  return true;
}

CLunexString CPreferredTypes::GetDefaultFile() {
  const CLunexString folder = GetStoreText("CATALOG.PREFERREDTYPES.PATH");
  const CLunexString file = GetStoreText("CATALOG.PREFERREDTYPES.FILE");
  if (folder.IsEmpty() || file.IsEmpty()) return {};
  return folder + "/" + file;
}

bool CPreferredTypes::LoadFile(const CLunexString& file, PreferredTypeLists& lists) {
  if (file.IsEmpty()) return false;
  // Entries left by an earlier load must not mix into this one.
  CQNSStore::RemoveIfPresent(kPreferredTypesScratch);
  if (!CQNSirrXMLManager::QNLoadStoreXML(file, kPreferredTypesScratch, false)) return false;
  lists.motorTypes = ReadTypeArray("MOTOR_TYPES");
  lists.driveTypes = ReadTypeArray("DRIVE_TYPES");
  CQNSStore::RemoveIfPresent(kPreferredTypesScratch);
  return true;
}
