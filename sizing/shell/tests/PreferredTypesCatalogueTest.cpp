// PreferredTypesCatalogueTest.cpp - the preferred-types page in the built sizing catalogue: what
// its template posts and raises, that the start page leads there, every text the page, its file
// dialogs and its messages show in both languages, and the first file a user gets.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "shell/tests/CatalogueDatabaseSupport.h"

namespace {

constexpr const char* kPreferredTypesVariables = "*.DLGDATA.DLGVARS.IDD_VORZUGSTYPEN.";

}  // namespace

// The page posts only its own variables below the session, and every event the page handles has
// the control that raises it.
TEST(PreferredTypesCatalogueTest, ThePagePostsItsOwnVariablesAndRaisesEveryEventItHandles) {
  const auto templates = CatalogueTemplates({"IDD_VORZUGSTYPEN", "IDD_MAIN"});
  ASSERT_EQ(templates.count("IDD_VORZUGSTYPEN"), 1u);
  const std::string& page = templates.at("IDD_VORZUGSTYPEN");
  const std::regex posted(R"re((?:id|name)="(\*[^"]*)")re");
  std::set<std::string> names;
  for (std::sregex_iterator it(page.begin(), page.end(), posted), end; it != end; ++it) {
    const std::string name = (*it)[1];
    ASSERT_EQ(name.rfind(kPreferredTypesVariables, 0), 0u) << name;
    names.insert(name.substr(std::string(kPreferredTypesVariables).size()));
  }
  EXPECT_EQ(names,
            (std::set<std::string>{"LISTEN", "KUEHLUNG", "MOTORFAMILIE", "ANTRIEBSFAMILIE", "MOTORGROESSE",
                                   "VERSORGUNG", "VERSORGUNGSSPANNUNG", "ACTUAL_MOTORS", "PREFERRED_MOTORS",
                                   "VORZUGSTYPEN_BENUTZEN_CHECK"}));
  EXPECT_EQ(page.find("\"*R."), std::string::npos);
  EXPECT_EQ(page.find("\"**."), std::string::npos);
  for (const char* event :
       {"LISTEN_RADIO", "KUEHLART_MOTOR_COMBO", "MOTORFAMILIE_COMBO", "ANTRIEBSFAMILIE_COMBO",
        "MOTORGROESSE_COMBO", "VERSORGUNG_COMBO", "VERSORGUNGSSPANNUNG_COMBO", "IDC_HINZUFUEGEN_BUTTON",
        "IDC_LOESCHEN_BUTTON", "IDC_VORZUGSTYPEN_BENUTZEN_CHECK", "IDC_VORZUGSTYPEN_LADEN_BUTTON",
        "IDC_VORZUGSTYPEN_SPEICHERN_BUTTON", "IDC_UEBERNEHMEN_BUTTON", "IDC_ABBRECHEN_BUTTON"}) {
    std::string quoted("\"");
    quoted.append(event).append("\"");
    EXPECT_NE(page.find(quoted), std::string::npos) << event;
  }
  EXPECT_NE(templates.at("IDD_MAIN").find("<button id=\"IDC_VORZUGSTYPEN\""), std::string::npos)
      << "the start page's settings lead to the page";
}

TEST(PreferredTypesCatalogueTest, EveryTextOfThePageItsDialogsAndItsMessagesIsThereInBothLanguages) {
  std::set<std::string> keys = TemplateTextKeys(CatalogueTemplates({"IDD_VORZUGSTYPEN"}));
  for (const char* key :
       {"TEXT_PT_ROTATIVE", "TEXT_PT_LINEAR", "TEXT_PT_ACTUAL_MOTORS_EMPTY", "TEXT_PT_PREFERRED_MOTORS_EMPTY",
        "PreferredTypesFilterString", "ERROR_PREFERRED_TYPES_FILE_NOT_EXISTS",
        "ERROR_PREFERRED_TYPES_BAD_FORMAT", "ERROR_PREFERRED_TYPES_READ", "ERROR_PREFERRED_TYPES_SAVE",
        "ERROR_PREFERRED_TYPES_IMPORT_INTERNETVERSION", "ERROR_PREFERRED_TYPES_EXPORT_INTERNETVERSION",
        "_ALL_", "COOLING_ohne Luefter", "COOLING_mit Luefter", "NETZ_400"}) {
    keys.insert(key);
  }
  ExpectInBothLanguages(keys);
  // The file dialog lists the kind's files by the filter's pattern.
  const auto texts = CatalogueDictionary();
  EXPECT_EQ(texts.at("PreferredTypesFilterString").second, "Preferred types (*.ipt)|*.ipt||");
  EXPECT_NE(texts.at("PreferredTypesFilterString").first.find("|*.ipt||"), std::string::npos);
}

// The program folder holds the file a new user's preferred types start from: a file of the
// preferred-types layout with no type in it.
TEST(PreferredTypesCatalogueTest, TheProgramFolderHoldsAnEmptyDefaultFile) {
  std::ifstream in(std::string(MEKASTO_PROGRAM_FOLDER) + "/DefaultPreferredTypes.ipt", std::ios::binary);
  ASSERT_TRUE(in.good());
  const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(file.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<MekastoPreferredTypes>\r\n", 0),
            0u);
  EXPECT_EQ(file.find("<Item>"), std::string::npos);
}
