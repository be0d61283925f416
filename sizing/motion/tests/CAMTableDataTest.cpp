// CAMTableDataTest.cpp - the CAM file import with its checks, the choice of the file and the
// table's store form.
#include "motion/cam/CAMTableData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/files/CTmpFiles.h"
#include "foundation/text/QNMemBuffer.h"
#include "foundation/web/TextEncodings.h"
#include "mechanics/tests/MechanicsTestSupport.h"
#include "motion/MotionLimits.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// count positions 100·(i + 1)/count; the last one replaced by lastValue when given.
std::string CamPositions(int count, const char* lastValue = nullptr, bool closed = true) {
  std::string xml = "<SlavePositionArray>";
  for (int i = 0; i < count; ++i) {
    char value[32];
    // Seventeen significant digits bring a double back unchanged from text, which lets the tests
    // compare positions with EXPECT_EQ instead of a tolerance.
    std::snprintf(value, sizeof value, "%.17g", 100.0 * (i + 1) / count);
    // The replacement goes in as raw text and not as a number, so a test can place "nan" or
    // "1e999" where the last position stands.
    xml += std::string("<double>") + (i + 1 == count && lastValue != nullptr ? lastValue : value) +
           "</double>\n";
  }
  // Left open, the array is still unfinished when the closing tag of the document's root arrives.
  return closed ? xml + "</SlavePositionArray>" : xml;
}

// Parameters count only inside these two nested elements; the same element placed directly under
// the root is ignored.
std::string CamParameters(const std::string& parameters) {
  return "<ApplicationCamData><ApplicationData>" + parameters + "</ApplicationData></ApplicationCamData>";
}

// Stands for a server without CD mode, where the import looks up the chosen project in the store
// instead of opening a dialog.
bool ServerModeProbe() { return false; }

class CAMTableDataTest : public CMechanicsUnitTablesTest {
protected:
  // A CAM document of the body in the test's folder.
  std::string WriteCamFile(const std::string& body, const char* name = "cam.xml") {
    const std::string path = m_files.PathOf(name);
    // The unnamed stream is closed at the end of the statement, so the file is complete before its
    // path is returned. A second call with the same name overwrites the first file.
    std::ofstream(path) << "<?xml version=\"1.0\"?>\n<CamDocument>" << body << "</CamDocument>\n";
    return path;
  }

  CTempFolder m_files{"camtables"};
};

// Reading ends one position past a full table: 1025 entries are enough to know there are too many,
// so 5000 positions also leave 1025.
TEST_F(CAMTableDataTest, AFullTableHasExactly1024Positions) {
  const struct {
    int count;
    const char* error;  // "" loads
    size_t kept;
  } cases[] = {
      {1024, "", 1024},
      {1023, "ERROR_CAM_NOT_ENOUGH_LINES", 1023},
      {1025, "ERROR_CAM_TOO_MANY_LINES", 1025},
      // A file far beyond a table is still told "too many", and the table stays bounded.
      {5000, "ERROR_CAM_TOO_MANY_LINES", 1025},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    CAMTableData table;
    // An old text in the error must be gone after a successful load, not only replaced after a
    // failed one.
    CLunexString error = "old";
    // The two -1 arguments mean that no roller diameter and no cutting angle are expected, so
    // those checks do not interfere.
    EXPECT_EQ(LoadCAMFile(WriteCamFile(CamPositions(c.count)), table, error, -1, -1), *c.error == '\0');
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(table.slavePositions.size(), c.kept);
  }
}

// A closed cycle may write its end as 0 again. The reader turns such a last value into 100 and
// leaves the one before it as it was.
TEST_F(CAMTableDataTest, ALastPositionNotAbove0IsTheEndOfTheCycle) {
  for (const char* last : {"0", "-5", "0.0"}) {
    SCOPED_TRACE(last);
    CAMTableData table;
    CLunexString error;
    ASSERT_TRUE(LoadCAMFile(WriteCamFile(CamPositions(1024, last)), table, error, -1, -1)) << error;
    EXPECT_EQ(table.slavePositions.back(), 100);
    EXPECT_EQ(table.slavePositions[1022], 100.0 * 1023 / 1024);
  }
}

