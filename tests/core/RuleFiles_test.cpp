// Rule files: loading, saving with backups, and what a failure leaves behind.
#include "game/RuleFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Tests how two rule sets are loaded from and saved to rule files in a Rules folder under a fresh
// temporary base folder, and what each kind of failure leaves on disk. The RuleFilesDir fixture
// builds a folder from a map of paths to content tags, reads it back as a map of relative paths to
// bytes, and diffs the two. TFaultyFiles wraps TPosixFileSystem so that the n-th call of a chosen
// operation returns a chosen error, while logging each open, write, sync, close, link, rename and
// remove. After each call it also checks that watched rule files hold only their old or new bytes.
// Tables of cases drive LoadRuleSets and SaveRuleSets through this layer, and further tests cover
// sync order, temporary names, a locked folder, warning order, a pipe and a round trip.
const std::string L11 = "Rules/Levels_11.rls";
const std::string L21 = "Rules/Levels_21.rls";
const std::string B11 = "Rules/Levels_11.rls.bak";
const std::string B21 = "Rules/Levels_21.rls.bak";
// Marks a folder: Make creates a directory for it, Tree records directories with it, and Content
// returns it unchanged, so one map can describe files and folders together.
const std::string Dir = "<folder>";

// Distinct contents, named so that tables stay readable.
std::string Content(const std::string& tag) {
    // Maps a tag to bytes: fixed literals first, then "new|old" overlays, then a deterministic
    // generated pattern, so equal tags always give equal bytes.
    if (tag == Dir) return Dir;
    if (tag == "x") return "x";
    if (tag == "empty") return "";
    // "new|old": new written over the start of old
    if (const auto bar = tag.find('|'); bar != std::string::npos) {
        // Example: "new1|long1" is new1's 16384 bytes followed by long1's last 3616 bytes, 20000
        // in all. If the old content is shorter than 16384 bytes, std::min makes the tail empty.
        const std::string over = Content(tag.substr(bar + 1));
        return Content(tag.substr(0, bar)) + over.substr(std::min(over.size(), std::size_t{16384}));
    }
    // Seed and length per tag. "short" and "A+tail" share A's seed, so "short" is A's first 16383
    // bytes and "A+tail" begins with all 16384 bytes of A.
    static const std::map<std::string, std::pair<unsigned, std::size_t>> patterns = {
        {"A", {1, 16384}},     {"B", {2, 16384}},     {"new1", {3, 16384}},
        {"new2", {4, 16384}},  {"old1", {5, 16384}},  {"old2", {6, 16384}},
        {"bak1", {7, 16384}},  {"bak2", {8, 16384}},  {"long1", {9, 20000}},
        {"short", {1, 16383}},  // A cut short by one byte
        {"A+tail", {1, 20000}},
    };
    // at() throws for an unknown tag, so "fallback" and tags not in the table must never reach
    // this point.
    const auto [seed, size] = patterns.at(tag);
    std::string bytes(size, '\0');
    // The seed is scaled so that neighbouring seeds start far apart. Each byte is then the top
    // eight bits of a linear congruential step, so a given seed always yields the same sequence
    // and its prefixes agree.
    unsigned x = seed * 2654435761u;
    for (std::size_t i = 0; i < size; ++i) {
        x = x * 1664525u + 1013904223u;
        bytes[i] = static_cast<char>(x >> 24);
    }
    return bytes;
}

// Builds a rule set from a tag by copying the first sizeof(TRuleSet) bytes of its content. Only
// generated tags long enough to fill the set, or "fallback", may be passed here.
TRuleSet SetOf(const std::string& tag) {
    if (tag == "fallback") return FallbackRuleSet();
    const std::string bytes = Content(tag);
    TRuleSet set;
    std::memcpy(&set, bytes.data(), sizeof set);
    return set;
}

using TTree = std::map<std::string, std::string>;  // relative path -> content or Dir

// Each test gets its own mkdtemp folder as Base, and TearDown removes it even after a failed
// assertion.
class RuleFilesDir : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in the buffer itself, so afterwards the pattern
        // string holds the created folder's path.
        std::string pattern = (fs::temp_directory_path() / "rulefiles-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        Base = pattern;
    }
    void TearDown() override { fs::remove_all(Base); }

    // Base emptied, then holding just these entries.
    void Start(const std::map<std::string, std::string>& tags) {
        // Table-driven tests call Start once per case, so no file from one case is carried into
        // the next.
        fs::remove_all(Base);
        fs::create_directory(Base);
        Make(tags);
    }

    // Entries by tag; a file's folders are made on the way.
    void Make(const std::map<std::string, std::string>& tags) {
        for (const auto& [path, tag] : tags) {
            const fs::path p = Base / path;
            // A Dir tag creates a folder, with its parents, at that path. A path such as L11 +
            // "/keep" therefore puts a folder where the rule file would be.
            if (tag == Dir) {
                fs::create_directories(p);
                continue;
            }
            fs::create_directories(p.parent_path());
            // The ofstream is a temporary, so it is closed and flushed at the end of this
            // statement, before the next entry or the code under test looks at the file.
            std::ofstream(p, std::ios::binary) << Content(tag);
        }
    }

    // Walks Base recursively. Keys are relative paths with forward slashes, matching the tag maps'
    // keys; folders map to Dir and files to their full bytes.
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

    // Adds every parent folder of each path as Dir, because Tree lists folders too. For example,
    // "Rules/Levels_11.rls.bak/keep" also yields "Rules/Levels_11.rls.bak" and "Rules".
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
        // This second pass catches entries that should not exist, such as leftover temporary files
        // or backups.
        for (const auto& [path, content] : actual)
            if (!expected.count(path)) out += "extra " + path + " (" + describe(content) + ")\n";
        return out;
    }

    fs::path Base;
};

