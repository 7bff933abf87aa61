// AddressSanitizer keeps freed memory in quarantine, 256 MB of it by default,
// to catch uses after free; a fuzzer frees all it allocates on every input,
// so the default fills up within seconds and the process holds it all. 16 MB
// still catches a use of memory freed within the last few thousand inputs.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }
