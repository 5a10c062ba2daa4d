// Zip archives: the first ROM member is the game, further ROM members make a zip with several
// ROMs, a numbered member starts a split set whose parts are joined, and every failure of the
// unzip layer is recorded for the report.
#include <minizip/unzip.h>

#include <optional>

#include "archive/zip_archive.h"
#include "library/item_examiner.h"
#include "library/scan_file.h"
#include "library/scan_names.h"
#include "library/split_image.h"
#include "library/work_folder.h"
#include "platform/ascii_case.h"

namespace qvr {

namespace {

// The code recorded for an archive that cannot be opened at all.
constexpr int kArchiveOpenFailed = 200;
// The last code of an archive whose member list ended without a ROM member.
constexpr int kNoRomMember = 1;
// What the scan cannot process itself (a member larger than an image can be, an archive that
// inflates to more than kMaxArchiveBytes in all, a split set beyond the limits or a part the
// work folder did not take under its name) is recorded as the unzip layer's internal error.
static_assert(kProcessingFailed == UNZ_INTERNALERROR);
constexpr uint64_t kMaxArchiveBytes = 4 * uint64_t(kMaxImageSize);

// What one examination of an archive found.
struct ZipExamination {
    bool romFound = false;
    int extraRoms = 0;  // 0, or 2 and more: the ROM members counted
    std::optional<int> error;
    int lastCode = 0;
    std::unique_ptr<RomInfo> record;
    bool needsWorkFolder = false;  // a split set begins, and the examiner has no work folder
};

class ZipExaminer {
public:
    ZipExaminer(ItemExaminer& examiner, const ScanItem& item)
        : examiner_(examiner), item_(item), zip_(item.path()) {}

    ZipExamination run() {
        if (!zip_.isOpen()) return endWithError(kArchiveOpenFailed, UNZ_CRCERROR);
        ZipResult step = zip_.goToFirst();
        if (!step.ok()) return endWithError(step.code, step.code);
        for (;;) {
            auto member = zip_.currentInfo();
            if (!member) return endWithError(UNZ_BADZIPFILE, UNZ_BADZIPFILE);
            if (auto code = examineMember(*member)) return endWithError(*code, *code);
            if (exam_.needsWorkFolder) return std::move(exam_);
            step = zip_.goToNext();
            if (step.status == ZipStatus::endOfList) break;
            if (!step.ok()) return endWithError(step.code, step.code);
        }
        exam_.lastCode = UNZ_END_OF_LIST_OF_FILE;
        if (!firstPart_.empty() && exam_.record) joinSplitSet();
        return std::move(exam_);
    }

private:
    ZipExamination endWithError(int error, int lastCode) {
        exam_.error = error;
        exam_.lastCode = lastCode;
        return std::move(exam_);
    }

    // A code ends the walk.
    std::optional<int> examineMember(const ZipEntryInfo& member) {
        if (!isZipRomMember(member.name)) return std::nullopt;
        if (!firstPart_.empty()) {
            examineSplitPart(member);
            return std::nullopt;
        }
        if (!exam_.romFound) {
            exam_.romFound = true;
            return takeMember(member);
        }
        if (isExtraZipRom(member.name)) {
            countExtraRom();
            return std::nullopt;
        }
        if (exam_.extraRoms > 0) return std::nullopt;  // several ROMs: nothing more is read
        return takeMember(member);  // a later numbered member takes the first one's place
    }

    void countExtraRom() { exam_.extraRoms = exam_.extraRoms == 0 ? 2 : exam_.extraRoms + 1; }

    // Reads the current member into the working buffer; a code when that fails. A member read
    // whole has passed the unzip layer's CRC-32 check; one whose data ends before its declared
    // size is refused by the reader, since its CRC-32 could not be checked.
    std::optional<int> readMember(const ZipEntryInfo& member) {
        if (member.uncompressedSize > kMaxImageSize ||
            bytesRead_ + member.uncompressedSize > kMaxArchiveBytes)
            return kProcessingFailed;
        const size_t size = size_t(member.uncompressedSize);
        RomBuffer& buffer = examiner_.buffer();
        const ZipResult read = zip_.readCurrentInto(buffer.beginWrite(size), size, kMaxImageSize);
        buffer.finishImage(read.ok() ? size : 0);
        if (read.status == ZipStatus::entryTooLarge) return kProcessingFailed;
        if (!read.ok()) return read.code;
        bytesRead_ += member.uncompressedSize;
        return std::nullopt;
    }

