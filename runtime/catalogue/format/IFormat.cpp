// IFormat.cpp - the standard, format-text, key-value and XML formatters.
//
// Every printf call here uses a format text that passed IsSafeFormat for exactly the arguments
// passed with it; format texts from catalogue data that do not fit give the plain text instead.
#include "catalogue/format/IFormat.h"

#include <locale.h>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "catalogue/CatalogueLimits.h"
#include "catalogue/objects/CQNSet.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/objects/IContainerItems.h"
#include "catalogue/objects/IQNObject.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/CLunexStringList.h"
#include "foundation/text/FormatCheck.h"
#include "foundation/text/NumberText.h"
#include "foundation/text/StoreKeys.h"

namespace {

constexpr const char* kEscapedEqualSign = "&amp;equal;";

// The precision of the first printf directive: every '%' toggles whether the scan is inside a
// directive, and the first '.' met inside is followed by the precision. Six without one.
int ScanFormatTextPrecision(const CLunexString& text) {
  bool inside = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%') {
      inside = !inside;
    } else if (inside && text[i] == '.') {
      int digits = 0;
      for (size_t j = i + 1; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j) {
        digits = std::min(digits * 10 + (text[j] - '0'), kMaxFormatPrecision);
      }
      return digits;
    }
  }
  return 6;
}

// x rounded up or down to the digits. The product x * 10^digits carries the binary error of x
// (0.57 * 100 is 56.99999999999999); a product within a few units of the last place of a whole
// number is that whole number, so a value already at the precision stays as it is (0.57 rounded
// down stays 0.57, 1.1 rounded up stays 1.1).
double RoundNumberToDigits(double x, int digits, bool up) {
  if (!std::isfinite(x)) return x;
  const double scale = digits == 0 ? 1.0 : Pow10(digits);
  double scaled = x * scale;
  if (!std::isfinite(scaled) || scale == 0) return x;
  const double nearest = std::nearbyint(scaled);
  if (std::fabs(scaled - nearest) <= 4 * DBL_EPSILON * std::fabs(scaled)) scaled = nearest;
  const double rounded = up ? std::ceil(scaled) : std::floor(scaled);
  return rounded / scale;
}

// The user's number locale for the calling thread, kept per thread so that each thread makes it
// once per name. A name that is not installed gives the "C" locale (logged once per name).
class CThreadNumberLocale {
public:
  ~CThreadNumberLocale() {
    if (m_locale != locale_t(0)) freelocale(m_locale);
  }

  locale_t Get(const CLunexString& requestedName) {
    const CLunexString name = requestedName.IsEmpty() ? CLunexString("C") : requestedName;
    // While a formatting call of this thread runs, its locale stays in use and is not replaced.
    if (m_locale != locale_t(0) && (name == m_name || m_users > 0)) return m_locale;
    if (m_locale != locale_t(0)) freelocale(m_locale);
    m_name = name;
    m_locale = newlocale(LC_ALL_MASK, name.c_str(), locale_t(0));
    if (m_locale == locale_t(0)) {
      QNLogTrace::GetInstance().GetStream()
          << "[FORMAT: the number locale \"" << name << "\" is not installed; numbers use \"C\"]\n";
      m_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    }
    return m_locale;
  }

  // Counts the formatting calls of this thread that run in the locale.
  void AddUser() { ++m_users; }
  void RemoveUser() { --m_users; }

private:
  int m_users = 0;
  CLunexString m_name;
  locale_t m_locale = locale_t(0);
};

// Switches the calling thread to the user's number locale for its lifetime. The process locale is
// never touched, so other threads keep formatting in "C".
class CNumberLocaleScope {
public:
  CNumberLocaleScope() {
    static thread_local CThreadNumberLocale threadLocale;
    m_owner = &threadLocale;
    const locale_t locale = threadLocale.Get(CRuntimeContext::Instance().GetNumberLocale());
    if (locale != locale_t(0)) m_previous = uselocale(locale);
    m_owner->AddUser();
  }
  ~CNumberLocaleScope() {
    m_owner->RemoveUser();
    if (m_previous != locale_t(0)) uselocale(m_previous);
  }
  CNumberLocaleScope(const CNumberLocaleScope&) = delete;
  CNumberLocaleScope& operator=(const CNumberLocaleScope&) = delete;

private:
  CThreadNumberLocale* m_owner = nullptr;
  locale_t m_previous = locale_t(0);
};

// "&" first, so that the entities written after it stay intact.
CLunexString EscapeFormatXmlText(CLunexString text) {
  text.Replace("&", "&amp;");
  text.Replace("\"", "&quot;");
  text.Replace("<", "&lt;");
  text.Replace(">", "&gt;");
  return text;
}

