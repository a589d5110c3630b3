// The bundled sample molecules: each reads, and writing it as a molfile or as
// a CONTAB table and reading that back gives the same table.
#include <gtest/gtest.h>

#include <filesystem>

#include "io_support.h"
#include "platform/TextFile.h"

using namespace vormi;
using namespace vormi::testing;

namespace {

std::vector<std::filesystem::path> SampleMolfiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(VORMI_SOURCE_DIR) /
                                                           "examples/data"))
    if (e.path().extension() == ".mol") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

} // namespace

TEST(Samples, MolfileAndContabRoundTrips) {
  const auto files = SampleMolfiles();
  ASSERT_GE(files.size(), 10u);
  for (const auto& path : files) {
    SCOPED_TRACE(path.filename().string());
    TCTab t;
    TextFile in = TextFile::OpenRead(path.string());
    ASSERT_TRUE(t.ReadFromMDLMolFile(in));
    EXPECT_FALSE(t.StrucName().empty());
    ExpectSoundTable(t);

    TextFile mol = TextFile::InMemory();
    t.WriteToMDLMolFile(mol, "", "vormi", 0, "");
    TCTab fromMol;
    TextFile molIn = TextFile::FromString(mol.Text());
    ASSERT_TRUE(fromMol.ReadFromMDLMolFile(molIn));
    EXPECT_EQ(fromMol.CompareWith(t), 0);

    TextFile contab = TextFile::InMemory();
    t.WriteToClearTextFile(contab);
    TCTab fromContab;
    TextFile contabIn = TextFile::FromString(contab.Text());
    ASSERT_TRUE(fromContab.ReadFromClearTextFile(contabIn));
    EXPECT_EQ(fromContab.CompareWith(t), 0);
  }
}

TEST(Samples, SdFileHoldsEverySample) {
  TextFile f = TextFile::OpenRead(std::string(VORMI_SOURCE_DIR) + "/examples/data/samples.sdf");
  TCTab t;
  TProps props{};
  int records = 0, withCas = 0;
  while (!f.Eof()) {
    EXPECT_TRUE(t.ReadFromMDLSDFile(f, props)) << "record " << records + 1;
    ++records;
    withCas += t.BinCASNr() != 0;
    ExpectSoundTable(t);
  }
  EXPECT_EQ(records, static_cast<int>(SampleMolfiles().size()));
  EXPECT_EQ(withCas, records);
}
