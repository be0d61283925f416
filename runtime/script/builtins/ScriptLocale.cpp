// ScriptLocale.cpp - the script locale and its installation on the threads that run scripts.
#include "script/builtins/ScriptLocale.h"

#include <langinfo.h>
#include <locale.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

namespace QNB {

namespace {

using CLocaleHandle = std::shared_ptr<std::remove_pointer_t<locale_t>>;

std::mutex& LocaleMutex() {
  static std::mutex mutex;
  return mutex;
}

// Allocated once and not deleted, so threads still running scripts at process exit find the handle
// intact. Hold LocaleMutex while using the reference.
CLocaleHandle& LocaleCurrent() {
  static auto* current = new CLocaleHandle();
  return *current;
}

// What the thread's open scopes installed, innermost last (invariant 1).
thread_local std::vector<CLocaleHandle> t_localeInstalled;

// Goes from false to true once and stays there; an atomic, so IsScriptLocaleSet can read it
// without the mutex.
std::atomic<bool> g_localeSet{false};

CLocaleHandle LocaleWrap(locale_t locale) {
  return CLocaleHandle(locale, [](locale_t held) { freelocale(held); });
}

struct SLocaleCategory {
  int mask;
  int category;  // for the name query; LC_ALL asks every category below
};

// Indexed by the script's category number.
constexpr SLocaleCategory kLocaleCategories[] = {
    {LC_ALL_MASK, LC_ALL},           {LC_COLLATE_MASK, LC_COLLATE}, {LC_CTYPE_MASK, LC_CTYPE},
    {LC_MONETARY_MASK, LC_MONETARY}, {LC_NUMERIC_MASK, LC_NUMERIC}, {LC_TIME_MASK, LC_TIME},
};

struct SLocaleNamed {
  int category;
  const char* name;
};

constexpr SLocaleNamed kLocaleNamedCategories[] = {
    {LC_CTYPE, "LC_CTYPE"},     {LC_NUMERIC, "LC_NUMERIC"},   {LC_TIME, "LC_TIME"},
    {LC_COLLATE, "LC_COLLATE"}, {LC_MONETARY, "LC_MONETARY"},
};

CLunexString LocaleCategoryName(locale_t locale, int category) {
  // A null handle means no script has set a locale yet.
  if (locale == nullptr) return "C";
  const char* name = nl_langinfo_l(_NL_LOCALE_NAME(category), locale);
  return name != nullptr ? CLunexString(name) : CLunexString();
}

// The name setlocale would answer: one name when every category agrees, else the categories
// one by one.
CLunexString LocaleName(locale_t locale, int category) {
  if (category != LC_ALL) return LocaleCategoryName(locale, category);
  const CLunexString first = LocaleCategoryName(locale, kLocaleNamedCategories[0].category);
  bool same = true;
  CLunexString composite;
  // With only the numeric category set to "de_DE" this builds
  // "LC_CTYPE=C;LC_NUMERIC=de_DE;LC_TIME=C;LC_COLLATE=C;LC_MONETARY=C"; the table's order is the
  // order of the text.
  for (const SLocaleNamed& named : kLocaleNamedCategories) {
    const CLunexString name = LocaleCategoryName(locale, named.category);
    same = same && name == first;
    if (!composite.empty()) composite += ';';
    composite += CLunexString(named.name) + "=" + name;
  }
  return same ? first : composite;
}

}  // namespace

CLunexString SetScriptLocale(int category, const CLunexString& name) {
  // The category indexes the table, so -1 or 6 must end here.
  if (category < 0 || category >= static_cast<int>(std::size(kLocaleCategories))) return {};
  const SLocaleCategory& selected = kLocaleCategories[category];
  std::lock_guard<std::mutex> hold(LocaleMutex());
  CLocaleHandle& current = LocaleCurrent();
  if (name.empty()) return LocaleName(current.get(), selected.category);
  // newlocale takes over the base it is given, and other threads may have the current object
  // installed, so it gets a copy. With a null base the categories outside the mask start as "C".
  locale_t base = current != nullptr ? duplocale(current.get()) : static_cast<locale_t>(nullptr);
  if (current != nullptr && base == nullptr) return {};
  locale_t made = newlocale(selected.mask, name.c_str(), base);
  // A failed newlocale leaves the base alone, so the copy is still ours to free.
  if (made == nullptr) {
    if (base != nullptr) freelocale(base);
    return {};
  }
  current = LocaleWrap(made);
  g_localeSet.store(true);
  // An entry means this thread is inside a scope; only the innermost one switches, and outer
  // scopes keep what they installed.
  if (!t_localeInstalled.empty()) {
    t_localeInstalled.back() = current;
    (void)uselocale(made);
  }
  return LocaleName(made, selected.category);
}

bool IsScriptLocaleSet() noexcept { return g_localeSet.load(); }

CScriptLocaleScope::CScriptLocaleScope() : m_previousLocale(uselocale(static_cast<locale_t>(nullptr))) {
  CLocaleHandle locale;
  {
    // Copying the handle under the mutex keeps the object alive even if another thread replaces
    // the current one right after.
    std::lock_guard<std::mutex> hold(LocaleMutex());
    locale = LocaleCurrent();
  }
  if (locale != nullptr) (void)uselocale(locale.get());
  // Pushed even when null: the destructor pops unconditionally, and SetScriptLocale needs an entry
  // to replace.
  t_localeInstalled.push_back(std::move(locale));
}

CScriptLocaleScope::~CScriptLocaleScope() {
  (void)uselocale(static_cast<locale_t>(m_previousLocale));
  // Only after the restore, since this entry may be the last holder and popping it then frees the
  // locale.
  t_localeInstalled.pop_back();
}

}  // namespace QNB
