// The leak checker's runtime (GCC 12 with glibc 2.36) misreads the dynamic thread-local storage
// that the toolkit's libraries set up, and its tracer crashes at exit, after every test passed.
// Not intercepting __tls_get_addr leaves that storage alone; leaks are still reported.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