// A CDATA section ends at the first "]]>", so a text holding one is written as two sections split
// inside it; any XML reader joins them back into the same text.
CLunexString FormatXmlCdataSection(CLunexString text) {
  text.Replace("]]>", "]]]]><![CDATA[>");
  return "<![CDATA[" + text + "]]>";
}

CLunexString FormatPositionName(int position) {
  CLunexString name;
  name.Format("%d", position);
  return name;
}

bool IsFormatAttributeTypeId(int typeId) {
  return typeId == kObjTypeAttribute || typeId == kObjTypeTechvalue;
}

bool IsFormatContainerTypeId(int typeId) {
  switch (typeId) {
    case kObjTypeContainer:
    case kObjTypeZTable:
    case kObjTypeDocIndexSearch:
    case 61:
    case kObjTypeCFGObject:
    case kObjTypeCFGData:
    case kObjTypeConfiguration:
    case kObjTypeCFGBom:
    case kObjTypeSeqContainer:
      return true;
    default:
      return false;
  }
}

// The object held by a named value, or null.
IQNObject* FormatNamedObject(IQNObject* object, const char* name) {
  CVariant value;
  if (!object->GetValue(name, value, nullptr)) return nullptr;
  return value.GetObject();
}

// A named value as text, when the object knows the name and the text is not empty.
bool FormatNamedValueText(IQNObject* object, const char* name, CLunexString& text) {
  CVariant value;
  if (!object->GetValue(name, value, nullptr)) return false;
  text = value.ToString(-1);
  return !text.IsEmpty();
}

// " flags=\"n\"" with the set flags of a range or interval (which bounds an interval includes);
// nothing for an object that is no set.
CLunexString FormatXmlSetFlagsText(IQNObject* object) {
  const auto* set = dynamic_cast<const CQNSet*>(object);
  if (set == nullptr) return CLunexString();
  CLunexString text;
  text.Format(" flags=\"%d\"", static_cast<int>(set->GetSetFlags()));
  return text;
}

// The attribute text of an object's start tag, by its type id. Parts that only the object's class
// can give (an attribute's format text and condition name, the set flags of ranges and intervals,
// the file-system reference's access mode, the technical vector's operator) are added when those
// classes exist; until then the text holds what the object's named values give.
CLunexString FormatXmlAttributeText(IQNObject* object) {
  const int typeId = object->GetTypeId();
  CLunexString text;
  if (IsFormatContainerTypeId(typeId)) {
    text.Format("name=\"%s\"", EscapeFormatXmlText(object->GetValueText("ID", nullptr, nullptr)).c_str());
  } else if (IsFormatAttributeTypeId(typeId)) {
    if (IQNObject* op = FormatNamedObject(object, "OPERATOR")) text = FormatXmlAttributeText(op);
    CVariant flags;
    // An object without flags writes 0.
    (void)object->GetValue("FLAGS", flags, nullptr);
    CLunexString part;
    part.Format(" flags=\"%d\" version=\"%d\"", flags.ToInt(), object->GetVersion());
    text += part;
  } else if (typeId == kObjTypeOpTranslator || typeId == kObjTypeOpTechvalue ||
             typeId == kObjTypeOpTextReplacer) {
    text.Format("op_type=\"%d\" name=\"%s\"", typeId,
                EscapeFormatXmlText(object->GetKeyValue(nullptr).ToString(-1)).c_str());
    CLunexString value;
    if (FormatNamedValueText(object, "STOPATH", value))
      text += " op_sto=\"" + EscapeFormatXmlText(value) + "\"";
    if (FormatNamedValueText(object, "FLAGS", value))
      text += " op_flags=\"" + EscapeFormatXmlText(value) + "\"";
  } else if (typeId == kObjTypeOpDereferencer) {
    text.Format("op_type=\"%d\"", typeId);
  } else if (typeId == kObjTypeRange) {
    CVariant size;
    // An object without a size writes no elements.
    (void)object->GetValue("SIZE", size, nullptr);
    text.Format("name=\"%s\" size=\"%d\"",
                EscapeFormatXmlText(object->GetKeyValue(nullptr).ToString(-1)).c_str(), size.ToInt());
    text += FormatXmlSetFlagsText(object);
  } else if (typeId == kObjTypeIntervall || typeId == kObjTypeIntervallStep) {
    text = FormatXmlSetFlagsText(object);
  } else if (typeId == kObjTypeTechvector3D) {
    if (IQNObject* op = FormatNamedObject(object, "OPERATOR")) text = FormatXmlAttributeText(op);
  }
  return text;
}

}  // namespace

