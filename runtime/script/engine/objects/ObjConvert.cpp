// ObjConvert.cpp - deep copies, the JSON and text forms of values, and reading JSON back.
//
// The writers walk object graphs that scripts build freely, so each keeps the set of tables it
// is writing: a table met again below itself (a cycle) yields no text instead of recursing
// without end. Reading goes through the data-only reader; nothing here evaluates script.
#include "script/engine/objects/QNBObjRT.h"

#include <unordered_set>
#include <vector>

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
      case '\\':
        out += "\\\\";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '"':
        out += "\\\"";
        break;
      default:
        out += ch;
        break;
    }
  }
  out += '"';
}

// Nested objects are walked with a work list of open tables, never by recursion: a script can
// build a chain of objects a million levels deep. Each open table is held by a value of its own,
// so a script function called on the way (toJSON, toString) cannot free it under the walk.
struct SConvertOpenTable {
  OBVal holder;
  Symt* table = nullptr;
  bool array = false;
  int index = 0;  // arrays: the next index; objects: the number of members written
  int count = 0;
  bool started = false;  // objects: lastStored is valid
  int32_t lastStored = 0;
  const Symt* alsoOpen = nullptr;  // text form: the table whose toString gave this array
};

// The next member of an open object in key order, by key rather than by iterator: a script
// function called for one member may add or remove members of the table.
const OBVal* ConvertNextMember(SConvertOpenTable& open, int32_t& key) {
  const Symt::MemberMap& members = open.table->GetMembers();
  const auto next = open.started ? members.upper_bound(open.lastStored) : members.begin();
  if (next == members.end()) return nullptr;
  open.started = true;
  open.lastStored = next->first;
  key = open.table->KeyOfStored(next->first);
  return next->second.get();
}

class CJsonTextWriter {
public:
  CJsonTextWriter(QNBExecContext& context, bool typeMarker) : m_context(context), m_typeMarker(typeMarker) {}

  bool Write(CLunexString& out, const OBVal& value) {
    if (!YieldsText(value)) return false;
    WriteValue(out, value);
    while (!m_open.empty()) {
      SConvertOpenTable& open = m_open.back();
      if (open.array) {
        if (open.index >= open.count) {
          Close(out, ']');
          continue;
        }
        if (open.index > 0) out += ",\n";
        const OBVal* element = open.table->FindMember(open.index++);
        // Holes and elements without text are written as null, so the text stays JSON and
        // reads back with the same indices.
        if (element != nullptr && YieldsText(*element)) {
          WriteValue(out, *element);
        } else {
          out += "null";
        }
        continue;
      }
      int32_t key = 0;
      const OBVal* member = ConvertNextMember(open, key);
      if (member == nullptr) {
        Close(out, '}');
        continue;
      }
      const QNB::CObjRTKeys& keys = QNB::ObjRTKeys();
      if (key == keys.storedObjectType || key == keys.storedObjectPrototype || !YieldsText(*member)) continue;
      if (open.index++ > 0) out += ",\n";
      ConvertAppendJsonString(out, QNB::KeyName(key));
      out += ':';
      WriteValue(out, *member);
    }
    return true;
  }

private:
  // Functions, undefined and a table already open above (a cycle) yield no text.
  bool YieldsText(const OBVal& value) const {
    if (value.HasFunction() || value.IsUndefined()) return false;
    return !value.IsObject() || m_writing.count(value.GetObject()) == 0;
  }

  // Writes a value that yields text; an array or object is opened for the loop of Write.
  void WriteValue(CLunexString& out, const OBVal& value) {
    if (!value.IsObject()) {
      if (value.IsString()) {
        ConvertAppendJsonString(out, value.GetString());
      } else {
        out += value.GetString();
      }
      return;
    }
    Symt* table = value.GetObject();
    OBVal* toJson = table->FindOwn(QNB::ObjRTKeys().toJSON, 0);
    if (ConvertIsScriptFunction(toJson)) {
      m_writing.insert(table);
      OBVal result;
      OBVal self(value);
      if (QNBExecContext::CallFunctionValue(*toJson, m_context, result, &self)) {
        out += result.GetString(&m_context);
      }
      m_writing.erase(table);
      return;
    }
    SConvertOpenTable open;
    open.holder = value;
    open.table = table;
    open.array = QNB::IsArrayTable(*table);
    m_writing.insert(table);
    if (open.array) {
      open.count = table->Count();
      out += '[';
    } else {
      const QNB::CObjRTKeys& keys = QNB::ObjRTKeys();
      out += '{';
      if (m_typeMarker && table->GetClassKey() != keys.objectClass && table->GetClassKey() != 0) {
        ConvertAppendJsonString(out, "__stored_object_type");
        out += ':';
        ConvertAppendJsonString(out, QNB::KeyName(table->GetClassKey()));
        open.index = 1;
      }
    }
    m_open.push_back(std::move(open));
  }