// Element, attribute and parameter names are matched without regard to case, and a comma works as
// decimal sign. The order of attributes matters: a Value standing before its Name is not taken.
// The start speed counts only for a start point whose x is given and is 0.
TEST_F(CAMTableDataTest, ParametersAndStartPoint) {
  const struct {
    const char* label;
    std::string body;
    double diameter, formatLength, cutAngle, startSpeed;
    // Kept apart from the speed so that a start at speed 0 differs from a table that names no
    // start.
    bool hasStartSpeed;
  } cases[] = {
      {"diameter with a comma", CamParameters("<CamCurveParameter Name=\"Diameter\" Value=\"120,5\"/>"),
       120.5, 0, 0, 0, false},
      {"value before name", CamParameters("<CamCurveParameter Value=\"120,5\" Name=\"Diameter\"/>"), 0, 0, 0,
       0, false},
      {"unknown name", CamParameters("<CamCurveParameter Name=\"Radius\" Value=\"3\"/>"), 0, 0, 0, 0, false},
      {"capitals",
       CamParameters("<CAMCURVEPARAMETER NAME=\"FORMATLENGTH\" VALUE=\"0.4\"></CAMCURVEPARAMETER>"), 0, 0.4,
       0, 0, false},
      {"all three, outer names in capitals",
       "<APPLICATIONCAMDATA><APPLICATIONDATA><CamCurveParameter Name=\"cutangle\" Value=\"36\"/>"
       "<CamCurveParameter Name=\"Diameter\" Value=\"80\"/><CamCurveParameter Name=\"FormatLength\" "
       "Value=\"1.5\"/></APPLICATIONDATA></APPLICATIONCAMDATA>",
       80, 1.5, 36, 0, false},
      {"start at x 0", "<StartPoint><x>0.0</x><v>1.2</v></StartPoint>", 0, 0, 0, 1.2, true},
      {"start at x 3", "<StartPoint><x>3</x><v>1.2</v></StartPoint>", 0, 0, 0, 0, false},
      {"v without x", "<StartPoint><v>1.2</v></StartPoint>", 0, 0, 0, 0, false},
      {"parameters outside their block", "<CamCurveParameter Name=\"Diameter\" Value=\"9\"/>", 0, 0, 0, 0,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    CAMTableData table;
    CLunexString error;
    // The blocks stand in any order and under any root; capitals reach the positions too.
    std::string positions = CamPositions(1024);
    // Only the first pair of tags is changed. If the reader skipped it for its capital letter,
    // 1023 positions would remain and the load would fail.
    positions.replace(positions.find("<double>"), 8, "<Double>");
    positions.replace(positions.find("</double>"), 9, "</Double>");
    ASSERT_TRUE(LoadCAMFile(WriteCamFile(c.body + positions), table, error, -1, -1)) << error;
    EXPECT_EQ(table.rollerDiameter, c.diameter);
    EXPECT_EQ(table.formatLength, c.formatLength);
    EXPECT_EQ(table.cuttingAngle, c.cutAngle);
    EXPECT_EQ(table.startSpeed, c.startSpeed);
    EXPECT_EQ(table.hasStartSpeed, c.hasStartSpeed);
    EXPECT_EQ(table.slavePositions.size(), 1024u);
  }
}

TEST_F(CAMTableDataTest, FilesThatAreNoCAMTable) {
  // A folder exists as a path but is not a file, so it must get the same message as a missing one.
  std::filesystem::create_directory(m_files.PathOf("folder"));
  // This folder has to be there: without it the path through "sub/.." might fail to resolve, and
  // the rows would not show that the ".." itself is refused.
  std::filesystem::create_directory(m_files.PathOf("sub"));
  // Written under the default name cam.xml, the target of the ".." rows; the broken documents get
  // names of their own so that they do not overwrite it.
  const std::string existing = WriteCamFile(CamPositions(1024));
  const struct {
    const char* label;
    std::string file;
    const char* error;
  } cases[] = {
      {"missing", m_files.PathOf("none.xml"), "ERROR_CAM_FILE_NOT_EXISTS"},
      {"a folder", m_files.PathOf("folder"), "ERROR_CAM_FILE_NOT_EXISTS"},
      {"a \"..\" part", m_files.PathOf("sub/../cam.xml"), "ERROR_CAM_FILE_NOT_EXISTS"},
      {"a \"..\" part with backslashes", m_files.Path() + "\\sub\\..\\cam.xml", "ERROR_CAM_FILE_NOT_EXISTS"},
      {"array never closed", WriteCamFile(CamPositions(1024, nullptr, false), "open.xml"),
       "ERROR_CAM_BAD_FORMAT"},
      {"not XML", WriteCamFile("<SlavePositionArray><double>1</double", "broken.xml"),
       "ERROR_CAM_BAD_FORMAT"},
      {"nan", WriteCamFile(CamPositions(1024, "nan"), "nan.xml"), "ERROR_CAM_BAD_FORMAT"},
      {"beyond double", WriteCamFile(CamPositions(1024, "1e999"), "huge.xml"), "ERROR_CAM_BAD_FORMAT"},
      {"infinite parameter",
       WriteCamFile(
           CamParameters("<CamCurveParameter Name=\"Diameter\" Value=\"-inf\"/>") + CamPositions(1024),
           "inf.xml"),
       "ERROR_CAM_BAD_FORMAT"},
      // A self-closed element without attributes counts as an end only.
      {"empty element", WriteCamFile("<Note/>" + CamPositions(1024), "note.xml"), "ERROR_CAM_BAD_FORMAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    CAMTableData table;
    CLunexString error;
    EXPECT_FALSE(LoadCAMFile(c.file, table, error, -1, -1));
    EXPECT_EQ(error, c.error);
  }
  // The file the ".." rows name is there and loads by its own name.
  CAMTableData table;
  CLunexString error;
  EXPECT_TRUE(LoadCAMFile(existing, table, error, -1, -1));

  // An empty name means that no file was chosen. That returns false like a failure, but without a
  // message and without clearing the text already there.
  error = "untouched";
  EXPECT_FALSE(LoadCAMFile("", table, error, -1, -1));
  EXPECT_EQ(error, "untouched");
}

// A table is filled while the file is read, so after a false return it may hold the start speed
// and the positions met before the fault. A caller must not use the table, or take it to be empty,
// when the load fails.
TEST_F(CAMTableDataTest, AFailedImportKeepsWhatWasRead) {
  CAMTableData table;
  CLunexString error;
  const std::string file =
      WriteCamFile("<StartPoint><x>0</x><v>2</v></StartPoint>" + CamPositions(10, nullptr, false));
  EXPECT_FALSE(LoadCAMFile(file, table, error, -1, -1));
  EXPECT_EQ(error, "ERROR_CAM_BAD_FORMAT");
  ASSERT_EQ(table.slavePositions.size(), 10u);
  EXPECT_EQ(table.slavePositions[9], 100);
  EXPECT_EQ(table.startSpeed, 2);
}

// An expected value of 0 or -1 switches its check off. Otherwise the file's value may differ by a
// small tolerance: 120.50005 against 120.5 passes, 120.5002 does not. With both wrong, the
// diameter is reported, as in the last row.
TEST_F(CAMTableDataTest, ExpectedDiameterAndAngle) {
  const std::string file = WriteCamFile(
      CamParameters(
          "<CamCurveParameter Name=\"Diameter\" Value=\"120.5\"/><CamCurveParameter Name=\"CutAngle\" "
          "Value=\"36\"/>") +
      CamPositions(1024));
  const struct {
    double diameter, angle;
    const char* error;
  } cases[] = {
      {-1, -1, ""},
      {0, 0, ""},
      {120.5, 36, ""},
      {120.50005, 36.00005, ""},
      {120.5002, -1, "ERROR_CAM_ROLLER_DIAMETER"},
      {-1, 30, "ERROR_CAM_CUTTING_ANGLE"},
      {121, 30, "ERROR_CAM_ROLLER_DIAMETER"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.diameter << " " << c.angle);
    CAMTableData table;
    CLunexString error;
    EXPECT_EQ(LoadCAMFile(file, table, error, c.diameter, c.angle), *c.error == '\0');
    EXPECT_EQ(error, c.error);
  }
}

// Outside CD mode the selected index picks the entry of the project list, and that entry's
// DATEINAME is the file to load.
TEST_F(CAMTableDataTest, TheServedProjectListNamesTheFile) {
  const std::string file = WriteCamFile(CamPositions(1024));
  CRuntimeContext::Instance().SetCDModeProbe(&ServerModeProbe);
  const struct {
    const char* index;
    bool loads;
  } cases[] = {{"2", true}, {"", false}, {"1].X[2", false}, {"-1", false}};
  // The same file is reachable through entry 2 and through the nested key below, so a wrong lookup
  // would load a full table and be noticed.
  ASSERT_TRUE(CQNSStore::SetString("SN0.TEMP.PROJEKTLISTE[2].DATEINAME", file));
  // Where an index that is no number would lead.
  ASSERT_TRUE(CQNSStore::SetString("SN0.TEMP.PROJEKTLISTE[1].X[2].DATEINAME", file));
  // With "1].X[2" put unchecked between the brackets, the key would become
  // PROJEKTLISTE[1].X[2].DATEINAME, which exists. The expected refusal shows that the index must
  // be a number before it is used.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    ASSERT_TRUE(CQNSStore::SetString("SN0.PROJECT.SETTINGS.SEL_PROJEKT", c.index));
    CAMTableData table;
    CLunexString error;
    EXPECT_EQ(ImportCAMTableUnchecked(table, error, "SN0"), c.loads);
    // An unusable selection is treated like no selection: false, an empty table and no message.
    EXPECT_EQ(error, "");
    EXPECT_EQ(table.slavePositions.size(), c.loads ? 1024u : 0u);
  }
  // In CD mode the desktop's dialog chooses; the headless one cancels.
  CRuntimeContext::Instance().SetCDModeProbe(nullptr);
  CAMTableData table;
  CLunexString error;
  // A cancelled dialog also gives false with an empty error, which is how a caller tells it from a
  // file that failed; the expected diameter and angle play no part then.
  EXPECT_FALSE(ImportCAMTable(table, error, "SN0", 120, 36));
  EXPECT_EQ(error, "");
}

// A page posts the chosen file under its field's key, with the encoding and the chosen name
// beside it, as the form reader stores a multipart part; the import reads a temporary copy.
class CAMUploadTest : public CAMTableDataTest {
protected:
  void SetUp() override {
    CAMTableDataTest::SetUp();
    // The folder is set before the registry is made known to the application, so an import never
    // meets a registry without one.
    ASSERT_TRUE(m_tmpFiles.SetTempDir(m_uploads.Path()));
    SetApplicationTmpFiles(&m_tmpFiles);
  }
  void TearDown() override {
    // The application holds a bare pointer to the member, which is destroyed after TearDown, so
    // the pointer has to be withdrawn first.
    SetApplicationTmpFiles(nullptr);
    CAMTableDataTest::TearDown();
  }
  static void Post(const std::string& bytes, const char* encoding, const char* chosenName = "cam.xml") {
    CLunexString content(bytes);
    // Binary parts are held as base64 text, other parts as they are. An empty part skips the
    // buffer and is stored as an empty text with its encoding still set, which is what tells an
    // empty file from an empty field.
    if (std::string(encoding) == "base64" && !bytes.empty()) {
      QNMemBuffer<char> buffer;
      ASSERT_NE(buffer.Alloc(static_cast<uint32_t>(bytes.size())), nullptr);
      // Copies exactly the counted bytes, zero bytes included, and adds no terminator, so the
      // encoded text stands for the posted bytes and nothing more.
      bytes.copy(buffer.GetData(), bytes.size());
      Base64Encode(buffer, content);
    }
    ASSERT_TRUE(CQNSStore::SetString(kField, content));
    ASSERT_TRUE(CQNSStore::SetString(std::string(kField) + "__encoding", encoding));
    ASSERT_TRUE(CQNSStore::SetString(std::string(kField) + "__filename", chosenName));
  }
  static std::string CamDocument(int count) {
    return "<?xml version=\"1.0\"?>\n<CamDocument>" + CamPositions(count) + "</CamDocument>\n";
  }
  // The files in the temporary folder.
  std::vector<std::string> TemporaryFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_uploads.Path()))
      names.push_back(entry.path().string());
    return names;
  }
  // The content and its two companions must go together; the check covers successful, failed and
  // refused imports alike.
  static void ExpectPostTaken() {
    for (const char* suffix : {"", "__encoding", "__filename"})
      EXPECT_EQ(Text(std::string(kField) + suffix), "") << suffix;
  }

  // The full key with the session in front, as TakeCAMUpload wants it. ImportCAMTableUnchecked
  // takes the session and the remaining key separately, which is why the tests pass it the result
  // of MakeCAMUploadKey.
  static constexpr const char* kField = "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE.CAM_FILE";
  // Declared before the registry, so it is destroyed after it: the folder still exists while the
  // registry goes away.
  CTempFolder m_uploads{"camuploads"};
  CTmpFiles m_tmpFiles;
};

