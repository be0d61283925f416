// ObjConvert.cpp - deep copies, the JSON and text forms of values, and reading JSON back.
//
// The writers walk object graphs that scripts build freely, so each keeps the set of tables it
// is writing: a table met again below itself (a cycle) yields no text instead of recursing
// without end. Reading goes through the data-only reader; nothing here evaluates script.
#include "script/engine/objects/QNBObjRT.h"

#include <set>

#include "script/engine/eval/ExecContext.h"
#include "script/engine/objects/ObjArrays.h"
#include "script/engine/objects/ObjJsonReader.h"
#include "script/engine/objects/ObjKeys.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/values/IFunction.h"
#include "script/engine/values/OBVal.h"

using QNB::OBVal;

namespace {

// A function value defined in script (a function, closure or class method keeps its
// definition node), as opposed to a built-in value method.
bool ConvertIsScriptFunction(const OBVal* value) {
  return value != nullptr && value->HasFunction() && value->GetFunction()->GetNode() != nullptr;
}

// The JSON string form: backslash, carriage return, line feed and the double quote escaped,
// in that order; every other byte stays as it is.
void ConvertAppendJsonString(CLunexString& out, const CLunexString& text) {
  out += '"';
  for (const char ch : text) {
    switch (ch) {
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '"': out += "\\\""; break;
      default: out += ch; break;
    }
  }
  out += '"';
}

class CJsonTextWriter {
public:
  CJsonTextWriter(QNBExecContext& context, bool typeMarker) : m_context(context), m_typeMarker(typeMarker) {}

  bool Write(CLunexString& out, const OBVal& value) {
    if (value.IsObject() && !value.HasFunction()) return WriteObject(out, value);
    if (value.HasFunction() || value.IsUndefined()) return false;
    if (value.IsString()) {
      ConvertAppendJsonString(out, value.GetString());
      return true;
    }
    out += value.GetString();
    return true;
  }

private:
  bool WriteObject(CLunexString& out, const OBVal& value) {
    Symt* table = value.GetObject();
    if (!m_writing.insert(table).second) return false;  // a cycle
    OBVal* toJson = table->FindOwn(QNB::ObjRTKeys().toJSON, 0);
    if (ConvertIsScriptFunction(toJson)) {
      OBVal result;
      OBVal self(value);
      if (QNBExecContext::CallFunctionValue(*toJson, m_context, result, &self)) {
        out += result.GetString(&m_context);
      }
    } else if (QNB::IsArrayTable(*table)) {
      WriteArray(out, *table);
    } else {
      WriteMembers(out, *table);
    }
    m_writing.erase(table);
    return true;
  }

  // Holes and elements without text are written as null, so the text stays JSON and reads
  // back with the same indices.
  void WriteArray(CLunexString& out, const Symt& table) {
    out += '[';
    const int count = table.Count();
    for (int index = 0; index < count; ++index) {
      if (index > 0) out += ",\n";
      const OBVal* element = table.FindMember(index);
      CLunexString elementText;
      if (element != nullptr && Write(elementText, *element)) {
        out += elementText;
      } else {
        out += "null";
      }
    }
    out += ']';
  }

  void WriteMembers(CLunexString& out, const Symt& table) {
    const QNB::CObjRTKeys& keys = QNB::ObjRTKeys();
    out += '{';
    bool first = true;
    if (m_typeMarker && table.GetClassKey() != keys.objectClass && table.GetClassKey() != 0) {
      ConvertAppendJsonString(out, "__stored_object_type");
      out += ':';
      ConvertAppendJsonString(out, QNB::KeyName(table.GetClassKey()));
      first = false;
    }
    for (const auto& [stored, member] : table.GetMembers()) {
      const int32_t key = table.KeyOfStored(stored);
      if (key == keys.storedObjectType || key == keys.storedObjectPrototype) continue;
      CLunexString memberText;
      if (!Write(memberText, *member)) continue;
      if (!first) out += ",\n";
      first = false;
      ConvertAppendJsonString(out, QNB::KeyName(key));
      out += ':';
      out += memberText;
    }
    out += '}';
  }

