/*
 * Every folder start and file becomes a Step, queued in the order it was handed over. push sends
 * files the cache cannot answer to the workers at once, and addOldest takes steps back oldest
 * first, so the context receives them in walk order. The queue is capped at maxAhead_; with one
 * thread that cap is 0, so each step is added as soon as it is pushed.
 */
#include "library/scan_pipeline.h"

#include "model/user_interaction.h"

namespace qvr {

namespace {

// Findings waiting to be added are small (a record and its names), but a bound keeps a slow
// file at the head from letting the walk run through a whole collection meanwhile.
constexpr size_t kStepsAheadPerThread = 32;

}  // namespace

ScanPipeline::ScanPipeline(ScanContext& context, const WorkFolder& work, int threads,
                           ScanCache* cache)
    : context_(context), cache_(cache), inOrder_(&work), maxAhead_(0) {
    if (threads > 1) {
        // The factory returns a function that owns a fresh ItemExaminer each time it is called.
        workers_.emplace(threads, [] {
            return [examiner = ItemExaminer()](const ScanItem& item) mutable {
                return examiner.examine(item);
            };
        });
        // With 8 threads, for example, the walk may run 256 steps ahead of the library.
        maxAhead_ = kStepsAheadPerThread * size_t(threads);
    }
}

void ScanPipeline::enterFolder(int fileCount) {
    Step step;
    step.fileCount = fileCount;
    push(std::move(step));
}

void ScanPipeline::examine(const ScanItem& item, const FolderStamps& stamps) {
    Step step;
    step.item = item;
    if (cache_) {
        step.inputs = stamps.inputsOf(item);
        // The inputs are kept even on a miss, so addOldest can remember the new findings for them.
        step.hit = cache_->reuse(item, *step.inputs);
    }
    push(std::move(step));
}

void ScanPipeline::finish() {
    while (!steps_.empty()) addOldest();
}

void ScanPipeline::push(Step step) {
    // Folder starts, cache hits and one-thread runs are not submitted; addOldest handles them.
    if (step.item && !step.hit && workers_) {
        workers_->submit(*step.item);
        step.submitted = true;
    }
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
    // A hit is used only when it was recorded with no buffer size or with the current one.
    // Otherwise the file is examined below; it was never submitted, so it goes to in-order
    // examination.
    if (step.hit && (step.hit->bufferSize == 0 || step.hit->bufferSize == context_.bufferSize())) {
        cache_->countReused();
        context_.add(*step.item, std::move(step.hit->findings));
        return;
    }
    // While waiting for a worker, the progress is kept alive.
    ItemFindings findings = step.submitted
                                ? workers_->next([this] { context_.progress().keepAlive(); })
                                : ItemFindings::leftToScanOrder();
    // A worker may leave a file to scan order too; it is then examined here with the buffer
    // matched to the context's size.
    if (findings.needsScanOrder) {
        inOrder_.matchBufferSize(context_.bufferSize());
        findings = inOrder_.examine(*step.item);
    }
    // Fresh findings are remembered along with the buffer size they were made with.
    if (step.inputs) cache_->remember(*step.item, *step.inputs, findings, context_.bufferSize());
    context_.add(*step.item, std::move(findings));
}

}  // namespace qvr
