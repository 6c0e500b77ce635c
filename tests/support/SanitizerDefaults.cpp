// Defaults of the sanitizer runtime for every test executable of the sanitizer
// build, so that a test behaves the same under CTest, by hand or on another
// machine. Options given in ASAN_OPTIONS are read after these and win.
//
// intercept_tls_get_addr=0: the runtime's own bookkeeping of dynamic TLS
// blocks (the thread-local storage of libraries loaded at run time: the
// embedded database engine and its plugins, Qt's platform plugin) can hold
// a stale entry with glibc 2.36, and the leak check at exit then crashes
// reading it ("Tracer caught signal 11"), depending only on the memory layout
// the process starts with. Without the bookkeeping the leak check does not
// scan those blocks; leak detection stays on for everything else.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