// The POSIX layer with chosen calls made to fail, keeping a log of the calls that write,
// sync or move, with the temporary files' random endings shown as "*", and watching that
// chosen names never hold a part of a file.
class TFaultyFiles : public TPosixFileSystem {
public:
    enum class TOp {
        OpenExisting, CreateUnique, OpenFolder, Read, Write, Sync, Close, Remove, Rename, Link
    };
    struct TFault {
        TOp Op;
        int Call;  // the n-th call of Op, counted from 1; 0 for every call
        // errno-style code returned in place of the real call's result.
        int Error;
    };
    explicit TFaultyFiles(std::vector<TFault> faults = {}) : FFaults(std::move(faults)) {}

    int OpenExisting(const fs::path& path, int& fd) override {
        // The guard's destructor runs after the return value is computed, so the watched files are
        // checked once the real call has taken effect.
        const TAfterCall check(*this);
        // On an injected fault the real open is skipped and fd is left as the caller passed it.
        // Nothing is logged, because Opened logs only successes.
        if (int error = Hit(TOp::OpenExisting)) return error;
        const int error = TPosixFileSystem::OpenExisting(path, fd);
        return Opened("open " + Name(path), error, fd);
    }
    int CreateUnique(const fs::path& prefix, fs::path& path, int& fd) override {
        const TAfterCall check(*this);
        if (int error = Hit(TOp::CreateUnique)) return error;
        const int error = TPosixFileSystem::CreateUnique(prefix, path, fd);
        // Records the temporary file under its prefix plus "*". A prefix ending
        // "Levels_11.rls.tmp." therefore logs as "Levels_11.rls.tmp.*", whatever random ending the
        // real call chose.
        if (error == 0) FTemps[path] = prefix.filename().string() + "*";
        return Opened("create " + Name(path), error, fd);
    }
    int OpenFolder(const fs::path& path, int& fd) override {
        const TAfterCall check(*this);
        if (int error = Hit(TOp::OpenFolder)) return error;
        const int error = TPosixFileSystem::OpenFolder(path, fd);
        return Opened("open folder " + Name(path), error, fd);
    }
    // Reads are counted for faults but never logged, so they do not appear in Log or in gap
    // descriptions.
    int Read(int fd, void* data, std::size_t size, std::size_t& done) override {
        const TAfterCall check(*this);
        if (int error = Hit(TOp::Read)) return error;
        return TPosixFileSystem::Read(fd, data, size, done);
    }
    // Fails half-way: half of the block is on disk.
    int Write(int fd, const void* data, std::size_t size, std::size_t& done) override {
        const TAfterCall check(*this);
        // The write is logged before the fault is decided, so a failed write still shows in the
        // log.
        Log.push_back("write " + FNames[fd]);
        const int error = Hit(TOp::Write);
        if (error == 0) return TPosixFileSystem::Write(fd, data, size, done);
        // Writes only the first half of the block (for example 8192 of 16384 bytes) and then
        // reports 0 bytes done. The file on disk holds a partial block that the caller does not
        // know about.
        TPosixFileSystem::Write(fd, data, size / 2, done);
        done = 0;
        return error;
    }
    int Sync(int fd) override {
        const TAfterCall check(*this);
        Log.push_back("sync " + FNames[fd]);
        if (int error = Hit(TOp::Sync)) return error;
        return TPosixFileSystem::Sync(fd);
    }
    // The descriptor is closed, but the close reports an error.
    int Close(int fd) override {
        const TAfterCall check(*this);
        Log.push_back("close " + FNames[fd]);
        // The real close always happens first, so an injected close error never leaks the
        // descriptor. Only the reported result changes.
        const int error = TPosixFileSystem::Close(fd);
        const int fault = Hit(TOp::Close);
        return fault != 0 ? fault : error;
    }
    int Rename(const fs::path& from, const fs::path& to) override {
        const TAfterCall check(*this);
        Log.push_back("rename " + Name(from) + " to " + Name(to));
        if (int error = Hit(TOp::Rename)) return error;
        return TPosixFileSystem::Rename(from, to);
    }
    int Link(const fs::path& from, const fs::path& to) override {
        const TAfterCall check(*this);
        Log.push_back("link " + Name(from) + " to " + Name(to));
        if (int error = Hit(TOp::Link)) return error;
        return TPosixFileSystem::Link(from, to);
    }
    int Remove(const fs::path& path) override {
        const TAfterCall check(*this);
        Log.push_back("remove " + Name(path));
        if (int error = Hit(TOp::Remove)) return error;
        return TPosixFileSystem::Remove(path);
    }

