// A module loaded at run time with a variable of each thread's own: its
// block is allocated at the thread's first use.
namespace {
thread_local int uses = 0;
}  // namespace

extern "C" int* UseThreadLocal()
{
    ++uses;
    return &uses;
}
