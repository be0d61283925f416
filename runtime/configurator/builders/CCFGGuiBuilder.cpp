// CCFGGuiBuilder.cpp - the common frame of the configurator's grids.
#include "configurator/builders/CCFGGuiBuilder.h"

#include <cctype>

#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "configurator/ConfiguratorLimits.h"
#include "configurator/builders/internal/CfgGuiServices.h"
#include "configurator/builders/internal/CfgGuiText.h"
#include "configurator/model/CCFGData.h"
#include "configurator/model/CCFGObject.h"
#include "configurator/model/CConfiguratorSwitches.h"
#include "configurator/model/CQNConfiguration.h"
#include "configurator/model/internal/ConfiguratorObjectSupport.h"
#include "foundation/log/QNLogTrace.h"

namespace {

// Last resort of ResolveControlSequence for object rows, used when neither the object nor its
// configuration supplies a sequence.
constexpr const char* kGuiDefaultObjectSequence = "MARKER|INFO|LABEL|ACTIONS";
// Action sequences of object rows that predate the combined ACTIONS cell.
constexpr const char* kGuiOlderObjectSequences[] = {
    "MARKER|INFO|LABEL|ACTION_EDIT|ACTION_COPY|ACTION_DELETE|ACTION_NEW",
    "MARKER||LABEL|ACTION_EDIT|ACTION_COPY|ACTION_DELETE|ACTION_NEW",
};

// The token kinds of one expansion round, in their order; the percent kind comes first.
struct CGuiMetaMarkers {
  // GuiMetaReplacement compares this opening text to choose where a token's value comes from, so a
  // marker changed here must be changed there too.
  const char* open;
  const char* close;
};
// Each kind is expanded over the whole text before the next one starts. A "$*." value that holds a
// "{{DICT:" token is therefore finished in the same round, while one that holds a "%" token waits
// for the next round.
constexpr CGuiMetaMarkers kGuiMetaMarkers[] = {
    {"%", "%"},        {"$*.", "$"},      {"($", "$)"},         {"(&amp;#x24;", "&amp;#x24;)"},
    {"{{FILE:", "}}"}, {"{{DICT:", "}}"}, {"{{SPECIAL:", "}}"},
};

// The budget of one expansion (design note 2 of the header).
struct CGuiMetaBudget {
  // ExpandGuiMetaVars shares one budget between all kinds and rounds of a call, so the limit
  // applies to the whole text and not to each marker.
  int replacementsLeft = kMaxGuiMetaReplacements;
  bool exhausted = false;
};

bool g_completionImageShown = false;
bool g_focusMarkerOn = true;

// An empty base adds no dot: "S" and "CFG_THIS" give "S.CFG_THIS", while "" and "CFG_THIS" give
// "CFG_THIS".
CLunexString GuiJoinKey(const CLunexString& base, const CLunexString& key) {
  return base.empty() ? key : base + "." + key;
}

// Yields an empty text when CFG_THIS is absent, is not a configuration or has no root object, so
// the TYPECODE token then simply disappears from the text.
CLunexString GuiSessionTypeCode(const CLunexString& session) {
  IQNObject* found = nullptr;
  if (!CQNSStore::GetObject(GuiJoinKey(session, "CFG_THIS"), found)) return {};
  auto* configuration = dynamic_cast<CQNConfiguration*>(found);
  if (configuration == nullptr || configuration->GetRootObject() == nullptr) return {};
  CLunexString code;
  return configuration->GetRootObject()->BuildTypeCode(code, configuration->GetRootData(), CLunexString());
}

// An empty name gives an empty replacement, so a literal "%%" vanishes when percent tokens are
// expanded. The session comes from the current request's services because the expansion is static
// and has no builder to ask. An opening marker that matches none of the tests ends in the file
// branch.
CLunexString GuiMetaReplacement(const CLunexString& open, const CLunexString& name) {
  if (name.empty()) return {};
  const CLunexString session = CfgGuiCurrentSessionPath();
  if (open == "%") {
    if (name.CompareNoCase("LANG") == 0) return CfgGuiCurrentLanguage();
    return CfgGuiStoreText(GuiJoinKey(session, "CFGSETTINGS." + name));
  }
  if (open == "$*.") return CfgGuiStoreText(GuiJoinKey(session, name));
  if (open == "($" || open == "(&amp;#x24;")
    return CfgGuiStoreText(GuiJoinKey(session, "CFGVARIABLES.INFO." + name));
  if (open == "{{DICT:") return CfgGuiTranslateName(name);
  if (open == "{{SPECIAL:") return name == "TYPECODE" ? GuiSessionTypeCode(session) : CLunexString();
  CLunexString content;
  return CfgGuiReadCatalogueFile(name, content) ? content : CLunexString();
}

// The search restarts at the beginning after each replacement, so tokens brought in by a
// replacement are expanded as well. A value that contains its own token would loop forever without
// the budget.
bool GuiExpandToken(CLunexString& text, const char* open, const char* close, CGuiMetaBudget& budget) {
  const size_t openLength = std::char_traits<char>::length(open);
  bool replaced = false;
  while (!budget.exhausted) {
    const size_t p = text.find(open);
    if (p == CLunexString::npos) break;
    // Searching behind the opening marker matters where both markers are the same. In "a%X%b", p
    // is 1 and the search from 2 finds q at 3; the name is "X", and 3 + 1 - 1 = 3 characters are
    // replaced.
    const size_t q = text.find(close, p + openLength);
    if (q == CLunexString::npos) break;
    const CLunexString name = text.substr(p + openLength, q - p - openLength);
    text.replace(p, q + std::char_traits<char>::length(close) - p, GuiMetaReplacement(open, name));
    replaced = true;
    // The limits are tested after the replacement is made, so the text can end up longer than
    // kMaxGuiMetaTextSize by part of the last value. Using up the final replacement also marks the
    // budget exhausted, even if no token is left.
    if (--budget.replacementsLeft <= 0 || text.size() > kMaxGuiMetaTextSize) budget.exhausted = true;
  }
  return replaced;
}

void GuiLogMetaBound(const CLunexString& text) {
  QNLogTrace::GetInstance().GetStream()
      << "#Warning - CFG: GUI meta variables not expanded further (" << text.size() << " bytes)\n";
}

}  // namespace

