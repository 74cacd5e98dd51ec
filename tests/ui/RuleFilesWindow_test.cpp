// The window's start-up and save with the rule files, through its message boxes.
#include "WindowFixture.h"

#include "game/RuleFiles.h"

#include <fstream>

namespace {

// Writes the set's bytes as they lie in memory, making the folder first; the window reads such
// files back, as the silent start-up below shows.
void WriteSet(const std::filesystem::path& file, const TRuleSet& set) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(&set), sizeof set);
}

// A zero set with one cell set, at index 7, handle 3, row 2, column 4, so sets made with different
// values compare unequal.
TRuleSet Marked(std::int8_t value) {
    TRuleSet set{};
    set[7][3](2, 4) = value;
    return set;
}

}  // namespace

TEST_F(WindowTest, StartsWithBothLoadWarningsAndTheFallbackSetsWhenNoRulesFolder) {
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0].Kind, TDialogKind::Warning);
    EXPECT_EQ(Boxes[0].Text.toStdString(), LoadWarning(1));
    EXPECT_EQ(Boxes[1].Text.toStdString(), LoadWarning(2));
    TRuleSet set;
    Win->GetRules1(set);
    EXPECT_EQ(set, FallbackRuleSet());
    Win->GetRules2(set);
    EXPECT_EQ(set, FallbackRuleSet());
    EXPECT_FALSE(std::filesystem::exists("Rules"));  // loading never writes
}

class WindowWithRuleFiles : public WindowTest {
    // Both files are in place before the window loads, so it finds them at start-up.
    void PrepareFolder() override {
        WriteSet(RuleFilePath(".", 1), Marked(5));
        WriteSet(RuleFilePath(".", 2), Marked(-7));
    }
};

TEST_F(WindowWithRuleFiles, StartsSilentlyWithBothFilesLoaded) {
    EXPECT_TRUE(Boxes.empty());
    TRuleSet set;
    Win->GetRules1(set);
    EXPECT_EQ(set, Marked(5));
    Win->GetRules2(set);
    EXPECT_EQ(set, Marked(-7));
}

TEST_F(WindowWithRuleFiles, SaveKeepsBackupsAndWritesTheSetsInMemory) {
    Win->SetRules1(Marked(9));
    Win->SetRules2(Marked(10));
    Win->SaveRules();
    EXPECT_TRUE(Boxes.empty());
    TPosixFileSystem files;
    TRuleSet set;
    ASSERT_TRUE(LoadRuleSet(files, RuleFilePath(".", 1), set));
    EXPECT_EQ(set, Marked(9));
    // The previous file was kept aside before writing: the backup of file 2 still holds the -7 set
    // written before start-up.
    ASSERT_TRUE(LoadRuleSet(files, BackupPath(RuleFilePath(".", 2)), set));
    EXPECT_EQ(set, Marked(-7));
}

TEST_F(WindowTest, FailedSaveShowsTheErrorBoxAndKeepsTheEditedSets) {
    std::filesystem::create_directories("Rules/Levels_11.rls/inside");  // a folder in the file's place
    // Drops the two start-up warnings so that only the save's box is counted.
    Boxes.clear();
    Win->SetRules1(Marked(3));
    Win->SaveRules();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Kind, TDialogKind::IoError);
    EXPECT_EQ(Boxes[0].Text, "File access denied.");
    EXPECT_FALSE(std::filesystem::exists(RuleFilePath(".", 2)));  // set 2 not attempted
    TRuleSet set;
    Win->GetRules1(set);
    EXPECT_EQ(set, Marked(3));
}
