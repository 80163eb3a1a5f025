// The fields taken from fixed positions of the typed file name.
#include <gtest/gtest.h>

#include "common/fixed_text.hpp"
#include "plotter/fieldplot.hpp"

namespace {

// Expected fields of one typed name. Positions count from 1 after the last slash: bj is character
// 4, pm 18, idta 19-20 and ckp 22-24. A position past the end of the name reads as a blank, and
// ckp and valdip are compared at full width, blanks included.
struct NameCase {
  const char* typed;
  const char* flname;
  char bj, pm;
  int idta;
  const char* ckp;
  float dta;
  const char* valdip;
  const char* psfile;
};

// Only a small 'm' makes dta negative: m35 gives -35.0, M35 gives 35.0. Blank digits count as
// zero, so " 7" is 7 and a missing tilt is 0. The .ps name replaces the last four characters of
// the typed path whatever they are, so "_p12" is lost too and "ab" leaves just ".ps".
const NameCase kCases[] = {
    {"Field_Lines/FL_BXZ_160160160_p00_AKp.dat", "FL_BXZ_160160160_p00_AKp.dat", 'B', 'p', 0, "AKp",
     0.0f, "  0.0", "Field_Lines/FL_BXZ_160160160_p00_AKp.ps"},
    {"runs/2024/FL_JXZ_160160160_m35_AKp.dat", "FL_JXZ_160160160_m35_AKp.dat", 'J', 'm', 35, "AKp",
     -35.0f, "-35.0", "runs/2024/FL_JXZ_160160160_m35_AKp.ps"},
    {"FL_jXZ_160160160_M35_Kp5.dat", "FL_jXZ_160160160_M35_Kp5.dat", 'j', 'M', 35, "Kp5", 35.0f,
     " 35.0", "FL_jXZ_160160160_M35_Kp5.ps"},
    {"FL_BXZ_160160160_m 7_AKp.dat", "FL_BXZ_160160160_m 7_AKp.dat", 'B', 'm', 7, "AKp", -7.0f,
     " -7.0", "FL_BXZ_160160160_m 7_AKp.ps"},
    {"FL_BXZ_160160160_m00_AKp.dat", "FL_BXZ_160160160_m00_AKp.dat", 'B', 'm', 0, "AKp", 0.0f,
     "  0.0", "FL_BXZ_160160160_m00_AKp.ps"},
    {"dir/", "", ' ', ' ', 0, "   ", 0.0f, "  0.0", ".ps"},
    {"ab", "ab", ' ', ' ', 0, "   ", 0.0f, "  0.0", ".ps"},
    {"FL_B", "FL_B", 'B', ' ', 0, "   ", 0.0f, "  0.0", ".ps"},
    {"short/FL_BXZ_160160160_p12", "FL_BXZ_160160160_p12", 'B', 'p', 12, "   ", 12.0f, " 12.0",
     "short/FL_BXZ_160160160.ps"},
    {"FL_BXZ_160160160_p12_A.dat", "FL_BXZ_160160160_p12_A.dat", 'B', 'p', 12, "A.d", 12.0f,
     " 12.0", "FL_BXZ_160160160_p12_A.ps"},
};

TEST(FileNameFields, PositionsOfTheName) {
  for (const auto& c : kCases) {
    fieldplot::NameFields f;
    std::string error;
    ASSERT_TRUE(fieldplot::parse_name_fields(c.typed, f, error)) << c.typed << ": " << error;
    EXPECT_EQ(f.flpath.size(), 255u);
    EXPECT_EQ(common::trimmed(f.flpath), c.typed);
    EXPECT_EQ(common::trimmed(f.flname), c.flname) << c.typed;
    EXPECT_EQ(f.bj, c.bj) << c.typed;
    EXPECT_EQ(f.pm, c.pm) << c.typed;
    EXPECT_EQ(f.idta, c.idta) << c.typed;
    EXPECT_EQ(f.ckp, c.ckp) << c.typed;
    EXPECT_EQ(f.dta, c.dta) << c.typed;
    EXPECT_EQ(f.valdip, c.valdip) << c.typed;
    EXPECT_EQ(common::trimmed(f.psfile), c.psfile) << c.typed;
    EXPECT_EQ(f.psfile.size(), 255u);
  }
}

// Blanks may stand for digits, but a letter or a lone minus sign may not; the message has to name
// the character positions.
TEST(FileNameFields, TiltThatIsNotAnIntegerIsRefused) {
  for (const char* typed : {"FL_BXZ_160160160_pab_AKp.dat", "FL_BXZ_160160160_p1x_AKp.dat",
                            "FL_BXZ_160160160_p- _AKp.dat"}) {
    fieldplot::NameFields f;
    std::string error;
    EXPECT_FALSE(fieldplot::parse_name_fields(typed, f, error)) << typed;
    EXPECT_NE(error.find("characters 19-20"), std::string::npos);
  }
}

TEST(FileNameFields, LongNamesAreCutAt255Characters) {
  // The directory and its slash take 241 characters, which leaves 14 of the 255 for the file name.
  const std::string typed = std::string(240, 'd') + "/FL_BXZ_160160160_p00_AKp.dat";
  fieldplot::NameFields f;
  std::string error;
  ASSERT_TRUE(fieldplot::parse_name_fields(typed, f, error));
  EXPECT_EQ(f.flpath, typed.substr(0, 255));
  EXPECT_EQ(common::trimmed(f.flname), "FL_BXZ_1601601");
  // Four characters come off the cut path, not the typed one: 255 - 4 = 251.
  EXPECT_EQ(common::trimmed(f.psfile), typed.substr(0, 251) + ".ps");
}

}  // namespace