CCFGGuiBuilder::CCFGGuiBuilder() = default;

void CCFGGuiBuilder::SetCompletionImageShown(bool on) { g_completionImageShown = on; }
bool CCFGGuiBuilder::IsCompletionImageShown() { return g_completionImageShown; }
void CCFGGuiBuilder::SetFocusMarkerOn(bool on) { g_focusMarkerOn = on; }
bool CCFGGuiBuilder::IsFocusMarkerOn() { return g_focusMarkerOn; }

CLunexString CCFGGuiBuilder::ImagePath(const char* file) {
  return CLunexString(CConfiguratorSwitches::IsNoLeadingDelimiterInAlias() ? "QNImage/" : "/QNImage/") + file;
}
CCFGGuiBuilder::~CCFGGuiBuilder() = default;

// ---- IXMLBuilderExtension ----

bool CCFGGuiBuilder::Build(const CDlgInVarRow& row, const CLunexString& /*key*/, CLunexString& output,
                           void* /*context*/) {
  // The expander's entry only forwards to the virtual OnTag, so a derived grid overrides OnTag to
  // fill its placeholder.
  return OnTag(row, output);
}

bool CCFGGuiBuilder::Submit(const CDlgInVarRow& /*row*/) { return false; }

void CCFGGuiBuilder::Init(const CLunexString& sessionPath, const CLunexString& dialogName,
                          CTextMap& variables) {
  // Preparing always succeeds here; Build checks what it needs.
  (void)Prepare(sessionPath, dialogName, &variables);
}

bool CCFGGuiBuilder::OnTag(const CDlgInVarRow& /*row*/, CLunexString& /*out*/) { return false; }

