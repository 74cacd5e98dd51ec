// Rule files: loading, saving with backups, and what a failure leaves behind.
#include "game/RuleFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string L11 = "Rules/Levels_11.rls";
const std::string L21 = "Rules/Levels_21.rls";
const std::string B11 = "Rules/Levels_11.rls.bak";
const std::string B21 = "Rules/Levels_21.rls.bak";
const std::string Dir = "<folder>";

// Distinct contents, named so that tables stay readable.
std::string Content(const std::string& tag) {
    if (tag == Dir) return Dir;
    if (tag == "x") return "x";
    if (tag == "empty") return "";
    static const std::map<std::string, std::pair<unsigned, std::size_t>> patterns = {
        {"A", {1, 16384}},     {"B", {2, 16384}},     {"new1", {3, 16384}},
        {"new2", {4, 16384}},  {"old1", {5, 16384}},  {"old2", {6, 16384}},
        {"bak1", {7, 16384}},  {"bak2", {8, 16384}},  {"long1", {9, 20000}},
        {"short", {1, 16383}},  // A cut short by one byte
        {"A+tail", {1, 20000}},
    };
    const auto [seed, size] = patterns.at(tag);
    std::string bytes(size, '\0');
    unsigned x = seed * 2654435761u;
    for (std::size_t i = 0; i < size; ++i) {
        x = x * 1664525u + 1013904223u;
        bytes[i] = static_cast<char>(x >> 24);
    }
    return bytes;
}

TRuleSet SetOf(const std::string& tag) {
    if (tag == "fallback") return FallbackRuleSet();
    const std::string bytes = Content(tag);
    TRuleSet set;
    std::memcpy(&set, bytes.data(), sizeof set);
    return set;
}

using TTree = std::map<std::string, std::string>;  // relative path -> content or Dir

class RuleFilesDir : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "rulefiles-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        Base = pattern;
    }
    void TearDown() override { fs::remove_all(Base); }

    // Entries by tag; a file's folders are made on the way.
    void Make(const std::map<std::string, std::string>& tags) {
        for (const auto& [path, tag] : tags) {
            const fs::path p = Base / path;
            if (tag == Dir) {
                fs::create_directories(p);
                continue;
            }
            fs::create_directories(p.parent_path());
            std::ofstream(p, std::ios::binary) << Content(tag);
        }
    }

    TTree Tree() const {
        TTree tree;
        for (const auto& entry : fs::recursive_directory_iterator(Base)) {
            const std::string rel = fs::relative(entry.path(), Base).generic_string();
            if (entry.is_directory()) {
                tree[rel] = Dir;
            } else {
                std::ifstream in(entry.path(), std::ios::binary);
                std::ostringstream bytes;
                bytes << in.rdbuf();
                tree[rel] = bytes.str();
            }
        }
        return tree;
    }

    static TTree Expected(const std::map<std::string, std::string>& tags) {
        TTree tree;
        for (const auto& [path, tag] : tags) {
            tree[path] = Content(tag);
            for (fs::path p = fs::path(path).parent_path(); !p.empty(); p = p.parent_path())
                tree[p.generic_string()] = Dir;
        }
        return tree;
    }

    // Lists what differs, by tag-free description, so a failure says which file.
    static std::string Diff(const TTree& actual, const TTree& expected) {
        std::string out;
        auto describe = [](const std::string& c) {
            return c == Dir ? Dir : std::to_string(c.size()) + " bytes";
        };
        for (const auto& [path, content] : expected) {
            const auto it = actual.find(path);
            if (it == actual.end()) out += "missing " + path + "\n";
            else if (it->second != content)
                out += "differs " + path + " (" + describe(it->second) + ")\n";
        }
        for (const auto& [path, content] : actual)
            if (!expected.count(path)) out += "extra " + path + " (" + describe(content) + ")\n";
        return out;
    }

    fs::path Base;
};

// The POSIX layer with one operation made to fail on its n-th call.
class TFaultyFiles : public TPosixFileSystem {
public:
    enum class TOp { None, OpenExisting, Create, Read, Write, Close, Remove, Rename };
    TFaultyFiles(TOp op = TOp::None, int call = 0, int error = 0)
        : FOp(op), FCall(call), FError(error) {}

