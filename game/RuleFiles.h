// The two rule files: loading at start-up, saving with a one-generation backup.
#pragma once

#include "game/Rules.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

using TMessageFn = std::function<void(const std::string& text)>;

// The file operations the rule files need. Every int result is 0 or an errno value.
class TFileSystem {
public:
    enum class TKind { None, File, Folder, Other };

    virtual ~TFileSystem() = default;
    // What the name leads to, links followed.
    virtual TKind Kind(const std::filesystem::path& path) = 0;
    // One folder; EEXIST when the name is taken by anything.
    virtual int MakeFolder(const std::filesystem::path& path) = 0;
    // An existing file, for reading and writing.
    virtual int OpenExisting(const std::filesystem::path& path, int& fd) = 0;
    // A new file for reading and writing, named prefix and six random characters; never an
    // existing name. path is the name it got.
    virtual int CreateUnique(const std::filesystem::path& prefix, std::filesystem::path& path,
                             int& fd) = 0;
    // A folder, only to sync its entries.
    virtual int OpenFolder(const std::filesystem::path& path, int& fd) = 0;
    // One read or write; done may be short of size, and 0 at the end of the file.
    virtual int Read(int fd, void* data, std::size_t size, std::size_t& done) = 0;
    virtual int Write(int fd, const void* data, std::size_t size, std::size_t& done) = 0;
    // Until the bytes and names behind the descriptor are on the disk.
    virtual int Sync(int fd) = 0;
    // The descriptor is gone afterwards, also on failure.
    virtual int Close(int fd) = 0;
    // Replaces a file of the new name.
    virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // A second name for the same file; EEXIST when the new name is taken.
    virtual int Link(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Files only, never a folder.
    virtual int Remove(const std::filesystem::path& path) = 0;
};

class TPosixFileSystem : public TFileSystem {
public:
    TKind Kind(const std::filesystem::path& path) override;
    int MakeFolder(const std::filesystem::path& path) override;
    int OpenExisting(const std::filesystem::path& path, int& fd) override;
    int CreateUnique(const std::filesystem::path& prefix, std::filesystem::path& path,
                     int& fd) override;
    int OpenFolder(const std::filesystem::path& path, int& fd) override;
    int Read(int fd, void* data, std::size_t size, std::size_t& done) override;
    int Write(int fd, const void* data, std::size_t size, std::size_t& done) override;
    int Sync(int fd) override;
    int Close(int fd) override;
    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    int Link(const std::filesystem::path& from, const std::filesystem::path& to) override;
    int Remove(const std::filesystem::path& path) override;
};

// set is 1 or 2: base/Rules/Levels_11.rls or base/Rules/Levels_21.rls.
std::filesystem::path RuleFilePath(const std::filesystem::path& base, int set);
// The file's name with ".bak" appended.
std::filesystem::path BackupPath(const std::filesystem::path& file);
// How the name of the temporary file that replaces the rule file begins.
std::filesystem::path TempPrefix(const std::filesystem::path& file);

// Two lines joined by one carriage return.
std::string LoadWarning(int set);
std::string SaveWarning(int set);
// The message of an I/O error, with a full stop: "Disk full.".
std::string IoErrorMessage(int error);

// Fills set with the first 16384 bytes of the file. False, set unspecified, when the file
// cannot be opened for reading and writing, is shorter, or its read or close fails.
bool LoadRuleSet(TFileSystem& files, const std::filesystem::path& file, TRuleSet& set);

struct TSaveResult {
    enum class TOutcome {
        Replaced,  // a rule file was there; no message
        Created,   // none was there; the save warning is due
        Failed,    // Error says why; the rule file is as it was
    };
    TOutcome Outcome = TOutcome::Failed;
    int Error = 0;
};

// Writes the set to a new temporary file beside the rule file and syncs it; only then is the
// older backup deleted, the backup made a hard link to the rule file, the temporary file
// renamed over the rule file in one step, and the folder synced: the rule file's name holds a
// whole file at every moment. Where the file system refuses hard links the rule file is
// renamed to the backup instead, leaving its name empty until the temporary file takes it.
// When the backup cannot be made the rule file is replaced whole and an old backup that could
// not be deleted stays. When the folder refuses the temporary file for lack of permission, an
// existing rule file is overwritten in place (a longer one keeps its tail) and synced, backups
// untouched. On any failure the temporary file is removed and the old rule file is back in
// place where a backup of it was made. Creates the rule file's folder when it is missing.
TSaveResult SaveRuleSet(TFileSystem& files, const std::filesystem::path& file, const TRuleSet& set);

// Both sets, set 1 then set 2; a file that cannot be loaded gives warn(its load warning)
// and the fall-back set. Never fails, never writes.
void LoadRuleSets(const std::filesystem::path& base, TRuleSet& set1, TRuleSet& set2,
                  const TMessageFn& warn);
void LoadRuleSets(TFileSystem& files, const std::filesystem::path& base, TRuleSet& set1,
                  TRuleSet& set2, const TMessageFn& warn);

// Set 1 completely (its warning included) before set 2; on a failure error(message) once
// and stop, set 2 untouched. True when both were written.
bool SaveRuleSets(const std::filesystem::path& base, const TRuleSet& set1, const TRuleSet& set2,
                  const TMessageFn& warn, const TMessageFn& error);
bool SaveRuleSets(TFileSystem& files, const std::filesystem::path& base, const TRuleSet& set1,
                  const TRuleSet& set2, const TMessageFn& warn, const TMessageFn& error);