// --- CFormatStd ---

CFormatStd& CFormatStd::Instance() {
  static CFormatStd standardFormat;
  return standardFormat;
}

CLunexString& CFormatStd::FormatValue(CLunexString& out, const CVariant& value) {
  out = value.ToString(-1);
  return out;
}

CLunexString& CFormatStd::FormatObject(CLunexString& out, IQNObject* /*object*/) {
  out.Empty();
  return out;
}

// --- CFormatString ---

CFormatString::CFormatString(const CLunexString& formatText) : m_formatText(formatText) {
  if (m_formatText.IsEmpty()) return;
  if (m_formatText[0] == '>' || m_formatText[0] == '<') {
    m_roundingMode = m_formatText[0] == '>' ? kRoundUp : kRoundDown;
    m_digits = ScanFormatTextPrecision(m_formatText.Mid(1));
  }
}

double CFormatString::RoundNumber(double x) const {
  if (m_roundingMode == kRoundNone) return x;
  return RoundNumberToDigits(x, m_digits, m_roundingMode == kRoundUp);
}

CLunexString& CFormatString::FormatValue(CLunexString& out, const CVariant& value) {
  CNumberLocaleScope numberLocale;
  if (m_roundingMode == kRoundNone) {
    out = value.Format(m_formatText.c_str());
    return out;
  }
  const CLunexString rest = m_formatText.Mid(1);
  if (IsSafeFormat(rest.c_str(), {EFormatArgKind::Double})) {
    out.Format(rest.c_str(), RoundNumber(value.ToDouble()));
  } else if (IsSafeFormat(rest.c_str(), {})) {
    out.Format(rest.c_str(), 0);
  } else {
    out = value.ToString(-1);
  }
  return out;
}

CLunexString& CFormatString::FormatObject(CLunexString& out, IQNObject* object) {
  out.Empty();
  if (object == nullptr) return out;
  CVariant value;
  // A name the object does not answer gives the empty value.
  (void)object->GetValue("VALUE", value, nullptr);
  if (m_roundingMode == kRoundNone) {
    out = value.Format(m_formatText.c_str());
  } else {
    out = CVariant(RoundNumber(value.ToDouble())).Format(m_formatText.Mid(1).c_str());
  }
  return out;
}

// --- CFormatRangeKeyValue ---

CFormatRangeKeyValue::CFormatRangeKeyValue(const CLunexString& formatText) : CFormatString(formatText) {}

CLunexString CFormatRangeKeyValue::ApplyKeyValueFormat(const CLunexString& key,
                                                       const CLunexString& display) const {
  if (!IsSafeFormat(m_formatText.c_str(), {EFormatArgKind::String, EFormatArgKind::String})) return display;
  CLunexString text;
  text.Format(m_formatText.c_str(), key.c_str(), display.c_str());
  return text;
}

CLunexString& CFormatRangeKeyValue::FormatValue(CLunexString& out, const CVariant& value) {
  if (value.GetType() == CVariant::kTypeObject) return FormatObject(out, value.GetObject());
  if (value.GetType() == CVariant::kTypeChar) {
    out = ApplyKeyValueFormat(FormatPositionName(value.ToInt()), value.ToString(-1));
    return out;
  }
  CLunexString display;
  // A value formatter that is this formatter would only call itself again.
  if (m_valueFormat != nullptr && m_valueFormat != this) {
    m_valueFormat->FormatValue(display, value);
  } else {
    display = value.ToString(-1);
  }
  if (m_escape) display.Replace("=", kEscapedEqualSign);
  out = ApplyKeyValueFormat(value.ToString(-1), display);
  return out;
}

CLunexString& CFormatRangeKeyValue::FormatObject(CLunexString& out, IQNObject* object) {
  out.Empty();
  if (object == nullptr) return out;
  if (object->GetTypeId() == kObjTypeRange) return FormatRange(out, object);
  if (object->GetTypeId() == kObjTypeIntervallStep) return FormatIntervallStep(out, object);
  CLunexString display = object->GetValueText(m_valueKeyName, m_valueFormat, nullptr);
  if (m_escape) display.Replace("=", kEscapedEqualSign);
  out = ApplyKeyValueFormat(object->GetValueText(m_rawKeyName, nullptr, nullptr), display);
  return out;
}