// In CD mode the desktop's dialog would choose (the headless one cancels): a posted file is
// read in its place, from a copy that is gone again afterwards, and a file that is no CAM table
// gets the reader's message.
TEST_F(CAMUploadTest, APostedFileIsImportedFromATemporaryCopy) {
  CRuntimeContext::Instance().SetCDModeProbe(nullptr);
  EXPECT_EQ(MakeCAMUploadKey("DLGDATA.DLGVARS.IDD_MOTION_PROFILE"),
            "DLGDATA.DLGVARS.IDD_MOTION_PROFILE.CAM_FILE");
  const struct {
    const char* name;
    std::string bytes;
    const char* encoding;
    const char* error;  // "" imports
  } cases[] = {
      {"a binary part", CamDocument(1024), "base64", ""},
      {"a text part", CamDocument(1024), "", ""},
      {"a short table", CamDocument(10), "base64", "ERROR_CAM_NOT_ENOUGH_LINES"},
      {"no CAM table", "GIF89a\0\x01\x02 not a table", "base64", "ERROR_CAM_BAD_FORMAT"},
      {"an empty file", "", "base64", "ERROR_CAM_BAD_FORMAT"},
  };
  for (const auto& c : cases) {
    // The rows share one field and one folder, so each also relies on the row before having left
    // neither post nor copy behind.
    SCOPED_TRACE(c.name);
    Post(c.bytes, c.encoding);
    CAMTableData table;
    CLunexString error;
    EXPECT_EQ(
        ImportCAMTableUnchecked(table, error, "SN0", MakeCAMUploadKey("DLGDATA.DLGVARS.IDD_MOTION_PROFILE")),
        *c.error == '\0');
    EXPECT_EQ(error, c.error);
    if (*c.error == '\0') {
      EXPECT_EQ(table.slavePositions.size(), 1024u);
    }
    ExpectPostTaken();
    // The copy must be gone after a failed read too, not only after a successful import.
    EXPECT_TRUE(TemporaryFiles().empty());
  }
  // Once taken, the post is gone: the next import has no file (the dialog cancels).
  CAMTableData table;
  CLunexString error;
  // The same call as in the loop now finds no post, falls back to the dialog and ends like a
  // cancelled choice.
  EXPECT_FALSE(ImportCAMTableUnchecked(table, error, "SN0", "DLGDATA.DLGVARS.IDD_MOTION_PROFILE.CAM_FILE"));
  EXPECT_EQ(error, "");
}

