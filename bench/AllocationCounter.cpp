// Counts every heap allocation of the benchmark binary. The C allocator itself is
// interposed (malloc, calloc, realloc and the aligned forms), so the calls that libraries
// make directly (Detour, Bullet, SQLite, SDL, the C++ runtime's demangler) are counted as
// well as operator new, which allocates through malloc here.
#include "AllocationCounter.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#if !MAGPIE_COUNT_NEW_ONLY
extern "C" {
// The C library's own entry points. The replacements below forward to these, since calling malloc
// from inside malloc would recurse forever.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}
#endif

namespace {
// Constant-initialised: allocations made before main() are counted too.
constinit std::atomic<std::uint64_t> g_allocations{0};

// --- Allocation sites (MAGPIE_ALLOC_TRACE) --------------------------------------------------
// Stacks are kept in a fixed table, so recording one never allocates; the flag below stops
// the unwinder's own first-use allocations from being recorded inside a recording.
constexpr int kTraceDepth = 24;
constexpr std::size_t kTraceSlots = 1024;

// One distinct call stack and how often it allocated. A count of zero marks a free slot, so the
// other two fields mean something only when count is above zero.
struct TracedStack {
    std::uint64_t count = 0;
    int depth = 0;
    std::array<void*, kTraceDepth> frames{};
};

constinit std::atomic<bool> g_tracing{false};
constinit std::atomic_flag g_traceLock = ATOMIC_FLAG_INIT;
// Per thread, so one thread's recording does not hide allocations that other threads make
// meanwhile.
constinit thread_local bool t_recording = false;
std::array<TracedStack, kTraceSlots> g_traced;
std::uint64_t g_untraced = 0;  // stacks that found the table full

// Finds the slot of the current call stack by hash with linear probing, and bumps its count.
// Unwinding and hashing happen before the lock is taken, which keeps the locked part short.
void RecordStack() {
    t_recording = true;
    void* frames[kTraceDepth];
    const int depth = backtrace(frames, kTraceDepth);
    std::uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < depth; ++i) {
        hash = (hash ^ reinterpret_cast<std::uintptr_t>(frames[i])) * 1099511628211ull;
    }
    // A spin on an atomic flag, because this runs inside malloc and must not allocate.
    while (g_traceLock.test_and_set(std::memory_order_acquire)) {
    }
    bool stored = false;
    for (std::size_t probe = 0; probe < kTraceSlots && !stored; ++probe) {
        // Wraps at the end of the table: a stack hashing to slot 1023 tries 0 next. Slots are not
        // freed during a trace, so the first empty one proves that the stack is not stored yet.
        TracedStack& slot = g_traced[(hash + probe) % kTraceSlots];
        if (slot.count == 0) {
            // Equal hashes do not prove equal stacks, so an occupied slot is matched on depth and
            // frames, and a mismatch moves on to the next probe.
            slot.depth = depth;
            std::copy(frames, frames + depth, slot.frames.begin());
        } else if (slot.depth != depth || !std::equal(frames, frames + depth, slot.frames.begin())) {
            continue;
        }
        ++slot.count;
        stored = true;
    }
    if (!stored) ++g_untraced;
    g_traceLock.clear(std::memory_order_release);
    t_recording = false;
}

// The total includes allocations the unwinder makes while recording; the t_recording test just
// keeps them from starting a nested recording.
void CountOne() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_tracing.load(std::memory_order_relaxed) && !t_recording) RecordStack();
}

// Every traced frame of this binary as its "function at file:line" lines (inlined levels
// included), from one addr2line run; library code of the standard headers is left out.
std::map<std::uintptr_t, std::vector<std::string>> DescribeOwnFrames(
    const std::vector<std::uintptr_t>& offsets) {
    std::map<std::uintptr_t, std::vector<std::string>> described;
    char list[] = "/tmp/magpie-alloc-trace-XXXXXX";
    const int fd = mkstemp(list);
    // An empty result is acceptable: PrintTrace then omits this binary's frames but still lists
    // the library ones.
    if (fd < 0) return described;
    std::string text;
    for (std::uintptr_t offset : offsets) {
        char hex[32];
        std::snprintf(hex, sizeof hex, "0x%lx\n", static_cast<unsigned long>(offset));
        text += hex;
    }
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    // The process id is spelled out because /proc/self would mean the process reading it, not this
    // one. The offsets go through a file, as a long list might not fit on a command line.
    std::string command = "addr2line -C -f -i -p -e /proc/" + std::to_string(getpid()) + "/exe < " + list;
    if (FILE* pipe = written ? popen(command.c_str(), "r") : nullptr) {
        char line[1024];
        std::size_t next = 0;
        std::vector<std::string>* current = nullptr;
        while (std::fgets(line, sizeof line, pipe)) {
            std::string entry(line);
            while (!entry.empty() && entry.back() == '\n') entry.pop_back();
            const bool inlined = entry.rfind(" (inlined by) ", 0) == 0;
            // Output follows input order: each offset yields one plain line, then a prefixed line
            // for each enclosing inlined level. A plain line therefore moves on to the next
            // offset, and prefixed ones join the current entry.
            if (!inlined) {
                if (next == offsets.size()) break;
                current = &described[offsets[next++]];
            } else {
                // 14 is the length of the " (inlined by) " prefix matched above.
                entry.erase(0, 14);
            }
            if (current && entry.find("/usr/include/") == std::string::npos &&
                entry.find("AllocationCounter.cpp") == std::string::npos) {
                current->push_back(entry);
            }
        }
        pclose(pipe);
    }
    // Removed only after pclose has waited for addr2line, which reads its input from this file.
    unlink(list);
    return described;
}