    int OpenExisting(const fs::path& path, int& fd) override {
        if (Hit(TOp::OpenExisting)) return FError;
        return TPosixFileSystem::OpenExisting(path, fd);
    }
    int Create(const fs::path& path, int& fd) override {
        if (Hit(TOp::Create)) return FError;
        return TPosixFileSystem::Create(path, fd);
    }
    int Read(int fd, void* data, std::size_t size, std::size_t& done) override {
        if (Hit(TOp::Read)) return FError;
        return TPosixFileSystem::Read(fd, data, size, done);
    }
    // Fails half-way: half of the block is on disk.
    int Write(int fd, const void* data, std::size_t size, std::size_t& done) override {
        if (!Hit(TOp::Write)) return TPosixFileSystem::Write(fd, data, size, done);
        TPosixFileSystem::Write(fd, data, size / 2, done);
        done = 0;
        return FError;
    }
    // The descriptor is closed, but the close reports an error.
    int Close(int fd) override {
        const int error = TPosixFileSystem::Close(fd);
        return Hit(TOp::Close) ? FError : error;
    }
    int Rename(const fs::path& from, const fs::path& to) override {
        if (Hit(TOp::Rename)) return FError;
        return TPosixFileSystem::Rename(from, to);
    }
    int Remove(const fs::path& path) override {
        if (Hit(TOp::Remove)) return FError;
        return TPosixFileSystem::Remove(path);
    }

private:
    bool Hit(TOp op) { return op == FOp && ++FCalls == FCall; }
    TOp FOp;
    int FCall;
    int FError;
    int FCalls = 0;
};

using TOp = TFaultyFiles::TOp;

// ---- Texts

TEST(RuleFileTexts, WarningsAreTwoLinesJoinedByACarriageReturn) {
    struct Row {
        std::string Text, First, Second;
    };
    const Row rows[] = {
        {LoadWarning(1), "Файл Rules\\Levels_11.rls не найден, правила_11 не загружены.",
         "Вы можете создать новые правила."},
        {LoadWarning(2), "Файл Rules\\Levels_21.rls не найден, правила_21 не загружены.",
         "Вы можете создать новые правила."},
        // "co" spelled out as Latin bytes.
        {SaveWarning(1), "Файл Rules\\Levels_11.rls не найден, правила \x63\x6fхранены",
         "в новом файле с этим же именем."},
        {SaveWarning(2), "Файл Rules\\Levels_21.rls не найден, правила \x63\x6fхранены",
         "в новом файле с этим же именем."},
    };
    for (const Row& row : rows) EXPECT_EQ(row.Text, row.First + "\r" + row.Second);
}

TEST(RuleFileTexts, IoErrorsReadAsMessagesWithAFullStop) {
    const std::pair<int, std::string> rows[] = {
        {EACCES, "File access denied."}, {EISDIR, "File access denied."},
        {ENOSPC, "Disk full."},          {ENOENT, "Invalid file name."},
        {ENOTDIR, "Invalid file name."}, {EIO, "Input/output error."},
    };
    for (const auto& [error, text] : rows) EXPECT_EQ(IoErrorMessage(error), text) << error;
}

TEST(RuleFileTexts, PathsLieInTheRulesFolder) {
    EXPECT_EQ(RuleFilePath(".", 1), fs::path("./Rules/Levels_11.rls"));
    EXPECT_EQ(RuleFilePath(".", 2), fs::path("./Rules/Levels_21.rls"));
    EXPECT_EQ(BackupPath(RuleFilePath(".", 2)), fs::path("./Rules/Levels_21.rls.bak"));
}

// ---- Loading

struct LoadCase {
    const char* Name;
    std::map<std::string, std::string> Files;
    TOp Fault = TOp::None;
    int Call = 0;
    std::vector<int> Warnings;  // sets whose load warning appears, in order
    std::string Set1, Set2;     // content tags, or "fallback"
};

TEST_F(RuleFilesDir, LoadCases) {
    const LoadCase cases[] = {
        {"both present", {{L11, "A"}, {L21, "B"}}, TOp::None, 0, {}, "A", "B"},
        {"no Rules folder", {}, TOp::None, 0, {1, 2}, "fallback", "fallback"},
        {"Rules is a file", {{"Rules", "x"}}, TOp::None, 0, {1, 2}, "fallback", "fallback"},
        {"set 2 missing", {{L11, "A"}}, TOp::None, 0, {2}, "A", "fallback"},
        {"set 1 missing", {{L21, "B"}}, TOp::None, 0, {1}, "fallback", "B"},
        {"empty file", {{L11, "empty"}, {L21, "B"}}, TOp::None, 0, {1}, "fallback", "B"},
        {"16383 bytes", {{L11, "short"}, {L21, "B"}}, TOp::None, 0, {1}, "fallback", "B"},
        {"20000 bytes", {{L11, "A+tail"}, {L21, "B"}}, TOp::None, 0, {}, "A", "B"},
        {"folder in place", {{L11 + "/keep", "x"}, {L21, "B"}}, TOp::None, 0, {1}, "fallback", "B"},
        {"empty folder in place", {{L11, "A"}, {L21, Dir}}, TOp::None, 0, {2}, "A", "fallback"},
        {"backup is never read", {{B11, "A"}, {L21, "B"}}, TOp::None, 0, {1}, "fallback", "B"},
        {"read fails", {{L11, "A"}, {L21, "B"}}, TOp::Read, 1, {1}, "fallback", "B"},
        {"close fails", {{L11, "A"}, {L21, "B"}}, TOp::Close, 2, {2}, "A", "fallback"},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(Base);
        fs::create_directory(Base);
        Make(c.Files);
        const TTree before = Tree();

        TFaultyFiles files(c.Fault, c.Call, EIO);
        TRuleSet set1 = SetOf("old1"), set2 = SetOf("old2");
        std::vector<std::string> warnings;
        LoadRuleSets(files, Base, set1, set2, [&](const std::string& t) { warnings.push_back(t); });

        std::vector<std::string> expected;
        for (int n : c.Warnings) expected.push_back(LoadWarning(n));
        EXPECT_EQ(warnings, expected);
        EXPECT_TRUE(set1 == SetOf(c.Set1)) << "set 1 is not " << c.Set1;
        EXPECT_TRUE(set2 == SetOf(c.Set2)) << "set 2 is not " << c.Set2;
        EXPECT_EQ(Diff(Tree(), before), "") << "loading changed the folder";
    }
}

