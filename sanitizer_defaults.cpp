// Linked into every sanitized executable: the sanitizers take their defaults
// from these hooks however the program or test was started (ctest's per-test
// environment carries only the leak checker's suppressions).

// Reports carry a stack trace.
extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}

// GCC 12's runtime takes a thread's dynamic TLS block that starts 16 bytes
// into a page for one behind a glibc 2.19 header, and keeps the two words
// before it (the allocator's own header) as the block's place and size; the
// leak checker's tracer then dies reading there at the exit ("Tracer caught
// signal 11"), at random as blocks fall. Since glibc 2.25 the dynamic
// linker allocates those blocks with malloc, and the leak checker counts what
// the dynamic linker allocates among its roots: not following __tls_get_addr
// loses nothing.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