bool CCFGGuiBuilder::Prepare(const CLunexString& sessionPath, const CLunexString& /*dialogName*/,
                             CTextMap* scriptContext) {
  m_sessionPath = sessionPath;
  // Only the pointer is kept, so the variables must outlive every use the builder makes of them.
  m_scriptContext = scriptContext;
  // Reads through m_sessionPath, which therefore has to be assigned first.
  m_guiLanguage = CfgGuiStoreText(GuiJoinKey(m_sessionPath, "QNCURRENTGUILANGUAGE"));
  return true;
}

// ---- Building ----

int CCFGGuiBuilder::Build(CCFGObject* object, CCFGData* data, CLunexString& out) {
  // -1 tells a caller that there was nothing to build from, as opposed to 0 for an object without
  // rows.
  if (object == nullptr || data == nullptr) return -1;
  CQNRange* sequence = object->GetSequence();
  int rows = 0;
  // A missing SEQUENCE ends the loop at once and gives 0 rows. The size is read again on each
  // pass.
  for (int i = 0; sequence != nullptr && i < sequence->GetSize(); ++i) {
    if (BuildRow(sequence->GetElement(i)->ToString(-1), object, data, out)) ++rows;
  }
  return rows;
}

int CCFGGuiBuilder::BuildConfiguration(CQNConfiguration* configuration, CLunexString& out) {
  if (configuration == nullptr) return -1;
  // A configuration without a current object or data is not tested here; Build answers -1 for it.
  return Build(configuration->GetCurrentObject(), configuration->GetCurrentData(), out);
}

bool CCFGGuiBuilder::BuildRow(const CLunexString& /*name*/, CCFGObject* /*object*/, CCFGData* /*data*/,
                              CLunexString& /*out*/) {
  return false;
}

// ---- Cardinality ----

int CCFGGuiBuilder::RangeSize(const CLunexString& name, CCFGData* data) {
  CVariant size;
  // An empty name asks for the data's own range, and the key must then have no leading dot.
  if (data == nullptr ||
      !data->GetValue(name.empty() ? CLunexString("RANGE.SIZE") : name + ".RANGE.SIZE", size, nullptr))
    return -1;
  return size.ToLong();
}

int CCFGGuiBuilder::CardMax(CCFGObject* object, const CLunexString& name) {
  CVariant value;
  // Without a CARD_MAX the largest int stands for "no limit", so the comparisons with a row count
  // need no special case.
  return object != nullptr && object->GetValue(name + ".CARD_MAX", value, nullptr) ? value.ToLong()
                                                                                   : 0x7FFFFFFF;
}

int CCFGGuiBuilder::CardMin(CCFGObject* object, const CLunexString& name) {
  CVariant value;
  return object != nullptr && object->GetValue(name + ".CARD_MIN", value, nullptr) ? value.ToLong() : 0;
}

bool CCFGGuiBuilder::CanEdit(const CLunexString& name, CCFGObject* /*object*/, CCFGData* data, int index) {
  // With 3 children the indexes 0 to 2 pass. An absent range counts as -1, so index 0 is refused.
  return index < RangeSize(name, data);
}

bool CCFGGuiBuilder::CanNew(const CLunexString& name, CCFGObject* object, CCFGData* data, int /*index*/) {
  return RangeSize(name, data) < CardMax(object, name);
}

bool CCFGGuiBuilder::CanCopy(const CLunexString& name, CCFGObject* object, CCFGData* data, int /*index*/) {
  const int count = RangeSize(name, data);
  // A copy needs an existing child as its source as well as room for one more: with CARD_MAX 3
  // only the counts 1 and 2 pass.
  return count > 0 && count < CardMax(object, name);
}

bool CCFGGuiBuilder::CanDelete(const CLunexString& name, CCFGObject* object, CCFGData* data, int /*index*/) {
  // With CARD_MIN 1 a count of 2 allows a deletion and a count of 1 does not. An absent range (-1)
  // is refused as long as CARD_MIN is not negative.
  return RangeSize(name, data) > CardMin(object, name);
}