// ---- Saving

struct SaveCase {
    const char* Name;
    std::map<std::string, std::string> Before;
    TOp Fault;
    int Call;
    int Error;
    bool Saved;
    std::vector<int> Warnings;  // sets whose save warning appears, in order
    std::string ErrorText;      // "" when none
    std::map<std::string, std::string> After;
};

TEST_F(RuleFilesDir, SaveCases) {
    const std::string KeepBak = B11 + "/keep";
    const SaveCase cases[] = {
        {"first save", {{"Rules", Dir}}, TOp::None, 0, 0, true, {1, 2}, "",
         {{L11, "new1"}, {L21, "new2"}}},
        {"later save", {{L11, "old1"}, {L21, "old2"}, {B11, "bak1"}, {B21, "bak2"}},
         TOp::None, 0, 0, true, {}, "",
         {{L11, "new1"}, {L21, "new2"}, {B11, "old1"}, {B21, "old2"}}},
        {"longer file becomes the backup", {{L11, "long1"}, {L21, "old2"}}, TOp::None, 0, 0,
         true, {}, "", {{L11, "new1"}, {L21, "new2"}, {B11, "long1"}, {B21, "old2"}}},
        {"only set 2 new", {{L11, "old1"}}, TOp::None, 0, 0, true, {2}, "",
         {{L11, "new1"}, {B11, "old1"}, {L21, "new2"}}},
        {"stale backup without its file", {{B21, "bak2"}, {L11, "old1"}}, TOp::None, 0, 0, true,
         {2}, "", {{L11, "new1"}, {B11, "old1"}, {L21, "new2"}, {B21, "bak2"}}},
        {"old backup cannot be removed", {{L11, "old1"}, {KeepBak, "x"}, {L21, "old2"}},
         TOp::None, 0, 0, true, {}, "",
         {{L11, "new1"}, {KeepBak, "x"}, {L21, "new2"}, {B21, "old2"}}},
        {"old backup file cannot be deleted", {{L11, "old1"}, {B11, "bak1"}, {L21, "old2"}},
         TOp::Remove, 1, EACCES, true, {}, "",
         {{L11, "new1"}, {B11, "bak1"}, {L21, "new2"}, {B21, "old2"}}},
        // A longer file replaced without a backup is replaced whole; its tail goes.
        {"no backup, longer file", {{L11, "long1"}, {KeepBak, "x"}, {L21, "old2"}}, TOp::None, 0,
         0, true, {}, "", {{L11, "new1"}, {KeepBak, "x"}, {L21, "new2"}, {B21, "old2"}}},
        {"no backup, file refuses writing", {{L11, "old1"}, {KeepBak, "x"}, {L21, "old2"}},
         TOp::OpenExisting, 1, EACCES, false, {}, "File access denied.",
         {{L11, "old1"}, {KeepBak, "x"}, {L21, "old2"}}},
        {"no Rules folder", {}, TOp::None, 0, 0, true, {1, 2}, "",
         {{L11, "new1"}, {L21, "new2"}}},
        {"Rules is a file", {{"Rules", "x"}}, TOp::None, 0, 0, false, {}, "Invalid file name.",
         {{"Rules", "x"}}},
        {"folder in place of set 1", {{L11 + "/keep", "x"}, {L21, "old2"}}, TOp::None, 0, 0,
         false, {}, "File access denied.", {{L11 + "/keep", "x"}, {L21, "old2"}}},
        {"empty folder in place of set 2", {{L11, "old1"}, {L21, Dir}}, TOp::None, 0, 0, false,
         {}, "File access denied.", {{L11, "new1"}, {B11, "old1"}, {L21, Dir}}},
        {"create fails", {{L11, "old1"}, {B11, "bak1"}, {L21, "old2"}}, TOp::Create, 1, EACCES,
         false, {}, "File access denied.", {{L11, "old1"}, {B11, "bak1"}, {L21, "old2"}}},
        {"write fails midway", {{L11, "old1"}, {B11, "bak1"}, {L21, "old2"}}, TOp::Write, 1,
         ENOSPC, false, {}, "Disk full.", {{L11, "old1"}, {B11, "bak1"}, {L21, "old2"}}},
        {"close fails", {{L11, "old1"}, {B11, "bak1"}, {L21, "old2"}}, TOp::Close, 1, EIO, false,
         {}, "Input/output error.", {{L11, "old1"}, {B11, "bak1"}, {L21, "old2"}}},
        // The second rename is the new file's move into place, after the backup was made.
        {"move into place fails", {{L11, "old1"}, {B11, "bak1"}, {L21, "old2"}}, TOp::Rename, 2,
         EIO, false, {}, "Input/output error.", {{L11, "old1"}, {L21, "old2"}}},
        {"write fails on first save", {{"Rules", Dir}}, TOp::Write, 1, ENOSPC, false, {},
         "Disk full.", {{"Rules", Dir}}},
        {"write of set 2 fails", {{L11, "old1"}, {L21, "old2"}, {B21, "bak2"}}, TOp::Write, 2,
         ENOSPC, false, {}, "Disk full.",
         {{L11, "new1"}, {B11, "old1"}, {L21, "old2"}, {B21, "bak2"}}},
        {"set 1 warns before set 2 fails", {{"Rules", Dir}, {L21, Dir}}, TOp::None, 0, 0, false,
         {1}, "File access denied.", {{L11, "new1"}, {L21, Dir}}},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(Base);
        fs::create_directory(Base);
        Make(c.Before);

        TFaultyFiles files(c.Fault, c.Call, c.Error);
        std::vector<std::string> warnings, errors;
        const bool saved = SaveRuleSets(
            files, Base, SetOf("new1"), SetOf("new2"),
            [&](const std::string& t) { warnings.push_back(t); },
            [&](const std::string& t) { errors.push_back(t); });

        EXPECT_EQ(saved, c.Saved);
        std::vector<std::string> expectedWarnings;
        for (int n : c.Warnings) expectedWarnings.push_back(SaveWarning(n));
        EXPECT_EQ(warnings, expectedWarnings);
        EXPECT_EQ(errors, c.ErrorText.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{c.ErrorText});
        EXPECT_EQ(Diff(Tree(), Expected(c.After)), "");
    }
}

