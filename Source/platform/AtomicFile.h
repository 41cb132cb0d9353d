#pragma once

#include <string>
#include <string_view>

// Writes a whole file or nothing: the bytes go to a temporary file in the same
// folder, which is flushed, synced and closed with its errors checked, then
// renamed over the target. On failure the old file is left whole, a console
// line says what failed, and false is answered. Stale temporaries of the same
// target, left by an earlier write that was cut short, are removed first.
bool WriteFileAtomically(const std::string& path, std::string_view contents);

// A temporary file of the writer is the target's name followed by ".tmp" and
// six letters or digits. One older than this was left by a write that was
// cut short (a kill, a crash, a power cut): no write takes that long.
constexpr int kStaleTemporarySeconds = 30;

// True for a name the writer gives its temporary files.
bool IsAtomicTemporaryName(std::string_view name);

// Removes the writer's stale temporaries in the folder and the folders below
// it (links are not followed); regular files of other names are never
// touched. Answers how many were removed. Run at the start of the program.
int RemoveStaleTemporaries(const std::string& folder);
