// Work done ahead on worker threads while the main thread goes on: the pieces
// are taken in the order given, and the main thread waits for a piece only
// when it needs its result, doing it itself when no worker has started it.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class AheadQueue {
  public:
    AheadQueue(std::vector<std::function<void()>> pieces, int workers);
    // Pieces not started yet are dropped; the ones running are waited for.
    ~AheadQueue();
    AheadQueue(const AheadQueue &) = delete;
    AheadQueue &operator=(const AheadQueue &) = delete;

    // Returns once the piece has run.
    void waitFor(size_t piece);

    // Worker threads for this machine: the cores but one, at least one.
    static int workersForThisMachine();

  private:
    enum State : char { Waiting, Running, Done };
    void work();
    bool claim(size_t &piece); // with the lock held

    std::vector<std::function<void()>> pieces_;
    std::vector<State> state_;
    size_t next_ = 0; // no piece before it is still waiting
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable finished_;
    std::vector<std::thread> workers_;
};