    std::optional<int> takeMember(const ZipEntryInfo& member) {
        const bool startsSplitSet =
            hasNumericExtension(member.name) && !hasGameDoctorExtension(member.name);
        if (startsSplitSet && !examiner_.inScanOrder()) {
            exam_.needsWorkFolder = true;
            return std::nullopt;
        }
        if (auto code = readMember(member)) return code;
        exam_.record = examiner_.newRecord(item_);
        exam_.record->memberName = member.name;
        exam_.record->isCompressed = 1;
        exam_.record->storedSize = storedSizeField(item_.size);
        if (startsSplitSet) {
            firstPart_ = member.name;
            writePart(member.name, member.uncompressedSize);
            return std::nullopt;
        }
        exam_.record->imageSize = uint32_t(member.uncompressedSize);
        return std::nullopt;
    }

    // Every ROM member after the first part of a split set is read; those that can be a part
    // of the set go to the work folder under their upper-cased names.
    void examineSplitPart(const ZipEntryInfo& member) {
        if (isExtraZipRomInSplitSet(member.name, firstPart_)) countExtraRom();
        if (!exam_.record) return;  // the set is lost: nothing more is read
        if (auto code = readMember(member)) {
            dropSplitSet(*code);
            return;
        }
        const std::string name = platform::upperCase(platform::baseName(member.name));
        int part = splitPartNumber(name, platform::baseName(firstPart_));
        if (part < 1 || part > kMaxSplitParts + 1) return;  // never joined
        writePart(name, member.uncompressedSize);
    }

    // The part just read, from the working buffer into the work folder.
    void writePart(const std::string& name, uint64_t size) {
        if (!examiner_.work().write(name, examiner_.buffer().data(), size_t(size)))
            dropSplitSet(kProcessingFailed);
    }

    void dropSplitSet(int code) {
        exam_.error = code;
        exam_.record.reset();
    }

    void joinSplitSet() {
        JoinedImage joined = joinSplitImage(examiner_.work().path(), platform::baseName(firstPart_),
                                            examiner_.buffer(), true);
        switch (joined.status) {
            case JoinStatus::joined:
                exam_.record->memberName = splitPartName(firstPart_, 1);
                exam_.record->imageSize = uint32_t(joined.imageSize);
                return;
            case JoinStatus::firstPartMissing:
                exam_.record.reset();  // a set without part 1 is no game, and no error
                return;
            case JoinStatus::tooLarge:
            case JoinStatus::unreadable:
                dropSplitSet(kProcessingFailed);
                return;
        }
    }

    ItemExaminer& examiner_;
    const ScanItem& item_;
    UnzipArchive zip_;
    ZipExamination exam_;
    std::string firstPart_;  // the member that started a split set
    uint64_t bytesRead_ = 0;
};

// The last code as the end of the examination judges it: a member list without a ROM member
// ends in 1 when it ended normally, else in the CRC error; "earlier zip format" counts as the
// CRC error too.
int finalCode(const ZipExamination& exam) {
    if (!exam.romFound)
        return exam.lastCode == UNZ_END_OF_LIST_OF_FILE ? kNoRomMember : UNZ_CRCERROR;
    return exam.lastCode == UNZ_BADZIPFILE ? UNZ_CRCERROR : exam.lastCode;
}

}  // namespace

// An archive whose member list ended normally with a record is accepted: its bytes passed the
// unzip layer's CRC-32 check as they were read (or it is a joined split set), so it is never
// examined again. Any other archive failed: it is listed without ROMs unless its code is the
// CRC error, and with its error when one was recorded.
ItemFindings examineZipArchive(ItemExaminer& examiner, const ScanItem& item) {
    if (isSpecialFile(item.path())) return ItemFindings::notExamined();
    ZipExamination exam = ZipExaminer(examiner, item).run();
    if (exam.needsWorkFolder) return ItemFindings::leftToScanOrder();
    if (examiner.inScanOrder()) examiner.work().clear();
    ItemFindings findings;
    const int last = finalCode(exam);
    if (last == UNZ_END_OF_LIST_OF_FILE && exam.record) {
        examiner.analyse(*exam.record);
        findings.storedBytes = item.size;
        findings.uncompressedBytes = exam.record->imageSize;
        findings.romCount = exam.extraRoms;
        findings.record = std::move(exam.record);
        return findings;
    }
    findings.withoutRoms = last != UNZ_CRCERROR;
    findings.error = exam.error;
    return findings;
}

}  // namespace qvr
