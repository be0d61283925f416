// IQNBuiltinHost.cpp - the installed host of the built-ins.
#include "script/builtins/IQNBuiltinHost.h"

#include <atomic>

#include "foundation/app/CRuntimeContext.h"

// Keeps one process-wide host pointer that built-ins fetch when they run, and sends text
// translation through it, giving back the text id unchanged while none is installed.
CLunexString IQNBuiltinHost::GetLocaleText() { return CRuntimeContext::Instance().GetNumberLocale(); }

namespace QNB {

namespace {

// Not owned: replacing the host or storing null deletes nothing.
std::atomic<IQNBuiltinHost*> g_builtinHost{nullptr};

}  // namespace

void SetBuiltinHost(IQNBuiltinHost* host) noexcept { g_builtinHost.store(host); }

IQNBuiltinHost* GetBuiltinHost() noexcept { return g_builtinHost.load(); }

CLunexString TranslateTextId(const CLunexString& textId) {
  IQNBuiltinHost* host = GetBuiltinHost();
  return host != nullptr ? host->Translate(textId) : textId;
}

CLunexString TranslateTextIdFor(const CLunexString& textId, const CLunexString& languageId) {
  // One load into a local keeps the null test and the call on the same pointer if SetBuiltinHost
  // runs in between.
  IQNBuiltinHost* host = GetBuiltinHost();
  return host != nullptr ? host->TranslateForLanguage(textId, languageId) : textId;
}

}  // namespace QNB
