// CfgGuiTestSupport.h - a configuration in session "S" shaped by hand for the grid tests, and the
// application the grids ask for translations, the session and aliases.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNIntervall.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/store/CQNSStore.h"
#include "configurator/model/CCFGData.h"
#include "configurator/model/CCFGObject.h"
#include "configurator/model/CConfiguratorSwitches.h"
#include "configurator/model/CQNConfiguration.h"
#include "configurator/tests/ConfiguratorTestSupport.h"
#include "foundation/files/CAliasServer.h"
#include "script/builtins/IQNBuiltinHost.h"

// Translations by table; the session is "S" and the language "en".
class CCfgGuiTestHost final : public IQNBuiltinHost {
public:
  CLunexString Translate(const CLunexString& textId) override {
    const auto found = m_texts.find(textId);
    return found != m_texts.end() ? found->second : textId;
  }
  CLunexString TranslateForLanguage(const CLunexString& textId, const CLunexString& languageId) override {
    return "[" + languageId + "]" + Translate(textId);
  }
  CLunexString CreateTempFileName(const CLunexString& /*extension*/) override { return {}; }
  CLunexString GetCurrentSessionPath() override { return "S"; }
  CDBServer* GetDatabaseServer() override { return nullptr; }
  int ShowMessageBox(const CLunexString&, const CLunexString&, unsigned) override { return 0; }
  CLunexString GetLanguage() override { return m_language; }
  void SetLanguage(const CLunexString& languageId) override { m_language = languageId; }
  CLunexString TranslateOperator(const CLunexString& text, bool /*flag*/) override { return Translate(text); }
  CAliasServer* GetAliasServer() override { return &m_aliases; }
  // The files the application would read, by the name asked for; any other name is refused.
  bool ReadCatalogueFile(const CLunexString& name, CLunexString& content) override {
    const auto found = m_files.find(name);
    content = found != m_files.end() ? found->second : CLunexString();
    return found != m_files.end();
  }

  std::map<CLunexString, CLunexString> m_texts;
  std::map<CLunexString, CLunexString> m_files;
  CLunexString m_language = "en";
  CAliasServer m_aliases;
};

// Configuration "C1" of session "S" whose root object ("ROOT") and data hold only the attributes
// a test adds.
class CfgGuiFixture : public ConfigurationSessionFixture {
protected:
  void SetUp() override {
    ConfigurationSessionFixture::SetUp();
    QNB::SetBuiltinHost(&m_host);
    m_configuration = CQNConfiguration::OpenConfiguration(kSession, "C1");
    ASSERT_NE(m_configuration, nullptr);
    m_object = m_configuration->GetCurrentObject();
    m_data = m_configuration->GetCurrentData();
    ASSERT_NE(m_object, nullptr);
    ASSERT_NE(m_data, nullptr);
    ASSERT_TRUE(m_object->SetId("ROOT"));
    m_object->GetSequence()->Clear();
    ASSERT_TRUE(m_object->SetValue("CFGTABROW", CVariant(""), nullptr));
  }
  void TearDown() override {
    QNB::SetBuiltinHost(nullptr);
    CConfiguratorSwitches::SetPantraXPLayout(false);
    CConfiguratorSwitches::SetLabelTranslation(true);
    CConfiguratorSwitches::SetNoLeadingDelimiterInAlias(false);
    CConfiguratorSwitches::SetNextRequiredAttributeStrategy(2);
    ConfigurationSessionFixture::TearDown();
  }

  // An attribute item (OBJTYPE 2, visible) with more values, put at the end of SEQUENCE.
  CQNContainer* AddItem(const char* name, std::initializer_list<std::pair<const char*, CVariant>> values,
                        int objectType = 2) {
    CQNContainer* item =
        AddObjectItem(*m_object, name, {{"OBJTYPE", CVariant(objectType)}, {"VISIBLE", CVariant(true)}});
    for (const auto& [key, value] : values) EXPECT_TRUE(item->SetValue(key, value, nullptr));
    EXPECT_GE(m_object->GetSequence()->Add(CVariant(name)), 0);
    return item;
  }

