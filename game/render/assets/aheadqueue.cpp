/*
 * Runs a list of pieces on worker threads in the given order, each at most once. Workers and
 * waitFor both claim a waiting piece under one mutex, and a condition variable wakes anyone
 * waiting as each piece becomes Done.
 */
#include "render/assets/aheadqueue.h"

#include <algorithm>

AheadQueue::AheadQueue(std::vector<std::function<void()>> pieces, int workers)
    : pieces_(std::move(pieces)), state_(pieces_.size(), Waiting) {
    // There are never more workers than pieces; with no pieces no thread starts, and waitFor runs
    // each piece itself.
    const int count = std::min<int>(workers, int(pieces_.size()));
    for (int i = 0; i < count; ++i)
        workers_.emplace_back([this] { work(); });
}

AheadQueue::~AheadQueue() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so each worker sees it at its next claim; a piece already running is
        // finished before the join returns.
        stopping_ = true;
    }
    for (std::thread &t : workers_)
        t.join();
}

int AheadQueue::workersForThisMachine() {
    const int cores = int(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 4);
}

bool AheadQueue::claim(size_t &piece) {
    // next_ skips past pieces that waitFor already took, so the scan never goes back over them.
    while (next_ < pieces_.size() && state_[next_] != Waiting)
        ++next_;
    if (stopping_ || next_ == pieces_.size())
        return false;
    piece = next_++;
    state_[piece] = Running;
    return true;
}

void AheadQueue::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    size_t piece;
    while (claim(piece)) {
        lock.unlock();
        pieces_[piece]();
        lock.lock();
        state_[piece] = Done;
        finished_.notify_all();
    }
}

void AheadQueue::waitFor(size_t piece) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (state_[piece] == Waiting) {
        state_[piece] = Running;
        lock.unlock();
        pieces_[piece]();
        lock.lock();
        state_[piece] = Done;
        finished_.notify_all();
        return;
    }
    finished_.wait(lock, [&] { return state_[piece] == Done; });
}
