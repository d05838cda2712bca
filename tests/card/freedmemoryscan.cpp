#include "tests/card/freedmemoryscan.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace {

constexpr std::size_t kMaxPattern = 64;
char g_pattern[kMaxPattern];
std::size_t g_patternSize = 0;
std::atomic<bool> g_on{false};
std::atomic<int> g_leaks{0};
std::atomic<int> g_blocks{0};

// Runs inside the allocator: allocates nothing and calls nothing that might.
void Look(const void* block, std::size_t size)
{
    if (!block || !g_on.load(std::memory_order_acquire))
        return;
    g_blocks.fetch_add(1, std::memory_order_relaxed);
    const auto* bytes = static_cast<const unsigned char*>(block);
    const auto first = static_cast<unsigned char>(g_pattern[0]);
    for (std::size_t i = 0; i + g_patternSize <= size; ++i)
        if (bytes[i] == first && std::memcmp(bytes + i, g_pattern, g_patternSize) == 0) {
            g_leaks.fetch_add(1, std::memory_order_relaxed);
            return;
        }
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)

// AddressSanitizer owns malloc and free; it calls these hooks while the block is still the
// program's, before it goes into quarantine.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*));
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* block);

namespace {

void OnMalloc(const volatile void*, std::size_t) {}

void OnFree(const volatile void* block)
{
    if (g_on.load(std::memory_order_acquire))
        Look(const_cast<const void*>(block), __sanitizer_get_allocated_size(block));
}

bool InstallHooks()
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    return installed;
}

}  // namespace

#else

// Without AddressSanitizer the program's own free and realloc come first for every library; they
// look at the block and hand it on to the C library's.
extern "C" {
void __libc_free(void* block) noexcept;
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_realloc(void* block, std::size_t size) noexcept;

void free(void* block) noexcept
{
    if (block)
        Look(block, malloc_usable_size(block));
    __libc_free(block);
}

// While a scan is on, a block that grows or shrinks is copied and freed through free, so the
// place it leaves is looked at too.
void* realloc(void* block, std::size_t size) noexcept
{
    if (!block || !g_on.load(std::memory_order_acquire))
        return __libc_realloc(block, size);
    if (size == 0) {
        free(block);
        return nullptr;
    }
    void* moved = __libc_malloc(size);
    if (!moved)
        return nullptr;
    std::memcpy(moved, block, std::min(size, malloc_usable_size(block)));
    free(block);
    return moved;
}
}

namespace {

bool InstallHooks()
{
    return true;
}

}  // namespace

#endif

namespace casedesk::test {

FreedMemoryScan::FreedMemoryScan(const char* pattern)
{
    const std::size_t size = pattern ? std::strlen(pattern) : 0;
    if (size == 0 || size > kMaxPattern || g_on.load())
        throw std::logic_error("FreedMemoryScan: one scan at a time, of 1 to 64 bytes");
    if (!InstallHooks())
        throw std::logic_error("FreedMemoryScan: the allocator's free hook could not be installed");
    std::memcpy(g_pattern, pattern, size);
    g_patternSize = size;
    g_leaks = 0;
    g_blocks = 0;
    g_on.store(true, std::memory_order_release);
}

FreedMemoryScan::~FreedMemoryScan()
{
    g_on.store(false, std::memory_order_release);
}

int FreedMemoryScan::Leaks() const
{
    return g_leaks.load();
}

int FreedMemoryScan::Blocks() const
{
    return g_blocks.load();
}

}  // namespace casedesk::test
