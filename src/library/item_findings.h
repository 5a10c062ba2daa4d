#pragma once
// What examining one file of the ROM tree found. The findings of every file are added to the
// library in the scan's order, whichever thread examined the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "model/rom_info.h"

namespace qvr {

// The code of the zips-with-errors list for what the scan refuses to process itself (a member
// or set beyond the limits, a set that could not be joined), which the report words as
// "internal error whilst processing file".
inline constexpr int kProcessingFailed = -104;

struct ItemFindings {
    std::unique_ptr<RomInfo> record;  // the game, analysed; absent when the file gave none
    uint64_t storedBytes = 0;         // for the totals of the record's country
    uint64_t uncompressedBytes = 0;
    int romCount = 0;          // a zip with several ROMs: the ROMs counted
    bool withoutRoms = false;  // a zip that ended without a game
    std::optional<int> error;  // the code the file is listed with among the errors
    bool examined = true;      // counts as one file examined for the progress
    // The file could not be examined away from the scan's order (it needs the work folder, or
    // the exact size of the working buffer): it is examined again in order, and nothing else
    // here counts.
    bool needsScanOrder = false;
    size_t bufferDemand = 0;  // how far the examination grew the working buffer

    static ItemFindings leftToScanOrder() {
        ItemFindings findings;
        findings.needsScanOrder = true;
        return findings;
    }
    static ItemFindings notExamined() {
        ItemFindings findings;
        findings.examined = false;
        return findings;
    }
    static ItemFindings refused() {
        ItemFindings findings;
        findings.error = kProcessingFailed;
        return findings;
    }
};

}  // namespace qvr