    // A name checked after every call: it must hold exactly its old or its new bytes.
    void Watch(const fs::path& path, std::string before, std::string after) {
        FWatched.push_back({path, std::move(before), std::move(after)});
    }

    // Entries read "open X", "create X", "open folder X", "write X", "sync X", "close X", "link X
    // to Y", "rename X to Y" and "remove X". X is a file name or a temporary name's "*" pattern.
    std::vector<std::string> Log;
    // Where a watched name held anything else: "<name> after <last call logged>".
    std::vector<std::string> Gaps;

private:
    struct TWatched {
        fs::path Path;
        std::string Before, After;
    };
    // Checks the watched names once the call it guards has returned.
    class TAfterCall {
    public:
        explicit TAfterCall(TFaultyFiles& files) : FFiles(files) {}
        ~TAfterCall() { FFiles.CheckWatched(); }

    private:
        TFaultyFiles& FFiles;
    };
    void CheckWatched() {
        // A missing or unreadable file reads as an empty string, so a watched name that is briefly
        // absent is recorded as a gap.
        for (const TWatched& w : FWatched) {
            // Read past the layer, as the next start of the game would.
            std::ifstream in(w.Path, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), {}};
            if (bytes == w.Before || bytes == w.After) continue;
            const std::string gap = Name(w.Path) + " after " + (Log.empty() ? "" : Log.back());
            // Calls that log nothing, such as reads, leave Log.back() unchanged. Skipping a gap
            // equal to the last one keeps such repeats out.
            if (Gaps.empty() || Gaps.back() != gap) Gaps.push_back(gap);
        }
    }
    // Counts every call of op, faulted or not, and the first matching fault wins. With {Sync, 2,
    // EIO}, the first sync goes through and the second returns EIO; with Call 0, every sync fails.
    int Hit(TOp op) {
        const int call = ++FCalls[op];
        for (const TFault& f : FFaults)
            if (f.Op == op && (f.Call == 0 || f.Call == call)) return f.Error;
        return 0;
    }
    std::string Name(const fs::path& path) const {
        const auto temp = FTemps.find(path);
        return temp != FTemps.end() ? temp->second : path.filename().string();
    }
    // A failed open is neither logged nor named. On success, the descriptor is named by the text
    // after the last space, so "open folder Rules" names it "Rules".
    int Opened(const std::string& what, int error, int fd) {
        if (error != 0) return error;
        Log.push_back(what);
        FNames[fd] = what.substr(what.rfind(' ') + 1);
        return 0;
    }
    std::vector<TFault> FFaults;
    std::vector<TWatched> FWatched;
    // Call counts per operation, starting from zero for each TFaultyFiles instance.
    std::map<TOp, int> FCalls;
    // Descriptor numbers reused by the system get their name overwritten by the next successful
    // open.
    std::map<int, std::string> FNames;
    std::map<fs::path, std::string> FTemps;
};

using TOp = TFaultyFiles::TOp;
using TFault = TFaultyFiles::TFault;

// ---- Texts

TEST(RuleFileTexts, WarningsAreTwoLinesJoinedByACarriageReturn) {
    struct Row {
        std::string Text, First, Second;
    };
    // Each warning must be exactly its first line, a single carriage return, then its second line.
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
    // Several errors share one message: EACCES and EISDIR both read as access denied, and ENOENT
    // and ENOTDIR both as an invalid name.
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
    std::vector<TFault> Faults;
    // Sets whose load warning appears, in order; a set not listed must load without a warning.
    std::vector<int> Warnings;  // sets whose load warning appears, in order
    std::string Set1, Set2;     // content tags, or "fallback"
};

