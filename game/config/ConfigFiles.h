#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/Routine.h"

// Files of the configuration caches and shipped copies.

// The whole content of a file, or nothing when it cannot be opened.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Writes `text` to `path` through a file beside it and a rename, so a crash mid-write never
// leaves half a file; creates the folder. Returns what went wrong, or "" on success.
std::string WriteFileAtomically(const std::string& path, const std::string& text);

// What reading a shipped copy gave: its text, or why there is none.
struct ShippedText {
    std::string text;
    std::string error;     // empty on success
    bool missing = false;  // the shipped file does not exist
};

// Reads a shipped copy at `path`: a file of the shipped data folder or, where that folder is
// an address, over HTTP with a body cap of `maxBytes`. Finishes at once for a file. `out`
// must outlive the routine (a local of the awaiting routine is fine).
rf::Routine ReadShippedText(std::string path, size_t maxBytes, ShippedText& out);
