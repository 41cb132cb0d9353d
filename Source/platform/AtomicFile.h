#pragma once

#include <string>
#include <string_view>

// Writes a whole file or nothing: the bytes go to a temporary file in the same
// folder, which is flushed, synced and closed with its errors checked, then
// renamed over the target. On failure the old file is left whole, a console
// line says what failed, and false is answered.
bool WriteFileAtomically(const std::string& path, std::string_view contents);
