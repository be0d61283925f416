// CAdresseTest.cpp - the address record in the application profile and in archives.
#include "foundation/app/CAdresse.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "foundation/app/CRuntimeContext.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// An application profile in a scratch configuration folder.
class CAdresseTest : public ::testing::Test {
protected:
  // The application name lives in a process-wide singleton, so the old one is saved first and
  // TearDown puts it back; otherwise later tests in the same process would run under the probe
  // name.
  void SetUp() override {
    m_oldApplication = CRuntimeContext::Instance().GetApplicationName();
    // The optional lets the override start here and end at a chosen point, the reset in TearDown,
    // instead of lasting as long as the fixture object.
    m_configHome.emplace("XDG_CONFIG_HOME", m_folder + "/config");
    CRuntimeContext::Instance().SetApplicationName("AdresseProbe");
  }
  void TearDown() override {
    CRuntimeContext::Instance().SetApplicationName(m_oldApplication);
    m_configHome.reset();
  }

  // The folder and the file both carry the application name given in SetUp. If that name changes,
  // these paths must change with it, or the tests read a profile that is not there.
  void WriteProfile(const std::string& content) const {
    std::filesystem::create_directories(m_folder + "/config/AdresseProbe");
    std::ofstream(m_folder + "/config/AdresseProbe/AdresseProbe.ini", std::ios::binary) << content;
  }

  // All eight values differ, so two fields exchanged on the way to or from the profile would show
  // up in a comparison.
  static CAdresse Sample() {
    CAdresse address;
    address.Set("Muster AG", "Frau Berg", "Hauptstr. 1", "12345 Ort", "DE", "+49 1", "+49 2",
                "info@example.org");
    return address;
  }

  CTempFolder m_tempFolder{"adresse"};
  // Initialised from m_tempFolder, which therefore has to be declared before it.
  const std::string m_folder = m_tempFolder.Path();
  std::optional<CScopedEnvironment> m_configHome;
  CLunexString m_oldApplication;
};

TEST_F(CAdresseTest, ProfileRoundTrip) {
  const CAdresse written = Sample();
  ASSERT_TRUE(written.WriteToProfile("Kunde"));
  // Reading goes into a new object, so the values compared below can only come from the profile.
  CAdresse read;
  ASSERT_TRUE(read.ReadFromProfile("Kunde"));
  EXPECT_EQ(read.m_name, "Muster AG");
  EXPECT_EQ(read.m_ansprechpartner, "Frau Berg");
  EXPECT_EQ(read.m_strasse, "Hauptstr. 1");
  EXPECT_EQ(read.m_plzOrt, "12345 Ort");
  EXPECT_EQ(read.m_land, "DE");
  EXPECT_EQ(read.m_telefon, "+49 1");
  EXPECT_EQ(read.m_telefax, "+49 2");
  EXPECT_EQ(read.m_eMail, "info@example.org");
}

TEST_F(CAdresseTest, SectionNeedsAName) {
  // The first section has no Name key and the second no Strasse key, one for each rule checked
  // below.
  WriteProfile("[OhneName]\nStrasse=Weg 2\nLand=AT\n[NurName]\nName=Solo\nLand=CH\n");
  CAdresse address = Sample();
  EXPECT_FALSE(address.ReadFromProfile("OhneName"));
  EXPECT_FALSE(address.ReadFromProfile("Fehlt"));
  // The refused section does hold Strasse and Land, yet neither "Weg 2" nor "AT" may reach the
  // record: a failed read changes nothing.
  EXPECT_EQ(address.m_strasse, "Hauptstr. 1");
  EXPECT_EQ(address.m_land, "DE");

  // Keys the section lacks keep their current values.
  ASSERT_TRUE(address.ReadFromProfile("NurName"));
  EXPECT_EQ(address.m_name, "Solo");
  EXPECT_EQ(address.m_land, "CH");
  EXPECT_EQ(address.m_strasse, "Hauptstr. 1");
}

TEST_F(CAdresseTest, NoApplicationProfileMeansNoWrite) {
  // The round trip shows that the same record can be written under a name, so the empty
  // application name is what makes this write fail.
  CRuntimeContext::Instance().SetApplicationName("");
  EXPECT_FALSE(Sample().WriteToProfile("Kunde"));
}

TEST_F(CAdresseTest, ArchiveHoldsTheEightStringsInOrder) {
  CAdresse address;
  address.Set("N", "A", "S", "P", "L", "T", "F", "E");
  CArchive store;
  address.Serialize(store);
  // Each string is stored as a length byte followed by its characters, which makes 16 bytes for
  // eight strings of one letter, with no header before them.
  const std::vector<uint8_t> expected = {1, 'N', 1, 'A', 1, 'S', 1, 'P', 1, 'L', 1, 'T', 1, 'F', 1, 'E'};
  ASSERT_EQ(store.GetStoredBytes(), expected);

  CAdresse back;
  CArchive load(expected.data(), expected.size());
  back.Serialize(load);
  ASSERT_FALSE(load.Failed());
  EXPECT_EQ(back.m_plzOrt, "P");
  EXPECT_EQ(back.m_eMail, "E");

  // A cut archive loads the fields before the break and leaves the rest.
  CAdresse partial = Sample();
  // Five bytes hold "N", "A" and the length byte of the third string without its letter, so
  // loading breaks off at the street and that field keeps its sample value.
  CArchive cut(expected.data(), 5);
  partial.Serialize(cut);
  EXPECT_EQ(cut.GetError(), EArchiveError::EndOfData);
  EXPECT_EQ(partial.m_name, "N");
  EXPECT_EQ(partial.m_ansprechpartner, "A");
  EXPECT_EQ(partial.m_strasse, "Hauptstr. 1");

  // The street was left over from the sample, so finding "S" shows that Assign overwrites fields
  // that already hold text.
  partial.Assign(back);
  EXPECT_EQ(partial.m_strasse, "S");
  partial.Clear();
  EXPECT_TRUE(partial.m_name.IsEmpty() && partial.m_eMail.IsEmpty());
}

}  // namespace