TEST_F(RuleFilesDir, LoadCases) {
    // Reading the rows: a file of 16383 bytes is rejected while one of 20000 bytes loads as A, and
    // only a .bak file for set 1 still means fallback. With {Close, 2, EIO} the second close
    // fails, and set 2 is the one that falls back.
    const LoadCase cases[] = {
        {"both present", {{L11, "A"}, {L21, "B"}}, {}, {}, "A", "B"},
        {"no Rules folder", {}, {}, {1, 2}, "fallback", "fallback"},
        {"Rules is a file", {{"Rules", "x"}}, {}, {1, 2}, "fallback", "fallback"},
        {"set 2 missing", {{L11, "A"}}, {}, {2}, "A", "fallback"},
        {"set 1 missing", {{L21, "B"}}, {}, {1}, "fallback", "B"},
        {"empty file", {{L11, "empty"}, {L21, "B"}}, {}, {1}, "fallback", "B"},
        {"16383 bytes", {{L11, "short"}, {L21, "B"}}, {}, {1}, "fallback", "B"},
        {"20000 bytes", {{L11, "A+tail"}, {L21, "B"}}, {}, {}, "A", "B"},
        {"folder in place", {{L11 + "/keep", "x"}, {L21, "B"}}, {}, {1}, "fallback", "B"},
        {"empty folder in place", {{L11, "A"}, {L21, Dir}}, {}, {2}, "A", "fallback"},
        {"backup is never read", {{B11, "A"}, {L21, "B"}}, {}, {1}, "fallback", "B"},
        {"read fails", {{L11, "A"}, {L21, "B"}}, {{TOp::Read, 1, EIO}}, {1}, "fallback", "B"},
        {"close fails", {{L11, "A"}, {L21, "B"}}, {{TOp::Close, 2, EIO}}, {2}, "A", "fallback"},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Start(c.Files);
        const TTree before = Tree();

        TFaultyFiles files(c.Faults);
        // Starting values differ from every expected result, so a set the loader neither filled
        // nor reset would fail the comparison.
        TRuleSet set1 = SetOf("old1"), set2 = SetOf("old2");
        std::vector<std::string> warnings;
        LoadRuleSets(files, Base, set1, set2, [&](const std::string& t) { warnings.push_back(t); });

        std::vector<std::string> expected;
        for (int n : c.Warnings) expected.push_back(LoadWarning(n));
        EXPECT_EQ(warnings, expected);
        EXPECT_TRUE(set1 == SetOf(c.Set1)) << "set 1 is not " << c.Set1;
        EXPECT_TRUE(set2 == SetOf(c.Set2)) << "set 2 is not " << c.Set2;
        // Loading must leave the folder exactly as it was: nothing created, changed or removed.
        EXPECT_EQ(Diff(Tree(), before), "") << "loading changed the folder";
    }
}

// ---- Saving

struct SaveCase {
    const char* Name;
    std::map<std::string, std::string> Before;
    std::vector<TFault> Faults;
    bool Saved;
    std::vector<int> Warnings;  // sets whose save warning appears, in order
    // The single error message expected from this save, or "" when the error sink must not be
    // called.
    std::string ErrorText;      // "" when none
    std::map<std::string, std::string> After;
};

