#pragma once
// How large a file would be once deflated, told without deflating all of it: for a dry run that
// shows what packing would save before anything is written.
#include <cstdint>
#include <string>

namespace qvr {

// An estimate of the deflated size of the file at `path`: small files are deflated whole, larger
// ones from a few samples spread over the file, scaled to its size. A file that cannot be read
// counts at its own size (`size`).
uint64_t estimateDeflatedSize(const std::string& path, uint64_t size);

// The bytes a zip archive adds around its entries: a local and a central header for each entry
// (each with the entry's name) and the end record.
uint64_t zipOverhead(uint64_t entries, uint64_t nameBytes);

}  // namespace qvr
