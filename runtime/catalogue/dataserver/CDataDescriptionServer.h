// CDataDescriptionServer.h - attribute descriptions into typed values, and the shared description objects.
//
// One row of QNTR_DESCRIPTION (data type, unit profile, path, multi-value flag, format) becomes
// the value a class container holds for the attribute before stored values are applied: an empty
// value of the right type, or an attribute object with its value type, operator, flags and
// format. Stored values of QNTR_VALUES are then applied to those values, building ranges from
// comma lists or from QNTR_RANGES.
//
// The server is also the registry of the shared description objects, by object type id and name:
// translators (51), file references (52), dereferencers (53), unit operators (54), ranges (55) and
// text replacers (70). Attributes point to them; the registry owns them and deletes them when it
// goes. Registered ranges carry their name as key text, so no attribute takes them over.
//
// Ownership: a value BuildDescription answers belongs to the caller (the container it is stored
// in); the server keeps no pointer to it. The folder attributes of document-class file
// references belong to the server.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "catalogue/objects/CVariant.h"
#include "foundation/text/CLunexString.h"

class CDataServer;
class CDBRecSet;
class CFileExtServer;
class CQNContainer;
class CQNObjectFactory;
class CQNRange;
class IQNObject;

class CDataDescriptionServer {
public:
  // The operator kind of a data type that needs none.
  static constexpr int kNoOperator = 44;
  // The class whose descriptions are configuration prototypes.
  static constexpr const char* kPrototypeClass = "CLASS-CFG";
  // QNCR_FLAG: the value text is the id of a range of QNTR_RANGES.
  static constexpr int kValueFlagRangeId = 0x100;
  // QNCR_ITEM_FLAG: the row is an interval; with the step bit also an interval with a step.
  static constexpr int kRangeItemInterval = 0x200;
  static constexpr int kRangeItemStep = 0x400;

  // What a data type name stands for.
  struct CDataType {
    int valueType = 0;
    int objectType = 0;
    int innerType = 0;
    int operatorKind = kNoOperator;
  };

  // Bare: the maps and statements only; no factory, so no objects are made.
  CDataDescriptionServer();
  // Full: registers the predefined translators, text replacer, dereferencer and the file
  // reference "TEMP", and becomes the source of the unit operators of technical values. None of
  // the three is owned.
  CDataDescriptionServer(CDataServer* dataServer, CFileExtServer* fileExtServer, CQNObjectFactory* factory);
  CDataDescriptionServer(const CDataDescriptionServer&) = delete;
  CDataDescriptionServer& operator=(const CDataDescriptionServer&) = delete;
  // Deletes every registered object; stops being the source of unit operators.
  virtual ~CDataDescriptionServer();

  // The registered object, or null.
  virtual IQNObject* Find(int kind, const CLunexString& name);
  // The registered object; when absent a new one of the kind, registered, its "ID" (a range's key
  // text) set to the name. Null without factory or for a kind the factory cannot make.
  virtual IQNObject* GetOrCreate(int kind, const CLunexString& name);
  // Deletes the registered object and forgets the name; nothing when absent.
  virtual void Remove(int kind, const CLunexString& name);
  // A unit operator is ready as it is (true); a range is filled from QNTR_RANGES (FillRange);
  // anything else, and null, false.
  [[nodiscard]] virtual bool Prepare(const CLunexString& name, IQNObject* object, const CVariant* prototype);
  // Find; when absent GetOrCreate and Prepare, removing the new object again when that fails.
  virtual IQNObject* Get(int kind, const CLunexString& name, const CVariant* prototype);

  // The record set whose current row the next calls read (not owned; null allowed).
  void SetRecordSet(CDBRecSet* recordSet) { m_recordSet = recordSet; }
  // The description value of the current row. An unknown data type gives an empty value.
  CVariant BuildDescription();
  // The plain application of a stored value to the target (a value held by the container).
  [[nodiscard]] bool ApplyValue(const CLunexString& valueText, CVariant& target, CQNContainer& container);
  // The application with a QNCR_FLAG; the target is the container's value of the attribute.
  [[nodiscard]] bool ApplyFlaggedValue(const CLunexString& valueText, const CLunexString& attributeName,
                                       CQNContainer& container, int flag);
  // The file reference of a document class with its extension, registered as "<class>_<ext>".
  IQNObject* GetDocumentClassReference(const CLunexString& documentClass, const CLunexString& extension);
  // The data type of an upper-case name; false for a name that is none.
  [[nodiscard]] static bool MapDataType(const CLunexString& typeName, bool prototype, CDataType& type);
  // Fills the range from the rows of QNTR_RANGES of the id; false when there are none.
  [[nodiscard]] bool FillRange(const CLunexString& rangeId, CQNRange& range, const CVariant* prototype);

  // The process-wide translator of unit texts (the one of the latest full construction), or null;
  // the unit-profile server translates unit identifiers through it while it exists.
  static IQNObject* GetUnitTranslationOperator();

private:
  // Column actions of BuildDescription.
  void ApplyDataType(const CLunexString& text);
  void ApplyUnitProfile(const CLunexString& text);
  void ApplyPath(const CLunexString& text);
  void ApplyMultiValued(const CLunexString& text);
  void ApplyFormat(const CLunexString& text);
  CLunexString ReadColumn(const char* column);
  // A translator over the string table of the name (or of QNTR_DICTIONARY when it has none).
  IQNObject* RegisterTranslator(const CLunexString& name, const CLunexString& tableName);
  // A range element or bound from the text: a copy of the prototype (an object copied with the
  // holder as owner) with the text as its value.
  CVariant MakeRangeValue(const CVariant* prototype, IQNObject* holder, const CLunexString& text);
  // When the object's operator is the file reference "TEMP": the operator of its document.
  void UpdateDocumentOperator(IQNObject* object);

  CDataServer* m_dataServer = nullptr;
  CFileExtServer* m_fileExtServer = nullptr;
  CQNObjectFactory* m_factory = nullptr;
  CDBRecSet* m_recordSet = nullptr;
  std::map<int, std::map<CLunexString, IQNObject*>> m_registry;
  std::vector<std::unique_ptr<IQNObject>> m_folderAttributes;

  // The current row.
  CVariant m_description;
  bool m_prototype = false;
  int m_operatorKind = kNoOperator;
  int m_valueType = 0;
  int m_objectType = 0;
};
