// CQNSirrXMLParser.h - reads the store XML (data, item, value, obj elements) into a store sub-tree.
//
// One reader serves one load, on the thread that owns the store. Outside objects, item elements
// add their parsed name to the current key list and value elements store a typed value there;
// an obj element switches to object mode, in which nested obj, item and value elements build a
// catalogue object (and the objects and values it holds) that is stored as an object reference
// when the outermost obj ends. Attributes (types below 50) and technical vectors get the
// operator the element names: the data server's shared description object of "op_type" and the
// name, or the object stored at "op_sto"; operators are shared, never owned by what uses them.
//
// Invariants:
//  1. Every item removes on its end exactly the keys its start added, whatever its name held.
//  2. Objects under construction belong to the reader until they are handed to a parent object
//     or to the store; an object that nobody took is destroyed through the object factory, also
//     when the parse ends early.
//  3. Numbers are read with the "C" rules; a text that is not a number reads as 0.
//  4. Nothing is dropped in silence: an element the store XML has no place for (an unknown name,
//     or a known one where it cannot stand), a text outside a value element (other than blanks
//     and line breaks), an item name no key list can hold, a value of an
//     unknown type, an obj for which no object is obtained, and a value that the store or an
//     object refuses each make the reader fail (HasFailed) with one log line
//     "[CQNSirrXMLParser: <reason>]\n" for the first of them; the load then answers false.
//  5. An item with nothing in it stands for an empty node, which it creates when its path holds
//     nothing yet (the writer writes an empty node as an empty item).
#pragma once

#include <cstdint>
#include <vector>

#include "catalogue/objects/CVariant.h"
#include "catalogue/store/QNGeneralStorageMap.h"
#include "catalogue/store/QNSKeyList.h"
#include "foundation/xml/QNirrXMLParser.h"

class IQNObject;

class CQNSirrXMLParser : public irr::io::QNirrXMLParser {
public:
  // The values go below the store path (parsed with the store's rules) of target. Objects that an
  // element names by a store path ("sto", "op_sto") are looked up in target first, then, outside
  // the store path, in lookup (the store the load is for, while target is the load's own map).
  CQNSirrXMLParser(CQNSTextArg storePath, QNSStorageMap& target, QNSStorageMap& lookup);
  ~CQNSirrXMLParser() override;

  void OnElementStart(const CLunexString& name, bool empty) override;
  void OnElementEnd(const CLunexString& name) override;
  void OnText(const CLunexString& text) override;
  void OnCData(const CLunexString& text) override;

  // The session prefix of a store path: up to and including the first "]" for a path starting
  // "theApp.session[", the part before the first "." for one starting "SN", else empty.
  static CLunexString GetSessionPrefix(const CLunexString& storePath);
  // Undoes the store XML's backslash escapes: "\\\\" one backslash, "\\n" a line feed, "\\r" a
  // carriage return, "\\x" and two hex digits from 80 (either case) that byte; a backslash
  // before anything else stays.
  static CLunexString UnescapeStoreText(const CLunexString& text);
  // The keys an item name stands for. A name without a backslash that does not start with '['
  // is read by the path grammar (names interned, "ROOT" before an index kept), as files have
  // always been written. Otherwise: names are read up to an unescaped '.' or '[' with the
  // escapes of CQNSirrXMLManager::EscapeStoreName undone ("\\." '.', "\\[" '[', "\\]" ']',
  // "\\t" a tab, "\\e" nothing, and those of UnescapeStoreText), and "[n]" is an index; leading '[' beyond
  // the first are dropped. A name of two or more indices only, whose first equals the last key of
  // current (the array element it was written in), stands for the indices after it. False when
  // an index is no number a key can hold.
  [[nodiscard]] static bool ParseItemName(const CLunexString& name, const QNSKeyList& current,
                                          std::vector<int32_t>& keys);

  // Whether the document held something the reader could not take (invariant 4), and the first
  // reason. A load must not report success once this is set.
  bool HasFailed() const { return !m_failure.empty(); }
  const CLunexString& GetFailure() const { return m_failure; }

private:
  struct CObjectFrame {
    IQNObject* object = nullptr;
    int version = 0;
  };

  // Records the first reason the document cannot be taken whole and logs it.
  void Fail(const CLunexString& reason);
  void StartPlainElement(const CLunexString& name, bool empty);
  void EndPlainElement(const CLunexString& name);
  [[nodiscard]] bool StoreCollectedValue();
  // The innermost open item (outside objects) holds something now, and so do those around it.
  void MarkItemFilled();
  void StartObjectElement(const CLunexString& name, bool empty);
  void EndObjectElement(const CLunexString& name);
  // The object of an obj start tag (a new one, or a clone of the one sto names); null when none.
  IQNObject* CreateObject();
  // The operator an obj start tag names ("op_type", "op_sto"); null when none.
  IQNObject* FindOperator(const CLunexString& name, const CLunexString& sessionPrefix) const;
  // The object stored at the store path (see the constructor); null when none.
  IQNObject* FindStoredObject(const CLunexString& path) const;
  // Case-insensitive attribute lookup (item and value outside objects).
  CLunexString AttributeIgnoringCase(const char* name) const;
  bool HasAttribute(const char* name) const;
  void DestroyPending();

  QNSStorageMap& m_map;
  QNSStorageMap& m_lookup;
  CLunexString m_storePath;
  QNSKeyList m_targetKeys;
  QNSKeyList m_keys;
  CLunexString m_failure;
  // Outside objects: the open elements, and per open item the keys it added (SIZE_MAX for an
  // item whose name named no keys) and whether anything was stored in it.
  std::vector<CLunexString> m_plainElements;
  std::vector<size_t> m_itemKeyCounts;
  std::vector<bool> m_itemFilled;
  int m_invalidItems = 0;
  CLunexString m_text;
  bool m_collecting = false;
  int m_valueType = 0;
  CLunexString m_unit;
  CLunexString m_profile;
  bool m_oldFile = false;

  // Object mode: open while m_objectMode; m_skipDepth counts the open elements of an obj that is
  // being skipped.
  bool m_objectMode = false;
  int m_skipDepth = 0;
  std::vector<CLunexString> m_elementNames;
  std::vector<CLunexString> m_itemNames;
  // Per open item in object mode: the number of variants open when it started (it holds its
  // value once there is one more).
  std::vector<size_t> m_itemVariantCounts;
  std::vector<CVariant> m_variants;
  std::vector<CObjectFrame> m_objects;
};
