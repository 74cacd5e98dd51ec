// Reading and writing the rule files through a replaceable file layer.
#include "game/RuleFiles.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// ---- POSIX file layer

TFileSystem::TKind TPosixFileSystem::Kind(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return TKind::None;
    if (S_ISREG(st.st_mode)) return TKind::File;
    if (S_ISDIR(st.st_mode)) return TKind::Folder;
    return TKind::Other;
}

int TPosixFileSystem::MakeFolder(const fs::path& path) {
    return ::mkdir(path.c_str(), 0777) == 0 ? 0 : errno;
}

int TPosixFileSystem::OpenExisting(const fs::path& path, int& fd) {
    fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    return fd >= 0 ? 0 : errno;
}

int TPosixFileSystem::CreateUnique(const fs::path& prefix, fs::path& path, int& fd) {
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Any seed does: O_EXCL, not chance, keeps the name fresh.
    static unsigned calls = 0;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::minstd_rand pick(static_cast<unsigned>(now) ^ (static_cast<unsigned>(::getpid()) << 16) ^
                          ++calls);
    std::uniform_int_distribution<std::size_t> letter(0, sizeof Letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix.string();
        for (int i = 0; i < 6; ++i) name += Letters[letter(pick)];
        // O_EXCL: a name that is taken by anything, a link included, is never opened.
        fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            path = name;
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

int TPosixFileSystem::OpenFolder(const fs::path& path, int& fd) {
    fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd >= 0 ? 0 : errno;
}

namespace {

// One read or write, tried again when a signal cut it short.
template <typename TCall>
int Transfer(TCall call, std::size_t& done) {
    done = 0;
    ssize_t n;
    do n = call();
    while (n < 0 && errno == EINTR);
    if (n < 0) return errno;
    done = static_cast<std::size_t>(n);
    return 0;
}

}  // namespace

int TPosixFileSystem::Read(int fd, void* data, std::size_t size, std::size_t& done) {
    return Transfer([&] { return ::read(fd, data, size); }, done);
}

int TPosixFileSystem::Write(int fd, const void* data, std::size_t size, std::size_t& done) {
    return Transfer([&] { return ::write(fd, data, size); }, done);
}

int TPosixFileSystem::Sync(int fd) {
    if (::fsync(fd) == 0) return 0;
    // EINVAL: a file system that offers no sync; the save must not fail for good there.
    return errno == EINVAL ? 0 : errno;
}

int TPosixFileSystem::Close(int fd) {
    // Not retried on EINTR: Linux has released the descriptor by then.
    return ::close(fd) == 0 ? 0 : errno;
}

int TPosixFileSystem::Rename(const fs::path& from, const fs::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int TPosixFileSystem::Link(const fs::path& from, const fs::path& to) {
    return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int TPosixFileSystem::Remove(const fs::path& path) {
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

// ---- Names and texts

fs::path RuleFilePath(const fs::path& base, int set) {
    return base / "Rules" / (set == 1 ? "Levels_11.rls" : "Levels_21.rls");
}

fs::path BackupPath(const fs::path& file) {
    fs::path backup = file;
    backup += ".bak";
    return backup;
}

fs::path TempPrefix(const fs::path& file) {
    fs::path prefix = file;
    prefix += ".tmp.";
    return prefix;
}

std::string LoadWarning(int set) {
    return set == 1 ? "Файл Rules\\Levels_11.rls не найден, правила_11 не загружены.\r"
                      "Вы можете создать новые правила."
                    : "Файл Rules\\Levels_21.rls не найден, правила_21 не загружены.\r"
                      "Вы можете создать новые правила.";
}

std::string SaveWarning(int set) {
    // "co" of "coхранены" is Latin.
    return set == 1 ? "Файл Rules\\Levels_11.rls не найден, правила coхранены\r"
                      "в новом файле с этим же именем."
                    : "Файл Rules\\Levels_21.rls не найден, правила coхранены\r"
                      "в новом файле с этим же именем.";
}

std::string IoErrorMessage(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:  // a folder in the file's place
    case ETXTBSY:
    case EBUSY:
    case EEXIST:
        return "File access denied.";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return "Disk full.";
    case ENOENT:  // a missing folder on the way
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return "Invalid file name.";
    case EMFILE:
    case ENFILE:
        return "Too many open files.";
    default:
        return std::string(std::strerror(error)) + ".";
    }
}

// ---- One file

bool LoadRuleSet(TFileSystem& files, const fs::path& file, TRuleSet& set) {
    // Only a plain file: a pipe of that name would block the start-up on its read.
    if (files.Kind(file) != TFileSystem::TKind::File) return false;
    int fd = -1;
    if (files.OpenExisting(file, fd) != 0) return false;
    auto* bytes = reinterpret_cast<unsigned char*>(&set);
    std::size_t total = 0;
    int error = 0;
    while (total < sizeof set) {
        std::size_t done = 0;
        error = files.Read(fd, bytes + total, sizeof set - total, done);
        if (error != 0 || done == 0) break;
        total += done;
    }
    const int closeError = files.Close(fd);
    return error == 0 && closeError == 0 && total == sizeof set;
}

namespace {

int WriteAll(TFileSystem& files, int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t total = 0;
    while (total < size) {
        std::size_t done = 0;
        if (int error = files.Write(fd, bytes + total, size - total, done)) return error;
        if (done == 0) return ENOSPC;  // a write that makes no progress never will
        total += done;
    }
    return 0;
}

// Writes the set at the start of the open file and syncs it; closes the file in any case.
int WriteSyncClose(TFileSystem& files, int fd, const TRuleSet& set) {
    int error = WriteAll(files, fd, &set, sizeof set);
    if (error == 0) error = files.Sync(fd);
    const int closeError = files.Close(fd);
    return error != 0 ? error : closeError;
}

// Makes the folder's new names survive a crash.
int SyncFolder(TFileSystem& files, const fs::path& folder) {
    int fd = -1;
    if (int error = files.OpenFolder(folder, fd)) return error;
    const int error = files.Sync(fd);
    files.Close(fd);  // nothing was written through it
    return error;
}

// How a file system that has no hard links, or no more of them for this file, refuses one.
bool LinksRefused(int error) {
    return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK ||
           error == EXDEV;
}

TSaveResult Failed(int error) {
    return {TSaveResult::TOutcome::Failed, error};
}

// A folder that takes no new names: the rule file can only be overwritten where it stands.
TSaveResult OverwriteInPlace(TFileSystem& files, const fs::path& file, const TRuleSet& set,
                             int createError) {
    int fd = -1;
    if (files.Kind(file) != TFileSystem::TKind::File || files.OpenExisting(file, fd) != 0)
        return Failed(createError);
    if (int error = WriteSyncClose(files, fd, set)) return Failed(error);
    return {TSaveResult::TOutcome::Replaced, 0};
}

}  // namespace

TSaveResult SaveRuleSet(TFileSystem& files, const fs::path& file, const TRuleSet& set) {
    using TKind = TFileSystem::TKind;
    const fs::path folder = file.parent_path();
    if (!folder.empty()) {
        // Anything but a folder in its place shows when the temporary file is created.
        const int error = files.MakeFolder(folder);
        if (error != 0 && error != EEXIST) return Failed(error);
    }

    // The rule file is not touched until the new one is complete on disk.
    fs::path temp;
    int fd = -1;
    if (int error = files.CreateUnique(TempPrefix(file), temp, fd)) {
        // Only a lack of permission: a read-only or full disk would refuse the rule file too.
        if (error == EACCES || error == EPERM) return OverwriteInPlace(files, file, set, error);
        return Failed(error);
    }
    if (int error = WriteSyncClose(files, fd, set)) {
        files.Remove(temp);
        return Failed(error);
    }

    const bool existed = files.Kind(file) == TKind::File;
    const fs::path backup = BackupPath(file);
    bool backedUp = false;
    bool linked = false;  // the backup is a second name; the rule file never left its own
    if (existed) {
        files.Remove(backup);
        // Rename would replace a backup that could not be deleted; that one must stay.
        if (files.Kind(backup) == TKind::None) {
            const int linkError = files.Link(file, backup);
            linked = linkError == 0;
            // Renaming leaves the name empty until the new file arrives: only where the file
            // system refuses links.
            backedUp = linked || (LinksRefused(linkError) && files.Rename(file, backup) == 0);
        }
        if (!backedUp) {
            // Without a backup the file is overwritten, which a file we may not write refuses.
            int probe = -1;
            if (int openError = files.OpenExisting(file, probe)) {
                files.Remove(temp);
                return Failed(openError);
            }
            files.Close(probe);
        }
    }

    if (int renameError = files.Rename(temp, file)) {
        // The old rule file in its name and no backup, as before the save. A linked backup
        // shares its file: renaming it over its twin would do nothing.
        if (linked) files.Remove(backup);
        else if (backedUp) files.Rename(backup, file);
        files.Remove(temp);
        return Failed(renameError);
    }
    if (int syncError = SyncFolder(files, folder)) {
        // The move may not survive a crash: the old file is put back where a backup of it was
        // made, a linked one too; without one the new file is all there is.
        if (backedUp) files.Rename(backup, file);
        return Failed(syncError);
    }
    return {existed ? TSaveResult::TOutcome::Replaced : TSaveResult::TOutcome::Created, 0};
}

// ---- Both sets

void LoadRuleSets(TFileSystem& files, const fs::path& base, TRuleSet& set1, TRuleSet& set2,
                  const TMessageFn& warn) {
    TRuleSet* const sets[2] = {&set1, &set2};
    for (int n = 1; n <= 2; ++n) {
        TRuleSet& set = *sets[n - 1];
        if (LoadRuleSet(files, RuleFilePath(base, n), set)) continue;
        warn(LoadWarning(n));
        set = FallbackRuleSet();
    }
}

void LoadRuleSets(const fs::path& base, TRuleSet& set1, TRuleSet& set2, const TMessageFn& warn) {
    TPosixFileSystem files;
    LoadRuleSets(files, base, set1, set2, warn);
}

bool SaveRuleSets(TFileSystem& files, const fs::path& base, const TRuleSet& set1,
                  const TRuleSet& set2, const TMessageFn& warn, const TMessageFn& error) {
    const TRuleSet* const sets[2] = {&set1, &set2};
    for (int n = 1; n <= 2; ++n) {
        const TSaveResult result = SaveRuleSet(files, RuleFilePath(base, n), *sets[n - 1]);
        if (result.Outcome == TSaveResult::TOutcome::Failed) {
            error(IoErrorMessage(result.Error));
            return false;
        }
        if (result.Outcome == TSaveResult::TOutcome::Created) warn(SaveWarning(n));
    }
    return true;
}

bool SaveRuleSets(const fs::path& base, const TRuleSet& set1, const TRuleSet& set2,
                  const TMessageFn& warn, const TMessageFn& error) {
    TPosixFileSystem files;
    return SaveRuleSets(files, base, set1, set2, warn, error);
}