// Prints the stacks with the most allocations first. It allocates freely itself, so tracing must
// be off by now, or the table would change while it is read.
void PrintTrace(const char* label) {
    std::vector<const TracedStack*> stacks;
    std::uint64_t total = g_untraced;
    for (const TracedStack& stack : g_traced) {
        if (stack.count == 0) continue;
        stacks.push_back(&stack);
        total += stack.count;
    }
    std::sort(stacks.begin(), stacks.end(),
              [](const TracedStack* a, const TracedStack* b) { return a->count > b->count; });
    std::fprintf(stderr, "== %s: %llu allocations from %zu call stacks\n", label,
                 static_cast<unsigned long long>(total), stacks.size());
    if (stacks.empty()) return;

    // Looking up a function of this binary gives its load address. Subtracting that turns run-time
    // addresses into the file offsets addr2line expects, and comparing it tells own frames from
    // library ones.
    Dl_info self{};
    dladdr(reinterpret_cast<void*>(&bench::AllocationCount), &self);
    const auto base = reinterpret_cast<std::uintptr_t>(self.dli_fbase);
    // A return address points after its call: one byte back is inside the call's line.
    auto offsetOf = [&](void* frame) { return reinterpret_cast<std::uintptr_t>(frame) - 1 - base; };
    std::vector<std::uintptr_t> own;
    for (const TracedStack* stack : stacks) {
        // Frame 0 is RecordStack itself, so it is skipped here and in the printing loop.
        for (int i = 1; i < stack->depth; ++i) {
            Dl_info info{};
            void* frame = stack->frames[static_cast<std::size_t>(i)];
            if (dladdr(frame, &info) != 0 && info.dli_fbase == self.dli_fbase) own.push_back(offsetOf(frame));
        }
    }
    std::sort(own.begin(), own.end());
    // Stacks share many callers; removing duplicates asks for each offset once.
    own.erase(std::unique(own.begin(), own.end()), own.end());
    const auto described = DescribeOwnFrames(own);

    for (const TracedStack* stack : stacks) {
        std::fprintf(stderr, "-- %llu at:\n", static_cast<unsigned long long>(stack->count));
        for (int i = 1; i < stack->depth; ++i) {
            void* frame = stack->frames[static_cast<std::size_t>(i)];
            Dl_info info{};
            if (dladdr(frame, &info) == 0) continue;
            if (info.dli_fbase != self.dli_fbase) {
                std::fprintf(stderr, "   %s in %s\n", info.dli_sname ? info.dli_sname : "?",
                             info.dli_fname ? info.dli_fname : "?");
                continue;
            }
            const auto found = described.find(offsetOf(frame));
            if (found == described.end()) continue;
            for (const std::string& line : found->second) std::fprintf(stderr, "   %s\n", line.c_str());
        }
    }
    if (g_untraced) {
        std::fprintf(stderr, "-- %llu on stacks the table had no room for\n",
                     static_cast<unsigned long long>(g_untraced));
    }
}

// malloc(0) may return null, which would look like exhaustion, so at least one byte is requested.
// Counting here is limited to the build without the replaced malloc; otherwise each new would
// count twice.
void* NewBlock(std::size_t size) {
#if MAGPIE_COUNT_NEW_ONLY
    CountOne();
#endif
    if (void* p = malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* NewAlignedBlock(std::size_t size, std::align_val_t align) {
#if MAGPIE_COUNT_NEW_ONLY
    CountOne();
#endif
    const auto a = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 20
    // bytes at 16 become (20 + 15) / 16 * 16 = 32.
    if (void* p = aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace bench {
// Frees do not lower the total, so the cost of a piece of code is the difference between two
// readings.
std::uint64_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

// Does nothing unless the environment variable is set. Traces share one table, and starting one
// clears it, so they must not overlap.
AllocationTrace::AllocationTrace(std::string label) : label_(std::move(label)) {
    if (!std::getenv("MAGPIE_ALLOC_TRACE")) return;
    void* warm[2];
    backtrace(warm, 2);  // the unwinder loads itself (and allocates) on its first use
    for (TracedStack& stack : g_traced) stack = TracedStack{};
    g_untraced = 0;
    active_ = true;
    // Switched on last, so that neither the warm-up nor the clearing shows up in the trace.
    g_tracing.store(true, std::memory_order_relaxed);
}

AllocationTrace::~AllocationTrace() {
    if (!active_) return;
    g_tracing.store(false, std::memory_order_relaxed);
    PrintTrace(label_.c_str());
}
}  // namespace bench

#if !MAGPIE_COUNT_NEW_ONLY
extern "C" {
void* malloc(std::size_t size) noexcept {
    CountOne();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    CountOne();
    return __libc_calloc(count, size);
}
// Each call counts as one allocation, even if the block merely grows in place or shrinks.
void* realloc(void* block, std::size_t size) noexcept {
    CountOne();
    return __libc_realloc(block, size);
}
void free(void* block) noexcept { __libc_free(block); }
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    CountOne();
    return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    CountOne();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    // A power of two shares no bit with itself minus one: 32 & 31 is 0, while 24 & 23 is 16 and
    // gets EINVAL. Rejected requests are not counted, and out is left untouched on failure.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    CountOne();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}
#endif

void* operator new(std::size_t size) { return NewBlock(size); }
void* operator new[](std::size_t size) { return NewBlock(size); }
void* operator new(std::size_t size, std::align_val_t a) { return NewAlignedBlock(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return NewAlignedBlock(size, a); }
// Plain free fits the aligned forms too, as both kinds of block come from the same C allocator.
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, std::size_t) noexcept { free(p); }
void operator delete[](void* p, std::size_t) noexcept { free(p); }
void operator delete(void* p, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { free(p); }