  QNBExecContext& m_context;
  bool m_typeMarker;
  std::set<const Symt*> m_writing;
};

class CTextFormWriter {
public:
  explicit CTextFormWriter(QNBExecContext& context) : m_context(context) {}

  void Write(CLunexString& out, const OBVal& value) {
    if (value.HasFunction()) return;  // a function's source text is not kept with its value
    if (!value.IsObject()) {
      if (value.IsUndefined()) return;
      out += value.GetString();
      return;
    }
    Symt* table = value.GetObject();
    if (!m_writing.insert(table).second) return;
    OBVal* toString = table->FindOwn(QNB::ObjRTKeys().toString, 0);
    if (ConvertIsScriptFunction(toString)) {
      OBVal result;
      OBVal self(value);
      if (QNBExecContext::CallFunctionValue(*toString, m_context, result, &self)) {
        if (result.IsObject()) {
          Write(out, result);
        } else if (!result.IsUndefined()) {
          out += result.GetString();
        }
      }
    } else if (QNB::IsArrayTable(*table)) {
      const int count = table->Count();
      for (int index = 0; index < count; ++index) {
        if (index > 0) out += ',';
        if (const OBVal* element = table->FindMember(index)) Write(out, *element);
      }
    } else {
      out += "[object ";
      out += QNB::KeyName(table->GetClassKey());
      out += ']';
    }
    m_writing.erase(table);
  }

private:
  QNBExecContext& m_context;
  std::set<const Symt*> m_writing;
};

}  // namespace

// ---- CopyObject ------------------------------------------------------------------------------

void QNBObjRT::CopyObject(const OBVal& source, OBVal& target, CopyMap& copies) {
  if (!source.IsObject() || source.HasFunction()) {
    target = source;
    return;
  }
  const Symt* sourceTable = source.GetObject();
  const auto done = copies.find(sourceTable);
  if (done != copies.end()) {
    target.SetObject(done->second);
    return;
  }
  Symt* copy = target.MakeObject(sourceTable->GetClassKey());
  copies.emplace(sourceTable, copy);
  if (OBVal* prototype = sourceTable->GetPrototype()) {
    copy->Insert(QNB::ObjRTKeys().prototype, prototype, 0);
  }
  for (const auto& [stored, member] : sourceTable->GetMembers()) {
    const int32_t key = sourceTable->KeyOfStored(stored);
    OBVal memberCopy;
    if (member->IsObject() && !member->HasFunction()) {
      CopyObject(*member, memberCopy, copies);
    } else {
      memberCopy = *member;
    }
    copy->Insert(key, new OBVal(std::move(memberCopy)), Symt::kTakeOver);
  }
}

void QNBObjRT::CopyObject(const OBVal& source, OBVal& target) {
  CopyMap copies;
  CopyObject(source, target, copies);
}

// ---- JSON and text ---------------------------------------------------------------------------

bool QNBObjRT::WriteJson(CLunexString& out, const OBVal& value, bool typeMarker) {
  CJsonTextWriter writer(m_context, typeMarker);
  return writer.Write(out, value);
}

void QNBObjRT::ToText(CLunexString& out, const OBVal& value) {
  CTextFormWriter writer(m_context);
  writer.Write(out, value);
}

namespace {

// The reader's objects get the prototypes of this context and the classes its globals know.
class CRuntimeJsonMaker final : public QNB::IJsonObjectMaker {
public:
  explicit CRuntimeJsonMaker(QNBObjRT& runtime) : m_runtime(runtime) {}
  void MakeObject(OBVal& target) override { m_runtime.MakePlainObject(target); }
  void MakeArray(OBVal& target) override { m_runtime.MakeArray(target); }
  bool ApplyClass(OBVal& object, const CLunexString& className) override {
    return m_runtime.ApplyClassByName(object, className);
  }

private:
  QNBObjRT& m_runtime;
};

}  // namespace

bool QNBObjRT::FromJson(const CLunexString& text, OBVal& target, CLunexString* error) {
  CRuntimeJsonMaker maker(*this);
  return QNB::ReadJsonText(text.data(), text.size(), target, &maker, error);
}