// Calls the virtual tests, so a grid that overrides one of them changes the answer here too.
// Values other than new, edit and copy are judged as a deletion.
bool CCFGGuiBuilder::IsActionAllowed(EGuiAction action, const CLunexString& name, CCFGObject* object,
                                     CCFGData* data, int index) {
  switch (action) {
    case kGuiActionNew:
      return CanNew(name, object, data, index);
    case kGuiActionEdit:
      return CanEdit(name, object, data, index);
    case kGuiActionCopy:
      return CanCopy(name, object, data, index);
    default:
      return CanDelete(name, object, data, index);
  }
}

// ---- Identifiers and configurations ----

CLunexString& CCFGGuiBuilder::MakeControlId(CLunexString& out, const CLunexString& objectId,
                                            const CLunexString& name, const CLunexString& kind,
                                            const CLunexString& prefix) {
  // Prefix "P", configuration "C", object "O", name "N" and kind "K" give "P_C_O_N_K"; an empty
  // prefix or kind drops its underscore too. This class never assigns m_configurationId, so a
  // derived builder must set it before identifiers are made.
  out = prefix.empty() ? m_configurationId : prefix + "_" + m_configurationId;
  out += "_" + objectId + "_" + name;
  if (!kind.empty()) out += "_" + kind;
  return out;
}

CQNConfiguration* CCFGGuiBuilder::GetConfiguration(const CLunexString& ident) {
  return CQNConfiguration::OpenConfiguration(m_sessionPath, ident);
}

CLunexString& CCFGGuiBuilder::GetInfoDefault(CLunexString& out) {
  out.clear();
  return out;
}

CLunexString& CCFGGuiBuilder::ConfigurationInfoDefault(CLunexString& out) {
  // The configuration is looked up once and then kept, so a later change of m_configurationId does
  // not bind another one. A failed lookup leaves the pointer null and is tried again on the next
  // call.
  if (m_configuration == nullptr) m_configuration = GetConfiguration(m_configurationId);
  out = m_configuration != nullptr ? m_configuration->GetValueText("INFO_DEFAULT", nullptr, nullptr) : "";
  return out;
}

void CCFGGuiBuilder::Bind(CCFGObject* object, const CLunexString& id, const CLunexString& path) {
  // A container always takes a plain value.
  if (CQNContainer* ddx = object->GetDDX()) (void)ddx->SetValue(id, CVariant(path), nullptr);
}

CLunexString CCFGGuiBuilder::RowKey(const CLunexString& name, int index, bool objectRow) {
  // "A" with index 0 stays "A" for a value row but becomes "A_0" for an object row; index 2 gives
  // "A_2" for both. FindNextRequiredRow takes such a suffix off again, so the two must agree on
  // the form.
  return index == 0 && !objectRow ? name : name + "_" + CfgDecimal(index);
}

// ---- Control sequences ----

CLunexString CCFGGuiBuilder::ResolveControlSequence(CCFGObject* object, const CLunexString& name,
                                                    bool objectRow) {
  // The object is used without a test, so callers must pass one.
  const CLunexString key = name + ".CTRLSEQUENCE";
  CLunexString sequence = object->GetValueText(key, nullptr, nullptr);
  // An older sequence is cleared so that the steps below treat it as absent and replace it with a
  // current default. Only exact matches count; an older sequence that was customised stays as it
  // is.
  if (objectRow) {
    for (const char* older : kGuiOlderObjectSequences)
      if (sequence == older) sequence.clear();
  }
  // Taken after the clearing above, so a replaced older sequence counts as not the object's own
  // and is overwritten by the store at the end.
  const bool own = !sequence.empty();
  if (!own) {
    if (IQNObject* configuration = object->GetOwner(kObjTypeConfiguration))
      sequence = configuration->GetValueText(objectRow ? "DEFCTRLSEQUENCE_OBJ" : "DEFCTRLSEQUENCE_ATTR",
                                             nullptr, nullptr);
  }
  // Reached with an empty text only if the configuration has no default either. Information texts
  // and files then get just a marker and the control, without label, unit or end-edit cells.
  if (sequence.empty()) {
    const CLunexString control = object->GetValueText(name + ".CONTROL_TYPE", nullptr, nullptr);
    if (objectRow)
      sequence = kGuiDefaultObjectSequence;
    else if (control == "INFO_TEXT" || control == "INFO_FILE")
      sequence = "MARKER|CTRL";
    else
      sequence = "MARKER|INFO|LABEL|CTRL|UNIT|ENDEDIT";
  }
  // The object keeps what was found so the next build reads it directly; an attribute item that
  // cannot take the value is built from the default again next time.
  if (!own) (void)object->SetValue(key, CVariant(sequence), nullptr);
  return sequence;
}