TEST_F(RuleFilesDir, SaveCases) {
    // A folder holding a file sits at the backup's name, so the old backup can be neither removed
    // nor replaced.
    const std::string KeepBak = B11 + "/keep";
    // What a save from a full folder finds: rule files, one backup.
    const std::map<std::string, std::string> Full = {{L11, "old1"}, {B11, "bak1"}, {L21, "old2"}};
    // The old rule file back in place; its older backup was deleted on the way.
    const std::map<std::string, std::string> OldBack = {{L11, "old1"}, {L21, "old2"}};
    // A save from Full that succeeds.
    const std::map<std::string, std::string> Later = {
        {L11, "new1"}, {B11, "old1"}, {L21, "new2"}, {B21, "old2"}};
    // The same when set 1's backup could not be made: its older backup is gone all the same.
    const std::map<std::string, std::string> NoBackup = {
        {L11, "new1"}, {L21, "new2"}, {B21, "old2"}};
    // Rows give the starting tree, injected faults, whether the save reports success, the expected
    // warnings and error, and the whole expected tree. For "no new names, EACCES", the 20000-byte
    // long1 is overwritten by the 16384-byte new1 and keeps its 3616-byte tail.
    const SaveCase cases[] = {
        {"first save", {{"Rules", Dir}}, {}, true, {1, 2}, "", {{L11, "new1"}, {L21, "new2"}}},
        {"later save", {{L11, "old1"}, {L21, "old2"}, {B11, "bak1"}, {B21, "bak2"}}, {}, true,
         {}, "", {{L11, "new1"}, {L21, "new2"}, {B11, "old1"}, {B21, "old2"}}},
        {"longer file becomes the backup", {{L11, "long1"}, {L21, "old2"}}, {}, true, {}, "",
         {{L11, "new1"}, {L21, "new2"}, {B11, "long1"}, {B21, "old2"}}},
        {"only set 2 new", {{L11, "old1"}}, {}, true, {2}, "",
         {{L11, "new1"}, {B11, "old1"}, {L21, "new2"}}},
        {"stale backup without its file", {{B21, "bak2"}, {L11, "old1"}}, {}, true, {2}, "",
         {{L11, "new1"}, {B11, "old1"}, {L21, "new2"}, {B21, "bak2"}}},
        {"leftover temporary names", {{L11, "old1"}, {L21, "old2"}, {L11 + ".tmp", "x"},
         {L21 + ".tmp/keep", "x"}, {L11 + ".tmp.", "x"}}, {}, true, {}, "",
         {{L11, "new1"}, {B11, "old1"}, {L21, "new2"}, {B21, "old2"}, {L11 + ".tmp", "x"},
          {L21 + ".tmp/keep", "x"}, {L11 + ".tmp.", "x"}}},
        {"old backup cannot be removed", {{L11, "old1"}, {KeepBak, "x"}, {L21, "old2"}}, {},
         true, {}, "", {{L11, "new1"}, {KeepBak, "x"}, {L21, "new2"}, {B21, "old2"}}},
        {"old backup file cannot be deleted", Full, {{TOp::Remove, 1, EACCES}}, true, {}, "",
         {{L11, "new1"}, {B11, "bak1"}, {L21, "new2"}, {B21, "old2"}}},
        // Where links are refused, the rule file is renamed to the backup as it used to be.
        {"links refused, EPERM", Full, {{TOp::Link, 0, EPERM}}, true, {}, "", Later},
        {"links refused, ENOTSUP", Full, {{TOp::Link, 0, ENOTSUP}}, true, {}, "", Later},
#if EOPNOTSUPP != ENOTSUP
        {"links refused, EOPNOTSUPP", Full, {{TOp::Link, 0, EOPNOTSUPP}}, true, {}, "", Later},
#endif
        {"links refused, EMLINK", Full, {{TOp::Link, 0, EMLINK}}, true, {}, "", Later},
        {"links refused, EXDEV", Full, {{TOp::Link, 0, EXDEV}}, true, {}, "", Later},
        // Any other failure of the link is a backup that cannot be made.
        {"link fails otherwise", Full, {{TOp::Link, 1, EIO}}, true, {}, "", NoBackup},
        {"link fails, file refuses writing", Full,
         {{TOp::Link, 1, EIO}, {TOp::OpenExisting, 1, EACCES}}, false, {}, "File access denied.",
         OldBack},
        {"backup rename fails", Full, {{TOp::Link, 1, EPERM}, {TOp::Rename, 1, EIO}}, true, {}, "",
         NoBackup},
        // A longer file replaced without a backup is replaced whole; its tail goes.
        {"no backup, longer file", {{L11, "long1"}, {KeepBak, "x"}, {L21, "old2"}}, {}, true, {},
         "", {{L11, "new1"}, {KeepBak, "x"}, {L21, "new2"}, {B21, "old2"}}},
        {"no backup, file refuses writing", {{L11, "old1"}, {KeepBak, "x"}, {L21, "old2"}},
         {{TOp::OpenExisting, 1, EACCES}}, false, {}, "File access denied.",
         {{L11, "old1"}, {KeepBak, "x"}, {L21, "old2"}}},
        {"no Rules folder", {}, {}, true, {1, 2}, "", {{L11, "new1"}, {L21, "new2"}}},
        {"Rules is a file", {{"Rules", "x"}}, {}, false, {}, "Invalid file name.",
         {{"Rules", "x"}}},
        {"folder in place of set 1", {{L11 + "/keep", "x"}, {L21, "old2"}}, {}, false, {},
         "File access denied.", {{L11 + "/keep", "x"}, {L21, "old2"}}},
        {"empty folder in place of set 2", {{L11, "old1"}, {L21, Dir}}, {}, false, {},
         "File access denied.", {{L11, "new1"}, {B11, "old1"}, {L21, Dir}}},

        // The folder refuses the temporary file for lack of permission: each rule file is
        // overwritten in place, a longer one keeping its tail, backups untouched.
        {"no new names, EACCES", {{L11, "long1"}, {B11, "bak1"}, {L21, "old2"}},
         {{TOp::CreateUnique, 0, EACCES}}, true, {}, "",
         {{L11, "new1|long1"}, {B11, "bak1"}, {L21, "new2"}}},
        {"no new names, EPERM", Full, {{TOp::CreateUnique, 0, EPERM}}, true, {}, "",
         {{L11, "new1"}, {B11, "bak1"}, {L21, "new2"}}},
        {"no new names, only set 1", Full, {{TOp::CreateUnique, 1, EACCES}}, true, {}, "",
         {{L11, "new1"}, {B11, "bak1"}, {L21, "new2"}, {B21, "old2"}}},
        {"no new names, no rule file", {{"Rules", Dir}}, {{TOp::CreateUnique, 0, EACCES}}, false,
         {}, "File access denied.", {{"Rules", Dir}}},
        {"no new names, folder in place", {{L11 + "/keep", "x"}, {L21, "old2"}},
         {{TOp::CreateUnique, 0, EACCES}}, false, {}, "File access denied.",
         {{L11 + "/keep", "x"}, {L21, "old2"}}},
        {"no new names, file refuses writing", Full,
         {{TOp::CreateUnique, 0, EACCES}, {TOp::OpenExisting, 1, EACCES}}, false, {},
         "File access denied.", Full},
        // Nothing can bring the old bytes back once they are overwritten.
        {"no new names, sync fails", Full, {{TOp::CreateUnique, 0, EACCES}, {TOp::Sync, 1, EIO}},
         false, {}, "Input/output error.", {{L11, "new1"}, {B11, "bak1"}, {L21, "old2"}}},
        {"no new names, close fails", Full,
         {{TOp::CreateUnique, 0, EACCES}, {TOp::Close, 1, EIO}}, false, {},
         "Input/output error.", {{L11, "new1"}, {B11, "bak1"}, {L21, "old2"}}},

        // Any other failure leaves the old files whole and nothing else behind.
        {"create fails, disk full", Full, {{TOp::CreateUnique, 1, ENOSPC}}, false, {},
         "Disk full.", Full},
        {"create fails, read-only disk", Full, {{TOp::CreateUnique, 1, EROFS}}, false, {},
         "File access denied.", Full},
        {"create fails, quota", Full, {{TOp::CreateUnique, 1, EDQUOT}}, false, {}, "Disk full.",
         Full},
        {"create fails, I/O", Full, {{TOp::CreateUnique, 1, EIO}}, false, {},
         "Input/output error.", Full},
        {"write fails midway", Full, {{TOp::Write, 1, ENOSPC}}, false, {}, "Disk full.", Full},
        {"file sync fails", Full, {{TOp::Sync, 1, EIO}}, false, {}, "Input/output error.", Full},
        {"close fails", Full, {{TOp::Close, 1, EIO}}, false, {}, "Input/output error.", Full},
        // The backup link is there but the rule file never moved.
        {"move into place fails", Full, {{TOp::Rename, 1, EIO}}, false, {}, "Input/output error.",
         OldBack},
        {"links refused, move into place fails", Full,
         {{TOp::Link, 1, EPERM}, {TOp::Rename, 2, EIO}}, false, {}, "Input/output error.",
         OldBack},
        {"folder cannot be opened to sync", Full, {{TOp::OpenFolder, 1, EACCES}}, false, {},
         "File access denied.", OldBack},
        {"folder sync fails", Full, {{TOp::Sync, 2, EIO}}, false, {}, "Input/output error.",
         OldBack},
        {"links refused, folder sync fails", Full, {{TOp::Link, 1, EPERM}, {TOp::Sync, 2, EIO}},
         false, {}, "Input/output error.", OldBack},
        // Without a backup there is no old file to put back: the new one stays.
        {"folder sync fails, no backup", {{L11, "old1"}, {KeepBak, "x"}, {L21, "old2"}},
         {{TOp::Sync, 2, EIO}}, false, {}, "Input/output error.",
         {{L11, "new1"}, {KeepBak, "x"}, {L21, "old2"}}},
        {"folder sync fails on first save", {{"Rules", Dir}}, {{TOp::Sync, 2, EIO}}, false, {},
         "Input/output error.", {{L11, "new1"}}},
        {"write fails on first save", {{"Rules", Dir}}, {{TOp::Write, 1, ENOSPC}}, false, {},
         "Disk full.", {{"Rules", Dir}}},
        {"write of set 2 fails", {{L11, "old1"}, {L21, "old2"}, {B21, "bak2"}},
         {{TOp::Write, 2, ENOSPC}}, false, {}, "Disk full.",
         {{L11, "new1"}, {B11, "old1"}, {L21, "old2"}, {B21, "bak2"}}},
        {"set 1 warns before set 2 fails", {{"Rules", Dir}, {L21, Dir}}, {}, false, {1},
         "File access denied.", {{L11, "new1"}, {L21, Dir}}},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Start(c.Before);

        TFaultyFiles files(c.Faults);
        std::vector<std::string> warnings, errors;
        // Every case saves new1 and new2, so each expected tree names which old contents survive
        // and which new ones landed.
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
        // The tree must match exactly, so any leftover temporary file or missing backup fails the
        // case.
        EXPECT_EQ(Diff(Tree(), Expected(c.After)), "");
    }
}

