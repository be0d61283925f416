// BuiltinTable.cpp - the registration object behind a table row.
#include "script/builtins/BuiltinTable.h"

#include <memory>

#include "script/builtins/ScriptLocale.h"
#include "script/engine/eval/Callables.h"

namespace QNB {

namespace {

// Whether the name has an ASCII capital, the only letters lower-casing changes. Most rows with
// the lower-case flag are written in lower case already; lower-casing their copies again at
// every start cost a hundred instructions a name.
bool HasAsciiCapital(const char* name) noexcept {
  for (; name != nullptr && *name != '\0'; ++name) {
    if (*name >= 'A' && *name <= 'Z') return true;
  }
  return false;
}

}  // namespace

class CTableBuiltin final : public OrbiskUserFn {
public:
  explicit CTableBuiltin(const SBuiltinRow& row)
      : OrbiskUserFn(row.name, row.returnsValue, row.argCount, row.lowerCase && HasAsciiCapital(row.name)),
        m_body(row.body) {}
  void Run(QNBExecContext& context, TreeNode& callNode) override {
    if (!IsScriptLocaleSet()) return m_body(context, callNode);
    const CScriptLocaleScope locale;
    m_body(context, callNode);
  }

private:
  BuiltinBody m_body;
};

CBuiltinTable::CBuiltinTable(std::span<const SBuiltinRow> rows)
    : m_registrations(std::allocator<CTableBuiltin>().allocate(rows.size())), m_size(rows.size()) {
  for (const SBuiltinRow& row : rows) {
    std::construct_at(m_registrations + m_constructed, row);
    ++m_constructed;
  }
}

CBuiltinTable::~CBuiltinTable() {
  while (m_constructed > 0) std::destroy_at(m_registrations + --m_constructed);
  std::allocator<CTableBuiltin>().deallocate(m_registrations, m_size);
}

}  // namespace QNB