// Empty pieces keep the later cells in position: "A||B" gives "A", "" and "B". An empty text gives
// one empty piece, so the result is never an empty vector.
std::vector<CLunexString> CCFGGuiBuilder::SplitKeywords(const CLunexString& text) {
  std::vector<CLunexString> pieces;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('|', start);
    pieces.emplace_back(text.substr(start, end == CLunexString::npos ? CLunexString::npos : end - start));
    if (end == CLunexString::npos) return pieces;
    start = end + 1;
  }
}

// ---- The row to be marked ----

CLunexString CCFGGuiBuilder::FindNextRequiredRow(CCFGObject* object, CCFGData* data) {
  CQNRange* sequence = object != nullptr && data != nullptr ? object->GetSequence() : nullptr;
  if (sequence == nullptr) return {};
  const int size = sequence->GetSize();
  int start = 0;
  // Strategy 2 continues from the row last shown and does not wrap round, so gaps in earlier rows
  // are not reported. Other strategies scan from the first row.
  if (CConfiguratorSwitches::GetNextRequiredAttributeStrategy() == 2) {
    const CLunexString row = object->GetValueText("CFGTABROW", nullptr, nullptr);
    // Find answers the end when nothing matches.
    start = sequence->Find(row);
    // CFGTABROW may hold the key of a child row, which SEQUENCE does not list. The whole key is
    // tried first, because an attribute name may itself contain an underscore.
    if (start >= size) {
      CLunexString name = row;
      CLunexString left;
      CLunexString right;
      // A digit after the split marks a child index: "COLOR_2" is looked up as "COLOR", while
      // "MAX_SIZE" keeps its full name. The cast is needed because isdigit is undefined for
      // negative char values.
      if (row.SplitAt('_', left, right, -1) && std::isdigit(static_cast<unsigned char>(right[0])) != 0)
        name = left;
      // With no row remembered the scan starts at the top. An unknown name leaves start at the
      // end, so the loop is skipped and the result is empty.
      start = name.empty() ? 0 : sequence->Find(name);
    }
  }
  CLunexString firstOptional;
  int last = -1;
  for (int i = start; i < size; ++i) {
    const CLunexString name = sequence->GetElement(i)->ToString(-1);
    if (!object->IsAttrVisible(name) || object->IsAttrGuiDisabled(name) || object->IsAttrInfo(name)) continue;
    // Remembers the last row the user can work on, which becomes the answer when nothing is
    // missing.
    last = i;
    const int kind = object->GetAttrObjType(name);
    // Kind 1 attributes hold child objects, checked through two ranges in which the same index
    // gives a child and its data. Kind 2 attributes hold plain values.
    if (kind == 1) {
      CQNRange* children = object->GetAttrRange(name);
      CQNRange* childData = data->GetAttrRange(name);
      CVariant cardMin;
      if (children == nullptr || childData == nullptr ||
          !(object->GetValue(name + ".CARD_MIN", cardMin, nullptr) || object->IsAttrRequired(name)))
        continue;
      const int minimum = CardMin(object, name);
      // Only the children that CARD_MIN demands are checked: with CARD_MIN 2 and five children, an
      // incomplete third child is ignored. The second test covers a range with fewer children than
      // the minimum.
      for (int child = 0; child < minimum && child < children->GetSize(); ++child) {
        auto* childObject = ConfigRangeElement<CCFGObject>(children, child);
        auto* childValues = ConfigRangeElement<CCFGData>(childData, child);
        if (childObject != nullptr && childValues != nullptr && !childObject->IsComplete(childValues, true))
          return RowKey(name, child, true);
      }
    } else if (kind == 2) {
      // An EDIT control also counts as missing when its RAW text is empty, even if HasValue
      // reports a value.
      const bool missing = !data->HasValue(name) ||
                           (object->GetValueText(name + ".CONTROL_TYPE", nullptr, nullptr) == "EDIT" &&
                            data->GetValueText(name + ".RAW", nullptr, nullptr).empty());
      if (!missing) continue;
      // A required attribute ends the scan at once. An optional one is only noted, because a
      // required gap further down takes precedence over it.
      if (object->IsAttrRequired(name)) return name;
      if (firstOptional.empty()) firstOptional = name;
    }
  }
  if (!firstOptional.empty()) return firstOptional;
  if (start >= size) return {};
  // Nothing is missing, so the last usable row is marked, or the starting row if all scanned rows
  // were hidden, disabled or informational.
  return sequence->GetElement(last >= 0 ? last : start)->ToString(-1);
}

