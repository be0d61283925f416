// CCFGBom.h - the bill of materials of a configuration object.
//
// A catalogue container (object type 68) with an ordered list of parts, "ITEMS" (a sequence
// container that keeps duplicate names, handled in list order), and the totals of the list:
// "EPREIS" and "GPREIS" (technical values holding the same price sum), "MASS" (a plain number)
// and "GLOBALPREISFAK" (the product of the prices of the price-factor parts, whose numbers begin
// with "PZ"; present only while one is listed). An entry of the list is an item (a copy of the
// catalogue template "STD_BOM_ITEM" with "QUANTITY", "EPREIS", "GPREIS", "MASS", "GMASS",
// "ADATA1" and, when the template has it, "MULT"), a plain quantity (without the template), or
// an object proxy to the bill of a child object, which follows that child's sub-assembly item.
//
// Design notes:
//  1. AddPart, ChangeQuantity, SetQuantity and ReplacePart keep the totals current; DeletePart
//     and SetMulti leave them until Update, which recomputes them in full.
//  2. Update reads every value through type checks (an entry that is no item, a price that is
//     no number count as absent), so no catalogue data can fault it. A C++ exception during the
//     pass is caught and logged as "CCFGBom::Update() Exception: 0xE06D7363" and answered false.
//  3. The global price factor is kept, never applied to the totals.
#pragma once

#include <vector>

#include "catalogue/objects/ConfiguratorStandIns.h"
#include "foundation/text/CLunexString.h"

class CQNContainer;
class CQNSeqContainer;

// The operations of a bill of materials as the configuration objects and the scripts use them.
class IQNCFGBom {
public:
  virtual ~IQNCFGBom() = default;
  // Appends the object (a factory copy with copy) under the name; false for an empty name.
  [[nodiscard]] virtual bool AddItem(const CLunexString& name, IQNObject* object, bool copy) = 0;
  // A new item of the part, filled from the template object when one is given, else from the
  // material tables; null for an empty part number, and without "STD_BOM_ITEM" (a plain
  // quantity is listed then).
  virtual IQNObject* AddPart(const CLunexString& partNumber, double quantity, IQNObject* itemTemplate,
                             bool updateTotals) = 0;
  [[nodiscard]] virtual bool DeletePart(const CLunexString& partNumber) = 0;
  [[nodiscard]] virtual bool ChangeQuantity(const CLunexString& partNumber, double difference) = 0;
  virtual double GetQuantity(const CLunexString& partNumber) = 0;
  [[nodiscard]] virtual bool SetQuantity(const CLunexString& partNumber, double quantity) = 0;
  [[nodiscard]] virtual bool GetPartProperty(const CLunexString& partNumber, const CLunexString& name,
                                             CVariant& value) = 0;
  [[nodiscard]] virtual bool SetPartProperty(const CLunexString& partNumber, const CLunexString& name,
                                             const CVariant& value) = 0;
  [[nodiscard]] virtual bool SetMulti(const CLunexString& partNumber, double multiplier) = 0;
  [[nodiscard]] virtual bool ReplacePart(const CLunexString& oldPartNumber, const CLunexString& newPartNumber,
                                         bool keepQuantity) = 0;
  virtual void Clear() = 0;
  // The totals recomputed; false when bills are switched off or the pass failed.
  [[nodiscard]] virtual bool Update() = 0;
  virtual CQNSeqContainer* GetItems() = 0;
  [[nodiscard]] virtual bool LinkChildBom(const CLunexString& name, int index, IQNObject* childBill) = 0;
};

class CCFGBom : public CCFGBomContainer, public IQNCFGBom, public IQNObserver {
public:
  // The code logged for a C++ exception during Update.
  static constexpr unsigned kUpdateExceptionCode = 0xE06D7363u;

  // Makes "ITEMS", "EPREIS" and "GPREIS"; looks the template "STD_BOM_ITEM" up while it has not
  // been found.
  CCFGBom();
  CCFGBom(const CCFGBom& other);
  CCFGBom& operator=(const CCFGBom&) = delete;
  ~CCFGBom() override = default;

  IQNObject* Clone() const override { return new CCFGBom(*this); }
  int GetTypeId() const override { return kObjTypeCFGBom; }
  // Empties the "UNIT" of every item's "EPREIS" and "GPREIS". Answers 0.
  virtual int OnLoaded();

  [[nodiscard]] bool AddItem(const CLunexString& name, IQNObject* object, bool copy) override;
  IQNObject* AddPart(const CLunexString& partNumber, double quantity, IQNObject* itemTemplate,
                     bool updateTotals) override;
  [[nodiscard]] bool DeletePart(const CLunexString& partNumber) override;
  [[nodiscard]] bool ChangeQuantity(const CLunexString& partNumber, double difference) override;
  double GetQuantity(const CLunexString& partNumber) override;
  [[nodiscard]] bool SetQuantity(const CLunexString& partNumber, double quantity) override;
  [[nodiscard]] bool GetPartProperty(const CLunexString& partNumber, const CLunexString& name,
                                     CVariant& value) override;
  [[nodiscard]] bool SetPartProperty(const CLunexString& partNumber, const CLunexString& name,
                                     const CVariant& value) override;
  [[nodiscard]] bool SetMulti(const CLunexString& partNumber, double multiplier) override;
  [[nodiscard]] bool ReplacePart(const CLunexString& oldPartNumber, const CLunexString& newPartNumber,
                                 bool keepQuantity) override;
  // Empties the list, sets the totals to 0 and removes the global price factor.
  void Clear() override;
  [[nodiscard]] bool Update() override;
  CQNSeqContainer* GetItems() override;
  [[nodiscard]] bool LinkChildBom(const CLunexString& name, int index, IQNObject* childBill) override;

  // Phase 0: the part of the attribute's current extra information loses one; phase 1: the part
  // of the new one is added once. Answers 0.
  int OnObjectChange(int phase, IQNObject* object) override;
  int OnChange(int /*argument*/) override { return 0; }

  // The sub-assembly item takes the child bill's totals: "GPREIS" and "MASS" objects of the bill
  // as proxies under "EPREIS" and "MASS" with their current values in "GPREIS" and "GMASS",
  // plain ones as both values.
  static void TakeChildTotals(IQNObject& item, IQNObject& childBill);
  // Forgets the template (when the data server that held it goes).
  static void ResetItemTemplate();

private:
  IQNObject* NewItem();
  [[nodiscard]] bool FillItemFromDatabase(IQNObject& item, const CLunexString& partNumber);
  [[nodiscard]] bool UpdateItemTotals(IQNObject& item, bool accumulate, double quantity);
  [[nodiscard]] bool SumBom();
  // The positions of the entries of the part number, in list order.
  std::vector<int> PartPositions(const CLunexString& partNumber);
  IQNObject* FindPriceOperator();

  CQNSeqContainer* m_items = nullptr;
  IQNObject* m_priceOperator = nullptr;
  bool m_priceOperatorSearched = false;
};
