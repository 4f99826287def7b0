// Linked into every sanitized executable: the undefined-behaviour checker
// takes its defaults from this hook, so its reports carry a stack trace
// however the program or test was started (ctest's per-test environment
// carries only the leak checker's options).
extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}