TEST_F(RuleFilesDir, SetOneIsFinishedWithItsWarningBeforeSetTwoIsWritten) {
    std::vector<bool> set2ExistedAtWarning;
    SaveRuleSets(
        Base, SetOf("new1"), SetOf("new2"),
        [&](const std::string&) { set2ExistedAtWarning.push_back(fs::exists(Base / L21)); },
        [](const std::string&) {});
    EXPECT_EQ(set2ExistedAtWarning, (std::vector<bool>{false, true}));
}

TEST_F(RuleFilesDir, APipeInTheRuleFilesPlaceIsNotFoundWithoutWaitingOnIt) {
    Make({{L21, "B"}});
    ASSERT_EQ(::mkfifo(RuleFilePath(Base, 1).c_str(), 0600), 0);
    std::vector<std::string> warnings;
    TRuleSet set1 = SetOf("old1"), set2{};
    LoadRuleSets(Base, set1, set2, [&](const std::string& t) { warnings.push_back(t); });
    EXPECT_EQ(warnings, std::vector<std::string>{LoadWarning(1)});
    EXPECT_TRUE(set1 == FallbackRuleSet());
    EXPECT_TRUE(set2 == SetOf("B"));
}

TEST_F(RuleFilesDir, SavedSetsLoadBackUnchanged) {
    auto fail = [](const std::string& t) { ADD_FAILURE() << t; };
    TRuleSet a = SetOf("A"), b = FallbackRuleSet();
    a[64][16](4, 4) = -128;
    for (int round = 0; round < 2; ++round)
        ASSERT_TRUE(SaveRuleSets(Base, a, b, [](const std::string&) {}, fail));
    TRuleSet loaded1{}, loaded2{};
    LoadRuleSets(Base, loaded1, loaded2, fail);
    EXPECT_TRUE(loaded1 == a);
    EXPECT_TRUE(loaded2 == b);
}

}  // namespace