// The copy holds the posted bytes exactly, under a new unguessable name in the private folder
// that has nothing of the name the user chose, readable by the user alone, and the registry
// removes it at the end.
TEST_F(CAMUploadTest, TheCopyIsPrivateAndRegistered) {
  // The explicit length is needed because the literal contains a zero byte: 13 characters of the
  // tag, the zero and 0xff make 15. Without it the string would end at the zero and the test would
  // lose the bytes it is about.
  const std::string bytes = std::string("<CamDocument>\0\xff", 15) + CamPositions(3);
  std::vector<std::string> paths;
  // Two posts with identical content and name show that the file name depends on neither.
  for (int i = 0; i < 2; ++i) {
    Post(bytes, "base64", "../../outside.xml");
    CLunexString path;
    CLunexString error;
    ASSERT_EQ(TakeCAMUpload(kField, path, error), ECAMUpload::kWritten) << error;
    EXPECT_EQ(error, "");
    ExpectPostTaken();
    // The chosen name climbs two folders up; the parent must still be the upload folder itself.
    EXPECT_EQ(std::filesystem::path(std::string(path)).parent_path(),
              std::filesystem::path(m_uploads.Path()));
    EXPECT_EQ(path.Find("outside"), -1);
    // Binary mode keeps line ends and the zero byte as they are, so the comparison is byte for
    // byte.
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    // Compared for equality, so a single extra right for the group or for others fails the test.
    EXPECT_EQ(std::filesystem::status(std::string(path)).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    paths.push_back(path);
  }
  EXPECT_NE(paths[0], paths[1]);
  // Both copies are still in the folder at this point, since TakeCAMUpload leaves removal to the
  // caller or the registry.
  m_tmpFiles.DeleteAll(false);
  EXPECT_TRUE(TemporaryFiles().empty());
}

// What cannot be taken writes nothing and says why; an empty field is no file at all.
TEST_F(CAMUploadTest, RefusedAndMissingPosts) {
  // The content is plain filler: taking an upload judges size and encoding but does not parse, so
  // these bytes are written although they are no CAM table.
  const std::string bound(kMaxCAMFileBytes, 'x');
  const struct {
    const char* name;
    std::string bytes;
    const char* encoding;
    const char* chosenName;
    // kNone and kRefused both leave the path empty; only a refusal carries a message.
    ECAMUpload result;
    const char* error;
  } cases[] = {
      {"one byte over the bound", bound + "x", "base64", "cam.xml", ECAMUpload::kRefused,
       "ERROR_CAM_FILE_TOO_LARGE"},
      {"over the bound as text", bound + "x", "", "cam.xml", ECAMUpload::kRefused,
       "ERROR_CAM_FILE_TOO_LARGE"},
      {"far over the bound", bound + bound, "base64", "cam.xml", ECAMUpload::kRefused,
       "ERROR_CAM_FILE_TOO_LARGE"},
      {"an unknown encoding", "<CamDocument/>", "gzip", "cam.xml", ECAMUpload::kRefused,
       "ERROR_CAM_BAD_FORMAT"},
      {"an empty field", "", "", "", ECAMUpload::kNone, ""},
      {"the bound itself", bound, "base64", "cam.xml", ECAMUpload::kWritten, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Post(c.bytes, c.encoding, c.chosenName);
    CLunexString path;
    CLunexString error;
    // The bound applies to the decoded bytes and includes the bound itself. Base64 needs four
    // characters for three bytes, so the stored text of the accepted last row is longer than the
    // bound.
    EXPECT_EQ(TakeCAMUpload(kField, path, error), c.result);
    EXPECT_EQ(error, c.error);
    // A refused post is removed as well, so it cannot be picked up by a later import.
    ExpectPostTaken();
    // The row that writes has to stay last: its copy remains in the folder, and a row after it
    // would count that file too.
    EXPECT_EQ(TemporaryFiles().size(), c.result == ECAMUpload::kWritten ? 1u : 0u);
    EXPECT_EQ(path.IsEmpty(), c.result != ECAMUpload::kWritten);
  }
  // A key the page never posted stays absent.
  DiscardCAMUpload("SN0.DLGDATA.DLGVARS.NO_PAGE.CAM_FILE");
  // Discarding must not create the key by storing an empty text under it.
  EXPECT_FALSE(CQNSStore::Exists("SN0.DLGDATA.DLGVARS.NO_PAGE.CAM_FILE"));
}

TEST_F(CAMTableDataTest, StoreForm) {
  CAMTableData saved;
  // Three positions are enough here: the demand for 1024 belongs to the file import, not to the
  // store form.
  saved.slavePositions = {12.5, 50, 100};
  saved.cuttingAngle = 36;
  saved.rollerDiameter = 120.5;
  saved.formatLength = 0.4;
  saved.startSpeed = 1.2;
  saved.hasStartSpeed = true;
  ASSERT_TRUE(saved.SaveToStore("SN0.CAM"));
  // The version text decides on loading which of the two layouts is read, so a change to it would
  // affect tables already stored.
  EXPECT_EQ(Text("SN0.CAM.VERSION"), "XML V1.1");
  EXPECT_EQ(Text("SN0.CAM.HAS_START_SPEED"), "true");
  CAMTableData loaded;
  ASSERT_TRUE(loaded.LoadFromStore("SN0.CAM"));
  EXPECT_EQ(loaded.slavePositions, saved.slavePositions);
  EXPECT_EQ(loaded.cuttingAngle, 36);
  EXPECT_EQ(loaded.rollerDiameter, 120.5);
  EXPECT_EQ(loaded.formatLength, 0.4);
  EXPECT_EQ(loaded.startSpeed, 1.2);
  EXPECT_TRUE(loaded.hasStartSpeed);

  // The older form: rows "LINE[i]" with the position in SECOND, no start speed.
  ASSERT_TRUE(CQNSStore::SetString("SN0.OLD.VERSION", "1.0"));
  ASSERT_TRUE(CQNSStore::SetInt("SN0.OLD.LINES_COUNT", 2));
  ASSERT_TRUE(CQNSStore::SetDouble("SN0.OLD.LINE[0].SECOND", 40));
  ASSERT_TRUE(CQNSStore::SetDouble("SN0.OLD.LINE[1].SECOND", 100));
  // Present on purpose: a block of version 1.0 has no start speed, so these two keys must be
  // ignored.
  ASSERT_TRUE(CQNSStore::SetDouble("SN0.OLD.START_SPEED", 3));
  ASSERT_TRUE(CQNSStore::SetString("SN0.OLD.HAS_START_SPEED", "true"));
  // The target still holds the values of the first load. The expected zeros and the false flag
  // show that loading resets what the older form does not contain instead of keeping 36 or 1.2.
  ASSERT_TRUE(loaded.LoadFromStore("SN0.OLD"));
  EXPECT_EQ(loaded.slavePositions, (std::vector<double>{40, 100}));
  EXPECT_EQ(loaded.startSpeed, 0);
  EXPECT_FALSE(loaded.hasStartSpeed);
  EXPECT_EQ(loaded.cuttingAngle, 0);

  // A count no table can have is refused before anything is read or cleared.
  ASSERT_TRUE(CQNSStore::SetInt("SN0.OLD.LINES_COUNT", 2000000000));
  // The two positions of the previous load survive this refusal, so a false return alone does not
  // say whether the table was changed.
  EXPECT_FALSE(loaded.LoadFromStore("SN0.OLD"));
  EXPECT_EQ(loaded.slavePositions.size(), 2u);
  // A missing block fails differently from the impossible count: the positions are cleared before
  // false is returned.
  EXPECT_FALSE(loaded.LoadFromStore("SN0.NOTHING"));
  EXPECT_TRUE(loaded.slavePositions.empty());
  // A table without positions is not worth a block; saving refuses it.
  EXPECT_FALSE(CAMTableData().SaveToStore("SN0.EMPTY"));
}

}  // namespace