// The elements are read by position through the range's named values ("SIZE", "0", "1", ...) and
// show their plain text: the value formatter is set aside while the range is listed and the one
// set by the caller comes back afterwards, so a shared range formatter keeps its own.
CLunexString& CFormatRangeKeyValue::FormatRange(CLunexString& out, IQNObject* range) {
  IFormat* const callerValueFormat = m_valueFormat;
  m_valueFormat = nullptr;
  CVariant size;
  // A range without a size lists no elements.
  (void)range->GetValue("SIZE", size, nullptr);
  const int count = size.ToInt();
  CLunexString elementText;
  for (int position = 0; position < count; ++position) {
    CVariant element;
    // A position the range does not answer shows as the empty value.
    (void)range->GetValue(FormatPositionName(position), element, nullptr);
    if (m_skipHidden && element.TestStateFlags(CVariant::kFlagHidden)) continue;
    out += FormatValue(elementText, element);
    out += m_separator;
  }
  m_valueFormat = callerValueFormat;
  out.TrimRight(m_separator.c_str());
  return out;
}

CLunexString& CFormatRangeKeyValue::FormatIntervallStep(CLunexString& out, IQNObject* interval) {
  CVariant lower;
  CVariant upper;
  CVariant step;
  if (!interval->GetValue("LBOUND", lower, nullptr) || !interval->GetValue("UBOUND", upper, nullptr) ||
      !interval->GetValue("STEP", step, nullptr)) {
    return out;
  }
  CVariant current = lower;
  for (int listed = 0; upper > current; ++listed) {
    if (listed == kMaxIntervallStepValues) {
      QNLogTrace::GetInstance().GetStream()
          << "[FORMAT: interval list cut after " << kMaxIntervallStepValues << " values]\n";
      break;
    }
    const CLunexString text = current.ToString(-1);
    const CLunexString key =
        current.GetType() == CVariant::kTypeChar ? FormatPositionName(current.ToInt()) : text;
    out += ApplyKeyValueFormat(key, text);
    out += m_separator;
    CVariant next = current;
    next += step;
    // A step that does not move the value up (0, negative, lost in rounding, or a bound that is
    // no number) would never reach the upper bound.
    if (!(next > current)) break;
    current = next;
  }
  out.TrimRight(m_separator.c_str());
  return out;
}

// --- CFormatXML ---

namespace {

// The nesting depth of the XML forms being written on this thread (see kMaxXmlObjectDepth).
thread_local int g_formatXmlObjectDepth = 0;

CLunexString FormatXmlValueStartTag(const CVariant& value) {
  CLunexString tag;
  // The tag word is a 32-bit long in the stored form: flags above 0x7FFFFFFF read as negative.
  tag.Format("<value vt_type=\"%d\" type=\"%ld\">", value.GetType(),
             static_cast<long>(static_cast<int32_t>(value.GetTagWord())));
  return tag;
}

}  // namespace

CLunexString& CFormatXML::FormatValue(CLunexString& out, const CVariant& value) {
  out = FormatXmlValueStartTag(value);
  if (value.GetType() == CVariant::kTypeObject) {
    CLunexString objectForm;
    out += FormatObject(objectForm, value.GetObject());
  } else if (m_escapeMode) {
    out += EscapeFormatXmlText(value.ToString(-1));
  } else {
    out += FormatXmlCdataSection(value.ToString(-1));
  }
  out += "</value>\n";
  return out;
}

CLunexString& CFormatXML::FormatObject(CLunexString& out, IQNObject* object) {
  out.Empty();
  if (object == nullptr) return out;
  if (g_formatXmlObjectDepth >= kMaxXmlObjectDepth) {
    QNLogTrace::GetInstance().GetStream()
        << "[FORMAT: XML form nested deeper than " << kMaxXmlObjectDepth << " objects; the object of type "
        << object->GetTypeId() << " is left out]\n";
    return out;
  }
  ++g_formatXmlObjectDepth;
  out.Format("<obj type=\"%d\" %s>\n", object->GetTypeId(), FormatXmlAttributeText(object).c_str());
  AppendItems(out, object);
  out += "</obj>\n";
  --g_formatXmlObjectDepth;
  return out;
}

void CFormatXML::AppendItem(CLunexString& out, const CLunexString& name, const CVariant& value,
                            bool escapeMode) {
  const bool ownMode = m_escapeMode;
  m_escapeMode = escapeMode;
  CLunexString valueForm;
  out += "<item name=\"" + EscapeFormatXmlText(name) + "\">\n";
  out += FormatValue(valueForm, value);
  out += "</item>\n";
  m_escapeMode = ownMode;
}

