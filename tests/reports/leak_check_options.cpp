// The leak check of this test program, carried by the program itself so that it holds however a
// case is run (whole, a case on its own, by hand).
//
// LeakSanitizer of Debian's clang 14 crashes at exit walking the main thread's dynamic TLS once
// the image plug-ins that the page pictures load are in (glibc reallocates the thread's TLS
// vector): the check runs without TLS as a root, which can only report more, and glibc's vector,
// reachable from TLS alone, is not a leak. LSAN_OPTIONS of the environment still add to these or
// override them.

extern "C" const char* __lsan_default_options() { return "use_tls=0"; }

extern "C" const char* __lsan_default_suppressions() { return "leak:allocate_dtv\n"; }