// ---- GUI meta variables ----

bool CCFGGuiBuilder::ExpandGuiMetaToken(CLunexString& text, const char* open, const char* close) {
  // Each call gets a fresh budget, so earlier expansions do not reduce this one.
  CGuiMetaBudget budget;
  const bool replaced = GuiExpandToken(text, open, close, budget);
  if (budget.exhausted) GuiLogMetaBound(text);
  return replaced;
}

void CCFGGuiBuilder::ExpandGuiMetaVars(CLunexString& text, bool withPercentTokens) {
  CGuiMetaBudget budget;
  // A text that is already too long is left unchanged: the loop does not start and only the log
  // line is written.
  budget.exhausted = text.size() > kMaxGuiMetaTextSize;
  for (int round = 0; round < kMaxGuiMetaRounds && !budget.exhausted; ++round) {
    bool replaced = false;
    for (const CGuiMetaMarkers& markers : kGuiMetaMarkers) {
      if (!withPercentTokens && markers.open[0] == '%') continue;
      // The call stands left of the "||" so that it runs for every kind; with the operands
      // swapped, the first replacement would skip the remaining kinds of the round.
      replaced = GuiExpandToken(text, markers.open, markers.close, budget) || replaced;
    }
    // The only exit without a log line: a round that replaces nothing proves that the text is
    // finished. Leaving the loop any other way means that a bound was reached.
    if (!replaced) return;
  }
  GuiLogMetaBound(text);
}

// ---- Flag texts ----

int CCFGGuiBuilder::ParseFlagText(const CLunexString& text, CFlagMap& pairs) {
  // Counts assignments and not distinct keys, so "a=1;a=2" returns 2 but leaves one entry. The map
  // is not cleared, so pairs it already held remain.
  int count = 0;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(';', start);
    const CLunexString piece =
        text.substr(start, end == CLunexString::npos ? CLunexString::npos : end - start);
    const size_t equals = piece.find('=');
    // Cutting at the first "=" keeps later ones in the value: "k=a=b" stores "a=b" under "k". A
    // piece such as "=x" is dropped here, while " =x" passes and is dropped after trimming leaves
    // its key empty.
    if (equals != CLunexString::npos && equals > 0) {
      CLunexString key = piece.substr(0, equals);
      CLunexString value = piece.substr(equals + 1);
      key.Trim();
      value.Trim();
      if (!key.empty()) {
        pairs[key] = value;
        ++count;
      }
    }
    if (end == CLunexString::npos) return count;
    start = end + 1;
  }
}

bool CCFGGuiBuilder::GetFlagValue(const CLunexString& text, const CLunexString& key, CLunexString& value,
                                  bool requireNonEmpty) {
  if (text.empty()) return false;
  CFlagMap pairs;
  if (ParseFlagText(text, pairs) == 0) return false;
  const auto found = pairs.find(key);
  // The value is assigned only on success, so a caller can preset a default that survives a false
  // result.
  if (found == pairs.end() || (found->second.empty() && requireNonEmpty)) return false;
  value = found->second;
  return true;
}