// Items by type id, read through the object's named values; the entries of containers and
// sequence containers through their items view. A type not named here writes no items: its tag
// alone is written.
void CFormatXML::AppendItems(CLunexString& out, IQNObject* object) {
  const int typeId = object->GetTypeId();
  CVariant value;
  if (typeId == kObjTypeSeqContainer || IsFormatContainerTypeId(typeId)) {
    // Each entry becomes an item of its own name, in the container's order.
    class CItemWriter : public IContainerItemVisitor {
    public:
      CItemWriter(CFormatXML& format, CLunexString& out) : m_format(format), m_out(out) {}
      void VisitItem(const CLunexString& name, const CVariant& entry) override {
        m_format.AppendItem(m_out, name, entry, m_format.m_escapeMode);
      }

    private:
      CFormatXML& m_format;
      CLunexString& m_out;
    };
    if (const auto* items = dynamic_cast<const IContainerItems*>(object)) {
      CItemWriter writer(*this, out);
      items->VisitItems(writer);
    }
  } else if (IsFormatAttributeTypeId(typeId)) {
    IQNObject* op = FormatNamedObject(object, "OPERATOR");
    const bool rawEscaped = op != nullptr && op->GetTypeId() == kObjTypeOpTextReplacer;
    // An attribute without a raw value writes the empty value.
    (void)object->GetValue("RAW", value, nullptr);
    AppendItem(out, "RAW", value, rawEscaped ? true : m_escapeMode);
    if (IQNObject* range = object->GetRange()) AppendItem(out, "RANGE", CVariant(range), m_escapeMode);
    if (IQNObject* exInfo = object->GetExInfo()) AppendItem(out, "EXINFO", CVariant(exInfo), m_escapeMode);
    if (object->GetValue("SEXINFO", value, nullptr)) {
      out += "<item name=\"SEXINFO\">\n";
      AppendShortForm(out, value);
      out += "</item>\n";
    }
    if (typeId == kObjTypeTechvalue && object->GetValue("UNIT", value, nullptr)) {
      AppendItem(out, "UNIT", value, m_escapeMode);
    }
  } else if (typeId == kObjTypeObjProxy) {
    if (object->GetValue("PATH", value, nullptr)) AppendItem(out, "PATH", value, m_escapeMode);
  } else if (typeId == kObjTypeRange) {
    CVariant size;
    // A range without a size writes no elements.
    (void)object->GetValue("SIZE", size, nullptr);
    for (int position = 0; position < size.ToInt(); ++position) {
      CVariant element;
      // A position the range does not answer writes the empty value.
      (void)object->GetValue(FormatPositionName(position), element, nullptr);
      AppendItem(out, FormatPositionName(position), element, m_escapeMode);
    }
  } else if (typeId == kObjTypeTechvector3D) {
    // A component that was never given a value is written as an empty value, which the vector
    // reads back as unset; the others as their stored number.
    for (const char* component : {"X", "Y", "Z"}) {
      CVariant number;
      if (object->HasValue(component) &&
          object->GetValue(CLunexString(component) + ".RAW", number, nullptr)) {
        number.SetDouble(number.ToDouble());
      } else {
        // An empty text always parses, and leaves the empty flag.
        (void)number.Parse(CVariant::kTypeDouble, "", false);
      }
      AppendItem(out, component, number, m_escapeMode);
    }
    if (IQNObject* range = object->GetRange()) AppendItem(out, "RANGE", CVariant(range), m_escapeMode);
    if (object->GetValue("UNIT", value, nullptr)) AppendItem(out, "UNIT", value, m_escapeMode);
  } else if (typeId == kObjTypeIntervall || typeId == kObjTypeIntervallStep) {
    for (const char* bound : {"LBOUND", "UBOUND", "STEP"}) {
      if (typeId == kObjTypeIntervall && CLunexString(bound) == "STEP") break;
      if (object->GetValue(bound, value, nullptr)) AppendItem(out, bound, value, m_escapeMode);
    }
  }
}

// The short form names an object without writing it: the reader takes the object of that name
// from the catalogue's data server ("**DS").
void CFormatXML::AppendShortForm(CLunexString& out, const CVariant& value) {
  out += FormatXmlValueStartTag(value);
  if (value.GetType() == CVariant::kTypeObject) {
    if (IQNObject* object = value.GetObject()) {
      CLunexString objectTag;
      objectTag.Format("<obj type=\"%d\" %s sto=\"**DS\">\n</obj>\n", object->GetTypeId(),
                       FormatXmlAttributeText(object).c_str());
      out += objectTag;
    }
  } else {
    out += EscapeFormatXmlText(value.ToString(-1));
  }
  out += "</value>\n";
}