// The first step of order that the log lacks after the steps before it, or "".
std::string MissingInOrder(const std::vector<std::string>& log,
                           const std::vector<std::string>& order) {
    // Checks that order appears in log as a subsequence, each step found after the previous one.
    // Log {a, b, c} satisfies order {a, c} and returns ""; order {c, a} returns "a".
    auto at = log.begin();
    for (const std::string& step : order) {
        at = std::find(at, log.end(), step);
        if (at == log.end()) return step;
        ++at;
    }
    return "";
}

TEST_F(RuleFilesDir, BytesAndNamesAreSyncedBeforeTheSaveReliesOnThem) {
    // How set 1's temporary file appears in the log: the random ending is replaced by "*".
    const std::string T11 = "Levels_11.rls.tmp.*";
    struct Row {
        const char* Name;
        std::map<std::string, std::string> Before;
        std::vector<TFault> Faults;
        // Steps of set 1 that must appear in this relative order; other steps may fall between
        // them.
        std::vector<std::string> Order;  // of set 1
        // Log entries that must not appear at all.
        std::vector<std::string> Never;
        // Where a rule file that was there held neither its old nor its new bytes.
        std::vector<std::string> Gaps;
    };
    const Row rows[] = {
        {"replacing", {{L11, "old1"}, {L21, "old2"}}, {},
         {"create " + T11, "write " + T11, "sync " + T11, "close " + T11,
          "link Levels_11.rls to Levels_11.rls.bak", "rename " + T11 + " to Levels_11.rls",
          "open folder Rules", "sync Rules", "close Rules"},
         {"rename Levels_11.rls to Levels_11.rls.bak"}, {}},
        // Without links the name is empty for one call; nothing shorter is possible there.
        {"links refused", {{L11, "old1"}, {L21, "old2"}}, {{TOp::Link, 0, EPERM}},
         {"create " + T11, "write " + T11, "sync " + T11, "close " + T11,
          "link Levels_11.rls to Levels_11.rls.bak", "rename Levels_11.rls to Levels_11.rls.bak",
          "rename " + T11 + " to Levels_11.rls", "open folder Rules", "sync Rules", "close Rules"},
         {},
         {"Levels_11.rls after rename Levels_11.rls to Levels_11.rls.bak",
          "Levels_21.rls after rename Levels_21.rls to Levels_21.rls.bak"}},
        {"creating", {{"Rules", Dir}}, {},
         {"create " + T11, "write " + T11, "sync " + T11, "close " + T11,
          "rename " + T11 + " to Levels_11.rls", "open folder Rules", "sync Rules", "close Rules"},
         {}, {}},
        {"in place", {{L11, "old1"}, {L21, "old2"}}, {{TOp::CreateUnique, 0, EACCES}},
         {"open Levels_11.rls", "write Levels_11.rls", "sync Levels_11.rls", "close Levels_11.rls",
          "open Levels_21.rls"},
         {"open folder Rules"}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Start(row.Before);
        TFaultyFiles files(row.Faults);
        // Only names that exist as files before the save are watched. After every call, each must
        // hold exactly its old or its new bytes.
        for (const auto& [name, tag] : {std::pair{L11, "new1"}, std::pair{L21, "new2"}}) {
            const auto before = row.Before.find(name);
            if (before != row.Before.end() && before->second != Dir)
                files.Watch(Base / name, Content(before->second), Content(tag));
        }
        SaveRuleSets(files, Base, SetOf("new1"), SetOf("new2"), [](const std::string&) {},
                     [](const std::string& t) { ADD_FAILURE() << t; });
        const std::vector<std::string>& log = files.Log;
        std::string shown;
        for (const std::string& step : log) shown += step + "\n";
        SCOPED_TRACE(shown);

        // Gaps must match exactly. With links refused, each rule file is absent for one call,
        // right after it is renamed to its backup.
        EXPECT_EQ(files.Gaps, row.Gaps);
        EXPECT_EQ(MissingInOrder(log, row.Order), "");
        for (const std::string& step : row.Never)
            EXPECT_EQ(std::count(log.begin(), log.end(), step), 0) << step;
        // Every file written, set 2's too, is synced after its last write and before its close.
        for (auto write = log.begin(); write != log.end(); ++write) {
            if (write->rfind("write ", 0) != 0) continue;
            const std::string name = write->substr(6);
            const auto sync = std::find(write, log.end(), "sync " + name);
            EXPECT_NE(sync, log.end()) << name;
            EXPECT_EQ(std::find(write, sync, "close " + name), sync) << name;
        }
    }
}

TEST_F(RuleFilesDir, TemporaryFilesTakeFreshNamesAndTheUsualPermissions) {
    Make({{"Rules/t.", "x"}});
    TPosixFileSystem files;
    fs::path first, second;
    int fd1 = -1, fd2 = -1;
    // Both calls use the same prefix, while an entry named exactly "Rules/t." already exists. Each
    // new name must be distinct, in Rules, start with "t." and leave "Rules/t." untouched.
    ASSERT_EQ(files.CreateUnique(Base / "Rules/t.", first, fd1), 0);
    ASSERT_EQ(files.CreateUnique(Base / "Rules/t.", second, fd2), 0);
    // The descriptors are closed before Tree reads the folder back.
    files.Close(fd1);
    files.Close(fd2);
    EXPECT_NE(first, second);
    EXPECT_EQ(first.parent_path(), Base / "Rules");
    EXPECT_EQ(first.filename().string().rfind("t.", 0), 0u) << first;
    EXPECT_EQ(Diff(Tree(), {{"Rules", Dir}, {"Rules/t.", "x"},
                            {fs::relative(first, Base).generic_string(), ""},
                            {fs::relative(second, Base).generic_string(), ""}}),
              "");
    // Readable by others where the rule files used to be.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(first.c_str(), &st), 0);
    // With a umask of 022, for example, the temporary file must have mode 0644.
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

// A real folder that takes no new names: immutable for root, without write permission for
// anyone else. Unlocked again however the test ends.
class TFolderLock {
public:
    // Root is not stopped by missing write permission, so for root the folder is marked immutable
    // through the file flags ioctl instead of by chmod.
    explicit TFolderLock(const fs::path& folder) : FFolder(folder) {
        if (::geteuid() != 0) {
            FChmod = ::chmod(folder.c_str(), 0555) == 0;
            return;
        }
        FFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        // If the folder cannot be opened or its flags read, no lock is applied. Holds then reports
        // false and the test skips.
        if (FFd < 0 || ::ioctl(FFd, FS_IOC_GETFLAGS, &flags) != 0) return;
        flags |= FS_IMMUTABLE_FL;
        FImmutable = ::ioctl(FFd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    // Undoes only what the constructor applied, so that TearDown can remove the folder. chmod
    // restores 0755, not the earlier mode.
    ~TFolderLock() {
        if (FImmutable) {
            int flags = 0;
            ::ioctl(FFd, FS_IOC_GETFLAGS, &flags);
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(FFd, FS_IOC_SETFLAGS, &flags);
        }
        if (FFd >= 0) ::close(FFd);
        if (FChmod) ::chmod(FFolder.c_str(), 0755);
    }
    // Whether a new name is really refused.
    bool Holds() const {
        const fs::path probe = FFolder / "probe";
        const int fd = ::open(probe.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
        if (fd < 0) return errno == EACCES || errno == EPERM;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }

private:
    fs::path FFolder;
    int FFd = -1;
    bool FImmutable = false;
    bool FChmod = false;
};

// The lock's scope ends before the tree is read, so the folder is writable again by TearDown. A
// skip inside the block still runs the lock's destructor.
TEST_F(RuleFilesDir, ALockedFolderHasItsRuleFilesOverwrittenInPlaceSilently) {
    Make({{L11, "long1"}, {B11, "bak1"}, {L21, "old2"}});
    std::vector<std::string> messages;
    bool saved = false;
    {
        TFolderLock lock(Base / "Rules");
        if (!lock.Holds()) GTEST_SKIP() << "this file system lets the folder take new names";
        auto note = [&](const std::string& t) { messages.push_back(t); };
        // Uses SaveRuleSets without a file layer, so the real folder refusal drives the fallback.
        // Both sets must be overwritten in place with no message and the backup untouched.
        saved = SaveRuleSets(Base, SetOf("new1"), SetOf("new2"), note, note);
    }
    EXPECT_TRUE(saved);
    EXPECT_EQ(messages, std::vector<std::string>{});
    EXPECT_EQ(Diff(Tree(), Expected({{L11, "new1|long1"}, {B11, "bak1"}, {L21, "new2"}})), "");
}

// Base starts without a Rules folder, so both sets warn. Set 2's file must be absent at the first
// warning and present at the second.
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
    // Opening a named pipe for reading blocks until a writer appears. The load must instead treat
    // it as set 1 not found, warn, and use the fallback.
    ASSERT_EQ(::mkfifo(RuleFilePath(Base, 1).c_str(), 0600), 0);
    std::vector<std::string> warnings;
    // set2 starts zeroed and must end as B, which shows set 2 still loads normally after set 1's
    // failure.
    TRuleSet set1 = SetOf("old1"), set2{};
    LoadRuleSets(Base, set1, set2, [&](const std::string& t) { warnings.push_back(t); });
    EXPECT_EQ(warnings, std::vector<std::string>{LoadWarning(1)});
    EXPECT_TRUE(set1 == FallbackRuleSet());
    EXPECT_TRUE(set2 == SetOf("B"));
}

TEST_F(RuleFilesDir, SavedSetsLoadBackUnchanged) {
    auto fail = [](const std::string& t) { ADD_FAILURE() << t; };
    TRuleSet a = SetOf("A"), b = FallbackRuleSet();
    // Changes one element so the saved set differs from the generated A content.
    a[64][16](4, 4) = -128;
    // The second round saves over existing files, so the path that keeps backups is also exercised
    // before loading.
    for (int round = 0; round < 2; ++round)
        ASSERT_TRUE(SaveRuleSets(Base, a, b, [](const std::string&) {}, fail));
    // Zero-initialised, so equality can hold only if loading filled both sets.
    TRuleSet loaded1{}, loaded2{};
    LoadRuleSets(Base, loaded1, loaded2, fail);
    EXPECT_TRUE(loaded1 == a);
    EXPECT_TRUE(loaded2 == b);
}

}  // namespace
