#pragma once

// Folders of the programs and the one place where names written in files (cp1252, backslashes,
// any case) become Linux paths and back.

#include "platform/base/byte_buffer.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The folder of the running executable (from /proc/self/exe); the shipped data/ lies beside it.
std::filesystem::path ProgramFolder();

// The data and settings folder: $BRAMBEL_SETTINGS_DIR when set (tests), else
// $XDG_CONFIG_HOME/Brambel, else ~/.config/Brambel. Created when missing; when it cannot be
// created the result is empty and `error` (when given) tells why.
std::filesystem::path SettingsFolder(std::string* error = nullptr);

// The per-user folder for lock files: $XDG_RUNTIME_DIR when set and usable, else /tmp.
std::filesystem::path RuntimeFolder();

// A name from a file or a message (cp1252, '\\' or '/' separators) as a relative or absolute
// Linux path (UTF-8). A drive prefix ("C:") is kept as a plain component: such paths only
// resolve when they happen to exist.
std::filesystem::path FromFileName(std::string_view cp1252Name);
// A path as it is written into a file: cp1252 with '\\' separators.
std::string ToFileName(const std::filesystem::path& path);

// Pieces of a name as written in files (cp1252, '\\' or '/' separators):
// "C:\\plans\\a.b.tra" -> file name "a.b.tra", folder "C:\\plans\\" (with its separator),
// extension ".tra" (from the last dot of the file name; "" when there is none).
std::string_view FileNameOf(std::string_view cp1252Name);
std::string_view FolderOf(std::string_view cp1252Name);
std::string_view ExtensionOf(std::string_view cp1252Name);
// Two names for the same file as the case-blind file system saw them: case and the kind of
// separator do not count.
bool SameFileName(std::string_view a, std::string_view b);

// A path as it appears in a message to the user: cp1252 bytes, like every text of the messages.
std::string PathForMessage(const std::filesystem::path& path);

// Finds `cp1252Name` below `base`, matching each component case-insensitively when the exact
// name does not exist ("MODELS\\X.FWK" finds base/models/x.fwk). "." and ".." are kept. An
// absolute name is looked up from the root. Nothing when a component cannot be found.
std::optional<std::filesystem::path> ResolveNoCase(const std::filesystem::path& base,
                                                   std::string_view cp1252Name);
// ResolveNoCase, or base / FromFileName(name) when nothing is found (for files to be created).
std::filesystem::path JoinFileName(const std::filesystem::path& base, std::string_view cp1252Name);

bool FileExists(const std::filesystem::path& path);   // a regular file
bool FolderExists(const std::filesystem::path& path); // a directory
std::optional<std::uintmax_t> FileSize(const std::filesystem::path& path);

// Wildcard match of a file name: '*' any run, '?' one character, case-insensitive (cp1252
// rules, on the cp1252 form of the name). "*.*" matches every name, also names without a dot.
bool MatchWildcard(std::string_view pattern, std::string_view name);
// The regular files in `folder` whose names match the UTF-8 `pattern`, sorted by name.
std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder, std::string_view pattern);

// Reads a whole file, refusing files larger than `maxBytes`; nothing and an error text on failure.
std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string* error = nullptr,
                                    std::uintmax_t maxBytes = std::uintmax_t{1} << 30);
// The same into bytes, read straight into memory that nothing clears first.
std::optional<ByteBuffer> ReadFileBytes(const std::filesystem::path& file, std::string* error = nullptr,
                                        std::uintmax_t maxBytes = std::uintmax_t{1} << 30);

} // namespace platform
