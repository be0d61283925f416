// CQNSStoreHandler.cpp - opening and checking a store handler's node.
#include "catalogue/store/CQNSStoreHandler.h"

#include "catalogue/store/StoreValues.h"

// A path that cannot be opened leaves the handler closed, which IsOpen answers.
CQNSStoreHandler::CQNSStoreHandler(CQNSTextArg path) { (void)Open(path, true); }

bool CQNSStoreHandler::Open(CQNSTextArg path, bool create, QNSStorageMap& start) {
  // Dropping the old hold first means a failed reopen leaves GetObject null and IsValid false.
  m_node.reset();
  m_map = nullptr;
  m_path.assign(path.View());
  m_start = &start;

  QNSKeyList keys(path);
  QNSStorageMap* holder = nullptr;
  if (!keys.IsValid() || start.Locate(keys, holder, create, true) != kLocateFound) return false;
  // Locate has already walked the path, so only the last key remains and holder is the map it
  // belongs in.
  const int32_t key = keys.Front();
  IQNGeneralValue* value = holder->FindChild(key);
  if (value == nullptr) {
    if (!create) return false;
    holder->SetChild(key, std::make_unique<CQNSNodeValue>());
    value = holder->FindChild(key);
  }
  auto* node = AsStoreValue<CQNSNodeValue>(value);
  if (node == nullptr) return false;
  m_node = node->SharedMap();
  m_map = m_node.get();
  return true;
}

bool CQNSStoreHandler::IsValid() const {
  if (m_map == nullptr || m_start == nullptr) return false;
  // The path is resolved afresh and map addresses are compared, so a node removed and then
  // recreated under the same path counts as invalid. The shared hold keeps the old address from
  // being reused.
  auto* node = AsStoreValue<CQNSNodeValue>(m_start->FindNode(QNSKeyList(CQNSTextArg(m_path)), true, true));
  return node != nullptr && &node->Map() == m_map;
}
