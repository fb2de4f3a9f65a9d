// Linked into every test program. The GL driver's threads keep dynamic TLS that
// LeakSanitizer can misread at exit (it then scans a bogus range and stops with a fatal
// error, depending only on where the process's stack happens to lie). Not tracking
// __tls_get_addr avoids that; leaks are still checked. Options in ASAN_OPTIONS win.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
#endif
