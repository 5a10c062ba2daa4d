#include "library/scan_pipeline.h"

#include "model/user_interaction.h"

namespace qvr {

namespace {

// Findings waiting to be added are small (a record and its names), but a bound keeps a slow
// file at the head from letting the walk run through a whole collection meanwhile.
constexpr size_t kStepsAheadPerThread = 32;

}  // namespace

ScanPipeline::ScanPipeline(ScanContext& context, const WorkFolder& work, int threads)
    : context_(context), inOrder_(&work), maxAhead_(0) {
    if (threads > 1) {
        workers_.emplace(threads, [] {
            return [examiner = ItemExaminer()](const ScanItem& item) mutable {
                return examiner.examine(item);
            };
        });
        maxAhead_ = kStepsAheadPerThread * size_t(threads);
    }
}

void ScanPipeline::enterFolder(int fileCount) { push({std::nullopt, fileCount}); }

void ScanPipeline::examine(const ScanItem& item) { push({item, 0}); }

void ScanPipeline::finish() {
    while (!steps_.empty()) addOldest();
}

void ScanPipeline::push(Step step) {
    if (step.item && workers_) workers_->submit(*step.item);
    steps_.push_back(std::move(step));
    while (steps_.size() > maxAhead_) addOldest();
}

void ScanPipeline::addOldest() {
    Step step = std::move(steps_.front());
    steps_.pop_front();
    if (!step.item) {
        context_.enterFolder(step.fileCount);
        return;
    }
    ItemFindings findings = workers_ ? workers_->next([this] { context_.progress().keepAlive(); })
                                     : ItemFindings::leftToScanOrder();
    if (findings.needsScanOrder) {
        inOrder_.matchBufferSize(context_.bufferSize());
        findings = inOrder_.examine(*step.item);
    }
    context_.add(*step.item, std::move(findings));
}

}  // namespace qvr
