// The user's data folder and the safe way to write files into it. Every persistent file of the
// program (the store, the running lists, photos) goes through writeFileAtomic, so a crash or a
// full disk at any moment leaves either the old or the new file, never a torn one.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zk {

// The folder given with --data-dir; empty goes back to the per-user default.
void setDataDir(const std::string& dir);
// The folder in use: the one set, else $LAVIRA_DATA_DIR (test runs), else
// $XDG_DATA_HOME/lavira, else $HOME/.local/share/lavira (else ./lavira-data when neither is
// known). Not created here: writes create it.
std::string dataDir();
std::string defaultDataDir();
// A file of the data folder.
std::string dataPath(const std::string& name);

// Points at which a write can fail, in the order they happen.
enum class WriteStage { Open, Write, Sync, Rename };
const char* writeStageName(WriteStage s);

// Test hook: called at each stage; answering true makes the write fail there (a Write failure
// leaves half the data in the temporary file, as a torn write would). Empty: no faults. A write
// on the save worker calls, on the worker's thread, the hook that was set when it was asked for.
using WriteFaultHook = std::function<bool(WriteStage stage, const std::string& path)>;
void setWriteFaultHook(WriteFaultHook hook);

// Writes `data` to `path` through a temporary file in the same folder (write, fsync, rename,
// then fsync of the folder), creating the folder when needed. On failure the previous file is
// untouched, the temporary file is removed, and *error (when given) says what went wrong.
// Waits first for a write of the same file still on the save worker.
bool writeFileAtomic(const std::string& path, std::string_view data, std::string* error = nullptr);

// The save worker: the same write on a thread of its own, so the main thread only serialises.
// A write of `path` still waiting when another is asked for is replaced by it (only the newest
// bytes are written, and only its `done` runs). `done` runs on the main thread with the outcome,
// from the engine's step after the write ended, or from finishWrites. The worker touches only
// `data`, `path` and the file system; at exit it finishes what is queued.
using WriteDone = std::function<void(bool ok, const std::string& error)>;
void writeFileLater(const std::string& path, std::string data, WriteDone done = {});
// Runs the `done` of every write that has ended (main thread; the engine's step calls it).
void deliverWrites();
// Waits until every write asked for has ended, then delivers them: at the close, before the
// files are read.
void finishWrites();
// Only waits (no `done` runs): for readers of the folder.
void waitForWrites();
// Writes queued or being written.
size_t writesPending();
// Waits, then forgets the `done` of every write (a reset between runs: they belong to the old one).
void dropWriteOutcomes();

// Files whose latest write (writeFileAtomic, or a delivered writeFileLater) failed, with why; a
// later good write of the same file takes it off. So at the end of a run it names what is on disk older than the program meant.
const std::map<std::string, std::string>& unsavedFiles();
void clearUnsavedFiles();

// Appends one line (a line break is added) in a single write, creating the folder when needed.
bool appendLine(const std::string& path, std::string_view line, std::string* error = nullptr);

// The whole file. nullopt when it is missing (*error stays empty; also when a folder on its path
// is a plain file) or unreadable (*error says why).
std::optional<std::string> readWholeFile(const std::string& path, std::string* error = nullptr);

// The temporary file of writeFileAtomic is "<path>.tmp".
inline constexpr const char* kTemporarySuffix = ".tmp";
// Removes the temporary file a killed writeFileAtomic of `path` left behind (readers call it
// before they read `path`; it names only that one file). True when there was one.
bool removeLeftoverTemporary(const std::string& path);

// Damaged copies kept of one file; older ones are removed as new ones are set aside.
inline constexpr size_t kMaxDamagedCopies = 3;

// Moves a damaged file out of the way under "<name>.bad-<YYYYmmdd-HHMMSS>" (a counter is added
// rather than overwrite an earlier one) and reports it through the engine's error hook with
// `reason`; of its copies the newest kMaxDamagedCopies stay. Returns the new path, or nullopt when it could not be moved (also reported).
std::optional<std::string> setAside(const std::string& path, const std::string& reason);

}  // namespace zk
