// Work cut into pieces that are answered on several threads at once and used
// in the order they were cut: the batch's lines, a sweep's values, a solve's
// percents. One thread fills pieces (it may wait for input), `jobs` threads
// answer them, and the calling thread uses each answered piece in turn. At
// most a fixed number of pieces are in flight, so memory stays bounded
// whatever the work's size.
#ifndef QUORVANE_ORDERED_WORK_H
#define QUORVANE_ORDERED_WORK_H

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

// Whether this build can start threads: a WebAssembly build without threads
// runs everything on one.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

template <typename Piece>
struct OrderedWork {
    // Fills the next piece, on the filling thread; false when there is none.
    std::function<bool(Piece&)> fill;
    // Answers a piece, on any thread; it may stop early once `stop` is set.
    std::function<void(Piece&, const std::atomic<bool>& stop)> answer;
    // Uses an answered piece, in order, on the calling thread; false ends the
    // run with no more pieces used.
    std::function<bool(Piece&)> use;
    // Called on the calling thread whenever no answered piece is ready for
    // it after some were used: where output is flushed.
    std::function<void()> idle;
};

namespace ordered_work_detail {

template <typename Piece>
struct Shared {
    enum class Stage { Free, Filled, Answered };
    // A cache line or more each, so that threads filling, answering and
    // using neighbouring pieces do not write to one line.
    struct alignas(64) Slot {
        Piece piece;
        Stage stage = Stage::Free;
    };

    explicit Shared(OrderedWork<Piece> work, std::size_t slots)
        : work(std::move(work)), slots(slots) {}

    OrderedWork<Piece> work;
    std::vector<Slot> slots;
    std::mutex mutex;
    // One for each kind of waiter, each told only of what it waits for.
    std::condition_variable slotFreed;   // the filling thread
    std::condition_variable pieceFilled; // the answering threads
    std::condition_variable pieceDone;   // the using thread
    std::deque<long> toAnswer;           // piece numbers
    long filled = 0;                     // pieces filled so far
    bool fillingDone = false;
    std::atomic<bool> stop{false};

    void Stop() {
        std::lock_guard lock(mutex);
        stop = true;
        slotFreed.notify_all();
        pieceFilled.notify_all();
        pieceDone.notify_all();
    }

    bool FillingDone() {
        std::lock_guard lock(mutex);
        return fillingDone;
    }

    Slot& SlotOf(long number) { return slots[static_cast<std::size_t>(number) % slots.size()]; }

    void Fill() {
        for (;;) {
            std::unique_lock lock(mutex);
            slotFreed.wait(lock, [&] { return stop || SlotOf(filled).stage == Stage::Free; });
            if (stop) {
                break;
            }
            Slot& slot = SlotOf(filled);
            lock.unlock();
            const bool more = work.fill(slot.piece);
            lock.lock();
            if (!more) {
                break;
            }
            slot.stage = Stage::Filled;
            toAnswer.push_back(filled++);
            pieceFilled.notify_one();
        }
        std::lock_guard lock(mutex);
        fillingDone = true;
        pieceFilled.notify_all();
        pieceDone.notify_all();
    }

    void Answer() {
        for (;;) {
            std::unique_lock lock(mutex);
            pieceFilled.wait(lock, [&] { return stop || fillingDone || !toAnswer.empty(); });
            if (stop || toAnswer.empty()) {
                return;
            }
            const long number = toAnswer.front();
            toAnswer.pop_front();
            Slot& slot = SlotOf(number);
            lock.unlock();
            work.answer(slot.piece, stop);
            lock.lock();
            slot.stage = Stage::Answered;
            pieceDone.notify_one();
        }
    }

    // The calling thread's part: each piece used in order.
    void Use() {
        bool usedSinceIdle = false;
        for (long next = 0;; ++next) {
            std::unique_lock lock(mutex);
            const auto ready = [&] {
                return SlotOf(next).stage == Stage::Answered || (fillingDone && next == filled);
            };
            if (!ready() && usedSinceIdle) {
                lock.unlock();
                work.idle();
                usedSinceIdle = false;
                lock.lock();
            }
            pieceDone.wait(lock, ready);
            if (next == filled) {
                return;
            }
            Slot& slot = SlotOf(next);
            lock.unlock();
            const bool goOn = work.use(slot.piece);
            usedSinceIdle = true;
            lock.lock();
            slot.stage = Stage::Free;
            slotFreed.notify_one();
            if (!goOn) {
                return;
            }
        }
    }
};

} // namespace ordered_work_detail

// Runs the work with `jobs` answering threads; 1 (or a build without
// threads) runs it all on the calling thread, a piece at a time, idle after
// each. Returns whether threads could be started as asked.
template <typename Piece>
bool RunOrderedWork(OrderedWork<Piece> work, unsigned jobs) {
    using Shared = ordered_work_detail::Shared<Piece>;
    if (jobs > 1 && kThreadsAvailable) {
        // Shared with the filling thread, which is let go if it still waits
        // for input when the run ends early. Two pieces a thread, and one
        // each being filled and used, keep every thread busy.
        auto shared = std::make_shared<Shared>(std::move(work), 2 * std::size_t{jobs} + 2);
        std::vector<std::thread> answering;
        std::thread filling;
        // The answering threads start first: until the filling thread does,
        // nothing is taken from the work, so it can still all run here.
        try {
            for (unsigned i = 0; i < jobs; ++i) {
                answering.emplace_back([shared] { shared->Answer(); });
            }
            filling = std::thread([shared] { shared->Fill(); });
        } catch (const std::system_error&) {
            if (answering.empty() || !filling.joinable()) {
                shared->Stop();
                for (std::thread& thread : answering) {
                    thread.join();
                }
                RunOrderedWork(std::move(shared->work), 1);
                return false;
            }
        }
        shared->Use();
        shared->Stop();
        for (std::thread& thread : answering) {
            thread.join();
        }
        if (shared->FillingDone()) {
            filling.join();
        } else {
            filling.detach();
        }
        return answering.size() == jobs;
    }
    const std::atomic<bool> stop{false};
    Piece piece;
    while (work.fill(piece)) {
        work.answer(piece, stop);
        const bool goOn = work.use(piece);
        work.idle();
        if (!goOn) {
            break;
        }
    }
    return jobs <= 1;
}

#endif
