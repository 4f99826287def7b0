// Makes this thread's block of a loaded module's thread-local variable start
// 16 bytes into a page, where GCC 12's sanitizer runtime misreads such a
// block (sanitizer_defaults.cpp), then ends, which runs the leak check.
// Prints "placed" when the block lies there, "not placed" when this
// allocator would not put it there.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main()
{
    void* module = dlopen(VELMORA_THREAD_LOCAL_MODULE, RTLD_NOW);
    if (module == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    const auto use = reinterpret_cast<int* (*)()>(dlsym(module, "UseThreadLocal"));
    if (use == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    // Blocks of the variable's size, one after the other, until the next
    // would start 16 bytes into a page: the variable's block comes next.
    constexpr uintptr_t kPage = 4096;
    constexpr size_t kMostBlocks = 1 << 16;
    std::vector<void*> blocks;
    blocks.reserve(kMostBlocks);
    while (blocks.size() < kMostBlocks) {
        blocks.push_back(std::malloc(sizeof(int)));
        if (reinterpret_cast<uintptr_t>(blocks.back()) % kPage == kPage - 16) {
            break;
        }
    }
    const bool placed = reinterpret_cast<uintptr_t>(use()) % kPage == 16;
    for (void* block : blocks) {
        std::free(block);
    }
    std::puts(placed ? "placed" : "not placed");
    return 0;
}