  // A value object of a list: its RAW text and its shown VALUE (and TRANS_A).
  static CVariant ValueObject(const char* raw, const char* shown) {
    auto* value = new CQNContainer();
    EXPECT_TRUE(value->SetValue("RAW", CVariant(raw), nullptr));
    EXPECT_TRUE(value->SetValue("VALUE", CVariant(shown), nullptr));
    EXPECT_TRUE(value->SetValue("TRANS_A", CVariant(shown), nullptr));
    return CVariant(static_cast<IQNObject*>(value));
  }

  // The data's attribute: a value list of the elements and the RAW text (null: none).
  CQNAttribute* AddValues(const char* name, std::initializer_list<CVariant> elements,
                          const char* raw = nullptr) {
    auto* attribute = new CQNAttribute();
    auto* range = new CQNRange();
    for (const CVariant& element : elements) EXPECT_GE(range->Add(element), 0);
    EXPECT_NE(attribute->SetRange(range, false, true), nullptr);
    EXPECT_TRUE(m_data->AddChild(name, attribute));
    if (raw != nullptr) {
      EXPECT_TRUE(attribute->SetValue("RAW", CVariant(raw), nullptr));
    }
    return attribute;
  }

  // The data's attribute on the interval [0;10] with both ends included.
  void AddInterval(const char* name) {
    auto* attribute = new CQNAttribute();
    auto* range = new CQNRange();
    EXPECT_GE(range->Add(CVariant(
                  static_cast<IQNObject*>(new CQNIntervall(CVariant(0.0), CVariant(10.0), true, true)))),
              0);
    range->SetSetFlags(CQNSet::kSetIntervalSet, true);
    EXPECT_NE(attribute->SetRange(range, false, true), nullptr);
    EXPECT_TRUE(m_data->AddChild(name, attribute));
  }

  // Sets a value of the object's attribute item.
  void ShapeItem(const char* name, const char* key, const CVariant& value) {
    CVariant item;
    ASSERT_TRUE(m_object->GetValue(name, item, nullptr));
    ASSERT_NE(item.GetObject(), nullptr);
    ASSERT_TRUE(item.GetObject()->SetValue(key, value, nullptr));
  }

  // Sets state bits on the attribute's list element.
  static void Mark(CQNAttribute* attribute, int index, uint32_t bits) {
    auto* range = dynamic_cast<CQNRange*>(attribute->GetRange());
    ASSERT_NE(range, nullptr);
    ASSERT_TRUE(range->GetElement(index)->SetStateFlags(bits, true));
  }

  // A child-object attribute with count children on both sides (object and data).
  void AddChildren(const char* name, int count,
                   std::initializer_list<std::pair<const char*, CVariant>> values) {
    CQNContainer* item = AddItem(name, values, 1);
    auto* objects = new CQNRange();
    auto* holder = new CQNContainer();
    EXPECT_TRUE(holder->SetValue("OBJTYPE", CVariant(1), nullptr));
    auto* datas = new CQNRange();
    for (int i = 0; i < count; ++i) {
      EXPECT_GE(objects->Add(CVariant(static_cast<IQNObject*>(new CCFGObject()))), 0);
      EXPECT_GE(datas->Add(CVariant(static_cast<IQNObject*>(new CCFGData('D' + std::to_string(i))))), 0);
    }
    EXPECT_NE(item->SetRange(objects, false, true), nullptr);
    EXPECT_NE(holder->SetRange(datas, false, true), nullptr);
    EXPECT_TRUE(m_data->AddChild(name, holder));
  }

  CCfgGuiTestHost m_host;
  CQNConfiguration* m_configuration = nullptr;
  CCFGObject* m_object = nullptr;
  CCFGData* m_data = nullptr;
};