  void Close(CLunexString& out, char bracket) {
    out += bracket;
    m_writing.erase(m_open.back().table);
    m_open.pop_back();
  }

  QNBExecContext& m_context;
  bool m_typeMarker;
  std::vector<SConvertOpenTable> m_open;
  std::unordered_set<const Symt*> m_writing;
};

class CTextFormWriter {
public:
  explicit CTextFormWriter(QNBExecContext& context) : m_context(context) {}

  // Arrays are the only objects whose text form holds the text forms of others (their
  // elements), so only arrays are opened.
  void Write(CLunexString& out, const OBVal& value) {
    WriteValue(out, value);
    while (!m_open.empty()) {
      SConvertOpenTable& open = m_open.back();
      if (open.index >= open.count) {
        m_writing.erase(open.table);
        m_writing.erase(open.alsoOpen);
        m_open.pop_back();
        continue;
      }
      if (open.index > 0) out += ',';
      if (const OBVal* element = open.table->FindMember(open.index++)) WriteValue(out, *element);
    }
  }

private:
  void WriteValue(CLunexString& out, const OBVal& value) {
    if (value.HasFunction()) return;  // a function's source text is not kept with its value
    if (!value.IsObject()) {
      if (value.IsUndefined()) return;
      out += value.GetString();
      return;
    }
    Symt* table = value.GetObject();
    if (m_writing.count(table) != 0) return;
    OBVal* toString = table->FindOwn(QNB::ObjRTKeys().toString, 0);
    if (ConvertIsScriptFunction(toString)) {
      // The table counts as open while its result is written, as the result may lead back.
      m_writing.insert(table);
      OBVal result;
      OBVal self(value);
      const size_t opened = m_open.size();
      if (QNBExecContext::CallFunctionValue(*toString, m_context, result, &self)) {
        if (result.IsObject()) {
          WriteValue(out, result);
        } else if (!result.IsUndefined()) {
          out += result.GetString();
        }
      }
      if (m_open.size() > opened) {
        m_open.back().alsoOpen = table;  // closes with the result's array
      } else {
        m_writing.erase(table);
      }
      return;
    }
    if (!QNB::IsArrayTable(*table)) {
      out += "[object ";
      out += QNB::KeyName(table->GetClassKey());
      out += ']';
      return;
    }
    SConvertOpenTable open;
    open.holder = value;
    open.table = table;
    open.count = table->Count();
    m_writing.insert(table);
    m_open.push_back(std::move(open));
  }

  QNBExecContext& m_context;
  std::vector<SConvertOpenTable> m_open;
  std::unordered_set<const Symt*> m_writing;
};

}  // namespace

// ---- CopyObject ------------------------------------------------------------------------------

void QNBObjRT::CopyObject(const OBVal& source, OBVal& target, CopyMap& copies) {
  if (!source.IsObject() || source.HasFunction()) {
    target = source;
    return;
  }
  // Tables whose copy exists but whose members are still to be copied. Worked off as a list, not
  // by recursion, so that the depth of the source costs no stack. Every copy is held by the
  // target or a member of an earlier copy, every source table by the source.
  std::vector<std::pair<const Symt*, Symt*>> pending;
  const auto copyOf = [&](const OBVal& object, OBVal& into) {
    const Symt* sourceTable = object.GetObject();
    const auto done = copies.find(sourceTable);
    if (done != copies.end()) {
      into.SetObject(done->second);
      return;
    }
    Symt* copy = into.MakeObject(sourceTable->GetClassKey());
    copies.emplace(sourceTable, copy);
    pending.emplace_back(sourceTable, copy);
  };
  copyOf(source, target);
  while (!pending.empty()) {
    const auto [sourceTable, copy] = pending.back();
    pending.pop_back();
    if (OBVal* prototype = sourceTable->GetPrototype()) {
      copy->Insert(QNB::ObjRTKeys().prototype, prototype, 0);
    }
    for (const auto& [stored, member] : sourceTable->GetMembers()) {
      const int32_t key = sourceTable->KeyOfStored(stored);
      OBVal memberCopy;
      if (member->IsObject() && !member->HasFunction()) {
        copyOf(*member, memberCopy);
      } else {
        memberCopy = *member;
      }
      copy->Insert(key, new OBVal(std::move(memberCopy)), Symt::kTakeOver);
    }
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
